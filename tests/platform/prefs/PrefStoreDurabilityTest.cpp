#include "prefs/PrefStore.h"

#include "PrefsTestDir.h"
#include "log/Log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

namespace {

constexpr int keyCount = 40;
constexpr int32_t readyToken = -1;

std::string key(int i) { return "k" + std::to_string(i); }

// The child: saves ever larger values under every key, and reports each value once its save
// has returned. It never stops by itself; the parent kills it.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& dataDir, int reportFd) {
    PrefStore::open(dataDir);
    int32_t value = PrefStore::getInt(key(0), 0);
    (void)!write(reportFd, &readyToken, sizeof readyToken);
    for (;;) {
        ++value;
        for (int i = 0; i < keyCount; ++i) PrefStore::setInt(key(i), value);
        PrefStore::setString("text", std::to_string(value));
        if (PrefStore::save()) (void)!write(reportFd, &value, sizeof value);
    }
}

// Reads the child's reports to the end; returns the last completed save (0 for none).
int32_t lastReported(int fd) {
    int32_t last = 0, v = 0;
    while (read(fd, &v, sizeof v) == static_cast<ssize_t>(sizeof v))
        if (v != readyToken) last = v;
    return last;
}

// A writer killed with SIGKILL at random moments (some during open, most during the saves)
// leaves a store that opens cleanly with every value of its last completed save: never older,
// never a mixture of two saves. BD_SOAK=1 runs many more kills.
TEST(PrefStoreDurability, KilledWriterLeavesItsLastCompletedSave) {
    const bool soak = std::getenv("BD_SOAK") != nullptr;
    const int kills = soak ? 2000 : 60;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    PrefsTestDir dir;
    Log::setQuiet(true);
    int32_t previous = 0;
    int roundsWithSaves = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writeUntilKilled(dir.path, fds[1]);
        }
        close(fds[1]);

        // One round in four is killed without waiting for the child to open the store; two in
        // four only once a save has completed, so that kills land amid the saves however slow
        // the machine's disk is at the moment.
        int32_t firstSave = 0;
        if (round % 4 != 0) {
            int32_t token = 0;
            ASSERT_EQ(read(fds[0], &token, sizeof token), static_cast<ssize_t>(sizeof token));
            ASSERT_EQ(token, readyToken);
        }
        if (round % 4 == 1 || round % 4 == 2) {
            ASSERT_EQ(read(fds[0], &firstSave, sizeof firstSave), static_cast<ssize_t>(sizeof firstSave));
            ASSERT_GT(firstSave, previous);
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";
        const int32_t completed = std::max(firstSave, lastReported(fds[0]));
        close(fds[0]);
        if (completed > previous) ++roundsWithSaves;

        Log::startCapture();
        PrefStore::open(dir.path);
        const auto lines = Log::stopCapture();
        ASSERT_EQ(PrefStore::mode(), PrefStore::Mode::persistent);
        ASSERT_TRUE(lines.empty()) << lines[0];

        const int32_t stored = PrefStore::getInt(key(0), 0);
        // The save after the last report may have committed just before the kill.
        ASSERT_GE(stored, std::max(completed, previous));
        ASSERT_LE(stored, std::max(completed, previous) + 1);
        for (int i = 1; i < keyCount; ++i) ASSERT_EQ(PrefStore::getInt(key(i), 0), stored) << key(i);
        ASSERT_EQ(PrefStore::getString("text", stored == 0 ? "0" : ""), std::to_string(stored));
        previous = stored;
        PrefStore::close();
    }
    Log::setQuiet(false);
    // Most rounds must have been killed in the middle of the saves, or the test proved little.
    EXPECT_GE(roundsWithSaves, kills / 2);
}

} // namespace
