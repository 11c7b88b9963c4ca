#pragma once
// The names of every view the game and the desktop host register, as the
// host's start enters them, in the registry's order. The registry is left
// empty again.

#include <string>
#include <vector>

#include "AppDelegate.h"
#include "BoardPreview.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"

inline std::vector<std::string> registeredViewNames() {
    AppDelegate::registerViews();
    Vesk_Mgr_DynamicView::registerType<BoardPreview>();
    std::vector<std::string> names;
    for (const auto& entry : *Vesk_Mgr_DynamicView::m_map_ViewCreateFunc) {
        names.push_back(entry.first);
    }
    Vesk_Mgr_DynamicView::release();
    return names;
}
