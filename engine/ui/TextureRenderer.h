#pragma once
// The picture of a widget: a sprite, or a nine-slice sprite when scale9 is
// on, made from a sprite-frame name (PLIST) or an image file (LOCAL). A
// texture that cannot be found leaves the picture empty: it draws nothing
// and has no size, and the sprite's own loader has logged why.
//
// The picture node has no parent; the widget draws it from its draw() as if
// it were a child, so it never shows up among the widget's children.

#include <string>

#include "object/Rect.h"
#include "object/RefPtr.h"
#include "object/Size.h"
#include "ui/UITypes.h"

namespace eng {

class Node;

namespace ui {

class TextureRenderer {
public:
    TextureRenderer() = default;
    ~TextureRenderer();
    TextureRenderer(const TextureRenderer&) = delete;
    TextureRenderer& operator=(const TextureRenderer&) = delete;

    // "" clears the picture. False when the texture could not be loaded.
    bool load(const std::string& name, TextureResType type);
    // Takes a name already known to have no texture without trying (and
    // logging) it again: the picture is empty.
    void setMissing(const std::string& name, TextureResType type);
    // True when the last load found no texture for a name.
    bool isMissing() const { return m_failed; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return m_capInsets; }

    bool isLoaded() const { return m_node != nullptr; }
    const std::string& getTextureName() const { return m_name; }
    TextureResType getTextureType() const { return m_type; }
    // The texture's own size; zero when empty.
    Size getTextureSize() const;

    // Centres the picture on a widget of `size`. With `stretch` the picture
    // fills the size (a nine-slice picture by resizing, a plain one by
    // scaling); otherwise it keeps its own size.
    void layout(const Size& size, bool stretch, bool flippedX, bool flippedY);

    Node* getNode() const { return m_node.get(); }

private:
    void rebuild();

    RefPtr<Node> m_node;
    std::string m_name;
    TextureResType m_type = TextureResType::LOCAL;
    bool m_scale9 = false;
    Rect m_capInsets;
    Size m_textureSize;
    bool m_failed = false;  // the last load found no texture
};

}  // namespace ui
}  // namespace eng
