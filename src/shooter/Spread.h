#pragma once

namespace bl {

// How far either side of its aim an enemy's shot may go: wide when the fight begins, tightening
// evenly to `narrowest` over `tightenSeconds` of fighting, then staying there.
struct Spread {
    float widest = 10.0f;  // degrees
    float narrowest = 2.5f;
    float tightenSeconds = 8.0f;

    float at(float secondsFighting) const;
};

}  // namespace bl
