#pragma once
// The one shape of the game's popups: the dim layer over the whole view,
// the layout file's tree with its "ContentLayer" (the visible panel, which
// carries the enter and remove animations), the size rule, and one closing
// per popup. A popup is a setting of this class (its Rule) and the content
// it builds:
//
//   NoticeBox::NoticeBox() : PopupView(Rule("NoticeBox.json").vertical()) {}
//   bool NoticeBox::buildContent(const ViewLayout& layout) {
//       TapHandler::attach(layout.find<eng::ui::Button>("OkButton"), [this] { closeAnimated(); });
//       return true;
//   }
//
// init() is the template: the view, the layout loaded, the dim layer,
// buildParts() (what the popup shows besides its layout), the layout's
// tree, buildContent() when the layout loaded, finishBuild(), the size
// hook with the popup's own size, then playEntrance(). The size hook
// places the panel at the view's centre raised by the rule's offset; with
// a wide share, at scale 1 on a tall screen and within the share of the
// height on a wide one (ShareSum), else at scale 1 on every screen; then
// fitContent() keeps the panel inside the view (PopupFrame::fit). The
// first accepted action claims the closing; every later one (a second tap
// during the exit, an alert's button after the popup left) does nothing.
// The destructor stops the panel's entrance (PopupFrame::dropContent).

#include <functional>

#include "UI/ClosingGuard.h"
#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Node;
namespace ui {
class Layout;
}  // namespace ui
}  // namespace eng

class Shader;
class UpMenuLayer;
class ViewLayout;

class PopupView : public Abs_Vesk_UI_View {
public:
    // A rule's dim alpha for a popup without a dim layer.
    static constexpr int kNoDim = -1;

    // How the scale of a panel too tall for a wide screen is worked out. The
    // families of popups grew with sums that differ in their last bit, and
    // a last bit moves pixels: each keeps its own.
    enum class ShareSum {
        // In float: height / panel * share (kept when panel / height is
        // not above the share).
        kHeightFirst,
        // In float: share * height / panel (kept when the panel is not
        // above share * height).
        kShareFirst,
        // In double: share * height / panel (kept when panel / height is
        // not above the share).
        kDouble,
        // height / panel in float, times the share in double (kept when
        // panel / height in float is not above the share).
        kFloatRatioDouble,
    };

    // The setting of a popup, written as one expression:
    //   PopupView(Rule(kLayoutFile).dim(180).tree(1).vertical().wideShare(0.9f))
    struct Rule {
        explicit Rule(const char* file = nullptr) : layoutFile(file) {}
        Rule& dim(int alpha, int zOrder = 0) {
            dimAlpha = alpha;
            dimZOrder = zOrder;
            return *this;
        }
        Rule& tree(int zOrder) {
            treeZOrder = zOrder;
            return *this;
        }
        Rule& vertical(bool on = true) {
            enterVertically = on;
            return *this;
        }
        Rule& wideShare(double share, ShareSum sum = ShareSum::kHeightFirst) {
            wideHeightShare = share;
            shareSum = sum;
            return *this;
        }
        Rule& raise(float tall, float wide) {
            tallRaise = tall;
            wideRaise = wide;
            return *this;
        }
        Rule& byVisibleArea() {
            tallByVisibleArea = true;
            return *this;
        }
        Rule& panelAlone() {
            panelLeavesTree = true;
            return *this;
        }
        Rule& needsTree() {
            treeRequired = true;
            return *this;
        }
        Rule& needsContent() {
            contentRequired = true;
            return *this;
        }

        // The layout file read by init(); null for a popup without one.
        const char* layoutFile;
        // The black dim layer's alpha (kNoDim: none) and z-order.
        int dimAlpha = 130;
        int dimZOrder = 0;
        // The z-order of the layout's tree.
        int treeZOrder = 0;
        // The panel enters and leaves from and over the top edge; else from
        // the left and over the right.
        bool enterVertically = false;
        // On a wide (or square) screen a panel taller than this share of the
        // height is scaled to exactly that share, a lower one keeps its
        // scale; 0: the panel stays at scale 1 on every screen, as it does on
        // a tall one.
        double wideHeightShare = 0.0;
        ShareSum shareSum = ShareSum::kHeightFirst;
        // How far above the view's centre the panel stands on a tall and on
        // a wide screen (negative: below).
        float tallRaise = 0.0f;
        float wideRaise = 0.0f;
        // Whether the screen is tall is read from the engine's visible area
        // rather than from the popup's own size.
        bool tallByVisibleArea = false;
        // The content panel alone leaves the layout's tree for the view (at
        // the tree's z-order) once buildContent() has looked up what it
        // needs; the rest of the tree is not shown.
        bool panelLeavesTree = false;
        // Without the layout's tree (and with contentRequired its panel)
        // the popup is not made (the layout's line says why): a dim layer
        // alone would leave the player no way out.
        bool treeRequired = false;
        bool contentRequired = false;
    };

    bool init() override;
    // The base view's size, then the panel and the dim layer placed, then
    // fitContent().
    void changeSize(float width, float height, bool landscape, float scale) override;

    eng::ui::Layout* getContentLayer() const { return m_pContentLayer; }
    Shader* getShader() const { return m_pShader; }
    // True once an action closed the popup or paid from it.
    bool isClosing() const { return m_closing.isClosed(); }

protected:
    explicit PopupView(const Rule& rule) : m_rule(rule) {}
    ~PopupView() override;

    const Rule& getRule() const { return m_rule; }
    // What the popup shows besides its layout (a currency bar, a backdrop,
    // a side panel), built whether or not the layout loaded, after the dim
    // layer and before the layout's tree.
    virtual void buildParts() {}
    // The popup's own widgets, found in its loaded layout; false when the
    // popup cannot work without a widget it did not find (it is not made).
    virtual bool buildContent(const ViewLayout& layout);
    // What the popup sets up whether or not the layout loaded, after its
    // content and before the size hook (a tab shown, a list filled).
    virtual void finishBuild() {}
    // The panel's entrance; its length in seconds (0 without a panel).
    virtual float playEntrance();
    // The last step of the size hook: the panel kept inside the view. A
    // popup with a bar over its top places the bar and keeps the panel
    // below it here.
    virtual void fitContent(float width, float height);
    // Called once a close was claimed, before the panel's exit starts: the
    // popup's own parts leave with it.
    virtual void onClosing() {}

    // The top bar (the currency bar) at the view's width along its top
    // edge, its own actions stopped first when `stopActions` (a size change
    // cuts its entrance), then the panel kept below it (fitBelow). A bar
    // placed by its bottom centre stands at the middle, any other by its
    // corner. Without a bar only the panel is kept inside the view.
    void fitBelowTopBar(UpMenuLayer* bar, float width, float height, bool stopActions);

    // The node placed, entered and closed: the layout's content panel, or
    // the panel a popup without a layout builds itself (setPanel).
    eng::Node* getPanel() const { return m_pPanel; }
    void setPanel(eng::Node* panel) { m_pPanel = panel; }
    // The size hook with the popup's own size.
    void applyOwnSize();

    // Claims the closing: onClosing(), the remove animation (of the popup's
    // kind), then `first`, then the removal from the parent, then
    // `afterRemoval` (which must not touch the popup). False, with nothing
    // done, when the popup was closed already. Without a panel the same
    // order runs on the next frame.
    bool closeAnimated(std::function<void()> first = nullptr, std::function<void()> afterRemoval = nullptr);
    // The same with the exit's direction given.
    bool closeInDirection(bool vertical, std::function<void()> first, std::function<void()> afterRemoval = nullptr);
    // Claims the closing for an action that leaves without an animation (a
    // jump to another screen, a result taking the popup's place); false
    // when the popup was closed already.
    bool claimClosing() { return m_closing.claim(); }

    Shader* m_pShader = nullptr;
    eng::ui::Layout* m_pContentLayer = nullptr;

private:
    // The panel centred, raised and scaled by the rule; the dim layer over
    // the view.
    void placePanel(float width, float height);
    // The panel `panel` high scaled to the rule's share of `height` when it
    // is taller (ShareSum).
    void scaleToShare(float panel, float height);

    Rule m_rule;
    eng::Node* m_pPanel = nullptr;
    ClosingGuard m_closing;
};
