#include "prefs/DamagedName.h"
#include "prefs/DeviceId.h"

#include "log/Log.h"
#include "prefs/WebStorage.h"

#include <fcntl.h>
#include <nettle/hmac.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

namespace {

// This app's own key for deriving its identifier from the machine id (a public constant, like
// systemd's application ids: it separates this app's identifier from every other's). Changing
// it changes every device's identifier and so hides every saved entry.
constexpr std::string_view appKey = "io.github.bazaardash.BazaarDash/device-id/1";
constexpr const char* keptFileName = "device-id";
// A second copy beside it: where the first is lost or damaged, the saved progress (filed under
// the identifier) stays readable through the copy.
constexpr const char* copyFileName = "device-id.copy";

std::string& current() {
    static std::string id;
    return id;
}

std::string toHex(const uint8_t* bytes, size_t n) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0x0f];
    }
    return out;
}

bool isIdentifier(std::string_view s) {
    if (s.size() != 2 * SHA256_DIGEST_SIZE) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string_view trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// The text of a small file, trimmed; empty when it cannot be read.
std::string readSmallFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    std::string text(256, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return std::string(trim(text));
}

std::string fromMachineId(std::string_view machineId) {
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, appKey.size(), reinterpret_cast<const uint8_t*>(appKey.data()));
    hmac_sha256_update(&ctx, machineId.size(), reinterpret_cast<const uint8_t*>(machineId.data()));
    std::array<uint8_t, SHA256_DIGEST_SIZE> digest;
    hmac_sha256_digest(&ctx, digest.size(), digest.data());
    return toHex(digest.data(), digest.size());
}

std::string randomIdentifier() {
    std::array<uint8_t, SHA256_DIGEST_SIZE> bytes;
#ifdef __EMSCRIPTEN__
    // The browser's random source (crypto.getRandomValues), through the C library's getentropy.
    if (getentropy(bytes.data(), bytes.size()) != 0) throw std::system_error(errno, std::generic_category(), "getentropy");
    return toHex(bytes.data(), bytes.size());
#endif
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        got += static_cast<size_t>(n);
    }
    return toHex(bytes.data(), bytes.size());
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Writes the identifier beside the store: to a new temporary file, synced, then renamed over the
// kept name and the folder synced, so neither a crash nor a power cut leaves half an identifier.
bool keep(const std::filesystem::path& dataDir, const char* name, const std::string& id, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const auto file = dataDir / name;
    std::string temp = (dataDir / (std::string(name) + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, id + "\n") && ::fsync(fd) == 0;
    if (!written) why = std::strerror(errno);
    ::close(fd);
    if (written && ::rename(temp.c_str(), file.c_str()) == 0) {
        if (const int dir = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        WebStorage::persist();
        return true;
    }
    if (written) why = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
}

// The identifier for a data folder that has none yet: the machine's, so that a store written
// before identifiers were kept stays readable; a random one where the machine has none.
std::string newIdentifier(const std::filesystem::path& machineIdFile) {
    const std::string machineId = readSmallFile(machineIdFile);
    // An image that has not booted yet says "uninitialized" (machine-id(5)).
    if (!machineId.empty() && machineId != "uninitialized") return fromMachineId(machineId);
    return randomIdentifier();
}

// What a kept file holds.
struct Kept {
    enum class State { absent, unreadable, damaged, ok } state = State::absent;
    std::string id;       // when ok
    std::string why;      // when unreadable
};

Kept readKept(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in || std::filesystem::is_directory(file, ec))
        return {Kept::State::unreadable, {}, in ? "it is a folder" : std::strerror(errno)};
    std::string kept = readSmallFile(file);
    if (isIdentifier(kept)) return {Kept::State::ok, std::move(kept), {}};
    return {Kept::State::damaged, {}, {}};
}

// Keeps a file that is not an identifier aside before a new one takes its name; false (with
// the reason) when it cannot be moved.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& why) {
    std::error_code ec;
    aside = damagedName(file);
    std::filesystem::rename(file, aside, ec);
    if (ec) why = ec.message();
    return !ec;
}

// Once an identifier has been used for a data folder it is the folder's for good: every saved
// entry is filed under it, whatever later happens to the machine id. It is kept twice, in
// device-id and in its copy; the first is used while it holds one, else the copy.
std::string forDataFolder(const std::filesystem::path& dataDir, const std::filesystem::path& machineIdFile) {
    if (dataDir.empty()) return newIdentifier(machineIdFile);  // a store in memory only: nothing is kept
    const auto file = dataDir / keptFileName;
    const auto copyFile = dataDir / copyFileName;
    const Kept first = readKept(file);
    const Kept copy = readKept(copyFile);
    std::string why;
    std::filesystem::path aside;

    if (first.state == Kept::State::ok) {
        if (copy.state == Kept::State::ok && copy.id == first.id) return first.id;
        if (copy.state == Kept::State::unreadable) return first.id;  // not ours to replace now
        if (copy.state != Kept::State::absent) {
            if (!moveAside(copyFile, aside, why)) return first.id;
            Log::line("The device identifier's copy in " + copyFile.string() + " " +
                      (copy.state == Kept::State::ok ? "holds another identifier" : "is damaged") + ": kept it as " +
                      aside.filename().string() + "; used the one in " + file.string());
        }
        if (!keep(dataDir, copyFileName, first.id, why))
            Log::line("Cannot keep a copy of the device identifier in " + copyFile.string() + " (" + why + ")");
        return first.id;
    }

    // The first is missing, damaged or cannot be read: its copy stands in.
    std::string firstSays;
    bool firstReplaceable = true;
    if (first.state == Kept::State::unreadable) {
        // It may be fine, only not ours to read now: leave it alone.
        firstSays = "cannot be read (" + first.why + ")";
        firstReplaceable = false;
    } else if (first.state == Kept::State::damaged) {
        if (moveAside(file, aside, why)) {
            firstSays = "is damaged (kept it as " + aside.filename().string() + ")";
        } else {
            firstSays = "is damaged and cannot be moved aside (" + why + ")";
            firstReplaceable = false;
        }
    } else {
        firstSays = "is missing";
    }
    if (copy.state == Kept::State::ok) {
        Log::line("The device identifier in " + file.string() + " " + firstSays + ": used its copy in " +
                  copyFile.string());
        if (firstReplaceable && !keep(dataDir, keptFileName, copy.id, why))
            Log::line("Cannot keep the device identifier in " + file.string() + " (" + why + ")");
        return copy.id;
    }
    if (copy.state == Kept::State::damaged && moveAside(copyFile, aside, why))
        firstSays += "; its copy is damaged too (kept it as " + aside.filename().string() + ")";
    std::string id = newIdentifier(machineIdFile);
    if (!firstReplaceable) {
        Log::line("The device identifier in " + file.string() + " " + firstSays +
                  ": using one for this session only; saved progress will not be readable");
        return id;
    }
    // A folder used for the first time says nothing: there was nothing to lose.
    if (first.state != Kept::State::absent || copy.state != Kept::State::absent)
        Log::line("The device identifier in " + file.string() + " " + firstSays + ": made a new one");
    if (!keep(dataDir, keptFileName, id, why)) {
        Log::line("Cannot keep the device identifier in " + dataDir.string() + " (" + why +
                  "): using one for this session only");
        return id;
    }
    if (copy.state != Kept::State::unreadable && !keep(dataDir, copyFileName, id, why))
        Log::line("Cannot keep a copy of the device identifier in " + copyFile.string() + " (" + why + ")");
    return id;
}

} // namespace

void DeviceId::init(const std::filesystem::path& dataDir, const std::filesystem::path& machineIdFile) {
    current() = forDataFolder(dataDir, machineIdFile);
}

const std::string& DeviceId::get() { return current(); }

void DeviceId::setForTest(std::string identifier) { current() = std::move(identifier); }
