#include "driver/ScriptCommand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "driver/Reference.h"
#include "engine/ValueText.h"

namespace bl {

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The line without its line end: trailing blanks that hold a carriage return end the line at
// that carriage return, so "a \r" reads as "a " does in a file with plain newlines.
std::string_view withoutLineEnd(std::string_view text) {
    std::size_t body = text.size();
    while (body > 0 && isSeparator(text[body - 1])) --body;
    std::size_t cr = text.find('\r', body);
    return cr == std::string_view::npos ? text : text.substr(0, cr);
}

// How a command's line is split: the number of words before a to-end-of-line argument, or
// SIZE_MAX for a command of plain words only.
std::size_t wordsBeforeText(const std::vector<std::string>& words) {
    auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
    const std::string& command = words[0];
    if (command == "set" || command == "expect" || command == "expect-log") return 2;
    if (command == "ad" && word(1) == "fail") return 2;
    if (command == "consent" && word(2) == "error" && (word(1) == "update" || word(1) == "form"))
        return 3;
    return SIZE_MAX;
}

constexpr std::array kAdFormats = {"banner", "interstitial", "appopen", "rewarded",
                                   "rewardedinterstitial"};
constexpr std::array kCrashStatuses = {"available",  "disabled",        "invalid",  "missing",
                                       "permission", "update-required", "updating", "other"};

template <std::size_t N>
bool oneOf(const std::string& word, const std::array<const char*, N>& choices) {
    return std::find(choices.begin(), choices.end(), word) != choices.end();
}

bool isSeconds(const std::string& text) {
    auto value = ValueText::readNumber(text);
    return value && *value >= 0;
}

// The pointer axes are floats: a number beyond their range has no float to become.
bool isAxis(const std::string& text) {
    auto value = ValueText::readNumber(text);
    return value && std::fabs(*value) <= std::numeric_limits<float>::max();
}

std::string checkReference(const std::string& text, bool allowNew = false) {
    std::string error;
    auto ref = Reference::parse(text, error);
    if (!ref) return error;
    if (ref->kind == Reference::Kind::New && !allowNew)
        return "new:TAG is only for the other party of trigger and collide";
    return "";
}

std::string usage(const ScriptCommand& c, const char* form) {
    return "usage: " + c.name() + (*form ? " " : "") + form;
}

// "" when the command's arguments have the right count and form, else what is wrong.
std::string checkShape(ScriptCommand& c) {
    const std::string& name = c.name();
    std::size_t n = c.argCount();
    auto arg = [&](std::size_t i) -> const std::string& { return c.arg(i); };

    if (name == "boot" || name == "restart") return n <= 1 ? "" : usage(c, "[SCENE]");
    if (name == "frames") {
        auto count = n == 1 ? ValueText::readInteger(arg(0)) : std::nullopt;
        if (!count || *count < 0) return usage(c, "N (a whole number of frames, 0 or more)");
        return "";
    }
    if (name == "seconds") return n == 1 && isSeconds(arg(0)) ? "" : usage(c, "S (0 or more)");
    if (name == "dt") {
        auto value = n == 1 ? ValueText::readNumber(arg(0)) : std::nullopt;
        return value && *value > 0 ? "" : usage(c, "S (more than 0)");
    }
    if (name == "press" || name == "get" || name == "kill")
        return n == 1 ? checkReference(arg(0)) : usage(c, "REF");
    if (name == "call") {
        if (n < 1 || n > 2) return usage(c, "CLASS.OP [INT]");
        std::string error;
        auto ref = Reference::parse(arg(0), error);
        if (!ref) return error;
        if (ref->kind != Reference::Kind::Class || ref->steps.size() != 1 ||
            !ref->steps[0].isName())
            return usage(c, "CLASS.OP [INT]");
        if (n == 2) {
            auto value = ValueText::readInteger(arg(1));
            if (!value || *value < INT32_MIN || *value > INT32_MAX)
                return "the argument must be a 32-bit integer: " + arg(1);
        }
        return "";
    }
    if (name == "trigger" || name == "collide") {
        if (n != 2) return usage(c, "SELF OTHER");
        std::string error = checkReference(arg(0));
        return error.empty() ? checkReference(arg(1), true) : error;
    }
    if (name == "pointer") {
        if (n == 1 && (arg(0) == "down" || arg(0) == "up")) return "";
        if (n == 3 && arg(0) == "move" && isAxis(arg(1)) && isAxis(arg(2))) return "";
        return usage(c, "down | up | move DX DY");
    }
    if (name == "tap") return n == 2 && isAxis(arg(0)) && isAxis(arg(1)) ? "" : usage(c, "X Y");
    if (name == "key")
        return n == 2 && (arg(1) == "down" || arg(1) == "up") ? "" : usage(c, "NAME down|up");
    if (name == "drive") {
        auto within = [&](std::size_t i, double low) {
            auto v = ValueText::readNumber(arg(i));
            return v && *v >= low && *v <= 1;
        };
        if ((n == 2 || n == 3) && within(0, -1) && within(1, -1) && (n == 2 || within(2, 0)))
            return "";
        return usage(c, "THROTTLE STEER [BRAKE] (-1 to 1, -1 to 1, 0 to 1)");
    }
    if (name == "background" || name == "foreground") return n == 0 ? "" : usage(c, "");
    if (name == "screenshot") return n == 1 ? "" : usage(c, "FILE");
    if (name == "autoplay")
        return n == 1 && (arg(0) == "on" || arg(0) == "off") ? "" : usage(c, "on | off");
    if (name == "network")
        return n == 1 && (arg(0) == "on" || arg(0) == "off") ? "" : usage(c, "on | off");
    if (name == "set" || name == "expect") {
        // Nothing after the reference is the empty text.
        if (n == 1) c.words.emplace_back();
        if (n < 1 || n > 2) return usage(c, "REF VALUE");
        return checkReference(arg(0));
    }
    if (name == "expect-log") {
        if (n != 2 || (arg(0) != "info" && arg(0) != "error")) return usage(c, "info|error TEXT");
        return "";
    }
    if (name == "prefs") {
        if (n == 0) return "";
        if (n != 2) return usage(c, "[KEY VALUE]");
        auto value = ValueText::readInteger(arg(1));
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            return "a preference value must be a 32-bit integer: " + arg(1);
        return "";
    }
    if (name == "ads") {
        if (n == 2 && arg(0) == "init-latency")
            return isSeconds(arg(1)) ? "" : usage(c, "init-latency S");
        if (n == 2 && arg(0) == "autoclose")
            return arg(1) == "off" || isSeconds(arg(1)) ? "" : usage(c, "autoclose S | off");
        if (n >= 2 && oneOf(arg(0), kAdFormats)) {
            if (n == 2 && (arg(1) == "fill" || arg(1) == "nofill" || arg(1) == "expire")) return "";
            if (n == 3 && arg(1) == "latency" && isSeconds(arg(2))) return "";
        }
        return usage(c,
                     "FORMAT fill|nofill|latency S|expire, init-latency S or autoclose S|off "
                     "(FORMAT: banner, interstitial, appopen, rewarded, rewardedinterstitial)");
    }
    if (name == "ad") {
        if (n == 1 && (arg(0) == "close" || arg(0) == "impression" || arg(0) == "click")) return "";
        if (n >= 1 && arg(0) == "reward" && (n == 1 || (n == 3 && ValueText::readNumber(arg(2)))))
            return "";
        if (n == 2 && arg(0) == "fail") return "";
        if (n == 3 && arg(0) == "paid" && ValueText::readInteger(arg(1))) return "";
        return usage(c,
                     "close | reward [TYPE AMOUNT] | fail TEXT | impression | click | "
                     "paid MICROS CODE");
    }
    if (name == "consent") {
        if (n == 2 && arg(0) == "update" && arg(1) == "ok") return "";
        if (n == 2 && arg(0) == "form" && (arg(1) == "none" || arg(1) == "shown")) return "";
        if (n == 3 && (arg(0) == "update" || arg(0) == "form") && arg(1) == "error") return "";
        return usage(c, "update ok | update error TEXT | form none | form shown | form error TEXT");
    }
    if (name == "crash") {
        if (n == 2 && arg(0) == "status" && oneOf(arg(1), kCrashStatuses)) return "";
        return usage(c,
                     "status available|disabled|invalid|missing|permission|"
                     "update-required|updating|other");
    }
    return "unknown command: " + name;
}

}  // namespace

std::vector<std::string> ScriptCommand::splitWords(std::string_view text, std::size_t wholeAfter) {
    text = withoutLineEnd(text);
    std::vector<std::string> words;
    std::size_t pos = 0;
    for (;;) {
        while (pos < text.size() && isSeparator(text[pos])) ++pos;
        if (pos >= text.size()) return words;
        if (words.size() == wholeAfter) {
            words.emplace_back(text.substr(pos));
            return words;
        }
        const std::size_t start = pos;
        while (pos < text.size() && !isSeparator(text[pos])) ++pos;
        words.emplace_back(text.substr(start, pos - start));
    }
}

std::optional<ScriptCommand> ScriptCommand::parse(std::string_view text, int line,
                                                  std::string& error) {
    error.clear();
    ScriptCommand command;
    command.line = line;
    command.words = splitWords(text);
    if (command.words.empty() || command.words[0].front() == '#') return std::nullopt;
    const std::size_t before = wordsBeforeText(command.words);
    if (before != SIZE_MAX) command.words = splitWords(text, before);
    error = checkShape(command);
    if (!error.empty()) return std::nullopt;
    return command;
}

}  // namespace bl
