#pragma once
// The rating request dialog. Until its screen exists, asking for it only
// says so in the log.

class RatePanel {
public:
    RatePanel() = delete;

    // Opens the rating panel on the game layer (once at a time).
    static void showRatePanel();
};
