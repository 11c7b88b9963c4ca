#include <gtest/gtest.h>

#include "object/Map.h"
#include "object/PoolManager.h"
#include "object/Ref.h"
#include "object/Vector.h"
#include "support/TestSupport.h"

namespace eng {
namespace {

class Probe : public Ref {
public:
    static Probe* create() {
        auto* p = new Probe();
        p->autorelease();
        return p;
    }
    void tick(float dt) { last = dt; }
    float last = 0.0f;
};

class RefTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        m_baseline = Ref::liveObjectCount();
    }
    void TearDown() override {
        orbis::test::TestSupport::endTest();
        EXPECT_EQ(Ref::liveObjectCount(), m_baseline) << "objects leaked";
    }
    int64_t m_baseline = 0;
};

TEST_F(RefTest, FactoryResultIsHeldByThePoolUntilTheDrain) {
    Probe* p = Probe::create();
    EXPECT_EQ(p->getReferenceCount(), 1u);
    EXPECT_TRUE(PoolManager::getInstance()->contains(p));
    p->retain();
    PoolManager::getInstance()->drain();
    EXPECT_EQ(p->getReferenceCount(), 1u);
    EXPECT_FALSE(PoolManager::getInstance()->contains(p));
    const int64_t before = Ref::liveObjectCount();
    p->release();
    EXPECT_EQ(Ref::liveObjectCount(), before - 1);
}

TEST_F(RefTest, EachAutoreleaseIsMatchedByOneRelease) {
    auto* p = new Probe();
    p->retain();
    p->retain();
    p->autorelease();
    p->autorelease();
    EXPECT_EQ(p->getReferenceCount(), 3u);
    PoolManager::getInstance()->drain();
    EXPECT_EQ(p->getReferenceCount(), 1u);
    p->release();
}

TEST_F(RefTest, NewWithoutAutoreleaseStaysAtOne) {
    auto* p = new Probe();
    PoolManager::getInstance()->drain();
    PoolManager::getInstance()->drain();
    EXPECT_EQ(p->getReferenceCount(), 1u);
    p->release();
}

TEST_F(RefTest, RetainingArrayCountsThroughEveryOperation) {
    auto* a = new Probe();
    auto* b = new Probe();
    {
        Vector<Probe*> v;
        v.pushBack(a);
        v.insert(0, b);
        v.pushBack(a);
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_EQ(b->getReferenceCount(), 2u);
        EXPECT_EQ(v.at(0), b);
        EXPECT_EQ(v.back(), a);
        EXPECT_EQ(v.at(7), nullptr);
        {
            Vector<Probe*> copy = v;
            EXPECT_EQ(a->getReferenceCount(), 5u);
            EXPECT_EQ(b->getReferenceCount(), 3u);
        }
        EXPECT_EQ(a->getReferenceCount(), 3u);
        v.eraseObject(a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_TRUE(v.contains(a));
        v.erase(0);
        EXPECT_EQ(b->getReferenceCount(), 1u);
        EXPECT_EQ(v.size(), 1u);
        v.pushBack(b);
        v.clear();
        EXPECT_TRUE(v.empty());
        EXPECT_EQ(b->getReferenceCount(), 1u);
        v.pushBack(b);
        v.pushBack(nullptr);
        EXPECT_EQ(v.size(), 1u);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
}

TEST_F(RefTest, IteratingOverACopySurvivesErasureOfTheOriginal) {
    Vector<Probe*> v;
    for (int i = 0; i < 3; ++i) {
        v.pushBack(Probe::create());
    }
    PoolManager::getInstance()->drain();
    int visited = 0;
    const Vector<Probe*> snapshot = v;
    for (Probe* p : snapshot) {
        v.clear();  // would free p without the snapshot's reference
        p->tick(1.0f);
        EXPECT_EQ(p->getReferenceCount(), 1u);
        ++visited;
    }
    EXPECT_EQ(visited, 3);
}

TEST_F(RefTest, RetainingMapReleasesReplacedAndErasedValues) {
    auto* a = new Probe();
    auto* b = new Probe();
    {
        Map<std::string, Probe*> m;
        m.insert("k", a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        m.insert("k", b);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_EQ(m.at("k"), b);
        m.insert("j", a);
        m.erase("k");
        EXPECT_EQ(b->getReferenceCount(), 1u);
        EXPECT_EQ(m.at("k"), nullptr);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    b->release();
}

TEST_F(RefTest, SubclassMemberFunctionsAreStoredOnTheBase) {
    auto* p = new Probe();
    SEL_SCHEDULE sel = ENG_SCHEDULE_SELECTOR(Probe::tick);
    Ref* target = p;
    (target->*sel)(0.25f);
    EXPECT_FLOAT_EQ(p->last, 0.25f);
    p->release();
}

}  // namespace
}  // namespace eng
