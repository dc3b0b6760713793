#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The game's log: plain lines, no level, no time stamp, to stderr and to game.log in the data
// folder. Tests can capture the lines to check what was said.
class Log {
public:
    static void line(std::string_view text);
    // A line that says something went wrong (a failed callback, a scene that did not load):
    // written like any other line and counted, so a run's summary can say how many there were.
    static void error(std::string_view text);
    // A fault that comes back (every frame, at every copy of a street block): the first report
    // of a source (a component, an object, a file) and a reason is written and counted as an
    // error; later ones are only counted, and closeFile says how often each came back.
    static void errorOnce(std::string_view source, std::string_view reason, std::string_view text);
    static int errorCount();
    // Reports of faults already said, left out of the log.
    static std::int64_t repeatCount();
    // A new session (a new engine): every fault may be said once again.
    static void forgetSaid();
    // Appends to DIR/game.log from now on; an unwritable folder just leaves stderr. The file is
    // kept under a size: past it, it becomes game.log.1 (replacing the older one) and a new
    // game.log begins.
    static void openFile(const std::filesystem::path& dir);
    static void closeFile();
    static constexpr std::uintmax_t kDefaultFileLimit = std::uintmax_t{1} << 20;
    static void setFileLimit(std::uintmax_t bytes);
    // Silences stderr (tests that provoke errors on purpose); the capture still sees every line.
    static void setQuiet(bool quiet);
    static void startCapture();
    static std::vector<std::string> stopCapture();
    // Lines captured so far, without stopping.
    static const std::vector<std::string>& captured();
};
