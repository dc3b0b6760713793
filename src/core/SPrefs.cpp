/*
 * Turns typed values into enciphered text entries of PrefStore and back. A write formats the value
 * as text, widens it to UTF-16LE, pads, enciphers and Base64-encodes it, then stores it under a
 * digest of the key. A read undoes these steps in reverse order, and a getter returns the caller's
 * default as soon as one of them fails. configure must run first, because the digest and both
 * cipher directions fetch the settings through ready, which throws until then. Working buffers and
 * worked-out storage keys are kept per thread; the settings belong to the whole process.
 */
#include "core/SPrefs.h"

#include "log/Log.h"
#include "prefs/DeviceId.h"
#include "prefs/PrefStore.h"

#include <fmt/format.h>

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct Config {
    bool ready = false;
    std::string secretKey;
    des_ctx des{};  // the key schedule, worked out once from `key`
    std::array<uint8_t, DES_BLOCK_SIZE> iv{};
};

Config& config() {
    static Config c;
    return c;
}

const Config& ready() {
    const Config& c = config();
    if (!c.ready) throw std::logic_error("SPrefs was used before SaveSystem::start read the store settings");
    return c;
}

// Storage keys whose over-long value the log has already named.
std::unordered_set<std::string>& overLongSaid() {
    static std::unordered_set<std::string> said;
    return said;
}

// Working buffers, reused so that a read or a write allocates nothing once warm.
struct Scratch {
    // One operation owns these at a time. encrypt and decrypt both overwrite plain and cipher,
    // while a getter holds units, ascii and text around its call to readText, so decrypt must not
    // use those three as working space.
    std::vector<uint8_t> plain, cipher;
    std::string base64, ascii, text;
    std::u16string units;
};
Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// Storage keys worked out already, for the secret and the device they were worked out with:
// some entries are read at every frame, and the digest is most of such a read.
struct KeyMemo {
    // Together with std::equal_to<> this lets find take a string_view directly, so a hit builds no
    // temporary std::string.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static constexpr size_t kMostKeys = 512;  // the game has a few dozen; anything past this starts over
    std::string secretKey, device;
    std::unordered_map<std::string, std::array<char, 32>, Hash, std::equal_to<>> keys;
};
KeyMemo& keyMemo() {
    thread_local KeyMemo m;
    return m;
}

const uint8_t* bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Nettle's CBC functions call the cipher through a const void* context, while its DES functions
// take a des_ctx*. These two wrappers bridge the difference; calling through a cast function
// pointer would be undefined behaviour.
void desEncrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void desDecrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

// The low byte goes first whatever the machine's byte order: 'A' (0x0041) becomes 41 00. decrypt
// joins the pairs in the same order.
void putUnit(std::vector<uint8_t>& out, char16_t u) {
    out.push_back(static_cast<uint8_t>(u & 0xff));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

// UTF-8 to UTF-16LE bytes. A byte that does not start a well-formed sequence becomes U+FFFD.
void appendUtf16le(std::string_view s, std::vector<uint8_t>& out) {
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const auto b = static_cast<uint8_t>(s[i]);
        // These defaults describe a bad byte: one replacement character, then scanning resumes at
        // the very next byte. A text cut off after E2 82 therefore yields two U+FFFD.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else {
            size_t need = 0;
            char32_t min = 0;
            if ((b & 0xE0) == 0xC0) need = 2, cp = b & 0x1F, min = 0x80;
            else if ((b & 0xF0) == 0xE0) need = 3, cp = b & 0x0F, min = 0x800;
            else if ((b & 0xF8) == 0xF0) need = 4, cp = b & 0x07, min = 0x10000;
            // The length test comes before the loop, so a sequence cut off by the end of the text
            // is never read past it.
            bool ok = need > 0 && i + need <= n;
            for (size_t k = 1; ok && k < need; ++k) {
                const auto c = static_cast<uint8_t>(s[i + k]);
                ok = (c & 0xC0) == 0x80;
                cp = cp << 6 | (c & 0x3F);
            }
            // min refuses a character spelt with more bytes than it needs: C1 81 would give 0x41,
            // which is below 0x80, so each of the two bytes becomes U+FFFD. Surrogate values and
            // those above 0x10FFFF are refused too, as no well-formed UTF-8 contains them.
            ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
            if (ok) len = need;
            else cp = 0xFFFD;
        }
        if (cp < 0x10000) {
            putUnit(out, static_cast<char16_t>(cp));
        } else {
            // Splits the 20 bits left after the subtraction into two halves of ten. U+1F600 leaves
            // 0xF600, which gives D83D and DE00.
            cp -= 0x10000;
            putUnit(out, static_cast<char16_t>(0xD800 + (cp >> 10)));
            putUnit(out, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
        i += len;
    }
}

// Expects a code point up to 0x10FFFF that is no surrogate, which toUtf8 ensures by replacing lone
// ones first. U+20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        // Only a high half directly followed by a low half is joined, and the extra increment then
        // skips the low half. A high half at the very end fails the bounds test and falls through
        // to the replacement below.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(cp, out);
    }
    return out;
}

// The text form of a number as plain ASCII, or false when it holds anything else.
bool toAscii(std::u16string_view units, std::string& out) {
    out.clear();
    for (char16_t u : units) {
        if (u > 0x7F) return false;
        out += static_cast<char>(u);
    }
    return true;
}

// A fixed set, the space and 0x09 to 0x0D, so the result does not depend on the locale as
// std::isspace does.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds A to Z only, which is enough for the ASCII words it is compared with.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Decimal 32-bit integer: surrounding blanks and one leading sign allowed.
bool parseInt(std::string_view s, int32_t& out) {
    s = trimBlanks(s);
    size_t digitsFrom = 0;
    // from_chars refuses a leading plus, so it is dropped here. Only one sign is taken: "+-5"
    // becomes "-5" with digitsFrom still 0, and the minus then fails the digit test.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    else if (!s.empty() && s.front() == '-') digitsFrom = 1;  // from_chars takes the minus itself
    if (s.size() == digitsFrom) return false;
    for (size_t i = digitsFrom; i < s.size(); ++i)
        if (!isDigit(s[i])) return false;
    // A number outside the 32-bit range, such as 2147483648, is reported through ec, so it fails
    // instead of wrapping round.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Float: surrounding blanks, a leading sign, group commas in the integer part, a fraction
// after a full stop and an exponent; never the player's locale. Out of range reads as failure.
bool parseFloat(std::string_view s, float& out, std::string& clean) {
    s = trimBlanks(s);
    clean.clear();
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // The words are compared after the sign has been taken off, so "-Infinity" as floatText writes
    // it is recognised; a sign before "nan" has no effect.
    const std::string_view word = s.substr(i);
    if (equalsIgnoringCase(word, "infinity")) {
        out = negative ? -INFINITY : INFINITY;
        return true;
    }
    if (equalsIgnoringCase(word, "nan")) {
        out = NAN;
        return true;
    }
    if (negative) clean += '-';
    size_t mantissaDigits = 0;
    // Commas are dropped wherever they follow a first digit, without checking groups of three:
    // "1,234.5" becomes "1234.5" and "1,2" becomes "12", while ",5" fails.
    for (; i < s.size() && (isDigit(s[i]) || (s[i] == ',' && mantissaDigits > 0)); ++i)
        if (s[i] != ',') clean += s[i], ++mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        clean += s[i++];
        for (; i < s.size() && isDigit(s[i]); ++i) clean += s[i], ++mantissaDigits;
    }
    // One digit on either side of the full stop is enough: "5." and ".5" pass, "." does not.
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean += s[i++];
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
        size_t exponentDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i) clean += s[i], ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    if (i != s.size()) return false;
    const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), out);
    return ec == std::errc() && end == clean.data() + clean.size();
}

// At most 7 significant digits and a full stop, the same on every machine.
std::string_view floatText(float value, std::array<char, 32>& buf) {
    // These spellings are ones parseFloat accepts, so the special values survive being saved.
    // Other results are views into buf, which must outlive them.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Seven digits do not restore every float exactly: 16777216 is written as 1.677722e+07 and
    // reads back as 16777220.
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 7);
    return {buf.data(), static_cast<size_t>(r.ptr - buf.data())};
}

} // namespace

void SPrefs::configure(const StoreSettings& settings) {
    Config& c = config();
    // Nettle returns 0 for a weak key. The test comes before the other settings are taken over, so
    // a first configure that throws leaves ready false and the store still refuses to work.
    if (des_set_key(&c.des, settings.key.data()) == 0)
        throw std::invalid_argument("the store's DES key is a weak key");
    c.secretKey = settings.secretKey;
    c.iv = settings.iv;
    c.ready = true;
}

SPrefs::StorageKey SPrefs::md5(std::string_view key) {
    const Config& c = ready();
    const std::string& device = DeviceId::get();
    KeyMemo& memo = keyMemo();
    // A key worked out with another secret or device would point to the wrong entry, so a change
    // of either empties the memo, as does reaching the size limit.
    if (memo.secretKey != c.secretKey || memo.device != device || memo.keys.size() >= KeyMemo::kMostKeys) {
        memo.keys.clear();
        memo.secretKey = c.secretKey;
        memo.device = device;
    }
    if (auto it = memo.keys.find(key); it != memo.keys.end()) return it->second;
    md5_ctx ctx;
    md5_init(&ctx);
    // The order key, secret, device is part of the storage format: changing it would leave every
    // entry already saved under a name that is no longer looked up.
    md5_update(&ctx, key.size(), bytes(key));
    md5_update(&ctx, c.secretKey.size(), bytes(c.secretKey));
    md5_update(&ctx, device.size(), bytes(device));
    std::array<uint8_t, MD5_DIGEST_SIZE> digest;
    md5_digest(&ctx, digest.size(), digest.data());
    static constexpr char hex[] = "0123456789abcdef";
    StorageKey out;
    for (size_t i = 0; i < digest.size(); ++i) {
        // High half first: the byte 0xA7 becomes "a7", and 16 bytes fill the 32 characters
        // exactly.
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 0x0f];
    }
    memo.keys.emplace(key, out);
    return out;
}

std::string SPrefs::encrypt(std::string_view text) {
    const Config& c = ready();
    Scratch& s = scratch();
    s.plain.clear();
    appendUtf16le(text, s.plain);
    const size_t pad = DES_BLOCK_SIZE - s.plain.size() % DES_BLOCK_SIZE;  // a whole block when already aligned
    // Every added byte holds the pad count, which is how decrypt knows what to strip. "42" is 4
    // bytes, gets four bytes of 04 and ends as 12 Base64 characters; an empty text still gets a
    // full block of 08.
    s.plain.insert(s.plain.end(), pad, static_cast<uint8_t>(pad));
    s.cipher.resize(s.plain.size());
    // The CBC call overwrites the vector it is given, so it works on a copy. With the shared one,
    // each entry would depend on those handled before it. decrypt copies it for the same reason.
    auto iv = c.iv;
    cbc_encrypt(&c.des, desEncrypt, DES_BLOCK_SIZE, iv.data(), s.plain.size(), s.cipher.data(), s.plain.data());
    std::string out(BASE64_ENCODE_RAW_LENGTH(s.cipher.size()), '\0');
    base64_encode_raw(out.data(), s.cipher.size(), s.cipher.data());
    return out;
}

bool SPrefs::decrypt(std::string_view stored, std::u16string& text) {
    const Config& c = ready();
    Scratch& s = scratch();
    if (stored.empty() || stored.size() % 4 != 0) return false;
    // This is room for the longest possible result; the decoder sets n to the bytes really
    // written, and the code below relies on n alone.
    s.cipher.resize(BASE64_DECODE_LENGTH(stored.size()));
    base64_decode_ctx b64;
    base64_decode_init(&b64);
    size_t n = s.cipher.size();
    if (!base64_decode_update(&b64, &n, s.cipher.data(), stored.size(), stored.data()) || !base64_decode_final(&b64))
        return false;
    // CBC works on whole blocks only. Having at least one also makes reading the last byte, and
    // stepping back up to 8 bytes for the padding, stay inside the buffer.
    if (n == 0 || n % DES_BLOCK_SIZE != 0) return false;
    // Only the canonical spelling counts: the decoder skips blanks and line breaks, which the
    // stored value never has.
    s.base64.resize(BASE64_ENCODE_RAW_LENGTH(n));
    base64_encode_raw(s.base64.data(), n, s.cipher.data());
    if (s.base64 != stored) return false;

    s.plain.resize(n);
    auto iv = c.iv;
    cbc_decrypt(&c.des, desDecrypt, DES_BLOCK_SIZE, iv.data(), n, s.plain.data(), s.cipher.data());
    const uint8_t pad = s.plain[n - 1];
    if (pad < 1 || pad > DES_BLOCK_SIZE) return false;
    for (size_t i = n - pad; i < n; ++i)
        if (s.plain[i] != pad) return false;
    const size_t length = n - pad;
    // UTF-16 needs two bytes a unit, so an odd count cannot be text. The caller's text is first
    // touched after this test and is left as it was on every failure.
    if (length % 2 != 0) return false;
    text.resize(length / 2);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(s.plain[2 * i] | s.plain[2 * i + 1] << 8);
    return true;
}

// Absent, over-long and undecipherable entries all give the same false, so callers cannot tell
// them apart.
bool SPrefs::readText(std::string_view key, std::u16string& text) {
    const StorageKey sk = md5(key);
    const std::string* stored = PrefStore::findString({sk.data(), sk.size()});
    if (!stored) return false;
    // Some values are read every frame: an over-long one is refused before any work is done on
    // it, and said once per key.
    if (stored->size() > kMaxStoredValue) {
        // insert reports true only the first time a storage key is added, and nothing removes it,
        // so later reads stay silent even if the entry is rewritten.
        if (overLongSaid().insert(std::string(sk.data(), sk.size())).second)
            Log::line(fmt::format("Saved entry '{}' is {} characters long, more than any value this game writes ({}): "
                                  "it reads as absent",
                                  key, stored->size(), kMaxStoredValue));
        return false;
    }
    return decrypt(*stored, text);
}

void SPrefs::write(std::string_view key, std::string_view text) {
    const StorageKey sk = md5(key);
    std::string stored = encrypt(text);
    // The value is stored all the same; this only warns. 383 UTF-16 units make 766 bytes, padded
    // to 768, which is exactly 1024 characters; one unit more needs 776 bytes and 1036 characters.
    if (stored.size() > kMaxStoredValue)
        Log::line(fmt::format("Saved entry '{}' of {} characters is longer than {}: it will read back as absent", key,
                              stored.size(), kMaxStoredValue));
    PrefStore::setString({sk.data(), sk.size()}, std::move(stored));
}

void SPrefs::SetInt(std::string_view key, int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    std::array<char, 16> buf;
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    write(key, {buf.data(), static_cast<size_t>(r.ptr - buf.data())});
}

int32_t SPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    Scratch& s = scratch();
    int32_t value = 0;
    // The text decides, not the setter used: an entry saved as the float 1.5 fails parseInt and
    // gives the default, while one saved as 3 reads as 3.
    if (readText(key, s.units) && toAscii(s.units, s.ascii) && parseInt(s.ascii, value)) return value;
    return defaultValue;
}

int32_t SPrefs::GetInt(std::string_view key) { return GetInt(key, 0); }

void SPrefs::SetFloat(std::string_view key, float value) {
    std::array<char, 32> buf;
    write(key, floatText(value, buf));
}

float SPrefs::GetFloat(std::string_view key, float defaultValue) {
    Scratch& s = scratch();
    float value = 0;
    // parseFloat builds its cleaned copy in s.text because it is still reading from s.ascii. Text
    // written by SetInt parses here as well.
    if (readText(key, s.units) && toAscii(s.units, s.ascii) && parseFloat(s.ascii, value, s.text)) return value;
    return defaultValue;
}

float SPrefs::GetFloat(std::string_view key) { return GetFloat(key, 0.0f); }

void SPrefs::SetString(std::string_view key, std::string_view value) { write(key, value); }

std::string SPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Scratch& s = scratch();
    // A saved empty string comes back empty, not as the default, and a number's entry comes back
    // as its text.
    if (readText(key, s.units)) return toUtf8(s.units);
    return std::string(defaultValue);
}

std::string SPrefs::GetString(std::string_view key) { return GetString(key, {}); }

bool SPrefs::HasKey(std::string_view key) {
    const StorageKey sk = md5(key);
    return PrefStore::hasKey({sk.data(), sk.size()});
}

void SPrefs::DeleteKey(std::string_view key) {
    const StorageKey sk = md5(key);
    PrefStore::deleteKey({sk.data(), sk.size()});
}

void SPrefs::DeleteAll() {
    // Called only for its check: clearing needs no settings, but this keeps the rule that nothing
    // works before configure. Save does the same.
    ready();
    PrefStore::deleteAll();
}

void SPrefs::Save() {
    ready();
    PrefStore::save();
}
