#include "controlcenter/HTCCButtonLayoutView.h"
#include "controlcenter/HTCCCastshareSectionController.h"
#include "controlcenter/HTCCQuickLaunchSectionController.h"
#include "controlcenter/HTControlCenterContainerView.h"
#include "controlcenter/HTControlCenterContentContainerView.h"
#include "controlcenter/HTControlCenterContentView.h"
#include "controlcenter/HTControlCenterController.h"
#include "controlcenter/HTControlCenterGrabberView.h"
#include "controlcenter/HTControlCenterSectionView.h"
#include "controlcenter/HTControlCenterViewController.h"
#include "foundation/FNNotificationCenter.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "foundation/FNUserDefaults.h"
#include "gestures/HTChevronView.h"
#include "hearthui/HTUIControlCenterControls.h"
#include "settings/HTControlCenterSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWBackdropView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// A streaming section whose enabled state the test turns.
class HTCCTestSwitchableSection : public HTCCCastshareSectionController {
public:
    bool enabledForOrientation(int) const override { return enabled; }
    bool enabled = true;
};

void setControlCenterContrast(bool on)
{
    FNUserDefaults::globalDomain()->setBoolForKey(on, kPWAccessibilityEnhanceBackgroundContrastKey);
    FNNotificationCenter::defaultCenter()->postNotificationName(
        PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification);
}

class HTControlCenterViewsTest : public HTShellTestCase {
protected:
    explicit HTControlCenterViewsTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override { boot(); }
    void TearDown() override { FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityEnhanceBackgroundContrastKey); }
    static std::shared_ptr<HTControlCenterController> controls() { return HTControlCenterController::sharedInstance(); }
    static std::shared_ptr<HTControlCenterViewController> content() { return controls()->viewController(); }
    void openPanel()
    {
        controls()->presentAnimated(true);
        advance(0.4);
        runUntilIdle();
        controls()->_controlCenterWindow()->layoutBelowIfNeeded();
    }
    static double dimmingAlpha(HTControlCenterContainerView& container)
    {
        const auto& color = container.darkeningView()->backgroundColor();
        double alpha = -1;
        if (color && !color->getRedGreenBlueAlpha(nullptr, nullptr, nullptr, &alpha))
            color->getWhiteAlpha(nullptr, &alpha);
        return alpha;
    }
};

class HTControlCenterTabletViewsTest : public HTControlCenterViewsTest {
protected:
    HTControlCenterTabletViewsTest() : HTControlCenterViewsTest("demo-tablet") {}
};

} // namespace

// The reveal fraction places the sliding container: at 0 its top is the bottom edge and the
// content has no height; at 1 the panel's top is the content height up; at 1.2 it rises by a
// further 0.2 of it and the backdrop still reaches the bottom edge.
TEST_F(HTControlCenterViewsTest, RevealPlacesThePanel)
{
    auto container = HTControlCenterContainerView::make(FNRect::make(0, 0, 375, 667));
    container->setContentHeight(400);
    struct Case {
        double reveal;
        double top;
        double height;
    };
    for (const Case& c : {Case{0, 667, 0}, Case{1, 267, 400}, Case{1.2, 187, 480}}) {
        container->setRevealPercentage(c.reveal);
        container->layoutBelowIfNeeded();
        EXPECT_DOUBLE_EQ(container->dynamicsContainerView()->frame().minY(), c.top) << c.reveal;
        EXPECT_DOUBLE_EQ(container->contentContainerView()->frame().size.height, c.height) << c.reveal;
        EXPECT_DOUBLE_EQ(container->darkeningView()->frame().size.height, c.top) << c.reveal;
        const auto backdrop = container->contentContainerView()->backdropView();
        EXPECT_DOUBLE_EQ(c.top + backdrop->frame().maxY(), std::max(667.0, c.top + 400)) << c.reveal;
    }
}

// The dimming follows the reveal up to 0.9; while the physics moves the panel past 0.9 it holds
// the 0.9 level when the spring swings back below; a hand-driven reveal does not hold it.
TEST_F(HTControlCenterViewsTest, DimmingHeldAtMaximumWhileDynamic)
{
    auto container = HTControlCenterContainerView::make(FNRect::make(0, 0, 375, 667));
    container->setContentHeight(400);
    const double full = (0.08 + 0.5) * 1.1;
    struct Step {
        bool dynamic;
        double reveal;
        double level;
    };
    for (const Step& step : {Step{false, 0.5, 0.5}, Step{false, 0.95, 0.9}, Step{false, 0.5, 0.5}, Step{true, 0.95, 0.9},
                             Step{true, 0.85, 0.9}, Step{false, 0.5, 0.9}}) {
        container->setAnimatingDynamically(step.dynamic);
        container->setRevealPercentage(step.reveal);
        EXPECT_NEAR(dimmingAlpha(*container), full * step.level, 1e-6) << step.reveal;
    }
    container->controlCenterWillBeginTransition();
    container->setRevealPercentage(0.5);
    EXPECT_NEAR(dimmingAlpha(*container), full * 0.5, 1e-6);
}

// On the 667-point demo phone the sections get paddings 26, 26 (16 between buttons) and 26, the
// content height is the grabber and the sections' heights, and the streaming section, disabled,
// leaves its room to the media controls above it.
TEST_F(HTControlCenterViewsTest, PhoneLayout)
{
    openPanel();
    auto view = content()->contentView();
    EXPECT_DOUBLE_EQ(view->settingsSection()->sectionView()->edgePadding(), 26);
    EXPECT_DOUBLE_EQ(view->quickLaunchSection()->sectionView()->edgePadding(), 26);
    EXPECT_DOUBLE_EQ(view->quickLaunchSection()->sectionView()->interButtonPadding(), 16);
    EXPECT_DOUBLE_EQ(view->brightnessSection()->sectionView()->edgePadding(), 26);
    EXPECT_DOUBLE_EQ(content()->contentHeightForOrientation(1), 26 + 62 + 47 + 147.5 + 47 + 99);
    EXPECT_FALSE(view->skycastSection()->view()->superview());
    EXPECT_DOUBLE_EQ(view->mediaControlsSection()->view()->frame().size.height, 147.5 + 47);
    EXPECT_DOUBLE_EQ(view->quickLaunchSection()->view()->frame().maxY(), view->bounds().size.height);
    EXPECT_DOUBLE_EQ(controls()->_controlCenterWindow()->convertRectFromView(view->bounds(), view.get()).minY(),
                     667 - (26 + 62 + 47 + 147.5 + 47 + 99));
    EXPECT_EQ(content()->sectionList().size(), 5u);
}

// A section that becomes disabled fades over 0.4 s and is removed at the end, the one above
// growing into its room: it is hidden from the start and only what shows fades, its alpha left
// as it was; enabled again it fades back in the same way.
TEST_F(HTControlCenterViewsTest, DisabledSectionHidesAndTheOneAboveTakesItsRoom)
{
    openPanel();
    auto view = content()->contentView();
    auto section = std::make_shared<HTCCTestSwitchableSection>();
    view->setSkycastSection(section);
    view->updateEnabledSections();
    view->layoutIfNeeded();
    EXPECT_EQ(section->view()->superview(), view);
    EXPECT_DOUBLE_EQ(view->mediaControlsSection()->view()->frame().size.height, 147.5);
    section->view()->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 0.3, 0.2, 1));

    section->enabled = false;
    view->updateSectionVisibilityAnimated(section, true);
    EXPECT_TRUE(section->view()->isHidden());
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(section->view()->superview(), view);
    EXPECT_FALSE(section->view()->presentationIsHidden());
    EXPECT_GT(section->view()->presentationAlpha(), 0.1);
    EXPECT_LT(section->view()->presentationAlpha(), 0.9);
    EXPECT_DOUBLE_EQ(section->view()->alpha(), 1);
    auto picture = HTRenderViewToTestImage(view, "control-centre-section-hiding-alone", 2);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(HTWriteTestImage(HTImageOverColor(picture, {0.12, 0.18, 0.3, 1}), "control-centre-section-hiding"));
    EXPECT_DOUBLE_EQ(view->mediaControlsSection()->view()->frame().size.height, 147.5 + 47);
    advance(0.21);
    runUntilIdle();
    EXPECT_FALSE(section->view()->superview());
    EXPECT_TRUE(section->view()->isHidden());
    EXPECT_TRUE(section->view()->presentationIsHidden());
    EXPECT_DOUBLE_EQ(section->view()->alpha(), 1);

    section->enabled = true;
    view->updateSectionVisibilityAnimated(section, true);
    EXPECT_EQ(section->view()->superview(), view);
    EXPECT_FALSE(section->view()->isHidden());
    advance(0.2);
    runUntilIdle();
    EXPECT_GT(section->view()->presentationAlpha(), 0.1);
    EXPECT_LT(section->view()->presentationAlpha(), 0.9);
    advance(0.21);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(section->view()->presentationAlpha(), 1);
    EXPECT_DOUBLE_EQ(view->mediaControlsSection()->view()->frame().size.height, 147.5);
}

// Only touches above the bottom of the grabber reach the panel's recognizers; a tap there (on the
// dimmed area) closes the panel, a tap on a section does not.
TEST_F(HTControlCenterViewsTest, TapsBelowTheGrabberMissThePanel)
{
    openPanel();
    auto window = controls()->_controlCenterWindow();
    const double panelTop = 667 - content()->contentHeightForOrientation(1);
    auto below = std::make_shared<PWTouch>(window, FNPoint{187, panelTop + 60}, 0);
    auto onGrabber = std::make_shared<PWTouch>(window, FNPoint{187, panelTop + 10}, 0);
    EXPECT_FALSE(content()->gestureRecognizerShouldReceiveTouch(content()->tapGesture(), below));
    EXPECT_TRUE(content()->gestureRecognizerShouldReceiveTouch(content()->tapGesture(), onGrabber));

    PWTouchInjector().tapAtPoint({187, panelTop + 60});
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(controls()->isPresented());
    PWTouchInjector().tapAtPoint({187, 100});
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(controls()->isPresented());
    EXPECT_FALSE(controls()->isVisible());
}

// The open panel as the user sees it on the demo phone, in landscape and with enhanced contrast
// (the blurred backdrop gives way to plain gray, the dimming to black).
TEST_F(HTControlCenterViewsTest, OpenPanelPictures)
{
    openPanel();
    auto picture = HTRenderScreenToTestImage("control-centre-phone", 2);
    ASSERT_TRUE(picture);
    controls()->dismissAnimated(false);
    runUntilIdle();

    setControlCenterContrast(true);
    openPanel();
    auto container = content()->containerView();
    EXPECT_FALSE(container->contentContainerView()->backdropView()->superview());
    ASSERT_TRUE(container->contentContainerView()->accessibilityBackgroundView());
    EXPECT_EQ(container->contentContainerView()->accessibilityBackgroundView()->superview(),
              container->contentContainerView());
    EXPECT_NEAR(dimmingAlpha(*container), 0.6, 1e-6);
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-phone-contrast", 2));
    controls()->dismissAnimated(false);
    runUntilIdle();
    setControlCenterContrast(false);

    hearth()->noteInterfaceOrientationChangedForce(3, true);
    runUntilIdle();
    openPanel();
    EXPECT_DOUBLE_EQ(content()->contentHeightForOrientation(3), content()->view()->bounds().size.height);
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-phone-landscape", 2));
}

// On the tablet the content is 184 high in every orientation, with side columns of 335.
TEST_F(HTControlCenterTabletViewsTest, TabletLayout)
{
    openPanel();
    EXPECT_DOUBLE_EQ(content()->contentHeightForOrientation(1), 184);
    EXPECT_DOUBLE_EQ(content()->contentHeightForOrientation(3), 184);
    auto view = content()->contentView();
    EXPECT_DOUBLE_EQ(HTControlCenterGrabberView::defaultHeightForOrientation(1), 25);
    const FNRect media = view->mediaControlsSection()->view()->frame();
    EXPECT_DOUBLE_EQ(media.origin.x, 37);
    EXPECT_DOUBLE_EQ(media.size.width, 335 - 37);
    EXPECT_DOUBLE_EQ(view->settingsSection()->view()->frame().origin.x, 335);
    EXPECT_DOUBLE_EQ(view->brightnessSection()->view()->frame().origin.x, 1024 - 335);
    auto image = HTRenderScreenToTestImage("control-centre-tablet", 1);
    ASSERT_TRUE(image);

    // The quick-launch row pages its buttons: those past its first page lie out of sight, not
    // across the screen's edge beside it.
    auto row = std::dynamic_pointer_cast<HTCCQuickLaunchSectionController>(view->quickLaunchSection())->layoutView();
    const auto buttons = row->buttons();
    ASSERT_GT(buttons.size(), 2u);
    const FNRect kept = buttons[1]->convertRectToView(buttons[1]->bounds(), nullptr);
    const FNRect paged = buttons[2]->convertRectToView(buttons[2]->bounds(), nullptr);
    ASSERT_LT(paged.minX(), 1024 - 10);
    const GXColor panel = image->pixelAt(int(kept.maxX() + 4), int(kept.midY()));
    EXPECT_EQ(image->pixelAt(int(paged.minX() + 8), int(paged.midY())), panel);
    EXPECT_NE(image->pixelAt(int(kept.midX()), int(kept.midY())), panel);
}

// The open panel measures what lies below it: the controls' alpha goes from the tunables' least
// towards their most as it gets brighter, the grabber's chevron takes it, and it comes back to its
// resting value when the panel goes.
TEST_F(HTControlCenterViewsTest, ControlsFollowTheBrightnessBelow)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->controlCenterSettings();
    const double resting = HTUIControlCenterControlAlphaForState(0);
    openPanel();
    const double brightness = controls()->backgroundBrightness();
    EXPECT_GT(brightness, 0);
    EXPECT_LE(brightness, 1);
    const double least = settings->minControlAlpha();
    const double alpha = least + (settings->maxControlAlpha() - least) * brightness;
    EXPECT_NEAR(HTUIControlCenterControlAlphaForState(0), alpha, 1e-6);
    EXPECT_NEAR(content()->contentView()->grabberView()->chevronView()->alpha(), alpha, 1e-6);
    controls()->dismissAnimated(false);
    runUntilIdle();
    EXPECT_NEAR(HTUIControlCenterControlAlphaForState(0), resting, 1e-6);
}

// The locked tablet turned to landscape turns its lock screen with it: the alert window follows
// the device, the lock screen fills the turned screen with its date in the middle of the
// interface, and the panel opens along the interface's bottom edge (PNG). The lock screen once
// stayed portrait over a turned wallpaper and status bar.
TEST_F(HTControlCenterTabletViewsTest, LockedTabletTurnsItsLockScreenAndPanel)
{
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    runUntilIdle();
    advance(1.0);
    runUntilIdle();
    auto lockScreen = HTTestLockScreen();
    ASSERT_TRUE(lockScreen && lockScreen->lockScreenView());
    auto window = lockScreen->lockScreenView()->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->interfaceOrientation(), 3);
    const FNSize portrait = PWScreen::mainScreen()->bounds().size;
    EXPECT_EQ(lockScreen->lockScreenView()->bounds().size, (FNSize{portrait.height, portrait.width}));
    const FNRect date = lockScreen->lockScreenView()->dateView()->convertRectToView(lockScreen->lockScreenView()->dateView()->bounds(), nullptr);
    // The interface's middle runs down the screen's height.
    EXPECT_NEAR(date.midY(), portrait.height / 2, 1.0);
    openPanel();
    EXPECT_EQ(controls()->_controlCenterWindow()->interfaceOrientation(), 3);
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-locked-tablet-landscape", 1));
}
