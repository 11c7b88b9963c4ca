#pragma once
// One pointer image of a guide step: a picture (kind 0) or an animated
// armature (any other kind; kind 1 also narrows the overlay's touch filter
// to the image's target). With a target (a board cell or a named screen
// element) the portrait values are offsets in points from the target's
// centre; without one they are percent of the overlay, and so are the
// landscape values (both 0: the portrait values serve).

#include <string>

class Guide_Image {
public:
    static constexpr int kKindPicture = 0;
    static constexpr int kKindNarrowing = 1;

    int m_nKind = 0;
    int m_nPortraitX = 0;
    int m_nPortraitY = 0;
    int m_nLandscapeX = 0;
    int m_nLandscapeY = 0;
    int m_nCellX = -1;        // board column pointed at; -1 = none
    int m_nCellY = -1;        // board row pointed at; -1 = none
    std::string m_sMaskName;  // screen element pointed at; "" = none
    std::string m_sImage;     // picture name without ".png", or the armature's name
};
