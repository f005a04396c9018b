#include "car/HTAurigaLockOutView.h"
#include "car/HTAurigaRelockUIAlert.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTCarWindowLayoutStrategy.h"

#include "caraccessory/AQExternalDevice.h"
#include "caraccessory/VHVehicleInformation.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "core/HTWindow.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "lockscreen/HTLockScreenManager.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWPressInjector.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTUnlockedShellTestCase.h"
#include "alerts/HTMainAlertManager.h"
#include "foundation/FNBundle.h"
#include "foundation/FNPropertyListSerialization.h"
#include "testsupport/TSParamName.h"

#include <cmath>

namespace {

// Lock-out views of the demo car's 800 x 480 screen.
class HTAurigaLockOutViewTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        HTDescribeDevice(HTDeviceDescriptionWithDemoCar());
        session_ = std::make_shared<HTAurigaSessionConfiguration>(std::make_shared<VHVehicleInformation>(),
                                                                  AQExternalDevice::connectedCarDevice(),
                                                                  PWScreen::_carScreen());
    }
    std::shared_ptr<HTAurigaLockOutView> lockOut(const std::optional<std::string>& title,
                                                 const std::shared_ptr<PWImage>& image,
                                                 const std::optional<std::string>& message,
                                                 const FNValue::Array& separations, FNRect frame = FNRect::make(0, 0, 800, 480))
    {
        auto view = HTAurigaLockOutView::make(frame, session_, title, image, message, separations);
        view->setNeedsLayout();
        view->layoutIfNeeded();
        return view;
    }
    static std::shared_ptr<PWImage> glyph() { return PWImage::imageNamedInBundle("locked", FNBundle::mainBundle()); }

    std::shared_ptr<HTAurigaSessionConfiguration> session_;
};

} // namespace

// Title, glyph and message: the glyph's bottom rests title height + descender + s1 below the
// title's top, the message's first baseline s2 below that, the whole block centred.
TEST_F(HTAurigaLockOutViewTest, ElementsStackOnTheirBaselines)
{
    auto view = lockOut("Unlock", glyph(), "Unlock your phone to use it.", {FNValue(60), FNValue(40)});
    ASSERT_TRUE(view->imageView()->image());
    const FNRect title = view->titleLabel()->frame();
    const FNRect image = view->imageView()->frame();
    const FNRect message = view->messageLabel()->frame();
    const double descender = PWFont::lightSystemFontOfSize(36)->gxFont().descender();
    const double ascender = PWFont::systemFontOfSize(16)->gxFont().ascender();
    EXPECT_DOUBLE_EQ(image.minY() + image.size.height - title.minY(), title.size.height + descender + 60);
    EXPECT_DOUBLE_EQ(message.minY() + ascender - (image.minY() + image.size.height), 40);
    const double top = title.minY();
    const double bottom = std::max(image.minY() + image.size.height, message.minY() + message.size.height);
    EXPECT_EQ(top, std::floor((480 - (bottom - top)) / 2));
    EXPECT_EQ(title.minX(), std::floor((800 - title.size.width) / 2));
    EXPECT_EQ(message.minX(), std::floor((800 - message.size.width) / 2));
}

// A message alone sits at the top of the block, which is centred; no separation is needed.
TEST_F(HTAurigaLockOutViewTest, MessageAloneIsCentred)
{
    auto view = lockOut(std::nullopt, nullptr, "Only a message", {});
    const FNRect message = view->messageLabel()->frame();
    EXPECT_EQ(message.minY(), std::floor((480 - message.size.height) / 2));
    EXPECT_FALSE(view->titleLabel());
    EXPECT_FALSE(view->imageView());
}

// A long title shrinks a point at a time until it fits, never below 25 pt.
TEST_F(HTAurigaLockOutViewTest, LongTitleShrinksButNotBelowTwentyFive)
{
    const std::string fitsSmaller = "Unlock the phone before you drive on";
    auto shrunk = lockOut(fitsSmaller, nullptr, std::nullopt, {}, FNRect::make(0, 0, 600, 480));
    const double size = shrunk->titleLabel()->font()->pointSize();
    EXPECT_LT(size, 36);
    EXPECT_GT(size, 25);
    EXPECT_LE(PWFont::lightSystemFontOfSize(size)->sizeOfString(fitsSmaller).width, 600);
    EXPECT_GT(PWFont::lightSystemFontOfSize(size + 1)->sizeOfString(fitsSmaller).width, 600);

    auto floor = lockOut(std::string(120, 'W'), nullptr, std::nullopt, {});
    EXPECT_EQ(floor->titleLabel()->font()->pointSize(), 25);
    auto fits = lockOut("Short", nullptr, std::nullopt, {});
    EXPECT_EQ(fits->titleLabel()->font()->pointSize(), 36);
}

// The back button is 210 x 28, centred 16 pt above the bottom; it and the car's back press hand
// the screen to the car's own interface; the car's focus starts on it.
TEST_F(HTAurigaLockOutViewTest, BackButtonHandsTheScreenToTheCar)
{
    auto view = lockOut("Title", nullptr, "Message", {FNValue(40)});
    EXPECT_EQ(view->backToOEMButton()->frame(), FNRect::make(295, 436, 210, 28));
    EXPECT_EQ(view->backToOEMButton()->titleForState(PWControlStateNormal), "Back to the Car");
    EXPECT_EQ(view->preferredFocusedItem(), view->backToOEMButton());
    auto device = AQExternalDevice::connectedCarDevice();
    view->backToOEMButton()->sendActionsForControlEvents(PWControlEventTouchUpInside);
    EXPECT_EQ(device->recorder().callsNamed("requestCarUI").size(), 1u);
    // The car's presses reach the view in its window on the car screen: only the back press counts.
    auto window = std::make_shared<HTWindow>(PWScreen::_carScreen(), "lock-out");
    window->addSubview(view);
    window->setHidden(false);
    PWPressInjector presses(PWScreen::_carScreen());
    EXPECT_EQ(presses.pressButton(PWPressTypeSelect), window);
    EXPECT_EQ(device->recorder().callsNamed("requestCarUI").size(), 1u);
    presses.pressButton(HTAurigaLockOutView::kBackPressType);
    EXPECT_EQ(device->recorder().callsNamed("requestCarUI").size(), 2u);
    window->setHidden(true);
    EXPECT_TRUE(log_.contains("aurigaScreen: requesting car ui"));
}

// Too few separations, one that is not a number, or no configuration are programming errors.
TEST_F(HTAurigaLockOutViewTest, BadArgumentsAreProgrammingErrors)
{
    try {
        lockOut("Title", glyph(), "Message", {FNValue(1)});
        ADD_FAILURE() << "too few separations were taken";
    } catch (const FNInternalInconsistencyException& error) {
        EXPECT_STREQ(error.what(), "not enough baselineSeparations(1) for numberOfElements(3)");
    }
    EXPECT_THROW(lockOut("Title", nullptr, "Message", {FNValue("ten")}), FNInternalInconsistencyException);
    EXPECT_THROW(HTAurigaLockOutView(FNRect{}, nullptr), FNInternalInconsistencyException);
}

// The passcode lock-out screen of the demo car, in its secure window over the whole screen.
TEST_F(HTAurigaLockOutViewTest, PasscodeLockOutPicture)
{
    auto window = std::make_shared<HTAurigaLockOutWindow>(
        PWScreen::_carScreen(), HTCarWindowLayoutStrategy::strategyWithConfigurationLayout(session_, 4), "car lock-out");
    EXPECT_TRUE(window->_isSecure());
    window->setBackgroundColor(PWColor::blackColor());
    auto view = lockOut("Unlock Your Phone", glyph(), "Unlock your phone to use it in the car.",
                        {FNValue(56), FNValue(36)}, window->bounds());
    window->addSubview(view);
    window->setHidden(false);
    window->layoutIfNeeded();
    auto picture = HTRenderViewToTestImage(window, "car-lockout-passcode", 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 800);
    EXPECT_EQ(picture->pixelHeight(), 480);
}

namespace {

// The relock prompt on the unlocked demo phone's main alert manager.
class HTAurigaRelockUIAlertTest : public HTUnlockedShellTestCase {
protected:
    void activate()
    {
        alert_ = std::make_shared<HTAurigaRelockUIAlert>();
        HTMainWorkspace::sharedInstance()->alertManager()->activate(alert_);
        runUntilIdle();
    }
    bool shown() const
    {
        const auto alerts = HTMainWorkspace::sharedInstance()->alertManager()->allAlerts();
        return std::find(alerts.begin(), alerts.end(), alert_) != alerts.end();
    }
    std::shared_ptr<HTAurigaRelockUIAlert> alert_;
};

} // namespace

// Left alone, the prompt locks the phone 10 s after it came up, by force, from source 7.
TEST_F(HTAurigaRelockUIAlertTest, LocksAfterTenSeconds)
{
    activate();
    ASSERT_TRUE(shown());
    EXPECT_TRUE(alert_->isWallpaperTunnelActive() || alert_->effectiveViewController()->view()->alpha() == 1);
    advance(9.5);
    runUntilIdle();
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    advance(1);
    runTransitions();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_FALSE(shown());
}

// The home button only dismisses the prompt; the lock it had scheduled never comes. The press,
// taken by the prompt while it animates away, is not offered again and again (it hung the shell).
TEST_F(HTAurigaRelockUIAlertTest, HomeOnlyDismissesAndThePressIsNotOfferedForever)
{
    activate();
    HTClickHomeButton();
    advance(1);
    runTransitions();
    EXPECT_FALSE(shown());
    advance(15);
    runTransitions();
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// A second dismissal during the dismissal animation is ignored.
TEST_F(HTAurigaRelockUIAlertTest, SecondDismissalIsIgnored)
{
    activate();
    EXPECT_TRUE(alert_->handleMenuButtonTap());
    EXPECT_TRUE(alert_->isAnimatingDismiss());
    EXPECT_TRUE(alert_->handleMenuButtonDoubleTap());
    advance(1);
    runTransitions();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(alert_->isAnimatingDismiss());
}

// An automatic lock under the prompt goes the prompt's own way: the screen fades out and goes
// dark with the lock, long before the prompt's 10 s are up; another lock leaves the screen lit.
TEST_F(HTAurigaRelockUIAlertTest, AutoLockLocksThePromptsWay)
{
    auto manager = HTLockScreenManager::sharedInstance();
    for (const int source : {4, 5}) {
        SCOPED_TRACE(source);
        activate();
        ASSERT_TRUE(shown());
        manager->lockUIFromSourceWithOptions(source, FNValue());
        advance(1);
        runTransitions();
        EXPECT_TRUE(manager->isUILocked());
        EXPECT_FALSE(shown());
        EXPECT_EQ(HTBacklightController::sharedInstance()->screenIsOn(), source != 5);
        manager->unlockUIFromSourceWithOptions(0, FNValue());
        HTBacklightController::sharedInstance()->setBacklightFactorSource(1, 0);
        runTransitions();
        ASSERT_FALSE(manager->isUILocked());
    }
}

// A prompt freed with its wallpaper tunnel on (turned on while in no alert manager, so on no
// tunnel's stack) ends quietly: its end turns the tunnel off without asking for itself.
TEST_F(HTAurigaRelockUIAlertTest, FreedWithItsTunnelOnEndsQuietly)
{
    auto prompt = std::make_shared<HTAurigaRelockUIAlert>();
    prompt->setWallpaperTunnelActive(true);
    ASSERT_TRUE(prompt->isWallpaperTunnelActive());
    std::weak_ptr<HTAurigaRelockUIAlert> freed = prompt;
    prompt.reset();
    EXPECT_TRUE(freed.expired());
}

// The lock button locks at once; the prompt brings its own controller and turns with the home screen.
TEST_F(HTAurigaRelockUIAlertTest, LockButtonLocks)
{
    activate();
    EXPECT_TRUE(alert_->handleLockButtonPressed());
    advance(1);
    runTransitions();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_THROW(HTAurigaRelockUIAlert(std::make_shared<PWViewController>()), FNInternalInconsistencyException);
}

namespace {

struct HTAurigaRelockMaskCase {
    const char* device;
    double mainHeight; // 0: the device's own
    PWInterfaceOrientationMask mask;
};

class HTAurigaRelockMaskTest : public HTShellTestCase, public testing::WithParamInterface<HTAurigaRelockMaskCase> {
protected:
    HTAurigaRelockMaskTest() : HTShellTestCase(GetParam().device) {}
};

} // namespace

// The home screen's rotation style gives the prompt's orientations: the tablet's all four, a tall
// phone's all but upside down, the demo phone's portrait only.
TEST_P(HTAurigaRelockMaskTest, FollowsTheHomeScreenRotationStyle)
{
    if (GetParam().mainHeight > 0) {
        auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        ASSERT_TRUE(description);
        FNValue::Array screens = *(*description)["Screens"].asArray();
        screens[0].set("Height", GetParam().mainHeight);
        description->set("Screens", FNValue(screens));
        HTDescribeDevice(*description);
    }
    boot();
    EXPECT_EQ(HTAurigaRelockUIViewController().supportedInterfaceOrientations(), GetParam().mask);
}

INSTANTIATE_TEST_SUITE_P(Devices, HTAurigaRelockMaskTest,
                         testing::Values(HTAurigaRelockMaskCase{"demo-tablet", 0, 30},
                                         HTAurigaRelockMaskCase{"demo-phone", 736, 26},
                                         HTAurigaRelockMaskCase{"demo-phone", 0, 2}), TSParamName());

// The relock prompt as the phone shows it.
TEST_F(HTAurigaRelockUIAlertTest, RelockPromptPicture)
{
    activate();
    advance(0.5);
    runUntilIdle();
    auto picture = HTRenderScreenToTestImage("car-relock-prompt", 1);
    ASSERT_TRUE(picture);
}
