#pragma once
// The layout-file loader: builds a widget tree from a layout file in the
// format of docs/layout-format.md.

#include <string>

#include <rapidjson/fwd.h>

namespace eng {
class Node;
namespace ui {

class Widget;
struct WidgetDesc;

class GUIReader {
public:
    static GUIReader* getInstance();
    static void destroyInstance();

    // The root widget of the layout file (found through the search paths),
    // autoreleased; null with one log line when the file is missing or
    // unreadable, is not JSON, or holds no root widget. Image and font
    // files named in the layout are taken relative to its folder.
    Widget* widgetFromJsonFile(const std::string& file);
    // The same from the text of a layout; `dir` is the layout's folder
    // ("" or ending in "/"), `file` its name for log lines.
    Widget* widgetFromJsonString(const std::string& content, const std::string& dir, const std::string& file);

    // The folder of the layout being loaded.
    void setFilePath(const std::string& dir) { m_filePath = dir; }
    const std::string& getFilePath() const { return m_filePath; }

    // "a.b.c.d" -> a*1000 + b*100 + c*10 + d.
    int getVersionInteger(const std::string& version) const;

    // The readers for layouts before version 250 and from 250 on. The format
    // has one set of rules, so both build the same tree.
    Widget* createWidgetBefore250(const rapidjson::Value& document, const std::string& dir, const std::string& file);
    Widget* createWidgetFrom250(const rapidjson::Value& document, const std::string& dir, const std::string& file);

    // Builds the widgets of a parsed tree; autoreleased.
    static Widget* buildWidget(const WidgetDesc& desc);

private:
    GUIReader() = default;
    Widget* createWidget(const rapidjson::Value& document, const std::string& dir, const std::string& file);

    std::string m_filePath;
};

// The main entry: GUIReader::getInstance()->widgetFromJsonFile(file).
Widget* widgetFromJsonFile(const std::string& file);

// Layouts with timelines are not supported: this reader exists for callers
// that ask for one, and builds nothing.
class TimelineNodeReader {
public:
    static TimelineNodeReader* getInstance();
    // Layout paths are not recorded.
    bool recordsLayoutPaths() const { return false; }
    void setLayoutPath(const std::string& path) { m_layoutPath = path; }
    const std::string& getLayoutPath() const { return m_layoutPath; }
    // Always null (with a log line).
    Node* createNodeWithContent(const std::string& content);
    // Always false: there is no timeline-animation cache.
    bool loadAnimationFromContent(const std::string& name, const std::string& content);

private:
    TimelineNodeReader() = default;
    std::string m_layoutPath;
};

}  // namespace ui
}  // namespace eng
