// The guide script: "guide.xml" read by position into the guide records,
// and the lookups on them.
//
// Elements are recognised by their place, not their name, except where a
// name is tested ("New", "mengban", "board", "text", "img", "board_x",
// "meng_1"); attributes are read first to last, their names never read.

#include <tinyxml2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Guide/GuideScene.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;

// A null element gives false, so callers may pass the end of a sibling chain without testing it
// first.
bool isNamed(const XMLElement* element, const char* name) {
    return element != nullptr && std::string(element->Name()) == name;
}

// GetText gives null for an element without leading text, such as an empty one. That and a null
// element both become "", so the readers below never build a string from a null pointer.
std::string textOf(const XMLElement* element) {
    const char* text = element != nullptr ? element->GetText() : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

int intOf(const XMLElement* element) { return Vesk_Helper::string_atoi(textOf(element), 0); }

// The element's attribute values, first to last.
std::vector<std::string> attributesOf(const XMLElement* element) {
    std::vector<std::string> values;
    for (const XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
        values.emplace_back(a->Value());
    }
    return values;
}

// The element's child elements, in order.
std::vector<const XMLElement*> childrenOf(const XMLElement* element) {
    std::vector<const XMLElement*> children;
    for (const XMLElement* c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        children.push_back(c);
    }
    return children;
}

// Two integers joined by ","; a missing second one reads 0.
void readPair(const XMLElement* element, int& first, int& second) {
    // The text "40,25" gives 40 and 25, and "40" gives 40 and 0. Both outputs are written in every
    // case, so a caller may reuse its variables from one pair to the next. Numbers after the
    // second are ignored.
    std::vector<int> numbers;
    Vesk_Helper::string_splitInt(textOf(element), numbers, ",");
    first = numbers.empty() ? 0 : numbers[0];
    second = numbers.size() < 2 ? 0 : numbers[1];
}

// Reads one guide script; refusals are logged with the file and line.
class ScriptReader {
public:
    explicit ScriptReader(const std::string& fileName) : m_file(fileName) {}

    // The name "New" is tested just for the starting point. Elements before the first "New" are
    // passed over, while each sibling element after it is read as a guide whatever its name. A
    // root without a "New" gives an empty list, and a refused guide is left out without stopping
    // the rest.
    std::vector<Guide> read(const XMLElement* root) {
        std::vector<Guide> guides;
        const XMLElement* first = root->FirstChildElement("New");
        for (const XMLElement* e = first; e != nullptr; e = e->NextSiblingElement()) {
            Guide guide;
            if (readGuide(e, guide)) {
                guides.push_back(std::move(guide));
            }
        }
        return guides;
    }

private:
    void refuse(const XMLElement* element, const char* what) const {
        ENG_LOG_WARN("%s line %d: %s, skipped", m_file.c_str(), element->GetLineNum(), what);
    }

    // The attributes are, in order, id, type, checkpoint and done-on-start; the last two may be
    // missing and then read 0. A refused step is dropped first and the ids are checked afterwards,
    // so a gap it leaves refuses the whole guide: of steps 1, 2 and 3, losing 2 leaves 1 and 3,
    // which fails. The guide is filled in place, so after a false return the caller must discard
    // it.
    bool readGuide(const XMLElement* element, Guide& guide) const {
        const std::vector<std::string> attributes = attributesOf(element);
        if (attributes.size() < 2) {
            refuse(element, "a guide needs an id and a type");
            return false;
        }
        guide.m_nId = Vesk_Helper::string_atoi(attributes[0], 0);
        guide.m_nType = Vesk_Helper::string_atoi(attributes[1], 0);
        guide.m_nCheckPoint = attributes.size() > 2 ? Vesk_Helper::string_atoi(attributes[2], 0) : 0;
        guide.m_nDoneOnStart = attributes.size() > 3 ? Vesk_Helper::string_atoi(attributes[3], 0) : 0;
        for (const XMLElement* stepElement : childrenOf(element)) {
            Guide_Node step;
            if (readStep(stepElement, step)) {
                guide.m_vNodes.push_back(std::move(step));
            }
        }
        if (!hasStepsOneToCount(guide)) {
            refuse(element, "a guide's steps must carry the ids 1 to their number");
            return false;
        }
        return true;
    }

    // Sorting a copy of the ids lets the steps stand in any order in the script. Ids 2, 1, 3 pass;
    // 1, 1, 2 fail because the second sorted id is 1 and not 2; a guide without steps fails too.
    // This is what lets a caller count from 1 to getGuideStepCount and find a node each time.
    static bool hasStepsOneToCount(const Guide& guide) {
        std::vector<int> ids;
        for (const Guide_Node& step : guide.m_vNodes) {
            ids.push_back(step.m_nStep);
        }
        std::sort(ids.begin(), ids.end());
        for (size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] != static_cast<int>(i) + 1) {
                return false;
            }
        }
        return !ids.empty();
    }

    // Only missing attributes make this return false. A board, panel or image that is refused
    // further down is left out, and the step is kept with its other parts.
    bool readStep(const XMLElement* element, Guide_Node& step) const {
        const std::vector<std::string> attributes = attributesOf(element);
        if (attributes.size() < 3) {
            refuse(element, "a step needs an id, a dim flag and a wait flag");
            return false;
        }
        step.m_nStep = Vesk_Helper::string_atoi(attributes[0], 0);
        step.m_bShade = Vesk_Helper::string_atob(attributes[1]);
        step.m_bWait = Vesk_Helper::string_atob(attributes[2]);

        // Each place once: "mengban" or "board", then "text", then "img".
        const XMLElement* part = element->FirstChildElement();
        // The cursor moves on only past an element that was recognised, so a missing part costs
        // nothing: with "text" as the first child, the test at "text" still matches. An element of
        // another name, or one out of order, holds the cursor where it is, and the parts behind it
        // are not read. As the two names share one place, a step has mask names or a board, not
        // both.
        if (isNamed(part, "mengban")) {
            for (const XMLElement* name : childrenOf(part)) {
                step.m_vMaskNames.push_back(textOf(name));
            }
            part = part->NextSiblingElement();
        } else if (isNamed(part, "board")) {
            readBoard(part, step);
            part = part->NextSiblingElement();
        }
        if (isNamed(part, "text")) {
            for (const XMLElement* panel : childrenOf(part)) {
                readPanel(panel, step);
            }
            part = part->NextSiblingElement();
        }
        if (isNamed(part, "img")) {
            for (const XMLElement* image : childrenOf(part)) {
                readImage(image, step);
            }
        }
        return true;
    }

    // The first four children are required and a fifth, holding the rectangles, is optional. A
    // short rectangle is skipped alone. The board is handed to the step only at the end, so a
    // refused one leaves m_pBoard null, which means no board part.
    void readBoard(const XMLElement* element, Guide_Node& step) const {
        const std::vector<const XMLElement*> children = childrenOf(element);
        if (children.size() < 4) {
            refuse(element, "a board part needs its four values");
            return;
        }
        auto board = std::make_unique<Guide_Board>();
        board->m_nTarget = intOf(children[0]);
        board->m_nPropId = intOf(children[1]);
        board->m_nSteps = intOf(children[2]);
        board->m_nSelectProp = intOf(children[3]);
        if (children.size() > 4) {
            for (const XMLElement* rectangle : childrenOf(children[4])) {
                const std::vector<const XMLElement*> values = childrenOf(rectangle);
                if (values.size() < 4) {
                    refuse(rectangle, "a board rectangle needs x, y, width and height");
                    continue;
                }
                Battle cell;
                cell.m_nX = intOf(values[0]);
                cell.m_nY = intOf(values[1]);
                cell.m_nW = intOf(values[2]);
                cell.m_nH = intOf(values[3]);
                board->m_vCells.push_back(cell);
            }
        }
        step.m_pBoard = std::move(board);
    }

    void readPanel(const XMLElement* element, Guide_Node& step) const {
        const std::vector<const XMLElement*> children = childrenOf(element);
        if (children.size() < 6) {
            refuse(element, "a text panel needs its six values");
            return;
        }
        Guide_Text panel;
        int portrait = 0;
        int landscape = 0;
        // Each pair holds one axis for both orientations, not an x and a y. Children "50,30" and
        // "80,60" place the panel at 50, 80 in portrait and at 30, 60 in landscape. Single numbers
        // leave both landscape values 0, and the portrait place then serves.
        readPair(children[0], portrait, landscape);
        panel.m_fPortraitX = static_cast<float>(portrait);
        panel.m_fLandscapeX = static_cast<float>(landscape);
        readPair(children[1], portrait, landscape);
        panel.m_fPortraitY = static_cast<float>(portrait);
        panel.m_fLandscapeY = static_cast<float>(landscape);
        panel.m_fParam1 = Vesk_Helper::string_atof(textOf(children[2]), 0.0f);
        panel.m_fParam2 = Vesk_Helper::string_atof(textOf(children[3]), 0.0f);
        panel.m_sText = textOf(children[4]);
        panel.m_sButton = textOf(children[5]);
        step.m_vTexts.push_back(panel);
    }

    // The kind is an attribute, while the name and the positions are children. The image is built
    // in a local and appended last, so a refusal on the way adds nothing to the step.
    void readImage(const XMLElement* element, Guide_Node& step) const {
        const std::vector<std::string> attributes = attributesOf(element);
        const std::vector<const XMLElement*> children = childrenOf(element);
        if (attributes.empty()) {
            refuse(element, "a pointer image needs its kind");
            return;
        }
        if (children.size() < 3) {
            refuse(element, "a pointer image needs a name and two positions");
            return;
        }
        Guide_Image image;
        image.m_nKind = Vesk_Helper::string_atoi(attributes[0], 0);
        image.m_sImage = textOf(children[0]);
        readPair(children[1], image.m_nPortraitX, image.m_nLandscapeX);
        readPair(children[2], image.m_nPortraitY, image.m_nLandscapeY);
        if (children.size() > 3) {
            // The fourth child's name chooses the target: a board cell or a named screen element.
            // The row is taken from the fifth child by place, without a name test. With no fourth
            // child, or one of another name, the cell stays -1, -1 and the mask name empty, so the
            // image has no target.
            if (isNamed(children[3], "board_x")) {
                if (children.size() < 5) {
                    refuse(element, "a pointer image's \"board_x\" needs the row after it");
                    return;
                }
                image.m_nCellX = intOf(children[3]);
                image.m_nCellY = intOf(children[4]);
            } else if (isNamed(children[3], "meng_1")) {
                image.m_sMaskName = textOf(children[3]);
            }
        }
        step.m_vImages.push_back(image);
    }

    std::string m_file;
};

}  // namespace

// The whole list is replaced, with an empty one if parsing fails. Guide and node pointers handed
// out by the lookups below point into the old list and must not be used after this call.
void GuideScene::initXml() {
    m_vGuides = parseScript(eng::FileUtils::getInstance()->getStringFromFile(kScriptFile), kScriptFile);
}

std::vector<Guide> GuideScene::parseScript(const std::string& text, const std::string& fileName) {
    // The first argument turns on the translation of entities, and the whitespace mode keeps
    // blanks and line breaks inside texts as written. The document lives only for this call; the
    // guides keep their own strings and numbers, no pointers into it.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLError error = document.Parse(text.data(), text.size());
    const XMLElement* root = document.RootElement();
    // A text holding just a comment parses without an error but has no root element. It is refused
    // as well, and logged with the code for an empty document.
    if (error != tinyxml2::XML_SUCCESS || root == nullptr) {
        ENG_LOG_ERROR("load %s failure! xml error id %d", fileName.c_str(),
                      static_cast<int>(error != tinyxml2::XML_SUCCESS ? error : tinyxml2::XML_ERROR_EMPTY_DOCUMENT));
        return {};
    }
    return ScriptReader(fileName).read(root);
}

// When several guides share an id, the first in script order is returned. The pointer belongs to
// m_vGuides, and null means no match.
Guide* GuideScene::getGuideById(const int& id) {
    for (Guide& guide : m_vGuides) {
        if (guide.m_nId == id) {
            return &guide;
        }
    }
    return nullptr;
}

// The type is tested as well because a guide without a third attribute has checkpoint 0, and
// guides of other types would otherwise match level 0.
Guide* GuideScene::getGuideByMapId(const int& level) {
    for (Guide& guide : m_vGuides) {
        if (guide.m_nCheckPoint == level && guide.m_nType == Guide::kTypeLevel) {
            return &guide;
        }
    }
    return nullptr;
}

// Compares the step's id, not its index, since the nodes keep the order of the script and that
// need not be ascending.
Guide_Node* GuideScene::getGuideNode(Guide* guide, const int& step) {
    if (guide == nullptr) {
        return nullptr;
    }
    for (Guide_Node& node : guide->m_vNodes) {
        if (node.m_nStep == step) {
            return &node;
        }
    }
    return nullptr;
}

// Goes on to later guides with the same id when an earlier one lacks the step, whereas
// getGuideById stops at the first.
Guide_Node* GuideScene::getGuideNode(const int& guideId, const int& step) {
    for (Guide& guide : m_vGuides) {
        if (guide.m_nId != guideId) {
            continue;
        }
        if (Guide_Node* node = getGuideNode(&guide, step)) {
            return node;
        }
    }
    return nullptr;
}

// For a guide accepted by the reader the count is also its highest step id and at least 1, so 0
// stands for an unknown id.
int GuideScene::getGuideStepCount(const int& guideId) {
    const Guide* guide = getGuideById(guideId);
    return guide != nullptr ? static_cast<int>(guide->m_vNodes.size()) : 0;
}
