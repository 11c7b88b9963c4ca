#include "ShopScreenTest.h"

#include "Vesk/Vesk_GameLayer.h"
#include "core/LayerColor.h"

std::vector<Abs_Vesk_UI_View*> ShopScreenTest::successPopupsOnRoot() const {
    return viewsOn(rootContent(), "GameView_BuySuccess");
}

eng::Node* ShopScreenTest::rootContent() const { return gameLayer()->getContentLayer(); }

bool ShopScreenTest::closeBy(eng::Node* popup, const std::string& way) {
    if (way == "back") {
        pressBack();
        return true;
    }
    return tapWidget(popup, way);
}
