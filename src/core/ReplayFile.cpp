/*
 * Packs a recorded run into little-endian bytes closed by a SHA-256, unpacks and checks such
 * bytes, and moves them to and from disk. Writer and Reader handle single values, and the put and
 * get functions built on them must list the same fields in the same order. Frames are packed as
 * differences from the frame before, so they can only be read from the first onwards. decode works
 * from the outside in: magic, format, length, digest, then the fields, and it hands over a result
 * only when all of them hold. Two fingerprints support playback: contentHash for the game's data
 * and stateChecksum for a moment of a run.
 */
#include "core/ReplayFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>
#include <nettle/sha2.h>

#include "scene/Assets.h"

#ifndef BD_GAME_VERSION
// Stands in when the build defines no version. The version is stored in the header and quoted by
// checkContent, but not compared.
#define BD_GAME_VERSION "0"
#endif

namespace {
constexpr char kMagic[4] = {'B', 'D', 'R', 'P'};
// 10 bytes in all. The body length sits at offset 6, where encode patches it, and the body starts
// at offset 10.
constexpr size_t kPrefix = 4 + 2 + 4;  // magic, format, body length
constexpr size_t kDigest = SHA256_DIGEST_SIZE;
// A run longer than this many frames is no run this game records (about 11 days at 1/1000 s).
constexpr uint32_t kMaxFrames = 1'000'000'000;
// ReplayFrameWriter::add cuts a longer list to this many, and decode refuses a frame that claims
// more.
constexpr uint8_t kMaxTouches = 32;

// The blocks follow the flags byte in the order of these bits; kFocusLost has no block, the bit
// says it all. Flags of 0x05, for example, mean a frame time and then the three key masks. The
// values are stored in files, so renumbering them changes the format.
enum FrameFlag : uint8_t {
    kNewDt = 1 << 0,
    kTouches = 1 << 1,
    kKeys = 1 << 2,
    kFocusLost = 1 << 3,
    kGamepad = 1 << 4,
    kChecksum = 1 << 5,
};
// decode refuses bits outside this mask: the size of an unknown block cannot be known, so
// everything after it would be misread.
constexpr uint8_t kKnownFlags = kNewDt | kTouches | kKeys | kFocusLost | kGamepad | kChecksum;

class Writer {
public:
    std::vector<uint8_t> bytes;
    template <class T>
    void put(T v) {
        using U = std::conditional_t<sizeof(T) == 8, uint64_t,
                                     std::conditional_t<sizeof(T) == 4, uint32_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint8_t>>>;
        // The bits are copied, not converted, so a float comes back exactly, a negative zero or
        // NaN included. A type whose size is not 1, 2, 4 or 8 bytes does not compile here.
        const U u = std::bit_cast<U>(v);
        for (size_t i = 0; i < sizeof(U); ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void text(const std::string& s) {
        // The length takes one byte, so longer text is cut to 255 bytes. The copy below must use
        // the same limit, or the reader would lose its place.
        put(static_cast<uint8_t>(std::min<size_t>(s.size(), 255)));
        bytes.insert(bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(s.size(), 255)));
    }
};

// Reads within bounds; a read past the end sets `bad` and yields zeros.
class Reader {
public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    // Once set it stays set, so a caller can read a whole list of fields and test it once at the
    // end.
    bool bad = false;
    template <class T>
    T get() {
        using U = std::conditional_t<sizeof(T) == 8, uint64_t,
                                     std::conditional_t<sizeof(T) == 4, uint32_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint8_t>>>;
        // Compares with what is left instead of adding to at_. Since at_ never passes n_, the
        // subtraction cannot wrap, however large the size asked for.
        if (n_ - at_ < sizeof(U)) {
            bad = true;
            // Moving to the end makes later reads fail too; otherwise a smaller value could still
            // be picked out of the leftover bytes.
            at_ = n_;
            return T{};
        }
        U u = 0;
        // Each byte is widened to U before the shift, because shifting a plain int by up to 56
        // bits would be undefined. The bytes 2C 01 give 0x2C | 0x0100, which is 300.
        for (size_t i = 0; i < sizeof(U); ++i) u = static_cast<U>(u | static_cast<U>(static_cast<U>(p_[at_ + i]) << (8 * i)));
        at_ += sizeof(U);
        return std::bit_cast<T>(u);
    }
    std::string text() {
        const size_t len = get<uint8_t>();
        if (n_ - at_ < len) {
            bad = true;
            at_ = n_;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p_ + at_), len);
        at_ += len;
        return s;
    }
    // On a short read `out` keeps what it held; only `bad` tells of the failure.
    void bytes(std::vector<uint8_t>& out, size_t len) {
        if (n_ - at_ < len) {
            bad = true;
            at_ = n_;
            return;
        }
        out.assign(p_ + at_, p_ + at_ + len);
        at_ += len;
    }
    size_t left() const { return n_ - at_; }

private:
    const uint8_t* p_;
    size_t n_;
    size_t at_ = 0;
};

std::array<uint8_t, kDigest> sha256(const uint8_t* data, size_t n) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, n, data);
    std::array<uint8_t, kDigest> out{};
    sha256_digest(&ctx, out.size(), out.data());
    return out;
}

// The format is absent here because it belongs to the prefix, which decode reads first. Adding,
// moving or resizing a field changes the meaning of stored files, so getHeader and kFormat have to
// change with it.
void putHeader(Writer& w, const ReplayHeader& h) {
    w.text(h.gameVersion);
    w.bytes.insert(w.bytes.end(), h.contentHash.begin(), h.contentHash.end());
    w.put(h.seed);
    w.put(h.day);
    const ReplaySettings& s = h.settings;
    for (int32_t v : {s.magnet, s.carpet, s.boots, s.doubleCoins, s.costume, s.cap, s.sword, s.purse}) w.put(v);
    w.put(s.screenWidth);
    w.put(s.screenHeight);
    w.put(s.resumeCountdown);
    w.put(h.startTime);
    w.put(h.startFrame);
    w.put(h.smoothDt);
    w.put(h.physicsPhase);
}

// Tests nothing itself: fields past the end come back as zeros, and decode looks at `bad` after
// the last field.
void getHeader(Reader& r, ReplayHeader& h) {
    h.gameVersion = r.text();
    for (auto& b : h.contentHash) b = r.get<uint8_t>();
    h.seed = r.get<uint64_t>();
    h.day = r.get<uint32_t>();
    ReplaySettings& s = h.settings;
    for (int32_t* v : {&s.magnet, &s.carpet, &s.boots, &s.doubleCoins, &s.costume, &s.cap, &s.sword, &s.purse})
        *v = r.get<int32_t>();
    s.screenWidth = r.get<float>();
    s.screenHeight = r.get<float>();
    s.resumeCountdown = r.get<int32_t>();
    h.startTime = r.get<double>();
    h.startFrame = r.get<int64_t>();
    h.smoothDt = r.get<float>();
    h.physicsPhase = r.get<double>();
}

std::string damaged(const std::string& why) { return "the replay file is damaged: " + why; }
}  // namespace

// Writes only what differs from the previous frame, which it remembers in lastDt_ and lastKeys_. A
// first frame with default keys and nothing else takes 5 bytes (flags and frame time), the same
// frame again takes 1, and one touch adds 19 (a count and 18 bytes of touch).
void ReplayFrameWriter::add(const ReplayFrame& f) {
    Writer w;
    // Compared as bits, so 0.0 and -0.0 count as different and a NaN equals itself. A float
    // comparison would lose the first difference.
    const uint32_t dt = std::bit_cast<uint32_t>(f.dt);
    uint8_t flags = 0;
    // The first frame writes its time even when it is 0.0, which equals the initial lastDt_:
    // decode refuses a first frame without one.
    if (count_ == 0 || dt != lastDt_) flags |= kNewDt;
    if (!f.touches.empty()) flags |= kTouches;
    // Both this class and decode start from a default-constructed Frame, so a first frame equal to
    // it needs no key block.
    if (!(f.keys == lastKeys_)) flags |= kKeys;
    if (f.focusLost) flags |= kFocusLost;
    if (!f.gamepad.empty()) flags |= kGamepad;
    if (f.checksum) flags |= kChecksum;
    w.put(flags);
    if (flags & kNewDt) w.put(dt);
    if (flags & kTouches) {
        const size_t n = std::min<size_t>(f.touches.size(), kMaxTouches);
        w.put(static_cast<uint8_t>(n));
        for (size_t i = 0; i < n; ++i) {
            const Touch& t = f.touches[i];
            w.put(static_cast<uint8_t>(t.fingerId));
            w.put(static_cast<uint8_t>(t.phase));
            w.put(t.position.x);
            w.put(t.position.y);
            w.put(t.deltaPosition.x);
            w.put(t.deltaPosition.y);
        }
    }
    if (flags & kKeys) {
        w.put(f.keys.held);
        w.put(f.keys.pressed);
        w.put(f.keys.released);
    }
    if (flags & kGamepad) {
        const size_t n = std::min<size_t>(f.gamepad.size(), 255);
        w.put(static_cast<uint8_t>(n));
        w.bytes.insert(w.bytes.end(), f.gamepad.begin(), f.gamepad.begin() + static_cast<std::ptrdiff_t>(n));
    }
    if (flags & kChecksum) w.put(*f.checksum);
    bytes_.insert(bytes_.end(), w.bytes.begin(), w.bytes.end());
    lastDt_ = dt;
    lastKeys_ = f.keys;
    ++count_;
}

// Goes through ReplayFrameWriter, so a whole Replay and a recording made frame by frame give the
// same bytes.
std::vector<uint8_t> ReplayFile::encode(const Replay& replay) {
    ReplayFrameWriter frames;
    for (const ReplayFrame& f : replay.frames) frames.add(f);
    return encode(replay.header, frames, replay.result);
}

std::vector<uint8_t> ReplayFile::encode(const ReplayHeader& header, const ReplayFrameWriter& frames,
                                        const ReplayResult& result) {
    Writer w;
    w.bytes.reserve(kPrefix + 128 + frames.bytes().size() + kDigest);
    w.bytes.insert(w.bytes.end(), std::begin(kMagic), std::end(kMagic));
    w.put(kFormat);
    w.put(uint32_t{0});  // the body's length, filled in below
    putHeader(w, header);
    w.put(frames.count());
    w.bytes.insert(w.bytes.end(), frames.bytes().begin(), frames.bytes().end());
    w.put(result.distance);
    w.put(result.coins);
    w.put(static_cast<uint8_t>(result.finished));
    w.put(result.seconds);
    // Counts everything after the prefix. With version text "0" and one 5-byte frame the body is
    // 144 bytes, and the file 10 + 144 + 32 = 186.
    const uint32_t body = static_cast<uint32_t>(w.bytes.size() - kPrefix);
    // Has to come before the digest, which covers the length too. The byte order is the one
    // Writer::put uses.
    for (size_t i = 0; i < 4; ++i) w.bytes[6 + i] = static_cast<uint8_t>(body >> (8 * i));
    const auto digest = sha256(w.bytes.data(), w.bytes.size());
    w.bytes.insert(w.bytes.end(), digest.begin(), digest.end());
    return w.bytes;
}

// Sets `error` on each failure and leaves `out` untouched until the end. Without frames it still
// walks through every one, because the result lies behind them and their sizes vary.
bool ReplayFile::decode(const std::vector<uint8_t>& bytes, Replay& out, std::string& error, bool withFrames) {
    if (bytes.size() < 4 || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) {
        error = "this is not a replay file (it does not begin with BDRP)";
        return false;
    }
    if (bytes.size() < kPrefix) {
        error = "the replay file is cut short: it ends inside its first bytes";
        return false;
    }
    Reader prefix(bytes.data() + 4, kPrefix - 4);
    const auto format = prefix.get<uint16_t>();
    const auto body = prefix.get<uint32_t>();
    // Tested before length and digest, so a file from another format is reported as such and not
    // as damaged. That works as long as the prefix keeps its layout across formats.
    if (format != kFormat) {
        error = fmt::format("the replay was recorded in replay format {}, and this game plays format {}", format, kFormat);
        // Said plainly rather than played: the same seed lays another street in this game.
        if (format < kFormat) error += "; it comes from an older game, whose runs do not play the same in this one";
        return false;
    }
    // Summed in 64 bits: a body length near 4294967295 plus 42 would wrap to a small number in 32
    // bits and pass the size checks.
    const uint64_t whole = uint64_t{kPrefix} + body + kDigest;
    if (bytes.size() < whole) {
        error = fmt::format("the replay file is cut short: it holds {} of its {} bytes", bytes.size(), whole);
        return false;
    }
    if (bytes.size() > whole) {
        error = damaged(fmt::format("{} bytes follow its end", bytes.size() - whole));
        return false;
    }
    const auto digest = sha256(bytes.data(), kPrefix + body);
    if (!std::equal(digest.begin(), digest.end(), bytes.begin() + static_cast<std::ptrdiff_t>(kPrefix + body))) {
        error = damaged("its SHA-256 does not match what it holds");
        return false;
    }

    Reader r(bytes.data() + kPrefix, body);
    Replay rp;
    rp.header.format = format;
    getHeader(r, rp.header);
    const uint32_t count = r.get<uint32_t>();
    // Every frame takes at least its flags byte: a count beyond what is left is no count.
    if (count > kMaxFrames || count > r.left()) {
        error = damaged(fmt::format("it claims {} frames", count));
        return false;
    }
    // Comes after the count check, so the allocation is bounded by the bytes really present.
    if (withFrames) rp.frames.resize(count);
    ReplayFrame scratch;  // a frame read only to pass it
    // This and `keys` carry the last written values from frame to frame, the reading side of
    // lastDt_ and lastKeys_.
    float dt = 0.0f;
    KeyTracker::Frame keys;
    for (uint32_t i = 0; i < count && !r.bad; ++i) {
        // Scratch is cleared for each frame, so touches or a checksum from the one before do not
        // linger. Assignment yields scratch itself, so the reference copies nothing.
        ReplayFrame& f = withFrames ? rp.frames[i] : (scratch = ReplayFrame{});
        const auto flags = r.get<uint8_t>();
        if ((flags & ~kKnownFlags) || (i == 0 && !(flags & kNewDt))) {
            error = damaged(fmt::format("frame {} has flags it cannot have", i));
            return false;
        }
        if (flags & kNewDt) dt = r.get<float>();
        f.dt = dt;
        if (flags & kTouches) {
            const auto n = r.get<uint8_t>();
            // Zero is refused as well, since add sets the flag only when there are touches.
            if (n == 0 || n > kMaxTouches) {
                error = damaged(fmt::format("frame {} holds {} touches", i, n));
                return false;
            }
            f.touches.resize(n);
            for (Touch& t : f.touches) {
                t.fingerId = r.get<uint8_t>();
                const auto phase = r.get<uint8_t>();
                // Takes Canceled as the highest phase; one numbered above it would be refused
                // until this test is changed.
                if (phase > static_cast<uint8_t>(TouchPhase::Canceled)) {
                    error = damaged(fmt::format("frame {} has a touch of no known phase", i));
                    return false;
                }
                t.phase = static_cast<TouchPhase>(phase);
                t.position.x = r.get<float>();
                t.position.y = r.get<float>();
                t.deltaPosition.x = r.get<float>();
                t.deltaPosition.y = r.get<float>();
            }
        }
        if (flags & kKeys) {
            keys.held = r.get<uint32_t>();
            keys.pressed = r.get<uint32_t>();
            keys.released = r.get<uint32_t>();
        }
        f.keys = keys;
        f.focusLost = flags & kFocusLost;
        if (flags & kGamepad) r.bytes(f.gamepad, r.get<uint8_t>());
        if (flags & kChecksum) f.checksum = r.get<uint32_t>();
    }
    rp.result.distance = r.get<float>();
    rp.result.coins = r.get<int32_t>();
    rp.result.finished = r.get<uint8_t>() != 0;
    rp.result.seconds = r.get<double>();
    // Catches a wrong count both ways: too high runs out of bytes, too low leaves some over.
    if (r.bad || r.left() != 0) {
        error = damaged(r.bad ? "it ends inside its frames" : "bytes are left after its result");
        return false;
    }
    out = std::move(rp);
    return true;
}

// Compares all 32 bytes, though the message shows only the first 12 hex digits (6 bytes) of each
// hash.
bool ReplayFile::checkContent(const ReplayHeader& header, std::string& error) {
    if (header.contentHash == contentHash()) return true;
    error = fmt::format("the replay was recorded with other game content (content {}, this game's is {}; recorded by version {})",
                        hex(header.contentHash, 12), hex(contentHash(), 12), header.gameVersion);
    return false;
}

// Loads the whole file into memory and leaves the checking to decode, adding the file's name to
// its error.
bool ReplayFile::read(const std::filesystem::path& file, Replay& out, std::string& error, bool withFrames) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the replay " + file.string();
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!decode(bytes, out, error, withFrames)) {
        error = file.filename().string() + ": " + error;
        return false;
    }
    return true;
}

bool ReplayFile::write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    // A failure here is not reported on its own: the stream below then cannot open, and that gives
    // the error.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path side = file.string() + ".new";
    {
        // The enclosing braces close the stream before the rename; Windows can refuse to rename an
        // open file.
        std::ofstream out(side, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the stream's state before
        // the old file is replaced.
        out.flush();
        if (!out) {
            error = "cannot write the replay " + side.string();
            std::filesystem::remove(side, ec);
            return false;
        }
    }
    std::filesystem::rename(side, file, ec);
    if (ec) {
        error = "cannot put the replay in place at " + file.string() + ": " + ec.message();
        // Reuses ec, so the message above has to be built first.
        std::filesystem::remove(side, ec);
        return false;
    }
    return true;
}

const std::string& ReplayFile::gameVersion() {
    static const std::string v = BD_GAME_VERSION;
    return v;
}

// Worked out on the first call and kept, so content edited while the game runs goes unnoticed
// until the next start.
const std::array<uint8_t, 32>& ReplayFile::contentHash() {
    static const std::array<uint8_t, 32> hash = [] {
        namespace fs = std::filesystem;
        const fs::path root = Assets::contentDir();
        std::vector<fs::path> files;
        std::error_code ec;
        // A folder that cannot be opened sets ec, which ends its loop at once and adds nothing;
        // the next iterator starts with a fresh ec.
        for (const char* dir : {"scenes", "templates", "clips"})
            for (fs::recursive_directory_iterator it(root / dir, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_regular_file(ec)) files.push_back(it->path());
        for (const char* f : {"physics.json", "build.json"})
            if (fs::is_regular_file(root / f, ec)) files.push_back(root / f);
        // Directory order is unspecified, so without sorting the same content could hash
        // differently on two machines.
        std::sort(files.begin(), files.end());
        sha256_ctx ctx;
        sha256_init(&ctx);
        for (const fs::path& f : files) {
            // The name as well as the bytes: a file moved is content changed.
            const std::string name = f.lexically_relative(root).generic_string();
            // The extra byte is the name's terminating zero. It parts name from data, so a file
            // "a" holding "bc" and a file "ab" holding "c" feed different bytes.
            sha256_update(&ctx, name.size() + 1, reinterpret_cast<const uint8_t*>(name.c_str()));
            std::ifstream in(f, std::ios::binary);
            const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            sha256_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
        }
        std::array<uint8_t, 32> out{};
        sha256_digest(&ctx, out.size(), out.data());
        return out;
    }();
    return hash;
}

// Two lowercase digits a byte, zero-padded, so 0x0A gives "0a". Asking for more than 64 digits
// gives 64.
std::string ReplayFile::hex(const std::array<uint8_t, 32>& hash, size_t digits) {
    std::string s;
    for (uint8_t b : hash) s += fmt::format("{:02x}", b);
    return s.substr(0, std::min(digits, s.size()));
}

// Hashes the floats' exact bits, so a difference in the last bit shows. The result is the digest's
// first four bytes, lowest first: 01 02 03 04 gives 0x04030201. Recorded files hold these values,
// so changing the fields or their order makes old checks fail.
uint32_t ReplayFile::stateChecksum(float x, float y, float z, float distance, float speed, int32_t coins) {
    Writer w;
    for (float f : {x, y, z, distance, speed}) w.put(f);
    w.put(coins);
    const auto d = sha256(w.bytes.data(), w.bytes.size());
    return static_cast<uint32_t>(d[0]) | static_cast<uint32_t>(d[1]) << 8 | static_cast<uint32_t>(d[2]) << 16 |
           static_cast<uint32_t>(d[3]) << 24;
}
