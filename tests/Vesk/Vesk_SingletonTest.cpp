// The singleton template, messages and the clamp helper.

#include <gtest/gtest.h>

#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_Singleton.h"
#include "object/PoolManager.h"

namespace {

// A singleton whose initialisation can be made to fail. Its static members count the constructions
// and keep the pointer that getInstance returns during onInit, so the test can check that the
// instance is already reachable there.
class Refusing : public Vesk_Singleton<Refusing, eng::Ref> {
public:
    static int constructed;
    static bool refuse;
    static Refusing* seenInOnInit;

    Refusing() { ++constructed; }
    bool onInit() override {
        seenInOnInit = getInstance();  // the object under construction
        return !refuse;
    }
};
int Refusing::constructed = 0;
bool Refusing::refuse = false;
Refusing* Refusing::seenInOnInit = nullptr;

TEST(SingletonTest, RefusedInitialisationKeepsNoInstanceAndTriesAgain) {
    // The counts of this run of the test only.
    Refusing::constructed = 0;
    Refusing::seenInOnInit = nullptr;
    Refusing::refuse = true;
    // The refused object was built once and then dropped, so the next getInstance builds a second
    // one. Later calls return that one without building again.
    EXPECT_EQ(Refusing::getInstance(), nullptr);
    EXPECT_FALSE(Refusing::hasInstance());
    EXPECT_EQ(Refusing::constructed, 1);

    Refusing::refuse = false;
    Refusing* instance = Refusing::getInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Refusing::constructed, 2);
    EXPECT_EQ(Refusing::seenInOnInit, instance);
    EXPECT_EQ(Refusing::getInstance(), instance);
    EXPECT_EQ(Refusing::constructed, 2);

    // The live object count shows that releasing destroys the object and does not merely forget
    // the pointer.
    const int64_t live = eng::Ref::liveObjectCount();
    Refusing::releaseInstance();
    EXPECT_EQ(eng::Ref::liveObjectCount(), live - 1);
    EXPECT_FALSE(Refusing::hasInstance());
    Refusing::releaseInstance();  // nothing left to release
}

TEST(MessageTest, IdsAreCutTo16Bits) {
    const struct {
        int id;
        int subId;
        uint16_t wantId;
        uint16_t wantSub;
    } cases[] = {
        {70000, -1, 4464, 65535},
        {1, 0, 1, 0},
        {65536, 65537, 0, 1},
        {-2, 128, 65534, 128},
    };
    for (const auto& c : cases) {
        Vesk_Message* m = Vesk_Message::create();
        EXPECT_EQ(m->getID(), 0);
        EXPECT_TRUE(m->getText().empty());
        m->setID(c.id, c.subId);
        EXPECT_EQ(m->m_nID, c.wantId) << c.id;
        EXPECT_EQ(m->m_nSubID, c.wantSub) << c.subId;
    }
    // The test does not release the created messages itself; draining the pool lets go of them.
    eng::PoolManager::getInstance()->drain();
}

TEST(BetweenTest, ClampsLowFirst) {
    EXPECT_EQ(vesk_between(5, 1, 3), 3);
    EXPECT_EQ(vesk_between(0, 1, 3), 1);
    EXPECT_EQ(vesk_between(2, 1, 3), 2);
    // The limits are reversed here. 2 is below the lower limit 3, so 3 is returned before the
    // upper limit is looked at; testing the upper limit first would give 1.
    EXPECT_EQ(vesk_between(2, 3, 1), 3);
}

}  // namespace
