/*
 * Finds the content folder and turns asset names into paths inside it. The cache is a static
 * inside its function, so it exists from the first use on.
 */
#include "scene/Assets.h"

#include <system_error>
#include <unistd.h>

std::map<Assets::Key, std::shared_ptr<void>>& Assets::cache() {
    static std::map<Key, std::shared_ptr<void>> c;
    return c;
}

std::filesystem::path Assets::findContentDir(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    const fs::path bin = exe.parent_path();
    for (const fs::path& candidate : {bin / "content", bin / "../share/bazaar-dash/content"}) {
        // build.json marks a real content folder; a directory without it is passed over.
        if (fs::exists(candidate / "build.json", ec)) return fs::weakly_canonical(candidate, ec);
    }
#ifdef BD_SOURCE_CONTENT_DIR
    return BD_SOURCE_CONTENT_DIR;
#else
    return bin / "content";
#endif
}

std::filesystem::path Assets::resolve(const std::string& relative) {
    namespace fs = std::filesystem;
    const fs::path rel(relative);
    if (relative.empty() || rel.is_absolute()) return {};
    const fs::path normal = rel.lexically_normal();
    // Normalising first leaves ".." only at the front: "a/../b" becomes "b" and is accepted,
    // "a/../../b" becomes "../b" and is refused.
    if (normal.empty() || *normal.begin() == "..") return {};
    return contentDir_ / normal;
}
