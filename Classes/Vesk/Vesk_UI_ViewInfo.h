#pragma once
// One queued screen change of the root layer.

#include <string>

struct Vesk_UI_ViewInfo {
    std::string m_sName;
    std::string m_sParameter;
    float m_fDelay = 0.0f;  // seconds left
};
