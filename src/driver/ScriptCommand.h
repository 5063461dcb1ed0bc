#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

// One line of a driver script, split into words. The final argument of `expect`, `expect-log`,
// `set` and the free-text arguments (`ad fail TEXT`, `consent ... error TEXT`) run to the end
// of the line, spaces included, and arrive as one word; `set` and `expect` with nothing after
// the reference take the empty text.
struct ScriptCommand {
    int line = 0;
    std::vector<std::string> words;  // words[0] is the command

    const std::string& name() const { return words[0]; }
    std::size_t argCount() const { return words.size() - 1; }
    const std::string& arg(std::size_t i) const { return words[i + 1]; }

    // Splits and checks the shape of a line: the command exists and its arguments have the
    // right count and form. Whether what they name exists is the interpreter's business.
    // nullopt with `error` empty for a blank or comment line, with `error` set when the line
    // does not parse.
    static std::optional<ScriptCommand> parse(std::string_view text, int line, std::string& error);
    // The first words of every command parse() takes, in the order of its table.
    static std::vector<std::string_view> commandNames();

    // The one word splitter of script lines. Words are separated by spaces, tabs and carriage
    // returns; a line end of carriage returns (with blanks around them) belongs to no word, so a
    // file saved with Windows line ends reads as the same script. After `wholeAfter` words,
    // the rest of the line from its next non-blank character is one last word, inner spaces
    // and trailing blanks included. A blank line gives no words.
    static std::vector<std::string> splitWords(std::string_view text,
                                               std::size_t wholeAfter = SIZE_MAX);
};

}  // namespace bl
