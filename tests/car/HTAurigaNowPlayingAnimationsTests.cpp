#include "animations/HTCrossfadeIconZoomAnimator.h"
#include "car/HTAurigaAppToAppWorkspaceTransaction.h"
#include "car/HTAurigaFolderController.h"
#include "homescreen/HTFolderView.h"
#include "car/HTAurigaAlertToImpersonatedAppWorkspaceTransaction.h"
#include "car/HTAurigaAppToImpersonatedAppWorkspaceTransaction.h"
#include "car/HTAurigaImpersonatedAppToAppWorkspaceTransaction.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaLockOutViewController.h"
#include "car/HTUIAurigaStartupToLockoutAnimation.h"
#include "car/HTUIAurigaStartupToNowPlaying.h"
#include "settings/HTCarDisplaySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "car/HTAurigaNowPlayingController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenFocusController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTCarDosidoAnimator.h"
#include "car/HTUIAurigaDosidoNowPlayingAnimation.h"
#include "car/HTUIAurigaZoomDownNowPlayingToHomeAnimation.h"
#include "car/HTUIAurigaZoomUpNowPlayingFromHomeAnimation.h"

#include "alerts/HTAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTApplication.h"
#include "hearthservices/HTSRemoteAlertService.h"
#include "ports/MPPort.h"
#include "services/HTServicePeers.h"
#include "stagehand/SHSystemServiceFacility.h"
#include "applications/HTApplicationController.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTLeafIcon.h"
#include "medialink/MQMediaLink.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneSettings.h"
#include "support/HTCarShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWViewRendering.h"
#include "workspace/HTMainWorkspace.h"
#include "testrecipes/HTTestAurigaAlert.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceAurigaAlerts.h"

#include <string>

namespace {

constexpr const char* kHTAurigaNowPlayingMusic = "com.varnel.Music";
constexpr const char* kHTAurigaNowPlayingMaps = "com.varnel.Maps";
constexpr int kHTAurigaNowPlayingHomeButton = 0x223;

// The unlocked demo phone with the demo car plugged in, Maps able to run on the car and Music
// playing through it; the media service draws the car's now-playing screen (a dark plate with
// the song's title) as the phone's media process does.
class HTAurigaNowPlayingAnimationsTest : public HTCarShellTestCase {
protected:
    void bootWithCarAndMusic()
    {
        writePlist("/Applications/Music.app/Entitlements.plist",
                   FNValue::dictionary({{"com.varnel.developer.playable-content", true}}));
        bootUnlockedWithCarMaps();
        HTSUIRemoteViewService::sharedInstance()->offerViewControllerClassServing(
            HTAurigaNowPlayingService::kServiceBundleIdentifier, HTAurigaNowPlayingService::kViewControllerClassName,
            [](const std::shared_ptr<HTSUIRemoteViewController>& remote) {
                // The host gives the served view a black background; the plate lies over it.
                auto content = std::make_shared<PWView>(FNRect::make(0, 0, 320, 240));
                content->setClipsToBounds(true);
                auto plate = std::make_shared<PWView>(FNRect::make(0, 0, 2000, 2000));
                plate->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.55, 0.1, 0.3, 1));
                auto title = std::make_shared<PWLabel>(FNRect::make(20, 100, 280, 40));
                title->setText("Now Playing: Harbour Lights");
                title->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
                plate->addSubview(title);
                content->addSubview(plate);
                remote->setContentView(content);
            });
        HTPlugInCarDisplay();
        runTransitions();
    }
    static std::shared_ptr<HTApplication> app(const char* bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
    static std::shared_ptr<SHSceneContextHostManager> nowPlayingHost()
    {
        return car()->nowPlayingScene() ? car()->nowPlayingScene()->contextHostManager() : nullptr;
    }
    static std::shared_ptr<GXImage> writeCarScreen(const std::string& name)
    {
        auto image = PWScreenRenderImageOfScreen(PWScreen::_carScreen());
        EXPECT_TRUE(HTWriteTestImage(image, name)) << name;
        return image;
    }
    // Whether the car screen shows the now-playing plate's colour at the point.
    static bool showsPlateAt(const std::shared_ptr<GXImage>& image, FNPoint point)
    {
        const double scale = PWScreen::_carScreen()->scale();
        const auto pixel = image->pixelAt(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
        return pixel.red > 0.45 && pixel.red < 0.65 && pixel.green < 0.2 && pixel.blue > 0.2 && pixel.blue < 0.4;
    }
    // Whether the point shows the plate coming in over the icons (its colour, part-way in).
    static bool tintedByPlateAt(const std::shared_ptr<GXImage>& image, FNPoint point)
    {
        const double scale = PWScreen::_carScreen()->scale();
        const auto pixel = image->pixelAt(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
        return pixel.red > 0.25 && pixel.red > 2 * pixel.green && pixel.blue > pixel.green;
    }
    // Now playing as the screen controller settles it: shown on the car display by its own window.
    static void expectNowPlayingShown(bool shown)
    {
        EXPECT_EQ(car()->isShowingNowPlaying(), shown);
        ASSERT_TRUE(car()->nowPlayingWindow());
        EXPECT_EQ(car()->nowPlayingWindow()->isHidden(), !shown);
        EXPECT_EQ(car()->nowPlayingWindow()->isUserInteractionEnabled(), shown);
        EXPECT_EQ(nowPlayingHost()->hostingRequester().value_or("none"), shown ? "none" : "aurigaScreenController");
        bool claimed = false;
        for (const auto& assertion : car()->focusController()->assertions())
            claimed = claimed || assertion->name() == "aurigaNowPlaying";
        EXPECT_EQ(claimed, shown);
    }
    // A peer entitled to car alerts shows one on the car that stands for the application.
    std::shared_ptr<HTRemoteAlertAdapter> showPeerCarAlertStandingFor(const char* bundleIdentifier)
    {
        HTSUIRemoteViewService::sharedInstance()->offerViewControllerClass("com.varnel.test.car", "CarCheckViewController");
        peer_ = HTStartEntitledDaemon("com.varnel.test.car", {HTSRemoteCarAlertEntitlement});
        peerConnection_ = SHSystemServiceFacilityConnection::connect(HTSRemoteAlertServiceIdentifier, peer_->auditToken());
        if (!peerConnection_)
            return nullptr;
        HTSRemoteAlertConfiguration configuration("com.varnel.test.car", "CarCheckViewController");
        configuration.setForAutocast(true);
        configuration.setImpersonatedAutocastAppIdentifier(std::string(bundleIdentifier));
        FNValue infos;
        peerConnection_->sendMessage(0,
                                     FNValue::dictionary({{kHTSRemoteAlertServiceClientMessageKeyConfiguration, configuration.encoded()},
                                                          {kHTSRemoteAlertServiceClientMessageKeyCreateIfNone, true}}),
                                     [&](FNValue answer) { infos = answer[kHTSRemoteAlertServiceServerMessageKeyHandleInfos]; });
        runUntilIdle();
        if (infos.count() != 1)
            return nullptr;
        auto token = infos[0][kHTSRemoteAlertServiceMessageKeyHandleToken].asObjectOf<MPSendRight>();
        peerConnection_->sendMessage(2, FNValue::dictionary({{kHTSRemoteAlertServiceMessageKeyHandleToken, FNValue(token)}}));
        runTransitions();
        return std::dynamic_pointer_cast<HTRemoteAlertAdapter>(car()->alertManager()->activeAlert());
    }

    std::shared_ptr<SHApplicationProcess> peer_;
    std::shared_ptr<SHSystemServiceFacilityConnection> peerConnection_;
};

} // namespace

// The session's now-playing scene: a local scene of the car display beside the status-bar strip,
// in the foreground once its window draws into it, off the display while now playing is not in front.
TEST_F(HTAurigaNowPlayingAnimationsTest, SessionMakesTheNowPlayingSceneAndWindow)
{
    bootWithCarAndMusic();
    ASSERT_TRUE(car());
    auto scene = car()->nowPlayingScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->identifier().rfind("com.varnel.hearth.car.nowPlaying-0x", 0), 0u) << scene->identifier();
    EXPECT_EQ(scene->settings()->frame(), car()->_defaultScreenFrameOffsetForStatusBar(car()->screen()));
    EXPECT_EQ(scene->settings()->interfaceOrientation(), 1);
    EXPECT_FALSE(scene->settings()->isBackgrounded()) << "its window draws into it";
    EXPECT_TRUE(car()->nowPlayingController()->isActive()) << "the media service's view is installed";
    EXPECT_EQ(car()->nowPlayingWindow()->rootViewController(), car()->nowPlayingController());
    expectNowPlayingShown(false);

    // Locked out again, the session goes and the scene with it.
    std::weak_ptr<SHScene> weakScene = scene;
    scene = nullptr;
    auto controller = car();
    controller->invalidate();
    runTransitions();
    EXPECT_FALSE(controller->nowPlayingScene());
    EXPECT_FALSE(controller->nowPlayingWindow());
    EXPECT_FALSE(weakScene.lock() && weakScene.lock()->isValid()) << "the scene is destroyed";
}

// Music played on the car: its car icon grows the live now-playing screen out of the icon, a
// car application opened on the phone swaps in beside it and back, and the car's home key
// shrinks now playing back into the icon. Each animation hosts the now-playing scene for itself
// (the window stays off the display meanwhile) and gives it back at its end.
TEST_F(HTAurigaNowPlayingAnimationsTest, NowPlayingZoomsUpSwapsAndZoomsDown)
{
    bootWithCarAndMusic();
    ASSERT_TRUE(car());
    auto music = app(kHTAurigaNowPlayingMusic);
    ASSERT_TRUE(music);
    ASSERT_TRUE(music->supportsAurigaAudio());

    tapCarIcon(kHTAurigaNowPlayingMusic);
    auto zoomUp = waitForCarAnimation<HTUIAurigaZoomUpNowPlayingFromHomeAnimation>();
    ASSERT_TRUE(zoomUp) << "the launcher zooms up into now playing";
    MQMediaLinkSimulation::sharedInstance()->setNowPlayingApplicationPID(music->pid());
    MQMediaLinkSimulation::sharedInstance()->setNowPlayingApplicationIsPlaying(true);
    auto view = zoomUp->viewToAnimate();
    ASSERT_TRUE(view) << "the now-playing scene is hosted for the zoom";
    EXPECT_EQ(nowPlayingHost()->hostingRequester(), zoomUp->_animationIdentifier());
    EXPECT_TRUE(car()->nowPlayingWindow()->isHidden()) << "shown where it is hosted, not on the display";
    // The live screen comes out of the tapped icon through the car icons' crossfade zoom.
    auto animator = std::dynamic_pointer_cast<HTCrossfadeIconZoomAnimator>(zoomUp->iconAnimator());
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->crossfadeView(), view);
    EXPECT_EQ(animator->targetIcon(), car()->iconController()->leafIconForIdentifier(kHTAurigaNowPlayingMusic));
    auto scaling = animator->folderController()->contentView()->scalingView();
    ASSERT_TRUE(scaling);
    const double firstScale = scaling->presentationTransform().a;
    advance(HTUIAurigaZoomUpAppFromHomeAnimation::zoomSettings()->duration() / 2);
    const double midScale = scaling->presentationTransform().a;
    EXPECT_GT(midScale, firstScale + 0.05);
    EXPECT_LT(midScale, animator->zoomScaleDimension().x - 0.05) << "on its way from the icon";
    auto midway = writeCarScreen("car-now-playing-zoom-up-midway");
    const FNRect screen = PWScreen::_carScreen()->bounds();
    EXPECT_TRUE(tintedByPlateAt(midway, {screen.midX() + 22, screen.midY() + 60})) << "the live picture grows in the middle";
    EXPECT_FALSE(showsPlateAt(midway, {screen.maxX() - 4, 4})) << "not yet to the corner";

    runTransitions();
    EXPECT_EQ(car()->actualTopDisplay(), music);
    EXPECT_FALSE(car()->effectiveTopDisplay());
    expectNowPlayingShown(true);
    EXPECT_TRUE(car()->areIconsHidden());
    ASSERT_TRUE(car()->nowPlayingController()->context());
    EXPECT_EQ(car()->nowPlayingController()->context()->stateName, "current");
    EXPECT_EQ(car()->nowPlayingController()->context()->bundleIdentifier, kHTAurigaNowPlayingMusic);
    auto shown = writeCarScreen("car-now-playing");
    EXPECT_TRUE(showsPlateAt(shown, {screen.maxX() - 4, 4})) << "now playing fills the car beside the strip";

    // Maps on the phone: now playing swaps out to the side for Maps' car scene.
    ASSERT_TRUE(HTWorkspaceActivateApplication(app(kHTAurigaNowPlayingMaps)));
    auto toMaps = waitForCarAnimation<HTUIAurigaDosidoNowPlayingAnimation>();
    ASSERT_TRUE(toMaps) << "now playing and Maps swap";
    EXPECT_EQ(toMaps->sides(), HTUIAurigaDosidoNowPlayingAnimation::Sides::NowPlayingToApp);
    ASSERT_TRUE(toMaps->fromView());
    ASSERT_TRUE(toMaps->toView());
    EXPECT_FLOAT_EQ(toMaps->dosidoAnimator()->spacingBetweenViews(), 25);
    EXPECT_EQ(nowPlayingHost()->hostingRequester(), toMaps->_animationIdentifier());
    EXPECT_TRUE(car()->nowPlayingWindow()->isHidden());
    advance(HTDosidoAnimator::defaultDuration() / 2);
    writeCarScreen("car-now-playing-dosido-to-maps-midway");
    runTransitions();
    EXPECT_EQ(car()->effectiveTopDisplay(), app(kHTAurigaNowPlayingMaps));
    expectNowPlayingShown(false);

    // Music on the phone again: Maps swaps out for now playing, once its view is live.
    ASSERT_TRUE(HTWorkspaceActivateApplication(music));
    auto toMusic = waitForCarAnimation<HTUIAurigaDosidoNowPlayingAnimation>();
    ASSERT_TRUE(toMusic);
    EXPECT_EQ(toMusic->sides(), HTUIAurigaDosidoNowPlayingAnimation::Sides::AppToNowPlaying);
    EXPECT_TRUE(toMusic->waitsForNowPlaying());
    advance(HTDosidoAnimator::defaultDuration() / 2);
    writeCarScreen("car-now-playing-dosido-from-maps-midway");
    runTransitions();
    EXPECT_EQ(car()->actualTopDisplay(), music);
    expectNowPlayingShown(true);

    // The car's home key: now playing shrinks back into the launcher.
    HTPressCarButton(kHTAurigaNowPlayingHomeButton);
    auto zoomDown = waitForCarAnimation<HTUIAurigaZoomDownNowPlayingToHomeAnimation>();
    ASSERT_TRUE(zoomDown) << "now playing zooms down into the launcher";
    ASSERT_TRUE(zoomDown->viewToAnimate());
    EXPECT_EQ(nowPlayingHost()->hostingRequester(), zoomDown->_animationIdentifier());
    EXPECT_FALSE(car()->iconController()->isHidden()) << "the icons come back under it";
    advance(HTUIAurigaZoomUpAppFromHomeAnimation::zoomSettings()->duration() / 2);
    writeCarScreen("car-now-playing-zoom-down-midway");
    runTransitions();
    EXPECT_FALSE(car()->actualTopDisplay());
    expectNowPlayingShown(false);
    EXPECT_FALSE(car()->areIconsHidden());
    EXPECT_EQ(nowPlayingHost()->requesters(), std::vector<std::string>{"aurigaScreenController"}) << "no animation still hosts";
}

// One now-playing screen after another (an audio application opened while now playing is in
// front): a still picture of the old screen moves out and the live scene in, without waiting.
TEST_F(HTAurigaNowPlayingAnimationsTest, NowPlayingToNowPlayingSwapsAPictureForTheLiveScene)
{
    bootWithCarAndMusic();
    ASSERT_TRUE(car());
    auto swap = HTUIAurigaDosidoNowPlayingAnimation::fromNowPlayingToNowPlayingWithAurigaScreenController(car());
    EXPECT_EQ(swap->sides(), HTUIAurigaDosidoNowPlayingAnimation::Sides::NowPlayingToNowPlaying);
    EXPECT_FALSE(swap->waitsForNowPlaying());
    EXPECT_FALSE(swap->activatingApp());
    EXPECT_FALSE(swap->deactivatingApp());
    auto snapshot = car()->nowPlayingSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->bounds().size, car()->nowPlayingController()->view()->bounds().size);
    auto picture = PWViewRenderImage(snapshot, 1);
    ASSERT_TRUE(picture);
    const auto pixel = picture->pixelAt(4, 4);
    EXPECT_NEAR(pixel.red, 0.55, 0.05) << "the picture shows the now-playing plate";

    // Each way round, a side that is no application needs no application entity.
    EXPECT_THROW(HTUIAurigaDosidoNowPlayingAnimation::fromAppToNowPlayingWithAurigaScreenController(nullptr, car()),
                 FNInternalInconsistencyException);
    EXPECT_THROW(HTUIAurigaDosidoNowPlayingAnimation::fromNowPlayingToAppAurigaScreenController(nullptr, car()),
                 FNInternalInconsistencyException);
}

// A peer's car alert stands in for Maps on the car while Maps is in front of the phone; the phone
// then opens Waymark: the car swaps the alert's picture out for Waymark's car scene (the
// impersonated-app transaction), and the alert goes once the swap has finished animating.
TEST_F(HTAurigaNowPlayingAnimationsTest, LeavingAnAlertThatStandsForAnAppSwapsItOut)
{
    writePlist("/Applications/Waymark.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
    bootWithCarAndMusic();
    ASSERT_TRUE(car());
    auto maps = app(kHTAurigaNowPlayingMaps);
    auto waymark = app("com.varnel.Waymark");
    ASSERT_TRUE(maps && waymark);
    ASSERT_TRUE(HTWorkspaceActivateApplication(maps));
    runTransitions();
    ASSERT_EQ(car()->effectiveTopDisplay(), maps);

    auto alert = showPeerCarAlertStandingFor(kHTAurigaNowPlayingMaps);
    ASSERT_TRUE(alert);
    ASSERT_EQ(maps->_alertImpersonatorForWorkspaceType(2), alert) << "the alert stands in for Maps on the car";

    ASSERT_TRUE(HTWorkspaceActivateApplication(waymark));
    auto swap = waitForCarAnimation<HTUIAurigaDosidoAnimation, HTAurigaImpersonatedAppToAppWorkspaceTransaction>();
    auto transaction = carTransaction<HTAurigaImpersonatedAppToAppWorkspaceTransaction>();
    ASSERT_TRUE(transaction) << "leaving the alert makes the impersonated-app transaction";
    ASSERT_TRUE(swap) << "the alert and Waymark swap";
    EXPECT_EQ(transaction->deactivatingAlert(), alert);
    EXPECT_EQ(swap->alertImpersonator(), alert);
    // Maps is neither side of the swap: its car scene under the alert is held, unseen, meanwhile
    // (first in line, in a hidden view that shows nothing).
    EXPECT_EQ(swap->impersonatedApplication(), maps);
    const std::string requester = swap->_animationIdentifier();
    auto mapsScene = maps->carScene();
    if (mapsScene) {
        EXPECT_EQ(mapsScene->contextHostManager()->requesters().front(), requester);
        ASSERT_TRUE(swap->viewToHide());
        EXPECT_TRUE(swap->viewToHide()->isHidden());
    }
    auto alertHost = car()->alertManager()->contextHostManager();
    ASSERT_TRUE(alertHost);
    EXPECT_TRUE(alertHost->isHostingForRequester(requester)) << "the alert's picture moves out";
    ASSERT_TRUE(waymark->carScene());
    EXPECT_TRUE(waymark->carScene()->contextHostManager()->isHostingForRequester(requester));
    EXPECT_FALSE(transaction->deactivateAlertTransaction()) << "the alert stays while the swap animates";
    EXPECT_EQ(car()->alertManager()->activeAlert(), alert);
    advance(HTDosidoAnimator::defaultDuration() / 2);
    writeCarScreen("car-impersonating-alert-dosido-midway");

    runTransitions();
    EXPECT_TRUE(transaction->isComplete());
    ASSERT_TRUE(transaction->deactivateAlertTransaction()) << "then it is taken down";
    EXPECT_FALSE(car()->alertManager()->activeAlert());
    EXPECT_EQ(car()->effectiveTopDisplay(), waymark);
    EXPECT_FALSE(alertHost->isHostingForRequester(requester));
    EXPECT_FALSE(waymark->carScene()->contextHostManager()->isHostingForRequester(requester));
    if (mapsScene) {
        EXPECT_FALSE(mapsScene->contextHostManager()->isHostingForRequester(requester));
    }
}

// The car's lock-out ends while Music plays in front of the phone: the live now-playing scene,
// hosted for the start-up, springs in from four times its size once the now-playing view is live;
// its hosting is given back at the end and now playing stands on the car by itself.
TEST_F(HTAurigaNowPlayingAnimationsTest, LockOutEndGrowsTheLiveNowPlayingScene)
{
    bootWithCarAndMusic();
    ASSERT_TRUE(car());
    auto music = app(kHTAurigaNowPlayingMusic);
    ASSERT_TRUE(HTWorkspaceActivateApplication(music));
    runTransitions();
    auto tunables = HTPrototypeController::sharedInstance()->rootSettings()->carDisplaySettings();
    tunables->setLockOutMode(HTAurigaLockOutModeThermal);
    runTransitions();
    advance(HTUIAurigaStartupToLockoutAnimation::kSlideDuration + 3);
    auto lockOut = car()->lockOutViewController();
    ASSERT_TRUE(lockOut);
    ASSERT_EQ(lockOut->lockOutMode(), HTAurigaLockOutModeThermal);
    ASSERT_FALSE(lockOut->startupAnimation());

    tunables->setLockOutMode(0);
    std::shared_ptr<HTUIAurigaStartupToNowPlaying> startup;
    waitFor([&] { return (startup = std::dynamic_pointer_cast<HTUIAurigaStartupToNowPlaying>(lockOut->startupAnimation())) != nullptr; });
    ASSERT_TRUE(startup) << "the lock-out leads into now playing";
    ASSERT_TRUE(startup->viewToAnimate()) << "the now-playing scene is hosted for the start-up";
    ASSERT_TRUE(nowPlayingHost());
    EXPECT_EQ(nowPlayingHost()->hostingRequester(), startup->_animationIdentifier());
    EXPECT_EQ(startup->viewToAnimate()->frame().size, car()->nowPlayingScene()->settings()->frame().size);
    waitFor([&] { return startup->_animationState() == HTUIAnimationStateRunning; });
    advance(0.04);
    auto container = startup->containerView();
    ASSERT_TRUE(container);
    EXPECT_GT(container->layer()->presentationOpacity(), 0.05) << "coming in";
    EXPECT_LT(container->layer()->presentationOpacity(), 0.95);
    writeCarScreen("car-lockout-end-now-playing-midway");

    runTransitions();
    advance(1);
    runTransitions();
    EXPECT_TRUE(startup->isComplete());
    EXPECT_FALSE(startup->isFailed()) << "now playing went live";
    EXPECT_FALSE(lockOut->startupAnimation());
    expectNowPlayingShown(true);
    EXPECT_EQ(nowPlayingHost()->requesters(), std::vector<std::string>{}) << "the start-up gave the scene back";
    writeCarScreen("car-lockout-end-now-playing");
}

// The alert a peer shows for Maps stays Maps' on the car after it went down: Maps brought to the
// phone again brings it up on the car (the car swaps Waymark out for the alert's picture, once
// Maps is active); with a plain car alert in front instead, that alert goes and Maps' comes up.
TEST_F(HTAurigaNowPlayingAnimationsTest, AnAppWhoseAlertStandsForItBringsTheAlertBack)
{
    writePlist("/Applications/Waymark.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
    bootWithCarAndMusic();
    auto maps = app(kHTAurigaNowPlayingMaps);
    auto waymark = app("com.varnel.Waymark");
    ASSERT_TRUE(HTWorkspaceActivateApplication(maps));
    runTransitions();
    auto alert = showPeerCarAlertStandingFor(kHTAurigaNowPlayingMaps);
    ASSERT_TRUE(alert);
    ASSERT_TRUE(HTWorkspaceActivateApplication(waymark));
    runTransitions();
    ASSERT_EQ(car()->effectiveTopDisplay(), waymark);
    ASSERT_FALSE(car()->alertManager()->activeAlert());
    ASSERT_EQ(maps->_alertImpersonatorForWorkspaceType(2), alert) << "still Maps' alert on the car";

    ASSERT_TRUE(HTWorkspaceActivateApplication(maps));
    auto swap = waitForCarAnimation<HTUIAurigaDosidoAnimation, HTAurigaAppToImpersonatedAppWorkspaceTransaction>();
    auto transaction = carTransaction<HTAurigaAppToImpersonatedAppWorkspaceTransaction>();
    ASSERT_TRUE(transaction) << "the app-to-impersonated-app transaction";
    ASSERT_TRUE(swap) << "Waymark swaps out for the alert";
    EXPECT_EQ(transaction->activatingAlert()->alert(), alert);
    EXPECT_EQ(swap->alertImpersonator(), alert);
    EXPECT_EQ(swap->deactivatingApp()->application(), waymark);
    runTransitions();
    EXPECT_EQ(car()->alertManager()->activeAlert(), alert) << "the alert is up again";
    EXPECT_EQ(car()->effectiveTopDisplay(), alert);
    writeCarScreen("car-impersonating-alert-back");

    // A plain car alert over it, then Maps again from the phone: the plain alert gives way to Maps'.
    ASSERT_TRUE(HTWorkspaceActivateApplication(waymark));
    runTransitions();
    ASSERT_FALSE(car()->alertManager()->activeAlert());
    auto plain = std::make_shared<HTTestAurigaAlert>();
    HTWorkspaceActivateAurigaAlert(car(), plain);
    runTransitions();
    ASSERT_EQ(car()->alertManager()->activeAlert(), plain);
    ASSERT_TRUE(HTWorkspaceActivateApplication(maps));
    std::shared_ptr<HTAurigaAlertToImpersonatedAppWorkspaceTransaction> toMapsAlert;
    waitFor([&] { return (toMapsAlert = carTransaction<HTAurigaAlertToImpersonatedAppWorkspaceTransaction>()) != nullptr; });
    ASSERT_TRUE(toMapsAlert) << "the alert-to-impersonated-app transaction";
    EXPECT_EQ(toMapsAlert->alert(), plain);
    EXPECT_EQ(toMapsAlert->toAlert()->alert(), alert);
    runTransitions();
    EXPECT_EQ(car()->alertManager()->activeAlert(), alert);
    EXPECT_FALSE(car()->alertManager()->containsAlert(plain));
    EXPECT_EQ(car()->effectiveTopDisplay(), alert);
}
