#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Layer names by number, read from content/physics.json ("layers"). Layer 0 is "Default".
class Layers {
public:
    static constexpr int kMaxLayers = 32;
    // -1 when no layer has that name.
    static int nameToLayer(std::string_view name);
    static std::string layerToName(int layer);
    static void setNames(std::vector<std::string> names);
    static const std::vector<std::string>& names() { return names_; }
    // Reads the layer names of content/physics.json; a missing file leaves only "Default".
    static bool load(const std::filesystem::path& contentDir, std::string& error);

private:
    static inline std::vector<std::string> names_{"Default"};
};
