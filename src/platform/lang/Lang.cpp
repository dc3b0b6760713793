/*
 * Turns the game's English source texts into what the player sees, from one shared state holding
 * the loaded catalogues, the current language and two tables of texts. loadCatalogs comes first,
 * since start and use accept only loaded languages besides English; start then restores the saved
 * choice or follows the environment. text answers from the shown table or asks translate, which
 * tries a composed text's pattern and parts, then the current language, then the English
 * catalogue, then the source itself. compose records the pattern and parts that translate needs
 * later. A change of language empties the shown table and raises the revision.
 */
#include "lang/Lang.h"

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_map>

#include <fmt/format.h>

#include "lang/Catalog.h"
#include "log/Log.h"

namespace fs = std::filesystem;

namespace {
struct Loaded {
    Lang::Language info;
    Catalog catalog;
};

struct State {
    std::map<std::string, std::unique_ptr<Loaded>> languages;  // by code
    std::string current{Lang::kEnglish};
    fs::path file;  // the saved choice; empty: not kept
    std::uint32_t revision = 1;
    std::unordered_map<std::string, std::string> shown;  // source -> shown, this language
    std::set<std::string> said;                           // "code\x1fsource" already logged
    // English texts made by compose, with their pattern and parts (the latest few hundred)
    std::unordered_map<std::string, std::vector<std::string>> composed;
};

State& state() {
    static State s;
    return s;
}

const Lang::Language& english() {
    static const Lang::Language en{std::string(Lang::kEnglish), "English", false, {}};
    return en;
}

Loaded* find(std::string_view code) {
    auto& langs = state().languages;
    const auto it = langs.find(std::string(code));
    return it == langs.end() ? nullptr : it->second.get();
}

// The ten digits of a header value ("٠١٢٣٤٥٦٧٨٩"), or empty when it is not ten characters.
std::vector<std::string> readDigits(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The first byte of a UTF-8 character tells its length: the Arabic zero begins with 0xD9,
        // below 0xE0, so it takes 2 bytes.
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.emplace_back(s.substr(i, len));
        i += len;
    }
    if (out.size() != 10) out.clear();
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes from 0x80 up belong to UTF-8 characters beyond ASCII and count as words; a text such as
// "12:30" has none, and translate logs nothing for it.
bool hasWords(std::string_view s) {
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Works byte by byte without harm to UTF-8, as the bytes of a longer character are 0x80 or more
// and never look like an ASCII digit.
std::string localDigits(std::string_view s, const std::vector<std::string>& digits) {
    if (digits.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size() * 2);
    for (char c : s) {
        if (isDigit(c)) out += digits[static_cast<size_t>(c - '0')];
        else out += c;
    }
    return out;
}

// The source with its digit runs as "{}", and the runs in order.
std::string shape(std::string_view source, std::vector<std::string>& numbers) {
    // "Level 3: 45/60" gives the key "Level {}: {}/{}" and the numbers "3", "45" and "60".
    std::string key;
    for (size_t i = 0; i < source.size();) {
        if (!isDigit(source[i])) {
            key += source[i++];
            continue;
        }
        const size_t start = i;
        while (i < source.size() && isDigit(source[i])) ++i;
        numbers.emplace_back(source.substr(start, i - start));
        key += "{}";
    }
    return key;
}

std::uint64_t countOf(std::string_view digits) {
    std::uint64_t n = 0;
    // Past 10^12 the remaining digits are ignored, so n ends no higher than 10^13 + 9 and cannot
    // overflow.
    for (char c : digits) n = n > 1'000'000'000'000ull ? n : n * 10 + static_cast<std::uint64_t>(c - '0');
    return n;
}

// `translation` with its "{}" slots filled by the numbers in `lang`'s digits.
std::string fill(std::string_view translation, const std::vector<std::string>& numbers, const Lang::Language& lang) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < translation.size();) {
        if (translation.compare(i, 2, "{}") == 0) {
            // The nth slot takes the nth number; a slot with no number left is dropped, and
            // numbers without a slot are not shown.
            if (next < numbers.size()) out += localDigits(numbers[next++], lang.digits);
            i += 2;
        } else {
            out += translation[i++];
        }
    }
    return out;
}

// The text in one language: whole, else by its shape with the numbers out. Null when absent.
std::optional<std::string> lookUp(const Loaded& l, std::string_view source, const std::string& key,
                                  const std::vector<std::string>& numbers) {
    if (const std::string* t = l.catalog.find(source)) return localDigits(*t, l.info.digits);
    if (numbers.empty()) return std::nullopt;
    // The first number picks the plural form: "3 of 10 coins" asks for "{} of {} coins" with count
    // 3.
    if (const std::string* t = l.catalog.find(key, countOf(numbers.front()))) return fill(*t, numbers, l.info);
    return std::nullopt;
}

std::string translate(std::string_view source) {
    State& s = state();
    if (const auto it = s.composed.find(std::string(source)); it != s.composed.end()) {
        const std::vector<std::string> made = it->second;  // the lookups below may change the table
        std::string pattern = Lang::text(made.front());
        std::string out;
        // Element 0 is the pattern, so the parts begin at 1. Each goes through Lang::text itself,
        // which gives it its own translation and digits.
        size_t part = 1;
        for (size_t i = 0; i < pattern.size();) {
            if (pattern.compare(i, 2, "{}") == 0) {
                if (part < made.size()) out += Lang::text(made[part++]);
                i += 2;
            } else {
                out += pattern[i++];
            }
        }
        return out;
    }
    std::vector<std::string> numbers;
    const std::string key = shape(source, numbers);
    // The languages' own names (the language button) read as each language writes them.
    for (const auto& [code, l] : s.languages)
        if (l->info.name == source) return std::string(source);
    Loaded* cur = find(s.current);
    if (cur) {
        if (auto t = lookUp(*cur, source, key, numbers)) return *std::move(t);
    }
    const Lang::Language& shownIn = cur ? cur->info : english();
    // Keyed by the shape, so "Best 5" and "Best 6" give one log line between them; insert tells
    // whether the pair is new.
    if (s.current != Lang::kEnglish && hasWords(key) && s.said.insert(s.current + '\x1f' + key).second)
        Log::line(fmt::format("Language {}: \"{}\" is not in its catalogue; shown in English", s.current, key));
    // The English catalogue can still pick a plural form for a source it lists under its "{}"
    // shape; the digits stay the current language's.
    if (Loaded* en = find(Lang::kEnglish); en && en != cur) {
        if (auto t = lookUp(*en, source, key, numbers)) return localDigits(*t, shownIn.digits);
    }
    return localDigits(source, shownIn.digits);
}
}  // namespace

fs::path Lang::findDir(const fs::path& contentDir) {
    std::error_code ec;
    if (const fs::path installed = contentDir / "lang"; fs::is_directory(installed / "locale", ec)) return installed;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return exe.parent_path() / "lang";
}

fs::path Lang::findLocaleDir(const fs::path& contentDir) { return findDir(contentDir) / "locale"; }

std::vector<std::string> Lang::catalogueTexts() {
    std::vector<std::string> out;
    for (const auto& [code, l] : state().languages) {
        out.push_back(l->info.name);
        for (const std::string& source : l->catalog.sources())
            if (const auto* forms = l->catalog.forms(source)) out.insert(out.end(), forms->begin(), forms->end());
    }
    return out;
}

int Lang::loadCatalogs(const fs::path& localeDir) {
    State& s = state();
    s.languages.clear();
    std::error_code ec;
    for (fs::directory_iterator it(localeDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path file = it->path() / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
        // A folder without the file may leave an error in ec; increment sets ec afresh before the
        // loop tests it, so the scan goes on.
        if (!fs::is_regular_file(file, ec)) continue;
        auto l = std::make_unique<Loaded>();
        std::string error;
        if (!l->catalog.load(file, error)) {
            Log::line("Language catalogue skipped: " + error);
            continue;
        }
        l->info.code = it->path().filename().string();
        l->info.name = l->catalog.header("X-Language-Name");
        if (l->info.name.empty()) l->info.name = l->info.code;
        l->info.rightToLeft = l->catalog.header("X-Direction") == "rtl";
        l->info.digits = readDigits(l->catalog.header("X-Digits"));
        s.languages[l->info.code] = std::move(l);
    }
    if (s.languages.empty())
        Log::line(fmt::format("Languages: no catalogue in {}; the texts are shown as the game writes them", localeDir.string()));
    // The language in use before may be gone now, and texts cached from the old catalogues must
    // go; use sees to both.
    use(kEnglish);
    return static_cast<int>(s.languages.size());
}

std::string Lang::fromEnvironment(const std::function<const char*(const char*)>& getenv) {
    auto available = [](std::string entry) -> std::string {
        entry = entry.substr(0, entry.find_first_of(".@"));  // "ar_EG.UTF-8@x" -> "ar_EG"
        if (entry.empty()) return {};
        if (find(entry)) return entry;
        // "pt_BR" is tried whole first, then as "pt".
        const std::string language = entry.substr(0, entry.find('_'));
        return find(language) ? language : std::string();
    };
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (!value || !*value) continue;
        const std::string_view v(value);
        if (std::string_view(name) == "LANGUAGE") {
            // a list in order of preference; none of them here: the next variable decides
            for (size_t start = 0; start <= v.size();) {
                // npos becomes the end of the list, so the last entry is tried as well and start
                // then passes the size, which ends the loop.
                const size_t end = std::min(v.find(':', start), v.size());
                if (std::string code = available(std::string(v.substr(start, end - start))); !code.empty()) return code;
                start = end + 1;
            }
            continue;
        }
        const std::string code = available(std::string(v));
        // Unlike LANGUAGE, the first of these that is set decides alone: LC_ALL=C gives English
        // even when LANG names a loaded language.
        return code.empty() ? std::string(kEnglish) : code;
    }
    return std::string(kEnglish);
}

void Lang::start(const fs::path& dataDir) {
    State& s = state();
    s.file = dataDir / kFileName;
    std::ifstream in(s.file);
    std::string saved;
    if (in && std::getline(in, saved)) {
        while (!saved.empty() && std::isspace(static_cast<unsigned char>(saved.back()))) saved.pop_back();
        if (use(saved)) return;
        Log::line(fmt::format("{}: \"{}\" is not a language of the game; the system's is used", s.file.string(), saved));
    }
    // Goes through use, not choose, so following the system writes no file and a later change of
    // the system's language still counts.
    use(fromEnvironment([](const char* n) { return std::getenv(n); }));
}

bool Lang::use(std::string_view code) {
    State& s = state();
    // English needs no catalogue, so it is accepted even when none is loaded.
    if (code != kEnglish && !find(code)) return false;
    if (s.current != code) {
        s.current = std::string(code);
        ++s.revision;
    }
    // Done even when the code is unchanged, because loadCatalogs calls this after replacing the
    // catalogues.
    s.shown.clear();
    return true;
}

bool Lang::choose(std::string_view code) {
    if (!use(code)) return false;
    const State& s = state();
    if (s.file.empty()) return true;
    // Written aside and renamed over: a game killed mid-write keeps the older choice.
    const fs::path tmp = s.file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << code << '\n';
        if (!out.flush()) {
            Log::line(fmt::format("{}: cannot be written; the language is kept for this session only", tmp.string()));
            // True all the same: the language is already in use, only not saved.
            return true;
        }
    }
    std::error_code ec;
    fs::rename(tmp, s.file, ec);
    if (ec) Log::line(fmt::format("{}: cannot be written ({}); the language is kept for this session only", s.file.string(), ec.message()));
    return true;
}

std::string Lang::next() {
    const std::vector<Language> all = available();
    // After the last language the index wraps to 0, which is English: of en, ar, ru, the one after
    // ru is en.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].code == current()) return all[(i + 1) % all.size()].code;
    return std::string(kEnglish);
}

const std::string& Lang::current() { return state().current; }

const Lang::Language& Lang::language() {
    // The reference points into the loaded languages or at the fixed English record; the former
    // ends with the next loadCatalogs or reset.
    const Loaded* l = find(state().current);
    return l ? l->info : english();
}

std::vector<Lang::Language> Lang::available() {
    // English first, then the others by code.
    const Loaded* en = find(kEnglish);
    std::vector<Language> out{en ? en->info : english()};
    for (const auto& [code, l] : state().languages)
        if (code != kEnglish) out.push_back(l->info);
    return out;
}

bool Lang::rightToLeft() { return language().rightToLeft; }

std::uint32_t Lang::revision() { return state().revision; }

std::string Lang::text(std::string_view source) {
    State& s = state();
    if (source.empty()) return {};
    if (const auto it = s.shown.find(std::string(source)); it != s.shown.end()) return it->second;
    // Counters make a new text every frame or so: the table starts again rather than grow.
    if (s.shown.size() > 4096) s.shown.clear();
    // translate runs before emplace touches the table: for a composed text it calls text again,
    // which may add to the table or clear it, so no iterator is held across the call.
    return s.shown.emplace(std::string(source), translate(source)).first->second;
}

std::string Lang::compose(std::string_view pattern, std::initializer_list<std::string_view> parts) {
    std::string english;
    // Holds the pattern, then just the parts that found a slot, in the order translate reads them
    // back.
    std::vector<std::string> made{std::string(pattern)};
    auto part = parts.begin();
    for (size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 2, "{}") == 0) {
            if (part != parts.end()) {
                english += *part;
                made.emplace_back(*part++);
            }
            i += 2;
        } else {
            english += pattern[i++];
        }
    }
    State& s = state();
    if (s.composed.size() > 512) s.composed.clear();
    s.composed[english] = std::move(made);
    // The same English may have been shown before from another pattern or as a plain text;
    // dropping it makes the next lookup use the new entry.
    s.shown.erase(english);
    return english;
}

std::string Lang::digits(std::string_view str) { return localDigits(str, language().digits); }

void Lang::reset() {
    State& s = state();
    s.languages.clear();
    s.current = std::string(kEnglish);
    s.file.clear();
    s.shown.clear();
    s.said.clear();
    s.composed.clear();
    // Raised even if English was already current, since texts cached by this number may come from
    // the catalogues just removed.
    ++s.revision;
}
