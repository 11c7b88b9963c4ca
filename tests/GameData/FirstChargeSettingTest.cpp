// What the currency component reads when it is made (a process of its own,
// so that this test makes it): the first-purchase flag from the stored
// setting "isFirstCharge", and the payment records an earlier run left in
// "payment.txt", before any new record can be added.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "GameStateFixture.h"
#include "platform/UserDefault.h"

namespace {

class FirstChargeSettingTest : public GameStateFixture {};

TEST_F(FirstChargeSettingTest, TheFlagAndTheEarlierRecordsAreReadAtTheStart) {
    eng::UserDefault::getInstance()->setBoolForKey("isFirstCharge", true);
    eng::UserDefault::getInstance()->flush();
    std::ofstream(writable() / "payment.txt", std::ios::binary) << std::string("\x01\x00\x00\x00\x02\x00{}", 8);
    EXPECT_TRUE(ResComponent::getInstance()->isFirstCharge());
    EXPECT_TRUE(GameData::getInstance()->isFirstCharge());
    EXPECT_EQ(ResComponent::getInstance()->getPaymentRecords(), std::vector<std::string>{"{}"});
}

}  // namespace
