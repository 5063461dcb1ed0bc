#include "frontend/PageBackground.h"

namespace bl {

PageBackground::Change PageBackground::setHidden(bool hidden) {
    hidden_ = hidden;
    return settle();
}

PageBackground::Change PageBackground::setUpright(bool upright, bool inLevel) {
    // While away the level does not change; turned back, it goes on where it was.
    uprightInLevel_ = upright && (inLevel || uprightInLevel_);
    return settle();
}

PageBackground::Change PageBackground::settle() {
    const bool away = hidden_ || uprightInLevel_;
    if (away == away_) return Change::None;
    away_ = away;
    return away ? Change::WentAway : Change::CameBack;
}

}  // namespace bl
