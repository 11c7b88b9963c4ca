#pragma once
// One closing per popup. A popup's buttons, alerts and back key can all
// close it or pay from it, and its remove animation lasts a while; the
// first accepted action wins and every later one acts on nothing:
//   if (!m_closing.claim()) return;   // a second Buy during the exit
//   ... charge, then play the remove animation ...
// A handler that only reads (a tab switch, a refresh) asks isClosed().

class ClosingGuard {
public:
    // True for the first call only: the caller goes on to close or pay.
    bool claim();
    bool isClosed() const { return m_bClosed; }

private:
    bool m_bClosed = false;
};
