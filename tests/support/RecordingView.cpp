#include "support/RecordingView.h"

#include "Vesk/Vesk_Mgr_DynamicView.h"

namespace orbis::test {

namespace {

std::vector<RecordingView::Entry>& entries() {
    static std::vector<RecordingView::Entry> list;
    return list;
}

}  // namespace

void RecordingView::registerAs(const std::string& name) {
    Vesk_Mgr_DynamicView::create(name, [name](const std::string& parameter) -> Abs_Vesk_UI_View* {
        RecordingView* view = Vesk_Mgr_DynamicView::createMeFor<RecordingView>(name, parameter);
        entries().push_back(Entry{name, parameter, "create"});
        return view;
    });
}

// Refers to the live list, so later entries and a clear show through it; created gives a copy.
const std::vector<RecordingView::Entry>& RecordingView::journal() { return entries(); }

std::vector<RecordingView::Entry> RecordingView::created(const std::string& name) {
    std::vector<Entry> found;
    for (const Entry& entry : entries()) {
        if (entry.name == name && entry.event == "create") {
            found.push_back(entry);
        }
    }
    return found;
}

std::vector<std::string> RecordingView::parametersOf(const std::string& name) {
    std::vector<std::string> parameters;
    for (const Entry& entry : created(name)) {
        parameters.push_back(entry.parameter);
    }
    return parameters;
}

void RecordingView::clearJournal() { entries().clear(); }

RecordingView* RecordingView::findLive(const std::string& name) {
    // The cast turns a view of another class under that name into null.
    return dynamic_cast<RecordingView*>(Vesk_Mgr_DynamicView::getViewWithViewType(name));
}

void RecordingView::doCommand(const std::string& command, const std::vector<std::string>& /*arguments*/) {
    entries().push_back(Entry{getViewType(), getParameter(), command});
}

}  // namespace orbis::test
