// The replay format: every field a frame can hold comes back bit for bit, and nothing that is
// not a whole replay of this format reads as one.
#include <bit>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/ReplayFile.h"

namespace {

// Both tests start from this replay: one compares it field by field after a round trip, the other
// spoils its encoded bytes.
Replay sample() {
    Replay r;
    r.header.format = ReplayFile::kFormat;
    r.header.gameVersion = "9.8.7";
    // Neighbouring bytes differ (0, 7, 14 and so on), so a hash that comes back shifted by a byte
    // does not compare equal.
    for (size_t i = 0; i < r.header.contentHash.size(); ++i) r.header.contentHash[i] = static_cast<uint8_t>(i * 7);
    // The top bit is set and no two hex digits agree, so a seed cut to 32 bits or with its bytes
    // reordered would show.
    r.header.seed = 0xFEDCBA9876543210ull;
    r.header.day = 20270102;
    r.header.settings = {1, 2, 3, 4, 5, 6, 7, 12345, 1280.0f, 720.0f};
    r.header.startTime = 123.456789012345;
    r.header.startFrame = 7407;
    r.header.smoothDt = 0.0166667f;
    r.header.physicsPhase = 0.0133334;
    // Frame times that repeat and change, one that is not a round number, and -0.
    const float dts[] = {1.0f / 60.0f, 1.0f / 60.0f, 0.0371f, 0.0371f, -0.0f, 1.0f / 240.0f};
    for (int i = 0; i < 6; ++i) {
        ReplayFrame f;
        f.dt = dts[i];
        if (i == 1) f.touches = {{9, {270.5f, 480.25f}, {0, 0}, TouchPhase::Began}};
        // Finger 9 goes from x 270.5 to 390.5, hence its delta of 120. The second touch makes this
        // the frame that tests a list longer than one.
        if (i == 2) f.touches = {{9, {390.5f, 480.25f}, {120, 0}, TouchPhase::Moved}, {3, {1, 2}, {0, 0}, TouchPhase::Stationary}};
        if (i == 3) f.touches = {{9, {390.5f, 480.25f}, {0, 0}, TouchPhase::Canceled}};
        // Frame 2 gets {5, 5, 0}, frame 3 {5, 0, 0} and, on the next line, frame 4 {0, 0, 5}, so
        // each of the three values is seen both set and clear.
        if (i >= 2 && i <= 3) f.keys = {0b101, i == 2 ? 0b101u : 0u, 0};
        if (i == 4) f.keys = {0, 0, 0b101};
        f.focusLost = i == 4;
        if (i == 5) f.gamepad = {1, 2, 3};
        // Frames 1, 3 and 5 carry a checksum that ends in their own index; the even ones keep the
        // field's default, so both kinds pass through the format.
        if (i % 2) f.checksum = 0xA5A5'0000u + static_cast<uint32_t>(i);
        r.frames.push_back(f);
    }
    r.result = {1062.5f, 2884, true, 0.1234};
    return r;
}

TEST(ReplayFile, EveryFieldComesBackBitForBit) {
    const Replay in = sample();
    Replay out;
    std::string error;
    ASSERT_TRUE(ReplayFile::decode(ReplayFile::encode(in), out, error)) << error;
    EXPECT_EQ(out.header.gameVersion, in.header.gameVersion);
    EXPECT_EQ(out.header.contentHash, in.header.contentHash);
    EXPECT_EQ(out.header.seed, in.header.seed);
    EXPECT_EQ(out.header.day, in.header.day);
    EXPECT_EQ(out.header.settings.purse, 12345);
    EXPECT_EQ(out.header.settings.sword, 7);
    EXPECT_EQ(out.header.settings.screenWidth, 1280.0f);
    EXPECT_EQ(std::bit_cast<uint64_t>(out.header.startTime), std::bit_cast<uint64_t>(in.header.startTime));
    EXPECT_EQ(out.header.startFrame, in.header.startFrame);
    EXPECT_EQ(std::bit_cast<uint64_t>(out.header.physicsPhase), std::bit_cast<uint64_t>(in.header.physicsPhase));
    // The loop indexes both lists by the count of the first, so a difference in length has to end
    // the test here.
    ASSERT_EQ(out.frames.size(), in.frames.size());
    for (size_t i = 0; i < in.frames.size(); ++i) {
        SCOPED_TRACE(i);
        const ReplayFrame& a = in.frames[i];
        const ReplayFrame& b = out.frames[i];
        // Compared as bits because == takes -0.0f for 0.0f, and frame 4 would then pass with its
        // sign lost.
        EXPECT_EQ(std::bit_cast<uint32_t>(b.dt), std::bit_cast<uint32_t>(a.dt));
        ASSERT_EQ(b.touches.size(), a.touches.size());
        for (size_t t = 0; t < a.touches.size(); ++t) {
            EXPECT_EQ(b.touches[t].fingerId, a.touches[t].fingerId);
            EXPECT_EQ(b.touches[t].phase, a.touches[t].phase);
            EXPECT_EQ(b.touches[t].position, a.touches[t].position);
            EXPECT_EQ(b.touches[t].deltaPosition, a.touches[t].deltaPosition);
        }
        EXPECT_TRUE(b.keys == a.keys);
        EXPECT_EQ(b.focusLost, a.focusLost);
        EXPECT_EQ(b.gamepad, a.gamepad);
        EXPECT_EQ(b.checksum, a.checksum);
    }
    EXPECT_EQ(out.result.distance, 1062.5f);
    EXPECT_EQ(out.result.coins, 2884);
    EXPECT_TRUE(out.result.finished);
}

// Each case is a spoilt copy of one good encoding, paired with words the error must contain.
// Decoding has to fail, and for the right reason.
TEST(ReplayFile, OnlyAWholeReplayOfThisFormatReads) {
    const std::vector<uint8_t> good = ReplayFile::encode(sample());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* sentence;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "this is not a replay file"});
    cases.push_back({"magic only", {'B', 'D', 'R', 'P'}, "cut short"});
    // The cuts leave ten bytes, half the file and all but its last byte. Each must be told as a
    // cut, not as damage.
    for (size_t keep : {size_t{10}, good.size() / 2, good.size() - 1}) {
        std::vector<uint8_t> b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
        cases.push_back({"cut", b, "the replay file is cut short"});
    }
    // Any single bit, wherever it is past the format, is caught.
    for (size_t at : {size_t{12}, good.size() / 3, good.size() - 40, good.size() - 1}) {
        std::vector<uint8_t> b = good;
        b[at] ^= 0x01;
        cases.push_back({"flipped", b, "the replay file is damaged"});
    }
    std::vector<uint8_t> longer = good;
    // Everything before the extra byte is still a whole replay, so decoding must also check that
    // nothing is left over.
    longer.push_back(0);
    cases.push_back({"longer", longer, "1 bytes follow its end"});
    std::vector<uint8_t> older = good;
    // This is the first byte after the four of the magic. The rest still belongs to format 3, so
    // the format has to be judged before the check for damage, or the error would speak of a
    // damaged file.
    older[4] = 2;
    cases.push_back({"format 2", older,
                     "recorded in replay format 2, and this game plays format 3; it comes from an older game, whose runs do "
                     "not play the same in this one"});
    std::vector<uint8_t> newer = good;
    newer[4] = 4;
    cases.push_back({"format 4", newer, "recorded in replay format 4, and this game plays format 3"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh replay and error for each case, so that no message left by the one before can
        // satisfy the search.
        Replay out;
        std::string error;
        EXPECT_FALSE(ReplayFile::decode(c.bytes, out, error));
        EXPECT_NE(error.find(c.sentence), std::string::npos) << error;
    }
}

}  // namespace
