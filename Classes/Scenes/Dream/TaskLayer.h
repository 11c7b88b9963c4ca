#pragma once
// The daily-tasks list, as far as the map opens it today: the view, the
// after-claim callback and the world points reward icons fly to. Its rows
// come with the lists' screens; until then it shows nothing and its quit
// (the back key's default) removes it.

#include <functional>
#include <string>

#include "object/Vec2.h"
#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Ref;
}  // namespace eng

class TaskLayer : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "TaskLayer";

    static TaskLayer* createMe(const std::string& parameter);
    static void registerView();

    void doQuitEvent() override;

    // The world points to which gold and silver reward icons fly.
    void setAwardGoodsIconWorldPoint(const eng::Vec2& gold, const eng::Vec2& silver) {
        m_goldPoint = gold;
        m_silverPoint = silver;
    }
    const eng::Vec2& getGoldWorldPoint() const { return m_goldPoint; }
    const eng::Vec2& getSilverWorldPoint() const { return m_silverPoint; }

    // Run with the list after a reward was claimed; empty unless the opener
    // sets it.
    std::function<void(eng::Ref* sender)> m_callback;

protected:
    explicit TaskLayer(const std::string& parameter);

private:
    friend class Vesk_Mgr_DynamicView;

    eng::Vec2 m_goldPoint;
    eng::Vec2 m_silverPoint;
};
