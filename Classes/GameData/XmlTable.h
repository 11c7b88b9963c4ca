#pragma once
// The start of reading an XML table ("ladder.xml", "pet_map.xml"): the
// text parsed into a document made with entities processed and whitespace
// preserved, and its root element.

#include <string>

#include <tinyxml2.h>

class XmlTable {
public:
    XmlTable() = delete;

    // The root element of the parsed text; null, with the log line
    // "errorid: %d" and the parser's error number, when the text does not
    // parse (the empty text of a missing file included) or has no root.
    static const tinyxml2::XMLElement* parseRoot(tinyxml2::XMLDocument& document, const std::string& text);
};
