// Any bytes as the body of a replay file. The file's own checksum would turn nearly every input
// away at the door, so the input is sealed as a whole file first (magic, format, length, body,
// SHA-256) and the reader's parsing of headers and frames is what gets fuzzed. An input that
// begins with the magic is taken as a whole file, for the door itself. Whatever reads back must
// write out and read back again to the same bytes.
#include "FuzzSupport.h"
#include "core/ReplayFile.h"

#include <nettle/sha2.h>

#include <cstring>

namespace {
std::vector<uint8_t> sealed(const uint8_t* body, size_t size) {
    std::vector<uint8_t> file{'B', 'D', 'R', 'P'};
    const uint16_t format = ReplayFile::kFormat;
    const auto length = static_cast<uint32_t>(size);
    uint8_t le[6] = {static_cast<uint8_t>(format), static_cast<uint8_t>(format >> 8),
                     static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                     static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    file.insert(file.end(), le, le + sizeof le);
    file.insert(file.end(), body, body + size);
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, file.size(), file.data());
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, sizeof digest, digest);
    file.insert(file.end(), digest, digest + sizeof digest);
    return file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    const bool raw = size >= 4 && std::memcmp(data, "BDRP", 4) == 0;
    const std::vector<uint8_t> bytes = raw ? std::vector<uint8_t>(data, data + size) : sealed(data, size);
    Replay replay;
    std::string error;
    if (!ReplayFile::decode(bytes, replay, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    // Reading without the frames agrees with reading them.
    Replay header;
    if (!ReplayFile::decode(bytes, header, error, false) || !header.frames.empty()) std::abort();
    const std::vector<uint8_t> once = ReplayFile::encode(replay);
    Replay again;
    if (!ReplayFile::decode(once, again, error)) std::abort();
    const std::vector<uint8_t> twice = ReplayFile::encode(again);
    if (once != twice) std::abort();
    return 0;
}
