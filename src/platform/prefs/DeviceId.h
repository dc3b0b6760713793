#pragma once
#include <filesystem>
#include <string>

// The device's identifier: the same text on every launch of one installation, 64 lowercase hex
// digits. A data folder keeps the identifier it was first used with in DIR/device-id and uses it
// from then on, whatever later happens to the machine id (every saved entry is filed under it).
// A folder without one takes HMAC-SHA256 of /etc/machine-id under this app's own key, so the raw
// machine id is never stored, logged or shown and other programs cannot link the two; where the
// machine id cannot be read, a random identifier. A kept file that is damaged is moved aside,
// never overwritten; one that cannot be read is left alone (this session's identifier is not
// kept then).
class DeviceId {
public:
    // Works out the identifier; later calls work it out again (tests).
    static void init(const std::filesystem::path& dataDir,
                     const std::filesystem::path& machineIdFile = "/etc/machine-id");
    // The identifier; empty before init().
    static const std::string& get();
    // Tests: use this identifier as if init() had produced it.
    static void setForTest(std::string identifier);
};
