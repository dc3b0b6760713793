/*
 * Gives tests a private folder that lives as long as its object, and helpers that read and write
 * whole files byte for byte. Anything that keeps files open there should be closed before the
 * object goes.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// A fresh folder under /tmp, removed with everything in it at the end of the test.
struct PrefsTestDir {
    std::filesystem::path path;
    PrefsTestDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bd-prefs-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a buffer it may change.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path = tmpl;
    }
    ~PrefsTestDir() {
        std::error_code ec;
        // The error code form is used because an exception leaving a destructor would end the
        // program.
        std::filesystem::remove_all(path, ec);
    }
    // A copy would remove the same folder while the other object still uses it.
    PrefsTestDir(const PrefsTestDir&) = delete;
    PrefsTestDir& operator=(const PrefsTestDir&) = delete;
};

inline std::string readWholeFile(const std::filesystem::path& p) {
    // A file that cannot be opened reads as an empty string, with no error.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeWholeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}
