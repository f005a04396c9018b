#include "support/HTDemoDevice.h"
#include "support/HTShellTestCase.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNAssert.h"
#include "layout/HTAppContainerView.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppView.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

namespace {


// App views of the demo phone's notes application, before and after it runs.
class HTAppViewTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kNotes);
    }
    std::shared_ptr<HTAppView> makeView() const
    {
        return HTAppView::make(notes, FNSize{320, 568}, 1, SHDisplayManager::mainDisplay());
    }
    void launchNotes()
    {
        HTWorkspaceActivateApplication(notes);
        runTransitions();
    }
    std::shared_ptr<HTApplication> notes;
};

// The names of the display modes, the unknown value included.
TEST_F(HTAppViewTest, DisplayModeNames)
{
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "Placeholder"}, {1, "StaticContent"}, {2, "LiveSnapshot"}, {3, "LiveContent"}, {4, "Automatic"}, {9, "(Unknown)"}};
    for (const auto& [mode, name] : cases)
        EXPECT_EQ(HTAppViewDisplayModeDescription(mode), name);
}

// Without live content a request for it falls back as the options say, and what was shown is
// remembered as what was asked; Automatic stays Automatic. Each request runs its completion.
TEST_F(HTAppViewTest, RequestsWithoutLiveContentFallBack)
{
    struct Case {
        const char* name;
        int mode;
        std::uint32_t options;
        int requested;
        int effective;
    };
    const std::vector<Case> cases = {
        {"live, no fallback", HTAppViewDisplayModeLiveContent, 0, HTAppViewDisplayModeLiveContent, HTAppViewDisplayModeLiveContent},
        {"live, fallback", HTAppViewDisplayModeLiveContent, HTAppViewDisplayModeOptionAllowFallback,
         HTAppViewDisplayModePlaceholder, HTAppViewDisplayModePlaceholder},
        {"automatic", HTAppViewDisplayModeAutomatic, 0, HTAppViewDisplayModeAutomatic, HTAppViewDisplayModePlaceholder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView();
        int completions = 0;
        view->setDisplayModeOptionsWithAnimationFactoryCompletion(c.mode, c.options, nullptr, [&] { ++completions; });
        EXPECT_EQ(view->displayMode(), c.requested);
        EXPECT_EQ(view->effectiveDisplayMode(), c.effective);
        EXPECT_FALSE(view->contextHostView());
        EXPECT_EQ(completions, 1);
        view->setDisplayModeOptionsWithAnimationFactoryCompletion(view->displayMode(), 0x10, nullptr, [&] { ++completions; });
        EXPECT_EQ(completions, 2);
        EXPECT_EQ(view->displayModeOptions(), 0x10u);
        view->invalidate();
    }
}

// Automatic follows the application: live content once it runs in front, gone when it leaves.
TEST_F(HTAppViewTest, AutomaticFollowsTheActivationState)
{
    auto view = makeView();
    view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeAutomatic, nullptr, nullptr);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModePlaceholder);
    launchNotes();
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    ASSERT_TRUE(view->contextHostView());
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes);
    ASSERT_TRUE(scene);
    // The view itself asks with priority 3, above the layout controller's 2.
    EXPECT_EQ(scene->contextHostManager()->hostingRequester(), view->contextHostingRequester());
    EXPECT_EQ(view->contextHostingRequester().rfind("HTAppView-", 0), 0u);

    notes->setActivationStateForTesting(HTActivationStateDeactivated);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModePlaceholder);
    notes->setActivationStateForTesting(HTActivationStateActivated);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    view->invalidate();
    EXPECT_NE(scene->contextHostManager()->hostingRequester(), view->contextHostingRequester());
}

// An invalidated view refuses new requests.
TEST_F(HTAppViewTest, InvalidatedViewRefusesRequests)
{
    auto view = makeView();
    view->invalidate();
    EXPECT_THROW(view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveContent, nullptr, nullptr),
                 FNInternalInconsistencyException);
}

// Replacing a container's app view invalidates the previous one.
TEST_F(HTAppViewTest, ReplacingTheAppViewInvalidatesTheOldOne)
{
    auto container = std::make_shared<HTAppContainerView>();
    auto first = makeView();
    auto second = makeView();
    container->setAppView(first);
    container->setAppView(second);
    EXPECT_TRUE(first->isInvalidated());
    EXPECT_FALSE(second->isInvalidated());
    EXPECT_EQ(container->contentView(), second);
    container->prepareForReuse();
    EXPECT_TRUE(second->isInvalidated());
    EXPECT_FALSE(container->appView());
}

// The side switcher grabber stays hidden while any requester holds it hidden.
TEST_F(HTAppViewTest, GrabberHiddenWhileAnyRequesterHidesIt)
{
    auto controller = std::make_shared<HTAppContainerViewController>(SHDisplayManager::mainDisplay());
    int a = 0, b = 0;
    controller->setSideSwitcherGrabberHiddenForRequester(true, &a);
    controller->setSideSwitcherGrabberHiddenForRequester(true, &b);
    controller->setSideSwitcherGrabberHiddenForRequester(false, &a);
    EXPECT_TRUE(controller->isSideSwitcherGrabberHidden());
    controller->setSideSwitcherGrabberHiddenForRequester(false, &b);
    EXPECT_FALSE(controller->isSideSwitcherGrabberHidden());
}

} // namespace
