#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/Engine.h"
#include "scene/SceneObject.h"

// A folder under the system's temporary directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to path()/relative, making the folders on the way; returns the full path.
    std::filesystem::path write(const std::string& relative, std::string_view text) const;

private:
    std::filesystem::path path_;
};

// Captures the log lines written while it lives; stderr stays quiet unless asked.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const;
    // How many captured lines contain `needle`.
    int count(std::string_view needle) const;
};

// A running Engine with a fixed frame time (kFrameTime) and the source tree's content folder.
// Whatever a test changes of the content folder and the layer names is put back afterwards, and
// the asset and template caches are emptied, so tests do not leak into each other.
class EngineFixture : public ::testing::Test {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    static std::filesystem::path fixturesDir() { return BD_TEST_FIXTURES; }
    static std::filesystem::path sourceContentDir() { return BD_SOURCE_CONTENT_DIR; }

protected:
    void SetUp() override;
    void TearDown() override;

    Engine& engine() { return *engine_; }
    // The first component of type T in the running scene, depth first from its roots; null if none.
    template <class T>
    T* firstComponent() {
        T* found = nullptr;
        for (const auto& root : engine().scene().roots())
            root->visit([&](SceneObject& o) {
                if (!found) found = o.getComponent<T>();
            });
        return found;
    }
    // Points Assets at another content folder for this test (a fixture folder or a TempDir).
    void useContentDir(const std::filesystem::path& dir);
    // Builds the running scene from JSON text; fails the test with the loader's message.
    void loadSceneText(const std::string& json, const std::string& label = "test scene");

    std::unique_ptr<Engine> engine_;

private:
    std::filesystem::path savedContentDir_;
    std::vector<std::string> savedLayers_;
};
