/*
 * Turns the XML text of a property list into a Value tree. parse checks for the plist root and
 * hands its first child element to readNode, which recurses through dicts and arrays and gives up
 * at the first malformed part. The file functions go through readFile, which resolves the name,
 * logs what went wrong and returns a null Value on failure, so they need only look at the type.
 */
#include "render/PlistReader.h"

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/ResourceFile.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

// The top element is depth 0, so elements down to depth 64 are read and one at depth 65 fails the
// document. This bounds the recursion on the stack.
constexpr int kMaxDepth = 64;

// Writes out only on success: containers are built in a local and moved over at the end, so a
// failed child leaves no half-filled tree.
bool readNode(const tinyxml2::XMLElement* e, Value* out, int depth) {
    if (depth > kMaxDepth) return false;
    const char* tag = e->Name();
    const char* text = e->GetText();
    // GetText is null for an empty element; the body is then "", and an empty integer or real
    // reads as 0.
    const std::string body = text ? text : "";
    if (std::strcmp(tag, "dict") == 0) {
        ValueMap map;
        for (const tinyxml2::XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) return false;
            const tinyxml2::XMLElement* v = k->NextSiblingElement();
            if (!v) return false;
            Value value;
            if (!readNode(v, &value, depth + 1)) return false;
            map[k->GetText() ? k->GetText() : ""] = std::move(value);
            // Steps over the value, so that the loop's own advance lands on the next key. A
            // repeated key keeps its last value.
            k = v;
        }
        *out = Value(std::move(map));
    } else if (std::strcmp(tag, "array") == 0) {
        ValueVector vec;
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            Value value;
            if (!readNode(c, &value, depth + 1)) return false;
            vec.push_back(std::move(value));
        }
        *out = Value(std::move(vec));
    } else if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0 || std::strcmp(tag, "data") == 0) {
        *out = Value(body);
    } else if (std::strcmp(tag, "integer") == 0) {
        *out = Value(static_cast<int>(std::strtol(body.c_str(), nullptr, 10)));
    } else if (std::strcmp(tag, "real") == 0) {
        *out = Value(std::strtod(body.c_str(), nullptr));
    } else if (std::strcmp(tag, "true") == 0) {
        *out = Value(true);
    } else if (std::strcmp(tag, "false") == 0) {
        *out = Value(false);
    } else {
        // An unknown tag fails the whole document, since each enclosing call returns false at
        // once.
        return false;
    }
    return true;
}

Value readFile(const std::string& filename) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string full = ResourceFile::existingPath(filename);
    if (full.empty()) {
        ENG_LOG_ERROR("plist: file not found [%s]", filename.c_str());
        return Value();
    }
    Value v;
    if (!PlistReader::parse(fu->getStringFromFile(full), &v)) {
        ENG_LOG_ERROR("plist: bad file [%s]", filename.c_str());
        return Value();
    }
    return v;
}

}  // namespace

bool PlistReader::parse(const std::string& xml, Value* out) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "plist") != 0) return false;
    const tinyxml2::XMLElement* top = root->FirstChildElement();
    if (!top) return false;
    return readNode(top, out, 0);
}

bool readValueMapFromFile(const std::string& filename, ValueMap* out) {
    Value v = readFile(filename);
    if (v.isNull()) return false;  // logged by readFile
    if (v.getType() != Value::Type::MAP) {
        ENG_LOG_ERROR("plist: not a dict [%s]", filename.c_str());
        return false;
    }
    *out = v.asValueMap();
    return true;
}

ValueMap getValueMapFromFile(const std::string& filename) {
    ValueMap map;
    // The result can be ignored: on failure the map is untouched, hence empty.
    readValueMapFromFile(filename, &map);
    return map;
}

ValueVector getValueVectorFromFile(const std::string& filename) {
    Value v = readFile(filename);
    return v.getType() == Value::Type::VECTOR ? v.asValueVector() : ValueVector();
}

}  // namespace eng
