#pragma once
// The hold of a popup on a one-at-a-time flag of the shared UI helper: the
// popup raises the flag when it is built and gives it back when it closes,
// leaves the tree or goes, whichever comes first. Only a popup that raised
// the flag gives it back, so one made while another shows cannot lower the
// other's flag.

class PopupShownFlag {
public:
    PopupShownFlag() = default;
    ~PopupShownFlag() { release(); }
    PopupShownFlag(const PopupShownFlag&) = delete;
    PopupShownFlag& operator=(const PopupShownFlag&) = delete;

    // Sets the flag; held when it was not set before.
    void raise(bool& flag);
    // Clears the flag when held; then nothing more.
    void release();
    bool isHeld() const { return m_bHeld; }

private:
    bool* m_pFlag = nullptr;
    bool m_bHeld = false;
};
