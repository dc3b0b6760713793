/*
 * Loads content files into memory and turns them into JSON, reporting trouble through a result and
 * a reason string. readJson chains two steps: read fetches the bytes, parseJson parses them, and
 * the label is put in front of whichever reason comes back. A separate helper shortens outside
 * text for messages.
 */
#include "scene/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

namespace {
struct TooDeep {};
}  // namespace

ContentFile::Read ContentFile::read(const std::filesystem::path& file, std::string& bytes, std::string& why) {
    bytes.clear();
    // Opened without blocking, so a pipe or a device put in place of a file cannot stall the game.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Saved first, since strerror may change errno before the ENOENT test.
        const int err = errno;
        why = std::strerror(err);
        return err == ENOENT ? Read::missing : Read::failed;
    }
    struct stat st {};
    // Checks the opened descriptor, not the path, so the file tested is the one read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        ::close(fd);
        return Read::failed;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        // The size from fstat is only a first guess. A 10-byte file fills the buffer, which then
        // grows to 4106 so that the next read asks for more than zero bytes; that read returns 0,
        // a true end of file, and the buffer is cut back to 10.
        if (got == bytes.size()) bytes.resize(got + 4096);  // a file that grew while being read
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            bytes.clear();
            return Read::failed;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    return Read::ok;
}

bool ContentFile::parseJson(std::string_view text, nlohmann::json& out, std::string& why) {
    try {
        out = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // Returning false would only drop the value and go on parsing.
            if (depth > kMaxJsonDepth) throw TooDeep{};
            return true;
        });
        return true;
    } catch (const TooDeep&) {
        why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels (objects and lists within each other)";
    } catch (const nlohmann::json::exception& e) {
        why = std::string("not valid JSON: ") + e.what();
    }
    out = nullptr;
    return false;
}

ContentFile::Read ContentFile::readJson(const std::filesystem::path& file, std::string_view label, nlohmann::json& out,
                                        std::string& error) {
    std::string text, why;
    const Read r = read(file, text, why);
    if (r != Read::ok) {
        error = std::string(label) + ": cannot read the file (" + why + ")";
        return r;
    }
    if (!parseJson(text, out, why)) {
        error = std::string(label) + ": " + why;
        return Read::failed;
    }
    return Read::ok;
}

std::string ContentFile::excerpt(std::string_view input, size_t maxLength) {
    std::string out;
    size_t cut = input.size();
    if (cut > maxLength) {
        // With a limit of 80, if byte 80 continues a character begun at byte 79, the cut moves
        // back to 79.
        cut = maxLength;
        // Not inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(input[cut]) & 0xC0) == 0x80) --cut;
    }
    out.reserve(cut + 32);
    for (size_t i = 0; i < cut; ++i) {
        const auto c = static_cast<unsigned char>(input[i]);
        // Bytes from 0x80 up pass unchanged, so UTF-8 text survives.
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    if (cut < input.size()) out += "... (" + std::to_string(input.size()) + " bytes)";
    return out;
}
