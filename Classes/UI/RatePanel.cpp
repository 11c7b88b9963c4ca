#include "UI/RatePanel.h"

#include "base/Log.h"

void RatePanel::showRatePanel() { ENG_LOG("RatePanel::showRatePanel: the rating panel is not built yet"); }
