/*
 * Turns the JSON text of a layout into a tree of WidgetDesc values, without creating a widget. The
 * text goes through parseJson into a RapidJSON document, and parseDocument hands its root to a
 * TreeReader, which recurses through the children. For each widget an ObjectReader does the typed
 * reads: a value is stored only after its type and range have passed, otherwise the field keeps
 * its default and a line is logged. The readers hold references to the document and to the
 * caller's strings, while the finished tree owns copies of its texts.
 */
#include "ui/LayoutReader.h"

#include <cstdlib>
#include <cstring>
#include <rapidjson/document.h>

#include "base/Json.h"
#include "base/Log.h"

namespace eng {
namespace ui {

namespace {

// One row of a name table: the spelling used in the file and the value it stands for. readEnum
// searches these tables from the top.
template <typename E>
struct EnumName {
    const char* name;
    E value;
};

// Spellings are compared exactly, so "Vertical" is rejected where "vertical" is accepted. An enum
// value without a row here cannot be chosen from a file.
const EnumName<LayoutType> s_layoutTypes[] = {{"absolute", LayoutType::ABSOLUTE},
                                              {"relative", LayoutType::RELATIVE},
                                              {"vertical", LayoutType::VERTICAL},
                                              {"horizontal", LayoutType::HORIZONTAL}};
const EnumName<BackGroundColorType> s_colorTypes[] = {{"none", BackGroundColorType::NONE},
                                                      {"solid", BackGroundColorType::SOLID}};
const EnumName<ScrollDirection> s_directions[] = {{"vertical", ScrollDirection::VERTICAL},
                                                  {"horizontal", ScrollDirection::HORIZONTAL},
                                                  {"both", ScrollDirection::BOTH}};
const EnumName<ListViewGravity> s_gravities[] = {{"left", ListViewGravity::LEFT},
                                                 {"right", ListViewGravity::RIGHT},
                                                 {"centerHorizontal", ListViewGravity::CENTER_HORIZONTAL},
                                                 {"top", ListViewGravity::TOP},
                                                 {"bottom", ListViewGravity::BOTTOM},
                                                 {"centerVertical", ListViewGravity::CENTER_VERTICAL}};
const EnumName<LoadingBarDirection> s_barDirections[] = {{"left", LoadingBarDirection::LEFT},
                                                         {"right", LoadingBarDirection::RIGHT}};
const EnumName<TextHAlign> s_hAligns[] = {
    {"left", TextHAlign::LEFT}, {"center", TextHAlign::CENTER}, {"right", TextHAlign::RIGHT}};
const EnumName<TextVAlign> s_vAligns[] = {
    {"top", TextVAlign::TOP}, {"center", TextVAlign::CENTER}, {"bottom", TextVAlign::BOTTOM}};
const EnumName<RelativeAlign> s_relativeAligns[] = {
    {"none", RelativeAlign::NONE},
    {"parentTopLeft", RelativeAlign::PARENT_TOP_LEFT},
    {"parentTopCenterHorizontal", RelativeAlign::PARENT_TOP_CENTER_HORIZONTAL},
    {"parentTopRight", RelativeAlign::PARENT_TOP_RIGHT},
    {"parentLeftCenterVertical", RelativeAlign::PARENT_LEFT_CENTER_VERTICAL},
    {"centerInParent", RelativeAlign::CENTER_IN_PARENT},
    {"parentRightCenterVertical", RelativeAlign::PARENT_RIGHT_CENTER_VERTICAL},
    {"parentLeftBottom", RelativeAlign::PARENT_LEFT_BOTTOM},
    {"parentBottomCenterHorizontal", RelativeAlign::PARENT_BOTTOM_CENTER_HORIZONTAL},
    {"parentRightBottom", RelativeAlign::PARENT_RIGHT_BOTTOM}};

// Numbers are kept within +-1e30, well inside the float range. The bound is
// the float nearest 1e30 (a little above it), so that a number read, stored
// as a float and written back reads again.
constexpr double kNumberLimit = static_cast<double>(1e30f);

// Reads the members of one JSON object; every rejected member is logged
// with the object's place in the document.
class ObjectReader {
public:
    // The object and the source name are held by reference and must outlive the reader. The place
    // is copied, because block() passes a string built on the spot.
    ObjectReader(const rapidjson::Value& object, const std::string& source, const std::string& where)
        : m_object(object), m_source(source), m_where(where) {}

    // A null result means the member is absent; the read methods then return without logging and
    // leave their output as it was.
    const rapidjson::Value* member(const char* key) const { return Json::member(m_object, key); }

    // Place and key together give a path through the document: place "root/children/0" with key
    // "opacity" is logged as "root/children/0/opacity".
    void reject(const char* key, const char* expected) const {
        ENG_LOG("layout %s: %s/%s ignored, expected %s", m_source.c_str(), m_where.c_str(), key, expected);
    }

    void readBool(const char* key, std::optional<bool>& out) const {
        const rapidjson::Value* v = member(key);
        if (!v) return;
        if (v->IsBool())
            out = v->GetBool();
        else
            reject(key, "true or false");
    }

    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    // RapidJSON stores 12.0 as a double, so IsInt refuses it and only a plain 12 is accepted.
    void readInt(const char* key, std::optional<int>& out, int lo = -2147483647 - 1, int hi = 2147483647) const {
        const rapidjson::Value* v = member(key);
        if (!v) return;
        if (v->IsInt() && v->GetInt() >= lo && v->GetInt() <= hi)
            out = v->GetInt();
        else
            reject(key, "an integer in range");
    }

    void readFloat(const char* key, std::optional<float>& out, double lo = -kNumberLimit,
                   double hi = kNumberLimit) const {
        const rapidjson::Value* v = member(key);
        if (!v) return;
        // The range is tested on the double, before the cast, since converting a double beyond the
        // float range is undefined.
        if (v->IsNumber() && v->GetDouble() >= lo && v->GetDouble() <= hi)
            out = static_cast<float>(v->GetDouble());
        else
            reject(key, "a number in range");
    }

    void readString(const char* key, std::optional<std::string>& out) const {
        const rapidjson::Value* v = member(key);
        if (!v) return;
        // The length is passed along so that a text containing a zero character is kept whole.
        if (v->IsString())
            out = std::string(v->GetString(), v->GetStringLength());
        else
            reject(key, "a text");
    }

    // An array of `count` numbers, each from `lo` to the bound of the single
    // numbers.
    bool readNumbers(const char* key, float* out, unsigned count, double lo = -kNumberLimit) const {
        // An absent array and a bad one both return false, but only the bad one is logged.
        if (!member(key)) return false;
        double numbers[4];
        // The count must be tested first, because the local buffer has room for four numbers.
        bool ok = count <= 4 && Json::numbers(m_object, key, numbers, count);
        for (unsigned i = 0; ok && i < count; ++i) ok = numbers[i] >= lo && numbers[i] <= kNumberLimit;
        if (!ok) {
            reject(key, count == 2 ? "an array of 2 numbers in range" : "an array of 4 numbers in range");
            return false;
        }
        // Copied only once the whole array has passed, so there is no half-written result: a
        // margin of [5, 5, 5, 1e31] leaves all four margins as they were.
        for (unsigned i = 0; i < count; ++i) out[i] = static_cast<float>(numbers[i]);
        return true;
    }

    // The lower bound applies to both numbers. With a bound of 0, as used for sizes, [100, -1] is
    // rejected as a whole and the size stays unset.
    void readVec2(const char* key, std::optional<DescVec2>& out, double lo = -kNumberLimit) const {
        float xy[2];
        if (readNumbers(key, xy, 2, lo)) out = DescVec2{xy[0], xy[1]};
    }

    void readRect(const char* key, std::optional<DescRect>& out) const {
        float r[4];
        if (readNumbers(key, r, 4)) out = DescRect{r[0], r[1], r[2], r[3]};
    }

    void readColor(const char* key, std::optional<DescColor>& out) const {
        const rapidjson::Value* v = member(key);
        if (!v) return;
        bool ok = v->IsArray() && v->Size() == 3;
        // The elements are indexed only while ok holds, that is after the value is known to be an
        // array of three; RapidJSON asserts on an index past the end.
        for (unsigned i = 0; ok && i < 3; ++i) ok = (*v)[i].IsInt() && (*v)[i].GetInt() >= 0 && (*v)[i].GetInt() <= 255;
        if (!ok) {
            reject(key, "an array of 3 integers 0-255");
            return;
        }
        out = DescColor{static_cast<unsigned char>((*v)[0].GetInt()), static_cast<unsigned char>((*v)[1].GetInt()),
                        static_cast<unsigned char>((*v)[2].GetInt())};
    }

    // The table is taken as an array reference, so its length N is deduced and a new row needs no
    // change here.
    template <typename E, size_t N>
    void readEnum(const char* key, std::optional<E>& out, const EnumName<E> (&names)[N]) const {
        const rapidjson::Value* v = member(key);
        if (!v) return;
        if (v->IsString()) {
            for (const EnumName<E>& entry : names) {
                if (std::strcmp(entry.name, v->GetString()) == 0) {
                    out = entry.value;
                    return;
                }
            }
        }
        // Reached both by a value that is not a string and by a string that matches no row; the
        // output stays unset in either case.
        reject(key, "one of the listed names");
    }

    // {"frame": name} or {"file": path relative to the layout's folder}.
    void readTexture(const char* key, DescTexture& out, const std::string& dir) const {
        const rapidjson::Value* v = member(key);
        if (!v) return;
        if (v->IsObject()) {
            // A frame name wins when both members are usable. A frame that is not a string is
            // passed over and the file member gets its turn.
            auto frame = v->FindMember("frame");
            if (frame != v->MemberEnd() && frame->value.IsString()) {
                out.path = frame->value.GetString();
                out.type = TextureResType::PLIST;
                return;
            }
            auto file = v->FindMember("file");
            if (file != v->MemberEnd() && file->value.IsString()) {
                // An empty file name stays empty instead of turning into the bare folder, so
                // DescTexture::isSet() still reports no texture.
                out.path = file->value.GetStringLength() ? dir + file->value.GetString() : std::string();
                out.type = TextureResType::LOCAL;
                return;
            }
        }
        reject(key, "{\"frame\": name} or {\"file\": path}");
    }

    // A reader for the nested object `key`; empty when it is absent or not
    // an object (then logged).
    std::optional<ObjectReader> block(const char* key) const {
        const rapidjson::Value* v = member(key);
        if (!v) return std::nullopt;
        if (!v->IsObject()) {
            reject(key, "an object");
            return std::nullopt;
        }
        // The nested reader points into the same document and extends the place, so a bad member
        // of a button block is logged as "root/button/scale9", for example.
        return ObjectReader(*v, m_source, m_where + "/" + key);
    }

    const std::string& where() const { return m_where; }

private:
    const rapidjson::Value& m_object;
    const std::string& m_source;
    std::string m_where;
};

// Builds WidgetDesc trees by recursion. The reading state lives in the arguments, so one instance
// serves the whole document; it must not outlive the two strings it refers to.
class TreeReader {
public:
    TreeReader(const std::string& dir, const std::string& source) : m_dir(dir), m_source(source) {}

    // False when the value is not a widget of a known kind.
    bool readWidget(const rapidjson::Value& object, const std::string& where, WidgetDesc& out) const {
        if (!object.IsObject()) {
            ENG_LOG("layout %s: %s is not a widget object, left out", m_source.c_str(), where.c_str());
            return false;
        }
        // The kind is settled before anything else because it decides which blocks the widget may
        // carry. It is written straight into the output by widgetKindFromName.
        auto kind = object.FindMember("kind");
        if (kind == object.MemberEnd() || !kind->value.IsString() ||
            !widgetKindFromName(kind->value.GetString(), &out.kind)) {
            ENG_LOG("layout %s: %s has no known kind, left out", m_source.c_str(), where.c_str());
            return false;
        }
        ObjectReader r(object, m_source, where);
        readCommon(r, out);
        readKindBlocks(r, out);
        if (const rapidjson::Value* children = r.member("children")) {
            if (!children->IsArray()) {
                r.reject("children", "an array of widgets");
            } else {
                for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
                    // Each child is filled in a local and added only on success, so a rejected
                    // child leaves no blank entry behind.
                    WidgetDesc child;
                    // The place uses the index in the file, not in the result: when child 0 is
                    // left out, the next one is still logged as children/1.
                    if (readWidget((*children)[i], where + "/children/" + std::to_string(i), child))
                        out.children.push_back(std::move(child));
                }
            }
        }
        return true;
    }

private:
    static void readCommon(const ObjectReader& r, WidgetDesc& out) {
        // The name goes through a local optional because WidgetDesc::name is a plain string; a
        // missing or rejected name becomes the empty string.
        std::optional<std::string> name;
        r.readString("name", name);
        out.name = name.value_or("");
        r.readInt("tag", out.tag);
        r.readVec2("position", out.position);
        r.readVec2("anchor", out.anchor);
        // Sizes get a lower bound of 0, while position, anchor and scale may be negative.
        r.readVec2("size", out.size, 0.0);
        r.readVec2("scale", out.scale);
        r.readFloat("rotation", out.rotation);
        r.readBool("visible", out.visible);
        r.readInt("opacity", out.opacity, 0, 255);
        r.readInt("zOrder", out.zOrder);
        r.readColor("color", out.color);
        r.readBool("flipX", out.flipX);
        r.readBool("flipY", out.flipY);
        r.readBool("ignoreContentAdapt", out.ignoreContentAdapt);
        r.readBool("touchEnabled", out.touchEnabled);
        if (auto p = r.block("layoutParameter")) {
            // The parameter is stored whenever the block is an object, even an empty one: {} gives
            // the alignment NONE and four zero margins, which differs from having no parameter at
            // all.
            DescLayoutParameter param;
            std::optional<RelativeAlign> align;
            p->readEnum("align", align, s_relativeAligns);
            param.align = align.value_or(RelativeAlign::NONE);
            // The numbers come in the order left, top, right, bottom. The result can be ignored,
            // since a failed read leaves the zeros in place.
            p->readNumbers("margin", param.margin, 4);
            out.layoutParameter = param;
        }
    }

    // The per-kind blocks; a block that does not belong to the widget's kind
    // is ignored with a log line.
    void readKindBlocks(const ObjectReader& r, WidgetDesc& out) const {
        // These two tests go by widgetKindIsA rather than equality, so a kind derived from Layout
        // or ScrollView may carry its base's block as well. The other blocks demand the exact
        // kind.
        const bool isLayout = widgetKindIsA(out.kind, WidgetKind::Layout);
        const bool isScroll = widgetKindIsA(out.kind, WidgetKind::ScrollView);
        if (auto b = kindBlock(r, "layout", isLayout)) {
            b->readEnum("type", out.layoutType, s_layoutTypes);
            b->readEnum("backgroundColorType", out.backgroundColorType, s_colorTypes);
            b->readColor("backgroundColor", out.backgroundColor);
            b->readInt("backgroundOpacity", out.backgroundOpacity, 0, 255);
            b->readBool("clipping", out.clipping);
        }
        if (auto b = kindBlock(r, "scrollView", isScroll)) {
            b->readEnum("direction", out.direction, s_directions);
            b->readBool("bounce", out.bounce);
            b->readVec2("innerSize", out.innerSize, 0.0);
        }
        if (auto b = kindBlock(r, "listView", out.kind == WidgetKind::ListView)) {
            b->readFloat("itemsMargin", out.itemsMargin);
            b->readEnum("gravity", out.gravity, s_gravities);
        }
        if (auto b = kindBlock(r, "button", out.kind == WidgetKind::Button)) {
            b->readTexture("normal", out.normal, m_dir);
            b->readTexture("pressed", out.pressed, m_dir);
            b->readTexture("disabled", out.disabled, m_dir);
            b->readBool("scale9", out.scale9);
            b->readRect("capInsets", out.capInsets);
        }
        if (auto b = kindBlock(r, "imageView", out.kind == WidgetKind::ImageView)) {
            // Shares the texture field with the loading bar block below; the two cannot clash
            // because a widget has one kind.
            b->readTexture("texture", out.texture, m_dir);
        }
        if (auto b = kindBlock(r, "text", out.kind == WidgetKind::Text)) {
            b->readString("text", out.text);
            b->readString("fontName", out.fontName);
            // A font size starts at 1, so 0 is rejected and the field stays unset.
            b->readInt("fontSize", out.fontSize, 1);
            b->readEnum("hAlign", out.hAlign, s_hAligns);
            b->readEnum("vAlign", out.vAlign, s_vAligns);
            b->readVec2("textArea", out.textArea, 0.0);
        }
        if (auto b = kindBlock(r, "bmfont", out.kind == WidgetKind::TextBMFont)) {
            b->readString("text", out.text);
            // Read into a local first, as the folder has to be put in front: "ui/" and "a.fnt"
            // give "ui/a.fnt". An empty name is stored as empty, without the folder.
            std::optional<std::string> fnt;
            b->readString("fnt", fnt);
            if (fnt) out.fnt = fnt->empty() ? *fnt : m_dir + *fnt;
        }
        if (auto b = kindBlock(r, "loadingBar", out.kind == WidgetKind::LoadingBar)) {
            b->readTexture("texture", out.texture, m_dir);
            b->readFloat("percent", out.percent, 0.0, 100.0);
            // The same key as in the scrollView block, but with its own names and its own field.
            b->readEnum("direction", out.barDirection, s_barDirections);
        }
    }

    // Opens a block only if the widget's kind allows it. The log line for a forbidden block
    // appears only when the block is really there; an absent one gives an empty result silently.
    std::optional<ObjectReader> kindBlock(const ObjectReader& r, const char* key, bool allowed) const {
        if (!allowed && r.member(key)) {
            r.reject(key, "no such block on this kind");
            return std::nullopt;
        }
        return r.block(key);
    }

    const std::string& m_dir;
    const std::string& m_source;
};

}  // namespace

// The document lives only during this call. That is enough, because the tree returned holds its
// own strings and no pointer into the JSON.
std::unique_ptr<LayoutDesc> LayoutReader::parse(const std::string& content, const std::string& dir,
                                                const std::string& source) {
    rapidjson::Document document;
    if (!parseJson(content, source, document)) return nullptr;
    return parseDocument(document, dir, source);
}

// Callers must not use the document after a false result; parse() stops there and returns null.
bool LayoutReader::parseJson(const std::string& content, const std::string& source, rapidjson::Document& document) {
    const Json::Result parsed = Json::parse(content, document);
    if (parsed) return true;
    ENG_LOG("layout %s: parse error at offset %zu: %s", source.c_str(), parsed.offset, parsed.message());
    return false;
}

std::unique_ptr<LayoutDesc> LayoutReader::parseDocument(const rapidjson::Value& document, const std::string& dir,
                                                        const std::string& source) {
    // The object test has to come first, since RapidJSON's member lookup asserts on any other
    // type.
    if (!document.IsObject() || !document.HasMember("root")) {
        ENG_LOG("layout %s: no \"root\" widget", source.c_str());
        return nullptr;
    }
    auto layout = std::make_unique<LayoutDesc>();
    auto version = document.FindMember("version");
    // The version is optional: when missing or not a string it stays empty and the layout is still
    // read.
    if (version != document.MemberEnd() && version->value.IsString()) layout->version = version->value.GetString();
    TreeReader reader(dir, source);
    // A bad child is merely left out, but without a root there is no tree, so the whole layout is
    // dropped.
    if (!reader.readWidget(document["root"], "root", layout->root)) return nullptr;
    return layout;
}

int LayoutReader::getVersionInteger(const std::string& version) {
    static const int weights[] = {1000, 100, 10, 1};
    int result = 0;
    size_t start = 0;
    for (int weight : weights) {
        if (start > version.size()) break;
        size_t dot = version.find('.', start);
        std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // strtol takes the leading digits and gives 0 when there are none, so "3b" counts as 3 and
        // "x" as 0.
        long value = std::strtol(part.c_str(), nullptr, 10);
        if (value < 0) value = 0;
        // The cap keeps the sum inside an int: four parts of 100000 make 111100000 at the most.
        if (value > 100000) value = 100000;
        result += static_cast<int>(value) * weight;
        if (dot == std::string::npos) break;
        // After a trailing dot this equals the length of the string, which substr accepts; the
        // last part is then empty and counts 0.
        start = dot + 1;
    }
    return result;
}

}  // namespace ui
}  // namespace eng
