// Broken content as a player's damaged install or a hostile file would bring it: the game's real
// content with one file spoilt. Each case starts the real executable and checks that it ends with
// its usual start-up error (exit 1, never a crash or a hang), in a message of readable length
// that names the file, the object and the field where there are any.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "RunGame.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The cuts keep a failure report readable even when the game prints megabytes; substr accepts a
// shorter text as it is.
std::string where(const GameRun& r) { return "stdout:\n" + r.out.substr(0, 2000) + "\nstderr:\n" + r.err.substr(0, 4000); }

// A file of the content replaced by a folder.
void makeFolder(const fs::path& p) {
    // The file has to go first, because create_directory fails on a path that a regular file still
    // holds.
    fs::remove(p);
    fs::create_directory(p);
    // One file inside makes this a folder with something in it, not an empty one.
    std::ofstream(p / "inside.txt") << "x";
}

// Malformed JSON throws here and fails the test, so this is for content files that are still
// whole.
json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}
// The temporary stream is closed at the end of the statement, so the whole text is on disk before
// the game is started.
void writeJson(const fs::path& p, const json& j) { std::ofstream(p, std::ios::trunc) << j.dump(); }

// Sets one setting of the first component of `type` in the scene file.
void setSetting(const fs::path& scene, const std::string& type, const std::string& key, const json& value) {
    // The document is read, changed in memory and written back whole. The search goes depth first:
    // an object's own components come before its children, and an earlier object's whole subtree
    // before the next object.
    json doc = readJson(scene);
    // A std::function, because the lambda has to call itself by name to go down into the children.
    std::function<bool(json&)> visit = [&](json& o) {
        // value() returns a copy, with an empty list for an object that has no components. It
        // serves only to find out whether the type is there; a change made to it would be lost.
        for (auto& c : o.value("components", json::array()))
            if (c["type"] == type) {
                // This second walk goes through the document itself, so the assignment below
                // reaches the file. The key is known to exist by now, so operator[] adds nothing.
                for (auto& real : o["components"])
                    if (real["type"] == type) {
                        // Replaces the setting, or adds it where the scene file leaves it at its
                        // default.
                        real[key] = value;
                        return true;
                    }
            }
        // Asked first, because operator[] on a missing key would insert a null "children" into the
        // document that is written back.
        if (o.contains("children"))
            for (auto& child : o["children"])
                if (visit(child)) return true;
        // False sends the caller on to the next sibling; true ends the whole search, so at most
        // one component is changed.
        return false;
    };
    // With no match the scene keeps its old values, and the case then fails on the exit code or on
    // the missing message.
    for (auto& o : doc["objects"])
        if (visit(o)) break;
    writeJson(scene, doc);
}

// An object tree nested `depth` levels through "children", as text.
std::string deepTree(int depth) {
    // Depth 0 gives the leaf alone; depth 2 gives L holding L holding Leaf. The text is put
    // together in loops, so 20000 levels cost the test process no recursion.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "L", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

// One way of spoiling the content, with the arguments that make the game meet it and the texts its
// error must hold.
struct ContentCase {
    const char* name;
    // Gets the root of a private copy of the content and changes it in place.
    std::function<void(const fs::path& content)> spoil;
    std::vector<std::string> args;  // after the common ones
    // Pieces looked for separately in stderr, so their order in the message does not matter.
    std::vector<std::string> says;
    bool asAnotherUser = false;  // the spoilt file must be unreadable, which root never sees
};

// Holds no state: each case makes its own folders, so the cases can run in any order or side by
// side.
class ContentFaultTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ContentFaultTest, EndsWithAClearStartUpError) {
    const ContentCase& c = GetParam();
    TempDir content, data;
    // The cases work on a full copy, so the source content stays whole and one case's damage never
    // reaches another.
    fs::copy(EngineFixture::sourceContentDir(), content.path(), fs::copy_options::recursive);
    c.spoil(content.path());
    std::vector<std::string> launcher;
    // Root reads a file whatever its mode, so under root the game is started through setpriv with
    // an unprivileged id. For an ordinary user the mode alone is enough and the launcher stays
    // empty.
    if (c.asAnotherUser && geteuid() == 0) {
        // The data and content folders must be usable by that user.
        fs::permissions(data.path(), fs::perms::all);
        // This changes the mode of the top folder only, not of what is in it, so the spoilt
        // settings.json keeps its mode of none.
        fs::permissions(content.path(), fs::perms::all);
        launcher = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    // Three frames keep the run short should the game accept the broken content after all.
    std::vector<std::string> args{"--headless", "--frames", "3", "--content-dir", content.path().string(),
                                  "--data-dir", data.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const GameRun r = runGameThrough(launcher, args);
    EXPECT_EQ(r.exitCode, 1) << where(r);
    for (const auto& s : c.says) EXPECT_NE(r.err.find(s), std::string::npos) << "wanted \"" << s << "\" in\n" << where(r);
    // Matters most for the key of five megabytes, which has to be cut before it is printed.
    EXPECT_LT(r.err.size(), 4000u) << "the message echoes too much";
    EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << where(r);  // no run happened
}

// The values sit on both sides of the checks. 2000000000 fits a 32-bit integer and must fail on
// the range, while 4294967299 is 2^32 + 3 and would turn into an allowed 3 if it were cut to 32
// bits. The prices 0 and 1000000001 lie one step outside 1 to 1000000000. The last lambda turns
// each name into part of the test's name, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Spoilt, ContentFaultTest,
    ::testing::Values(
        ContentCase{"SettingsAreAFolder", [](const fs::path& c) { makeFolder(c / "settings.json"); }, {},
                    {"settings.json cannot be used: the file cannot be read (it is a folder, not a file)"}},
        ContentCase{"SettingsCannotBeRead", [](const fs::path& c) { fs::permissions(c / "settings.json", fs::perms::none); },
                    {}, {"settings.json cannot be used: the file cannot be read (Permission denied)"}, true},
        ContentCase{"BuildListIsAFolder", [](const fs::path& c) { makeFolder(c / "build.json"); }, {},
                    {"build.json: cannot read the list of scenes (it is a folder"}},
        ContentCase{"PhysicsSettingsAreAFolder", [](const fs::path& c) { makeFolder(c / "physics.json"); }, {},
                    {"physics.json: cannot read the file (it is a folder"}},
        ContentCase{"SceneIsAFolder", [](const fs::path& c) { makeFolder(c / "scenes/game.json"); }, {"--scene", "game"},
                    {"scenes/game.json: cannot read the file (it is a folder"}},
        ContentCase{"SceneIsAPipe",
                    [](const fs::path& c) {
                        // mkfifo fails on an existing path, hence the removal. An ordinary open of
                        // a pipe without a writer blocks, so a game that opened the scene before
                        // looking at its kind would hang here.
                        fs::remove(c / "scenes/game.json");
                        ::mkfifo((c / "scenes/game.json").c_str(), 0644);
                    },
                    {"--scene", "game"}, {"scenes/game.json: cannot read the file (it is not a regular file)"}},
        ContentCase{"SceneNestedTooDeep",
                    [](const fs::path& c) {
                        // 20000 levels are a hundred times the limit of 200 named in the message.
                        std::ofstream(c / "scenes/deep.json") << R"({"objects": [)" << deepTree(20000) << "]}";
                    },
                    {"--scene", "deep"}, {"scenes/deep.json: nested deeper than 200 levels"}},
        ContentCase{"TemplateNestedTooDeep",
                    [](const fs::path& c) {
                        // Here the depth is in the template and the scene itself is shallow, so
                        // the limit has to hold for files reached through a reference too.
                        std::ofstream(c / "templates/deep.json") << deepTree(20000);
                        std::ofstream(c / "scenes/deep.json") << R"({"objects": [{"name": "Holder", "children": [{"template": "templates/deep.json"}]}]})";
                    },
                    {"--scene", "deep"}, {"object 'Holder", "field 'template'", "templates/deep.json: nested deeper than 200 levels"}},
        ContentCase{"ClipIsAFolder", [](const fs::path& c) { makeFolder(c / "clips/run.json"); }, {"--scene", "game"},
                    {"object 'Hero'", "field 'Animation.clip", "clips/run.json: cannot read the clip (it is a folder"}},
        ContentCase{"SoundIsAFolder", [](const fs::path& c) { makeFolder(c / "sounds/swipe.wav"); }, {"--scene", "game"},
                    {"object 'Hero'", "field 'Controller.swipeSound'", "sounds/swipe.wav: cannot read the sound (it is a folder"}},
        ContentCase{"MaterialIsAFolder", [](const fs::path& c) { makeFolder(c / "materials/sand.json"); }, {"--scene", "game"},
                    {"field 'MeshRenderer.material'", "materials/sand.json: cannot read the material (it is a folder"}},
        ContentCase{"TextureIsAFolder", [](const fs::path& c) { makeFolder(c / "textures/awning.png"); }, {"--scene", "game"},
                    {"textures/awning.png: cannot read the image (it is a folder"}},
        ContentCase{"HugeUnknownKey",
                    [](const fs::path& c) {
                        // 5 << 20 is 5242880, the byte count the message must give; of the key
                        // itself only the first eight letters are asked for.
                        std::ofstream(c / "scenes/huge.json")
                            << R"({"objects": [{"name": "A", ")" << std::string(5 << 20, 'k') << R"(": 1}]})";
                    },
                    {"--scene", "huge"}, {"scenes/huge.json: object 'A': field 'kkkkkkkk", "(5242880 bytes)", "unknown key"}},
        ContentCase{"MissingReferenceNamesTheField",
                    [](const fs::path& c) {
                        // The scene is valid JSON with a known component and setting; only the
                        // path it refers to leads nowhere.
                        std::ofstream(c / "scenes/lost.json") << R"({"objects": [{"name": "Track", "components": [
                            {"type": "Generation", "blocksPrefabs": ["Nowhere/Block"]}]}]})";
                    },
                    {"--scene", "lost"}, {"object 'Track'", "field 'Generation.blocksPrefabs'", "no object at path 'Nowhere/Block'"}},
        ContentCase{"TrackOfTwoBillionBlocks",
                    [](const fs::path& c) { setSetting(c / "scenes/game.json", "Generation", "BlockCounth", 2000000000); },
                    {"--scene", "game"},
                    {"object 'Track'", "field 'Generation.BlockCounth'", "2000000000 is outside the range this setting allows, 1 to 5"}},
        ContentCase{"BlockCountBeyondAnInteger",
                    [](const fs::path& c) { setSetting(c / "scenes/game.json", "Generation", "BlockCounth", 4294967299LL); },
                    {"--scene", "game"}, {"field 'Generation.BlockCounth'", "expected an integer from -2147483648 to 2147483647"}},
        ContentCase{"SpeedOfTenToTheThirty",
                    [](const fs::path& c) { setSetting(c / "scenes/game.json", "Generation", "speedMax", 1e30); },
                    {"--scene", "game"}, {"object 'Track'", "field 'Generation.speedMax'", "1e+30 is outside the range this setting allows, 0 to 100"}},
        // A price below 1 would give the item away or pay the buyer.
        ContentCase{"PriceThatPaysTheBuyer",
                    [](const fs::path& c) { setSetting(c / "scenes/menu.json", "CharBuy", "skin1", -100000); },
                    {"--scene", "menu"},
                    {"scenes/menu.json", "field 'CharBuy.skin1'", "-100000 is outside the range this setting allows, 1 to 1000000000"}},
        ContentCase{"PriceOfTheSmallestInteger",
                    [](const fs::path& c) { setSetting(c / "scenes/menu.json", "CharBuy", "cape4", -2147483648LL); },
                    {"--scene", "menu"}, {"field 'CharBuy.cape4'", "-2147483648 is outside the range this setting allows"}},
        ContentCase{"FreeSword", [](const fs::path& c) { setSetting(c / "scenes/menu.json", "CharBuy", "metch2", 0); },
                    {"--scene", "menu"}, {"field 'CharBuy.metch2'", "0 is outside the range this setting allows"}},
        ContentCase{"PricePastABillion",
                    [](const fs::path& c) { setSetting(c / "scenes/menu.json", "CharBuy", "skinNew", 1000000001); },
                    {"--scene", "menu"}, {"field 'CharBuy.skinNew'", "1000000001 is outside the range this setting allows"}}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.name); });

}  // namespace
