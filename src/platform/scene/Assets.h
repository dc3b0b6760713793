#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "scene/ContentFile.h"

// Content on disk (scenes, templates, clips, textures, sounds) and a cache of loaded assets by
// type and path. An asset type A provides
//   static std::shared_ptr<A> loadAsset(const std::filesystem::path& file, std::string& error);
class Assets {
public:
    static void setContentDir(std::filesystem::path dir) { contentDir_ = std::move(dir); }
    static const std::filesystem::path& contentDir() { return contentDir_; }
    // The content folder of this executable: see contentDirFor.
    static std::filesystem::path findContentDir(const char* argv0);
    // Where the content lies for the executable `exe`, by its place, never by a fixed path:
    // beside it in a build folder (a `content` link there), or installed in
    // ../share/games/bazaar-dash from /usr/games. Empty when neither holds content/build.json.
    static std::filesystem::path contentDirFor(const std::filesystem::path& exe);
    // A path under content/; absolute paths and ".." that leave the folder are refused (empty).
    static std::filesystem::path resolve(const std::string& relative);

    template <class A>
    static std::shared_ptr<A> get(const std::string& relative, std::string& error) {
        const Key key{std::type_index(typeid(A)), relative};
        if (auto it = cache().find(key); it != cache().end() && it->second) return std::static_pointer_cast<A>(it->second);
        // Only assets that load are kept: a path that fails leaves no entry behind.
        const auto file = resolve(relative);
        if (file.empty()) {
            error = "asset path '" + ContentFile::excerpt(relative) + "' is not inside the content folder";
            return nullptr;
        }
        auto p = A::loadAsset(file, error);
        if (p) cache()[key] = p;
        else if (error.empty()) error = "cannot load asset '" + ContentFile::excerpt(relative) + "'";
        return p;
    }
    // Puts an asset made in code under a path, as if loaded from it.
    template <class A>
    static void put(const std::string& relative, std::shared_ptr<A> asset) {
        cache()[{std::type_index(typeid(A)), relative}] = std::move(asset);
    }
    static void clear() { cache().clear(); }

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<void>>& cache();
    static inline std::filesystem::path contentDir_;
};
