#pragma once
// The analytics facade: the callers' reporting calls stay in place, and
// every operation does nothing (the platform's own analytics go through the
// platform bridge).

#include <string>

using ITEM_ID = int;

class talkData {
public:
    // Created on first use, kept for the whole run.
    static talkData* getInstance();
    ~talkData();
    talkData(const talkData&) = delete;
    talkData& operator=(const talkData&) = delete;

    void startAccount();
    void setLevel(int level);
    void setAccountType(int type);
    void onLevelBegin(const std::string& level);
    void onLevelCompleted(const std::string& level);
    void onLevelFailed(const std::string& level, const std::string& reason);
    void onBuyRequest(const std::string& order, const std::string& item, double amount, const std::string& currency,
                      double virtualAmount, const std::string& payType);
    void onBuySuccessed(const std::string& order);
    void onReward(int amount, const std::string& reason);
    void onPurchase(ITEM_ID item, int count, double price);
    void onUseItem(ITEM_ID item, int count);
    void onEventParam(const std::string& event);
    void onEventParamCount(const std::string& event, const std::string& parameter);
    void createItem(const std::string& item, const std::string& reason, const std::string& amount);
    void useItem(const std::string& item, const std::string& reason, const std::string& amount);
    void getStar(int level, int stars);

private:
    talkData() = default;
};
