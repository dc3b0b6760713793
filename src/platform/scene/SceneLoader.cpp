/*
 * Turns JSON text into trees of scene objects, and copies finished trees. A SceneBuildJob moves
 * through its stages over repeated calls of step: parse the document, build one root after another
 * through Builder, then run the deferred resolvers once all roots stand. Builder and the field
 * readers share one Context, which holds the place reached in the file so that an error can name
 * it. For a template node, Templates::get runs a nested job to its end and stores the tree, and
 * cloneTree gives the builder a copy to modify.
 */
#include "scene/SceneLoader.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "scene/Assets.h"
#include "scene/ContentFile.h"
#include "scene/Layers.h"
#include "scene/SceneMemory.h"
#include "scene/SceneObject.h"
#include "scene/TypeRegistry.h"

using nlohmann::json;

namespace {

// Counts one per JSON node, and a template node as one however large its tree, just as Builder
// does. A root with two childless children gives 3.
size_t countObjects(const json& node) {
    size_t n = 1;
    if (node.is_object() && node.contains("children") && node["children"].is_array())
        for (const auto& c : node["children"]) n += countObjects(c);
    return n;
}

// A new key must be added here, to the message in Builder::build and to the code that reads it;
// otherwise build refuses the file.
const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "components", "children", "template", "keep"};

}  // namespace

// Carries the current object path and field through a build, so that fail can report, say, "label:
// object 'Street/Lamp': field 'layer': ...". Lookups by path see only roots that are completely
// built, which is why references within the file go through defer.
class SceneBuildJob::Context : public LoadContext {
public:
    Context(std::string label, const std::vector<std::unique_ptr<SceneObject>>& roots) : label_(std::move(label)), roots_(roots) {}

    // Every part is cut to a readable length: names and values come from the file.
    [[noreturn]] void fail(std::string_view why) const override {
        std::string msg = label_;
        if (!objectPath_.empty()) msg += ": object '" + ContentFile::excerpt(objectPath_, 200) + "'";
        if (!field_.empty()) msg += ": field '" + ContentFile::excerpt(field_, 120) + "'";
        msg += ": ";
        msg += why.size() > 1000 ? ContentFile::excerpt(why, 1000) : std::string(why);
        throw LoadError(msg);
    }
    void defer(std::function<void()> resolve) override {
        // The place is copied, because Builder goes on changing objectPath_ and field_ before the
        // resolver runs.
        deferred_.push_back({objectPath_, field_, std::move(resolve)});
    }
    // Takes the first match, trying later roots of the same name on a miss. It reports a missing
    // object through fail, so callers need no null check.
    SceneObject& objectAt(std::string_view path) const override {
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (const auto& r : roots_) {
            if (r->name() != first) continue;
            if (slash == std::string_view::npos) return *r;
            if (SceneObject* o = r->transform().find(path.substr(slash + 1))) return *o;
        }
        fail("no object at path '" + ContentFile::excerpt(path) + "' in this file");
        throw LoadError("unreachable");
    }
    SceneObject& templateAt(std::string_view path) const override {
        try {
            return Templates::get(std::string(path));
        } catch (const LoadError& e) {
            // Wraps the inner message in this file's own place, so a fault in nested templates
            // names each file on the way down.
            fail("template '" + ContentFile::excerpt(path) + "' does not load: " + e.what());
        }
        throw LoadError("unreachable");
    }

    void resolveAll() {
        for (auto& d : deferred_) {
            // Puts back the place where the reference was read, so a failing resolver names that
            // object and not the last one built. A resolver must not call defer itself: growing
            // the list would upset this loop.
            objectPath_ = d.objectPath;
            field_ = d.field;
            d.resolve();
        }
        deferred_.clear();
        objectPath_.clear();
        field_.clear();
    }

    std::string objectPath_;
    std::string field_;

private:
    struct Deferred {
        std::string objectPath;
        std::string field;
        std::function<void()> resolve;
    };
    std::string label_;
    // Refers to the job's own list, so roots added after construction are found.
    const std::vector<std::unique_ptr<SceneObject>>& roots_;
    std::vector<Deferred> deferred_;
};

namespace {

Vec3 readVec3(const json& j, LoadContext& ctx, const char* key) {
    Vec3 v;
    FieldCodec<Vec3>::read(j, v, ctx);
    (void)key;
    return v;
}

// Builds one root and its descendants depth first, setting ctx.field_ before each value is read so
// that errors name the right key. An object's components are attached before its children are
// built.
class Builder {
public:
    explicit Builder(SceneBuildJob::Context& ctx) : ctx_(ctx) {}

    // The object's path is kept in one buffer, ctx.objectPath_: each level appends its name and
    // takes it off again, so a deep tree costs memory in proportion to its depth, not its square.
    std::unique_ptr<SceneObject> build(const json& node) {
        auto& ctx = ctx_;
        const size_t parentLength = ctx.objectPath_.size();
        ctx.field_.clear();
        if (!node.is_object()) ctx.fail("an object must be a JSON object");
        // A name that is not a string counts as empty, which is accepted only beside a template.
        const std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
        enter(parentLength, name);
        for (const auto& [key, value] : node.items()) {
            (void)value;
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys)) {
                ctx.field_ = key;
                ctx.fail("unknown key (expected name, tag, layer, active, position, rotation, scale, components, children, template, keep)");
            }
        }
        if (name.empty() && !node.contains("template")) {
            ctx.field_ = "name";
            ctx.fail("every object needs a name");
        }

        std::unique_ptr<SceneObject> obj;
        if (node.contains("template")) {
            ctx.field_ = "template";
            if (!node["template"].is_string()) ctx.fail("expected a template path");
            obj = cloneTree(ctx.templateAt(node["template"].get<std::string>()));
            if (!name.empty()) obj->setName(name);
            // The template may have supplied the name, so the path is written again. Under
            // "Street" (length 6) a nameless node first gives "Street/"; with the template's name
            // "Lamp" this makes it "Street/Lamp".
            enter(parentLength, obj->name());
        } else {
            obj = std::make_unique<SceneObject>(name);
        }

        // From here on the node's settings go on top of a template copy: single values replace the
        // template's, while components and children are added to those it brought.
        if (node.contains("tag")) {
            ctx.field_ = "tag";
            std::string tag;
            FieldCodec<std::string>::read(node["tag"], tag, ctx);
            obj->setTag(tag);
        }
        if (node.contains("layer")) {
            ctx.field_ = "layer";
            std::string layerName;
            FieldCodec<std::string>::read(node["layer"], layerName, ctx);
            const int layer = Layers::nameToLayer(layerName);
            if (layer < 0) ctx.fail("unknown layer '" + ContentFile::excerpt(layerName) + "' (see content/physics.json)");
            obj->setLayer(layer);
        }
        if (node.contains("active")) {
            ctx.field_ = "active";
            bool on = true;
            FieldCodec<bool>::read(node["active"], on, ctx);
            obj->setActive(on);
        }
        if (node.contains("keep")) {
            ctx.field_ = "keep";
            bool keep = false;
            FieldCodec<bool>::read(node["keep"], keep, ctx);
            obj->setKeepOnSceneChange(keep);
        }
        if (node.contains("position")) {
            ctx.field_ = "position";
            obj->transform().setLocalPosition(readVec3(node["position"], ctx, "position"));
        }
        if (node.contains("rotation")) {
            ctx.field_ = "rotation";
            obj->transform().setLocalEulerAngles(readVec3(node["rotation"], ctx, "rotation"));
        }
        if (node.contains("scale")) {
            ctx.field_ = "scale";
            obj->transform().setLocalScale(readVec3(node["scale"], ctx, "scale"));
        }
        if (node.contains("components")) {
            ctx.field_ = "components";
            if (!node["components"].is_array()) ctx.fail("expected a list of components");
            for (const auto& cnode : node["components"]) buildComponent(*obj, cnode);
        }
        ++built_;
        if (node.contains("children")) {
            ctx.field_ = "children";
            if (!node["children"].is_array()) ctx.fail("expected a list of objects");
            for (const auto& child : node["children"]) obj->addChild(build(child));
        }
        // Cuts the path back to the parent's, ready for the next sibling.
        ctx.objectPath_.resize(parentLength);
        return obj;
    }

    size_t built() const { return built_; }

private:
    // The path of the object being built is the parent's path plus its name.
    void enter(size_t parentLength, std::string_view name) {
        auto& path = ctx_.objectPath_;
        path.resize(parentLength);
        if (parentLength > 0) path += '/';
        path += name;
    }

    void buildComponent(SceneObject& obj, const json& cnode) {
        auto& ctx = ctx_;
        // The previous component left its last setting in field_, so the name is reset first.
        ctx.field_ = "components";
        if (!cnode.is_object() || !cnode.contains("type") || !cnode["type"].is_string())
            ctx.fail("each component needs a \"type\"");
        const std::string typeName = cnode["type"].get<std::string>();
        const ComponentType* type = TypeRegistry::instance().find(typeName);
        if (!type || !type->create) ctx.fail("unknown component type '" + ContentFile::excerpt(typeName) + "'");
        std::unique_ptr<Component> c = type->create();
        for (const auto& [key, value] : cnode.items()) {
            if (key == "type") continue;
            ctx.field_ = ContentFile::excerpt(typeName) + "." + ContentFile::excerpt(key);
            if (key == "enabled") {
                bool on = true;
                FieldCodec<bool>::read(value, on, ctx);
                c->setEnabled(on);
                continue;
            }
            const ComponentType::Field* f = type->field(key);
            if (!f) ctx.fail("unknown setting of " + typeName);
            f->read(*c, value, ctx);
        }
        // Attached only after every setting has been read; if one fails, the local pointer still
        // owns the component and frees it.
        obj.attach(std::move(c));
    }

    SceneBuildJob::Context& ctx_;
    size_t built_ = 0;
};

}  // namespace

SceneBuildJob::SceneBuildJob(std::filesystem::path file, std::string label, bool isTemplate)
    : file_(std::move(file)), label_(std::move(label)), isTemplate_(isTemplate) {
    // Made in the body, when roots_ already exists for Context to refer to.
    ctx_ = std::make_unique<Context>(label_, roots_);
}

std::unique_ptr<SceneBuildJob> SceneBuildJob::fromText(std::string text, std::string label, bool isTemplate) {
    auto job = std::make_unique<SceneBuildJob>(std::filesystem::path(), std::move(label), isTemplate);
    job->text_ = std::move(text);
    job->haveText_ = true;
    return job;
}

// Defined here because deleting ctx_ needs the complete Context type.
SceneBuildJob::~SceneBuildJob() = default;

void SceneBuildJob::fail(std::string message) {
    failed_ = true;
    error_ = std::move(message);
    // Drops the roots built so far, so takeRoots returns an empty list after a failure.
    roots_.clear();
    stage_ = Stage::Done;
}

float SceneBuildJob::progress() const {
    switch (stage_) {
        case Stage::Read: return 0.0f;
        case Stage::Build:
            // With 3 of 4 objects built this gives 0.1 + 0.8 * 0.75 = 0.7. A file without objects
            // counts as fully built, which avoids dividing by zero.
            return 0.1f + 0.8f * (objectsTotal_ ? static_cast<float>(objectsBuilt_) / static_cast<float>(objectsTotal_) : 1.0f);
        case Stage::Resolve: return 0.9f;
        case Stage::Done: return 1.0f;
    }
    return 0.0f;
}

// Runs on from stage to stage while time remains, and otherwise returns false and continues there
// on the next call. With a budget of 0, a scene of two roots takes four calls: parse, first root,
// second root, resolve. The clock is read only between these pieces, so one large root can overrun
// the budget.
bool SceneBuildJob::step(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    // The 1e9 seconds passed by runToEnd are 1e18 nanoseconds, which still fits a signed 64-bit
    // count.
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budgetSeconds));
    try {
        if (stage_ == Stage::Read) {
            if (!haveText_) {
                std::string why;
                if (ContentFile::read(file_, text_, why) != ContentFile::Read::ok) {
                    fail(label_ + ": cannot read the file (" + why + ")");
                    return true;
                }
            }
            {
                std::string why;
                if (!ContentFile::parseJson(text_, doc_, why)) {
                    fail(label_ + ": " + why);
                    return true;
                }
            }
            text_.clear();
            if (isTemplate_) {
                rootNodes_.push_back(&doc_);
            } else {
                if (!doc_.is_object() || !doc_.contains("objects") || !doc_["objects"].is_array()) {
                    fail(label_ + ": a scene file is {\"objects\": [ ... ]}");
                    return true;
                }
                // These pointers lead into doc_, which must stay unchanged until the last root is
                // built.
                for (const auto& o : doc_["objects"]) rootNodes_.push_back(&o);
            }
            for (const json* s : rootNodes_) objectsTotal_ += countObjects(*s);
            stage_ = Stage::Build;
            if (Clock::now() >= until) return false;
        }
        if (stage_ == Stage::Build) {
            while (nextRoot_ < rootNodes_.size()) {
                Builder b(*ctx_);
                ctx_->objectPath_.clear();
                roots_.push_back(b.build(*rootNodes_[nextRoot_++]));
                objectsBuilt_ += b.built();
                // Checked after a root is built, so each call makes progress even with no budget.
                // After the last root the loop ends by itself.
                if (Clock::now() >= until && nextRoot_ < rootNodes_.size()) return false;
            }
            stage_ = Stage::Resolve;
            if (Clock::now() >= until) return false;
        }
        if (stage_ == Stage::Resolve) {
            ctx_->resolveAll();
            stage_ = Stage::Done;
        }
    } catch (const LoadError& e) {
        // Context::fail has already put the label in front; other exceptions get it below.
        fail(e.what());
    } catch (const std::exception& e) {
        fail(label_ + ": " + e.what());
    }
    return true;
}

std::vector<std::unique_ptr<SceneObject>> SceneBuildJob::takeRoots() { return std::move(roots_); }

namespace {
std::map<std::string, std::unique_ptr<SceneObject>>& templateStore() {
    static std::map<std::string, std::unique_ptr<SceneObject>> store;
    return store;
}
constexpr size_t kMaxTemplateNesting = 16;
std::vector<std::string>& templatesLoading() {
    static std::vector<std::string> stack;
    return stack;
}
}  // namespace

// Returns the stored tree itself, not a copy; cloneTree makes the copies. Only successful loads
// are stored, so a template that failed is read again at the next request.
SceneObject& Templates::get(const std::string& relativePath) {
    auto& store = templateStore();
    if (auto it = store.find(relativePath); it != store.end()) return *it->second;
    auto& loading = templatesLoading();
    const std::string label = ContentFile::excerpt(relativePath);
    // If A uses B and B uses A, the list holds A and B when A is asked for again, and the load
    // stops here instead of recursing without end.
    if (std::find(loading.begin(), loading.end(), relativePath) != loading.end())
        throw LoadError(label + ": the template contains itself");
    // Each template within a template loads while the outer one waits: bound the chain.
    if (loading.size() >= kMaxTemplateNesting)
        throw LoadError(label + ": templates are nested more than " + std::to_string(kMaxTemplateNesting) +
                        " deep within each other");
    const auto file = Assets::resolve(relativePath);
    if (file.empty()) throw LoadError(label + ": not a path inside the content folder");
    loading.push_back(relativePath);
    SceneBuildJob job(file, relativePath, true);
    job.runToEnd();
    // The job turns build errors into failed() instead of throwing them, so the entry is removed
    // before the failure is passed on.
    loading.pop_back();
    if (job.failed()) throw LoadError(job.error());
    auto roots = job.takeRoots();
    // A template job that succeeded has exactly one root. Moving the pointer into the store leaves
    // the object where it is, so the reference stays good.
    SceneObject& t = *roots.front();
    store[relativePath] = std::move(roots.front());
    return t;
}

// Destroys the stored trees, so no reference from get may be used afterwards.
void Templates::clear() { templateStore().clear(); }

namespace {
// Kept between copies, so a copy makes no room for its list once the first has.
std::vector<Component*> spareRemapList;

// The room a copy of the tree takes in a batch: each object, its lists and its components.
size_t roomForCopy(const SceneObject& o) {
    // The terms must match what SceneObject::copyTree allocates. Each takes a header plus its size
    // rounded up: with 16-byte alignment, a list of three 8-byte pointers needs 16 + 32 = 48
    // bytes.
    size_t n = SceneMemory::batchRoom(sizeof(SceneObject));
    const auto& components = o.components();
    if (!components.empty()) n += SceneMemory::batchRoom(components.size() * sizeof(components[0]));
    for (const auto& c : components) n += SceneMemory::batchRoom(c->type().size);
    const auto& children = o.transform().children();
    if (!children.empty()) n += SceneMemory::batchRoom(children.size() * sizeof(children[0]));
    for (const SceneObject* c : children) n += roomForCopy(*c);
    return n;
}
}  // namespace

std::unique_ptr<SceneObject> cloneTree(const SceneObject& original) {
    // Taken out while in use: a copy made inside this one (by a component's copy) gets its own.
    std::vector<Component*> toRemap = std::move(spareRemapList);
    toRemap.clear();
    // The copy has no parent yet: its own flag alone decides whether it counts as active.
    std::unique_ptr<SceneObject> copy;
    {
        // The whole copy in one allocation, laid out in the order it is walked.
        if (!original.copyRoom_) original.copyRoom_ = roomForCopy(original);
        // The batch closes with this scope, so allocations made while remapping do not land in its
        // block.
        SceneMemory::Batch batch(original.copyRoom_);
        copy = SceneObject::copyTree(original, true, toRemap);
    }
    // Remapping waits for the whole tree, because a component may refer to an object that is
    // copied after it.
    const CloneMap map{&original, copy.get()};
    for (Component* c : toRemap)
        for (const auto& f : c->type().fields)
            if (f.remap) f.remap(*c, map);
    spareRemapList = std::move(toRemap);
    return copy;
}
