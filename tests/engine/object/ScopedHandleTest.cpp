/*
 * Pins down when a scoped handle runs its remover: once at scope exit, reset or being overwritten
 * by a move, and not at all after dismiss. Each remover bumps a counter captured by reference, so
 * the tests read plain counts to see when it ran.
 */
#include "object/ScopedHandle.h"

#include <gtest/gtest.h>

#include <utility>

namespace eng {
namespace {

TEST(ScopedHandle, TheRegistrationIsUndoneOnceWhenTheHandleGoes) {
    int removed = 0;
    {
        ScopedHandle handle([&removed] { ++removed; });
        EXPECT_TRUE(handle.isActive());
        EXPECT_EQ(removed, 0);
    }
    EXPECT_EQ(removed, 1);

    ScopedHandle handle([&removed] { ++removed; });
    handle.reset();
    EXPECT_EQ(removed, 2);
    EXPECT_FALSE(handle.isActive());
    handle.reset();
    EXPECT_EQ(removed, 2);
}

TEST(ScopedHandle, MovingHandsTheRegistrationOver) {
    int first = 0;
    int second = 0;
    {
        ScopedHandle a([&first] { ++first; });
        ScopedHandle b(std::move(a));
        EXPECT_FALSE(a.isActive());  // NOLINT(bugprone-use-after-move): the moved-from state is under test
        EXPECT_TRUE(b.isActive());
        ScopedHandle c([&second] { ++second; });
        // c's own registration is undone at once; it then owns a's.
        c = std::move(b);
        EXPECT_EQ(second, 1);
        EXPECT_EQ(first, 0);
        // The reference makes the next line a self-move. An assignment that undid its target's
        // registration first would raise first to 1 here and leave c inactive.
        ScopedHandle& same = c;
        c = std::move(same);
        EXPECT_TRUE(c.isActive());
        EXPECT_EQ(first, 0);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(ScopedHandle, DismissKeepsTheRegistration) {
    int removed = 0;
    {
        ScopedHandle handle([&removed] { ++removed; });
        handle.dismiss();
        EXPECT_FALSE(handle.isActive());
    }
    ScopedHandle empty;
    EXPECT_FALSE(empty.isActive());
    empty.reset();
    EXPECT_EQ(removed, 0);
}

TEST(ScopedHandle, ARemoverThatReachesItsHandleAgainRunsOnce) {
    // Removing a listener may destroy the object that holds the handle.
    int removed = 0;
    // The remover captures this pointer by reference, so it sees the address assigned after
    // construction. That assignment must come before reset, or the remover would dereference null.
    ScopedHandle* self = nullptr;
    ScopedHandle handle([&] {
        ++removed;
        self->reset();
    });
    self = &handle;
    handle.reset();
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(handle.isActive());
}

}  // namespace
}  // namespace eng
