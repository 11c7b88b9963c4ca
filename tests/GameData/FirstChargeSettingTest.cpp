// The first-purchase flag is read from the stored setting "isFirstCharge"
// when the currency component is made (a process of its own, so that this
// test makes it).

#include <gtest/gtest.h>

#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "GameStateFixture.h"
#include "platform/UserDefault.h"

namespace {

class FirstChargeSettingTest : public GameStateFixture {};

TEST_F(FirstChargeSettingTest, TheFlagComesFromTheStoredSetting) {
    eng::UserDefault::getInstance()->setBoolForKey("isFirstCharge", true);
    eng::UserDefault::getInstance()->flush();
    EXPECT_TRUE(ResComponent::getInstance()->isFirstCharge());
    EXPECT_TRUE(GameData::getInstance()->isFirstCharge());
}

}  // namespace
