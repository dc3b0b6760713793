#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SceneBuildJob;
class SceneObject;

// A scene loading in the background: `progress` grows from 0 to 1 while its files are read
// and its objects built; `isDone` once it is built (or failed). A built scene replaces the old
// one at the end of the next frame, so whoever waits on the load has a frame to close.
struct AsyncLoad {
    float progress = 0.0f;
    bool isDone = false;
    bool failed = false;
    std::string error;
};

// Which scene comes next and how it arrives: the build list (content/build.json), a change
// asked for during a frame and made at its end, and a background load built a slice at each
// frame while the old scene runs on. The new scene's roots go to `replace` (the engine closes
// the old scene and brings them into play).
class SceneChanges {
public:
    using Replace = std::function<void(std::vector<std::unique_ptr<SceneObject>> roots, const std::string& name)>;
    explicit SceneChanges(Replace replace);
    ~SceneChanges();
    SceneChanges(const SceneChanges&) = delete;
    SceneChanges& operator=(const SceneChanges&) = delete;

    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    void setBuildScenes(std::vector<std::string> names) { buildScenes_ = std::move(names); }
    // Reads content/build.json; false with a message when it does not load.
    bool loadBuildList(std::string& error);
    // The scene's place in the build list, or -1.
    int buildIndexOf(const std::string& name) const;

    // At the end of this frame. A newer request replaces an older one (a background load it
    // replaces is finished as failed).
    void load(const std::string& name);
    void load(int buildIndex);
    std::shared_ptr<AsyncLoad> loadAsync(const std::string& name);
    // At once, outside the frame. False with the file's message.
    bool loadNow(const std::string& name, std::string& error);
    bool loadFromText(const std::string& text, const std::string& label, std::string& error);
    // The frame's end: the change asked for, or the next slice of the background load (with
    // `fixedFrames`, the same piece of it at every frame, so a replay changes scene on the
    // same frame).
    void runPending(bool fixedFrames);

    // The file of a scene name; empty for a name that is not one (empty, or holding a path).
    static std::filesystem::path sceneFile(const std::string& name);
    static bool isSceneName(std::string_view name);

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncLoad> async;
        std::unique_ptr<SceneBuildJob> job;
        bool built = false;  // a background load's scene is ready and replaces the old one next
    };
    void dropPending(const std::string& newScene);

    Replace replace_;
    std::vector<std::string> buildScenes_;
    std::optional<Pending> pending_;
};
