#pragma once

namespace bl {

// When the page counts as the app gone to the background: its tab is hidden, or the phone is
// held upright while a level plays (the page's turn-the-phone notice covers the game, so it
// pauses as for a hidden tab and goes on when the phone is turned back). Upright in the menus
// is not the background: nothing there runs on by itself behind the notice.
class PageBackground {
public:
    enum class Change { None, WentAway, CameBack };

    Change setHidden(bool hidden);
    // Once a frame: how the phone is held and whether a level is playing.
    Change setUpright(bool upright, bool inLevel);
    bool away() const { return away_; }

private:
    Change settle();

    bool hidden_ = false;
    bool uprightInLevel_ = false;
    bool away_ = false;
};

}  // namespace bl
