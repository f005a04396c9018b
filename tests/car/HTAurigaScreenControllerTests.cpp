#include "car/HTAurigaLockOutView.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenFocusController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaLockOutViewController.h"
#include "car/HTAurigaNotificationViewController.h"
#include "car/HTAurigaNotificationWindow.h"
#include "car/HTAurigaNowPlayingController.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "car/HTWaitForCarNowPlayingActiveTransaction.h"
#include "car/HTUIAurigaStartupToAppAnimation.h"
#include "car/HTUIAurigaStartupToHomeAnimation.h"
#include "car/HTUIAurigaStartupToLockoutAnimation.h"
#include "car/HTUIAurigaStartupToNowPlaying.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaFolderController.h"
#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTIconFadeAnimator.h"
#include "compositing/LYLayer.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTLeafIcon.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWImageView.h"
#include "foundation/FNUserDefaults.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTStateSettings.h"
#include "assistant/HTAssistantController.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "caraccessory/AQExternalDevice.h"
#include "caraccessory/VHVehicleInformation.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "medialink/MQMediaLink.h"
#include "settings/HTCarDisplaySettings.h"
#include "workspace/HTWorkspaceApplication.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "support/HTTestLockState.h"
#include "thermal/THThermal.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTMainWorkspace.h"
#include "vesperui/VAPreferences.h"
#include "gestures/HTSystemGestureManager.h"
#include "testsupport/TSParamName.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kHTAurigaScreenTestMusic = "com.varnel.Music";
constexpr const char* kHTAurigaScreenTestMaps = "com.varnel.Maps";
constexpr int kHTAurigaScreenTestHomeButton = 0x223;
constexpr int kHTAurigaScreenTestBackButton = 0x224;

// Hears every state change of a car screen controller.
class HTAurigaScreenStateRecorder : public HTAurigaScreenControllerObserver {
public:
    void aurigaScreenControllerDidChangeStateFromState(HTAurigaScreenController& controller,
                                                       HTAurigaScreenControllerState oldState) override
    {
        changes.emplace_back(oldState, controller.state());
    }
    std::vector<std::pair<HTAurigaScreenControllerState, HTAurigaScreenControllerState>> changes;
};

// The demo phone with the demo car's accessory and its car applications; a passcode when asked.
class HTAurigaScreenControllerTest : public HTShellTestCase {
protected:
    void bootPhone(bool passcode)
    {
        HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
        writePlist("/Applications/Maps.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
        writePlist("/Applications/Music.app/Entitlements.plist",
                   FNValue::dictionary({{"com.varnel.developer.playable-content", true}}));
        if (passcode) {
            writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
            bootLocked();
            return;
        }
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
    static std::shared_ptr<HTCarDisplaySettings> tunables()
    {
        return HTPrototypeController::sharedInstance()->rootSettings()->carDisplaySettings();
    }
    static std::shared_ptr<HTAurigaScreenController> car()
    {
        auto manager = HTAurigaScreenManager::sharedInstance();
        return manager ? manager->currentScreenController() : nullptr;
    }
    static std::shared_ptr<HTApplication> app(const std::string& bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
    static std::shared_ptr<HTAurigaScreenFocusAssertion> claim(const std::string& name)
    {
        auto focus = car() ? car()->focusController() : nullptr;
        if (!focus)
            return nullptr;
        for (const auto& assertion : focus->assertions())
            if (assertion->name() == name)
                return assertion;
        return nullptr;
    }
    std::shared_ptr<SHSDisplay> plugIn()
    {
        auto display = HTPlugInCarDisplay();
        runTransitions();
        return display;
    }
    void unplug(const std::shared_ptr<SHSDisplay>& display)
    {
        SHDisplayManager::sharedInstance()->disconnectDisplay(display);
        runTransitions();
    }
    static std::size_t callsNamed(const char* name)
    {
        auto device = AQExternalDevice::connectedCarDevice();
        return device ? device->recorder().callsNamed(name).size() : 0;
    }
};

} // namespace

// What the car's lock-out is for a passcode-locked phone: the passcode locks the car out unless
// the car is paired; the tunable replaces what the controller works out, either way.
TEST_F(HTAurigaScreenControllerTest, LockOutModeTable)
{
    bootPhone(true);
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    struct Case {
        const char* name;
        int pairingStatus; // 0 unknown car
        std::int64_t tunable;
        HTAurigaLockOutMode mode;
        HTAurigaScreenControllerState state;
    };
    for (const Case& c : {Case{"unknown car", 0, 0, HTAurigaLockOutModePasscode, HTAurigaScreenControllerStateLockedOut},
                          Case{"known car", 1, 0, HTAurigaLockOutModePasscode, HTAurigaScreenControllerStateLockedOut},
                          Case{"paired car", 2, 0, HTAurigaLockOutModeNone, HTAurigaScreenControllerStateActive},
                          Case{"tunable none", 0, 1, HTAurigaLockOutModeNone, HTAurigaScreenControllerStateActive},
                          Case{"tunable no assistant", 2, 3, HTAurigaLockOutModeNoVesper, HTAurigaScreenControllerStateLockedOut}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<VHPairedVehicle>> vehicles;
        if (c.pairingStatus)
            vehicles.push_back(std::make_shared<VHPairedVehicle>("DEMO-CAR-0001", c.pairingStatus, std::vector<std::string>{}));
        VHPairedVehicleManager::setAllVehiclesForSimulation(vehicles);
        tunables()->setLockOutMode(c.tunable);
        auto display = plugIn();
        ASSERT_TRUE(car());
        EXPECT_EQ(car()->lockOutMode(), c.mode);
        EXPECT_EQ(car()->state(), c.state);
        const bool lockedOut = c.state == HTAurigaScreenControllerStateLockedOut;
        EXPECT_EQ(car()->lockOutLayoutElement()->isActive(), lockedOut);
        EXPECT_EQ(claim("aurigaLockOutFocus") != nullptr, lockedOut);
        EXPECT_EQ(car()->iconWindow() != nullptr, !lockedOut);
        tunables()->setLockOutMode(0);
        runTransitions();
        unplug(display);
    }
}

// An overheated phone locks an unlocked car out with the temperature message, though no wrong
// passcode blocked it; once it cools the car is unlocked again.
TEST_F(HTAurigaScreenControllerTest, OverheatingLocksTheCarOut)
{
    bootPhone(false);
    plugIn();
    ASSERT_TRUE(car());
    ASSERT_EQ(car()->lockOutMode(), HTAurigaLockOutModeNone);
    THThermalSimulateLevel(30);
    runTransitions();
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isBlockedForThermalCondition()) << "blocked by the heat alone";
    EXPECT_EQ(car()->lockOutMode(), HTAurigaLockOutModeThermal);
    EXPECT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
    EXPECT_TRUE(claim("aurigaLockOutFocus"));
    EXPECT_FALSE(car()->iconWindow());
    THThermalSimulateLevel(0);
    runTransitions();
    EXPECT_EQ(car()->lockOutMode(), HTAurigaLockOutModeNone);
    EXPECT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    EXPECT_TRUE(car()->iconWindow());
}

// The car's banner window and its system gestures belong to each unlocked session: there is none
// over the lock-out screen, and the next unlock makes them afresh.
TEST_F(HTAurigaScreenControllerTest, BannerWindowComesWithEachSession)
{
    bootPhone(false);
    plugIn();
    ASSERT_TRUE(car());
    auto window = car()->notificationWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->debugName(), "AurigaNotifications");
    auto gestures = car()->systemGestureManager();
    ASSERT_TRUE(gestures);
    std::weak_ptr<HTAurigaNotificationViewController> list = car()->notificationController();
    ASSERT_TRUE(list.lock());

    THThermalSimulateLevel(30);
    runTransitions();
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
    EXPECT_FALSE(car()->notificationWindow());
    EXPECT_FALSE(car()->notificationController());
    EXPECT_FALSE(car()->systemGestureManager());
    EXPECT_TRUE(window->isHidden());
    window = nullptr;
    EXPECT_FALSE(list.lock()) << "the banner list went with its window";

    THThermalSimulateLevel(0);
    runTransitions();
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    ASSERT_TRUE(car()->notificationWindow());
    ASSERT_TRUE(car()->systemGestureManager());
    EXPECT_NE(car()->systemGestureManager(), gestures);
    EXPECT_TRUE(car()->notificationController());
}

// A lock-out message slides in; a change asked for meanwhile waits for it, only the latest one
// asked for then slides in over it, and with the animation tunable off a change shows at once.
TEST_F(HTAurigaScreenControllerTest, LockOutChangesSlideInOneAtATime)
{
    bootPhone(true);
    auto display = plugIn();
    ASSERT_TRUE(car());
    auto controller = car()->lockOutViewController();
    auto first = controller->startupAnimation();
    ASSERT_TRUE(first) << "the first lock-out message slides in";
    auto passcodeView = controller->lockoutView();
    ASSERT_TRUE(passcodeView);
    EXPECT_LT(passcodeView->titleLabel()->presentationAlpha(), 1);

    tunables()->setLockOutMode(HTAurigaLockOutModeThermal);
    runTransitions();
    tunables()->setLockOutMode(HTAurigaLockOutModeBlocked);
    runTransitions();
    EXPECT_EQ(car()->lockOutMode(), HTAurigaLockOutModeBlocked);
    EXPECT_EQ(controller->lockOutMode(), HTAurigaLockOutModeBlocked);
    EXPECT_EQ(controller->lockoutView(), passcodeView) << "waits for the running animation";
    EXPECT_EQ(controller->startupAnimation(), first);

    advance(HTUIAurigaStartupToLockoutAnimation::kSlideDuration + 0.5);
    auto second = controller->startupAnimation();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isComplete());
    auto blockedView = controller->lockoutView();
    ASSERT_TRUE(blockedView);
    EXPECT_NE(blockedView, passcodeView);
    EXPECT_FALSE(blockedView->messageLabel()) << "the generic message, the thermal one was never shown";
    EXPECT_EQ(std::dynamic_pointer_cast<HTUIAurigaStartupToLockoutAnimation>(second)->fromLockoutView(), passcodeView);
    EXPECT_EQ(passcodeView->superview(), controller->view()) << "the old message fades out under the new one";

    advance(HTUIAurigaStartupToLockoutAnimation::kFromViewFadeDuration + HTUIAurigaStartupToLockoutAnimation::kSlideDuration + 0.5);
    EXPECT_FALSE(controller->startupAnimation());
    EXPECT_FALSE(passcodeView->superview());
    EXPECT_EQ(blockedView->titleLabel()->alpha(), 1);
    EXPECT_TRUE(blockedView->titleLabel()->transform().isIdentity());

    tunables()->setAnimateLockOutModeChanges(false);
    tunables()->setLockOutMode(HTAurigaLockOutModeThermal);
    runTransitions();
    EXPECT_FALSE(controller->startupAnimation());
    auto thermalView = controller->lockoutView();
    ASSERT_TRUE(thermalView);
    EXPECT_TRUE(thermalView->imageView());
    EXPECT_FALSE(blockedView->superview());
    EXPECT_EQ(thermalView->titleLabel()->alpha(), 1);
    EXPECT_EQ(thermalView->alpha(), 1);
    tunables()->setAnimateLockOutModeChanges(true);
    tunables()->setLockOutMode(0);
    unplug(display);
}

// The end of a lock-out leads into what the phone has in front: its car application, now playing
// for a car audio application, else the car home screen, whose stand-in bar slides in; afterwards
// no start-up animation is left and the car shows its icons unless an application is in front.
namespace {
enum class HTAurigaLockOutEndInto { App, NowPlaying, Home };
struct HTAurigaLockOutEndCase {
    const char* front;
    HTAurigaLockOutEndInto into;
    bool reduceMotion = false;
};
class HTAurigaLockOutEndTest : public HTAurigaScreenControllerTest, public testing::WithParamInterface<HTAurigaLockOutEndCase> {
protected:
    void TearDown() override
    {
        FNUserDefaults::globalDomain()->setBoolForKey(false, kPWAccessibilityReduceMotionKey);
        HTAurigaScreenControllerTest::TearDown();
    }
};
} // namespace

TEST_P(HTAurigaLockOutEndTest, LeadsIntoTheFront)
{
    using Into = HTAurigaLockOutEndInto;
    const HTAurigaLockOutEndCase c = GetParam();
    {
        bootPhone(false);
        if (c.front) {
            ASSERT_TRUE(HTWorkspaceActivateApplication(app(c.front)));
            runTransitions();
        }
        auto display = plugIn();
        ASSERT_TRUE(car());
        tunables()->setLockOutMode(HTAurigaLockOutModeThermal);
        runTransitions();
        advance(HTUIAurigaStartupToLockoutAnimation::kSlideDuration + 1);
        auto controller = car()->lockOutViewController();
        ASSERT_TRUE(controller);
        ASSERT_EQ(controller->lockOutMode(), HTAurigaLockOutModeThermal);
        auto thermal = controller->lockoutView();
        ASSERT_TRUE(thermal);

        advance(2);
        ASSERT_FALSE(controller->startupAnimation()) << "the thermal message is in";
        FNUserDefaults::globalDomain()->setBoolForKey(c.reduceMotion, kPWAccessibilityReduceMotionKey);
        tunables()->setLockOutMode(0);
        std::shared_ptr<HTUIAurigaStartupAnimation> animation;
        waitFor([&] { return (animation = controller->startupAnimation()) != nullptr; });
        ASSERT_TRUE(animation) << "the lock-out's end is animated";
        switch (c.into) {
        case Into::Home: {
            auto home = std::dynamic_pointer_cast<HTUIAurigaStartupToHomeAnimation>(animation);
            ASSERT_TRUE(home);
            EXPECT_EQ(home->fromLockoutView(), thermal);
            waitFor([&] { return home->fakeStatusBar() && home->fakeStatusBar()->alpha() == 1; });
            ASSERT_TRUE(home->fakeStatusBar()) << "a stand-in bar comes in";
            EXPECT_EQ(home->fakeStatusBar()->currentStyle(), car()->statusBarController()->statusBarView()->styleForRequestedStyle(
                                                                 HTUIAurigaStartupToHomeAnimation::kFakeStatusBarStyle));
            if (c.reduceMotion) {
                // Reduced motion: the icons fade in, nothing zooms.
                auto fade = std::dynamic_pointer_cast<HTIconFadeAnimator>(home->iconAnimator());
                ASSERT_TRUE(fade) << "the icons fade in";
                EXPECT_FALSE(std::dynamic_pointer_cast<HTCenterAppIconZoomAnimator>(home->iconAnimator()));
                EXPECT_FALSE(home->isFinishedAnimating());
                break;
            }
            // The icons zoom in from behind the screen and are on their way.
            auto zoom = std::dynamic_pointer_cast<HTCenterAppIconZoomAnimator>(home->iconAnimator());
            ASSERT_TRUE(zoom) << "an icon animator brings the icons in";
            EXPECT_FLOAT_EQ(zoom->distantScale(), HTUIAurigaStartupToHomeAnimation::kIconDistantScale);
            EXPECT_EQ(zoom->folderController(), car()->iconController()->currentFolderController());
            EXPECT_FALSE(home->isFinishedAnimating()) << "the icons are still coming in";
            auto maps = car()->iconController()->leafIconForIdentifier(kHTAurigaScreenTestMaps);
            auto mapsView = maps ? car()->iconController()->iconViewMap()->mappedIconViewForIcon(maps) : nullptr;
            ASSERT_TRUE(mapsView);
            const double midZ = mapsView->layer()->presentationValueForKeyPath("zPosition");
            EXPECT_GT(midZ, 0) << "the icon is still in front of its place";
            car()->iconWindow()->layoutIfNeeded();
            ASSERT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-lockout-end-home-icons-zooming"));
            break;
        }
        case Into::App: {
            auto into = std::dynamic_pointer_cast<HTUIAurigaStartupToAppAnimation>(animation);
            ASSERT_TRUE(into);
            EXPECT_FALSE(std::dynamic_pointer_cast<HTUIAurigaStartupToNowPlaying>(animation));
            ASSERT_TRUE(into->activatingApp());
            EXPECT_EQ(into->activatingApp()->application(), app(c.front));
            EXPECT_EQ(into->fromLockoutView(), thermal);
            break;
        }
        case Into::NowPlaying:
            ASSERT_TRUE(std::dynamic_pointer_cast<HTUIAurigaStartupToNowPlaying>(animation));
            EXPECT_FALSE(animation->activatingApp());
            EXPECT_FALSE(animation->fromLockoutView()) << "now playing keeps no lock-out view";
            break;
        }
        advance(HTUIAurigaStartupToNowPlaying::kNowPlayingTimeout + 2);
        runTransitions();
        EXPECT_TRUE(animation->isComplete());
        EXPECT_FALSE(controller->startupAnimation());
        EXPECT_FALSE(thermal->superview()) << "the old message is gone";
        EXPECT_EQ(controller->lockOutMode(), HTAurigaLockOutModeNone);
        if (c.into == Into::Home) {
            EXPECT_FALSE(car()->iconController()->isHidden());
            auto home = std::static_pointer_cast<HTUIAurigaStartupToHomeAnimation>(animation);
            EXPECT_FALSE(home->iconAnimator()) << "the icon animator is cleaned up";
            auto maps = car()->iconController()->leafIconForIdentifier(kHTAurigaScreenTestMaps);
            auto mapsView = car()->iconController()->iconViewMap()->mappedIconViewForIcon(maps);
            ASSERT_TRUE(mapsView);
            EXPECT_EQ(mapsView->layer()->presentationValueForKeyPath("zPosition"), 0) << "the icon is back in its place";
            EXPECT_EQ(mapsView->transform(), FNAffineTransform::identity());
            car()->iconWindow()->layoutIfNeeded();
            if (!c.reduceMotion) {
                ASSERT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-lockout-end-home"));
            }
        }
        unplug(display);
    }
}

INSTANTIATE_TEST_SUITE_P(Fronts, HTAurigaLockOutEndTest,
                         testing::Values(HTAurigaLockOutEndCase{nullptr, HTAurigaLockOutEndInto::Home},
                                         HTAurigaLockOutEndCase{nullptr, HTAurigaLockOutEndInto::Home, true},
                                         HTAurigaLockOutEndCase{kHTAurigaScreenTestMaps, HTAurigaLockOutEndInto::App},
                                         HTAurigaLockOutEndCase{kHTAurigaScreenTestMusic, HTAurigaLockOutEndInto::NowPlaying}), TSParamName());

// From one lock-out to another (passcode to thermal): the element is published again and the
// lock-out claim made anew on a fresh focus controller; the state stays locked out, unannounced.
TEST_F(HTAurigaScreenControllerTest, LockOutToLockOutRepublishes)
{
    bootPhone(true);
    plugIn();
    ASSERT_TRUE(car());
    ASSERT_EQ(car()->lockOutMode(), HTAurigaLockOutModePasscode);
    auto recorder = std::make_shared<HTAurigaScreenStateRecorder>();
    car()->addObserver(recorder);
    auto before = car()->focusController();

    tunables()->setLockOutMode(HTAurigaLockOutModeThermal);
    runTransitions();
    EXPECT_EQ(car()->lockOutMode(), HTAurigaLockOutModeThermal);
    EXPECT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
    EXPECT_TRUE(recorder->changes.empty());
    EXPECT_TRUE(car()->lockOutLayoutElement()->isActive());
    EXPECT_EQ(car()->lockOutLayoutElement()->level(), PWWindowLevelNormal + 7);
    EXPECT_NE(car()->focusController(), before);
    auto lockOut = claim("aurigaLockOutFocus");
    ASSERT_TRUE(lockOut);
    EXPECT_EQ(lockOut->priority(), 9);
    EXPECT_EQ(lockOut->window(), car()->lockoutWindow());
    EXPECT_EQ(car()->focusWindow(), car()->lockoutWindow());

    // The same mode again builds and tears down nothing.
    before = car()->focusController();
    car()->_updateLockOutMode();
    EXPECT_EQ(car()->focusController(), before);
    tunables()->setLockOutMode(0);
}

// An unlocked car builds its windows at once but keeps the car home screen and its status bar
// hidden while the connect waits; the connect shows them and gives the focus to the home screen.
TEST_F(HTAurigaScreenControllerTest, UnlockHidesIconsAndStatusBarUntilTheConnect)
{
    bootPhone(false);
    tunables()->setLockOutMode(HTAurigaLockOutModeNone);
    auto hold = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("busy");
    HTPlugInCarDisplay();
    runUntilIdle();
    ASSERT_TRUE(car());
    EXPECT_EQ(car()->state(), HTAurigaScreenControllerStateSettingUp);
    ASSERT_TRUE(car()->iconWindow());
    ASSERT_TRUE(car()->statusBarWindow());
    EXPECT_TRUE(car()->iconWindow()->isHidden());
    EXPECT_TRUE(car()->statusBarWindow()->isHidden());
    EXPECT_FALSE(car()->lockOutLayoutElement()->isActive());

    hold->relinquish();
    runTransitions();
    EXPECT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    EXPECT_FALSE(car()->iconWindow()->isHidden());
    EXPECT_FALSE(car()->statusBarWindow()->isHidden());
    EXPECT_FALSE(claim("aurigaLockOutFocus"));
    ASSERT_TRUE(claim("aurigaTopDisplayFocus"));
    EXPECT_EQ(car()->focusWindow(), car()->iconWindow());

    // The phone's passcode lock locks the car out again and takes the session's windows down.
    tunables()->setLockOutMode(HTAurigaLockOutModePasscode);
    runTransitions();
    EXPECT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
    EXPECT_FALSE(car()->iconWindow());
    EXPECT_FALSE(car()->statusBarWindow());
    tunables()->setLockOutMode(0);
}

namespace {

// A connected, unlocked car.
class HTAurigaTopDisplayTest : public HTAurigaScreenControllerTest {
protected:
    void SetUp() override
    {
        bootPhone(false);
        tunables()->setLockOutMode(HTAurigaLockOutModeNone);
        plugIn();
        ASSERT_TRUE(car());
        ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    }
    void TearDown() override { tunables()->setLockOutMode(0); }
};

} // namespace

// A new top display holds the car's back press for 0.8 s, or for the animation's duration and
// half a second; the same top display again claims and holds nothing more.
TEST_F(HTAurigaTopDisplayTest, TopDisplayHoldsTheCarBack)
{
    ASSERT_TRUE(car()->_isACBackEnabled());
    struct Case {
        const char* name;
        double duration; // < 0: no factory
        double held;
    };
    for (const Case& c : {Case{"no factory", -1, 0.8}, Case{"factory of 0.3 s", 0.3, 0.8}, Case{"factory of 1 s", 1, 1.5}}) {
        SCOPED_TRACE(c.name);
        car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(nullptr, false, nullptr);
        advance(2);
        ASSERT_TRUE(car()->_isACBackEnabled());
        auto factory = c.duration < 0 ? nullptr : GWUIAnimationFactory::factoryWithDuration(c.duration);
        car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(app(kHTAurigaScreenTestMaps), false, factory);
        EXPECT_EQ(car()->acBackDisabledReasons().size(), 1u);
        auto top = claim("aurigaTopDisplayFocus");
        ASSERT_TRUE(top);
        EXPECT_EQ(top->priority(), 2);
        EXPECT_EQ(top->bundleID(), kHTAurigaScreenTestMaps);

        // A repeat changes nothing.
        car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(app(kHTAurigaScreenTestMaps), false, factory);
        EXPECT_EQ(car()->acBackDisabledReasons().size(), 1u);
        EXPECT_EQ(claim("aurigaTopDisplayFocus"), top);

        // The car back press waits for the hold.
        const auto backs = callsNamed("requestCarUIForURL");
        car()->handleBackPress();
        EXPECT_EQ(callsNamed("requestCarUIForURL"), backs);
        advance(c.held - 0.02);
        EXPECT_FALSE(car()->_isACBackEnabled());
        advance(0.04);
        EXPECT_TRUE(car()->_isACBackEnabled());
        car()->handleBackPress();
        EXPECT_EQ(callsNamed("requestCarUIForURL"), backs + 1);
    }
}

// The driver asks the head unit for the phone's now playing: the phone takes the screen and opens
// the player the media service names, or music's now-playing screen when it names none.
TEST_F(HTAurigaTopDisplayTest, NowPlayingURLLaunchesNowPlaying)
{
    constexpr const char* notes = "com.varnel.notes";
    for (const char* player : {"", notes}) {
        SCOPED_TRACE(*player ? player : "no player");
        int pid = 0;
        if (*player) {
            ASSERT_TRUE(HTWorkspaceActivateApplication(app(player)));
            runTransitions();
            pid = app(player)->pid();
            ASSERT_GT(pid, 0);
        }
        HTWorkspaceActivateHearth();
        runTransitions();
        ASSERT_FALSE(HTWorkspaceFrontmostApplication());
        MQMediaLinkSimulation::sharedInstance()->setNowPlayingApplicationPID(pid);
        MQMediaLinkSimulation::sharedInstance()->setNowPlayingApplicationDisplayID(
            *player ? std::optional<std::string>(player) : std::nullopt);
        runTransitions();
        const auto takes = callsNamed("takeScreenForClientReason");
        AQExternalDevice::connectedCarDevice()->simulateDriverRequestedPhoneUIForURL("nowplaying:");
        runTransitions();
        advance(HTAurigaScreenController::kNowPlayingQueryTimeout);
        runTransitions();
        // The driver's request takes the screen; music, a car audio application, takes it again as
        // it becomes the car's top display.
        EXPECT_EQ(callsNamed("takeScreenForClientReason"), takes + (*player ? 1 : 2));
        auto expected = app(*player ? player : kHTAurigaScreenTestMusic);
        ASSERT_TRUE(expected);
        EXPECT_EQ(HTWorkspaceFrontmostApplication(), expected);
    }
}

// With no player known to the shell, the car's now playing asks the media service which
// application plays: the one it names, music for a name not installed, and music after 1 s when
// the service does not answer (a late answer then changes nothing).
TEST_F(HTAurigaTopDisplayTest, NowPlayingQueryIsBounded)
{
    constexpr const char* notes = "com.varnel.notes";
    struct Case {
        const char* name;
        std::optional<std::string> displayID;
        double answerDelay;
        const char* launchedBeforeTimeout;
        const char* launched;
    };
    for (const Case& c : {Case{"named player", std::string(notes), 0, notes, notes},
                          Case{"not installed", std::string("com.example.gone"), 0, kHTAurigaScreenTestMusic,
                               kHTAurigaScreenTestMusic},
                          Case{"no player", std::nullopt, 0, kHTAurigaScreenTestMusic, kHTAurigaScreenTestMusic},
                          Case{"hung service", std::string(notes), -1, nullptr, kHTAurigaScreenTestMusic},
                          Case{"late answer", std::string(notes), 2, nullptr, kHTAurigaScreenTestMusic}}) {
        SCOPED_TRACE(c.name);
        HTWorkspaceActivateHearth();
        runTransitions();
        ASSERT_FALSE(HTWorkspaceFrontmostApplication());
        auto media = MQMediaLinkSimulation::sharedInstance();
        media->setNowPlayingApplicationPID(0);
        media->setNowPlayingApplicationDisplayID(c.displayID);
        media->setAnswerDelay(c.answerDelay);
        runUntilIdle();
        AQExternalDevice::connectedCarDevice()->simulateDriverRequestedPhoneUIForURL("nowplaying:");
        runUntilIdle();
        advance(HTAurigaScreenController::kNowPlayingQueryTimeout - 0.1);
        runUntilIdle();
        auto before = c.launchedBeforeTimeout ? app(c.launchedBeforeTimeout) : nullptr;
        if (before) {
            runTransitions();
            EXPECT_EQ(HTWorkspaceFrontmostApplication(), before);
        } else {
            EXPECT_FALSE(HTWorkspaceFrontmostApplication());
        }
        advance(0.2);
        runTransitions();
        EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(c.launched));
        advance(2);
        runTransitions();
        EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(c.launched)) << "a late answer changes nothing";
        media->setAnswerDelay(0);
    }
}

// The car's home button with an application in front on the car: the phone takes the screen and
// the application goes, for the car home screen.
TEST_F(HTAurigaTopDisplayTest, HomeTakesTheScreenAndLeavesTheApplication)
{
    ASSERT_TRUE(HTWorkspaceActivateApplication(app(kHTAurigaScreenTestMaps)));
    runTransitions();
    car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(app(kHTAurigaScreenTestMaps), false, nullptr);
    auto device = AQExternalDevice::connectedCarDevice();
    device->recorder().clear();
    HTPressCarButton(kHTAurigaScreenTestHomeButton);
    runTransitions();
    ASSERT_EQ(callsNamed("takeScreenForClientReason"), 1u);
    EXPECT_EQ(callsNamed("requestCarUI"), 0u);
    EXPECT_FALSE(HTWorkspaceFrontmostApplication());

    // Back to the car home screen: the claim goes to the icon window again.
    car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(nullptr, false, nullptr);
    auto top = claim("aurigaTopDisplayFocus");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->priority(), 1);
    EXPECT_EQ(top->window(), car()->iconWindow());
}

// The car's Back key held half a second suspends the application in front on the car; its
// release then reaches no one. A shorter press leaves it.
TEST_F(HTAurigaTopDisplayTest, LongBackPressLeavesTheApplication)
{
    ASSERT_TRUE(HTWorkspaceActivateApplication(app(kHTAurigaScreenTestMaps)));
    runTransitions();
    car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(app(kHTAurigaScreenTestMaps), false, nullptr);
    HTPressCarButton(kHTAurigaScreenTestBackButton, 0.4);
    runTransitions();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kHTAurigaScreenTestMaps));

    FNLogCapture log;
    HTPressCarButton(kHTAurigaScreenTestBackButton, 0.6);
    runTransitions();
    EXPECT_FALSE(HTWorkspaceFrontmostApplication());
    EXPECT_FALSE(log.contains("Ignoring the release of button")) << "the release was cancelled, not lost";
}

// The user turns the assistant off and on in its preferences: the car locks out for the missing
// assistant when the preferences say they changed, and is back when it is on again.
TEST_F(HTAurigaScreenControllerTest, AssistantPreferencesLockTheCarOut)
{
    bootPhone(false);
    plugIn();
    ASSERT_TRUE(car());
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    ASSERT_TRUE(car()->systemGestureManager());
    EXPECT_EQ(car()->systemGestureManager()->display(), car()->shsDisplay());

    auto plugin = std::dynamic_pointer_cast<HTUIScriptedPluginController>(HTAssistantController::sharedInstance()->pluginController());
    ASSERT_TRUE(plugin);
    plugin->script().supportedAndEnabled = false;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTUIPluginActivationSettingsDidChangeNotification, plugin);
    runTransitions();
    FNNotificationCenter::defaultCenter()->postNotificationName(VAPreferencesDidChangeNotification);
    runTransitions();
    EXPECT_EQ(car()->lockOutMode(), HTAurigaLockOutModeNoVesper);
    EXPECT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);

    plugin->script().supportedAndEnabled = true;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTUIPluginActivationSettingsDidChangeNotification, plugin);
    FNNotificationCenter::defaultCenter()->postNotificationName(VAPreferencesDidChangeNotification);
    runTransitions();
    EXPECT_EQ(car()->lockOutMode(), HTAurigaLockOutModeNone);
    EXPECT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
}

// The car's home button while locked out: with the phone on the screen it goes to the car's own
// interface; with the car's own interface up, the phone takes the screen for its lock-out.
TEST_F(HTAurigaScreenControllerTest, HomeWhileLockedOutHandsTheScreenOver)
{
    bootPhone(true);
    plugIn();
    ASSERT_TRUE(car());
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
    auto device = AQExternalDevice::connectedCarDevice();
    ASSERT_TRUE(device->phoneOwnsScreen());
    EXPECT_TRUE(car()->externalDeviceScreenAvailable());

    device->recorder().clear();
    HTPressCarButton(kHTAurigaScreenTestHomeButton);
    EXPECT_EQ(callsNamed("requestCarUI"), 1u);
    EXPECT_EQ(callsNamed("takeScreenForClientReason"), 0u);
    runTransitions();
    EXPECT_FALSE(car()->externalDeviceScreenAvailable());

    device->recorder().clear();
    HTPressCarButton(kHTAurigaScreenTestHomeButton);
    EXPECT_EQ(callsNamed("requestCarUI"), 0u);
    ASSERT_EQ(callsNamed("takeScreenForClientReason"), 1u);
    EXPECT_EQ(device->recorder().callsNamed("takeScreenForClientReason")[0].arguments[1], FNValue("auriga home button pressed"));
    runTransitions();
    EXPECT_TRUE(car()->externalDeviceScreenAvailable());
    EXPECT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
}

// The car status bar follows the application in front on the car: hidden or in the style it asks
// for, and back to the car's own style and shown for the car home screen; the clean-up after a
// car transition hides the separator under an application.
TEST_F(HTAurigaTopDisplayTest, StatusBarFollowsTheTopDisplay)
{
    auto maps = app(kHTAurigaScreenTestMaps);
    auto statusBar = car()->statusBarController();
    ASSERT_TRUE(statusBar);
    struct Case {
        const char* name;
        bool hidden;
        std::int64_t style; // 0: none asked for
        std::int64_t shownStyle;
    };
    for (const Case& c : {Case{"hidden", true, 0, HTAurigaStatusBarViewController::kDefaultStyle},
                          Case{"navigation style", false, HTAurigaStatusBarViewController::kNavigationStyle,
                               HTAurigaStatusBarViewController::kNavigationStyle}}) {
        SCOPED_TRACE(c.name);
        maps->setFlagForStateSetting(c.hidden ? GWSettingFlagYes : GWSettingFlagNo, HTStateSettingAurigaStatusBarHidden);
        maps->setObjectForStateSetting(c.style ? FNValue(c.style) : FNValue(), HTStateSettingAurigaStatusBarStyle);
        car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(maps, false, nullptr);
        car()->cleanupForTopDisplayIfNecessaryWithAnimationFactory(nullptr);
        runUntilIdle();
        EXPECT_EQ(statusBar->_isStatusBarHidden(), c.hidden);
        EXPECT_EQ(statusBar->requestedStyle(), c.shownStyle);
        EXPECT_TRUE(statusBar->isSeparatorHidden());

        car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(nullptr, false, nullptr);
        car()->cleanupForTopDisplayIfNecessaryWithAnimationFactory(nullptr);
        runUntilIdle();
        EXPECT_FALSE(statusBar->_isStatusBarHidden());
        EXPECT_EQ(statusBar->requestedStyle(), HTAurigaStatusBarViewController::kDefaultStyle);
        EXPECT_FALSE(statusBar->isSeparatorHidden());
    }
}

// The car transactions' wait for the now-playing view: locked out there is none, so the wait fails
// at once; unlocked, a wait of 0 s waits 10 s for a media service that never answers, then fails
// "Timed out"; once the service's view is up, a wait succeeds at once.
TEST_F(HTAurigaScreenControllerTest, NowPlayingWaitTimesOut)
{
    ASSERT_NO_FATAL_FAILURE(HTDescribeDeviceWithoutViewServices());
    bootPhone(true);
    auto display = plugIn();
    ASSERT_TRUE(car());
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
    auto lockedOut = std::make_shared<HTWaitForCarNowPlayingActiveTransaction>(car(), 5);
    lockedOut->begin();
    runUntilIdle();
    EXPECT_TRUE(lockedOut->isFailed());
    EXPECT_EQ(lockedOut->endReason(), "Timed out");

    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->attemptUnlockWithPasscode("1234"));
    runTransitions();
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    ASSERT_TRUE(car()->nowPlayingController());
    auto wait = std::make_shared<HTWaitForCarNowPlayingActiveTransaction>(car(), 0);
    EXPECT_DOUBLE_EQ(wait->timeout(), 10.0);
    wait->begin();
    runUntilIdle();
    EXPECT_TRUE(wait->isWaitingForMilestone("GWNowPlayingActivationMilestone"));
    advance(9.9);
    runUntilIdle();
    EXPECT_TRUE(wait->isRunning());
    advance(0.2);
    runUntilIdle();
    EXPECT_TRUE(wait->isFailed());
    EXPECT_EQ(wait->endReason(), "Timed out");

    // The media service comes up; the controller's next reconnect finds it.
    HTSUIRemoteViewService::sharedInstance()->offerViewControllerClass(HTAurigaNowPlayingService::kServiceBundleIdentifier,
                                                                       HTAurigaNowPlayingService::kViewControllerClassName);
    advance(HTAurigaNowPlayingController::kThrottledReconnectDelay);
    runUntilIdle();
    ASSERT_TRUE(car()->nowPlayingController()->isActive());
    auto live = std::make_shared<HTWaitForCarNowPlayingActiveTransaction>(car(), 0);
    live->begin();
    runUntilIdle();
    EXPECT_TRUE(live->isComplete());
    EXPECT_FALSE(live->isFailed());
    unplug(display);
}

namespace {

// Whether any pixel of the row band is brighter than dark grey (text drawn in white on black).
bool HTAurigaScreenTestHasLightPixels(const std::shared_ptr<GXImage>& image, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            if (image->pixelAt(x, y).red > 0.5)
                return true;
    return false;
}

} // namespace

// The car plugged into the passcode-locked phone shows its lock-out screen: the generic title on
// black, nothing else. The passcode unlocks it into the car home screen, which covers it.
TEST_F(HTAurigaScreenControllerTest, LockOutScreenThenHomeScreenPictures)
{
    bootPhone(true);
    auto display = plugIn();
    ASSERT_TRUE(car());
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
    ASSERT_TRUE(car()->lockOutViewController());
    auto lockOut = car()->lockOutViewController()->lockoutView();
    ASSERT_TRUE(lockOut);
    EXPECT_EQ(lockOut->titleLabel()->text(), "Unlock Your Phone to Use It in the Car");
    EXPECT_FALSE(lockOut->messageLabel());
    advance(HTUIAurigaStartupToLockoutAnimation::kSlideDuration + 0.5);
    car()->lockoutWindow()->layoutIfNeeded();
    auto locked = HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-lockout-screen");
    ASSERT_TRUE(locked);
    const int scale = int(PWScreen::_carScreen()->scale());
    EXPECT_EQ(locked->pixelWidth(), 800 * scale);
    EXPECT_EQ(locked->pixelHeight(), 480 * scale);
    EXPECT_TRUE(HTAurigaScreenTestHasLightPixels(locked, 200 * scale, 280 * scale));
    EXPECT_FALSE(HTAurigaScreenTestHasLightPixels(locked, 0, 120 * scale));

    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->attemptUnlockWithPasscode("1234"));
    runTransitions();
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    EXPECT_EQ(car()->lockOutViewController()->lockOutMode(), HTAurigaLockOutModeNone);
    EXPECT_FALSE(car()->lockOutViewController()->lockoutView());
    ASSERT_TRUE(car()->iconWindow());
    car()->iconWindow()->layoutIfNeeded();
    auto unlocked = HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-unlocked-home-screen");
    ASSERT_TRUE(unlocked);
    EXPECT_EQ(unlocked->pixelWidth(), 800 * scale);
    unplug(display);
}

namespace {

struct HTAurigaLockOutPictureCase {
    HTAurigaLockOutMode mode;
    const char* title;
    const char* message;
    bool glyph;
};

class HTAurigaLockOutPictureTest : public HTAurigaScreenControllerTest, public testing::WithParamInterface<HTAurigaLockOutPictureCase> {};

} // namespace

// Each lock-out the phone puts the car into, drawn: the passcode shows only the generic title, an
// assistant turned off its title and message, the thermal trap the thermometer between its title
// and message.
TEST_P(HTAurigaLockOutPictureTest, Drawn)
{
    const HTAurigaLockOutPictureCase& c = GetParam();
    {
        bootPhone(c.mode == HTAurigaLockOutModePasscode);
        if (c.mode == HTAurigaLockOutModeNoVesper) {
            // The user turned the assistant off.
            auto plugin = std::dynamic_pointer_cast<HTUIScriptedPluginController>(HTAssistantController::sharedInstance()->pluginController());
            ASSERT_TRUE(plugin);
            plugin->script().supportedAndEnabled = false;
            FNNotificationCenter::defaultCenter()->postNotificationName(HTUIPluginActivationSettingsDidChangeNotification, plugin);
        }
        auto display = plugIn();
        ASSERT_TRUE(car());
        if (c.mode == HTAurigaLockOutModeThermal) {
            // Chosen on the car display's settings screen, with the car's home screen up.
            ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
            tunables()->setLockOutMode(HTAurigaLockOutModeThermal);
            runTransitions();
        }
        ASSERT_EQ(car()->lockOutMode(), c.mode);
        ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
        auto view = car()->lockOutViewController()->lockoutView();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->titleLabel()->text(), c.title);
        if (c.message) {
            ASSERT_TRUE(view->messageLabel());
            EXPECT_EQ(view->messageLabel()->text(), c.message);
        } else {
            EXPECT_FALSE(view->messageLabel());
        }
        EXPECT_EQ(view->imageView() != nullptr, c.glyph);
        // Once it has slid in.
        advance(HTUIAurigaStartupToLockoutAnimation::kFromViewFadeDuration + HTUIAurigaStartupToLockoutAnimation::kSlideDuration + 0.5);
        EXPECT_FALSE(car()->lockOutViewController()->startupAnimation());
        car()->lockoutWindow()->layoutIfNeeded();
        auto picture = HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()),
                                        std::string("car-lockout-") + HTAurigaLockOutModeDescription(c.mode));
        ASSERT_TRUE(picture);
        const int scale = int(PWScreen::_carScreen()->scale());
        EXPECT_EQ(picture->pixelWidth(), 800 * scale);
        EXPECT_FALSE(HTAurigaScreenTestHasLightPixels(picture, 0, 60 * scale)) << "black above the message";
        if (c.glyph) {
            const FNRect glyph = view->imageView()->convertRectToView(view->imageView()->bounds(), nullptr);
            EXPECT_TRUE(HTAurigaScreenTestHasLightPixels(picture, int(glyph.minY()) * scale, int(glyph.maxY()) * scale));
            EXPECT_GT(glyph.midY(), view->titleLabel()->convertRectToView(view->titleLabel()->bounds(), nullptr).maxY());
            EXPECT_LT(glyph.maxY(), view->messageLabel()->convertRectToView(view->messageLabel()->bounds(), nullptr).minY());
        }
        tunables()->setLockOutMode(0);
        runTransitions();
        unplug(display);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HTAurigaLockOutPictureTest,
    testing::Values(HTAurigaLockOutPictureCase{HTAurigaLockOutModePasscode, "Unlock Your Phone to Use It in the Car", nullptr, false},
                    HTAurigaLockOutPictureCase{HTAurigaLockOutModeNoVesper, "Vesper Is Off",
                                               "Turn Vesper on in Settings on your phone to use it in the car.", false},
                    HTAurigaLockOutPictureCase{HTAurigaLockOutModeThermal, "Temperature",
                                               "Your phone needs to cool down before you can use it in the car.", true}),
    [](const testing::TestParamInfo<HTAurigaLockOutPictureCase>& info) { return HTAurigaLockOutModeDescription(info.param.mode); });

// A now-playing wait still running when the car locks out ends then, failed, without waiting out
// its timeout.
TEST_F(HTAurigaScreenControllerTest, NowPlayingWaitEndsWithTheSession)
{
    ASSERT_NO_FATAL_FAILURE(HTDescribeDeviceWithoutViewServices());
    bootPhone(false);
    tunables()->setLockOutMode(HTAurigaLockOutModeNone);
    auto display = plugIn();
    ASSERT_TRUE(car());
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    auto wait = std::make_shared<HTWaitForCarNowPlayingActiveTransaction>(car(), 30);
    wait->begin();
    runUntilIdle();
    ASSERT_TRUE(wait->isRunning());
    tunables()->setLockOutMode(HTAurigaLockOutModeThermal);
    runTransitions();
    EXPECT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
    EXPECT_FALSE(car()->nowPlayingController());
    EXPECT_TRUE(wait->isFailed());
    EXPECT_EQ(wait->endReason(), "Timed out");
    // The lock-out screen now tells of the temperature.
    auto lockOut = car()->lockOutViewController()->lockoutView();
    ASSERT_TRUE(lockOut);
    EXPECT_EQ(lockOut->titleLabel()->text(), "Temperature");
    ASSERT_TRUE(lockOut->messageLabel());
    EXPECT_EQ(lockOut->messageLabel()->text(), "Your phone needs to cool down before you can use it in the car.");
    tunables()->setLockOutMode(0);
    unplug(display);
}
