// A person's first taps through the real X server: the game runs as its own process in a window,
// and xdotool moves the pointer and clicks as a mouse does (no call into the game). The places
// to click are the menu's own button rectangles, worked out here in the same 540 x 960 window.
// Steps that the test does not make yet: swipes during the run, coins, death, the results, the
// shop and the cap on the hero.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "RunGame.h"
#include "WindowedGame.h"
#include "scene/SceneObject.h"
#include "ui/UiRect.h"

namespace {

// Runs a command line through the shell; its standard output.
std::string shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// An X server of the test's own, so that the clicks reach the game's window and no window of a
// test running beside this one (the shared display holds several called "Bazaar Dash").
struct PrivateDisplay {
    pid_t pid = -1;
    std::string name;  // ":N", empty when Xvfb could not start
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[32] = {};
        const ssize_t n = pid > 0 ? read(fds[0], buf, sizeof buf - 1) : 0;
        close(fds[0]);
        if (n > 0) name = ":" + std::string(buf, std::strcspn(buf, "\n"));
    }
    ~PrivateDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

class RealInputPlayTest : public WindowedGame {
protected:
    // The middle of an object's rectangle in window pixels from the top-left.
    std::pair<int, int> middle(const std::string& path) {
        SceneObject* o = engine().find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {0, 0};
        const Rect r = UiRect::rectOf(*o);
        return {static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2)};
    }
};

TEST_F(RealInputPlayTest, ClicksOnTheMenuStartARunInTheGameProcess) {
    if (shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is missing (scripts/setup-deps installs it)";
    std::string error;
    ASSERT_TRUE(engine().loadSceneNow("menu", error)) << error;
    engine().runFrames(3);
    const auto close = middle("Menu/DailyGift/Panel/Box/Close");
    const auto play = middle("Menu/mMenu/Play");

    PrivateDisplay display;
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    const std::string xdotool = "env DISPLAY=" + display.name + " xdotool ";

    TempDir data;
    const std::string shot = (data.path() / "end.png").string();
    // The game in its own window for 900 frames, with a screenshot of the last one.
    GameRun run;
    std::thread game([&] {
        run = runGameThrough({"env", "DISPLAY=" + display.name},
                             {"--frames", "900", "--screenshot", shot, "--data-dir", data.path().string()}, 90);
    });
    const std::string window = shell("timeout 60 " + xdotool + "search --sync --onlyvisible --name '^Bazaar Dash$' | head -n 1");
    ASSERT_FALSE(window.empty()) << "no game window";
    const std::string id = window.substr(0, window.find('\n'));
    auto click = [&](std::pair<int, int> at) {
        shell(xdotool + "mousemove --window " + id + " " + std::to_string(at.first) + " " + std::to_string(at.second) +
              " mousedown 1 sleep 0.1 mouseup 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    };
    std::this_thread::sleep_for(std::chrono::seconds(2));
    click(close);  // the day's gift greets a first launch: close it
    click(play);
    game.join();

    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = nlohmann::json::parse(run.lastLine(), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["scene"], "game") << "the clicks did not start a run";
    EXPECT_EQ(summary["runs"], 1);
    EXPECT_GT(summary["distance"].get<double>(), 0.0);
    // The last frame shows the street, not the menu: the run's screenshot exists and is a PNG.
    FILE* f = std::fopen(shot.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
}

}  // namespace
