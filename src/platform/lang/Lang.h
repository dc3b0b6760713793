#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The player's language and the one lookup every text on screen goes through.
//
// Texts stay in the game, its scenes and its saves as the game writes them (English source
// texts); the UI layer asks `text` for what to show when it draws one. A text is looked up
// whole first; failing that, with each run of digits taken out as "{}" ("Best 1200" is looked
// up as "Best {}"), the numbers then put back in the language's own digits, and the count picks
// the plural form when the catalogue has them. What a language lacks is shown in English (said
// once in the log); what English lacks is shown as written.
//
// Catalogues are GNU .mo files in DIR/<code>/LC_MESSAGES/bazaar-dash.mo, compiled by the build
// from po/<code>.po. Besides Plural-Forms, a catalogue's header names the language for the
// language button ("X-Language-Name"), its direction ("X-Direction: rtl") and its digits
// ("X-Digits": the ten digits 0 to 9 as the language writes them).
class Lang {
public:
    static constexpr std::string_view kDomain = "bazaar-dash";
    static constexpr std::string_view kEnglish = "en";
    // The player's choice, beside the store; without it the system's language is followed.
    static constexpr std::string_view kFileName = "language.txt";

    struct Language {
        std::string code;    // "en", "ru", "ar"
        std::string name;    // as the language writes its own name
        bool rightToLeft = false;
        std::vector<std::string> digits;  // ten UTF-8 digits, or empty for 0-9
    };

    // The folder of the compiled catalogues beside the content: CONTENT/lang/locale as installed
    // (and in the browser), else lang/locale beside the executable (a build folder).
    static std::filesystem::path findLocaleDir(const std::filesystem::path& contentDir);
    // The folder above it (lang/: locale/ and the fonts/ the labels draw with).
    static std::filesystem::path findDir(const std::filesystem::path& contentDir);
    // Loads every language found in `localeDir` (a damaged catalogue is skipped with a log line)
    // and shows English. The number of languages loaded.
    static int loadCatalogs(const std::filesystem::path& localeDir);
    // Picks the language at start: the one saved in DATA/language.txt, else the system's.
    static void start(const std::filesystem::path& dataDir);
    // The system's language among those loaded (LANGUAGE's list, then LC_ALL, LC_MESSAGES, LANG;
    // "ar_EG.UTF-8" reads as "ar"), English when it is none of them.
    static std::string fromEnvironment(const std::function<const char*(const char*)>& getenv);

    // Shows `code` from the next frame on; false (nothing changes) when it is not loaded.
    static bool use(std::string_view code);
    // As use, and keeps it in the data folder's language.txt for the next launches.
    static bool choose(std::string_view code);
    // The next loaded language after the current one (the settings' language button).
    static std::string next();

    static const std::string& current();
    static const Language& language();
    static std::vector<Language> available();
    // Every translation in every catalogue loaded, plural forms included (what the fonts must draw).
    static std::vector<std::string> catalogueTexts();
    static bool rightToLeft();
    // Changes with every switch of language (what caches a drawn text keys it by).
    static std::uint32_t revision();

    // What the player sees for a source text in the current language.
    static std::string text(std::string_view source);
    // A text made of a pattern and parts (names, numbers, other texts): the English text to put
    // in a label, with each "{}" of the pattern replaced by a part in turn. When drawn, the
    // pattern and the parts are each looked up, so "{} is now {}" with "Space" and "Jump" reads
    // in Russian with the Russian key and action. Mark the pattern N_("...") for the catalogues.
    static std::string compose(std::string_view pattern, std::initializer_list<std::string_view> parts);
    // The digits of `s` (ASCII 0-9) as the current language writes them.
    static std::string digits(std::string_view s);

    // English only, no catalogues, nothing said: for tests.
    static void reset();
};

// Marks a source text for the catalogues where the code writes it (tools/extract_texts.py
// gathers what xgettext finds in N_("...")); the text itself is unchanged.
constexpr const char* N_(const char* source) { return source; }
