/*
 * Parses a table's text into the caller's document and returns its root element, which belongs to
 * that document and must not be used after it is gone.
 */
#include "GameData/XmlTable.h"

#include "base/Log.h"

const tinyxml2::XMLElement* XmlTable::parseRoot(tinyxml2::XMLDocument& document, const std::string& text) {
    const tinyxml2::XMLError error = document.Parse(text.data(), text.size());
    const tinyxml2::XMLElement* root = document.RootElement();
    if (error != tinyxml2::XML_SUCCESS || root == nullptr) {
        ENG_LOG("errorid: %d",
                static_cast<int>(error != tinyxml2::XML_SUCCESS ? error : tinyxml2::XML_ERROR_EMPTY_DOCUMENT));
        return nullptr;
    }
    return root;
}
