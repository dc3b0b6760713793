#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/Mesh.h"

// A mesh made by the content tools (the figures' lathed and bevelled parts), read from
// content/meshes/NAME.json. A renderer names it by that path in place of a primitive's name.
//
// File form: {"levels": [{"outlineError": e, "positions": [x, y, z, ...], "normals": [...],
//   "uvs": [u, v, ...], "indices": [...]}, ...]}, the finest level first, each coarser one with
// the larger outline error it allows (in the mesh's own units, as for the primitives' levels).
// Triangles wind so that cross(b - a, c - a) points out of the surface.
class MeshFile {
public:
    static std::shared_ptr<MeshFile> loadAsset(const std::filesystem::path& file, std::string& error);
    // Whether a renderer's mesh name is a file's path rather than a primitive's name.
    static bool isPath(std::string_view name);

    const std::vector<MeshLevel>& levels() const { return levels_; }

private:
    std::vector<MeshData> meshes_;  // finest first
    std::vector<MeshLevel> levels_;
};
