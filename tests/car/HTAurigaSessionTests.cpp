#include "car/HTAurigaScreenFocusController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "car/HTCarWindowLayoutStrategy.h"

#include "caraccessory/AQExternalDevice.h"
#include "caraccessory/VHVehicleInformation.h"
#include "core/HTWindow.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "keelson/KLSEventFocusManager.h"
#include "keelson/KLSServerSimulation.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "toolkit/PWFocusSystem.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTraitCollection.h"

#include <unistd.h>

namespace {

// The demo phone with the demo car (or a variant of it) connected.
class HTAurigaSessionTest : public HTShellTestCase {
protected:
    void connectCar(const HTDemoCarDisplay& car = {}) { HTDescribeDevice(HTDeviceDescriptionWithDemoCar(car)); }
    std::shared_ptr<HTAurigaSessionConfiguration> configuration()
    {
        auto screen = PWScreen::_carScreen();
        EXPECT_TRUE(screen);
        return std::make_shared<HTAurigaSessionConfiguration>(std::make_shared<VHVehicleInformation>(),
                                                              AQExternalDevice::connectedCarDevice(), screen);
    }
};

} // namespace

// The screen's interaction models and touch levels give the affordances, named for the logs.
TEST_F(HTAurigaSessionTest, AffordancesFollowTheScreenCapabilities)
{
    struct Case {
        std::int64_t models;
        std::int64_t touch;
        HTAurigaInteractionAffordances expected;
        const char* text;
    };
    for (const Case& c : {Case{3, 1, 3, "( knob touch-button )"}, Case{3, 0, 5, "( knob touch-gesture )"},
                          Case{3, 2, 1, "( knob )"}, Case{1, 1, 2, "( touch-button )"}, Case{2, 0, 1, "( knob )"},
                          Case{0, 0, 0, "none"}}) {
        SCOPED_TRACE(c.text);
        HTDemoCarDisplay car;
        car.interactionModels = c.models;
        car.touchLevel = c.touch;
        connectCar(car);
        auto session = configuration();
        EXPECT_EQ(session->interactionAffordances(), c.expected);
        EXPECT_EQ(HTAurigaInteractionAffordancesDescription(session->interactionAffordances()), c.text);
    }
    EXPECT_EQ(HTAurigaInteractionAffordancesDescription(9), "( knob 8 )");
}

// A car screen that reports no interaction models allows nothing.
TEST_F(HTAurigaSessionTest, ScreenWithoutCapabilitiesHasNoAffordances)
{
    HTDescribeDevice(HTDeviceDescriptionWithCarScreen());
    auto device = AQExternalDevice::deviceWithDescription(HTDemoCarDisplay().accessory());
    HTAurigaSessionConfiguration session(std::make_shared<VHVehicleInformation>(), device, PWScreen::_carScreen());
    EXPECT_EQ(session.interactionAffordances(), 0u);
    EXPECT_EQ(HTAurigaInteractionAffordancesDescription(session.interactionAffordances()), "none");
}

// The accessory's facts reach the session: drive side, transport, the head unit's icon and back
// request, the screen's scale and car traits; the flags set later start off.
TEST_F(HTAurigaSessionTest, SessionReadsTheCarAccessory)
{
    connectCar();
    auto left = configuration();
    EXPECT_EQ(left->layoutJustification(), 0);
    EXPECT_FALSE(left->isConnectedWirelessly());
    EXPECT_TRUE(left->isOEMIconVisible());
    EXPECT_TRUE(left->isACBackSupported());
    EXPECT_EQ(left->screenScale(), 2.0f);
    EXPECT_EQ(left->traitCollection()->userInterfaceIdiom(), 3);
    EXPECT_FALSE(left->isGeoSupported() || left->isKnownVehicle() || left->isPairedVehicle());
    EXPECT_TRUE(left->sessionProtocols()->empty());
    EXPECT_EQ(left->device(), AQExternalDevice::connectedCarDevice());

    HTDemoCarDisplay car;
    car.rightHandDrive = true;
    car.transportType = AQExternalDevice::kTransportWireless;
    car.OEMIconVisible = false;
    car.features = {};
    connectCar(car);
    HTAurigaSessionConfiguration right(std::make_shared<VHVehicleInformation>(),
                                       AQExternalDevice::deviceWithDescription(car.accessory()), PWScreen::_carScreen());
    EXPECT_EQ(right.layoutJustification(), 1);
    EXPECT_EQ(HTAurigaDriverSideDescription(right.layoutJustification()), "right");
    EXPECT_TRUE(right.isConnectedWirelessly());
    EXPECT_FALSE(right.isOEMIconVisible());
    EXPECT_FALSE(right.isACBackSupported());
}

// Night follows the vehicle's ambient brightness at each question.
TEST_F(HTAurigaSessionTest, NighttimeFollowsTheVehicle)
{
    connectCar();
    auto session = configuration();
    EXPECT_FALSE(session->isAmbientBrightnessNighttime());
    session->vehicleInformation()->setAmbientBrightnessForSimulation(2);
    EXPECT_TRUE(session->isAmbientBrightnessNighttime());
}

// Every argument is required.
TEST_F(HTAurigaSessionTest, MissingArgumentsAreProgrammingErrors)
{
    connectCar();
    auto device = AQExternalDevice::connectedCarDevice();
    auto screen = PWScreen::_carScreen();
    auto information = std::make_shared<VHVehicleInformation>();
    EXPECT_THROW(HTAurigaSessionConfiguration(nullptr, device, screen), FNInternalInconsistencyException);
    EXPECT_THROW(HTAurigaSessionConfiguration(information, nullptr, screen), FNInternalInconsistencyException);
    EXPECT_THROW(HTAurigaSessionConfiguration(information, device, nullptr), FNInternalInconsistencyException);
}

// The settings layout is the main screen as a left-justified touch-button car display.
TEST_F(HTAurigaSessionTest, SettingsLayoutIsLeftJustifiedTouchButtons)
{
    auto settings = HTAurigaSessionConfiguration::configurationForSettingsLayout();
    EXPECT_EQ(settings->screen(), PWScreen::mainScreen());
    EXPECT_EQ(settings->layoutJustification(), 0);
    EXPECT_EQ(settings->interactionAffordances(), HTAurigaInteractionAffordanceTouchButton);
    EXPECT_TRUE(settings->isGeoSupported());
    EXPECT_TRUE(settings->isOEMIconVisible());
    EXPECT_FALSE(settings->device());
    EXPECT_EQ(settings->traitCollection()->userInterfaceIdiom(), 3);
    EXPECT_EQ(settings->traitCollection()->displayScale(), PWScreen::mainScreen()->scale());
}

// An equal protocol set keeps the stored one; a different one is copied.
TEST_F(HTAurigaSessionTest, EqualProtocolSetKeepsTheStoredSet)
{
    connectCar();
    auto session = configuration();
    auto protocols = std::make_shared<const std::set<std::string>>(std::set<std::string>{"com.example.car"});
    session->setSessionProtocols(protocols);
    auto stored = session->sessionProtocols();
    session->setSessionProtocols(std::make_shared<const std::set<std::string>>(*protocols));
    EXPECT_EQ(session->sessionProtocols(), stored);
    session->setSessionProtocols(std::make_shared<const std::set<std::string>>(std::set<std::string>{"other"}));
    EXPECT_NE(session->sessionProtocols(), stored);
    EXPECT_EQ(*session->sessionProtocols(), std::set<std::string>{"other"});
}

// The lock-out modes and drive sides have names, and unknown values their number.
TEST(HTAurigaSessionNames, LockOutModesAndDriverSides)
{
    const std::vector<std::string> names = {"unknown", "none", "passcode", "noVesper", "thermal", "blocked", "steward"};
    for (std::size_t mode = 0; mode < names.size(); ++mode)
        EXPECT_EQ(HTAurigaLockOutModeDescription(static_cast<HTAurigaLockOutMode>(mode)), names[mode]);
    EXPECT_EQ(HTAurigaLockOutModeDescription(9), "(9)");
    EXPECT_EQ(HTAurigaDriverSideDescription(0), "left");
    EXPECT_EQ(HTAurigaDriverSideDescription(2), "(2)");
}

// The car's screen moves between the phone and the car's own interface, each move told once on
// the main queue; a borrowed screen stays with the phone until the token goes.
TEST_F(HTAurigaSessionTest, ScreenOwnershipMovesAndIsTold)
{
    connectCar();
    auto device = AQExternalDevice::connectedCarDevice();
    ASSERT_TRUE(device);
    std::vector<std::string> told;
    auto available = FNNotificationCenter::defaultCenter()->addObserverForName(
        AQExternalDeviceScreenBecameAvailableNotification, device, nullptr, [&told](auto) { told.push_back("phone"); });
    auto unavailable = FNNotificationCenter::defaultCenter()->addObserverForName(
        AQExternalDeviceScreenBecameUnavailableNotification, device, nullptr, [&told](auto) { told.push_back("car"); });
    device->takeScreenForConnection();
    device->takeScreenForClientReason("com.varnel.hearth", "again");
    EXPECT_TRUE(told.empty());
    runUntilIdle();
    EXPECT_EQ(told, std::vector<std::string>{"phone"});

    auto token = device->borrowScreenForClientReason("com.varnel.hearth", "alert");
    device->requestCarUIForURL(AQExternalDeviceBackRequestURL);
    runUntilIdle();
    EXPECT_TRUE(device->phoneOwnsScreen());
    token->releaseToken();
    device->requestCarUI();
    runUntilIdle();
    EXPECT_FALSE(device->phoneOwnsScreen());
    EXPECT_EQ(told, (std::vector<std::string>{"phone", "car"}));
    EXPECT_EQ(device->recorder().callsNamed("requestCarUIForURL").front().arguments.front(), FNValue("oem:back"));
}

namespace {

struct HTAurigaSessionTestDelegate : AQExternalDeviceDelegate {
    std::vector<std::string> calls;
    void KestraUIRequestedForApplicationURL(const std::string& url) override { calls.push_back("phone " + url); }
    void vesperRequestedWithAction(std::int64_t action) override { calls.push_back("voice " + std::to_string(action)); }
};

} // namespace

// What the driver asks through the car reaches the device's delegate on the main queue.
TEST_F(HTAurigaSessionTest, DriverRequestsReachTheDelegate)
{
    connectCar();
    auto device = AQExternalDevice::connectedCarDevice();
    auto delegate = std::make_shared<HTAurigaSessionTestDelegate>();
    device->setDelegate(delegate);
    device->simulateDriverRequestedPhoneUIForURL("maps:");
    device->simulateVoiceButtonWithAction(1);
    EXPECT_TRUE(delegate->calls.empty());
    runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"phone maps:", "voice 1"}));
}

// The accessory and paired vehicles of the car are known by its certificate serial number.
TEST_F(HTAurigaSessionTest, AccessoriesAndPairedVehiclesBySerial)
{
    auto description = HTDeviceDescriptionWithDemoCar();
    FNValue accessory = description["CarAccessory"];
    accessory.set("Accessories", FNValue(FNValue::Array{FNValue::dictionary(
                                     {{"CertificateSerialNumber", "DEMO-CAR-0001"},
                                      {"Protocols", FNValue(FNValue::Array{FNValue("com.example.car")})}})}));
    accessory.set("PairedVehicles", FNValue(FNValue::Array{FNValue::dictionary(
                                        {{"CertificateSerialNumber", "DEMO-CAR-0001"}, {"PairingStatus", 2}}),
                                                           FNValue("not a vehicle")}));
    description.set("CarAccessory", accessory);
    HTDescribeDevice(description);
    auto found = VHVehicleAccessoryManager().vehicleAccessoryForCertificateSerialNumber("DEMO-CAR-0001");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->protocols(), std::vector<std::string>{"com.example.car"});
    EXPECT_FALSE(VHVehicleAccessoryManager().vehicleAccessoryForCertificateSerialNumber("other"));
    auto vehicles = VHPairedVehicleManager().allVehicles();
    ASSERT_EQ(vehicles.size(), 1u);
    EXPECT_EQ(vehicles.front()->pairingStatus(), VHPairedVehicle::kPairingStatusPaired);
    EXPECT_TRUE(log_.contains("VHVehicle: ignoring an entry of the car accessory's PairedVehicles that is not a dictionary"));
}

// Window frames on the 800 x 480 car display beside the 44-point strip of either side.
TEST_F(HTAurigaSessionTest, WindowFramesBesideTheStatusBarStrip)
{
    struct Case {
        bool rightHand;
        std::uint32_t kind;
        FNRect frame;
        bool clips;
    };
    for (const Case& c : {Case{false, 1, FNRect::make(44, 0, 756, 480), false},
                          Case{false, 2, FNRect::make(0, 0, 756, 480), true},
                          Case{false, 3, FNRect::make(0, 0, 756, 480), false},
                          Case{false, 4, FNRect::make(0, 0, 800, 480), true},
                          Case{true, 1, FNRect::make(0, 0, 756, 480), false},
                          Case{true, 4, FNRect::make(0, 0, 800, 480), true}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.rightHand ? " right" : " left"));
        HTDemoCarDisplay car;
        car.rightHandDrive = c.rightHand;
        connectCar(car);
        auto session = std::make_shared<HTAurigaSessionConfiguration>(
            std::make_shared<VHVehicleInformation>(), AQExternalDevice::deviceWithDescription(car.accessory()),
            PWScreen::_carScreen());
        auto window = std::make_shared<HTWindow>(PWScreen::_carScreen(),
                                                 HTCarWindowLayoutStrategy::strategyWithConfigurationLayout(session, c.kind),
                                                 "car window");
        EXPECT_EQ(window->frame(), c.frame);
        EXPECT_EQ(window->clipsToBounds(), c.clips);
    }
}

// The strip's insets lie on the driver's side; a strategy needs its configuration.
TEST_F(HTAurigaSessionTest, StatusBarInsetsOnTheDriverSide)
{
    connectCar();
    auto left = configuration();
    EXPECT_EQ(HTCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(left.get()), (FNEdgeInsets{0, 44, 0, 0}));
    HTDemoCarDisplay car;
    car.rightHandDrive = true;
    HTAurigaSessionConfiguration right(std::make_shared<VHVehicleInformation>(),
                                       AQExternalDevice::deviceWithDescription(car.accessory()), PWScreen::_carScreen());
    EXPECT_EQ(HTCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(&right), (FNEdgeInsets{0, 0, 0, 44}));
    EXPECT_THROW(HTCarWindowLayoutStrategy(nullptr, 1), FNInternalInconsistencyException);
}

namespace {

// A focus controller on the car screen and the deferrals it sent.
class HTAurigaScreenFocusTest : public HTAurigaSessionTest {
protected:
    void SetUp() override
    {
        connectCar();
        focus_ = std::make_shared<HTAurigaScreenFocusController>(PWScreen::_carScreen());
    }
    std::vector<std::string> deferrals() const
    {
        std::vector<std::string> targets;
        for (const auto& call : KLSServerSimulation::sharedInstance()->callsNamedForTesting("KLSEventFocusDeferEvents"))
            targets.push_back(call.arguments.at(1).stringValue());
        return targets;
    }
    std::vector<float> priorities() const
    {
        std::vector<float> list;
        for (const auto& assertion : focus_->assertions())
            list.push_back(assertion->priority());
        return list;
    }
    std::string shellSource() const { return "com.varnel.hearth:" + std::to_string(::getpid()) + ":car:0"; }

    std::shared_ptr<HTAurigaScreenFocusController> focus_;
};

} // namespace

// Claims keep their priority order, the newest above its equals; the top one gets the events.
TEST_F(HTAurigaScreenFocusTest, ClaimsSortByPriority)
{
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(4, "alert", nullptr, "com.example.a", 41);
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(2, "home", nullptr, "com.example.b", 42);
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(3, "app", nullptr, "com.example.c", 43);
    EXPECT_EQ(priorities(), (std::vector<float>{2, 3, 4}));
    EXPECT_EQ(focus_->assertions().back()->name(), "alert");
    // One deferral: the claims of 2 and 3 never reached the top.
    EXPECT_EQ(deferrals(), std::vector<std::string>{"com.example.a:41:car:0"});

    // A re-taken claim of unchanged priority moves above its equal.
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(4, "banner", nullptr, "com.example.d", 44);
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(4, "alert", nullptr, "com.example.a", 41);
    EXPECT_EQ(priorities(), (std::vector<float>{2, 3, 4, 4}));
    EXPECT_EQ(focus_->assertions().back()->name(), "alert");
    EXPECT_EQ(focus_->assertions().size(), 4u);
}

// Dropping a name that is not held sends nothing; dropping the top hands the events down.
TEST_F(HTAurigaScreenFocusTest, DroppingUnknownNameSendsNothing)
{
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(2, "home", nullptr, "com.example.b", 42);
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(4, "alert", nullptr, "com.example.a", 41);
    const auto before = deferrals();
    focus_->dropReason("nothing held");
    EXPECT_EQ(deferrals(), before);
    focus_->dropReason("alert");
    EXPECT_EQ(deferrals().back(), "com.example.b:42:car:0");
    EXPECT_THROW(focus_->dropReason(""), FNInternalInconsistencyException);
}

// An application's claim defers the car's events to its process; a shell window without a
// context of its own stops deferring; a shown shell window gets them in its context.
TEST_F(HTAurigaScreenFocusTest, ApplicationDefersAndShellWindowStops)
{
    auto manager = KLSEventFocusManager::sharedInstance();
    auto source = KLSEventFocusDeferralProperties::propertiesWithClientIDPidDisplayUUIDContextID(
        "com.varnel.hearth", ::getpid(), "car", 0);
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(2, "app", nullptr, "com.example.puzzler", 77);
    ASSERT_TRUE(manager->deferralTargetForSource(*source));
    EXPECT_EQ(manager->deferralTargetForSource(*source)->pid(), 77);

    auto window = std::make_shared<HTWindow>(PWScreen::_carScreen(), "car lock-out");
    auto toolkitFocus = PWFocusSystem::focusSystemForScreen(PWScreen::_carScreen());
    EXPECT_FALSE(toolkitFocus->focusWindow()) << "an application has the car's input";
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(9, "lockout", window, "com.varnel.hearth", ::getpid());
    EXPECT_FALSE(manager->deferralTargetForSource(*source));
    EXPECT_EQ(deferrals().back(), "");
    EXPECT_EQ(focus_->focusWindow(), window);
    EXPECT_EQ(toolkitFocus->focusWindow(), window) << "the toolkit's focus moves into the window";

    // The same claim on top again sends nothing.
    const auto sent = deferrals().size();
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(1, "below", nullptr, "com.example.x", 5);
    EXPECT_EQ(deferrals().size(), sent);

    window->setHidden(false);
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(9, "lockout", window, "com.varnel.hearth", ::getpid());
    EXPECT_EQ(manager->deferralTargetForSource(*source)->contextID(), window->_contextId());
    EXPECT_NE(window->_contextId(), 0u);
}

// Invalidation ends the deferral and forgets the claims; later claims do nothing.
TEST_F(HTAurigaScreenFocusTest, InvalidationEndsDeferral)
{
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(2, "app", nullptr, "com.example.puzzler", 77);
    focus_->invalidate();
    EXPECT_EQ(deferrals().back(), "");
    EXPECT_TRUE(focus_->assertions().empty());
    const auto sent = deferrals().size();
    focus_->takeWithPriorityReasonForWindowBundleIdentifierPid(2, "app", nullptr, "com.example.puzzler", 77);
    focus_.reset();
    EXPECT_EQ(deferrals().size(), sent);
    EXPECT_THROW(HTAurigaScreenFocusAssertion("", 0, 1, nullptr, "", 0), FNInternalInconsistencyException);
}

namespace {

// Answers the in-call style for any request while it is on a call.
struct HTAurigaStatusBarTestStyleDelegate : PWStatusBarStyleDelegate {
    bool onCall = false;
    std::vector<std::int64_t> buttons;
    std::int64_t statusBarStyleForRequestedStyleOverrides(PWStatusBar*, std::int64_t requested, std::uint32_t) override
    {
        return onCall ? HTAurigaStatusBarViewController::kInCallStyle : requested;
    }
    void statusBarDidTriggerButtonTypeWithAction(PWStatusBar*, std::int64_t type, std::int64_t) override
    {
        buttons.push_back(type);
    }
};

// The car status bar in its window over the whole car screen.
class HTAurigaStatusBarTest : public HTAurigaSessionTest {
protected:
    void show(bool rightHand = false)
    {
        HTDemoCarDisplay car;
        car.rightHandDrive = rightHand;
        connectCar(car);
        session_ = std::make_shared<HTAurigaSessionConfiguration>(std::make_shared<VHVehicleInformation>(),
                                                                  AQExternalDevice::deviceWithDescription(car.accessory()),
                                                                  PWScreen::_carScreen());
        if (!controller_)
            controller_ = std::make_shared<HTAurigaStatusBarViewController>(session_);
        window_ = std::make_shared<HTAurigaStatusBarWindow>(
            PWScreen::_carScreen(), HTCarWindowLayoutStrategy::strategyWithConfigurationLayout(session_, 4), "car status bar");
        window_->setRootViewController(controller_);
        window_->setHidden(false);
        window_->layoutIfNeeded();
    }
    std::int64_t shownStyle() const { return controller_->statusBarView()->currentStyle(); }
    double barAlpha() const { return controller_->statusBarView()->alpha(); }

    std::shared_ptr<HTAurigaSessionConfiguration> session_;
    std::shared_ptr<HTAurigaStatusBarViewController> controller_;
    std::shared_ptr<HTAurigaStatusBarWindow> window_;
};

} // namespace

// Without a request the bar shows 400 as a 44-point strip on the left, the separator beside it
// hidden; a right-hand car puts the strip on the right with the separator one point to its left.
TEST_F(HTAurigaStatusBarTest, StripOnTheDriverSide)
{
    show();
    EXPECT_EQ(shownStyle(), 400);
    EXPECT_EQ(controller_->statusBarView()->frame(), FNRect::make(0, 0, 44, 480));
    EXPECT_EQ(controller_->separatorView()->frame(), FNRect::make(44, 0, 1, 480));
    EXPECT_TRUE(controller_->isSeparatorHidden());
    EXPECT_EQ(controller_->separatorView()->alpha(), 0);

    controller_.reset();
    show(true);
    EXPECT_EQ(controller_->statusBarView()->frame(), FNRect::make(756, 0, 44, 480));
    EXPECT_EQ(controller_->separatorView()->frame(), FNRect::make(755, 0, 1, 480));
    controller_->setSeparatorHidden(false);
    EXPECT_EQ(controller_->separatorView()->alpha(), 1);
}

// A style requested before the view loads is the one shown.
TEST_F(HTAurigaStatusBarTest, StyleRequestedBeforeLoadingIsShown)
{
    connectCar();
    controller_ = std::make_shared<HTAurigaStatusBarViewController>(configuration());
    controller_->updateStatusBarWithRequestedStyleAnimationFactory(HTAurigaStatusBarViewController::kNavigationStyle, nullptr);
    show();
    EXPECT_EQ(shownStyle(), 403);
}

// Two reasons hide the bar; one left keeps it hidden; with none it shows the style requested last.
TEST_F(HTAurigaStatusBarTest, HideReasonsCombine)
{
    show();
    auto factory = GWUIAnimationFactory::factoryWithDuration(0.25);
    controller_->setStatusBarHiddenForReasonWithAnimationFactory(false, "never added", factory);
    EXPECT_FALSE(controller_->_isStatusBarHidden());
    EXPECT_EQ(barAlpha(), 1);
    controller_->setStatusBarHiddenForReasonWithAnimationFactory(true, "topDisplay", factory);
    controller_->setStatusBarHiddenForReasonWithAnimationFactory(true, "startup", nullptr);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(barAlpha(), 0);
    controller_->updateStatusBarWithRequestedStyleAnimationFactory(HTAurigaStatusBarViewController::kNavigationStyle, nullptr);
    EXPECT_EQ(shownStyle(), 400);
    controller_->setStatusBarHiddenForReasonWithAnimationFactory(false, "topDisplay", factory);
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(controller_->_isStatusBarHidden());
    EXPECT_EQ(barAlpha(), 0);
    controller_->setStatusBarHiddenForReasonWithAnimationFactory(false, "startup", factory);
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(controller_->_isStatusBarHidden());
    EXPECT_EQ(barAlpha(), 1);
    EXPECT_EQ(shownStyle(), 403);
    EXPECT_THROW(controller_->setStatusBarHiddenForReasonWithAnimationFactory(true, "", nullptr),
                 FNInternalInconsistencyException);
}

// The style delegate's overrides apply as it is set and to fake bars made meanwhile; its button
// presses reach it.
TEST_F(HTAurigaStatusBarTest, StyleDelegateOverrides)
{
    show();
    auto delegate = std::make_shared<HTAurigaStatusBarTestStyleDelegate>();
    delegate->onCall = true;
    controller_->setStatusBarStyleDelegate(delegate);
    EXPECT_EQ(shownStyle(), 402);
    EXPECT_EQ(controller_->newFakeStatusBar()->currentStyle(), 402);
    delegate->onCall = false;
    auto fake = controller_->newFakeStatusBarWithStyle(403);
    EXPECT_EQ(fake->currentStyle(), 403);
    EXPECT_EQ(fake->frame(), FNRect::make(0, 0, 44, 480));
    controller_->statusBarDidTriggerButtonTypeWithAction(controller_->statusBarView().get(), 3, 0);
    EXPECT_EQ(delegate->buttons, std::vector<std::int64_t>{3});
}

// Touches on the strip's empty parts reach the windows below; the window takes only its own
// kind of root.
TEST_F(HTAurigaStatusBarTest, EmptyPartsPassTouches)
{
    show();
    EXPECT_FALSE(window_->hitTestWithEvent({400, 240}, nullptr));
    auto onBar = window_->hitTestWithEvent({20, 240}, nullptr);
    ASSERT_TRUE(onBar);
    EXPECT_TRUE(onBar == controller_->statusBarView() || onBar->isDescendantOfView(controller_->statusBarView().get()));
    EXPECT_THROW(window_->setRootViewController(std::make_shared<PWViewController>()), FNInternalInconsistencyException);
    EXPECT_THROW(HTAurigaStatusBarViewController(nullptr), FNInternalInconsistencyException);
}
