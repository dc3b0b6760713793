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
    const fs::path found = contentDirFor(exe);
    // Nothing found: the build folder's place, so that the first file read says what is missing.
    return found.empty() ? exe.parent_path() / "content" : found;
}

std::filesystem::path Assets::contentDirFor(const std::filesystem::path& exe) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path bin = exe.parent_path();
    // The executable's path is the real one (/proc/self/exe): ".." can be taken by its text.
    for (const fs::path& candidate : {bin / "content", (bin / "../share/games/bazaar-dash").lexically_normal()}) {
        if (fs::exists(candidate / "build.json", ec)) return fs::weakly_canonical(candidate, ec);
    }
    return {};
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
