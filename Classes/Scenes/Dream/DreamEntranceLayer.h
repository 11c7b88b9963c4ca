#pragma once
// The dream-mode entrance, as far as the map opens it today: the view. Its
// plays, midnight countdown and Play button come with the dream screens;
// until then it shows nothing and its quit (the back key's default)
// removes it.

#include <functional>
#include <string>

#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Ref;
}  // namespace eng

class DreamEntranceLayer : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "DreamEntranceLayer";

    static DreamEntranceLayer* createMe(const std::string& parameter);
    static void registerView();

    void doQuitEvent() override;

protected:
    explicit DreamEntranceLayer(const std::string& parameter);

private:
    friend class Vesk_Mgr_DynamicView;
};
