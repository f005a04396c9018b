#include "car/HTAurigaAnimationWindow.h"
#include "car/HTAurigaBulletinBannerItem.h"
#include "car/HTAurigaLockOutView.h"
#include "car/HTAurigaNotificationViewController.h"
#include "car/HTAurigaNotificationWindow.h"
#include "car/HTAurigaScreenFocusController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "car/HTUIAurigaNullAnimationController.h"
#include "car/HTUIAurigaScreenAnimationController.h"
#include "car/HTUIAurigaStartupAnimation.h"
#include "car/HTUIAurigaStartupToAppAnimation.h"
#include "car/HTUIAurigaStartupToLockoutAnimation.h"
#include "car/HTCarDosidoAnimator.h"

#include "alerts/HTAlert.h"
#include "animations/HTUIAnimationControllerGroup.h"
#include "animations/HTZoomView.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTProcessSettings.h"
#include "animations/HTZOrderAnimatableView.h"
#include "compositing/LYBasicAnimation.h"
#include "compositing/LYKeyframeAnimation.h"
#include "foundation/FNLog.h"
#include "stagehand/SHSceneManager.h"
#include "compositing/LYLayer.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWTransaction.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthui/HTUIBannerContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "settings/HTCarDisplaySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "support/HTCarShellTestCase.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWCollectionView.h"
#include "toolkit/PWLabel.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTRelaunchAppWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "toolkit/PWScreen.h"
#include "support/HTTestImages.h"
#include "statusbar/HTAppViewStatusBarDescriptor.h"
#include "core/HTUIController.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kHTAurigaAnimationTestMaps = "com.varnel.Maps";

// The demo phone, unlocked, with the demo car's accessory and a car-capable maps application;
// the car is plugged in by each test.
class HTAurigaAnimationTest : public HTCarShellTestCase {
protected:
    void SetUp() override
    {
        bootUnlockedWithCarMaps();
        tunables()->setLockOutMode(HTAurigaLockOutModeNone);
    }
    void TearDown() override { tunables()->setLockOutMode(0); }
    static std::shared_ptr<HTCarDisplaySettings> tunables()
    {
        return HTPrototypeController::sharedInstance()->rootSettings()->carDisplaySettings();
    }
    static std::shared_ptr<HTAurigaScreenController> car() { return HTAurigaScreenManager::sharedInstance()->currentScreenController(); }
    static std::shared_ptr<HTAurigaNotificationViewController> list() { return car() ? car()->notificationController() : nullptr; }
    static std::shared_ptr<HTApplication> app(const std::string& bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
    void plugIn()
    {
        HTPlugInCarDisplay();
        runTransitions();
        ASSERT_TRUE(car());
    }
    void publish(const std::string& identifier)
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID(identifier);
        bulletin->setSectionID("com.varnel.notes");
        bulletin->setTitle("Title of " + identifier);
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, 0x80, true);
        runUntilIdle();
    }
    static std::string shownID()
    {
        auto context = list() ? list()->currentContext() : nullptr;
        auto item = context ? std::dynamic_pointer_cast<HTAurigaBulletinBannerItem>(context->item()) : nullptr;
        return item ? item->bulletin()->bulletinID() : "";
    }
};

// A start-up animation the test holds waiting, then lets start; it animates its from view.
class HTAurigaTestStartupAnimation : public HTUIAurigaStartupAnimation {
public:
    using HTUIAurigaStartupAnimation::HTUIAurigaStartupAnimation;
    std::shared_ptr<GWTransaction> gate = std::make_shared<GWTransaction>();
    bool suspendedBeforeWaiting = false;

protected:
    void _setupStartDependencies() override
    {
        gate->addMilestone("gate");
        _addStartTransactionDependency(gate);
    }
    void _willBeginWaitingForStartDependencies() override
    {
        auto banners = aurigaScreenController()->notificationController();
        suspendedBeforeWaiting = banners && banners->bannerTarget()->isSuspendedForReason(_animationIdentifier());
    }
    void _startAnimation() override
    {
        auto fade = LYBasicAnimation::animationWithKeyPath("opacity");
        fade->setDuration(10);
        fromLockoutView()->layer()->addAnimationForKey(fade, "fade");
    }
};

} // namespace

// The car screen holds banners back while its session waits for the connect, and shows none once
// it is locked out; a top display that suppresses banners (an alert) holds them while it is in
// front.
TEST_F(HTAurigaAnimationTest, LockOutAndTopDisplaySuspendBanners)
{
    auto hold = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("busy");
    HTPlugInCarDisplay();
    runUntilIdle();
    ASSERT_TRUE(car());
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateSettingUp);
    EXPECT_TRUE(list()->bannerTarget()->isSuspendedForReason(kHTAurigaScreenLockOutReason));
    publish("waiting");
    EXPECT_EQ(shownID(), "");
    hold->relinquish();
    runTransitions();
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    EXPECT_FALSE(list()->isSuspended());
    EXPECT_EQ(shownID(), "waiting");
    advance(20);

    auto alert = std::make_shared<HTAlert>();
    ASSERT_TRUE(alert->suppressesBanners());
    car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(alert, false, nullptr);
    EXPECT_TRUE(list()->bannerTarget()->isSuspendedForReason(kHTAurigaScreenTopDisplaySuppressesNotificationsReason));
    publish("under the alert");
    EXPECT_EQ(shownID(), "");
    car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(app(kHTAurigaAnimationTestMaps), false, nullptr);
    EXPECT_FALSE(list()->isSuspended());
    EXPECT_EQ(shownID(), "under the alert");
    advance(20);

    // A banner up when the car locks out goes with the session's banner window: the lock-out
    // takes the car's focus and no banner claim is left behind.
    publish("at the lock-out");
    ASSERT_EQ(shownID(), "at the lock-out");
    EXPECT_EQ(car()->focusWindow(), car()->notificationWindow());
    std::weak_ptr<HTAurigaNotificationWindow> bannerWindow = car()->notificationWindow();
    tunables()->setLockOutMode(HTAurigaLockOutModePasscode);
    runTransitions();
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
    EXPECT_FALSE(car()->notificationController());
    EXPECT_FALSE(bannerWindow.lock());
    EXPECT_EQ(car()->focusWindow(), car()->lockoutWindow());
    for (const auto& claim : car()->focusController()->assertions())
        EXPECT_NE(claim->name(), HTAurigaNotificationWindow::kFocusReason);
    publish("locked out");
    advance(PWCollectionView::kUpdateAnimationDuration);
    EXPECT_EQ(car()->focusWindow(), car()->lockoutWindow()) << "no banner over the lock-out";
}

// Car animations run in the car's animation window, which takes no touches; a start-up animation
// runs in the lock-out window and holds banners from its begin, before it waits, to its clean-up;
// cancelling it stops the animations of the lock-out view it leaves.
TEST_F(HTAurigaAnimationTest, StartupAnimationWindowsBannersAndCancel)
{
    plugIn();
    auto window = car()->animationWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->_isSecure());
    EXPECT_FALSE(window->isHidden());
    EXPECT_FALSE(window->hitTestWithEvent({400, 240}, nullptr));
    // The null car animation ends as soon as it is begun.
    auto nothing = std::make_shared<HTUIAurigaNullAnimationController>(nullptr, car());
    nothing->begin();
    EXPECT_TRUE(nothing->isFinishedAnimating());

    auto from = HTAurigaLockOutView::make(FNRect::make(0, 0, 800, 480), car()->sessionConfiguration(), "Title", nullptr, "Message",
                                          FNValue::Array{40});
    auto startup = std::make_shared<HTAurigaTestStartupAnimation>(from, car());
    EXPECT_EQ(startup->fromLockoutView(), from);
    EXPECT_FALSE(startup->activatingApp());
    startup->begin();
    runUntilIdle();
    EXPECT_TRUE(startup->suspendedBeforeWaiting);
    EXPECT_EQ(startup->_animationState(), HTUIAnimationStateWaiting);
    ASSERT_TRUE(startup->containerView());
    EXPECT_EQ(startup->containerView()->window(), car()->lockoutWindow());
    startup->gate->removeMilestone("gate");
    runUntilIdle();
    EXPECT_EQ(startup->_animationState(), HTUIAnimationStateRunning);
    EXPECT_TRUE(from->layer()->animationForKey("fade"));
    startup->interruptWithReason("gone");
    runUntilIdle();
    EXPECT_FALSE(from->layer()->animationForKey("fade"));
    EXPECT_FALSE(list()->isSuspended());
}

// The static car animation during a relaunch: a still picture of the application in the animation
// window and, once the application has a car scene, that scene hosted hidden behind it; ending
// the relaunch group takes both away and gives the scene's hosting back. Without a car scene only
// the picture shows.
TEST_F(HTAurigaAnimationTest, StaticAnimationKeepsAStillPicture)
{
    ASSERT_TRUE(HTWorkspaceActivateApplication(app(kHTAurigaAnimationTestMaps)));
    runTransitions();
    plugIn();
    auto scene = app(kHTAurigaAnimationTestMaps)->carScene();
    ASSERT_TRUE(scene);

    auto still = std::make_shared<HTUIAurigaStaticAnimationController>(
        HTWorkspaceApplication::entityForApplication(app(kHTAurigaAnimationTestMaps)), car());
    auto group = std::make_shared<GWTransaction>();
    group->addChildTransaction(still);
    group->begin();
    runUntilIdle();
    ASSERT_TRUE(still->containerView());
    EXPECT_EQ(still->containerView()->window(), car()->animationWindow());
    ASSERT_TRUE(still->staticAppView());
    EXPECT_EQ(still->staticAppView()->superview(), still->containerView());
    ASSERT_TRUE(still->hostView());
    EXPECT_TRUE(still->hostView()->isHidden());
    EXPECT_EQ(still->hostView()->superview(), still->containerView());
    EXPECT_TRUE(scene->contextHostManager()->isHostingForRequester(still->_animationIdentifier()));
    // The picture is of the car scene, at the car screen's size rather than squeezed from the phone's.
    auto carPicture = HTUIController::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorDecodeImage(
        app(kHTAurigaAnimationTestMaps), *app(kHTAurigaAnimationTestMaps)->carSceneID(), 1,
        HTAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(true), true);
    ASSERT_TRUE(carPicture);
    EXPECT_EQ(carPicture->frame().size, PWScreen::_carScreen()->_referenceBounds().size);
    EXPECT_TRUE(HTRenderViewToTestImage(still->containerView(), "car-static-relaunch-picture", 1));
    auto picture = still->staticAppView();
    auto host = still->hostView();
    group->failWithReason("relaunch done");
    runUntilIdle();
    EXPECT_FALSE(picture->superview());
    EXPECT_FALSE(host->superview());
    EXPECT_FALSE(scene->contextHostManager()->isHostingForRequester(still->_animationIdentifier()));

    auto notes = std::make_shared<HTUIAurigaStaticAnimationController>(
        HTWorkspaceApplication::entityForApplication(app("com.varnel.notes")), car());
    auto second = std::make_shared<GWTransaction>();
    second->addChildTransaction(notes);
    second->begin();
    runUntilIdle();
    EXPECT_TRUE(notes->staticAppView());
    EXPECT_FALSE(notes->hostView());
    second->failWithReason("relaunch done");
    runUntilIdle();
}

// Into the lock-out screen: the title, message and button slide up and fade in one after another.
// Without a from view the fades wait 0.08, 0.13 and 0.18 s beyond the fade's own 0.08 s and the
// commit reports 0.93 s after 0.08 s; with one, nothing moves until it has faded out over 0.3 s,
// the fades then wait 0, 0.05 and 0.1 s and the commit reports 1.15 s without delay. At the end
// every view is back in place and opaque, and the banners come back.
TEST_F(HTAurigaAnimationTest, StartupToLockoutSlidesTheViewsUp)
{
    plugIn();
    struct Case {
        bool withFromView;
        double duration;
        double delay;
        std::vector<double> fadeDelays;
    };
    for (const Case& c : {Case{false, 0.93, 0.08, {0.08, 0.13, 0.18}}, Case{true, 1.15, 0, {0, 0.05, 0.1}}}) {
        SCOPED_TRACE(c.withFromView ? "from a lock-out view" : "first lock-out view");
        auto to = HTAurigaLockOutView::make(FNRect::make(0, 0, 800, 480), car()->sessionConfiguration(), "Title", nullptr,
                                            "Message", FNValue::Array{40});
        car()->lockoutWindow()->addSubview(to);
        auto from = c.withFromView ? HTAurigaLockOutView::make(FNRect::make(0, 0, 800, 480), car()->sessionConfiguration(), "Old",
                                                               nullptr, "Old message", FNValue::Array{40})
                                   : nullptr;
        if (from)
            car()->lockoutWindow()->addSubview(from);
        auto animation = std::make_shared<HTUIAurigaStartupToLockoutAnimation>(from, to, car());
        double reportedDuration = -1;
        double reportedDelay = -1;
        animation->setCommitBlock([&](bool, const std::shared_ptr<const GWAnimationSettings>& settings) {
            reportedDuration = settings ? settings->duration() : -1;
            reportedDelay = settings ? settings->delay() : -1;
        });
        animation->begin();
        ASSERT_EQ(animation->_animationState(), HTUIAnimationStateRunning);
        const std::vector<std::shared_ptr<PWView>> expected = {to->titleLabel(), to->messageLabel(), to->backToOEMButton()};
        ASSERT_EQ(animation->viewsToSlideUp(), expected);
        EXPECT_NEAR(reportedDuration, c.duration, 1e-9);
        EXPECT_NEAR(reportedDelay, c.delay, 1e-9);
        if (from) {
            EXPECT_EQ(from->alpha(), 0);
            EXPECT_FALSE(to->titleLabel()->layer()->animationForKey(kLYLayerOpacityKeyPath));
            EXPECT_EQ(to->titleLabel()->transform(), FNAffineTransform::translation(0, 50));
            advance(0.2);
            EXPECT_FALSE(to->titleLabel()->layer()->animationForKey(kLYLayerTransformKeyPath));
            advance(0.11);
        }
        for (std::size_t index = 0; index < expected.size(); ++index) {
            SCOPED_TRACE(index);
            auto fade = expected[index]->layer()->animationForKey(kLYLayerOpacityKeyPath);
            ASSERT_TRUE(fade);
            EXPECT_NEAR(fade->delay() - c.delay, c.fadeDelays[index], 1e-9);
            EXPECT_TRUE(expected[index]->layer()->animationForKey(kLYLayerTransformKeyPath));
            EXPECT_EQ(expected[index]->alpha(), 1);
        }
        EXPECT_TRUE(list()->bannerTarget()->isSuspendedForReason(animation->_animationIdentifier()));
        advance(1.2);
        EXPECT_TRUE(animation->isFinishedAnimating());
        for (const auto& view : expected) {
            EXPECT_TRUE(view->transform().isIdentity());
            EXPECT_EQ(view->alpha(), 1);
        }
        EXPECT_FALSE(list()->isSuspended());
        to->removeFromSuperview();
        if (from)
            from->removeFromSuperview();
    }
}

// A start-up into an application waits for its car scene; a scene destroyed before it has drawn
// ends the animation as failed at once, long before the 3 s context wait, and gives its hosting
// and the banners back.
TEST_F(HTAurigaAnimationTest, StartupToAppFailsEarlyWhenTheSceneIsDestroyed)
{
    plugIn();
    auto maps = app(kHTAurigaAnimationTestMaps);
    const auto sceneID = maps->carSceneID();
    ASSERT_TRUE(sceneID);
    ASSERT_FALSE(maps->carScene());
    auto animation = std::make_shared<HTUIAurigaStartupToAppAnimation>(HTWorkspaceApplication::entityForApplication(maps), nullptr, car());
    animation->begin();
    runUntilIdle();
    EXPECT_EQ(animation->_animationState(), HTUIAnimationStateWaiting);

    // The scene comes without a client that ever draws, and goes again.
    FNLogCapture log;
    auto scene = SHSceneManager::sharedInstance()->createSceneWithIdentifier(*sceneID, nullptr);
    runUntilIdle();
    EXPECT_EQ(animation->_animationState(), HTUIAnimationStateWaiting);
    ASSERT_TRUE(animation->viewToAnimate());
    EXPECT_EQ(animation->viewToAnimate()->superview(), animation->containerView());
    EXPECT_EQ(animation->containerView()->alpha(), 0);
    EXPECT_TRUE(scene->contextHostManager()->isHostingForRequester(animation->_animationIdentifier()));
    auto hosting = scene->contextHostManager();
    SHSceneManager::sharedInstance()->destroyScene(scene);
    runUntilIdle();
    EXPECT_TRUE(log.contains("Scene was destroyed instead of created - finishing animation early"));
    EXPECT_TRUE(animation->isFinishedAnimating());
    EXPECT_FALSE(animation->viewToAnimate());
    EXPECT_FALSE(hosting->isHostingForRequester(animation->_animationIdentifier()));
    EXPECT_FALSE(list()->isSuspended());
}

// The car's swap: the incoming picture sits left of the outgoing one, 25 points apart, and the
// pair moves right by the spacing and the outgoing width while it dips to a depth of -100 and
// comes back; the clean-up stops the dip.
TEST_F(HTAurigaAnimationTest, CarDosidoDipsInDepth)
{
    plugIn();
    auto parent = std::make_shared<PWView>(FNRect::make(0, 0, 800, 480));
    car()->animationWindow()->addSubview(parent);
    auto from = std::make_shared<PWView>(FNRect::make(0, 0, 800, 480));
    auto to = std::make_shared<PWView>(FNRect::make(0, 0, 800, 480));
    to->setHidden(true);
    auto dosido = std::make_shared<HTCarDosidoAnimator>(parent, 1, car());
    dosido->setSpacingBetweenViews(25);
    dosido->setFromView(from);
    dosido->setToView(to);
    bool done = false;
    dosido->animateDosidoWithFactoryCompletion(GWUIAnimationFactory::factoryWithDuration(HTDosidoAnimator::defaultDuration()),
                                               [&](bool finished) { done = finished; });
    auto content = dosido->_transformedContentView();
    EXPECT_FALSE(to->isHidden());
    EXPECT_EQ(from->superview()->frame().origin, (FNPoint{825, 0}));
    EXPECT_EQ(to->superview()->frame().origin, (FNPoint{0, 0}));
    EXPECT_EQ(content->transform(), FNAffineTransform::translation(825, 0));
    // Shifted, the pair ends with the incoming picture filling the container.
    EXPECT_EQ(content->frame(), FNRect::make(0, 0, 1625, 0));
    auto dip = std::dynamic_pointer_cast<LYKeyframeAnimation>(content->layer()->animationForKey(HTCarDosidoAnimator::kZPositionAnimationKey));
    ASSERT_TRUE(dip);
    EXPECT_DOUBLE_EQ(dip->duration(), HTDosidoAnimator::defaultDuration());
    double deepest = 0;
    EXPECT_DOUBLE_EQ(content->layer()->presentationValueForKeyPath(kLYLayerZPositionKeyPath), 0);
    for (int step = 0; step < 10; ++step) {
        advance(0.05);
        deepest = std::min(deepest, content->layer()->presentationValueForKeyPath(kLYLayerZPositionKeyPath));
    }
    EXPECT_NEAR(deepest, -100, 5);
    advance(0.05);
    runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(content->layer()->presentationValueForKeyPath(kLYLayerZPositionKeyPath), 0);
    dosido->cancelDosido();
    EXPECT_TRUE(content->layer()->animationKeys().empty());
    parent->removeFromSuperview();
}

// From a lock-out view into a car application whose car scene is up: the lock-out view fades over
// 0.3 s, then the application's live picture, with a stand-in status bar where the real one is,
// comes down from four times its size and fades in on a spring; the commit reports the spring's
// time and the fade. The car status bar is hidden meanwhile; the clean-up gives the scene's
// hosting back, shows the bar again and drops the stand-in.
TEST_F(HTAurigaAnimationTest, StartupToAppZoomsTheLiveSceneIn)
{
    ASSERT_TRUE(HTWorkspaceActivateApplication(app(kHTAurigaAnimationTestMaps)));
    runTransitions();
    plugIn();
    auto scene = app(kHTAurigaAnimationTestMaps)->carScene();
    ASSERT_TRUE(scene);
    auto from = HTAurigaLockOutView::make(FNRect::make(0, 0, 800, 480), car()->sessionConfiguration(), "Title", nullptr, "Message",
                                          FNValue::Array{40});
    car()->lockoutWindow()->addSubview(from);
    auto animation = std::make_shared<HTUIAurigaStartupToAppAnimation>(
        HTWorkspaceApplication::entityForApplication(app(kHTAurigaAnimationTestMaps)), from, car());
    double reported = -1;
    animation->setCommitBlock([&](bool, const std::shared_ptr<const GWAnimationSettings>& settings) {
        reported = settings ? settings->duration() : -1;
    });
    animation->begin();
    runUntilIdle();
    ASSERT_EQ(animation->_animationState(), HTUIAnimationStateRunning);
    auto container = animation->containerView();
    ASSERT_TRUE(animation->viewToAnimate());
    EXPECT_EQ(animation->viewToAnimate()->superview(), container);
    EXPECT_TRUE(scene->contextHostManager()->isHostingForRequester(animation->_animationIdentifier()));
    auto bar = animation->fakeStatusBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->superview(), container);
    EXPECT_TRUE(car()->statusBarController()->_isStatusBarHidden());
    EXPECT_GT(reported, HTUIAurigaStartupToAppAnimation::kFromViewFadeDuration);
    EXPECT_EQ(from->alpha(), 0);
    // The spring waits for the fade.
    EXPECT_EQ(container->alpha(), 0);
    EXPECT_EQ(container->transform(), FNAffineTransform::scale(4, 4));
    advance(HTUIAurigaStartupToAppAnimation::kFromViewFadeDuration + 0.01);
    runUntilIdle();
    EXPECT_EQ(container->alpha(), 1);
    EXPECT_TRUE(container->transform().isIdentity());
    advance(reported);
    runUntilIdle();
    EXPECT_TRUE(animation->isFinishedAnimating());
    EXPECT_FALSE(scene->contextHostManager()->isHostingForRequester(animation->_animationIdentifier()));
    EXPECT_FALSE(bar->superview());
    EXPECT_FALSE(car()->statusBarController()->_isStatusBarHidden());
    EXPECT_FALSE(list()->isSuspended());
    from->removeFromSuperview();
}

// The relaunch of an application that fills the car screen keeps a still picture on both
// screens: beside the main screen's static animation it runs the car's, in one group; the car's
// never starts, so it holds no banner back, and once the application's scene is in, the relaunch
// ends both and the car's animation window and car scene are let go. Without a car the main
// screen's static animation runs alone.
TEST_F(HTAurigaAnimationTest, RelaunchKeepsACarStillPicture)
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    ASSERT_TRUE(workspace);
    const auto relaunchMaps = [&] {
        app(kHTAurigaAnimationTestMaps)->setFlagForProcessSetting(GWSettingFlagYes, HTProcessSettingRelaunchAfterExiting);
        auto relaunch = HTRelaunchAppWorkspaceTransaction::withTransitionRequest(workspace->createRequestForApplicationActivationOptions(
            HTWorkspaceApplication::entityForApplication(app(kHTAurigaAnimationTestMaps)), 0));
        workspace->setCurrentTransaction(relaunch);
        runTransitions();
        EXPECT_TRUE(relaunch->isComplete());
        std::string animation;
        for (const auto& line : relaunch->auditHistory())
            if (line.rfind("Subclass specified animation: ", 0) == 0)
                animation = line;
        return animation;
    };
    const std::string alone = relaunchMaps();
    EXPECT_NE(alone.find("HTUIStaticAnimationController"), std::string::npos) << alone;
    EXPECT_EQ(alone.find("HTUIAurigaStaticAnimationController"), std::string::npos) << alone;

    HTWorkspaceActivateHearth();
    runTransitions();
    plugIn();
    // The home button puts away the phone's relock question, which would keep the relaunch quiet.
    HTClickHomeButton();
    advance(1);
    runTransitions();
    ASSERT_FALSE(HTWorkspaceActiveAlert());
    publish("before");
    ASSERT_EQ(shownID(), "before");
    const std::string both = relaunchMaps();
    EXPECT_NE(both.find("HTUIAnimationControllerGroup"), std::string::npos) << both;
    EXPECT_NE(both.find("HTUIStaticAnimationController"), std::string::npos) << both;
    EXPECT_NE(both.find("HTUIAurigaStaticAnimationController"), std::string::npos) << both;
    EXPECT_EQ(shownID(), "before") << "the car's static animation never starts, so it cancels no banner";
    EXPECT_TRUE(car()->animationWindow()->subviews().empty() ||
                std::all_of(car()->animationWindow()->subviews().begin(), car()->animationWindow()->subviews().end(),
                            [](const auto& view) { return view->subviews().empty(); }))
        << "the still picture and the hidden host view are gone";
    EXPECT_FALSE(list()->bannerTarget()->isSuspended());
}
