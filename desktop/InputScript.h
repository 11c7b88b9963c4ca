#pragma once
// A script of timed input for smoke runs, one event per line:
//
//   # comments and blank lines are skipped
//   0.5  tap  360 640               touch 0 down at 0.5 s, up one frame later
//   1.0  drag 360 1000 360 300 0.4  down, moves every frame for 0.4 s, up
//   2.0  back                       the back key, pressed and released
//
// Times are seconds since the first frame; points are frame pixels with the
// origin at the top left, as in a screenshot. The drag's duration is
// optional (0.2 s). Events run in time order, in the frame whose time has
// reached theirs; there is one touch at a time, so a tap or drag due while
// another is down waits for it to end.

#include <string>
#include <vector>

namespace eng {
class InputInjector;
}

namespace orbis {

class InputScript {
public:
    enum class Kind { Tap, Drag, Back };

    struct Event {
        double time = 0.0;
        Kind kind = Kind::Tap;
        float x = 0.0f, y = 0.0f;      // tap point, drag start
        float toX = 0.0f, toY = 0.0f;  // drag end
        double duration = 0.0;         // drag
        int line = 0;
    };

    // False with the line number and the reason in *error.
    static bool parse(const std::string& text, InputScript* out, std::string* error);
    // Reads and parses a file; false (logged) when it is missing or bad.
    static bool load(const std::string& path, InputScript* out);

    const std::vector<Event>& events() const { return m_events; }
    // Nothing left to send.
    bool finished() const;

    // Sends what is due at `now` (seconds since the first frame) through
    // the injector. Called once per frame, before the frame's step.
    void feed(double now, eng::InputInjector* input);

private:
    std::vector<Event> m_events;
    size_t m_next = 0;
    std::vector<Event> m_drags;       // touching now
    std::vector<Event> m_tapsToLift;  // went down last frame
};

}  // namespace orbis
