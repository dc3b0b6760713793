#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "scene/Math.h"

class Texture;

// What a renderer draws with: a shader by name ("lit", "unlit" or "bend"), a colour, a main
// texture and named float and 4-vector properties the shader reads (the block shader reads
// "_QOffset" and "_Dist"). Renderers share a material: a change shows on all of them.
//
// File form (content/materials/NAME.json):
//   {"shader": "lit", "color": [r, g, b, a], "mainTexture": "textures/x.png",
//    "floats": {"_Dist": 30}, "vectors": {"_QOffset": [0, 0, 0, 0]}}
class Material {
public:
    Vec4 color{1.0f};                      // multiplies the texture, linear 0..1 per channel
    std::shared_ptr<Texture> mainTexture;  // null: plain colour
    std::string shader = "lit";

    static std::shared_ptr<Material> loadAsset(const std::filesystem::path& file, std::string& error);
    // The shader names the drawing system knows.
    static bool knownShader(const std::string& name);

    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    // 0 when the material has no such property.
    float getFloat(const std::string& name) const;
    bool hasFloat(const std::string& name) const { return floats_.count(name) > 0; }
    void setVector(const std::string& name, const Vec4& value) { vectors_[name] = value; }
    // (0, 0, 0, 0) when the material has no such property.
    Vec4 getVector(const std::string& name) const;
    bool hasVector(const std::string& name) const { return vectors_.count(name) > 0; }

    // A property's value found once by name (made 0 when absent, as a set would make it): a
    // caller that sets the same property at every frame writes through it without the name's
    // lookup. It stays valid as long as the material lives (properties are never removed).
    float& floatSlot(const std::string& name) { return floats_[name]; }
    Vec4& vectorSlot(const std::string& name) { return vectors_[name]; }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vec4>& vectors() const { return vectors_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> vectors_;
};
