/*
 * Builds a small shop in memory for the tests to drive. Setup starts the saves, input, animation
 * and interface modules on a clean state and registers three one-pixel costume textures. loadShop
 * then assembles scene text from the string helpers, whose object names and reference paths must
 * agree. Tests run frames themselves, call operations through press, and read the result back by
 * scene path.
 */
#include "ShopFixture.h"

#include <fmt/format.h>

#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "core/RunState.h"
#include "core/SaveSystem.h"
#include "game/GameRegistry.h"
#include "input/Input.h"
#include "prefs/PrefStore.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/Texture.h"
#include "scene/Assets.h"
#include "scene/TypeRegistry.h"
#include "ui/Text.h"

namespace {

// One opaque pixel. Tests tell costumes apart by comparing the shared pointers, so the colours
// only need to be valid bytes.
std::shared_ptr<Texture> plain(uint8_t r, uint8_t g, uint8_t b) {
    return std::make_shared<Texture>(1, 1, std::vector<uint8_t>{r, g, b, 255});
}

// Text of a one-second clip that turns the child "Lid" from 0 to -100 about x. The chest and the
// door each have a child of that name, so one track serves both. Doubled braces come out of fmt as
// single ones.
std::string clip(const std::string& name) {
    return fmt::format(R"({{"name": "{}", "length": 1, "wrapMode": "clampForever",
        "tracks": [{{"path": "Lid", "rotation": [[0, 0, 0, 0], [1, -100, 0, 0]]}}]}})", name);
}

// Comma-separated objects numbered from 1, all inactive: parts("Cap", 7) gives Cap1 to Cap7. Zero
// gives an empty string, which still fits between the brackets of a list.
std::string parts(const std::string& prefix, int n) {
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += fmt::format(R"({}{{"name": "{}{}", "active": false, "components": [{{"type": "MeshRenderer"}}]}})",
                           i > 1 ? ", " : "", prefix, i);
    return out;
}

// Quoted paths to what parts makes, in the same order: refs("Preview/Caps", "Cap", 7) starts with
// "Preview/Caps/Cap1". Folder, prefix and count must match those objects.
std::string refs(const std::string& folder, const std::string& prefix, int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += fmt::format(R"({}"{}/{}{}")", i > 1 ? ", " : "", folder, prefix, i);
    return out;
}

// Both values go in unescaped, so a quote or backslash in them would break the scene text.
std::string label(const std::string& name, const std::string& text) {
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "Text", "text": "{}"}}]}})", name, text);
}

std::string bar(const std::string& name) {
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "Scrollbar", "size": 0.5}}]}})", name);
}

}  // namespace

void ShopFixture::SetUp() {
    EngineFixture::SetUp();
    // A static initialiser runs once per process, so later tests reuse the registered types.
    static const bool registered = [] {
        registerPlatformTypes();
        registerGameTypes();
        return true;
    }();
    (void)registered;
    // Run state and input are global to the process; clearing them keeps one test's touches and
    // progress out of the next.
    resetRunState();
    Input::reset();
    const AppOptions options;
    installInput(engine(), options);
    installAnimation(engine(), options);
    installUi(engine(), options);
    std::string error;
    // The saves start against the source content; only afterwards does the content directory
    // become the temporary one holding the two clips. A failure here leaves SetUp, and gtest then
    // skips the test body but still calls TearDown.
    ASSERT_TRUE(SaveSystem::start(saves.path(), sourceContentDir(), error)) << error;
    content.write("clips/Open.json", clip("Open"));
    content.write("clips/opendoor.json", clip("opendoor"));
    useContentDir(content.path());
    start = plain(230, 215, 185);
    red = plain(170, 25, 35);
    blue = plain(35, 70, 170);
    // These keys are the very paths the scenes name, so a costume found on a model can be compared
    // with start, red or blue.
    Assets::put<Texture>("textures/start.png", start);
    Assets::put<Texture>("textures/red.png", red);
    Assets::put<Texture>("textures/blue.png", blue);
}

void ShopFixture::TearDown() {
    PrefStore::close();
    Input::reset();
    resetRunState();
    EngineFixture::TearDown();
}

// extraObjects is zero or more scene objects as text, without a leading comma, since one is added
// when it isn't empty. No frame is run here.
void ShopFixture::loadShop(const std::string& extraObjects) {
    const std::string scene = fmt::format(R"({{"objects": [
      {{"name": "Chest", "components": [{{"type": "Animation", "clips": ["clips/Open.json"], "playAutomatically": false}}],
        "children": [{{"name": "Lid"}}]}},
      {{"name": "Door", "components": [{{"type": "Animation", "clips": ["clips/opendoor.json"], "playAutomatically": false}}],
        "children": [{{"name": "Lid"}}]}},
      {{"name": "Preview", "children": [
        {{"name": "Body", "children": [{{"name": "Cloth", "components": [{{"type": "MeshRenderer"}}]}}]}},
        {{"name": "Sultan", "components": [{{"type": "MeshRenderer"}}]}},
        {{"name": "Caps", "children": [{caps}]}},
        {{"name": "Swords", "children": [{swords}]}}]}},
      {{"name": "BuyButton"}}, {{"name": "ImButton"}}, {{"name": "Left"}}, {{"name": "Right"}},
      {buyBut}, {coast}, {itemName},
      {magBar}, {kovBar}, {botBar}, {dBar}, {tMag}, {tKov}, {tBot}, {tD},
      {{"name": "Shop", "components": [{{"type": "CharBuy",
        "animat": "Chest", "dooranimat": "Door", "PlayerMesh": "Preview/Body", "PlayerMesh2": "Preview/Sultan",
        "StartCostum": "textures/start.png", "RedCostum": "textures/red.png", "GreenCostum": "textures/blue.png",
        "Shapki": [{capRefs}], "Mech": [{swordRefs}],
        "butLeft": "Left", "butRight": "Right", "imButton": "ImButton", "BuyButton": "BuyButton",
        "BuyBut": "BuyBut", "coast": "Coast", "itemName": "ItemName",
        "magnetP": "MagnetBar", "koverP": "KoverBar", "botP": "BotBar", "dP": "DoubleBar",
        "tMagnit": "MagnetCaption", "tKover": "KoverCaption", "tBot": "BotCaption", "tDouble": "DoubleCaption"}}]}}
      {extra}
    ]}})",
        fmt::arg("caps", parts("Cap", 7)), fmt::arg("swords", parts("Sword", 4)), fmt::arg("buyBut", label("BuyBut", "scene")),
        fmt::arg("coast", label("Coast", "scene")), fmt::arg("itemName", label("ItemName", "scene")),
        fmt::arg("magBar", bar("MagnetBar")), fmt::arg("kovBar", bar("KoverBar")), fmt::arg("botBar", bar("BotBar")),
        fmt::arg("dBar", bar("DoubleBar")), fmt::arg("tMag", label("MagnetCaption", "scene")),
        fmt::arg("tKov", label("KoverCaption", "scene")), fmt::arg("tBot", label("BotCaption", "scene")),
        fmt::arg("tD", label("DoubleCaption", "scene")), fmt::arg("capRefs", refs("Preview/Caps", "Cap", 7)),
        fmt::arg("swordRefs", refs("Preview/Swords", "Sword", 4)),
        fmt::arg("extra", extraObjects.empty() ? "" : ", " + extraObjects));
    loadSceneText(scene, "shop fixture");
}

// Throws on an unknown path, so a mistyped name fails the test with that path in the message
// instead of dereferencing null.
SceneObject& ShopFixture::object(const std::string& path) {
    SceneObject* o = engine().find(path);
    if (!o) throw std::runtime_error("no object '" + path + "' in the scene");
    return *o;
}

std::string ShopFixture::text(const std::string& path) { return object(path).getComponent<Text>()->text; }

// The renderer may sit on a descendant: for "Preview/Body" it is on the child "Cloth".
std::shared_ptr<Texture> ShopFixture::textureOf(const std::string& path) {
    return object(path).getComponentInChildren<MeshRenderer>(true)->sharedMaterial().mainTexture;
}

std::vector<std::string> ShopFixture::shownParts(const std::string& folder) {
    std::vector<std::string> names;
    // Looks at each child's own flag, not its parents', so a part switched on counts even under a
    // hidden folder. Names keep the child order, which the tests' expected lists rely on.
    for (SceneObject* c : object(folder).transform().children())
        if (c->activeSelf()) names.push_back(c->name());
    return names;
}

// Calls the operation directly, with no touch or button involved, so its effects have happened on
// return. Components are tried in order and the first to accept the name ends the search.
void ShopFixture::press(const std::string& path, const std::string& op) {
    SceneObject& o = object(path);
    for (const auto& c : o.components()) {
        if (ComponentType::of(*c).call(*c, op)) return;
    }
    throw std::runtime_error("no operation '" + op + "' on '" + path + "'");
}
