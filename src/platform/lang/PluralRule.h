#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A catalogue's plural rule, read from its header's "Plural-Forms: nplurals=N; plural=EXPR;":
// EXPR is gettext's C expression of n (?:, || &&, == != < > <= >=, + - * / %, !, parentheses).
// Arabic's picks one of six forms, Russian's one of three, English's one of two.
class PluralRule {
public:
    enum class Op : std::uint8_t {
        N, Number, Not, Mul, Div, Mod, Add, Sub, Less, Greater, LessEq, GreaterEq, Eq, NotEq, And, Or, Choose
    };
    struct Node {
        Op op = Op::Number;
        std::uint64_t value = 0;
        int a = -1, b = -1, c = -1;  // operands, by index into the rule's nodes
    };

    // English's rule (n != 1), until one is parsed.
    PluralRule();
    // False, with the reason, when the header's value cannot be read; the rule is then unchanged.
    bool parse(std::string_view pluralForms, std::string& error);
    // The form for a count, always below forms() (a rule that answers past it gives the last).
    int form(std::uint64_t n) const;
    int forms() const { return forms_; }

private:
    std::uint64_t eval(int node, std::uint64_t n) const;
    std::vector<Node> nodes_;
    int root_ = 0;
    int forms_ = 2;
};
