#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "log/Log.h"

namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The log's file in a folder of its own, under a small limit, put back to normal afterwards.
class LogFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        Log::closeFile();
        Log::setFileLimit(Log::kDefaultFileLimit);
        Log::forgetSaid();
    }
    fs::path log() const { return dir_.path() / "game.log"; }
    fs::path older() const { return dir_.path() / "game.log.1"; }
    TempDir dir_;
    LogCapture quiet_;
};
}  // namespace

// Written for ever, game.log stays under its limit: past it the file becomes game.log.1, the
// one before is dropped, and the newest line is always in game.log.
TEST_F(LogFileTest, RotatesAtItsSizeKeepingOneOlderFile) {
    constexpr std::uintmax_t kLimit = 4096;
    Log::setFileLimit(kLimit);
    Log::openFile(dir_.path());
    for (int i = 0; i < 2000; ++i) Log::line("line " + std::to_string(i) + " of a long session");
    Log::closeFile();
    ASSERT_TRUE(fs::exists(log()));
    ASSERT_TRUE(fs::exists(older()));
    EXPECT_LE(fs::file_size(log()), kLimit);
    EXPECT_LE(fs::file_size(older()), kLimit);
    EXPECT_GT(fs::file_size(older()), kLimit / 2);
    EXPECT_FALSE(fs::exists(dir_.path() / "game.log.2"));
    EXPECT_NE(readAll(log()).find("line 1999 of a long session\n"), std::string::npos);
    EXPECT_EQ(readAll(log()).find("line 0 of"), std::string::npos);
    // Lines are never cut across the two files.
    const std::string newer = readAll(log());
    EXPECT_EQ(newer.rfind("line ", 0), 0u) << newer.substr(0, 40);
}

// A file left over its size by an earlier session is set aside when the next one opens it;
// one under it is appended to.
TEST_F(LogFileTest, AnEarlierSessionsFileIsKeptOrSetAside) {
    Log::setFileLimit(1000);
    { std::ofstream(log()) << std::string(999, 'x') << '\n'; }
    Log::openFile(dir_.path());
    Log::line("new session");
    Log::closeFile();
    EXPECT_EQ(readAll(log()), "new session\n");
    EXPECT_EQ(fs::file_size(older()), 1000u);

    { std::ofstream(log()) << "short\n"; }
    Log::openFile(dir_.path());
    Log::line("appended");
    Log::closeFile();
    EXPECT_EQ(readAll(log()), "short\nappended\n");
}

// A fault said once per source and reason: counted once as an error, the rest counted as
// repeats and summed up when the log closes.
TEST_F(LogFileTest, ARepeatedFaultIsSaidOnce) {
    Log::forgetSaid();
    Log::openFile(dir_.path());
    const int errors = Log::errorCount();
    const auto repeats = Log::repeatCount();
    for (int i = 0; i < 1000; ++i) {
        Log::errorOnce("Hero", "no clip", "Hero has no clip 'run'");
        Log::errorOnce("Guard", "no clip", "Guard has no clip 'run'");
        Log::errorOnce("Hero", "no sound", "Hero has no sound 'step'");
    }
    EXPECT_EQ(Log::errorCount() - errors, 3);
    EXPECT_EQ(Log::repeatCount() - repeats, 3 * 999);
    Log::closeFile();
    const std::string text = readAll(log());
    EXPECT_EQ(text,
              "Hero has no clip 'run'\nGuard has no clip 'run'\nHero has no sound 'step'\n"
              "Came back 999 more times: Hero has no clip 'run'\n"
              "Came back 999 more times: Guard has no clip 'run'\n"
              "Came back 999 more times: Hero has no sound 'step'\n");
    // A new session says each again.
    Log::forgetSaid();
    LogCapture log;
    Log::errorOnce("Hero", "no clip", "Hero has no clip 'run'");
    EXPECT_EQ(log.count("Hero has no clip 'run'"), 1);
}
