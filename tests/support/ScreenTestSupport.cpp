#include "support/ScreenTestSupport.h"

#include "GameLogic/GameLogic.h"
#include "Platform/PlatMsg.h"
#include "UI/GameHelper.h"
#include "UI/ViewLayout.h"
#include "support/PlatformTestSupport.h"
#include "support/TestSupport.h"

namespace orbis::test {

void ScreenTestSupport::beginTest() { TestSupport::beginTest(&resetScreens); }

void ScreenTestSupport::endTest() { TestSupport::endTest(&resetScreens); }

void ScreenTestSupport::resetScreens() {
    // The application's views go first: a panel leaving gives its flag back.
    PlatformTestSupport::resetPlatform();
    GameHelper* helper = GameHelper::getInstance();
    helper->m_bAlertPanelShowing = false;
    helper->m_bRatePanelShowing = false;
    ViewLayout::setLookupObserver(nullptr);
    GameLogic::setViewAfterLoading("", "");
    // The platform's social login state, as a new process has it.
    plat_setAuthorized(false);
    plat_clearUserData();
}

}  // namespace orbis::test
