/*
 * Remembers whether this object was the one that raised a shared flag.
 */
#include "UI/PopupShownFlag.h"

void PopupShownFlag::raise(bool& flag) {
    // Without this, raising a flag already held here would lose the hold and leave it set.
    release();
    m_pFlag = &flag;
    m_bHeld = !flag;
    flag = true;
}

void PopupShownFlag::release() {
    if (m_bHeld && m_pFlag != nullptr) {
        *m_pFlag = false;
    }
    m_bHeld = false;
}
