#pragma once
// Parsing stage of the layout-file loader: JSON text -> LayoutDesc. The
// format is described in docs/layout-format.md.

#include <memory>
#include <string>

#include <rapidjson/fwd.h>

#include "ui/LayoutDesc.h"

namespace eng {
namespace ui {

class LayoutReader {
public:
    // Parses a whole layout text. `dir` (empty or ending in "/") is put in
    // front of every image file and font file the layout names; `source`
    // names the layout in log lines. A JSON error, or a document without a
    // "root" widget, gives null and one log line. A member of the wrong
    // type or with an unknown value is ignored with a log line, and a widget
    // of an unknown kind is left out with its children.
    static std::unique_ptr<LayoutDesc> parse(const std::string& content, const std::string& dir,
                                             const std::string& source);
    // The same from an already parsed document.
    static std::unique_ptr<LayoutDesc> parseDocument(const rapidjson::Value& document, const std::string& dir,
                                                     const std::string& source);

    // Parses JSON text into `document`; false with one log line naming
    // `source` on a syntax error.
    static bool parseJson(const std::string& content, const std::string& source, rapidjson::Document& document);

    // "a.b.c.d" -> a*1000 + b*100 + c*10 + d; missing parts count 0.
    static int getVersionInteger(const std::string& version);
};

}  // namespace ui
}  // namespace eng
