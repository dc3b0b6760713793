// The build list as the executable meets it: a plain start opens the menu, the bot goes from
// the menu through the loading screen into a run, and --scene game starts a run directly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "RunGame.h"

namespace {

TEST(BuildListTest, EachWayInEndsInTheSceneItShould) {
    struct Case {
        std::vector<std::string> args;
        const char* scene;
        bool ran;  // the track moved
    };
    const Case cases[] = {
        {{"--headless", "--frames", "30"}, "menu", false},
        {{"--headless", "--bot", "--seconds", "12"}, "game", true},
        {{"--headless", "--scene", "game", "--frames", "120"}, "game", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        TempDir data;
        auto args = c.args;
        args.insert(args.end(), {"--data-dir", data.path().string()});
        const GameRun r = runGame(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto summary = nlohmann::json::parse(r.lastLine());
        EXPECT_EQ(summary["scene"], c.scene);
        EXPECT_EQ(summary["distance"].get<double>() > 0.0, c.ran);
    }
}

}  // namespace
