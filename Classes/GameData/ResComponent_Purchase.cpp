// Gold bought in the platform's store: the packs, the purchase request, the
// purchase result with its credit and the first-purchase reward, and the
// store's verification report.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "GameData/GameData.h"
#include "GameData/LifeComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/ToolComponent.h"
#include "GameData/talkData.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "platform/UserDefault.h"

namespace {

ResComponent::StoreHooks& storeHooks() {
    static ResComponent::StoreHooks s_hooks;
    return s_hooks;
}

const char* const kCarrierChannel = "blue_pay";
// The whole baht of a carrier purchase buy 2 gold per 7.
constexpr int64_t kGoldPerBaht = 2;
constexpr int64_t kBahtPerGold = 7;
// The first purchase credits this much whatever was bought.
constexpr int kFirstPurchaseGold = 100;
// The first-purchase reward: lives, and units of tool 3.
constexpr int kRewardLives = 5;
constexpr int kRewardTool = 3;
constexpr unsigned int kRewardToolCount = 3;

bool inPacks(int pack) { return pack >= 1 && pack <= BuyCoinNum::kPacks; }

// A member of the JSON type the result is read with; another type counts
// as absent.
const rapidjson::Value* textMember(const rapidjson::Value& object, const char* name) {
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsString() ? &found->value : nullptr;
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() ? &found->value : nullptr;
}

// The pack "ex" names: 1 to 5 written as a decimal integer; 0 otherwise.
int packOf(const rapidjson::Value& result) {
    const rapidjson::Value* ex = textMember(result, "ex");
    if (ex == nullptr) {
        return 0;
    }
    std::string digits(ex->GetString(), ex->GetStringLength());
    if (!digits.empty() && digits[0] == '+') {
        digits.erase(0, 1);
    }
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos || digits.size() - first != 1) {
        return 0;
    }
    const int pack = digits[first] - '0';
    return inPacks(pack) ? pack : 0;
}

}  // namespace

void ResComponent::setStoreHooks(StoreHooks hooks) { storeHooks() = std::move(hooks); }

int ResComponent::getBuyCoinNum(int pack) const { return inPacks(pack) ? m_buyCoinNum.m_nGold[pack - 1] : 0; }

std::string ResComponent::getBuyCoinType(int pack) const {
    const std::vector<std::string>& ids = storeHooks().productIds;
    return inPacks(pack) && static_cast<size_t>(pack) <= ids.size() ? ids[static_cast<size_t>(pack - 1)]
                                                                    : std::string();
}

float ResComponent::getCoinNeedMoney(int pack) const {
    return inPacks(pack) ? m_coinNeedMoney.m_fDollars[pack - 1] : 0.0f;
}

bool ResComponent::buyCoin(int pack, int channel) {
    const std::string id = getBuyCoinType(pack);
    if (id.empty()) {
        ENG_LOG("buyCoin: no store product for pack[%d]", pack);
        return false;
    }
    if (storeHooks().payToBuyCoin) {
        storeHooks().payToBuyCoin(getBuyCoinNum(pack), id, std::to_string(pack), channel, 100);
    }
    showWaitDlg(10.0f);
    return true;
}

std::string ResComponent::orderOf(const rapidjson::Value& result) {
    const rapidjson::Value* order = textMember(result, "orderID");
    return order != nullptr ? std::string(order->GetString(), order->GetStringLength()) : std::string();
}

void ResComponent::APP_buyCoin(bool ok, const std::string& result) {
    removeWaitDlg();
    rapidjson::Document document;
    const bool isObject = Vesk_Helper::json_readFromString(result, document) && document.IsObject();
    // The order the result is kept and confirmed under: the store's own
    // id, or one the game makes when that id cannot be kept.
    const std::string order = isObject ? orderKeyOf(document, result) : std::string();
    // The text can hold the store's receipt: only the flag and the order
    // are logged.
    ENG_LOG("充值结果返回：%d--%s", ok ? 1 : 0, order.c_str());
    if (!ok) {
        return;
    }
    if (!isObject) {
        ENG_LOG_WARN("the purchase result is not a JSON object: nothing credited or recorded");
        return;
    }
    if (isOrderKnown(order)) {
        ENG_LOG_WARN("the purchase of order %s was handled already: nothing credited or recorded", order.c_str());
        return;
    }
    const char* fault = orderIdFault(document);
    if (fault != nullptr) {
        ENG_LOG_WARN("the purchase result's \"orderID\" is %s: kept and credited once under the order %s", fault,
                     order.c_str());
        const auto found = document.FindMember("orderID");
        rapidjson::Value key(order.data(), static_cast<rapidjson::SizeType>(order.size()), document.GetAllocator());
        if (found != document.MemberEnd()) {
            found->value = key;
        } else {
            document.AddMember("orderID", key, document.GetAllocator());
        }
    }
    {
        // The record, the credit with the first-purchase reward and flag,
        // and the order's handled mark are written together.
        SaveStep step;
        handlePurchase(document, fault != nullptr ? JsonGetString(document) : result, order);
    }
    // The backend hears of the record once it is on disk.
    startUpdatePayment();
}

void ResComponent::handlePurchase(rapidjson::Document& document, const std::string& text, const std::string& order) {
    const rapidjson::Value* channel = textMember(document, "channel");
    const bool carrier =
        channel != nullptr && std::string(channel->GetString(), channel->GetStringLength()) == kCarrierChannel;
    talkData* analytics = talkData::getInstance();
    bool credit = false;
    int gold = 0;
    int pack = 0;
    std::string record;
    if (!carrier) {
        pack = packOf(document);
        if (pack != 0) {
            credit = true;
            gold = isFirstCharge() ? getBuyCoinNum(pack) : kFirstPurchaseGold;
            const rapidjson::Value* coins = member(document, "coins");
            if (coins != nullptr && coins->IsInt64() && coins->GetInt64() != getBuyCoinNum(pack)) {
                ENG_LOG_WARN("order %s: \"coins\" %lld differs from the %d gold of pack %d, which is credited",
                             order.c_str(), static_cast<long long>(coins->GetInt64()), getBuyCoinNum(pack), pack);
            }
        } else {
            ENG_LOG_WARN("order %s names no gold pack: recorded, nothing credited", order.c_str());
        }
        record = text;
    } else {
        const rapidjson::Value* currency = member(document, "currency");
        const bool paid = currency != nullptr && currency->IsNumber() && std::isfinite(currency->GetDouble()) &&
                          currency->GetDouble() > 0.0;
        const double whole = paid ? std::trunc(currency->GetDouble()) : 0.0;
        char baht[400];
        std::snprintf(baht, sizeof baht, "%.0f", whole);
        rapidjson::Value ex(baht, document.GetAllocator());
        const auto found = document.FindMember("ex");
        if (found != document.MemberEnd()) {
            found->value = ex;
        } else {
            document.AddMember("ex", ex, document.GetAllocator());
        }
        if (paid) {
            credit = true;
            // Far above the cap either way; the bound keeps the product in range.
            const int64_t gained =
                whole < 1e12 ? static_cast<int64_t>(whole) * kGoldPerBaht / kBahtPerGold : kBalanceCap;
            gold = isFirstCharge() ? static_cast<int>(std::min<int64_t>(gained, kBalanceCap)) : kFirstPurchaseGold;
        } else {
            ENG_LOG_WARN("carrier order %s has no amount above 0: recorded, nothing credited", order.c_str());
        }
        record = JsonGetString(document);
    }

    // The record reaches the backend as UTF-8 JSON whatever bytes the store
    // put in it.
    record = storableRecord(eng::Utf8::wellFormed(record), document);
    if (record.empty()) {
        ENG_LOG_ERROR("the purchase result of order %s is too long to keep even in short: not handled", order.c_str());
        return;
    }
    if (credit && static_cast<int64_t>(getMoney()) + gold >= kBalanceCap) {
        ENG_LOG_WARN("order %s: %d gold would pass the cap: recorded, nothing credited", order.c_str(), gold);
        credit = false;
    }
    addPaymentRecord(record);
    if (!carrier) {
        // The price in whole cents, as the store charges it.
        const double dollars = std::round(static_cast<double>(getCoinNeedMoney(pack)) * 100.0) / 100.0;
        if (storeHooks().onPay) {
            storeHooks().onPay(credit ? gold : 0, dollars, 0);
        }
    }
    if (credit) {
        const std::string reason = carrier ? (isFirstCharge() ? "BluePay充值" : "BluePay充值--首冲")
                                           : (isFirstCharge() ? "货币商店购买" : "首冲购买");
        analytics->createItem("金币", reason, std::to_string(gold));
        const std::string buyOrder = std::to_string(getRandomInt(0, 1000));
        if (carrier) {
            analytics->onBuyRequest(buyOrder, "泰铢", gold, "THB", gold, "Bluepay");
        } else {
            analytics->onBuyRequest(buyOrder, std::to_string(pack) + "号产品", getCoinNeedMoney(pack), "USD", gold,
                                    "正常支付");
        }
        analytics->onBuySuccessed(buyOrder);
        creditPurchase(gold);
    }
    rememberOrder(order);
}

void ResComponent::creditPurchase(int gold) {
    postNotify("game_notice_buy_money_success", "1_" + std::to_string(gold), true);
    AddMoney(static_cast<unsigned int>(gold));
    getFirstChargeReward(gold);
    GameData* state = GameData::getInstance();
    state->saveUserDataLocal();
    state->flushUserData();
}

bool ResComponent::getFirstChargeReward(int gold) {
    if (isFirstCharge()) {
        return false;
    }
    // The reward, the flag and the record go together.
    SaveStep step;
    m_bFirstCharge = true;
    m_bFirstChargeLoaded = true;
    LifeComponent::getInstance()->addManyLife(kRewardLives);
    ToolComponent::getInstance()->AddTool(kRewardTool, kRewardToolCount);
    talkData::getInstance()->createItem("生命", "首冲奖励", std::to_string(kRewardLives));
    talkData::getInstance()->createItem("3号道具(步数+5)", "首冲奖励", std::to_string(kRewardToolCount));
    GameData* state = GameData::getInstance();
    state->saveUserDataLocal();
    eng::UserDefault::getInstance()->setBoolForKey(kFirstChargeKey, true);
    eng::UserDefault::getInstance()->flush();
    state->setAwardInfo("1|" + std::to_string(gold) + "|8|" + std::to_string(kRewardLives) + "|7|" +
                        std::to_string(kRewardToolCount));
    postNotify("notify_get_first_recharge", "1", true);
    return true;
}

void ResComponent::paymentVertify(bool ok, const std::string& result) {
    rapidjson::Document document;
    const bool isObject = Vesk_Helper::json_readFromString(result, document) && document.IsObject();
    const char* fault = isObject ? orderIdFault(document) : "missing";
    // An id that cannot be kept is reported under the order the purchase
    // was kept under.
    const bool named = fault == nullptr || (std::strcmp(fault, "missing") != 0 && std::strcmp(fault, "empty") != 0);
    const std::string order = named ? orderKeyOf(document, result) : std::string();
    // The text can hold the store's receipt: only the order is logged.
    ENG_LOG("-------收到验证信息:%s", order.c_str());
    if (order.empty()) {
        return;
    }
    const rapidjson::Value* msg = textMember(document, "msg");
    rapidjson::Document body;
    body.SetObject();
    auto& allocator = body.GetAllocator();
    body.AddMember("vertifyRet", ok, allocator);
    body.AddMember("orderID", rapidjson::Value(order.data(), static_cast<rapidjson::SizeType>(order.size()), allocator),
                   allocator);
    rapidjson::Value info(rapidjson::kStringType);
    if (msg != nullptr) {
        info.SetString(msg->GetString(), msg->GetStringLength(), allocator);
    }
    body.AddMember("vertifyInfo", info, allocator);
    sendPaymentReport("paymentVertify", body,
                      [this](bool replied, const std::string& reply) { NET_paymentVertify(replied, reply); });
}

void ResComponent::NET_paymentVertify(bool ok, const std::string& reply) {
    ENG_LOG("-------收到验证Server端的回调:%d, %zu bytes", ok ? 1 : 0, reply.size());
}
