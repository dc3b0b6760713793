#include "time/Dates.h"

#include <chrono>
#include <clocale>
#include <cwchar>
#include <cwctype>
#include <langinfo.h>
#include <locale.h>
#include <tuple>
#include <vector>

namespace {

std::function<DateTime()>& testClock() {
    static std::function<DateTime()> clock;
    return clock;
}

std::function<std::time_t()>& testInstant() {
    static std::function<std::time_t()> instant;
    return instant;
}

std::time_t momentNow() { return testInstant() ? testInstant()() : std::time(nullptr); }

std::chrono::year_month_day toYmd(const DateTime& d) {
    return std::chrono::year_month_day{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                       std::chrono::day{static_cast<unsigned>(d.day)}};
}

// A locale handle freed at scope end.
struct Locale {
    locale_t handle = nullptr;
    Locale(int mask, const char* name) {
        handle = newlocale(mask, name, nullptr);
        if (!handle) handle = newlocale(mask, "C", nullptr);
    }
    ~Locale() {
        if (handle) freelocale(handle);
    }
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;
};

// UTF-8 to wide characters (and back) under C.UTF-8, whatever the process locale is.
std::wstring widen(std::string_view s, locale_t utf8) {
    const locale_t old = uselocale(utf8);
    std::wstring out;
    std::mbstate_t st{};
    size_t i = 0;
    while (i < s.size()) {
        wchar_t wc = 0;
        const size_t n = std::mbrtowc(&wc, s.data() + i, s.size() - i, &st);
        if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) {
            out.push_back(L'\uFFFD');  // a broken byte reads as an unknown letter
            st = {};
            ++i;
            continue;
        }
        if (n == 0) break;
        out.push_back(wc);
        i += n;
    }
    uselocale(old);
    return out;
}

std::wstring lower(std::wstring s, locale_t utf8) {
    for (auto& c : s) c = static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), utf8));
    return s;
}

struct NameTable {
    std::vector<std::pair<std::wstring, int>> months;  // lowercase name -> 1..12
    std::vector<std::wstring> weekdays;
    // Languages that write a month as its number and a word ("12月", "12월"): the word.
    std::vector<std::wstring> monthMarkers;

    void addFrom(locale_t names, locale_t utf8) {
        auto add = [&](nl_item item) {
            std::wstring w = lower(widen(nl_langinfo_l(item, names), utf8), utf8);
            while (!w.empty() && (w.back() == L'.' || std::iswspace(static_cast<wint_t>(w.back())))) w.pop_back();
            return w;
        };
        for (int i = 0; i < 12; ++i) {
#ifdef __EMSCRIPTEN__
            // The browser's C library (musl) has no alternative (standalone) month names.
            for (nl_item item : {static_cast<nl_item>(MON_1 + i), static_cast<nl_item>(ABMON_1 + i)}) {
#else
            for (nl_item item : {static_cast<nl_item>(MON_1 + i), static_cast<nl_item>(ABMON_1 + i),
                                 static_cast<nl_item>(ALTMON_1 + i), static_cast<nl_item>(_NL_ABALTMON_1 + i)}) {
#endif
                std::wstring w = add(item);
                if (w.empty()) continue;
                size_t digits = 0;
                while (digits < w.size() && w[digits] >= L'0' && w[digits] <= L'9') ++digits;
                if (digits > 0 && digits < w.size()) {
                    std::wstring marker = w.substr(digits);
                    if (!isMarker(marker)) monthMarkers.push_back(std::move(marker));
                    continue;
                }
                months.emplace_back(std::move(w), i + 1);
            }
        }
        for (int i = 0; i < 7; ++i) {
            for (nl_item item : {static_cast<nl_item>(DAY_1 + i), static_cast<nl_item>(ABDAY_1 + i)}) {
                std::wstring w = add(item);
                if (!w.empty()) weekdays.push_back(std::move(w));
            }
        }
    }
    int month(const std::wstring& w) const {
        for (const auto& [name, m] : months)
            if (name == w) return m;
        if (w == L"sept") return 9;
        return 0;
    }
    bool isMarker(const std::wstring& w) const {
        for (const auto& m : monthMarkers)
            if (m == w) return true;
        return false;
    }
    bool weekday(const std::wstring& w) const {
        for (const auto& name : weekdays)
            if (name == w) return true;
        return false;
    }
};

struct Token {
    bool number = false;
    std::wstring text;
    int value = 0;
    int digits = 0;
    wchar_t sepBefore = 0;  // the last non-blank separator before this token (' ' for blanks only, 0 for none)
};

bool tokenize(const std::wstring& s, locale_t utf8, std::vector<Token>& out) {
    wchar_t sep = 0;
    size_t i = 0;
    while (i < s.size()) {
        const wchar_t c = s[i];
        if (c >= L'0' && c <= L'9') {
            Token t;
            t.number = true;
            t.sepBefore = sep;
            while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') {
                if (++t.digits > 4) return false;
                t.value = t.value * 10 + (s[i] - L'0');
                ++i;
            }
            out.push_back(std::move(t));
            sep = 0;
        } else if (iswalpha_l(static_cast<wint_t>(c), utf8) || c == L'\uFFFD') {
            Token t;
            t.sepBefore = sep;
            while (i < s.size() && (iswalpha_l(static_cast<wint_t>(s[i]), utf8) || s[i] == L'\uFFFD')) t.text.push_back(s[i++]);
            t.text = lower(std::move(t.text), utf8);
            out.push_back(std::move(t));
            sep = 0;
        } else {
            if (!iswspace_l(static_cast<wint_t>(c), utf8)) sep = c;
            else if (sep == 0) sep = L' ';
            ++i;
        }
    }
    return true;
}

bool isFiller(const std::wstring& w) {
    static const std::vector<std::wstring> words{L"t", L"am", L"pm", L"of", L"the", L"at", L"de", L"du", L"den", L"um",
                                                 L"г", L"года", L"в"};
    for (const auto& f : words)
        if (f == w) return true;
    return false;
}

bool isUtcWord(const std::wstring& w) { return w == L"z" || w == L"utc" || w == L"gmt"; }

}  // namespace

DateTime Dates::now() {
    if (testClock()) return testClock()();
    return localFromTime(momentNow());
}

DateTime Dates::utcNow() {
    if (testClock()) return testClock()();
    const std::time_t t = momentNow();
    std::tm tm{};
    gmtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59)};
}

void Dates::setClock(std::function<DateTime()> clock) { testClock() = std::move(clock); }

void Dates::setInstant(std::function<std::time_t()> instant) { testInstant() = std::move(instant); }

DateTime Dates::localFromTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59)};
}

DateTime Dates::addDays(const DateTime& d, int days) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{toYmd(d)} + std::chrono::days{days}};
    DateTime out = d;
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    return out;
}

bool Dates::sameDate(const DateTime& a, const DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool Dates::dateBefore(const DateTime& a, const DateTime& b) {
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

DateTime Dates::dateOnly(const DateTime& d) { return DateTime{d.year, d.month, d.day, 0, 0, 0}; }

std::string Dates::longDate(const DateTime& d, const std::string& language) {
    Locale names(LC_TIME_MASK, language.c_str());
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_wday = static_cast<int>(std::chrono::weekday{std::chrono::sys_days{toYmd(d)}}.c_encoding());
    // The day's number unpadded is written here: "%-d" is glibc's own, and the browser's C
    // library prints it as it stands (a date no parse reads back).
    char weekday[64], monthYear[64];
    const size_t w = strftime_l(weekday, sizeof weekday, "%A", &tm, names.handle);
    const size_t m = strftime_l(monthYear, sizeof monthYear, "%B %Y", &tm, names.handle);
    return std::string(weekday, w) + ", " + std::to_string(d.day) + " " + std::string(monthYear, m);
}

namespace {

// The languages whose names a stored date may use besides the player's own and English: the
// locales of these languages that are installed on the machine, looked up once.
constexpr const char* kOtherLanguages[] = {
    "ar_EG", "bg_BG", "ca_ES", "cs_CZ", "da_DK", "de_DE", "de_AT", "de_CH", "el_GR", "es_ES", "es_MX", "et_EE",
    "eu_ES", "fa_IR", "fi_FI", "fr_FR", "fr_CA", "ga_IE", "gl_ES", "he_IL", "hi_IN", "hr_HR", "hu_HU", "id_ID",
    "is_IS", "it_IT", "ja_JP", "ka_GE", "kk_KZ", "ko_KR", "lt_LT", "lv_LV", "mk_MK", "ms_MY", "nb_NO", "nl_NL",
    "nn_NO", "pl_PL", "pt_BR", "pt_PT", "ro_RO", "ru_RU", "sk_SK", "sl_SI", "sq_AL", "sr_RS", "sv_SE", "th_TH",
    "tr_TR", "uk_UA", "uz_UZ", "vi_VN", "zh_CN", "zh_TW"};

struct Language {
    std::string locale;
    NameTable names;
};

const std::vector<Language>& otherLanguages() {
    static const std::vector<Language> languages = [] {
        std::vector<Language> out;
        Locale utf8(LC_ALL_MASK, "C.UTF-8");
        for (const char* name : kOtherLanguages) {
            const std::string locale = std::string(name) + ".UTF-8";
            const locale_t handle = newlocale(LC_TIME_MASK, locale.c_str(), nullptr);
            if (!handle) continue;  // not installed
            Language l{locale, {}};
            l.names.addFrom(handle, utf8.handle);
            freelocale(handle);
            out.push_back(std::move(l));
        }
        return out;
    }();
    return languages;
}

std::optional<ParsedDate> parseWith(const std::vector<Token>& tokens, const NameTable& names);

}  // namespace

std::optional<ParsedDate> Dates::parse(std::string_view text) {
    Locale utf8(LC_ALL_MASK, "C.UTF-8");
    Locale player(LC_TIME_MASK, "");
    Locale english(LC_TIME_MASK, "C");
    std::vector<Token> tokens;
    if (!tokenize(widen(text, utf8.handle), utf8.handle, tokens)) return std::nullopt;

    // One language at a time, so that the language of the names is known and two languages'
    // words for different months never meet; the player's own first, then English, then the two
    // together (an English month in a text of the player's), then every other installed one.
    NameTable own, en, both;
    own.addFrom(player.handle, utf8.handle);
    en.addFrom(english.handle, utf8.handle);
    both.addFrom(player.handle, utf8.handle);
    both.addFrom(english.handle, utf8.handle);
    if (auto p = parseWith(tokens, own)) return p;
    if (auto p = parseWith(tokens, en)) {
        p->language = "C";
        return p;
    }
    if (auto p = parseWith(tokens, both)) return p;
    for (const Language& l : otherLanguages()) {
        if (auto p = parseWith(tokens, l.names)) {
            p->language = l.locale;
            return p;
        }
    }
    return std::nullopt;
}

namespace {

std::optional<ParsedDate> parseWith(const std::vector<Token>& tokens, const NameTable& names) {
    ParsedDate out;
    int month = 0;
    bool haveTime = false, pm = false, am = false;
    std::vector<const Token*> numbers;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!t.number) {
            if (int m = names.month(t.text)) {
                if (month) return std::nullopt;
                month = m;
            } else if (isUtcWord(t.text)) {
                out.utcOffsetMinutes = 0;
            } else if (t.text == L"pm") {
                pm = true;
            } else if (t.text == L"am") {
                am = true;
            } else if (!names.weekday(t.text) && !isFiller(t.text)) {
                return std::nullopt;
            }
            continue;
        }
        // A month written as its number and the language's word for month ("12月").
        if (i + 1 < tokens.size() && !tokens[i + 1].number && tokens[i + 1].sepBefore == 0 &&
            names.isMarker(tokens[i + 1].text)) {
            if (month || t.value < 1 || t.value > 12) return std::nullopt;
            month = t.value;
            ++i;
            continue;
        }
        const bool timeFollows = i + 1 < tokens.size() && tokens[i + 1].number && tokens[i + 1].sepBefore == L':';
        if (timeFollows && !haveTime) {
            haveTime = true;
            out.value.hour = t.value;
            out.value.minute = tokens[++i].value;
            if (i + 1 < tokens.size() && tokens[i + 1].number && tokens[i + 1].sepBefore == L':')
                out.value.second = std::min(tokens[++i].value, 59);
            if (i + 1 < tokens.size() && tokens[i + 1].number && (tokens[i + 1].sepBefore == L'.' || tokens[i + 1].sepBefore == L','))
                ++i;  // fractions of a second
            if (i + 1 < tokens.size() && tokens[i + 1].number &&
                (tokens[i + 1].sepBefore == L'+' || tokens[i + 1].sepBefore == L'-')) {
                const int sign = tokens[i + 1].sepBefore == L'-' ? -1 : 1;
                const Token& z = tokens[++i];
                int minutes = 0;
                if (z.digits == 4) minutes = (z.value / 100) * 60 + z.value % 100;
                else if (z.digits <= 2) {
                    minutes = z.value * 60;
                    if (i + 1 < tokens.size() && tokens[i + 1].number && tokens[i + 1].sepBefore == L':')
                        minutes += tokens[++i].value;
                } else return std::nullopt;
                out.utcOffsetMinutes = sign * minutes;
            }
            continue;
        }
        numbers.push_back(&t);
    }

    int year = 0, day = 0;
    auto isYear = [](const Token* t) { return t->digits >= 3 || t->value > 31; };
    if (month) {
        if (numbers.size() != 2) return std::nullopt;
        const bool y0 = isYear(numbers[0]), y1 = isYear(numbers[1]);
        if (y0 == y1) return std::nullopt;
        year = (y0 ? numbers[0] : numbers[1])->value;
        day = (y0 ? numbers[1] : numbers[0])->value;
    } else {
        if (numbers.size() != 3) return std::nullopt;
        if (numbers[0]->digits == 4) {
            year = numbers[0]->value;
            month = numbers[1]->value;
            day = numbers[2]->value;
        } else if (numbers[2]->digits == 4) {
            year = numbers[2]->value;
            const bool us = numbers[1]->sepBefore == L'/' && numbers[0]->value <= 12;
            month = us ? numbers[0]->value : numbers[1]->value;
            day = us ? numbers[1]->value : numbers[0]->value;
        } else {
            return std::nullopt;
        }
    }
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    out.value.year = year;
    out.value.month = month;
    out.value.day = day;
    if (!toYmd(out.value).ok()) return std::nullopt;
    if (am && pm) return std::nullopt;
    if (pm && out.value.hour < 12) out.value.hour += 12;
    if (am && out.value.hour == 12) out.value.hour = 0;
    if (out.value.hour > 23 || out.value.minute > 59) return std::nullopt;
    return out;
}

}  // namespace

DateTime Dates::toLocal(const ParsedDate& p) {
    if (!p.utcOffsetMinutes) return p.value;
    using namespace std::chrono;
    const sys_seconds utc = sys_days{toYmd(p.value)} + hours{p.value.hour} + minutes{p.value.minute} +
                            seconds{p.value.second} - minutes{*p.utcOffsetMinutes};
    return localFromTime(static_cast<std::time_t>(utc.time_since_epoch().count()));
}

DateTime Dates::toUtc(const ParsedDate& p) {
    if (!p.utcOffsetMinutes) return p.value;
    using namespace std::chrono;
    const sys_seconds utc = sys_days{toYmd(p.value)} + hours{p.value.hour} + minutes{p.value.minute} +
                            seconds{p.value.second} - minutes{*p.utcOffsetMinutes};
    const sys_days day = floor<days>(utc);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{utc - day};
    return DateTime{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(time.hours().count()),
                    static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}
