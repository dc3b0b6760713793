#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class SceneObject;

// Builds the objects of a scene or template file. A file is read whole, every object and
// component is made and its settings applied, then references resolve; any fault stops the
// build with a message naming the file, the object and the field, and nothing of it is kept.
//
// The job works in steps so a background load can spread the work over frames.
class SceneBuildJob {
public:
    // A scene file: {"objects": [ ... ]}. A template file: one object.
    SceneBuildJob(std::filesystem::path file, std::string label, bool isTemplate);
    // From text in memory (tests, tools).
    static std::unique_ptr<SceneBuildJob> fromText(std::string text, std::string label, bool isTemplate);
    ~SceneBuildJob();

    // Works for about `budgetSeconds` (0: one small piece); true once finished or failed.
    bool step(double budgetSeconds);
    void runToEnd() {
        while (!step(1e9)) {
        }
    }
    float progress() const;
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // The built roots (not yet in the scene).
    std::vector<std::unique_ptr<SceneObject>> takeRoots();

    class Context;

private:
    enum class Stage { Read, Build, Resolve, Done };
    void fail(std::string message);

    std::filesystem::path file_;
    std::string label_;
    bool isTemplate_;
    std::string text_;
    bool haveText_ = false;
    Stage stage_ = Stage::Read;
    nlohmann::json doc_;
    std::vector<const nlohmann::json*> rootNodes_;
    size_t nextRoot_ = 0;
    size_t objectsTotal_ = 0;
    size_t objectsBuilt_ = 0;
    std::unique_ptr<Context> ctx_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    bool failed_ = false;
    std::string error_;
};

// Templates by content path, each loaded once and kept aside for copying.
class Templates {
public:
    // Throws LoadError when the file does not load.
    static SceneObject& get(const std::string& relativePath);
    static void clear();
};

// Copies an object tree: components are copied, and references inside the tree are pointed at
// the copies. The copy is not in any scene yet.
std::unique_ptr<SceneObject> cloneTree(const SceneObject& original);
