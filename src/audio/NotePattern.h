#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bl {

// One note of a pattern, in steps of the pattern's beat.
struct PatternNote {
    int step = 0;   // the step it starts on
    int steps = 1;  // how many steps it is held
    float frequency = 0.0f;
};

// A line of music as a designer types it, one token a step, separated by spaces:
//   "C4 E4 G4 -  . C5+E5 - -  x"
// a note name starts a note ("C#5", "Eb3"), "-" holds the note before it one step longer, "."
// is a rest, "x" is a hit at the pattern's own pitch (drums), "A+B" sounds notes together and
// "|" marks a bar for the reader only.
struct NotePattern {
    int steps = 0;  // the length of the pattern in steps
    std::vector<PatternNote> notes;

    static bool parse(std::string_view text, float hitFrequency, NotePattern& out,
                      std::string& error);
};

}  // namespace bl
