#pragma once
// A view that stands in for a screen not built yet: registered under the
// screen's name, it builds as an empty full-size view and notes its
// creation (name and parameter) and every command it receives, so a test
// reads as its screen's flow ("the bar opened GameView_Market with 1_0").
// Where the view was put is read from the view itself (findLive).

#include <string>
#include <vector>

#include "Vesk/Abs_Vesk_UI_View.h"

class Vesk_Mgr_DynamicView;

namespace orbis::test {

class RecordingView : public Abs_Vesk_UI_View {
public:
    struct Entry {
        std::string name;
        std::string parameter;
        // "create", or the command's name.
        std::string event;
    };

    // Registers the stand-in under the name, replacing an earlier entry.
    static void registerAs(const std::string& name);
    // Every creation and command since the last clear, in order.
    static const std::vector<Entry>& journal();
    static std::vector<Entry> created(const std::string& name);
    // The parameters the views of that name were created with, in order.
    static std::vector<std::string> parametersOf(const std::string& name);
    static void clearJournal();
    // The newest live stand-in of that name, or null.
    static RecordingView* findLive(const std::string& name);

    void doCommand(const std::string& command, const std::vector<std::string>& arguments) override;

protected:
    explicit RecordingView(const std::string& /*parameter*/) {}

private:
    friend class ::Vesk_Mgr_DynamicView;
};

}  // namespace orbis::test
