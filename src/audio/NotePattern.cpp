/*
 * Parses a line of notes in one pass over its whitespace-separated tokens, counting steps as it
 * goes and stopping at the first error.
 */
#include "audio/NotePattern.h"

#include <sstream>

#include "audio/SoundDescription.h"

namespace bl {

bool NotePattern::parse(std::string_view text, float hitFrequency, NotePattern& out,
                        std::string& error) {
    // The output is cleared first, so after a failure it holds only the notes read before the
    // error.
    out = NotePattern{};
    std::istringstream in{std::string(text)};
    std::string token;
    std::size_t lastChord = 0;  // the notes of the latest chord start here in out.notes
    bool sounding = false;      // a "-" may extend the note before it
    while (in >> token) {
        // A bar mark takes no step and leaves the chord held, so "C4 | -" is one note of two
        // steps.
        if (token == "|") continue;
        if (token == "-") {
            if (!sounding) {
                error = "step " + std::to_string(out.steps + 1) + ": \"-\" holds no note";
                return false;
            }
            // The whole latest chord grows: "C4+E4 - -" gives two notes at step 0, each 3 steps
            // long.
            for (std::size_t i = lastChord; i < out.notes.size(); ++i) ++out.notes[i].steps;
        } else if (token == ".") {
            sounding = false;
        } else {
            lastChord = out.notes.size();
            std::istringstream chord(token);
            std::string name;
            while (std::getline(chord, name, '+')) {
                float hz = hitFrequency;
                if (name != "x") {
                    auto note = noteFrequency(name);
                    if (!note) {
                        error = "step " + std::to_string(out.steps + 1) + ": \"" + name +
                                "\" is not a note name (such as C4, F#3, Bb5), x, -, . or |";
                        return false;
                    }
                    hz = *note;
                }
                out.notes.push_back(PatternNote{out.steps, 1, hz});
            }
            sounding = true;
        }
        ++out.steps;
        // Exactly 4096 steps still pass; the next one fails.
        if (out.steps > 4096) {
            error = "has more than 4096 steps";
            return false;
        }
    }
    return true;
}

}  // namespace bl
