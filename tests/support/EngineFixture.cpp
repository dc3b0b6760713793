/*
 * Gives a test temporary folders, a view of the captured log, and an engine whose surroundings are
 * put back afterwards. SetUp saves the content folder and layer names before replacing anything.
 * TearDown destroys the engine first, then empties the template and asset caches, and restores
 * both saved values last.
 */
#include "EngineFixture.h"

#include <atomic>
#include <fstream>
#include <random>

#include <unistd.h>

#include "log/Log.h"
#include "scene/Assets.h"
#include "scene/Layers.h"
#include "scene/SceneLoader.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // create_directories returns false when the folder already exists, so a taken name leads to
    // another try with the next counter value. A real failure throws and ends the loop.
    for (;;) {
        path_ = fs::temp_directory_path() /
                ("bd-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        if (fs::create_directories(path_)) break;
    }
}

TempDir::~TempDir() {
    // With an error_code remove_all reports a failure instead of throwing, which would end the
    // process from inside a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path TempDir::write(const std::string& relative, std::string_view text) const {
    const fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return file;
}

LogCapture::LogCapture(bool quiet) {
    Log::setQuiet(quiet);
    Log::startCapture();
}

LogCapture::~LogCapture() {
    Log::stopCapture();
    Log::setQuiet(false);
}

const std::vector<std::string>& LogCapture::lines() const { return Log::captured(); }

int LogCapture::count(std::string_view needle) const {
    int n = 0;
    for (const auto& l : lines())
        if (l.find(needle) != std::string::npos) ++n;
    return n;
}

void EngineFixture::SetUp() {
    savedContentDir_ = Assets::contentDir();
    savedLayers_ = Layers::names();
    Assets::setContentDir(sourceContentDir());
    engine_ = std::make_unique<Engine>();
    engine_->setFixedFrameTime(kFrameTime);
}

void EngineFixture::TearDown() {
    engine_.reset();
    Templates::clear();
    Assets::clear();
    Assets::setContentDir(savedContentDir_);
    Layers::setNames(savedLayers_);
}

void EngineFixture::useContentDir(const fs::path& dir) {
    // Both caches are emptied before the switch, so nothing loaded from the former folder is
    // carried into the new one.
    Templates::clear();
    Assets::clear();
    Assets::setContentDir(dir);
}

void EngineFixture::loadSceneText(const std::string& json, const std::string& label) {
    std::string error;
    ASSERT_TRUE(engine_->loadSceneFromText(json, label, error)) << error;
}
