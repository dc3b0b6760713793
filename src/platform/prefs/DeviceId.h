#pragma once
#include <filesystem>
#include <string>

// The device's identifier: the same text on every launch on one machine, 64 lowercase hex
// digits. It is HMAC-SHA256 of /etc/machine-id under this app's own key, so the raw machine id
// is never stored, logged or shown and other programs cannot link the two. Where the machine id
// cannot be read, a random identifier is made once and kept in DIR/device-id.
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
