#pragma once
// The one outcome of a level dialog. A dialog's answer is posted in the
// first action of its exit animation and the dialog is removed in the last;
// the buttons accept touches again 0.2 s after a tap and a countdown may
// tick while the 0.4 s exit plays, so the exit is started once: every later
// trigger finds it started and does nothing.
//
//   if (!m_exit.start(this, m_pContentLayer, true, [this] { postAnswer(); })) {
//       return;  // the dialog is closing already
//   }

#include <functional>

namespace eng {
class Node;
}  // namespace eng

class LevelDialogExit {
public:
    // Starts the exit: the shared remove animation (vertical or sideways) on
    // `content` over `view`, whose first action runs `first` and whose last
    // removes `view` from its parent and then runs `afterRemoval` (both may
    // be empty). Without a content panel the same order runs on the next
    // frame. False, with nothing started, when an exit started already.
    bool start(eng::Node* view, eng::Node* content, bool vertical, std::function<void()> first,
               std::function<void()> afterRemoval = nullptr);

    bool isStarted() const { return m_bStarted; }

private:
    bool m_bStarted = false;
};
