#pragma once
// A screen's layout file and the widgets the screen finds in it.
//
// The file is read from the layout folder ("layouts/" through the search
// paths, so the writable directory comes first). A widget the screen asks
// for that is missing, or of another kind than it asks for, gives one log
// line naming the file, the kind and the name, and a null result: a screen
// works with what its layout holds and never touches a widget it did not
// find. Every lookup is also told to the lookup observer, so that a test
// checks the layout file against exactly the names and kinds its screen
// asks for.
//
//   ViewLayout layout("CustomAlert.json");
//   addChild(layout.getRoot());
//   m_pContent = layout.find<eng::ui::Layout>("ContentLayer");
//   m_pMessage = layout.find<eng::ui::Text>("ContentLayer/Message");  // "Message" inside "ContentLayer"

#include <functional>
#include <string>
#include <type_traits>

#include "ui/UITypes.h"

namespace eng {
namespace ui {
class Button;
class ImageView;
class Layout;
class ListView;
class LoadingBar;
class ScrollView;
class Text;
class TextBMFont;
class Widget;
}  // namespace ui
}  // namespace eng

class ViewLayout {
public:
    // The folder of the layout files.
    static constexpr const char* kFolder = "layouts/";

    // Loads kFolder + file; the root is null, with one log line, when the
    // file is missing or is no layout.
    explicit ViewLayout(std::string file);

    // The loaded tree (autoreleased: the screen adds it to itself).
    eng::ui::Widget* getRoot() const { return m_pRoot; }
    const std::string& getFile() const { return m_sFile; }

    // The widget of that name and kind, or null with one log line. "A/B" is
    // "B" searched inside the first widget named "A" ("A/B/C": "C" inside
    // that "B").
    template <class T>
    T* find(const std::string& name) const {
        return dynamic_cast<T*>(lookUp(name, kindOf<T>(), true));
    }
    // The same, without a log line when the layout has no such widget (a
    // widget the screen may do without).
    template <class T>
    T* findOptional(const std::string& name) const {
        return dynamic_cast<T*>(lookUp(name, kindOf<T>(), false));
    }

    // Hears every lookup: the file, the name and the kind asked for.
    using LookupObserver =
        std::function<void(const std::string& file, const std::string& name, eng::ui::WidgetKind kind)>;
    static void setLookupObserver(LookupObserver observer);

    template <class T>
    static constexpr eng::ui::WidgetKind kindOf() {
        using eng::ui::WidgetKind;
        if constexpr (std::is_same_v<T, eng::ui::Button>) {
            return WidgetKind::Button;
        } else if constexpr (std::is_same_v<T, eng::ui::ImageView>) {
            return WidgetKind::ImageView;
        } else if constexpr (std::is_same_v<T, eng::ui::Text>) {
            return WidgetKind::Text;
        } else if constexpr (std::is_same_v<T, eng::ui::TextBMFont>) {
            return WidgetKind::TextBMFont;
        } else if constexpr (std::is_same_v<T, eng::ui::LoadingBar>) {
            return WidgetKind::LoadingBar;
        } else if constexpr (std::is_same_v<T, eng::ui::ListView>) {
            return WidgetKind::ListView;
        } else if constexpr (std::is_same_v<T, eng::ui::ScrollView>) {
            return WidgetKind::ScrollView;
        } else if constexpr (std::is_same_v<T, eng::ui::Layout>) {
            return WidgetKind::Layout;
        } else {
            static_assert(std::is_same_v<T, eng::ui::Widget>, "a widget class of the layout format");
            return WidgetKind::Widget;
        }
    }

private:
    // The widget of the name when it is of the kind; null otherwise, with
    // a log line when `required`.
    eng::ui::Widget* lookUp(const std::string& name, eng::ui::WidgetKind kind, bool required) const;

    std::string m_sFile;
    eng::ui::Widget* m_pRoot = nullptr;
};
