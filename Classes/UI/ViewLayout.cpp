/*
 * Resolves slash-separated widget names against a layout tree that is loaded once, in the
 * constructor. The find templates of the header come down to lookUp, which tells the observer,
 * walks the name part by part, checks the kind of the widget it reached and logs a miss. The
 * observer is shared by every ViewLayout, while the file name and the root belong to one object.
 */
#include "UI/ViewLayout.h"

#include <algorithm>
#include <utility>

#include "UI/GameUtils.h"
#include "base/Log.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "ui/LoadingBar.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"
#include "ui/Widget.h"

namespace {

// A function-local static is built on first use, so an observer can be set during static
// initialisation too. It starts empty, and lookUp tests for that before calling it.
ViewLayout::LookupObserver& lookupObserver() {
    static ViewLayout::LookupObserver observer;
    return observer;
}

const char* kindName(eng::ui::WidgetKind kind) {
    using eng::ui::WidgetKind;
    switch (kind) {
    case WidgetKind::Layout:
        return "Layout";
    case WidgetKind::Button:
        return "Button";
    case WidgetKind::ImageView:
        return "ImageView";
    case WidgetKind::Text:
        return "Text";
    case WidgetKind::TextBMFont:
        return "TextBMFont";
    case WidgetKind::LoadingBar:
        return "LoadingBar";
    case WidgetKind::ScrollView:
        return "ScrollView";
    case WidgetKind::ListView:
        return "ListView";
    case WidgetKind::Widget:
        break;
    }
    return "Widget";
}

// Whether the widget can be used as that kind (as a cast would allow).
bool isOfKind(eng::ui::Widget* widget, eng::ui::WidgetKind kind) {
    using eng::ui::WidgetKind;
    // A widget kind without a case here falls through to the last return and then accepts any
    // non-null widget, so a new kind needs a case here and in kindName.
    switch (kind) {
    case WidgetKind::Layout:
        return dynamic_cast<eng::ui::Layout*>(widget) != nullptr;
    case WidgetKind::Button:
        return dynamic_cast<eng::ui::Button*>(widget) != nullptr;
    case WidgetKind::ImageView:
        return dynamic_cast<eng::ui::ImageView*>(widget) != nullptr;
    case WidgetKind::Text:
        return dynamic_cast<eng::ui::Text*>(widget) != nullptr;
    case WidgetKind::TextBMFont:
        return dynamic_cast<eng::ui::TextBMFont*>(widget) != nullptr;
    case WidgetKind::LoadingBar:
        return dynamic_cast<eng::ui::LoadingBar*>(widget) != nullptr;
    case WidgetKind::ScrollView:
        return dynamic_cast<eng::ui::ScrollView*>(widget) != nullptr;
    case WidgetKind::ListView:
        return dynamic_cast<eng::ui::ListView*>(widget) != nullptr;
    case WidgetKind::Widget:
        break;
    }
    return widget != nullptr;
}

}  // namespace

ViewLayout::ViewLayout(std::string file) : m_sFile(std::move(file)) {
    // The path is built from m_sFile because `file` has already been moved from. The root is held
    // as a plain pointer, so the tree must be kept alive elsewhere while lookups run.
    m_pRoot = GameUtils::getWidgetFromJsonFile(kFolder + m_sFile, false);
    if (m_pRoot == nullptr) {
        ENG_LOG_WARN("layout [%s%s] does not load", kFolder, m_sFile.c_str());
    }
}

// Replaces the previous observer; an empty function turns the reports off.
void ViewLayout::setLookupObserver(LookupObserver observer) { lookupObserver() = std::move(observer); }

eng::ui::Widget* ViewLayout::lookUp(const std::string& name, eng::ui::WidgetKind kind, bool required) const {
    // Told before the search, so that names are reported even when the layout did not load or the
    // widget is missing.
    if (lookupObserver()) {
        lookupObserver()(m_sFile, name, kind);
    }
    eng::ui::Widget* found = nullptr;
    // Each part of "A/B/C" is searched inside the widget found for the
    // part before it.
    found = m_pRoot;
    // For "A/B" the first pass takes "A" and sets begin to 2, the second takes "B" and sets it to
    // 4, past the size of 3, which ends the loop. A part that is not found ends it early with
    // null.
    for (size_t begin = 0; found != nullptr && begin <= name.size();) {
        const size_t slash = std::min(name.find('/', begin), name.size());
        found = eng::ui::Helper::seekWidgetByName(found, name.substr(begin, slash - begin));
        begin = slash + 1;
    }
    if (found != nullptr && isOfKind(found, kind)) {
        return found;
    }
    // Without a root the constructor has already logged the failure, so the lookups that follow
    // stay silent.
    if (required && m_pRoot != nullptr) {
        ENG_LOG_WARN("layout [%s]: no %s named [%s]", m_sFile.c_str(), kindName(kind), name.c_str());
    }
    return nullptr;
}
