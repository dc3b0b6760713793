// The session's figures: a run that begins while the last run's death is still in the run
// state is not a death, and only a death banks the run's coins.
#include "GameFixture.h"
#include "core/RunState.h"
#include "game/PlayStats.h"

#include <nlohmann/json.hpp>

namespace {

class PlayStatsTest : public GameFixture {};

TEST_F(PlayStatsTest, ANewRunStartsAliveWhateverTheLastOneLeftBehind) {
    PlayStats stats;
    stats.begin();
    // The last run ended in a crash with 12 coins; the next run scene comes in.
    ControllerState::die = true;
    ControllerState::coinCount = 12;
    loadScene("game");
    stats.frameDone(engine());
    engine().runFrames(60);
    stats.frameDone(engine());
    EXPECT_EQ(stats.runs(), 1);
    EXPECT_EQ(stats.deaths(), 0) << "the run state of the last run counted as a death";
    EXPECT_FALSE(ControllerState::die);
    // A crash now is a death that banks this run's coins.
    ControllerState::coinCount = 3;
    ControllerState::die = true;
    stats.frameDone(engine());
    EXPECT_EQ(stats.deaths(), 1);
    nlohmann::json summary;
    stats.addTo(summary);
    EXPECT_EQ(summary["coinsBanked"], 3);
}

}  // namespace
