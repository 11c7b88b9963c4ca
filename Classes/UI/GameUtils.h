#pragma once
// Static helpers for text nodes: the game font, labels in it with the
// game's outlined and shadowed look, setting the text of any kind of text
// node, shrinking a node to fit, and building a widget tree from a layout
// file after the layout-text rewriting (replaceLanguageInfo).

#include <string>

namespace eng {
class Label;
class Node;
struct Size;
namespace ui {
class Widget;
}
}  // namespace eng

class GameUtils {
public:
    GameUtils() = delete;

    static std::string getGameFontName();
    // A TrueType label in the game font (a system-font label when the font
    // cannot be loaded), aligned left and top, with the style applied.
    static eng::Label* createGameLabel(const std::string& text, int style, float fontSize);
    // Styles 1 and 2: the blue outline and the green drop shadow; other
    // styles and null change nothing.
    static eng::Label* updateGameLabel(eng::Label* label, int style);
    static eng::ui::Widget* updateGameWidget(eng::ui::Widget* widget, int style);
    // Sets the text of a label, a UI text or a UI bitmap-font text.
    static eng::Node* setLabelString(eng::Node* node, const std::string& text);
    // Scales the node down (never up) to fit `size`, or fractions of its
    // parent's size when `relative`.
    static eng::Node* resizeLabel(eng::Node* node, bool relative, const eng::Size& size);
    // The widget tree of a layout file whose text passed replaceLanguageInfo;
    // null when the file is missing or not a layout.
    static eng::ui::Widget* getWidgetFromJsonFile(const std::string& file, bool timeline);

    // The model's value-store entry of `name` as text; false for a missing
    // entry and for lists and maps (then `value` is left alone).
    static bool findConfigValue(const std::string& name, std::string& value);

    // Moves the node from its parent to `parent` at `zOrder`, alive between
    // the two (the old parent may hold its last reference, as a loaded
    // layout's tree does for a widget taken out of it). With `cleanup` its
    // actions stop on the way, as removeFromParent() does. Nothing for a
    // null node or parent.
    static void reparent(eng::Node* node, eng::Node* parent, int zOrder, bool cleanup = true);
};

// Layout-text rewriting: "font_1.ttf" becomes the game font, and each
// "<?name?>" (name of 1 to 64 characters) the value-store text of the name;
// unresolved placeholders stay as they are.
void replaceLanguageInfo(std::string& text);
