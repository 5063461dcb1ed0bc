/*
 * Parses the text of a reference into a kind, a head and a list of steps. Reference::parse tries
 * the forms in turn: the four prefixes, a path that starts with '/', a reserved word, and last a
 * class name with an optional static field. Except for preference keys and words, what follows the
 * head goes to parseSteps. A failure gives nullopt and a message that quotes the whole text.
 */
#include "driver/Reference.h"

#include <array>

namespace bl {

namespace {

constexpr std::array kWords = {"timescale", "scene", "time", "realtime", "frame", "controlmode"};

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// Parses ".name" and "[index]" steps from `text` into `out`.
bool parseSteps(std::string_view text, std::vector<Reference::Step>& out, std::string& error) {
    // Empty text is fine and adds no steps, so callers can pass whatever is left over.
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '.') {
            std::size_t start = ++i;
            while (i < text.size() && isNameChar(text[i])) ++i;
            if (i == start) {
                error = "a name is missing after '.'";
                return false;
            }
            // A name step has a name that is not empty and index 0; an index step has an empty
            // name. That is how the two are told apart.
            out.push_back({std::string(text.substr(start, i - start)), 0});
        } else if (text[i] == '[') {
            std::size_t start = ++i;
            std::size_t index = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // Checked before the next digit is added, so the index cannot pass 1,000,000,009
                // and never overflows, even in 32 bits.
                if (index > 100'000'000) {
                    error = "index too large";
                    return false;
                }
                index = index * 10 + static_cast<std::size_t>(text[i] - '0');
                ++i;
            }
            // Refuses "[]", "[12" without its bracket, and "[1x]".
            if (i == start || i >= text.size() || text[i] != ']') {
                error = "an index must be a whole number in [ ]";
                return false;
            }
            ++i;
            out.push_back({"", index});
        } else {
            error = std::string("unexpected '") + text[i] + "'";
            return false;
        }
    }
    return true;
}

std::size_t nameLength(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isNameChar(text[i])) ++i;
    return i;
}

}  // namespace

bool Reference::isWord(std::string_view text) {
    for (const char* word : kWords)
        if (text == word) return true;
    return false;
}

std::optional<Reference> Reference::parse(std::string_view text, std::string& error) {
    Reference ref;
    ref.text = std::string(text);
    auto fail = [&](const std::string& what) -> std::optional<Reference> {
        // `what` may be `error` itself; the new text is complete before it is assigned.
        error = "bad reference '" + ref.text + "': " + what;
        return std::nullopt;
    };
    if (text.empty()) return fail("empty");

    struct Prefix {
        const char* text;
        Kind kind;
    };
    // Tags and keys are whole words: "tag:Enemy.position" is the object's position, but a key
    // may hold any printable character but a space.
    for (Prefix p : {Prefix{"tag:", Kind::Tag}, Prefix{"new:", Kind::New},
                     Prefix{"count:", Kind::Count}, Prefix{"pref:", Kind::Pref}}) {
        std::string_view prefix = p.text;
        if (text.substr(0, prefix.size()) != prefix) continue;
        std::string_view rest = text.substr(prefix.size());
        ref.kind = p.kind;
        // Takes everything that is left, so '.' and '[' belong to the key and do not start steps.
        if (p.kind == Kind::Pref) {
            if (rest.empty()) return fail("a key is missing");
            ref.head = std::string(rest);
            return ref;
        }
        std::size_t n = nameLength(rest);
        if (n == 0) return fail("a name is missing after " + std::string(prefix));
        ref.head = std::string(rest.substr(0, n));
        // Only a tag may have steps: "tag:Enemy.position" gives head "Enemy" and step "position",
        // while "count:Enemy.position" fails.
        if (p.kind != Kind::Tag && n != rest.size())
            return fail("nothing may follow " + std::string(prefix) + ref.head);
        if (!parseSteps(rest.substr(n), ref.steps, error)) return fail(error);
        return ref;
    }

    if (text[0] == '/') {
        // The path ends where its last name does; what follows are steps.
        ref.kind = Kind::Path;
        std::size_t end = text.find_last_of('/');
        // The search starts at the last '/', so a dot in an earlier name stays in the path:
        // "/A.b/C.pos[2]" gives head "/A.b/C" and the steps "pos" and 2.
        std::size_t stepsAt = text.find_first_of(".[", end);
        if (stepsAt == std::string_view::npos) stepsAt = text.size();
        ref.head = std::string(text.substr(0, stepsAt));
        if (ref.head.size() < 2 || ref.head.find("//") != std::string::npos ||
            ref.head.back() == '/')
            return fail("a path is /A/B/C");
        if (!parseSteps(text.substr(stepsAt), ref.steps, error)) return fail(error);
        return ref;
    }

    // Must come before the class name, which would accept these words too. Only the whole text
    // counts: "scene.x" is read as a class name with a step.
    if (isWord(text)) {
        ref.kind = Kind::Word;
        ref.head = std::string(text);
        return ref;
    }

    std::size_t n = nameLength(text);
    if (n == 0)
        return fail("it must start with a class name, tag:, new:, count:, pref:, / or a word");
    ref.head = std::string(text.substr(0, n));
    std::string_view rest = text.substr(n);
    // "Foo::bar.x[1]" gives head "Foo", static field "bar" and the steps "x" and 1. A single ':'
    // is left to parseSteps, which refuses it.
    if (rest.substr(0, 2) == "::") {
        ref.kind = Kind::Static;
        rest.remove_prefix(2);
        std::size_t m = nameLength(rest);
        if (m == 0) return fail("a static field name is missing after ::");
        ref.staticField = std::string(rest.substr(0, m));
        rest.remove_prefix(m);
    }
    if (!parseSteps(rest, ref.steps, error)) return fail(error);
    return ref;
}

}  // namespace bl
