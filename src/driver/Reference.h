#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

// A driver reference as written in a script, parsed but not yet looked up:
//   CLASS[.STEP...]       the object holding the first CLASS component, then fields,
//                         indices, record fields, properties
//   CLASS::FIELD[.STEP...] a static field
//   tag:NAME, new:TAG, /A/B/C, count:CLASS, pref:KEY, and the clock and scene words.
struct Reference {
    enum class Kind { Class, Static, Tag, New, Path, Count, Pref, Word };

    // A `.NAME` or an `[INDEX]`.
    struct Step {
        std::string name;  // empty for an index
        std::size_t index = 0;
        bool isName() const { return !name.empty(); }
    };

    Kind kind = Kind::Class;
    std::string head;  // the class, tag, path, key or word
    std::string staticField;
    std::vector<Step> steps;
    std::string text;  // as written, for messages

    static std::optional<Reference> parse(std::string_view text, std::string& error);
    // The words that name the app's state rather than an object.
    static bool isWord(std::string_view text);
};

}  // namespace bl
