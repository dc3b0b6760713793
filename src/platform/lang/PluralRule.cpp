/*
 * Compiles the plural expression of a Plural-Forms value into a flat list of nodes and evaluates
 * it for a count. parse cuts both fields out of the text and runs the parser over the expression;
 * each grammar level returns the index of the node it built, or -1 once something failed. The
 * result is stored only after the whole text has been accepted, so a failed parse leaves the
 * earlier tree in use. The constructor starts with English's rule.
 */
#include "lang/PluralRule.h"

#include <cctype>
#include <charconv>

#include <fmt/format.h>

namespace {
using Op = PluralRule::Op;
using Node = PluralRule::Node;

// Recursive descent in C's precedence, from the conditional down to a single term.
struct Parser {
    std::string_view s;
    std::vector<Node>& nodes;
    size_t i = 0;
    std::string error;
    int depth = 0;

    void skip() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    bool eat(std::string_view token) {
        skip();
        if (s.substr(i, token.size()) != token) return false;
        // a lone "<", ">" or "!" is not the start of "<=", ">=" or "!="
        if (token.size() == 1 && (token == "<" || token == ">" || token == "!") && i + 1 < s.size() && s[i + 1] == '=')
            return false;
        i += token.size();
        return true;
    }
    // Operands are indices, not pointers, because push_back may move the nodes; the -1 defaults
    // mark operands the op does not have.
    int make(Op op, int a = -1, int b = -1, int c = -1, std::uint64_t v = 0) {
        nodes.push_back(Node{op, v, a, b, c});
        return static_cast<int>(nodes.size()) - 1;
    }
    bool fail(std::string_view what) {
        if (error.empty()) error = fmt::format("{} at character {}", what, i + 1);
        return false;
    }

    int conditional() {
        // Parentheses and both branches of ?: come back through here, so this bounds the recursion
        // they cause: the 65th level open at once is refused.
        if (++depth > 64) return fail("too deeply nested"), -1;
        int c = logicalOr();
        if (c >= 0 && eat("?")) {
            const int a = conditional();
            if (a < 0) return -1;
            if (!eat(":")) return fail("':' expected"), -1;
            // The else branch recurses, so a chain groups to the right: in n==1 ? 0 : n==2 ? 1 : 2
            // the second choice becomes operand c of the first.
            const int b = conditional();
            if (b < 0) return -1;
            c = make(Op::Choose, c, a, b);
        }
        --depth;
        return c;
    }
    // Each round makes the tree so far the left operand of the new node, so operators group to the
    // left: n - 2 - 1 becomes (n - 2) - 1.
    template <typename Next>
    int binary(Next next, std::initializer_list<std::pair<std::string_view, Op>> ops) {
        int left = (this->*next)();
        while (left >= 0) {
            bool found = false;
            for (const auto& [token, op] : ops) {
                if (!eat(token)) continue;
                const int right = (this->*next)();
                if (right < 0) return -1;
                left = make(op, left, right);
                found = true;
                break;
            }
            if (!found) break;
        }
        return left;
    }
    int logicalOr() { return binary(&Parser::logicalAnd, {{"||", Op::Or}}); }
    int logicalAnd() { return binary(&Parser::equality, {{"&&", Op::And}}); }
    int equality() { return binary(&Parser::relation, {{"==", Op::Eq}, {"!=", Op::NotEq}}); }
    int relation() {
        return binary(&Parser::sum, {{"<=", Op::LessEq}, {">=", Op::GreaterEq}, {"<", Op::Less}, {">", Op::Greater}});
    }
    int sum() { return binary(&Parser::product, {{"+", Op::Add}, {"-", Op::Sub}}); }
    int product() { return binary(&Parser::unary, {{"*", Op::Mul}, {"/", Op::Div}, {"%", Op::Mod}}); }
    int unary() {
        if (eat("!")) {
            const int a = unary();
            return a < 0 ? -1 : make(Op::Not, a);
        }
        return term();
    }
    int term() {
        skip();
        if (eat("(")) {
            const int e = conditional();
            if (e < 0) return -1;
            if (!eat(")")) return fail("')' expected"), -1;
            return e;
        }
        if (eat("n")) return make(Op::N);
        std::uint64_t v = 0;
        // from_chars on an unsigned type takes no sign and reports overflow, so -1 and a number
        // past 64 bits both end in this error.
        const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
        if (ec != std::errc() || end == s.data() + i) return fail("n, a number or '(' expected"), -1;
        i = static_cast<size_t>(end - s.data());
        return make(Op::Number, -1, -1, -1, v);
    }
};

// The value after "name=" up to its ';' (or the end).
std::string_view field(std::string_view s, std::string_view name) {
    for (size_t at = s.find(name); at != std::string_view::npos; at = s.find(name, at + 1)) {
        // The name plural also occurs inside nplurals: there the character before it is n, so the
        // match is skipped and the search goes on to the real field.
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(s[at - 1])))) continue;
        size_t p = at + name.size();
        while (p < s.size() && s[p] == ' ') ++p;
        if (p >= s.size() || s[p] != '=') continue;
        const size_t end = s.find(';', p);
        return s.substr(p + 1, end == std::string_view::npos ? std::string_view::npos : end - p - 1);
    }
    return {};
}
}  // namespace

PluralRule::PluralRule() {
    std::string ignored;
    parse("nplurals=2; plural=(n != 1);", ignored);
}

bool PluralRule::parse(std::string_view pluralForms, std::string& error) {
    std::string_view count = field(pluralForms, "nplurals");
    while (!count.empty() && count.front() == ' ') count.remove_prefix(1);
    int forms = 0;
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), forms);
    // Only spaces may follow the digits: "2 " passes, "2x" is refused, as are 0 and 7.
    if (ec != std::errc() || forms < 1 || forms > 6 || std::string_view(end, static_cast<size_t>(count.data() + count.size() - end)).find_first_not_of(' ') != std::string_view::npos) {
        error = fmt::format("nplurals is not a count of 1 to 6 in \"{}\"", pluralForms);
        return false;
    }
    const std::string_view expr = field(pluralForms, "plural");
    std::vector<Node> nodes;
    Parser p{expr, nodes, 0, {}, 0};
    const int root = expr.empty() ? -1 : p.conditional();
    // An expression that parses but stops early is refused too: n 1 leaves the 1 unread.
    if (root < 0 || (p.skip(), p.i != expr.size())) {
        error = fmt::format("the plural expression \"{}\" does not read: {}", expr,
                            p.error.empty() ? (expr.empty() ? std::string("it is missing") : fmt::format("unexpected text at character {}", p.i + 1)) : p.error);
        return false;
    }
    nodes_ = std::move(nodes);
    root_ = root;
    forms_ = forms;
    return true;
}

int PluralRule::form(std::uint64_t n) const {
    const std::uint64_t f = eval(root_, n);
    // With two forms, a result of 5 becomes form 1. Comparing before the cast keeps a huge 64-bit
    // value from being narrowed to int.
    return f >= static_cast<std::uint64_t>(forms_) ? forms_ - 1 : static_cast<int>(f);
}

std::uint64_t PluralRule::eval(int i, std::uint64_t n) const {
    const Node& x = nodes_[static_cast<size_t>(i)];
    // Operands are evaluated on demand, so && and || stop early as in C and ?: walks just the
    // branch taken.
    auto A = [&] { return eval(x.a, n); };
    auto B = [&] { return eval(x.b, n); };
    switch (x.op) {
    case Op::N: return n;
    case Op::Number: return x.value;
    case Op::Not: return !A();
    case Op::Mul: return A() * B();
    case Op::Div: {
        // The divisor is evaluated first; zero yields 0 rather than an undefined division.
        const std::uint64_t d = B();
        return d == 0 ? 0 : A() / d;
    }
    case Op::Mod: {
        const std::uint64_t d = B();
        return d == 0 ? 0 : A() % d;
    }
    case Op::Add: return A() + B();
    case Op::Sub: return A() - B();
    case Op::Less: return A() < B();
    case Op::Greater: return A() > B();
    case Op::LessEq: return A() <= B();
    case Op::GreaterEq: return A() >= B();
    case Op::Eq: return A() == B();
    case Op::NotEq: return A() != B();
    case Op::And: return A() && B();
    case Op::Or: return A() || B();
    case Op::Choose: return A() ? B() : eval(x.c, n);
    }
    return 0;
}
