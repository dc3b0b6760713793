#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lang/PluralRule.h"

// One language's compiled message catalogue (a GNU .mo file, as msgfmt writes it), read whole
// into memory: the game's own texts are a few hundred, and the game must find its languages
// whether or not the system has their locale.
class Catalog {
public:
    // False, with the file and the reason, when the file is missing, short or damaged; the
    // catalogue is then empty.
    bool load(const std::filesystem::path& file, std::string& error);
    // The same from the file's bytes (`name` says where they came from in an error).
    bool read(std::string_view bytes, std::string_view name, std::string& error);

    // The translation of a source text, or null when it has none. A text with plural forms
    // answers its first.
    const std::string* find(std::string_view source) const;
    // The form of a text with plural forms for a count (by the catalogue's plural rule); a text
    // without plural forms answers its one translation. Null when it has none.
    const std::string* find(std::string_view source, std::uint64_t count) const;
    bool hasPlurals(std::string_view source) const;

    // A header field ("Language", "Plural-Forms", "X-Direction" ...), empty when absent.
    std::string header(std::string_view name) const;
    const PluralRule& pluralRule() const { return plural_; }
    size_t size() const { return texts_.size(); }
    // Every source text, in no order (the tests check their glyphs and slots).
    std::vector<std::string> sources() const;
    // Every translation of a source, its plural forms included.
    const std::vector<std::string>* forms(std::string_view source) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>> texts_;
    std::string header_;
    PluralRule plural_;
};
