#pragma once
#include <filesystem>
#include <string>
#include <vector>

// One graphics quality level of content/quality.json.
struct QualityLevel {
    std::string name = "Default";
    float renderScale = 1.0f;    // 3D pass resolution relative to the window, 0.25 to 1
    int antiAliasing = 0;        // multisample count: 0 (off), 2, 4 or 8
    int pixelLights = 4;         // point lights lit per pixel, 0 to 8 (directional lights always)
    int detail = 1;              // 0: flat diffuse, 1: smooth diffuse, 2: plus specular highlights
    bool vertexLighting = false; // ambient and directional light per vertex (point lights stay per pixel)
    float drawDistance = 150.0f; // world units: the far plane and the end of the fog
    // The sun's shadow. 0: the soft patches of shade under things (the "shadow" shader) stand
    // in for it; otherwise the side of the square shadow map in texels, 256 to 4096, and the
    // patches are left out.
    int shadowResolution = 0;
    // How soft the shadow's edge is: 1 to 3, the width in texels over which it fades, plus one
    // (1: one lookup of the map a pixel, blending 2 x 2 texels; 2 and 3: four lookups, blending
    // 3 x 3 and 4 x 4).
    int shadowSoftness = 1;
    float shadowDistance = 40.0f;  // world units ahead of the eye the map covers; it fades out before
};

// The table of quality levels and the level in use. The table is read from content/quality.json
// ({"default": 1, "levels": [{...}, ...]}) the first time it is needed.
class QualitySettings {
public:
    // Any index is accepted; one outside the table is clamped to the nearest level.
    static void setQualityLevel(int index);
    static int qualityLevel();
    static int levelCount();
    static const QualityLevel& current();
    // Level i (clamped to the table).
    static const QualityLevel& level(int i);
    static std::vector<std::string> names();

    // Replaces the table from a file; false with a message (the table is then one default level).
    static bool load(const std::filesystem::path& file, std::string& error);
    // Parses the file's text (tests).
    static bool loadFromText(const std::string& text, const std::string& label, std::string& error);
    // Forgets the table and the level: the next use reads content/quality.json again.
    static void reset();

private:
    static void ensureLoaded();
    static inline std::vector<QualityLevel> levels_;
    static inline int level_ = 0;
    static inline bool loaded_ = false;
};
