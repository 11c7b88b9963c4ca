// The layout reader and the layout checker over arbitrary bytes. What the
// reader accepts, the writer writes as JSON that reads back to the same
// layout, and writing that again gives the same text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "ui/LayoutReader.h"
#include "ui/LayoutValidator.h"
#include "ui/LayoutWriter.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::Log::setQuiet(true), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::unique_ptr<eng::ui::LayoutDesc> layout = eng::ui::LayoutReader::parse(text, "ui/", "fuzz.json");
    const std::vector<std::string> problems =
        eng::ui::LayoutValidator::checkString(text, {{"Root", eng::ui::WidgetKind::Layout}});
    for (const std::string& problem : problems) check(!problem.empty(), "every problem is a line of text");
    if (layout == nullptr) {
        check(!problems.empty(), "the checker finds fault with what the reader refuses");
        return 0;
    }
    const std::string written = eng::ui::LayoutWriter::toJson(*layout, "ui/");
    std::unique_ptr<eng::ui::LayoutDesc> again = eng::ui::LayoutReader::parse(written, "ui/", "written.json");
    check(again != nullptr, "what the writer wrote reads again");
    check(eng::ui::LayoutWriter::toJson(*again, "ui/") == written, "it reads back to the same layout");
    check(again->root.name == layout->root.name && again->root.children.size() == layout->root.children.size(),
          "the root keeps its name and children");
    return 0;
}
