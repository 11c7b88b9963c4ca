/*
 * Gives the tests views and popups that write what happens to them as short text lines in one
 * journal. A test registers a view type under a name; the factory stored there builds, initialises
 * and labels a view, and later events append lines carrying its id. The journal lasts as long as
 * the process and nothing here empties it, so a test clears it before the calls it wants to
 * compare.
 */
#include "TestViews.h"

std::vector<std::string>& testJournal() {
    static std::vector<std::string> journal;
    return journal;
}

TestView::~TestView() {
    if (m_bLogDestruction) {
        testJournal().push_back("~" + id());
    }
}

void TestView::registerAs(const std::string& typeName, bool failInit) {
    Vesk_Mgr_DynamicView::create(typeName, [typeName, failInit](const std::string& parameter) {
        auto* view = new TestView(parameter);
        // Set before init(), which reads the flag and then fails without running the base
        // initialisation.
        view->m_bFailInit = failInit;
        if (!view->init()) {
            view->release();
            return static_cast<Abs_Vesk_UI_View*>(nullptr);
        }
        view->autorelease();
        // Type and parameter go in before the journal line, because id() is built from them, as in
        // "GameView_MainMenu(loading)".
        view->setViewType(typeName);
        view->setParameter(parameter);
        testJournal().push_back("create " + view->id());
        return static_cast<Abs_Vesk_UI_View*>(view);
    });
}

bool TestView::init() { return !m_bFailInit && Abs_Vesk_UI_View::init(); }

void TestView::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    // The casts drop the fraction, so a width of 639.9 would be logged as 639.
    testJournal().push_back("size " + id() + " " + std::to_string(static_cast<int>(width)) + "x" +
                            std::to_string(static_cast<int>(height)) + (landscape ? " landscape" : " portrait"));
}

void TestView::onKeyBack() {
    testJournal().push_back("back " + id());
    if (m_bDefaultKeyBack) {
        Abs_Vesk_UI_View::onKeyBack();
    }
}

void TestView::onBus(const std::string& payload) { testJournal().push_back("bus " + id() + " " + payload); }

void TestView::doQuitEvent() { testJournal().push_back("quit " + id()); }

void TestView::doCommand(const std::string& command, const std::vector<std::string>& arguments) {
    testJournal().push_back("command " + id() + " " + command + " " + std::to_string(arguments.size()));
}

TestPopup* TestPopup::create(const std::string& name, float width, float height) {
    auto* popup = new TestPopup();
    if (!popup->initWithColor(eng::Color4B(0, 0, 0, 0), width, height)) {
        popup->release();
        return nullptr;
    }
    popup->m_sName = name;
    popup->autorelease();
    return popup;
}

TestPopup::~TestPopup() { testJournal().push_back("~popup " + m_sName); }

void TestPopup::changeSize(float width, float height) {
    testJournal().push_back("popup size " + m_sName + " " + std::to_string(static_cast<int>(width)) + "x" +
                            std::to_string(static_cast<int>(height)));
}
