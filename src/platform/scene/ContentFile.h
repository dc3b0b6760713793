#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Reads the game's content files (scenes, templates, clips, materials, lists, settings). Nothing
// here throws: every failure is a reason a caller puts into a sentence with the file's name.
class ContentFile {
public:
    enum class Read {
        ok,
        missing,  // no file at all (some callers allow that)
        failed,   // a folder, a device or pipe, a file that cannot be read
    };
    // The deepest nesting of arrays and objects a content file may have. The game's own files
    // stay below 30; far deeper files would only exhaust the loaders' stacks.
    static constexpr int kMaxJsonDepth = 200;

    // The whole file as bytes; `why` says what went wrong ("it is a folder", "Permission denied").
    static Read read(const std::filesystem::path& file, std::string& bytes, std::string& why);
    // Parses JSON, refusing nesting deeper than kMaxJsonDepth; `why` says what is wrong.
    static bool parseJson(std::string_view text, nlohmann::json& out, std::string& why);
    // read() then parseJson(), with a complete sentence in `error` that starts with `label`
    // (the file's name as messages give it): "LABEL: cannot read the file (it is a folder)".
    static Read readJson(const std::filesystem::path& file, std::string_view label, nlohmann::json& out,
                         std::string& error);

    // Outside input quoted in a message, cut to a readable length: a 50 MB name in a file must
    // not become a 50 MB log line. Control characters show as '?'.
    static std::string excerpt(std::string_view input, size_t maxLength = 80);
};
