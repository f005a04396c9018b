#include "support/HTShellTestCase.h"

#include "hearthui/HTUILockOverlayView.h"
#include "hearthuiservices/HTInteractionPassThroughView.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockOverlayView.h"
#include "lockscreen/HTLockOverlayViewController.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "lockscreen/HTLockScreenDeviceInformationTextView.h"
#include "lockscreen/HTLockScreenInfoOverlayViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenResetRestoreViewController.h"
#include "device/HTSyncController.h"
#include "foundation/FCNotifyCenter.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "managedconfig/MNProfileConnection.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "settings/HTLegibilitySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "hearthuiservices/HTUILegibilityLabel.h"
#include "toolkit/_PWLegibilitySettings.h"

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
    static std::shared_ptr<HTLockScreenViewController> controller() { return HTTestLockScreen(manager()); }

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
    // The backup agent starts a restore; the shell is ready for it once its applications are gone.
    void restoreStarts()
    {
        FCNotifyCenter::sharedInstance()->post(HTBackupAgentRestoreStartedNotification);
        runUntilIdle();
        advance(HTSyncController::kApplicationTerminationTimeout + 1);
        runTransitions();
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

// A restore from a backup while locked covers the lock screen with its progress (priority 100):
// nothing to slide, scroll or unlock by finger; the overlay goes when the restore ends.
TEST_F(HTLockScreenOverlaysTest, RestoreCoversTheLockScreenUntilItEnds)
{
    restoreStarts();
    ASSERT_TRUE(HTSyncController::sharedInstance()->isRestoring());
    auto restore = controller()->resetRestoreViewController();
    ASSERT_TRUE(restore);
    EXPECT_EQ(priorities(), std::vector<std::uint32_t>{100});
    auto view = std::dynamic_pointer_cast<HTLockOverlayView>(restore->view());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->style(), HTLockOverlayView::kDefaultStyle);
    EXPECT_EQ(view->titleLabel()->text(), std::optional<std::string>("Restore in Progress…"));
    EXPECT_EQ(view->window(), controller()->lockScreenView()->window());
    EXPECT_FALSE(controller()->lockScreenView()->scrollView()->isScrollEnabled());
    EXPECT_DOUBLE_EQ(controller()->lockScreenView()->slideToUnlockView()->alpha(), 0);
    EXPECT_TRUE(HTUIBiometricEventMonitor::sharedInstance()->isMatchingDisabled());
    // The progress stands where the clock is: no clock, no date line, no status bar over it.
    EXPECT_DOUBLE_EQ(controller()->_effectiveOpacityForVisibleDateView(), 0);
    EXPECT_FALSE(controller()->_shouldShowDate());
    EXPECT_DOUBLE_EQ(controller()->_effectiveVisibleStatusBarAlpha(), 0);
    HTRenderScreenToTestImage("lock-screen-reset-restore", 1);

    FCNotifyCenter::sharedInstance()->post(HTBackupAgentRestoreEndedNotification);
    runTransitions();
    EXPECT_FALSE(controller()->resetRestoreViewController());
    EXPECT_TRUE(controller()->prioritizedOverlays().empty());
    EXPECT_TRUE(controller()->lockScreenView()->scrollView()->isScrollEnabled());
    EXPECT_FALSE(HTUIBiometricEventMonitor::sharedInstance()->isMatchingDisabled());
    EXPECT_DOUBLE_EQ(controller()->_effectiveOpacityForVisibleDateView(), 1);
    EXPECT_TRUE(controller()->_shouldShowDate());
}

// The device-information text: the supervision line on top, the information texts joined by one
// space on one line below it, a paragraph's spacing on; a line shows only while it fits, and an
// empty supervision text takes its line away.
TEST_F(HTLockScreenOverlaysTest, DeviceInformationLines)
{
    auto text = HTLockScreenDeviceInformationTextView::withFrame(FNRect::make(0, 0, 320, 100));
    text->setSupervisionText("Managed by Example School");
    text->setDeviceInformationText({"Found this phone?", "Call 555-0100"});
    const auto& supervision = text->supervisionLabel();
    const auto& information = text->deviceInformationLabel();
    EXPECT_EQ(information->text(), std::optional<std::string>("Found this phone? Call 555-0100"));
    EXPECT_EQ(information->numberOfLines(), 1);
    EXPECT_EQ(information->lineBreakMode(), PWLineBreakByTruncatingTail);
    ASSERT_TRUE(information->attributedText());
    const auto style = information->attributedText()->runs().front().attributes.paragraphStyle;
    ASSERT_TRUE(style);
    EXPECT_EQ(style->alignment, PWTextAlignmentCenter);
    EXPECT_EQ(style->lineBreakMode, PWLineBreakByTruncatingTail);
    EXPECT_EQ(information->superview(), text->containerView());
    EXPECT_EQ(supervision->superview(), text->containerView());
    text->layoutIfNeeded();
    const double lineHeight = PWFont::systemFontOfSize(HTFLockScreenMetrics::deviceInformationLabelFontSize())->lineHeight();
    const double hs = supervision->frame().size.height;
    const double hd = information->frame().size.height;
    ASSERT_GT(hs, 0);
    ASSERT_GT(hd, 0);
    const double spacing = HTFLockScreenMetrics::deviceInformationParagraphSpacing();
    const double below = hs + spacing - lineHeight;
    EXPECT_DOUBLE_EQ(information->frame().origin.y, below);

    struct Case {
        double height;
        bool supervisionShown;
        bool informationShown;
        double informationY;
    };
    for (const Case& c : {Case{100, true, true, below}, Case{below + hd - 1, true, false, below}, Case{hs - 1, false, false, 0}}) {
        SCOPED_TRACE(c.height);
        text->setFrame(FNRect::make(0, 0, 320, c.height));
        text->layoutIfNeeded();
        EXPECT_EQ(!supervision->isHidden(), c.supervisionShown);
        EXPECT_EQ(!information->isHidden(), c.informationShown);
        EXPECT_DOUBLE_EQ(information->frame().origin.y, c.informationY);
    }

    text->setFrame(FNRect::make(0, 0, 320, 100));
    text->setSupervisionText("");
    text->layoutIfNeeded();
    EXPECT_EQ(supervision->superview(), nullptr);
    EXPECT_EQ(supervision->text(), std::nullopt);
    EXPECT_DOUBLE_EQ(information->frame().origin.y, spacing - lineHeight);
    EXPECT_FALSE(information->isHidden());
    text->setDeviceInformationText({});
    EXPECT_EQ(information->superview(), nullptr);
}

// The lock screen carries the device-management lines at its foot: the lost-device message and
// the asset tag, and the supervision notice while the device is supervised; a change of the
// profiles reaches them on the next turn, and a lock screen made anew shows them again.
TEST_F(HTLockScreenOverlaysTest, DeviceInformationFromTheProfilesOnTheLockScreen)
{
    auto view = controller()->lockScreenView();
    auto text = std::dynamic_pointer_cast<HTLockScreenDeviceInformationTextView>(view->deviceInformationTextView());
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->superview());
    EXPECT_FALSE(text->isUserInteractionEnabled()) << "words only: touches reach what lies under it";
    EXPECT_TRUE(text->deviceInformationText().empty());
    EXPECT_EQ(text->supervisionText(), std::nullopt);

    auto profiles = MNProfileConnection::sharedConnection();
    profiles->setEffectiveValueForSetting(FNValue("If found, call 555-0100"), MNSettingDeviceIfLostMessage);
    profiles->setEffectiveValueForSetting(FNValue("Asset 4471"), MNSettingDeviceAssetTag);
    profiles->setEffectiveValueForSetting(FNValue(true), MNSettingIsSupervised);
    EXPECT_TRUE(text->deviceInformationText().empty()) << "the change is taken on the next turn";
    runUntilIdle();
    EXPECT_EQ(text->deviceInformationText(), (std::vector<std::string>{"If found, call 555-0100", "Asset 4471"}));
    EXPECT_EQ(text->supervisionText(), std::optional<std::string>("This phone is supervised by its organisation."));
    view->layoutIfNeeded();
    EXPECT_GT(text->frame().size.height, 0);
    EXPECT_FALSE(text->deviceInformationLabel()->isHidden());
    HTRenderScreenToTestImage("lock-screen-device-information", 1);

    // It reads as the rest of the lock screen does, at its own strength, and follows a change:
    // an information overlay brings its own settings.
    const auto strengthFor = [](const std::shared_ptr<_PWLegibilitySettings>& settings) {
        return HTPrototypeController::sharedInstance()->rootSettings()->legibilitySettings()->deviceInformationTextStrengthForStyle(
            settings->style());
    };
    ASSERT_TRUE(view->legibilitySettings());
    EXPECT_EQ(text->legibilitySettings(), view->legibilitySettings());
    EXPECT_EQ(text->deviceInformationLabel()->settings(), view->legibilitySettings());
    EXPECT_FLOAT_EQ(text->strength(), strengthFor(view->legibilitySettings()));
    EXPECT_FLOAT_EQ(text->supervisionLabel()->strength(), strengthFor(view->legibilitySettings()));
    const auto before = view->legibilitySettings();
    controller()->_addInfoOverlayViewWithTitle("Charging is not supported with this accessory.");
    advance(0.5);
    runUntilIdle();
    ASSERT_NE(view->legibilitySettings(), before);
    EXPECT_EQ(text->legibilitySettings(), view->legibilitySettings());
    EXPECT_FLOAT_EQ(text->strength(), strengthFor(view->legibilitySettings()));
    for (const auto& label : {text->supervisionLabel(), text->deviceInformationLabel()}) {
        EXPECT_EQ(label->legibilitySettings(), view->legibilitySettings());
        EXPECT_EQ(label->textColor(), view->legibilitySettings()->primaryColor()) << "the text takes the new colour";
    }

    profiles->setEffectiveValueForSetting(FNValue(), MNSettingDeviceIfLostMessage);
    profiles->setEffectiveValueForSetting(FNValue(false), MNSettingIsSupervised);
    runUntilIdle();
    EXPECT_EQ(text->deviceInformationText(), (std::vector<std::string>{"Asset 4471"}));
    EXPECT_EQ(text->supervisionText(), std::nullopt);

    // Unlocked the lock screen lets go of the text; locked again it is back in the new view.
    manager()->unlockUIFromSourceWithOptions(4, FNValue());
    runTransitions();
    ASSERT_FALSE(manager()->isUILocked());
    manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
    runTransitions();
    ASSERT_TRUE(controller()->lockScreenView());
    auto again = std::dynamic_pointer_cast<HTLockScreenDeviceInformationTextView>(controller()->lockScreenView()->deviceInformationTextView());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->deviceInformationText(), (std::vector<std::string>{"Asset 4471"}));
}
