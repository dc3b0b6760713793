/*
 * Parses a compiled GNU message catalogue into a map from source text to its translated forms, and
 * answers lookups from it. load reads the whole file and hands the bytes to read, which checks the
 * sizes and both string tables, fills the map, keeps the header text and then takes the plural
 * rule from that header. The pointers that find and forms return point into the map, so they hold
 * only until the next load or read clears it.
 */
#include "lang/Catalog.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace {
constexpr std::uint32_t kMagic = 0x950412de;
// The magic as it reads when the file was written in the other byte order; each word then goes
// through swap32.
constexpr std::uint32_t kMagicSwapped = 0xde120495;

std::uint32_t swap32(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

// Splits a string at its NUL bytes (a plural entry's forms, or its source and plural source).
std::vector<std::string> splitNul(std::string_view s) {
    // An input without a NUL gives one element, even when it is empty, so the result always has a
    // front. "coin", NUL, "coins" gives "coin" and "coins".
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = s.find('\0', start);
        out.emplace_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}
}  // namespace

bool Catalog::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        texts_.clear();
        header_.clear();
        error = fmt::format("{}: cannot be opened", file.string());
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return read(bytes.str(), file.string(), error);
}

bool Catalog::read(std::string_view bytes, std::string_view name, std::string& error) {
    texts_.clear();
    header_.clear();
    plural_ = PluralRule();
    auto word = [&](size_t at, bool swapped) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return swapped ? swap32(v) : v;
    };
    // Texts taken in before the failure are dropped too, so a failed read leaves no half-filled
    // catalogue.
    auto fail = [&](std::string_view why) {
        texts_.clear();
        header_.clear();
        error = fmt::format("{}: {}", name, why);
        return false;
    };
    // The file's header is seven 32-bit words, 28 bytes; once this has passed, the reads of word
    // up to offset 16 stay in range.
    if (bytes.size() < 28) return fail("too short for a message catalogue");
    std::uint32_t magic = 0;
    std::memcpy(&magic, bytes.data(), 4);
    if (magic != kMagic && magic != kMagicSwapped) return fail("not a GNU message catalogue (.mo)");
    const bool swapped = magic == kMagicSwapped;
    // The major revision is in the upper 16 bits: 0x00010000 gives 1 and is accepted, 0x00020000
    // gives 2 and is not.
    if ((word(4, swapped) >> 16) > 1) return fail("a catalogue revision this game does not read");
    const std::uint64_t count = word(8, swapped);
    const std::uint64_t sources = word(12, swapped);
    const std::uint64_t translations = word(16, swapped);
    // Each table entry takes 8 bytes, a length and an offset. The sums are in 64 bits, so large
    // 32-bit values from the file cannot wrap past the check.
    if (sources + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
        return fail("its tables run past the end of the file");
    auto text = [&](std::uint64_t table, std::uint64_t i, std::string_view& out) {
        const std::uint64_t length = word(static_cast<size_t>(table + i * 8), swapped);
        const std::uint64_t offset = word(static_cast<size_t>(table + i * 8 + 4), swapped);
        // every string is followed by a NUL the length does not count
        if (offset + length >= bytes.size()) return false;
        out = bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
        return true;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view source, translation;
        if (!text(sources, i, source) || !text(translations, i, translation))
            return fail(fmt::format("text {} runs past the end of the file", i + 1));
        // A source with a plural is "singular\0plural": the singular is the key.
        const std::string key(source.substr(0, source.find('\0')));
        // The entry with the empty source carries the catalogue's header fields, not a text.
        if (key.empty()) {
            header_ = std::string(translation);
            continue;
        }
        texts_[key] = splitNul(translation);
    }
    // Parsed after the loop, when header_ is filled; a catalogue without the field keeps the
    // default rule set above.
    if (const std::string forms = header("Plural-Forms"); !forms.empty()) {
        std::string why;
        if (!plural_.parse(forms, why)) return fail("Plural-Forms: " + why);
    }
    return true;
}

const std::string* Catalog::find(std::string_view source) const {
    const auto it = texts_.find(source);
    return it == texts_.end() || it->second.empty() ? nullptr : &it->second.front();
}

const std::string* Catalog::find(std::string_view source, std::uint64_t count) const {
    const auto it = texts_.find(source);
    if (it == texts_.end() || it->second.empty()) return nullptr;
    const std::vector<std::string>& forms = it->second;
    if (forms.size() == 1) return &forms.front();
    const auto f = static_cast<size_t>(plural_.form(count));
    // A form number past the end takes the last form: with 2 forms, 3 gives index 1.
    return &forms[f < forms.size() ? f : forms.size() - 1];
}

bool Catalog::hasPlurals(std::string_view source) const {
    const auto it = texts_.find(source);
    return it != texts_.end() && it->second.size() > 1;
}

const std::vector<std::string>* Catalog::forms(std::string_view source) const {
    const auto it = texts_.find(source);
    return it == texts_.end() ? nullptr : &it->second;
}

std::string Catalog::header(std::string_view name) const {
    std::string_view h = header_;
    while (!h.empty()) {
        const size_t end = h.find('\n');
        std::string_view line = h.substr(0, end);
        // The colon must follow the name directly, so asking for "X-Dir" does not match an
        // "X-Direction" line; the size test comes first to keep that index in range.
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':') {
            line.remove_prefix(name.size() + 1);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
            return std::string(line);
        }
        if (end == std::string_view::npos) break;
        h.remove_prefix(end + 1);
    }
    return {};
}

std::vector<std::string> Catalog::sources() const {
    std::vector<std::string> out;
    out.reserve(texts_.size());
    for (const auto& [k, v] : texts_) out.push_back(k);
    return out;
}
