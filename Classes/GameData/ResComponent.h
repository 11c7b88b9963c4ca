#pragma once
// The currency component: for now the two platform results it receives,
// the store purchase and its verification, each logged and kept as the
// last one until the economy grants gold and reports to its backend on
// them. Created on first use and kept for the run; main thread only.

#include <string>

class ResComponent {
public:
    // One result as the platform gave it.
    struct PlatformResult {
        bool received = false;
        bool ok = false;
        std::string text;  // the result JSON
    };

    static ResComponent* getInstance();

    ResComponent(const ResComponent&) = delete;
    ResComponent& operator=(const ResComponent&) = delete;

    // The store purchase's result ("channel", "coins", "ex", "orderID", and
    // "currency" on the carrier channel).
    void APP_buyCoin(bool ok, const std::string& result);
    // The purchase verification ("orderID", "msg").
    void paymentVertify(bool ok, const std::string& verification);

    const PlatformResult& getLastPurchase() const { return m_lastPurchase; }
    const PlatformResult& getLastVerification() const { return m_lastVerification; }

private:
    ResComponent() = default;

    PlatformResult m_lastPurchase;
    PlatformResult m_lastVerification;
};
