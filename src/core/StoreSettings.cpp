/*
 * Builds the store's settings from a JSON document, stopping at the first fault. Control runs from
 * reading the text through parsing to the three members in turn: textMember fetches each as text,
 * then isLatinWord or parseBytes checks its form. Failures leave through one lambda that puts the
 * file's name before the reason, so the caller gets a complete StoreSettings or none.
 */
#include "core/StoreSettings.h"

#include <nettle/des.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string_view>

#include "scene/ContentFile.h"

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length check comes first so that the paired reads below stay inside `hex`. A bad digit
// part-way leaves earlier bytes already written, so `out` counts only after true.
bool parseBytes(std::string_view hex, std::array<uint8_t, 8>& out) {
    if (hex.size() != 2 * out.size()) return false;
    for (size_t i = 0; i < out.size(); ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // The shift binds tighter than the or: "3f" gives 3 << 4 | 15 = 63.
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return true;
}

// Length is in bytes and only ASCII letters pass, so an accented letter in UTF-8 is refused.
bool isLatinWord(std::string_view s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// The member `name` as text, or null after filling `problem`.
const std::string* textMember(const nlohmann::json& doc, const char* name, std::string& problem) {
    auto it = doc.find(name);
    if (it == doc.end()) {
        problem = std::string("\"") + name + "\" is missing";
        return nullptr;
    }
    if (!it->is_string()) {
        problem = std::string("\"") + name + "\" must be a text";
        return nullptr;
    }
    // Points into `doc`, so it holds only while `doc` lives unchanged.
    return it->get_ptr<const std::string*>();
}

} // namespace

std::optional<StoreSettings> StoreSettings::load(const std::filesystem::path& contentDir, std::string& error) {
    const auto file = contentDir / "settings.json";
    auto fail = [&](const std::string& problem) -> std::optional<StoreSettings> {
        error = "The store settings " + file.string() + " cannot be used: " + problem;
        return std::nullopt;
    };

    std::string text, why;
    if (ContentFile::read(file, text, why) != ContentFile::Read::ok) return fail("the file cannot be read (" + why + ")");
    nlohmann::json doc;
    if (!ContentFile::parseJson(text, doc, why)) return fail("it is " + why);
    if (!doc.is_object()) return fail("it must hold one JSON object");

    StoreSettings s;
    std::string problem;
    const std::string* secret = textMember(doc, "secretKey", problem);
    if (!secret) return fail(problem);
    if (!isLatinWord(*secret, 6)) return fail("\"secretKey\" must be 6 Latin letters");
    s.secretKey = *secret;

    const std::string* key = textMember(doc, "key", problem);
    if (!key) return fail(problem);
    if (!parseBytes(*key, s.key)) return fail("\"key\" must be 16 hexadecimal digits (8 bytes)");
    // The key schedule is discarded; only the return value matters, 0 for a weak key.
    des_ctx probe;
    if (des_set_key(&probe, s.key.data()) == 0) return fail("\"key\" is a weak DES key");

    const std::string* iv = textMember(doc, "iv", problem);
    if (!iv) return fail(problem);
    if (!parseBytes(*iv, s.iv)) return fail("\"iv\" must be 16 hexadecimal digits (8 bytes)");
    return s;
}
