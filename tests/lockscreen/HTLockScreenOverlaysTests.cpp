#include "support/HTShellTestCase.h"

#include "hearthui/HTUILockOverlayView.h"
#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockOverlayView.h"
#include "lockscreen/HTLockOverlayViewController.h"
#include "lockscreen/HTLockScreenInfoOverlayViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestImages.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An overlay drawing a plain overlay view of the default style.
class HTOverlaysTestViewController : public HTLockOverlayViewController {
public:
    void loadView() override { setView(HTLockOverlayView::withFrameStyle(PWScreen::mainScreen()->bounds(), 0)); }
};

// The demo phone, locked, with overlays put on its lock screen.
class HTLockScreenOverlaysTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runTransitions();
        manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
        runTransitions();
        ASSERT_TRUE(manager()->isUILocked());
        ASSERT_TRUE(controller()->lockScreenView());
    }

    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTLockScreenViewController> controller() { return manager()->lockScreenViewController(); }

    // A context of the priority that notes "<priority> on" and "<priority> off" as it is shown
    // and stops being shown.
    std::shared_ptr<HTLockOverlayContext> overlay(std::uint32_t priority, bool withView = false)
    {
        auto context = std::make_shared<HTLockOverlayContext>(
            withView ? std::make_shared<HTOverlaysTestViewController>() : nullptr, priority);
        const std::string name = std::to_string(priority);
        context->setActivationBlock([this, name] { journal_.push_back(name + " on"); });
        context->setDeactivationBlock([this, name] { journal_.push_back(name + " off"); });
        return context;
    }
    void add(const std::shared_ptr<HTLockOverlayContext>& context)
    {
        controller()->addOverlayTransitionIfNecessaryAnimatedCompletion(context, true, false, nullptr);
        runUntilIdle();
    }
    void remove(const std::shared_ptr<HTLockOverlayContext>& context)
    {
        controller()->removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, false, nullptr);
        runUntilIdle();
    }
    std::vector<std::uint32_t> priorities() const
    {
        std::vector<std::uint32_t> found;
        for (const auto& context : controller()->prioritizedOverlays())
            found.push_back(context->priority());
        return found;
    }

    std::vector<std::string> journal_;
};

} // namespace

// Overlays of priorities 5, 1 and 101 stand as 1, 5, 101 whatever their order, with 101 shown; a
// later 5 goes after the first and is shown once 101 has gone.
TEST_F(HTLockScreenOverlaysTest, StackedByPriority)
{
    const std::vector<std::vector<std::uint32_t>> orders{{5, 1, 101}, {101, 5, 1}, {1, 101, 5}};
    for (const auto& order : orders) {
        std::vector<std::shared_ptr<HTLockOverlayContext>> added;
        for (std::uint32_t priority : order) {
            added.push_back(overlay(priority));
            add(added.back());
        }
        EXPECT_EQ(priorities(), (std::vector<std::uint32_t>{1, 5, 101}));
        EXPECT_EQ(controller()->prioritizedOverlays().back()->priority(), 101u);
        controller()->_removeAllOverlays();
        runUntilIdle();
        EXPECT_TRUE(controller()->prioritizedOverlays().empty());
    }
    auto first = overlay(5);
    auto top = overlay(101);
    auto later = overlay(5);
    add(first);
    add(top);
    add(later);
    EXPECT_EQ(controller()->prioritizedOverlays()[0], first);
    EXPECT_EQ(controller()->prioritizedOverlays()[1], later);
    journal_.clear();
    remove(top);
    EXPECT_EQ(controller()->prioritizedOverlays().back(), later);
    EXPECT_EQ(journal_, (std::vector<std::string>{"5 on", "101 off"}));
}

// Adding one already there and removing a covered one change nothing shown and complete at once;
// removing all of three makes one transition, from the shown one to nothing.
TEST_F(HTLockScreenOverlaysTest, OnlyTheShownOneTransitions)
{
    auto low = overlay(1);
    auto middle = overlay(5);
    auto high = overlay(101);
    add(low);
    add(middle);
    add(high);
    // Each change shows the new top before the old one steps back.
    EXPECT_EQ(journal_, (std::vector<std::string>{"1 on", "5 on", "1 off", "101 on", "5 off"}));
    journal_.clear();

    int completions = 0;
    controller()->addOverlayTransitionIfNecessaryAnimatedCompletion(high, true, true, [&] { ++completions; });
    EXPECT_EQ(completions, 1) << "already in the stack";
    controller()->removeOverlayTransitionIfNecessaryAnimatedCompletion(low, true, true, [&] { ++completions; });
    EXPECT_EQ(completions, 2) << "a covered one";
    runUntilIdle();
    EXPECT_TRUE(journal_.empty());
    add(low);
    journal_.clear();

    controller()->_removeAllOverlays();
    runUntilIdle();
    EXPECT_EQ(journal_, (std::vector<std::string>{"101 off"}));
    EXPECT_TRUE(controller()->prioritizedOverlays().empty());
}

// A shown overlay's view stands over the lock content at full alpha, with the content's underlay
// asked for it; when it goes, its view leaves and the underlay request with it.
TEST_F(HTLockScreenOverlaysTest, ShownOverlayViewCoversTheContent)
{
    auto view = controller()->lockScreenView();
    auto shown = overlay(5, true);
    add(shown);
    auto overlayView = shown->viewController()->overlayView();
    ASSERT_TRUE(overlayView);
    EXPECT_EQ(overlayView->superview(), view->lockContentOverlaysView());
    EXPECT_DOUBLE_EQ(overlayView->alpha(), 1);
    EXPECT_TRUE(view->_hasLockContentUnderlayRequesterOtherThanRequester("NotificationList"));
    EXPECT_EQ(shown->viewController()->parentViewController(), controller());
    remove(shown);
    EXPECT_EQ(overlayView->superview(), nullptr);
    EXPECT_FALSE(view->_hasLockContentUnderlayRequesterOtherThanRequester("NotificationList"));
    EXPECT_EQ(shown->viewController()->parentViewController(), nullptr);
}

// The information overlay shows its message with an OK; while it is shown the notifications,
// media controls and modal alert are hidden and the clock is dimmed; its OK takes it away
// (animated) when a finger taps it.
TEST_F(HTLockScreenOverlaysTest, InformationOverlayGoesWithItsOK)
{
    auto view = controller()->lockScreenView();
    controller()->_addInfoOverlayViewWithTitle("Charging is not supported with this accessory.");
    advance(0.5);
    runUntilIdle();
    ASSERT_EQ(controller()->prioritizedOverlays().size(), 1u);
    auto info = std::dynamic_pointer_cast<HTLockScreenInfoOverlayViewController>(
        controller()->prioritizedOverlays().back()->viewController());
    ASSERT_TRUE(info);
    auto infoView = info->overlayView();
    ASSERT_TRUE(infoView);
    EXPECT_EQ(infoView->subtitleLabel()->text(), std::optional<std::string>("Charging is not supported with this accessory."));
    EXPECT_TRUE(view->notificationsViewHidden());
    EXPECT_TRUE(view->mediaControlsHidden());
    EXPECT_TRUE(view->modalAlertViewHidden());
    EXPECT_DOUBLE_EQ(controller()->_effectiveOpacityForVisibleDateView(), 0.4);
    HTRenderScreenToTestImage("lock-screen-information-overlay", 1);

    infoView->layoutIfNeeded();
    EXPECT_FALSE(infoView->actionButton()->isHidden());
    const auto& ok = infoView->actionButton();
    const FNRect frame = ok->bounds();
    PWTouchInjector().tapAtPoint(
        ok->convertPointToView({frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2}, nullptr));
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(controller()->prioritizedOverlays().empty());
    EXPECT_EQ(infoView->superview(), nullptr);
    EXPECT_FALSE(view->notificationsViewHidden());
    EXPECT_FALSE(view->modalAlertViewHidden());
    EXPECT_DOUBLE_EQ(controller()->_effectiveOpacityForVisibleDateView(), 1);
    EXPECT_TRUE(manager()->isUILocked());
}
