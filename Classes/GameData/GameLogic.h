#pragma once
// The game's logic object: message 1 starts the loading step; when it has
// finished, the title screen is told "end_loading".

#include <string>

#include "Vesk/I_Vesk_GameLogic.h"
#include "object/Ref.h"

class GameLogic : public I_Vesk_GameLogic, public eng::Ref {
public:
    GameLogic() = default;
    ~GameLogic() override = default;

    void onPause() override;
    void onResume() override;
    // Null is ignored; id 1 loads, id 128 with sub-id 1 is a payment result.
    void onMsg(Vesk_Message* message) override;
    void doRun(float dt) override;
    void doPayResult(Vesk_Message* message) override;
    std::string getFristViewName() const override;
    std::string getFristViewParameters() const override;

    // The loading step.
    void loadResource();

    bool isLoaded() const { return m_bLoaded; }
    bool isLoadingEnded() const { return m_bLoadingEnded; }

private:
    bool m_bLoaded = false;
    bool m_bLoadingEnded = false;
};
