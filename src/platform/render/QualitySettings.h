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
