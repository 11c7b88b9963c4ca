#pragma once
// Set-up of the store purchase tests: the player-state fixture (scratch
// folders, manual clock, recording bus, a new player with 10 gold and 5
// lives) with the store, the payment backend and the waiting dialog
// replaced by recorders, the purchase state read from this test's writable
// directory, and the user name "ann".

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/PaymentRecordFile.h"
#include "GameData/ResComponent.h"
#include "GameData/Tool.h"
#include "PlayerStateFixture.h"
#include "platform/UserDefault.h"

class PurchaseFixture : public PlayerStateFixture {
protected:
    // One call of the payment backend, kept until the test answers it.
    struct BackendCall {
        std::string function;
        std::string body;
        DataComponent::BackendCallback callback;
    };

    void SetUp() override {
        PlayerStateFixture::SetUp();
        ResComponent::StoreHooks hooks;
        hooks.payToBuyCoin = [this](int money, const std::string& id, const std::string& ex, int channel, int rate) {
            m_vStore.push_back("pay " + std::to_string(money) + " " + id + " " + ex + " " + std::to_string(channel) +
                               " " + std::to_string(rate));
        };
        hooks.onPay = [this](double gameCoins, double money, int channel) {
            m_vStore.push_back("onPay " + number(gameCoins) + " " + number(money) + " " + std::to_string(channel));
        };
        hooks.productIds = {"p1", "p2", "p3", "p4", "p5"};
        ResComponent::setStoreHooks(hooks);
        DataComponent::setCustomNetSender(
            [this](const std::string& function, const std::string& body, const DataComponent::BackendCallback& done) {
                m_vCalls.push_back({function, body, done});
            });
        GameData::setWaitDialogHost({[this](float seconds) { m_vDialog.push_back("show " + number(seconds)); },
                                     [this] { m_vDialog.push_back("remove"); }});
        res()->reloadPurchases();
        state()->setUserName("ann");
        bus().clear();
        log().clear();
    }

    void TearDown() override {
        ResComponent::setStoreHooks({});
        DataComponent::setCustomNetSender(nullptr);
        GameData::setWaitDialogHost({});
        PlayerStateFixture::TearDown();
    }

    // A successful purchase result from the store.
    static void purchase(const std::string& result) { res()->APP_buyCoin(true, result); }
    // A store result of pack `pack` for an order.
    static std::string storeResult(const std::string& order, int pack, int coins) {
        return R"({"channel":"google","coins":)" + std::to_string(coins) + R"(,"ex":")" + std::to_string(pack) +
               R"(","orderID":")" + order + "\"}";
    }
    // The first purchase done, so that later ones credit their own gold.
    void firstPurchaseDone() {
        purchase(storeResult("first", 1, 10));
        answerAll(true, R"({"order":"first"})");
        m_vCalls.clear();
        m_vStore.clear();
        m_vDialog.clear();
        bus().clear();
        log().clear();
    }

    // The bodies sent to one backend function, in order.
    std::vector<std::string> bodiesOf(const std::string& function) const {
        std::vector<std::string> bodies;
        for (const BackendCall& call : m_vCalls) {
            if (call.function == function) {
                bodies.push_back(call.body);
            }
        }
        return bodies;
    }
    // Answers every call waiting so far, oldest first, and forgets them.
    void answerAll(bool ok, const std::string& reply) {
        std::vector<BackendCall> calls;
        calls.swap(m_vCalls);
        for (const BackendCall& call : calls) {
            if (call.callback) {
                call.callback(ok, reply);
            }
        }
    }
    // The payloads of one notification, each with "!" when it was
    // delivered at once.
    std::vector<std::string> posted(const std::string& name) const {
        std::vector<std::string> payloads;
        for (const RecordingBus::Post& post : const_cast<PurchaseFixture*>(this)->bus().postsOf(name)) {
            payloads.push_back(post.payload + (post.immediate ? "!" : ""));
        }
        return payloads;
    }

    // The bytes of a file of the writable directory; empty when missing.
    std::string fileBytes(const std::string& name) const {
        std::ifstream in(writable() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The records "payment.txt" holds now.
    std::vector<std::string> storedRecords() const {
        const std::string bytes = fileBytes(ResComponent::kPaymentFile);
        return PaymentRecordFile::parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).texts;
    }
    // The files of the writable directory whose names start with `prefix`.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(writable())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) {
                names.push_back(name);
            }
        }
        return names;
    }
    int toolCount(int id) {
        const Tool* tool = tools()->getToolFromUserData(id);
        return tool != nullptr ? tool->m_nCount : 0;
    }

    // A number as the recorders write it: up to two decimals, no trailing
    // zeros.
    static std::string number(double value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", value);
        std::string out = text;
        out.erase(out.find_last_not_of('0') + 1);
        if (!out.empty() && out.back() == '.') {
            out.pop_back();
        }
        return out;
    }

    std::vector<std::string> m_vStore;
    std::vector<BackendCall> m_vCalls;
    std::vector<std::string> m_vDialog;
};
