#include "app/SceneChanges.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "log/Log.h"
#include "scene/Assets.h"
#include "scene/ContentFile.h"
#include "scene/SceneLoader.h"
#include "scene/SceneObject.h"

namespace {
// Time a background load may take from each frame.
constexpr double kAsyncBudgetSeconds = 0.004;
}  // namespace

SceneChanges::SceneChanges(Replace replace) : replace_(std::move(replace)) {}

SceneChanges::~SceneChanges() = default;

namespace {
std::string notASceneName(const std::string& name) {
    return fmt::format("'{}' is not a scene name (a name from content/scenes, without a folder)", ContentFile::excerpt(name));
}
}  // namespace

bool SceneChanges::isSceneName(std::string_view name) {
    // A name, not a path: "../build" or "menu/../../x" would read files outside the scenes.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::filesystem::path SceneChanges::sceneFile(const std::string& name) {
    if (!isSceneName(name)) return {};
    return Assets::resolve("scenes/" + name + ".json");
}

bool SceneChanges::loadBuildList(std::string& error) {
    const auto file = Assets::contentDir() / "build.json";
    std::string text, why;
    if (ContentFile::read(file, text, why) != ContentFile::Read::ok) {
        error = file.string() + ": cannot read the list of scenes (" + why + ")";
        return false;
    }
    try {
        nlohmann::json j;
        if (!ContentFile::parseJson(text, j, why)) throw std::runtime_error(why);
        std::vector<std::string> names;
        for (const auto& s : j.at("scenes")) {
            std::string name = s.get<std::string>();
            if (!isSceneName(name))
                throw std::runtime_error(fmt::format("scenes[{}]: {}", names.size(), notASceneName(name)));
            names.push_back(std::move(name));
        }
        buildScenes_ = std::move(names);
        return true;
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
}

int SceneChanges::buildIndexOf(const std::string& name) const {
    const auto it = std::find(buildScenes_.begin(), buildScenes_.end(), name);
    return it == buildScenes_.end() ? -1 : static_cast<int>(it - buildScenes_.begin());
}

void SceneChanges::dropPending(const std::string& newScene) {
    if (!pending_ || !pending_->async) return;
    auto op = pending_->async;
    op->failed = true;
    op->error = "the load of scene '" + pending_->name + "' was replaced by the load of '" + newScene + "'";
    op->progress = 1.0f;
    op->isDone = true;
    pending_.reset();
}

void SceneChanges::load(const std::string& name) {
    dropPending(name);
    pending_ = Pending{name, nullptr, nullptr};
}

void SceneChanges::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
        Log::error(fmt::format("No scene at build index {} (content/build.json lists {})", buildIndex, buildScenes_.size()));
        return;
    }
    load(buildScenes_[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncLoad> SceneChanges::loadAsync(const std::string& name) {
    dropPending(name);
    auto op = std::make_shared<AsyncLoad>();
    if (!isSceneName(name)) {
        op->failed = true;
        op->error = notASceneName(name);
        op->progress = 1.0f;
        op->isDone = true;
        return op;
    }
    const auto file = sceneFile(name);
    pending_ = Pending{name, op, std::make_unique<SceneBuildJob>(file, "scenes/" + name + ".json", false)};
    return op;
}

bool SceneChanges::loadNow(const std::string& name, std::string& error) {
    if (!isSceneName(name)) {
        error = notASceneName(name);
        return false;
    }
    SceneBuildJob job(sceneFile(name), "scenes/" + name + ".json", false);
    job.runToEnd();
    if (job.failed()) {
        error = job.error();
        return false;
    }
    replace_(job.takeRoots(), name);
    return true;
}

bool SceneChanges::loadFromText(const std::string& text, const std::string& label, std::string& error) {
    auto job = SceneBuildJob::fromText(text, label, false);
    job->runToEnd();
    if (job->failed()) {
        error = job->error();
        return false;
    }
    replace_(job->takeRoots(), label);
    return true;
}

void SceneChanges::runPending(bool fixedFrames) {
    if (!pending_) return;
    Pending& change = *pending_;
    if (change.async) {
        auto op = change.async;
        if (change.built) {
            // The frame after the load said it was done: the waiting caller (a loading screen)
            // has had its frame to say so, and the new scene takes over.
            replace_(change.job->takeRoots(), change.name);
            // The new scene's start may have asked for the next change already.
            if (pending_ && pending_->async == op) pending_.reset();
            return;
        }
        // Background: a slice of the work each frame, the old scene running meanwhile.
        // With a fixed frame time (tests, the bot) each frame does the same piece of the load,
        // not what a wall-clock budget allows, so a replay changes scene on the same frame.
        change.job->step(fixedFrames ? 0.0 : kAsyncBudgetSeconds);
        change.async->progress = std::min(change.job->progress(), 0.95f);
        if (change.job->progress() < 1.0f) return;
        op->progress = 1.0f;
        op->isDone = true;
        if (change.job->failed()) {
            op->failed = true;
            op->error = change.job->error();
            Log::error(op->error);
            pending_.reset();
            return;
        }
        change.built = true;
        return;
    }
    const std::string name = change.name;
    pending_.reset();
    std::string error;
    if (!loadNow(name, error)) Log::error("Scene '" + name + "' did not load: " + error);
}
