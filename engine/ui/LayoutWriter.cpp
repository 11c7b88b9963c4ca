/*
 * Turns a layout description tree into indented JSON, and builds a starter tree from a list of
 * widget lookups. For writing, one recursive walker emits each widget in a fixed key order: common
 * members first, then grouped blocks, then children. Small helpers skip any optional member that
 * holds no value, so they can be called without a check. For building, each lookup name is split
 * at its slashes and followed down from the root, reusing widgets that are found and adding those
 * that are not. Later lookups therefore see what earlier ones added, and their order affects the
 * result.
 */
#include "ui/LayoutWriter.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <sstream>

namespace eng {
namespace ui {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// These name tables are indexed by the numeric value of the matching enum, so each list must keep
// the order of its enumerators. Adding or moving an enumerator means changing its table in the
// same step, since the lookup does no range check.
const char* const s_layoutTypes[] = {"absolute", "relative", "vertical", "horizontal"};
const char* const s_colorTypes[] = {"none", "solid"};
const char* const s_directions[] = {"none", "vertical", "horizontal", "both"};
const char* const s_gravities[] = {"left", "right", "centerHorizontal", "top", "bottom", "centerVertical"};
const char* const s_barDirections[] = {"left", "right"};
const char* const s_hAligns[] = {"left", "center", "right"};
const char* const s_vAligns[] = {"top", "center", "bottom"};
const char* const s_relativeAligns[] = {"none",
                                        "parentTopLeft",
                                        "parentTopCenterHorizontal",
                                        "parentTopRight",
                                        "parentLeftCenterVertical",
                                        "centerInParent",
                                        "parentRightCenterVertical",
                                        "parentLeftBottom",
                                        "parentBottomCenterHorizontal",
                                        "parentRightBottom"};

// Walks one widget tree and streams it to the JSON writer. It holds references to both the writer
// and the folder string, so both must outlive it; toJson uses it as a temporary within a single
// statement.
class TreeWriter {
public:
    TreeWriter(Writer& w, const std::string& dir) : m_w(w), m_dir(dir) {}

    // Writes the widget as one complete JSON object and calls itself for the children, so the
    // output nests exactly as the tree does. Every StartObject or StartArray here needs its
    // matching end before the method returns, or the parent's output is broken.
    void widget(const WidgetDesc& d) {
        m_w.StartObject();
        key("kind");
        m_w.String(widgetKindName(d.kind));
        // The name is a plain string rather than an optional, so empty stands for unset and the
        // key is left out.
        if (!d.name.empty()) {
            key("name");
            text(d.name);
        }
        integer("tag", d.tag);
        vec2("position", d.position);
        vec2("anchor", d.anchor);
        vec2("size", d.size);
        vec2("scale", d.scale);
        number("rotation", d.rotation);
        boolean("visible", d.visible);
        integer("opacity", d.opacity);
        integer("zOrder", d.zOrder);
        color("color", d.color);
        boolean("flipX", d.flipX);
        boolean("flipY", d.flipY);
        boolean("ignoreContentAdapt", d.ignoreContentAdapt);
        boolean("touchEnabled", d.touchEnabled);
        if (d.layoutParameter) {
            key("layoutParameter");
            m_w.StartObject();
            key("align");
            // The alignment is written by name, taken from the table at the enumerator's value:
            // value 0 gives "none", value 5 gives "centerInParent".
            m_w.String(s_relativeAligns[static_cast<int>(d.layoutParameter->align)]);
            key("margin");
            numbers(d.layoutParameter->margin, 4);
            m_w.EndObject();
        }
        blocks(d);
        if (!d.children.empty()) {
            key("children");
            m_w.StartArray();
            for (const WidgetDesc& child : d.children) widget(child);
            m_w.EndArray();
        }
        m_w.EndObject();
    }

private:
    // Writes the members that share a nested object. The first three groups depend on which
    // members are set, whatever the widget's kind; the last one depends on the kind alone.
    void blocks(const WidgetDesc& d) {
        // The object is opened if at least one of its members is set, so a widget without layout
        // members gets no empty "layout" entry. A member added to this group must join the
        // condition too, or it is lost when it is the only one set.
        if (d.layoutType || d.backgroundColorType || d.backgroundColor || d.backgroundOpacity || d.clipping) {
            open("layout");
            enumValue("type", d.layoutType, s_layoutTypes);
            enumValue("backgroundColorType", d.backgroundColorType, s_colorTypes);
            color("backgroundColor", d.backgroundColor);
            integer("backgroundOpacity", d.backgroundOpacity);
            boolean("clipping", d.clipping);
            m_w.EndObject();
        }
        if (d.direction || d.bounce || d.innerSize) {
            open("scrollView");
            enumValue("direction", d.direction, s_directions);
            boolean("bounce", d.bounce);
            vec2("innerSize", d.innerSize);
            m_w.EndObject();
        }
        if (d.itemsMargin || d.gravity) {
            open("listView");
            number("itemsMargin", d.itemsMargin);
            enumValue("gravity", d.gravity, s_gravities);
            m_w.EndObject();
        }
        // The object for the kind is opened without looking at its members, so a Button with
        // nothing set still writes an empty "button" object. Kinds without a case add nothing
        // here.
        switch (d.kind) {
        case WidgetKind::Button:
            open("button");
            texture("normal", d.normal);
            texture("pressed", d.pressed);
            texture("disabled", d.disabled);
            boolean("scale9", d.scale9);
            if (d.capInsets) {
                key("capInsets");
                const float r[4] = {d.capInsets->x, d.capInsets->y, d.capInsets->width, d.capInsets->height};
                numbers(r, 4);
            }
            m_w.EndObject();
            break;
        case WidgetKind::ImageView:
            open("imageView");
            texture("texture", d.texture);
            m_w.EndObject();
            break;
        case WidgetKind::Text:
            open("text");
            string("text", d.text);
            string("fontName", d.fontName);
            integer("fontSize", d.fontSize);
            enumValue("hAlign", d.hAlign, s_hAligns);
            enumValue("vAlign", d.vAlign, s_vAligns);
            vec2("textArea", d.textArea);
            m_w.EndObject();
            break;
        case WidgetKind::TextBMFont:
            open("bmfont");
            // The shortened path is a plain string, so it is wrapped in an optional to fit the
            // helper's parameter.
            if (d.fnt) string("fnt", std::optional<std::string>(relative(*d.fnt)));
            string("text", d.text);
            m_w.EndObject();
            break;
        case WidgetKind::LoadingBar:
            open("loadingBar");
            texture("texture", d.texture);
            number("percent", d.percent);
            // The bar's fill direction is a separate member from the scroll direction above,
            // although both are written under the key "direction" in their own objects.
            enumValue("direction", d.barDirection, s_barDirections);
            m_w.EndObject();
            break;
        default:
            break;
        }
    }

    // Takes the folder off a path that starts with it and returns other paths unchanged. The match
    // is on plain characters, so the folder should carry its trailing slash: with "ui/",
    // "ui/btn.png" becomes "btn.png", while "ui" would leave "/btn.png".
    std::string relative(const std::string& path) const {
        if (!m_dir.empty() && path.compare(0, m_dir.size(), m_dir) == 0) return path.substr(m_dir.size());
        return path;
    }

    void key(const char* k) { m_w.Key(k); }
    void open(const char* k) {
        key(k);
        m_w.StartObject();
    }
    void boolean(const char* k, const std::optional<bool>& v) {
        if (!v) return;
        key(k);
        m_w.Bool(*v);
    }
    void integer(const char* k, const std::optional<int>& v) {
        if (!v) return;
        key(k);
        m_w.Int(*v);
    }
    void number(const char* k, const std::optional<float>& v) {
        if (!v) return;
        key(k);
        // The float is widened, not rounded, so the digits written are those of the double: 0.5
        // stays 0.5, but 0.1f comes out as 0.10000000149011612.
        m_w.Double(static_cast<double>(*v));
    }
    // All of the text, as the reader took it (NUL bytes included).
    void text(const std::string& s) { m_w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }
    void string(const char* k, const std::optional<std::string>& v) {
        if (!v) return;
        key(k);
        text(*v);
    }
    void numbers(const float* values, int count) {
        m_w.StartArray();
        for (int i = 0; i < count; ++i) m_w.Double(static_cast<double>(values[i]));
        m_w.EndArray();
    }
    void vec2(const char* k, const std::optional<DescVec2>& v) {
        if (!v) return;
        key(k);
        const float xy[2] = {v->x, v->y};
        numbers(xy, 2);
    }
    void color(const char* k, const std::optional<DescColor>& c) {
        if (!c) return;
        key(k);
        m_w.StartArray();
        m_w.Int(c->r);
        m_w.Int(c->g);
        m_w.Int(c->b);
        m_w.EndArray();
    }
    // Taking the table by array reference lets one template serve tables of different lengths. The
    // value must be below N.
    template <typename E, size_t N>
    void enumValue(const char* k, const std::optional<E>& v, const char* const (&names)[N]) {
        if (!v) return;
        key(k);
        m_w.String(names[static_cast<size_t>(*v)]);
    }
    // Writes an object whose key tells the source: "frame" for an image in a sprite sheet, "file"
    // for one on disk. A frame name is not a path, so the folder is taken off the file alone.
    void texture(const char* k, const DescTexture& t) {
        if (!t.isSet()) return;
        open(k);
        if (t.type == TextureResType::PLIST) {
            key("frame");
            m_w.String(t.path.c_str());
        } else {
            key("file");
            m_w.String(relative(t.path).c_str());
        }
        m_w.EndObject();
    }

    Writer& m_w;
    const std::string& m_dir;
};

// The widget a lookup of `name` inside `scope` finds (depth first, as the
// screens search), or a new direct child of `scope` of `kind`.
WidgetDesc& s_findOrAdd(WidgetDesc& scope, const std::string& name, WidgetKind kind) {
    // The search returns a pointer to const, but the widget found belongs to the non-const scope,
    // so it may be changed through the cast.
    if (const WidgetDesc* found = findWidgetDesc(scope, name)) return *const_cast<WidgetDesc*>(found);
    WidgetDesc child;
    child.kind = kind;
    child.name = name;
    // Growing the list can move the siblings already in it, so references to them must not be kept
    // across this call. The caller holds just the scope, which lies outside its own child list.
    scope.children.push_back(std::move(child));
    return scope.children.back();
}

}  // namespace

std::string LayoutWriter::toJson(const LayoutDesc& layout, const std::string& dir) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("version");
    // A description without a version still gets one in the file, the same value that skeleton
    // sets.
    w.String(layout.version.empty() ? "1.0.0.0" : layout.version.c_str());
    w.Key("root");
    TreeWriter(w, dir).widget(layout.root);
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// For "WinPanel/Score" the first part is found or added as a Layout under the root, then "Score"
// is found or added inside it with the kind asked for. Repeating a lookup reuses the widget
// instead of adding a second.
LayoutDesc LayoutWriter::skeleton(const std::string& rootName, DescVec2 rootSize,
                                  const std::vector<WidgetLookup>& lookups) {
    LayoutDesc layout;
    layout.version = "1.0.0.0";
    layout.root.kind = WidgetKind::Layout;
    layout.root.name = rootName;
    layout.root.size = rootSize;
    for (const WidgetLookup& lookup : lookups) {
        std::vector<std::string> parts;
        std::stringstream in(lookup.name);
        for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
        // An empty name yields no parts; without this check, back() below would be called on an
        // empty vector.
        if (parts.empty()) continue;
        WidgetDesc* scope = &layout.root;
        for (size_t i = 0; i + 1 < parts.size(); ++i) scope = &s_findOrAdd(*scope, parts[i], WidgetKind::Layout);
        WidgetDesc& target = s_findOrAdd(*scope, parts.back(), lookup.kind);
        // The widget may already exist with another kind, for example as a Layout made for an
        // earlier "A/B" before "A" itself is looked up. The kind is replaced if it does not fit
        // the request, and kept if it does.
        if (!widgetKindIsA(target.kind, lookup.kind)) target.kind = lookup.kind;
    }
    return layout;
}

}  // namespace ui
}  // namespace eng
