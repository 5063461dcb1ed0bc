// Every line a script could hold goes through the line parser and the reference parser: none
// may crash, leak or read out of bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "assembly/Transcript.h"
#include "driver/Reference.h"
#include "driver/ScriptCommand.h"
#include "driver/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    int line = 0;
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        std::string_view text = input.substr(start, end - start);
        // The splitter every reader of a line shares: no word is empty or holds a separator.
        for (const std::string& word : bl::ScriptCommand::splitWords(text)) {
            if (word.empty() || word.find_first_of(" \t\r") != std::string::npos) __builtin_trap();
        }
        std::string error;
        auto command = bl::ScriptCommand::parse(text, ++line, error);
        if (command) {
            for (const std::string& word : command->words) {
                auto ref = bl::Reference::parse(word, error);
                bl::Value::ofText(word).matches(word);
                bl::Value::ofNumber(static_cast<double>(word.size())).matches(word);
                bl::Value::ofVector({1, 2, 3}).matches(word);
            }
            bl::Transcript::matches(command->words.back(), text);
        }
        start = end + 1;
    }
    return 0;
}
