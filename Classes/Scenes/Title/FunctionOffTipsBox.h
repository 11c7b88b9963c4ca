#pragma once
// The notice that a feature opens at a later level, as far as the map
// opens it today: the view and the text its opener sets. The notice's box,
// title and OK button come with the settings screens; until then it shows
// nothing and its quit (the back key's default) removes it.

#include <functional>
#include <string>

#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Ref;
}  // namespace eng

class FunctionOffTipsBox : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "FunctionOffTipsBox";

    static FunctionOffTipsBox* createMe(const std::string& parameter);
    static void registerView();

    void doQuitEvent() override;

    // The notice's message, as its opener formatted it.
    void updateState(const std::string& text) { m_sText = text; }
    const std::string& getText() const { return m_sText; }

protected:
    explicit FunctionOffTipsBox(const std::string& parameter);

private:
    friend class Vesk_Mgr_DynamicView;

    std::string m_sText;
};
