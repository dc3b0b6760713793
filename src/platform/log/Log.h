#pragma once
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
    static int errorCount();
    // Appends to DIR/game.log from now on; an unwritable folder just leaves stderr.
    static void openFile(const std::filesystem::path& dataDir);
    static void closeFile();
    // Silences stderr (tests that provoke errors on purpose); the capture still sees every line.
    static void setQuiet(bool quiet);
    static void startCapture();
    static std::vector<std::string> stopCapture();
    // Lines captured so far, without stopping.
    static const std::vector<std::string>& captured();
};
