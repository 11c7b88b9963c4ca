/*
 * Latches a flag so that only the first claim succeeds.
 */
#include "UI/ClosingGuard.h"

bool ClosingGuard::claim() {
    if (m_bClosed) {
        return false;
    }
    m_bClosed = true;
    return true;
}
