/*
 * Turns one line of a driver script into a command, or says what is wrong with it. The line is
 * split at blanks into words; for commands that end in free text it is split a second time so that
 * this text stays in one piece. The first word then picks a row of a table, and that row's check
 * tests the number and form of the arguments. Checks return an empty string when content, so the
 * first non-empty message becomes the caller's error. Nothing is carried out here, and no
 * reference is looked up in a running game.
 */
#include "driver/ScriptCommand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "driver/Reference.h"
#include "engine/Clock.h"
#include "engine/ValueText.h"

namespace bl {

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The line without its line end: trailing blanks that hold a carriage return end the line at
// that carriage return, so "a \r" reads as "a " does in a file with plain newlines.
std::string_view withoutLineEnd(std::string_view text) {
    // `body` is the end of the last word. The search for a carriage return starts there, so one
    // between two words is left in place and merely separates them: "a\rb \r" is cut to "a\rb ".
    std::size_t body = text.size();
    while (body > 0 && isSeparator(text[body - 1])) --body;
    std::size_t cr = text.find('\r', body);
    return cr == std::string_view::npos ? text : text.substr(0, cr);
}

// How a command's line is split: the number of words before a to-end-of-line argument, or
// SIZE_MAX for a command of plain words only.
std::size_t wordsBeforeText(const std::vector<std::string>& words) {
    // A missing word reads as the empty string, so the tests below can ask for words 1 and 2 of a
    // shorter line. `words` itself must not be empty, since the command name is taken from it
    // directly.
    auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
    const std::string& command = words[0];
    // The command name counts as a word: 2 keeps the name and one argument apart and leaves the
    // rest of the line as the text.
    if (command == "set" || command == "expect" || command == "expect-log") return 2;
    if (command == "ad" && word(1) == "fail") return 2;
    // Only the error forms carry text. "consent form shown" has no "error" as its third word and
    // stays a command of plain words.
    if (command == "consent" && word(2) == "error" && (word(1) == "update" || word(1) == "form"))
        return 3;
    return SIZE_MAX;
}

// The usage message in adSetting spells out the same names, so a format added here has to be added
// there too.
constexpr std::array kAdFormats = {"banner", "interstitial", "appopen", "rewarded",
                                   "rewardedinterstitial"};
constexpr std::array kCrashStatuses = {"available",  "disabled",        "invalid",  "missing",
                                       "permission", "update-required", "updating", "other"};

template <std::size_t N>
bool oneOf(const std::string& word, const std::array<const char*, N>& choices) {
    // `word` is a std::string, so each comparison is of the characters and not of the pointers in
    // the array.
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

// Checks only that the text parses as a reference, not that it names anything. The parser's own
// message is passed on when it does not.
std::string checkReference(const std::string& text, bool allowNew = false) {
    std::string error;
    auto ref = Reference::parse(text, error);
    if (!ref) return error;
    if (ref->kind == Reference::Kind::New && !allowNew)
        return "new:TAG is only for the other party of trigger and collide";
    return "";
}

// An empty `form` leaves no blank at the end: a command without arguments gives just "usage:
// background".
std::string usage(const ScriptCommand& c, const char* form) {
    return "usage: " + c.name() + (*form ? " " : "") + form;
}

// Each check says "" when the command's arguments have the right count and form, else what is
// wrong.
using ShapeCheck = std::string (*)(ScriptCommand&);

std::string noMoreThanScene(ScriptCommand& c) {
    return c.argCount() <= 1 ? "" : usage(c, "[SCENE]");
}

std::string frameCount(ScriptCommand& c) {
    // The count is tested before arg(0) is read, so a missing argument and a malformed one end in
    // the same usage message.
    auto count = c.argCount() == 1 ? ValueText::readInteger(c.arg(0)) : std::nullopt;
    if (!count || *count < 0) return usage(c, "N (a whole number of frames, 0 or more)");
    return "";
}

std::string realSeconds(ScriptCommand& c) {
    return c.argCount() == 1 && isSeconds(c.arg(0)) ? "" : usage(c, "S (0 or more)");
}

std::string frameDuration(ScriptCommand& c) {
    // A frame of ages would leap the clocks past what any timer of the game can count.
    auto value = c.argCount() == 1 ? ValueText::readNumber(c.arg(0)) : std::nullopt;
    return value && Time::isFrameLength(*value) ? "" : usage(c, "S (more than 0, at most 10)");
}

std::string oneReference(ScriptCommand& c) {
    return c.argCount() == 1 ? checkReference(c.arg(0)) : usage(c, "REF");
}

std::string operationCall(ScriptCommand& c) {
    const std::size_t n = c.argCount();
    if (n < 1 || n > 2) return usage(c, "CLASS.OP [INT]");
    std::string error;
    auto ref = Reference::parse(c.arg(0), error);
    if (!ref) return error;
    // Exactly one step after the class is accepted, and it must be a name. A longer path is
    // refused even though it is a well-formed reference.
    if (ref->kind != Reference::Kind::Class || ref->steps.size() != 1 || !ref->steps[0].isName())
        return usage(c, "CLASS.OP [INT]");
    if (n == 2) {
        auto value = ValueText::readInteger(c.arg(1));
        // The number is compared with the 32-bit limits while still wide, so 2147483648 is refused
        // instead of wrapping to a negative value.
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            return "the argument must be a 32-bit integer: " + c.arg(1);
    }
    return "";
}

std::string contactPair(ScriptCommand& c) {
    if (c.argCount() != 2) return usage(c, "SELF OTHER");
    std::string error = checkReference(c.arg(0));
    // The first argument's error wins, and only the second argument may be a new:TAG reference.
    return error.empty() ? checkReference(c.arg(1), true) : error;
}

std::string pointerAction(ScriptCommand& c) {
    const std::size_t n = c.argCount();
    if (n == 1 && (c.arg(0) == "down" || c.arg(0) == "up")) return "";
    if (n == 3 && c.arg(0) == "move" && isAxis(c.arg(1)) && isAxis(c.arg(2))) return "";
    return usage(c, "down | up | move DX DY");
}

std::string canvasPoint(ScriptCommand& c) {
    return c.argCount() == 2 && isAxis(c.arg(0)) && isAxis(c.arg(1)) ? "" : usage(c, "X Y");
}

// A key's name may be several words ("Left Shift"): all but the last word.
std::string keyAction(ScriptCommand& c) {
    // The line is split into plain words, so "key Left Shift down" arrives with three arguments
    // and only the last one is tested here.
    const std::size_t n = c.argCount();
    return n >= 2 && (c.arg(n - 1) == "down" || c.arg(n - 1) == "up") ? ""
                                                                      : usage(c, "NAME down|up");
}

std::string driveControls(ScriptCommand& c) {
    const std::size_t n = c.argCount();
    auto within = [&](std::size_t i, double low) {
        auto v = ValueText::readNumber(c.arg(i));
        return v && *v >= low && *v <= 1;
    };
    // The count is tested first, so the arguments exist when `within` reads them. With two
    // arguments the brake test is skipped; with three the brake must lie in 0 to 1, not -1 to 1.
    if ((n == 2 || n == 3) && within(0, -1) && within(1, -1) && (n == 2 || within(2, 0))) return "";
    return usage(c, "THROTTLE STEER [BRAKE] (-1 to 1, -1 to 1, 0 to 1)");
}

std::string noArguments(ScriptCommand& c) {
    return c.argCount() == 0 ? "" : usage(c, "");
}

std::string oneFile(ScriptCommand& c) {
    return c.argCount() == 1 ? "" : usage(c, "FILE");
}

std::string onOrOff(ScriptCommand& c) {
    return c.argCount() == 1 && (c.arg(0) == "on" || c.arg(0) == "off") ? "" : usage(c, "on | off");
}

// Unlike a pure check, this one may change the command: "set REF" with nothing behind it gains an
// empty second argument, so later code finds a value in either case. That is why checks take the
// command by non-const reference.
std::string referenceAndValue(ScriptCommand& c) {
    // Nothing after the reference is the empty text.
    if (c.argCount() == 1) c.words.emplace_back();
    if (c.argCount() < 1 || c.argCount() > 2) return usage(c, "REF VALUE");
    return checkReference(c.arg(0));
}

// The text is required here: "expect-log info" alone has one argument and is refused, where set
// and expect would take the empty text.
std::string logLine(ScriptCommand& c) {
    if (c.argCount() != 2 || (c.arg(0) != "info" && c.arg(0) != "error"))
        return usage(c, "info|error TEXT");
    return "";
}

// No arguments is a form of its own; a key without a value is refused.
std::string preference(ScriptCommand& c) {
    if (c.argCount() == 0) return "";
    if (c.argCount() != 2) return usage(c, "[KEY VALUE]");
    auto value = ValueText::readInteger(c.arg(1));
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return "a preference value must be a 32-bit integer: " + c.arg(1);
    return "";
}

std::string adSetting(ScriptCommand& c) {
    const std::size_t n = c.argCount();
    auto arg = [&](std::size_t i) -> const std::string& { return c.arg(i); };
    // A bad value after a recognised setting returns that setting's short usage, not the full one
    // at the end.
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

std::string adOnScreen(ScriptCommand& c) {
    const std::size_t n = c.argCount();
    auto arg = [&](std::size_t i) -> const std::string& { return c.arg(i); };
    if (n == 1 && (arg(0) == "close" || arg(0) == "impression" || arg(0) == "click")) return "";
    // A reward comes either bare or with both type and amount; a type alone is refused.
    if (n >= 1 && arg(0) == "reward" && (n == 1 || (n == 3 && ValueText::readNumber(arg(2)))))
        return "";
    // parse keeps everything after "fail" as one argument, so a message of several words still
    // gives n == 2. This relies on the matching case in wordsBeforeText.
    if (n == 2 && arg(0) == "fail") return "";
    if (n == 3 && arg(0) == "paid" && ValueText::readInteger(arg(1))) return "";
    return usage(
        c, "close | reward [TYPE AMOUNT] | fail TEXT | impression | click | paid MICROS CODE");
}

std::string consentAnswer(ScriptCommand& c) {
    const std::size_t n = c.argCount();
    auto arg = [&](std::size_t i) -> const std::string& { return c.arg(i); };
    if (n == 2 && arg(0) == "update" && arg(1) == "ok") return "";
    if (n == 2 && arg(0) == "form" && (arg(1) == "none" || arg(1) == "shown")) return "";
    if (n == 3 && (arg(0) == "update" || arg(0) == "form") && arg(1) == "error") return "";
    return usage(c, "update ok | update error TEXT | form none | form shown | form error TEXT");
}

std::string crashStatus(ScriptCommand& c) {
    if (c.argCount() == 2 && c.arg(0) == "status" && oneOf(c.arg(1), kCrashStatuses)) return "";
    return usage(c,
                 "status available|disabled|invalid|missing|permission|update-required|updating|"
                 "other");
}

std::string worldHash(ScriptCommand& c) {
    if (c.argCount() == 0) return "";
    const std::string& h = c.arg(0);
    // Upper-case digits are refused along with any other length, so an accepted hash has just one
    // spelling.
    if (c.argCount() == 1 && h.size() == 16 &&
        h.find_first_not_of("0123456789abcdef") == std::string::npos)
        return "";
    return usage(c, "[H] (H: 16 lower-case hex digits)");
}

struct CommandShape {
    const char* name;
    ShapeCheck check;
};

// Every command the parser takes, with the check of its arguments. Commands that a stand-in
// adds (its commandWords()) are checked by the stand-in itself.
constexpr std::array kCommands = {
    CommandShape{"boot", noMoreThanScene},   CommandShape{"restart", noMoreThanScene},
    CommandShape{"frames", frameCount},      CommandShape{"seconds", realSeconds},
    CommandShape{"dt", frameDuration},       CommandShape{"press", oneReference},
    CommandShape{"get", oneReference},       CommandShape{"kill", oneReference},
    CommandShape{"call", operationCall},     CommandShape{"trigger", contactPair},
    CommandShape{"collide", contactPair},    CommandShape{"pointer", pointerAction},
    CommandShape{"tap", canvasPoint},        CommandShape{"key", keyAction},
    CommandShape{"drive", driveControls},    CommandShape{"background", noArguments},
    CommandShape{"foreground", noArguments}, CommandShape{"screenshot", oneFile},
    CommandShape{"autoplay", onOrOff},       CommandShape{"network", onOrOff},
    CommandShape{"set", referenceAndValue},  CommandShape{"expect", referenceAndValue},
    CommandShape{"expect-log", logLine},     CommandShape{"prefs", preference},
    CommandShape{"ads", adSetting},          CommandShape{"ad", adOnScreen},
    CommandShape{"consent", consentAnswer},  CommandShape{"crash", crashStatus},
    CommandShape{"worldhash", worldHash},
};

// The match is exact, including case. The row's check may alter the command, as referenceAndValue
// does.
std::string checkShape(ScriptCommand& c) {
    for (const CommandShape& shape : kCommands)
        if (c.name() == shape.name) return shape.check(c);
    return "unknown command: " + c.name();
}

}  // namespace

// The views point at the string literals in the table, so they outlive the returned vector. The
// names come in table order.
std::vector<std::string_view> ScriptCommand::commandNames() {
    std::vector<std::string_view> names;
    for (const CommandShape& shape : kCommands) names.emplace_back(shape.name);
    return names;
}

// Splits off up to `wholeAfter` words, then takes the rest of the line as one last word. With 2,
// "set REF  a  b " gives "set", "REF" and "a  b ": blanks before the text are dropped, those
// inside and after it are kept.
std::vector<std::string> ScriptCommand::splitWords(std::string_view text, std::size_t wholeAfter) {
    text = withoutLineEnd(text);
    std::vector<std::string> words;
    std::size_t pos = 0;
    for (;;) {
        while (pos < text.size() && isSeparator(text[pos])) ++pos;
        // Reached before the text is taken, so a line with nothing but blanks after its words gets
        // no empty last word.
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
    // An empty result has two meanings, told apart by `error`: left empty for a blank line or a
    // comment, filled for a bad command. Clearing it first keeps an earlier line's message from
    // leaking in.
    error.clear();
    ScriptCommand command;
    command.line = line;
    command.words = splitWords(text);
    // Only a first word that starts with '#' makes a comment; a later '#' is part of an argument.
    // This return also guarantees wordsBeforeText a first word.
    if (command.words.empty() || command.words[0].front() == '#') return std::nullopt;
    const std::size_t before = wordsBeforeText(command.words);
    // Starts again from the raw line, because the plain split has already lost the blanks within
    // the text.
    if (before != SIZE_MAX) command.words = splitWords(text, before);
    error = checkShape(command);
    if (!error.empty()) return std::nullopt;
    return command;
}

}  // namespace bl
