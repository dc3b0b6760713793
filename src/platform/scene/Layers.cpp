/*
 * Keeps one shared list of layer names, in which a name's position is its layer number. load reads
 * the names from the settings file and setNames puts them in their final form.
 */
#include "scene/Layers.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "scene/ContentFile.h"

int Layers::nameToLayer(std::string_view name) {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Layers::layerToName(int layer) {
    if (layer < 0 || layer >= static_cast<int>(names_.size())) return {};
    return names_[static_cast<size_t>(layer)];
}

void Layers::setNames(std::vector<std::string> names) {
    // Given Ground and Wall, the list becomes Default, Ground, Wall, so Ground is layer 1. The cut
    // to 32 comes after the insert, so it can drop a given name.
    if (names.empty() || names.front() != "Default") names.insert(names.begin(), "Default");
    if (names.size() > kMaxLayers) names.resize(kMaxLayers);
    names_ = std::move(names);
}

bool Layers::load(const std::filesystem::path& contentDir, std::string& error) {
    const auto file = contentDir / "physics.json";
    nlohmann::json j;
    // No file: one layer. A file that is there but cannot be read is an error.
    switch (ContentFile::readJson(file, file.string(), j, error)) {
    case ContentFile::Read::missing:
        error.clear();
        setNames({"Default"});
        return true;
    case ContentFile::Read::failed: return false;
    case ContentFile::Read::ok: break;
    }
    try {
        std::vector<std::string> names;
        // A missing key or an entry that is not text throws before setNames, so the earlier names
        // stay.
        for (const auto& n : j.at("layers")) names.push_back(n.get<std::string>());
        setNames(std::move(names));
        return true;
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
}
