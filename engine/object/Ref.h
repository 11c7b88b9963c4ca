#pragma once
// Reference counting for every engine object. A new object starts at count
// 1; release() at count 1 deletes it. autorelease() hands one reference to
// the autorelease pool, which the frame loop drains once per frame.
//
// Ref is the first, non-virtual base of every engine class, so a member
// function of any subclass can be stored as a pointer to a member of Ref
// (see the selector types below).

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

class Node;

class Ref {
public:
    virtual ~Ref();

    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Queues one release for the next drain of the autorelease pool.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

    // Number of Ref objects alive in the process (leak tests).
    static int64_t liveObjectCount();

protected:
    Ref();

private:
    unsigned int m_referenceCount = 1;
};

// Member-function pointers, stored on the base class.
using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncO = void (Ref::*)(Ref*);

}  // namespace eng

// Converts &Class::method to the selector type of the base.
#define ENG_SCHEDULE_SELECTOR(method) static_cast<::eng::SEL_SCHEDULE>(&method)
#define ENG_CALLFUNC_SELECTOR(method) static_cast<::eng::SEL_CallFunc>(&method)
#define ENG_CALLFUNCN_SELECTOR(method) static_cast<::eng::SEL_CallFuncN>(&method)
#define ENG_CALLFUNCO_SELECTOR(method) static_cast<::eng::SEL_CallFuncO>(&method)
