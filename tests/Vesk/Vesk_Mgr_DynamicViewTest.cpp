// The view registry and the live-view list, with the reference counts
// that decide when a view goes.

#include <gtest/gtest.h>

#include <string>

#include "FrameworkHarness.h"
#include "TestViews.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/Layer.h"
#include "object/PoolManager.h"

namespace {

// Exercises the registry that turns a name and a parameter into a view, and the live list that
// holds a reference to the views entered in it. The fixture registers two names, starts the app
// and offers its content layer as a parent; tests then create, attach, list and remove views and
// read the outcome from reference counts and a shared journal. A new view starts with one
// reference that belongs to the autorelease pool, so when the pool is drained, or a frame ends,
// decides which holders are left.
constexpr float kFrame = 1.0f / 60.0f;

// A view declared and registered the way every screen is; the parameter
// "refuse" makes its initialisation fail.
class DeclaredView : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "DeclaredView";
    VESK_VIEW_CREATE_ME(DeclaredView)

    explicit DeclaredView(const std::string& parameter) : m_bRefuse(parameter == "refuse") {}

    bool init() override {
        // Recorded before the refusal is considered, so the name seen at this moment is known for
        // refused views too.
        m_sTypeDuringInit = getViewType();
        // A refusal short-circuits, so the base initialisation does not run for it.
        return !m_bRefuse && Abs_Vesk_UI_View::init();
    }

    bool m_bRefuse;
    // Starts as a word that is no view's name, so an empty name seen during init can be told from
    // init never having run.
    std::string m_sTypeDuringInit = "unset";
};

class DynamicViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestView::registerAs("CustomAlert");
        // The second argument makes views of this name fail to initialise, which the test for null
        // results relies on.
        TestView::registerAs("Broken", true);
        harness.startApp();
        parent = Vesk_App::getInstance()->getGameLayer()->getContentLayer();
        // Starting the app leaves a main menu view live, so counts and resize lists in the tests
        // include it; only its journal entries are dropped here.
        testJournal().clear();
    }

    // A view of a registered name; the journal keeps only what follows.
    TestView* make(const std::string& name, const std::string& parameter) {
        // The cast is unchecked, so the name must be one registered through TestView::registerAs.
        // A null result passes through as null.
        auto* view = static_cast<TestView*>(Vesk_Mgr_DynamicView::createView(name, parameter));
        testJournal().clear();
        return view;
    }

    FrameworkHarness harness;
    eng::Node* parent = nullptr;
};

TEST_F(DynamicViewTest, LookupByTypeFindsTheNewestLiveView) {
    TestView* first = make("CustomAlert", "1");
    TestView* second = make("CustomAlert", "2");
    parent->addChild(first);
    parent->addChild(second);
    EXPECT_EQ(Vesk_Mgr_DynamicView::getViewWithViewType("CustomAlert"), second);
    EXPECT_EQ(Vesk_Mgr_DynamicView::getViewWithViewType(""), nullptr);
    EXPECT_EQ(Vesk_Mgr_DynamicView::getViewWithViewType("customalert"), nullptr);
    // The pool still holds the second view, so it is its leaving the live list, not its
    // destruction, that uncovers the first.
    parent->removeChild(second);
    EXPECT_EQ(Vesk_Mgr_DynamicView::getViewWithViewType("CustomAlert"), first);
}

TEST_F(DynamicViewTest, ASecondRegistrationReplacesTheFirst) {
    TestView::registerAs("Twice");
    Vesk_Mgr_DynamicView::create("Twice", [](const std::string&) {
        testJournal().push_back("second factory");
        return static_cast<Abs_Vesk_UI_View*>(nullptr);
    });
    // The null comes straight from the second factory, and the single journal entry shows that it
    // ran once.
    EXPECT_EQ(Vesk_Mgr_DynamicView::createView("Twice", ""), nullptr);
    EXPECT_EQ(testJournal(), std::vector<std::string>{"second factory"});
}

TEST_F(DynamicViewTest, UnknownNamesAndFailedInitialisationGiveNull) {
    // Compared without draining the pool, so a view that fails to initialise must be freed at once
    // rather than left for a later drain.
    const int64_t before = eng::Ref::liveObjectCount();
    EXPECT_EQ(Vesk_Mgr_DynamicView::createView("Nobody", ""), nullptr);
    EXPECT_EQ(Vesk_Mgr_DynamicView::createView("Broken", ""), nullptr);
    EXPECT_EQ(eng::Ref::liveObjectCount(), before);
}

TEST_F(DynamicViewTest, ARegisteredTypeIsMadeByItsCreateMeUnderItsOwnName) {
    Vesk_Mgr_DynamicView::registerType<DeclaredView>();
    ASSERT_TRUE(Vesk_Mgr_DynamicView::isRegistered("DeclaredView"));
    // The dynamic cast proves that the registry made the declared class itself, not merely some
    // view under its name.
    auto* view = dynamic_cast<DeclaredView*>(Vesk_Mgr_DynamicView::createView("DeclaredView", "7"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewType(), "DeclaredView");
    EXPECT_EQ(view->getParameter(), "7");
    EXPECT_EQ(view->m_sTypeDuringInit, "");    // named only after its initialisation
    EXPECT_EQ(view->getReferenceCount(), 1u);  // autoreleased
    // Called directly, createMe sets the same name and parameter as the route through the
    // registry.
    DeclaredView* direct = DeclaredView::createMe("8");
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->getViewType(), "DeclaredView");
    EXPECT_EQ(direct->getParameter(), "8");

    // Taken after the two successful views, which the pool still holds, so they count on both
    // sides of the comparison.
    const int64_t before = eng::Ref::liveObjectCount();
    EXPECT_EQ(Vesk_Mgr_DynamicView::createView("DeclaredView", "refuse"), nullptr);
    EXPECT_EQ(DeclaredView::createMe("refuse"), nullptr);
    EXPECT_EQ(eng::Ref::liveObjectCount(), before);
}

TEST_F(DynamicViewTest, CountsThroughTheLifeOfAView) {
    TestView* view = make("CustomAlert", "");
    EXPECT_EQ(view->getReferenceCount(), 1u);  // the autorelease pool
    EXPECT_EQ(view->getViewType(), "CustomAlert");
    parent->addChild(view);
    EXPECT_EQ(view->getReferenceCount(), 3u);  // pool, parent, live list
    EXPECT_TRUE(Vesk_Mgr_DynamicView::hasViewWithViewObject(view));
    // The pool's reference goes, 3 to 2, and the parent and the live list remain.
    eng::PoolManager::getInstance()->drain();
    EXPECT_EQ(view->getReferenceCount(), 2u);

    view->m_bLogDestruction = true;
    // Both remaining references are given up inside this call, 2 to 0, so the view is destroyed
    // here and the pointer must not be used afterwards.
    parent->removeChild(view);
    EXPECT_EQ(testJournal(), std::vector<std::string>{"~CustomAlert()"});
    EXPECT_EQ(Vesk_Mgr_DynamicView::liveViewCount(), 1u);  // the first view
}

TEST_F(DynamicViewTest, ListedTwiceIsRetainedTwiceAndDeletedTogether) {
    TestView* view = make("CustomAlert", "");
    // The test's reference takes over from the pool's, so the count is 1 before listing. Two
    // listings make it 3, and one deleteView removes both entries and brings it back to 1.
    view->retain();
    eng::PoolManager::getInstance()->drain();
    Vesk_Mgr_DynamicView::newView(view);
    Vesk_Mgr_DynamicView::newView(view);
    EXPECT_EQ(view->getReferenceCount(), 3u);
    Vesk_Mgr_DynamicView::deleteView(view);
    EXPECT_EQ(view->getReferenceCount(), 1u);
    EXPECT_FALSE(Vesk_Mgr_DynamicView::hasViewWithViewObject(view));
    view->release();
}

TEST_F(DynamicViewTest, AViewOnlyTheListHoldsGoesAtTheNextFrame) {
    TestView* view = make("CustomAlert", "orphan");
    view->m_bLogDestruction = true;
    // The pool and the list now hold it, a count of 2, so the first frame's update keeps it. Once
    // the pool lets go the count is 1, which the next update takes as a sign that nobody else
    // wants the view.
    Vesk_Mgr_DynamicView::newView(view);  // listed, never added to a parent
    harness.stepFrames(1, kFrame);        // the pool lets go at the end of the frame
    EXPECT_TRUE(testJournal().empty());
    harness.stepFrames(1, kFrame);  // the root layer's update finds it alone
    EXPECT_EQ(testJournal(), std::vector<std::string>{"~CustomAlert(orphan)"});
}

TEST_F(DynamicViewTest, LeavingTheScreenDropsTheViewsListeners) {
    TestView* view = make("CustomAlert", "");
    parent->addChild(view);
    Vesk_App::getInstance()->addNotifyListener("n", view, vesk_notify_selector(TestView::onBus));
    // With true as the last argument the listener has run by the time the call returns, so the
    // journal can be checked at once.
    Vesk_App::getInstance()->postNotify("n", "x", true);
    EXPECT_EQ(testJournal(), std::vector<std::string>{"bus CustomAlert() x"});
    // Keeps the view alive past its removal, so that silence on the second post comes from leaving
    // the screen and not from destruction.
    view->retain();
    parent->removeChild(view);
    Vesk_App::getInstance()->postNotify("n", "y", true);
    EXPECT_EQ(testJournal().size(), 1u);
    view->release();
}

TEST_F(DynamicViewTest, ChangeSizeReachesEveryLiveViewNewestFirst) {
    TestView* a = make("CustomAlert", "a");
    TestView* b = make("CustomAlert", "b");
    parent->addChild(a);
    // The two views sit in different layers but share one live list, so b, added last, is resized
    // first.
    Vesk_App::getInstance()->getGameLayer()->getDialogLayer()->addChild(b);
    testJournal().clear();
    Vesk_Mgr_DynamicView::autoChangeSize(300.0f, 200.0f, false, 1.0f);
    EXPECT_EQ(testJournal(),
              (std::vector<std::string>{"size CustomAlert(b) 300x200 portrait", "size CustomAlert(a) 300x200 portrait",
                                        "size GameView_MainMenu(loading) 300x200 portrait"}));
    EXPECT_FLOAT_EQ(a->getContentSize().width, 300.0f);
}

TEST_F(DynamicViewTest, ReleaseKeepsViewsTheirParentsHold) {
    TestView* held = make("CustomAlert", "held");
    parent->addChild(held);
    held->m_bLogDestruction = true;
    TestView* orphan = make("CustomAlert", "orphan");
    orphan->m_bLogDestruction = true;
    Vesk_Mgr_DynamicView::newView(orphan);
    // After the drain the held view has two references, parent and list, while the orphan has only
    // the list's.
    eng::PoolManager::getInstance()->drain();

    // Drops the list's references and the registrations together: the orphan goes from 1 to 0, the
    // held view from 2 to 1, and later creation and lookup both give null.
    Vesk_Mgr_DynamicView::release();
    EXPECT_EQ(testJournal(), std::vector<std::string>{"~CustomAlert(orphan)"});
    EXPECT_EQ(held->getReferenceCount(), 1u);  // its parent's hold only
    EXPECT_EQ(Vesk_Mgr_DynamicView::createView("CustomAlert", ""), nullptr);
    EXPECT_EQ(Vesk_Mgr_DynamicView::getViewWithViewType("CustomAlert"), nullptr);
    // A view that outlives the manager's release can still leave its parent, whose reference is
    // the last one.
    parent->removeChild(held);
    EXPECT_EQ(testJournal().back(), "~CustomAlert(held)");
}

}  // namespace
