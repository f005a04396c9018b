#include "support/HTShellTestCase.h"

#include "core/HTSetupManager.h"
#include "foundation/FNUserDefaults.h"
#include "keelson/KLSServerSimulation.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockScreenDateViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenStewardView.h"
#include "lockscreen/HTLockScreenStewardViewController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTStewardRegulatoryInfoViewController.h"
#include "stagehand/SHProcessManager.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "steward/STSetupAssistant.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "telephony/TYRegistration.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/_PWGlintyStringView.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "wifi/WLWiFi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kSteward = "com.varnel.mauvelsteward";

// A demo device never set up, locked with its screen on, so its lock screen shows the welcome
// overlay. The carrier and the access points nearby are set before the boot.
class HTLockScreenStewardShellTest : public HTShellTestCase {
protected:
    explicit HTLockScreenStewardShellTest(const std::string& device = "demo-phone") : HTShellTestCase(device)
    {
        std::filesystem::remove(device_.host("/home/Library/Preferences/com.varnel.mauvelsteward.plist"));
    }
    static WLNetworkRef accessPoint(const std::string& ssid, const std::string& country)
    {
        return std::make_shared<const WLNetwork>(WLNetwork{ssid, false, country});
    }
    // The access points the next scans find, after the time given.
    static void nearby(std::vector<WLNetworkRef> networks, double seconds)
    {
        auto manager = WLManagerClient::create();
        ASSERT_TRUE(manager);
        manager->copyDevices().front()->setScanScript(std::move(networks), seconds);
    }
    // With the lock button allowed to put the screen out (the demo phone's copy never locks else).
    void lock(bool lockButtonWorks = false)
    {
        if (lockButtonWorks)
            allowAutoLock();
        boot();
        runTransitions();
        ASSERT_TRUE(HTSetupManager::sharedInstance()->isInSetupMode());
        auto manager = HTLockScreenManager::sharedInstance();
        if (!manager->isUILocked()) {
            manager->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
            runTransitions();
        }
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_TRUE(steward());
        // The clock now stands where the welcome overlay appeared (give or take the transitions).
        appeared_ = FNClock::current().uptime();
    }
    static std::shared_ptr<HTLockScreenViewController> lockScreen()
    {
        return HTTestLockScreen();
    }
    static std::shared_ptr<HTLockScreenStewardViewController> steward()
    {
        auto controller = lockScreen();
        return controller ? controller->stewardController() : nullptr;
    }
    static std::shared_ptr<HTLockScreenStewardView> welcome() { return steward()->stewardView(); }
    static std::string greeting() { return welcome()->titleLabel()->text().value_or(""); }
    static std::string slideText() { return lockScreen()->lockScreenView()->slideToUnlockView()->text(); }
    static bool slideShows() { return lockScreen()->lockScreenView()->slideToUnlockView()->alpha() > 0; }
    // Runs the clock to the moment, counted from the overlay's appearance.
    void at(double seconds)
    {
        const double target = appeared_ + seconds;
        advance(std::max(0.0, target - FNClock::current().uptime()));
    }
    // The lock button pressed and let go, as a finger does, the screen on the lock screen.
    void pressLockButton()
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(0x0C, 0x30, "main");
        advance(0.1);
        input.injectButtonUp(0x0C, 0x30, "main");
        // The screen fades out before it goes dark.
        advance(1);
    }
    static void finishSetup()
    {
        auto defaults = FNUserDefaults::withDomain(kSTSetupAssistantDomain);
        defaults->setBoolForKey(true, kSTSetupDoneKey);
        ASSERT_TRUE(defaults->synchronize());
        HTSetupManager::sharedInstance()->updateInSetupMode();
    }

    double appeared_ = 0;
};

// With neither carrier nor Wi-Fi guess, "en" greets first and "es" follows 1.5 s later, then a new
// language every 4.0 s; each change fades out for 1.0 s, hiding the slide text, and in for 1.0 s,
// the slide text in the same language.
TEST_F(HTLockScreenStewardShellTest, GreetsEnglishThenSpanishThenEveryFourSeconds)
{
    lock();
    auto controller = steward();
    ASSERT_TRUE(controller->viewVisible());
    EXPECT_FALSE(controller->telephonyPrimaryLanguage());
    EXPECT_FALSE(controller->wifiPrimaryLanguage());
    EXPECT_EQ(welcome()->viewState(), HTLockScreenStewardView::GreetingShown);
    EXPECT_EQ(greeting(), "Hello");
    EXPECT_EQ(welcome()->titleLanguage(), "en");
    EXPECT_EQ(slideText(), "slide to set up");
    EXPECT_TRUE(slideShows());

    at(1.45);
    EXPECT_EQ(greeting(), "Hello") << "the first step comes after 1.5 s";
    at(1.55);
    EXPECT_EQ(welcome()->viewState(), HTLockScreenStewardView::GreetingHidden);
    EXPECT_FALSE(slideShows()) << "the slide text fades out with the greeting";
    at(2.45);
    EXPECT_EQ(greeting(), "Hello") << "the fade out takes 1.0 s";
    at(2.6);
    EXPECT_EQ(greeting(), "Hola");
    EXPECT_EQ(welcome()->titleLanguage(), "es");
    EXPECT_EQ(slideText(), "desliza para configurar");
    EXPECT_EQ(welcome()->viewState(), HTLockScreenStewardView::GreetingShown);
    EXPECT_TRUE(slideShows());

    const std::vector<std::string> next = {"Bonjour", "Hallo", "Ciao"};
    for (std::size_t i = 0; i < next.size(); ++i) {
        const double step = 1.5 + 4.0 * double(i + 1);
        at(step - 0.05);
        EXPECT_EQ(welcome()->viewState(), HTLockScreenStewardView::GreetingShown) << next[i];
        at(step + 1.1);
        EXPECT_EQ(greeting(), next[i]);
    }
    // Once the fade in has run.
    at(1.5 + 4.0 * 3 + 2.1);
    auto image = HTRenderScreenToTestImage("steward-welcome-phone", 1);
    ASSERT_TRUE(image);
}

// The welcome stands where the clock stands: the clock goes, the status bar stays fully shown,
// the grabbers and notifications are hidden and the slide is drawn for the white ground.
TEST_F(HTLockScreenStewardShellTest, WelcomeTakesTheClocksPlace)
{
    lock();
    auto controller = lockScreen();
    auto view = controller->lockScreenView();
    ASSERT_FALSE(controller->prioritizedOverlays().empty());
    EXPECT_EQ(controller->prioritizedOverlays().back()->viewController(), std::static_pointer_cast<HTLockOverlayViewController>(steward()))
        << "the welcome is the top overlay";
    auto date = controller->dateViewController()->dateViewIfExists();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->contentAlpha(), 0);
    EXPECT_EQ(HTAppStatusBarManager::sharedInstance()->statusBarAlpha(), 1);
    EXPECT_TRUE(view->notificationsViewHidden());
    EXPECT_TRUE(view->isTopGrabberHidden());
    EXPECT_TRUE(view->usesCustomSlideToUnlockDisplayForWhiteBackground());
}

// A carrier of France puts French first, English after it; a carrier country that names no
// language of the greetings leaves the guess unset.
TEST_F(HTLockScreenStewardShellTest, CarrierCountryLeadsTheGreetings)
{
    TYSimulatedRadio::sharedInstance()->setCountryCodes("208", "208", "208");
    lock();
    auto controller = steward();
    EXPECT_EQ(controller->telephonyPrimaryLanguage(), std::optional<std::string>("fr"));
    EXPECT_EQ(greeting(), "Bonjour");
    EXPECT_EQ(slideText(), "faites glisser pour configurer");
    at(2.6);
    EXPECT_EQ(greeting(), "Hello");
    at(6.6);
    EXPECT_EQ(greeting(), "Hola");
}

TEST_F(HTLockScreenStewardShellTest, CarrierCountryWithoutGreetingsGuessesNothing)
{
    // The United States: "us" is no language of the greetings.
    TYSimulatedRadio::sharedInstance()->setCountryCodes("310", "310", "310");
    lock();
    EXPECT_FALSE(steward()->telephonyPrimaryLanguage());
    EXPECT_EQ(greeting(), "Hello");
}

// Two access points of France and one of Germany guess French while the greetings cycle: the next
// step starts the pass again from French, then English and the rest not yet shown.
TEST_F(HTLockScreenStewardShellTest, WiFiCountriesReorderAtTheNextStep)
{
    nearby({accessPoint("a", "FR"), accessPoint("b", "FR"), accessPoint("c", "DE")}, 3.0);
    lock();
    auto controller = steward();
    at(2.6);
    EXPECT_EQ(greeting(), "Hola");
    at(4.0);
    ASSERT_EQ(controller->wifiPrimaryLanguage(), std::optional<std::string>("fr"));
    EXPECT_FALSE(controller->wifiScanner()) << "the scanner that reported is dropped";
    EXPECT_TRUE(controller->shouldResetOrderingOnNextCycle());
    EXPECT_EQ(greeting(), "Hola") << "nothing changes on screen before the step";
    at(6.6);
    EXPECT_EQ(greeting(), "Bonjour");
    EXPECT_FALSE(controller->shouldResetOrderingOnNextCycle());
    at(10.6);
    EXPECT_EQ(greeting(), "Hello");
    at(14.6);
    EXPECT_EQ(greeting(), "Hallo") << "Spanish was shown in this pass already";
}

// One access point each of France and Germany guesses both countries; the guess that leads
// changes the order at once while the greetings do not cycle (the screen is off).
TEST_F(HTLockScreenStewardShellTest, WiFiCountriesOneEachGuessBoth)
{
    nearby({accessPoint("a", "FR"), accessPoint("c", "DE")}, 3.0);
    lock(true);
    auto controller = steward();
    // The screen goes off before the result comes: the cycle stops and the scan goes on.
    pressLockButton();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    ASSERT_FALSE(controller->cyclingLabels());
    at(4.0);
    const auto language = controller->wifiPrimaryLanguage();
    ASSERT_TRUE(language);
    EXPECT_TRUE(*language == "fr" || *language == "de") << *language;
    EXPECT_FALSE(controller->shouldResetOrderingOnNextCycle());
    const auto& order = controller->currentStringsOrdering();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], *language);
    EXPECT_EQ(order[1], "en");
    EXPECT_EQ(greeting(), *language == "fr" ? "Bonjour" : "Hallo");
}

// Turning the screen off during a fade stops the timer; turned on again, the order starts over
// from the likely languages and the next step comes 4.0 s later.
TEST_F(HTLockScreenStewardShellTest, ScreenOffStopsTheCycleAndOnRestartsIt)
{
    lock(true);
    auto controller = steward();
    at(5.6);
    ASSERT_EQ(welcome()->viewState(), HTLockScreenStewardView::GreetingHidden) << "mid fade";
    pressLockButton();
    auto backlight = HTBacklightController::sharedInstance();
    ASSERT_FALSE(backlight->screenIsOn());
    EXPECT_FALSE(controller->cyclingLabels());
    advance(20);
    const std::string during = greeting();
    advance(20);
    EXPECT_EQ(greeting(), during) << "no step while the screen is off";

    // The home button wakes the screen on the lock screen.
    HTClickHomeButton();
    const double woke = FNClock::current().uptime();
    ASSERT_TRUE(backlight->screenIsOn());
    ASSERT_EQ(steward(), controller) << "still locked";
    EXPECT_TRUE(controller->cyclingLabels());
    EXPECT_EQ(greeting(), "Hello");
    EXPECT_EQ(controller->currentStringsOrdering().front(), "en");
    advance(woke + 3.9 - FNClock::current().uptime());
    EXPECT_EQ(greeting(), "Hello");
    advance(woke + 5.1 - FNClock::current().uptime());
    EXPECT_EQ(greeting(), "Hola");
}

// The information button opens the regulatory page, which hides the greeting; a second tap
// closes it and the greeting shows again.
TEST_F(HTLockScreenStewardShellTest, InformationButtonTogglesTheRegulatoryPage)
{
    lock();
    auto controller = steward();
    auto button = welcome()->infoButton();
    ASSERT_TRUE(button);
    ASSERT_GT(button->alpha(), 0);
    const FNRect bounds = button->bounds();
    const FNPoint centre = button->convertPointToView({bounds.midX(), bounds.midY()}, nullptr);
    HTTapAndWaitAtPoint(centre);
    ASSERT_TRUE(controller->regulatoryInfoViewController());
    auto page = controller->regulatoryInfoViewController()->view();
    EXPECT_EQ(welcome()->regulatoryInfoView(), page);
    EXPECT_EQ(page->superview(), welcome());
    EXPECT_TRUE(welcome()->titleLabel()->isHidden());
    auto image = HTRenderScreenToTestImage("steward-regulatory-phone", 1);
    ASSERT_TRUE(image);

    HTTapAndWaitAtPoint(centre);
    EXPECT_FALSE(controller->regulatoryInfoViewController());
    EXPECT_FALSE(welcome()->regulatoryInfoView());
    EXPECT_FALSE(page->superview());
    EXPECT_FALSE(welcome()->titleLabel()->isHidden());
}

// While the boot logo shows, the overlay shows the logo in its place and hides the slide text;
// once the logo goes, the greetings start 1.5 s later from the first language.
TEST_F(HTLockScreenStewardShellTest, FakeBootLogoUntilTheLogoGoes)
{
    lock();
    auto controller = steward();
    HTWorkspaceShowSetupLogoWindow();
    runUntilIdle();
    EXPECT_TRUE(controller->isShowingBootLogo());
    EXPECT_FALSE(controller->cyclingLabels());
    EXPECT_EQ(welcome()->viewState(), HTLockScreenStewardView::FakeLogo);
    EXPECT_FALSE(welcome()->isFakeLogoHidden());
    EXPECT_FALSE(slideShows());
    advance(10);
    EXPECT_EQ(welcome()->viewState(), HTLockScreenStewardView::FakeLogo);

    HTWorkspaceHideSetupLogoWindow();
    runUntilIdle();
    EXPECT_FALSE(controller->isShowingBootLogo());
    advance(1.45);
    EXPECT_EQ(welcome()->viewState(), HTLockScreenStewardView::FakeLogo);
    advance(1.15);
    EXPECT_EQ(welcome()->viewState(), HTLockScreenStewardView::GreetingShown);
    EXPECT_EQ(greeting(), "Hello");
    EXPECT_TRUE(slideShows());
}

// When the setup assistant is done and ends, the overlay goes and the slide says its own text.
TEST_F(HTLockScreenStewardShellTest, SetupDoneRemovesTheWelcome)
{
    lock();
    finishSetup();
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kSteward);
    ASSERT_FALSE(processes.empty());
    SHProcessManager::sharedInstance()->simulateExitOfProcess(processes.front(), 0x1);
    runTransitions();
    EXPECT_FALSE(steward());
    EXPECT_EQ(slideText(), HTLockScreenView::_defaultSlideToUnlockText());
    EXPECT_FALSE(lockScreen()->lockScreenView()->usesCustomSlideToUnlockDisplayForWhiteBackground());
}

class HTLockScreenStewardTabletTest : public HTLockScreenStewardShellTest {
protected:
    HTLockScreenStewardTabletTest() : HTLockScreenStewardShellTest("demo-tablet") {}
};

// The tablet's welcome screen, looked at.
TEST_F(HTLockScreenStewardTabletTest, WelcomeScreenOnTheTablet)
{
    lock();
    at(3.6);
    EXPECT_EQ(greeting(), "Hola");
    auto image = HTRenderScreenToTestImage("steward-welcome-tablet", 1);
    ASSERT_TRUE(image);
}

} // namespace
