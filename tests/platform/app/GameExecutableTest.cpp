/*
 * Runs the real game executable without a window and judges it from outside, by its exit code, its
 * two output streams and the files it leaves. A good run ends with a JSON summary as the last line
 * of stdout, which the tests parse and compare with figures worked out from the arguments or
 * counted in the scene file. A refused run must explain itself on stderr and print no summary.
 * Each run gets a fresh data folder, and tests that need broken content change a copy of the real
 * one.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "RunGame.h"

namespace fs = std::filesystem;

namespace {
std::string where(const GameRun& r) { return "stdout:\n" + r.out + "\nstderr:\n" + r.err; }

// Objects a scene file makes (it uses no templates).
size_t countObjects(const nlohmann::json& list) {
    // Each object counts as one plus everything below it: an object with two childless children
    // gives 3, an empty list 0.
    size_t n = 0;
    // The list is const, and operator[] on a const object must not be asked for a missing key, so
    // contains() comes first.
    for (const auto& o : list) n += 1 + (o.contains("children") ? countObjects(o["children"]) : 0);
    return n;
}

// Counted from the scene file at run time, so editing the sample scene does not break the expected
// numbers.
size_t sampleObjects() {
    std::ifstream in(EngineFixture::sourceContentDir() / "scenes/sample.json");
    return countObjects(nlohmann::json::parse(in).at("objects"));
}
}  // namespace

// No frame time is given, so this also pins the default step: 1500 frames in 25 seconds are 60 a
// second, and the progress lines fall at frames 600 and 1200.
TEST(GameExecutable, HeadlessSampleRunPrintsProgressAndASummary) {
    TempDir data;
    const GameRun r = runGame({"--headless", "--scene", "sample", "--seconds", "25", "--data-dir", data.path().string()});
    ASSERT_EQ(r.exitCode, 0) << where(r);
    const size_t objects = sampleObjects();
    EXPECT_NE(r.out.find("progress: 10.0 s, 600 frames, " + std::to_string(objects) + " objects"), std::string::npos) << where(r);
    EXPECT_NE(r.out.find("progress: 20.0 s, 1200 frames"), std::string::npos) << where(r);
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object. The
    // check below then fails with the full output in place of a bare parse error.
    const auto summary = nlohmann::json::parse(r.lastLine(), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << where(r);
    EXPECT_EQ(summary["frames"], 1500);
    EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), 25.0);
    EXPECT_EQ(summary["objects"], objects);
    EXPECT_EQ(summary["scene"], "sample");
    // The log went to the data folder given.
    EXPECT_TRUE(fs::exists(data.path() / "game.log"));
}

// Frames times step gives the simulated seconds: 10 frames of 0.05 make 0.5, and 1 second in steps
// of 0.1 makes 10 frames. Zero frames is a valid run that still prints its summary.
TEST(GameExecutable, FramesAndFixedFrameTime) {
    struct Case {
        std::vector<std::string> args;
        int frames;
        double seconds;
    } cases[] = {
        {{"--frames", "10", "--fixed-dt", "0.05"}, 10, 0.5},
        {{"--frames", "0"}, 0, 0.0},
        {{"--seconds", "1", "--fixed-dt", "0.1"}, 10, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        TempDir data;
        std::vector<std::string> args{"--headless", "--scene", "sample", "--data-dir", data.path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const GameRun r = runGame(args);
        ASSERT_EQ(r.exitCode, 0) << where(r);
        const auto summary = nlohmann::json::parse(r.lastLine(), nullptr, false);
        ASSERT_TRUE(summary.is_object()) << where(r);
        EXPECT_EQ(summary["frames"], c.frames);
        // A tolerance, because 0.05 and 0.1 have no exact binary form.
        EXPECT_NEAR(summary["seconds"].get<double>(), c.seconds, 1e-3);
    }
}

// The limits are checked singly and together: 100000 seconds and a step of 0.0001 are each
// allowed, but make 1000000000 frames, ten times the most a run may have.
TEST(GameExecutable, BadCommandLinesSaySoAndFail) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--seconds", "-1"}, "--seconds needs a number"},
        {{"--seconds", "inf"}, "--seconds needs a number"},
        {{"--fixed-dt", "0"}, "--fixed-dt needs seconds"},
        {{"--fixed-dt", "nan"}, "--fixed-dt needs seconds"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--screenshot", "x.png"}, "--screenshot needs --frames"},
        // The usage gives them as alternatives.
        {{"--frames", "5", "--seconds", "100"}, "--frames and --seconds are alternatives"},
        // Runs that would never end in reasonable time.
        {{"--fixed-dt", "1e-40"}, "--fixed-dt needs seconds from 0.0001 to 1"},
        {{"--fixed-dt", "1e-30"}, "--fixed-dt needs seconds from 0.0001 to 1"},
        {{"--seconds", "1e300"}, "--seconds needs a number from 0 to 1000000"},
        {{"--frames", "2000000000"}, "--frames needs a whole number from 0 to 100000000"},
        {{"--seconds", "100000", "--fixed-dt", "0.0001"}, "is more than 100000000 frames"},
        // Both ends of the quality levels alike.
        {{"--quality", "-1"}, "--quality needs a level from 0 to 5"},
        {{"--quality", "6"}, "--quality needs a level from 0 to 5"},
        // A window size is two whole numbers of pixels, neither too small nor absurd.
        {{"--window", "1280"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "1280x"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "x720"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "-1280x720"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "100x720"}, "--window needs WIDTHxHEIGHT in pixels, each from 160 to 16384"},
        {{"--window", "1280x99999"}, "--window needs WIDTHxHEIGHT"},
        // An empty path is not the default folder.
        {{"--data-dir", ""}, "--data-dir needs a folder, not an empty text"},
        {{"--content-dir", ""}, "--content-dir needs a folder, not an empty text"},
        // Echoed input is cut to a readable length.
        {{"--" + std::string(100000, 'x')}, "unknown option '--xxxxxxxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        TempDir data;
        // The case's arguments follow these, so an empty --data-dir comes after a good one and
        // must still be refused.
        std::vector<std::string> args{"--headless", "--data-dir", data.path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const GameRun r = runGame(args);
        // Any failing code will do here, unlike for a scene that does not load, where exactly 1 is
        // wanted.
        EXPECT_NE(r.exitCode, 0) << where(r);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << where(r);
        EXPECT_NE(r.err.find("usage: bazaar-dash"), std::string::npos) << where(r);
        EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << where(r);  // no run happened
        // The limit covers the usage text as well, so an option of 100000 letters can be echoed
        // only in part.
        EXPECT_LT(r.err.size(), 2000u);
    }
}

// Help that was asked for goes to stdout with exit code 0, while the usage after a mistake goes to
// stderr with a failing code.
TEST(GameExecutable, HelpPrintsTheUsageAndSucceeds) {
    for (const char* flag : {"--help", "-h"}) {
        TempDir data;
        // The flag comes last, after valid options, and must still keep the game from running.
        const GameRun r = runGame({"--headless", "--data-dir", data.path().string(), flag});
        EXPECT_EQ(r.exitCode, 0) << where(r);
        EXPECT_NE(r.out.find("usage: bazaar-dash"), std::string::npos) << where(r);
        EXPECT_NE(r.out.find("--quality N"), std::string::npos) << where(r);
        EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << where(r);  // no run happened
    }
}

TEST(GameExecutable, SceneThatDoesNotLoad) {
    // The real content with a broken scene in place of the list.
    TempDir content;
    fs::copy(EngineFixture::sourceContentDir(), content.path(), fs::copy_options::recursive);
    // The case for this folder passes no --scene, so the game takes its scene from this list and
    // meets the broken one.
    content.write("build.json", R"({"scenes": ["broken"]})");
    // The component sits on a child, so the message has to give the whole path, Stand/Top, and not
    // just the object's own name.
    content.write("scenes/broken.json", R"({"objects": [{"name": "Stand", "children": [{"name": "Top", "components": [{"type": "Spinner", "speed": 1}]}]}]})");
    TempDir pathInList;
    fs::copy(EngineFixture::sourceContentDir(), pathInList.path(), fs::copy_options::recursive);
    // The first entry is good and the second is not. The error must name scenes[1], counted from
    // zero, so the list is checked beyond the scene that would start.
    pathInList.write("build.json", R"({"scenes": ["menu", "../settings"]})");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--scene", "nowhere"}, "scene 'nowhere' does not load: scenes/nowhere.json: cannot read the file"},
        {{"--scene", "../../x"}, "'../../x' is not a scene name"},
        // A name with a folder in it would read other files of the content as a scene.
        {{"--scene", "../build"}, "'../build' is not a scene name"},
        {{"--scene", "sub/../menu"}, "'sub/../menu' is not a scene name"},
        {{"--content-dir", pathInList.path().string()},
         "build.json: scenes[1]: '../settings' is not a scene name"},
        {{"--content-dir", content.path().string()},
         "scene 'broken' does not load: scenes/broken.json: object 'Stand/Top': field 'Spinner.speed': unknown setting of Spinner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        TempDir data;
        std::vector<std::string> args{"--headless", "--frames", "3", "--data-dir", data.path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const GameRun r = runGame(args);
        // The same exit code whether the name is refused, the file is absent or its content is
        // wrong.
        EXPECT_EQ(r.exitCode, 1) << where(r);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << where(r);
        EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << where(r);
    }
}

TEST(GameExecutable, SummaryCountsTheErrorLinesOfTheRun) {
    // The sample scene with its button bound to an operation that does not exist: one error line
    // when the button starts, one more for each press.
    std::ifstream in(EngineFixture::sourceContentDir() / "scenes/sample.json");
    // The scene is edited as text, so everything but the one binding stays byte for byte the same.
    std::stringstream text;
    text << in.rdbuf();
    std::string broken = text.str();
    // The search depends on the exact spacing in the file. Without this check a reformatted scene
    // would make replace() throw on npos, with no hint of the reason.
    const size_t at = broken.find("\"operation\": \"Reverse\"");
    ASSERT_NE(at, std::string::npos) << "the sample scene no longer binds its button to Reverse";
    broken.replace(at, std::string("\"operation\": \"Reverse\"").size(), "\"operation\": \"Nowhere\"");
    TempDir content;
    fs::copy(EngineFixture::sourceContentDir(), content.path(), fs::copy_options::recursive);
    // Written after the copy, which would otherwise put the good scene back over it.
    content.write("scenes/sample.json", broken);
    struct Case {
        fs::path contentDir;
        // The broken scene gives 1, the line from the button's start; a higher count would mean
        // presses or repeated reports.
        int errors;
    } cases[] = {{EngineFixture::sourceContentDir(), 0}, {content.path(), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentDir.string());
        TempDir data;
        // Eleven seconds take the run past the 10 second mark, so a progress line is printed as
        // well.
        const GameRun r = runGame({"--headless", "--scene", "sample", "--seconds", "11", "--content-dir",
                                   c.contentDir.string(), "--data-dir", data.path().string()});
        // Error lines are counted but do not fail the run, so the broken scene must also exit with
        // 0.
        ASSERT_EQ(r.exitCode, 0) << where(r);
        const auto summary = nlohmann::json::parse(r.lastLine(), nullptr, false);
        ASSERT_TRUE(summary.is_object()) << where(r);
        EXPECT_EQ(summary["errors"], c.errors) << where(r);
        // The bad binding must not cost the scene any object, so both runs are held to the count
        // from the source file.
        EXPECT_EQ(summary["peakObjects"], sampleObjects());
        // A low bar, since memory use differs between machines; it shows that the figure was
        // measured and is not left at zero.
        EXPECT_GT(summary["peakResidentMB"].get<double>(), 1.0);
        EXPECT_NE(r.out.find(" MB resident"), std::string::npos) << where(r);
    }
}
