#pragma once
// One text panel of a guide step: its place in percent of the overlay, in
// portrait and in landscape (both landscape values 0: the portrait place
// serves), its text key and its button key in the language section
// "guide" ("0": no button).

#include <string>

class Guide_Text {
public:
    bool hasButton() const { return m_sButton != "0"; }

    float m_fPortraitX = 0.0f;
    float m_fPortraitY = 0.0f;
    float m_fParam1 = 0.0f;  // read and kept; nothing depends on it
    float m_fParam2 = 0.0f;  // read and kept; nothing depends on it
    float m_fLandscapeX = 0.0f;
    float m_fLandscapeY = 0.0f;
    std::string m_sText;
    std::string m_sButton;
};
