#include "applications/HTApplication.h"
#include "foundation/FNPropertyListSerialization.h"
#include "keelson/KLSEventFocusManager.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "login/HTLoginAppSceneHoster.h"
#include "stagehand/SHSceneSettings.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLoginApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyleInfo.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// What the login window hears from its hoster.
class HTLoginHosterTestDelegate : public HTLoginAppSceneHosterDelegate {
public:
    void sceneDeactivatedWithError(const std::optional<FNError>& error) override { deactivations.push_back(error); }
    void sceneUpdatedIdleTimerMode(int mode) override { idleTimerModes.push_back(mode); }
    void sceneUpdatedStatusBarUserName(const std::optional<std::string>& name) override { userNames.push_back(name); }
    void sceneUpdatedRotationMode(int mode) override { rotationModes.push_back(mode); }

    std::vector<std::optional<FNError>> deactivations;
    std::vector<int> idleTimerModes;
    std::vector<std::optional<std::string>> userNames;
    std::vector<int> rotationModes;
};

// The booted demo tablet with the login application installed, and a hoster of its own.
class HTLoginAppSceneHosterTest : public HTShellTestCase {
protected:
    HTLoginAppSceneHosterTest() : HTShellTestCase("demo-tablet")
    {
        writePlist("/Applications/LoginUI.app/Info.plist", HTTestLoginApplication::infoPlist());
    }
    void SetUp() override
    {
        boot();
        hoster_ = std::make_shared<HTLoginAppSceneHoster>();
        hoster_->setDelegate(delegate_);
    }
    // Launches and waits for the answer.
    std::pair<bool, std::optional<FNError>> launch()
    {
        bool answered = false;
        std::pair<bool, std::optional<FNError>> answer;
        hoster_->launchLoginAppWithCompletion([&](bool success, std::optional<FNError> error) {
            answered = true;
            answer = {success, std::move(error)};
        });
        waitFor([&] { return answered; });
        return answer;
    }
    static std::shared_ptr<KLSEventFocusDeferralProperties> shellSource()
    {
        return KLSEventFocusDeferralProperties::propertiesWithClientIDPidDisplayUUIDContextID(
            "com.varnel.hearth", static_cast<std::int32_t>(::getpid()), std::string(), 0);
    }
    static std::shared_ptr<KLSEventFocusDeferralProperties> deferralTarget()
    {
        return KLSEventFocusManager::sharedInstance()->deferralTargetForSource(*shellSource());
    }
    static bool loginStyleRequested(int variant)
    {
        auto info = HTWallpaperController::sharedInstance()->wallpaperStyleInfoForVariant(variant);
        return info && info->priorityInfoForPriority(1).valid;
    }

    std::shared_ptr<HTLoginAppSceneHoster> hoster_;
    std::shared_ptr<HTLoginHosterTestDelegate> delegate_ = std::make_shared<HTLoginHosterTestDelegate>();
};

} // namespace

// The login application's scene is made in the hoster's own workspace, kept unoccluded for the
// login window, framed and turned as the screen is, and told to use the lock screen's idle
// timer; a second launch while it is up answers no success and no error and makes nothing new.
TEST_F(HTLoginAppSceneHosterTest, LaunchHostsTheLoginSceneOnce)
{
    auto [success, error] = launch();
    EXPECT_TRUE(success);
    EXPECT_FALSE(error);
    auto scene = hoster_->loginScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "LoginScene");
    EXPECT_EQ(hoster_->sceneWorkspace()->identifier(), "LoginWorkspace");
    EXPECT_EQ(hoster_->hostedAppBundleID(), std::optional<std::string>("com.varnel.LoginUI"));
    auto server = HTTestLoginApplication::scene();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server, scene->serverScene());
    EXPECT_EQ(std::optional<std::string>(server->identifier()), hoster_->hostedSceneIdentifier());
    EXPECT_EQ(server->identifier().size(), 36u);
    EXPECT_EQ(server->clientProcess(), HTTestLoginApplication::process());
    EXPECT_TRUE(server->settings()->ignoreOcclusionReasons().contains("LoginAppContainer"));
    EXPECT_EQ(server->settings()->frame(), PWScreen::mainScreen()->_referenceBounds());
    EXPECT_EQ(server->settings()->interfaceOrientation(), hoster_->cachedActivationOrientationForInitialClientSettings());
    EXPECT_NE(hoster_->cachedActivationOrientationForInitialClientSettings(), 0);
    auto initial = std::dynamic_pointer_cast<HTSUILoginUISceneClientSettings>(server->clientSettings());
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->idleTimerMode(), 1);
    EXPECT_EQ(initial->interfaceOrientation(), hoster_->cachedActivationOrientationForInitialClientSettings());
    EXPECT_NE(hoster_->contentView(), nullptr);
    EXPECT_TRUE(loginStyleRequested(0));
    EXPECT_TRUE(loginStyleRequested(1));

    auto [again, againError] = launch();
    EXPECT_FALSE(again);
    EXPECT_FALSE(againError);
    EXPECT_EQ(hoster_->loginScene(), scene);
    EXPECT_EQ(HTTestLoginApplication::scene(), server);
}

// A login application that cannot start reaches the caller as a failure with its error.
TEST_F(HTLoginAppSceneHosterTest, FailedLaunchReportsTheError)
{
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kHTLoginAppBundleIdentifier,
                                                                             SHSimulatedLaunchBehavior::FailLaunch);
    auto [success, error] = launch();
    EXPECT_FALSE(success);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, kSHUISceneErrorDomain);
    EXPECT_EQ(hoster_->contentView(), nullptr);
    EXPECT_EQ(HTTestLoginApplication::scene(), nullptr);
}

// Keyboard events go to the login application's process while the owner asks and the scene is
// up; without a process nothing is deferred, and letting go gives the shell its keys back.
TEST_F(HTLoginAppSceneHosterTest, DefersKeyboardEventsToTheLoginProcess)
{
    hoster_->setDeferHIDEvents(true);
    EXPECT_FALSE(hoster_->hidEventDeferralsInstalled());
    EXPECT_EQ(deferralTarget(), nullptr);

    launch();
    ASSERT_TRUE(hoster_->hidEventDeferralsInstalled());
    auto target = deferralTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->clientID(), "com.varnel.LoginUI");
    EXPECT_EQ(target->pid(), HTTestLoginApplication::process()->pid());
    KLSServerSimulation::sharedInstance()->input()->injectKeyEvent(0x07, 0x04, true, 1, "main");
    runUntilIdle();
    const std::string delivered = FNFormat("com.varnel.LoginUI:%d 4 down", static_cast<int>(target->pid()));
    EXPECT_EQ(KLSEventFocusManager::sharedInstance()->deliveredKeyboardEvents(), std::vector<std::string>{delivered});

    hoster_->setDeferHIDEvents(false);
    EXPECT_FALSE(hoster_->hidEventDeferralsInstalled());
    EXPECT_EQ(deferralTarget(), nullptr);
}

// The login deferral sits above another deferral of the shell's keys (priority 0, as the car
// screen's): it wins while held, and letting go hands the keys back to the other, not to the shell.
TEST_F(HTLoginAppSceneHosterTest, TheDeferralOutranksALowerOneAndLeavesItInPlace)
{
    auto other = KLSEventFocusDeferralProperties::propertiesWithClientIDPidDisplayUUIDContextID("com.varnel.other", 4242,
                                                                                               std::string(), 0);
    auto focus = KLSEventFocusManager::sharedInstance();
    focus->deferEventsForClientWithPropertiesToClientWithProperties(shellSource(), other);
    hoster_->setDeferHIDEvents(true);
    launch();
    ASSERT_NE(deferralTarget(), nullptr);
    EXPECT_EQ(deferralTarget()->clientID(), "com.varnel.LoginUI");
    auto calls = KLSServerSimulation::sharedInstance()->callsNamedForTesting("KLSEventFocusDeferEvents");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().arguments.at(2).integerValue(), 10);

    hoster_->setDeferHIDEvents(false);
    ASSERT_NE(deferralTarget(), nullptr);
    EXPECT_EQ(deferralTarget()->description(), other->description());
    focus->deferEventsForClientWithPropertiesToClientWithProperties(shellSource(), nullptr);
    EXPECT_EQ(deferralTarget(), nullptr);
}

// What the login application publishes reaches the delegate, key by key; a background that maps
// to the wallpaper style it already has asks for no new style, another one does.
TEST_F(HTLoginAppSceneHosterTest, FollowsThePublishedSettings)
{
    launch();
    ASSERT_TRUE(HTTestLoginApplication::publish([](HTSUILoginUISceneClientSettings& settings) {
        settings.setIdleTimerMode(0);
        settings.setStatusBarUserNameOverride("Ava Lindqvist");
        settings.setRotationMode(1);
    }));
    EXPECT_EQ(delegate_->idleTimerModes, std::vector<int>{0});
    EXPECT_EQ(delegate_->userNames, std::vector<std::optional<std::string>>{"Ava Lindqvist"});
    EXPECT_EQ(delegate_->rotationModes, std::vector<int>{1});

    auto app = HTLoginAppSceneHoster::loginApp();
    ASSERT_NE(app, nullptr);
    const int before = app->wallpaperStyle();
    const int sameBackground = static_cast<int>(HTAppBackgroundStyleForWallpaperStyle(static_cast<unsigned>(before)));
    HTTestLoginApplication::publish([&](HTSUILoginUISceneClientSettings& settings) { settings.setBackgroundStyle(sameBackground); });
    runUntilIdle();
    EXPECT_EQ(app->wallpaperStyle(), before);

    HTTestLoginApplication::publish([](HTSUILoginUISceneClientSettings& settings) { settings.setBackgroundStyle(6); });
    runUntilIdle();
    EXPECT_EQ(app->wallpaperStyle(), HTWallpaperStyleForAppBackgroundStyle(6));
    auto lock = HTWallpaperController::sharedInstance()->wallpaperStyleInfoForVariant(0);
    EXPECT_EQ(lock->priorityInfoForPriority(1).styleTransitionState.endStyle, HTWallpaperStyleForAppBackgroundStyle(6));
    EXPECT_EQ(delegate_->idleTimerModes, std::vector<int>{0});
}

// A login application that ends takes its scene, its wallpaper style and the deferral with it,
// and the delegate hears of it with the error; the next launch brings it back.
TEST_F(HTLoginAppSceneHosterTest, AnEndedSceneIsGoneUntilTheNextLaunch)
{
    hoster_->setDeferHIDEvents(true);
    launch();
    ASSERT_TRUE(hoster_->hidEventDeferralsInstalled());
    HTTestLoginApplication::crash();
    runUntilIdle();
    ASSERT_EQ(delegate_->deactivations.size(), 1u);
    ASSERT_TRUE(delegate_->deactivations.front());
    EXPECT_EQ(delegate_->deactivations.front()->domain, kSHUISceneErrorDomain);
    EXPECT_EQ(hoster_->contentView(), nullptr);
    EXPECT_EQ(hoster_->hostedAppBundleID(), std::nullopt);
    EXPECT_EQ(hoster_->cachedActivationOrientationForInitialClientSettings(), 0);
    EXPECT_FALSE(hoster_->hidEventDeferralsInstalled());
    EXPECT_EQ(deferralTarget(), nullptr);
    EXPECT_FALSE(loginStyleRequested(0));
    EXPECT_FALSE(loginStyleRequested(1));

    auto [success, error] = launch();
    EXPECT_TRUE(success);
    EXPECT_TRUE(hoster_->hidEventDeferralsInstalled());
    EXPECT_NE(hoster_->contentView(), nullptr);

    hoster_->killLoginApp();
    EXPECT_EQ(HTTestLoginApplication::scene(), nullptr);
    EXPECT_EQ(hoster_->contentView(), nullptr);
    EXPECT_FALSE(hoster_->hidEventDeferralsInstalled());
    EXPECT_EQ(delegate_->deactivations.size(), 1u);
}
