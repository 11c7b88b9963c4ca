/*
 * Pins down reference counting: the count an object starts with, what a drain of the pool takes
 * away, and how the containers and RefPtr add and give back references. Many tests keep the
 * reference that came with new, which lets them read the count after a container or handle has let
 * go, and release it last. The fixture compares the number of live objects before and after, so an
 * unbalanced retain fails the test that made it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "object/Map.h"
#include "object/PoolManager.h"
#include "object/Ref.h"
#include "object/RefPtr.h"
#include "object/Vector.h"
#include "support/TestSupport.h"

namespace eng {
namespace {

class Probe : public Ref {
public:
    // The caller gets a pointer it does not own: the count is 1 and the pool owes the matching
    // release, so it must be retained to outlive the next drain.
    static Probe* create() {
        auto* p = new Probe();
        p->autorelease();
        return p;
    }
    void tick(float dt) { last = dt; }
    float last = 0.0f;
};

// The baseline is read after beginTest and compared after endTest, so objects a test makes must be
// gone by then, whatever was alive before it.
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
    // The count goes to 2 here, so the drain takes it back to 1 instead of freeing p.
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
    // Autorelease leaves the count at 3 and only promises a release. The object is in the pool
    // twice, so the drain takes off two.
    p->autorelease();
    p->autorelease();
    EXPECT_EQ(p->getReferenceCount(), 3u);
    PoolManager::getInstance()->drain();
    EXPECT_EQ(p->getReferenceCount(), 1u);
    p->release();
}

TEST_F(RefTest, NewWithoutAutoreleaseStaysAtOne) {
    auto* p = new Probe();
    // A drain releases what was handed to the pool, and p never was.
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
        // The array is now b, a, a. A repeated object is retained once per slot: a has 1 + 2
        // references, b has 1 + 1.
        v.pushBack(a);
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_EQ(b->getReferenceCount(), 2u);
        EXPECT_EQ(v.at(0), b);
        EXPECT_EQ(v.back(), a);
        EXPECT_EQ(v.at(7), nullptr);
        {
            // The copy retains per slot as well: a gains two and b one, and both are given back
            // when the copy ends.
            Vector<Probe*> copy = v;
            EXPECT_EQ(a->getReferenceCount(), 5u);
            EXPECT_EQ(b->getReferenceCount(), 3u);
        }
        EXPECT_EQ(a->getReferenceCount(), 3u);
        // Removes one occurrence, not all: a drops from 3 to 2 and is still in the array.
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
        // Null is ignored, so the size stays 1.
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
    // After the drain the array holds the sole reference to each probe.
    PoolManager::getInstance()->drain();
    int visited = 0;
    // Brings the probes to 2. The first clear in the loop takes them to 1, and later rounds clear
    // an empty array, so the count stays 1.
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
        // Replacing the value under "k" releases a, from 2 to 1, and retains b.
        m.insert("k", b);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_EQ(m.at("k"), b);
        m.insert("j", a);
        m.erase("k");
        EXPECT_EQ(b->getReferenceCount(), 1u);
        // A missing key gives null. The map still holds a under "j" and releases it when the block
        // ends.
        EXPECT_EQ(m.at("k"), nullptr);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    b->release();
}

TEST_F(RefTest, SubclassMemberFunctionsAreStoredOnTheBase) {
    auto* p = new Probe();
    // The selector has the type of a member of Ref though tick belongs to Probe. Calling it
    // through a Ref pointer is valid because the object really is a Probe.
    SEL_SCHEDULE sel = ENG_SCHEDULE_SELECTOR(Probe::tick);
    Ref* target = p;
    (target->*sel)(0.25f);
    EXPECT_FLOAT_EQ(p->last, 0.25f);
    p->release();
}

// Runs a function from its destructor.
class Watched : public Ref {
public:
    Watched() = default;
    ~Watched() override {
        // Calling an empty std::function throws, and an exception leaving a destructor ends the
        // program, so objects without a callback need this check.
        if (onDestroy) {
            onDestroy();
        }
    }
    std::function<void()> onDestroy;
};

class WatchedDerived : public Watched {};

using RefPtrTest = RefTest;

// Two objects x and y at count 1 (held by the test), two handles a = x and
// b = y; each case does one operation and gives the counts and pointers after.
struct HandleCase {
    const char* name;
    std::function<void(RefPtr<Watched>& a, RefPtr<Watched>& b, Watched* x, Watched* y)> op;
    // Counts are read while a and b are still alive and include the test's own reference, so an
    // untouched object stands at 2.
    unsigned int xCount;
    unsigned int yCount;
    // 'x', 'y' or '0' (null) for a and b after the operation.
    char a;
    char b;
};

TEST_F(RefPtrTest, EachOperationHoldsExactlyOneReferencePerHandle) {
    const std::vector<HandleCase> cases = {
        {"nothing", [](RefPtr<Watched>&, RefPtr<Watched>&, Watched*, Watched*) {}, 2, 2, 'x', 'y'},
        {"copy construct",
         [](RefPtr<Watched>& a, RefPtr<Watched>& b, Watched*, Watched*) {
             // c takes x to 3, the assignment takes it to 4 and y down to 1, and the end of c
             // leaves x at 3.
             RefPtr<Watched> c(a);
             b = c;
         },
         3, 1, 'x', 'x'},
        {"copy assign", [](RefPtr<Watched>& a, RefPtr<Watched>& b, Watched*, Watched*) { a = b; }, 1, 3, 'y', 'y'},
        {"self copy assign",
         [](RefPtr<Watched>& a, RefPtr<Watched>&, Watched*, Watched*) {
             RefPtr<Watched>& same = a;
             a = same;
         },
         2, 2, 'x', 'y'},
        {"move construct",
         [](RefPtr<Watched>& a, RefPtr<Watched>&, Watched*, Watched* y) {
             // c takes over the reference to x without touching the count. The reset brings y to
             // 3, and the end of c drops x to 1.
             RefPtr<Watched> c(std::move(a));
             EXPECT_EQ(a, nullptr);  // NOLINT(bugprone-use-after-move): the moved-from state is under test
             a.reset(y);
         },
         1, 3, 'y', 'y'},
        {"move assign releases the old object",
         [](RefPtr<Watched>& a, RefPtr<Watched>& b, Watched*, Watched*) { a = std::move(b); }, 1, 2, 'y', '0'},
        {"self move assign",
         [](RefPtr<Watched>& a, RefPtr<Watched>&, Watched*, Watched*) {
             // A move that takes the pointer and then empties its source would leave a null here,
             // since both are one handle.
             RefPtr<Watched>& same = a;
             a = std::move(same);
         },
         2, 2, 'x', 'y'},
        {"reset to the same object", [](RefPtr<Watched>& a, RefPtr<Watched>&, Watched* x, Watched*) { a.reset(x); }, 2,
         2, 'x', 'y'},
        {"reset to another", [](RefPtr<Watched>& a, RefPtr<Watched>&, Watched*, Watched* y) { a.reset(y); }, 1, 3, 'y',
         'y'},
        {"reset to null", [](RefPtr<Watched>& a, RefPtr<Watched>&, Watched*, Watched*) { a.reset(); }, 1, 2, '0', 'y'},
        {"assign null", [](RefPtr<Watched>&, RefPtr<Watched>& b, Watched*, Watched*) { b = nullptr; }, 2, 1, 'x', '0'},
        {"swap", [](RefPtr<Watched>& a, RefPtr<Watched>& b, Watched*, Watched*) { a.swap(b); }, 2, 2, 'y', 'x'},
        {"detach keeps the reference",
         [](RefPtr<Watched>& a, RefPtr<Watched>&, Watched* x, Watched*) {
             // detach gives up the pointer with its reference still counted, and adopt takes it
             // over without a retain. Building a handle from the raw pointer instead would leave x
             // at 3.
             Watched* held = a.detach();
             EXPECT_EQ(held, x);
             a = RefPtr<Watched>::adopt(held);
         },
         2, 2, 'x', 'y'},
        {"a temporary copy comes and goes",
         [](RefPtr<Watched>& a, RefPtr<Watched>&, Watched*, Watched*) {
             EXPECT_EQ(RefPtr<Watched>(a)->getReferenceCount(), 3u);
         },
         2, 2, 'x', 'y'},
    };
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* x = new Watched();
        auto* y = new Watched();
        {
            // A handle built from a raw pointer retains, so x and y go from 1 to 2.
            RefPtr<Watched> a(x);
            RefPtr<Watched> b(y);
            c.op(a, b, x, y);
            EXPECT_EQ(x->getReferenceCount(), c.xCount);
            EXPECT_EQ(y->getReferenceCount(), c.yCount);
            const auto pointee = [x, y](char which) -> Watched* {
                return which == 'x' ? x : which == 'y' ? y : nullptr;
            };
            EXPECT_EQ(a.get(), pointee(c.a));
            EXPECT_EQ(b.get(), pointee(c.b));
            EXPECT_EQ(static_cast<bool>(a), c.a != '0');
        }
        // The handles are gone: only the test's own references are left.
        EXPECT_EQ(x->getReferenceCount(), 1u);
        EXPECT_EQ(y->getReferenceCount(), 1u);
        x->release();
        y->release();
    }
}

TEST_F(RefPtrTest, TheLastHandleDeletesAnAdoptedObject) {
    const int64_t before = Ref::liveObjectCount();
    // adopt takes over the 1 that comes with new, so no release by the test is needed; the copy
    // makes it 2, and the two handles going away bring it to 0.
    RefPtr<Watched> only = RefPtr<Watched>::adopt(new Watched());
    EXPECT_EQ(only->getReferenceCount(), 1u);
    RefPtr<Watched> copy = only;
    only = nullptr;
    EXPECT_EQ(Ref::liveObjectCount(), before + 1);
    copy.reset();
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(RefPtrTest, ReplacingAnObjectStoresTheNewOneBeforeTheOldGoes) {
    // The old object's destructor may look at the handle (a node's user
    // object that reaches back): it must find the new object already there.
    RefPtr<Watched> handle = RefPtr<Watched>::adopt(new Watched());
    auto* next = new Watched();
    Watched* seen = nullptr;
    // Runs inside the reset below, while the old object is being deleted, and records what the
    // handle points to at that moment.
    handle->onDestroy = [&handle, &seen] { seen = handle.get(); };
    handle.reset(next);
    EXPECT_EQ(seen, next);
    // One reference from new and one from the handle; the handle's own goes at the end of the
    // scope.
    EXPECT_EQ(next->getReferenceCount(), 2u);
    next->release();
}

TEST_F(RefPtrTest, AHandleOfTheDerivedClassConvertsToOneOfTheBase) {
    auto* d = new WatchedDerived();
    RefPtr<WatchedDerived> derived(d);
    RefPtr<Watched> base = derived;
    RefPtr<Ref> root(std::move(derived));
    EXPECT_EQ(derived, nullptr);  // NOLINT(bugprone-use-after-move): the moved-from state is under test
    // d itself, base and root make 3. The conversion by copy added a reference, while the one by
    // move passed on the reference derived had.
    EXPECT_EQ(d->getReferenceCount(), 3u);
    EXPECT_TRUE(base == d);
    EXPECT_TRUE(root == base);
    EXPECT_TRUE(static_cast<const Ref*>(d) == root);
    base = nullptr;
    root = nullptr;
    EXPECT_EQ(d->getReferenceCount(), 1u);
    d->release();
}

}  // namespace
}  // namespace eng
