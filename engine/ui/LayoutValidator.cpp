/*
 * Checks a layout without building widgets and reports the problems as lines of text; an empty
 * list means none was found. checkFile reads the file and calls checkString, which runs its stages
 * in a fixed order: JSON parsing, the number scan, the schema, the reader, then the lookups. A
 * failure before the lookups ends the check with a single line, since each stage relies on the one
 * before. checkLookups reports up to one line for each lookup.
 */
#include "ui/LayoutValidator.h"

// RapidJSON's schema validator, inlined at -O2 and above, trips GCC's
// -Wnull-dereference inside its own header; the warning is off for this file.
#pragma GCC diagnostic ignored "-Wnull-dereference"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <rapidjson/document.h>
#include <rapidjson/schema.h>
#include <rapidjson/stringbuffer.h>
#include <sstream>
#include <utility>

#include "base/Json.h"
#include "ui/LayoutReader.h"
#include "ui/LayoutSchema.h"

namespace eng {
namespace ui {

namespace {

// Compiled on the first call and kept for the rest of the run, because validators refer to it. The
// parsed JSON is needed only while the schema is being compiled.
const rapidjson::SchemaDocument& s_schema() {
    static const std::unique_ptr<rapidjson::SchemaDocument> schema = [] {
        rapidjson::Document document;
        const char* text = layoutFormatSchema();
        Json::parse(text, std::strlen(text), document);
        return std::make_unique<rapidjson::SchemaDocument>(document);
    }();
    return *schema;
}

// Gives the fragment form, such as "#/root/children/0/size"; the document itself is "#".
std::string s_pointer(const rapidjson::Pointer& pointer) {
    rapidjson::StringBuffer buffer;
    pointer.StringifyUriFragment(buffer);
    return buffer.GetString();
}

// Levenshtein distance in a single row of the table. Before its update row[j] still holds the
// value of the previous line, and diagonal holds that line's value at j - 1. For "ab" and "ac" the
// row goes 0 1 2, then 1 0 1, then 2 1 1, so the distance is 1. Bytes are compared, not letters.
size_t s_editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Gathers the names parent first, the starting widget included, in the order findWidgetDesc visits
// them.
void s_collectNames(const WidgetDesc& widget, std::vector<std::string>& names) {
    if (!widget.name.empty()) names.push_back(widget.name);
    for (const WidgetDesc& child : widget.children) s_collectNames(child, names);
}

// The closest name in the subtree, when one is close enough to be a typo.
std::string s_suggestion(const WidgetDesc& scope, const std::string& wanted) {
    std::vector<std::string> names;
    s_collectNames(scope, names);
    std::string best;
    // One more than the largest distance allowed, as the test below is strict: a wanted name of 4
    // letters allows 2 edits, one of 12 allows 3. Among equally close names the first one wins.
    size_t bestDistance = std::max<size_t>(2, wanted.size() / 4) + 1;
    for (const std::string& name : names) {
        size_t d = s_editDistance(name, wanted);
        if (d < bestDistance) {
            bestDistance = d;
            best = name;
        }
    }
    return best;
}

std::vector<std::string> s_splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
    // An empty path yields no part from getline; one empty part is added so that checkLookups
    // still makes a search.
    if (parts.empty()) parts.emplace_back();
    return parts;
}

// The place of the first number that RapidJSON's schema validator cannot
// hash (it converts every number to a 64-bit integer, which is undefined
// for one beyond that range); empty when there is none. No layout needs
// such a number: the reader caps them far lower.
std::string s_numberBeyondTheValidator(const rapidjson::Value& root) {
    // An explicit stack instead of recursion. Entries are taken from the back, so siblings are
    // looked at from last to first.
    std::vector<std::pair<const rapidjson::Value*, rapidjson::Pointer>> pending;
    pending.emplace_back(&root, rapidjson::Pointer());
    while (!pending.empty()) {
        const rapidjson::Value* value = pending.back().first;
        // Copied, not referenced: the entry is popped next, and the additions below may move the
        // vector's storage.
        const rapidjson::Pointer place = pending.back().second;
        pending.pop_back();
        if (value->IsObject()) {
            for (const auto& member : value->GetObject()) {
                pending.emplace_back(&member.value,
                                     place.Append(member.name.GetString(), member.name.GetStringLength()));
            }
        } else if (value->IsArray()) {
            for (rapidjson::SizeType i = 0; i < value->Size(); ++i) pending.emplace_back(&(*value)[i], place.Append(i));
        } else if (value->IsDouble() &&
                   !(value->GetDouble() >= -9223372036854775808.0 && value->GetDouble() < 18446744073709551616.0)) {
            // The range runs from -2^63 up to, but not including, 2^64: 1e19 passes and 1e20 is
            // reported. The negated test catches NaN too.
            return s_pointer(place);
        }
    }
    return std::string();
}

}  // namespace

std::vector<std::string> LayoutValidator::checkLookups(const WidgetDesc& root,
                                                       const std::vector<WidgetLookup>& lookups) {
    std::vector<std::string> problems;
    for (const WidgetLookup& lookup : lookups) {
        const WidgetDesc* scope = &root;
        std::string searched;
        for (const std::string& part : s_splitPath(lookup.name)) {
            // The search includes the scope itself and its whole subtree, so a path may skip the
            // levels in between.
            const WidgetDesc* found = findWidgetDesc(*scope, part);
            if (!found) {
                std::string line = "widget \"" + part + "\" not found" +
                                   (searched.empty() ? std::string() : " inside \"" + searched + "\"");
                std::string near = s_suggestion(*scope, part);
                // With a "title" inside "panel", the path "panel/titel" gives: widget "titel" not
                // found inside "panel" (did you mean "title"?).
                if (!near.empty()) line += " (did you mean \"" + near + "\"?)";
                problems.push_back(line);
                // A null scope marks the failed path, so the kind test below is skipped and the
                // lookup yields one line.
                scope = nullptr;
                break;
            }
            searched = searched.empty() ? part : searched + "/" + part;
            scope = found;
        }
        // A derived kind satisfies a lookup for its base.
        if (scope && !widgetKindIsA(scope->kind, lookup.kind)) {
            problems.push_back("widget \"" + lookup.name + "\" is a " + widgetKindName(scope->kind) +
                               ", the screen expects a " + widgetKindName(lookup.kind));
        }
    }
    return problems;
}

std::vector<std::string> LayoutValidator::checkString(const std::string& content,
                                                      const std::vector<WidgetLookup>& lookups) {
    // Checked as UTF-8: the error report spells member names out, and a cut
    // sequence in one would be read past its end.
    rapidjson::Document document;
    const Json::Result parsed = Json::parse(content, document, Json::Utf8::Checked);
    if (!parsed) {
        return {"parse error at offset " + std::to_string(parsed.offset) + ": " + parsed.message()};
    }
    // Has to run before the schema validator, which must not meet such a number.
    const std::string beyond = s_numberBeyondTheValidator(document);
    if (!beyond.empty()) {
        return {beyond + ": a number too large for a layout"};
    }
    rapidjson::SchemaValidator validator(s_schema());
    if (!document.Accept(validator)) {
        return {s_pointer(validator.GetInvalidDocumentPointer()) + ": breaks the \"" +
                validator.GetInvalidSchemaKeyword() + "\" rule of " + s_pointer(validator.GetInvalidSchemaPointer())};
    }
    // With an empty folder the file names stay as written. Members the reader ignores go to the
    // log, not into the returned list.
    std::unique_ptr<LayoutDesc> layout = LayoutReader::parseDocument(document, "", "(validated)");
    if (!layout) return {"the reader rejected the layout"};
    return checkLookups(layout->root, lookups);
}

std::vector<std::string> LayoutValidator::checkFile(const std::string& path, const std::vector<WidgetLookup>& lookups) {
    // Binary mode keeps the bytes unchanged, so the offset in a parse error matches the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {"cannot read " + path};
    std::stringstream content;
    content << in.rdbuf();
    std::vector<std::string> problems = checkString(content.str(), lookups);
    for (std::string& line : problems) line = path + ": " + line;
    return problems;
}

}  // namespace ui
}  // namespace eng
