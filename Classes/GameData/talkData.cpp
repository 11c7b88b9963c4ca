#include "GameData/talkData.h"

namespace {

talkData* s_instance = nullptr;

}  // namespace

talkData* talkData::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new talkData();
    }
    return s_instance;
}

talkData::~talkData() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void talkData::startAccount() {}

void talkData::setLevel(int /*level*/) {}

void talkData::setAccountType(int /*type*/) {}

void talkData::onLevelBegin(const std::string& /*level*/) {}

void talkData::onLevelCompleted(const std::string& /*level*/) {}

void talkData::onLevelFailed(const std::string& /*level*/, const std::string& /*reason*/) {}

void talkData::onBuyRequest(const std::string& /*order*/, const std::string& /*item*/, double /*amount*/,
                            const std::string& /*currency*/, double /*virtualAmount*/, const std::string& /*payType*/) {
}

void talkData::onBuySuccessed(const std::string& /*order*/) {}

void talkData::onReward(int /*amount*/, const std::string& /*reason*/) {}

void talkData::onPurchase(ITEM_ID /*item*/, int /*count*/, double /*price*/) {}

void talkData::onUseItem(ITEM_ID /*item*/, int /*count*/) {}

void talkData::onEventParam(const std::string& /*event*/) {}

void talkData::onEventParamCount(const std::string& /*event*/, const std::string& /*parameter*/) {}

void talkData::createItem(const std::string& /*item*/, const std::string& /*reason*/, const std::string& /*amount*/) {}

void talkData::useItem(const std::string& /*item*/, const std::string& /*reason*/, const std::string& /*amount*/) {}

void talkData::getStar(int /*level*/, int /*stars*/) {}
