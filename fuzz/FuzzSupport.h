#pragma once
// Shared set-up of the fuzz targets: the game's real content folder, its component types and the
// store's real settings, made once per process. The log is silenced: targets feed it junk.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/PlatformModules.h"
#include "core/SPrefs.h"
#include "core/StoreSettings.h"
#include "game/GameRegistry.h"
#include "log/Log.h"
#include "scene/Assets.h"
#include "scene/Layers.h"

inline void fuzzSetUp() {
    static const bool done = [] {
        Log::setQuiet(true);
        Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
        std::string error;
        if (!Layers::load(Assets::contentDir(), error)) std::abort();
        registerPlatformTypes();
        registerGameTypes();
        const auto settings = StoreSettings::load(Assets::contentDir(), error);
        if (!settings) std::abort();
        SPrefs::configure(*settings);
        return true;
    }();
    (void)done;
}

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own under /tmp, emptied before each use.
inline const std::filesystem::path& fuzzScratch() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bd-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return std::filesystem::path(tmpl);
    }();
    return dir;
}
inline void emptyScratch() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fuzzScratch(), ec)) std::filesystem::remove_all(e.path(), ec);
}
