#pragma once
// The ladder screen, as far as the map opens it today: the view, the
// opener's close callback and the refresh the map calls on each new ladder
// data. Its table, countdown and play button come with the ladder screens;
// until then it shows nothing and its quit (Close, the back key) runs the
// close callback, then removes it.

#include <functional>
#include <string>

#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Ref;
}  // namespace eng

class RankingListScene : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "RankingListScene";

    static RankingListScene* createMe(const std::string& parameter);
    static void registerView();

    void doQuitEvent() override;

    // Refreshes the numbers, the countdown and the table.
    void updateJJCView() { ++m_nRefreshes; }
    int getRefreshCount() const { return m_nRefreshes; }

    // Run with the screen when it closes; empty unless the opener sets it.
    std::function<void(eng::Ref* sender)> m_callback;

protected:
    explicit RankingListScene(const std::string& parameter);

private:
    friend class Vesk_Mgr_DynamicView;

    int m_nRefreshes = 0;
};
