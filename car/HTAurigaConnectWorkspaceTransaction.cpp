/*
 * Builds the car screen's first layout out of the applications already running on the main
 * display. A pass over the foreground scenes picks a full-screen car application or an audio one,
 * and a single scene manager batch then adds child transactions for that choice and for the
 * background car scenes. After the batch the controller is told and gets its top display, which
 * comes from the main display's front application and not from the pick. The base class begins
 * last, once the children have been added.
 */
#include "car/HTAurigaConnectWorkspaceTransaction.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "assistant/HTAssistantController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaWorkspaceNowPlayingEntity.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "layout/HTLayoutRole.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHUpdateSceneTransaction.h"
#include "workspace/HTApplicationSceneUpdateTransaction.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneLayoutWorkspaceTransaction.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <vector>

namespace {

// The scene sets are unordered: the main display's front application comes first, then the rest
// by identifier, so the walk is the same every time.
std::vector<std::shared_ptr<SHScene>> aurigaConnectOrderedScenes(const HTSceneSet& scenes, const std::shared_ptr<HTApplication>& front)
{
    std::vector<std::shared_ptr<SHScene>> ordered(scenes.begin(), scenes.end());
    // A null front matches no scene, so the sort falls back to plain identifier order; the
    // background walk in _begin relies on that.
    auto isFront = [&front](const std::shared_ptr<SHScene>& scene) {
        const auto& process = scene->clientProcess();
        return front && process && process->bundleIdentifier() == front->bundleIdentifier();
    };
    // With front application B and scenes a1 (of A), b2 and b1 (of B), the result is b1, b2, a1:
    // two scenes of the same group fall through to the identifiers, which keeps the comparison a
    // strict ordering.
    std::sort(ordered.begin(), ordered.end(), [&isFront](const std::shared_ptr<SHScene>& a, const std::shared_ptr<SHScene>& b) {
        const bool frontA = isFront(a);
        const bool frontB = isFront(b);
        if (frontA != frontB)
            return frontA;
        return a->identifier() < b->identifier();
    });
    return ordered;
}

std::shared_ptr<HTApplication> aurigaConnectApplicationOfScene(const std::shared_ptr<SHScene>& scene)
{
    const auto& process = scene->clientProcess();
    if (!process || !process->isApplicationProcess())
        return nullptr;
    return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(process->bundleIdentifier());
}

std::shared_ptr<HTAurigaWorkspaceTransitionRequest> aurigaConnectRequestWithPrimary(
    const std::shared_ptr<HTAurigaScreenController>& controller, const std::shared_ptr<HTWorkspaceEntity>& entity, bool background)
{
    auto request = HTAurigaWorkspaceTransitionRequest::requestWithScreenController(controller);
    // The callback borrows entity by reference, so it must run before this function returns.
    // Without a background request the context keeps its own value for the flag.
    request->modifyApplicationContext([&entity, background](HTWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(entity, HTLayoutRolePrimary);
        if (background)
            context.setBackground(true);
    });
    return request;
}

} // namespace

HTAurigaConnectWorkspaceTransaction::HTAurigaConnectWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                                                         std::shared_ptr<HTAurigaScreenController> screenController)
    : HTMainWorkspaceTransaction(std::move(request)), screenController_(HTAurigaWorkspaceTransitionRequest::requireScreenController(screenController))
{
}

// The null goes through the same requireScreenController check as a controller passed in from
// outside, so _begin can use screenController_ without testing it.
HTAurigaConnectWorkspaceTransaction::HTAurigaConnectWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTAurigaConnectWorkspaceTransaction(std::move(request), nullptr)
{
}

void HTAurigaConnectWorkspaceTransaction::_begin()
{
    // Read once: it orders the first walk and later decides the top display, and both have to
    // speak of the same application.
    const auto mainTop = HTWorkspaceCurrentApplication();
    const auto configuration = screenController_->sessionConfiguration();
    // May be null. Then no application is picked and no background scene is made, but the
    // controller is still notified below and the top display still set.
    auto mainSceneManager = HTSceneManagerCoordinator::mainDisplaySceneManager();

    // The first foreground application of either kind decides; applications of neither are passed over.
    std::shared_ptr<HTApplication> primaryCarApplication;
    std::shared_ptr<SHScene> mainSceneToIgnoreOcclusion;
    std::shared_ptr<HTApplication> nowPlayingApplication;
    if (mainSceneManager)
        for (const auto& scene : aurigaConnectOrderedScenes(mainSceneManager->externalForegroundApplicationScenes(), mainTop)) {
            auto application = aurigaConnectApplicationOfScene(scene);
            if (!application)
                continue;
            // Full screen is tested before audio, so an application that offers both gets its car
            // scene. Example: a music application with audio alone in front and a full-screen map
            // behind it stop the loop at the music; the map is not primary, but the background
            // walk below can still give it a scene.
            if (application->supportsAurigaFullScreenForConfiguration(configuration.get())) {
                primaryCarApplication = application;
                mainSceneToIgnoreOcclusion = scene;
                break;
            }
            if (application->supportsAurigaAudio() || application->isNowPlayingApplication()) {
                nowPlayingApplication = application;
                break;
            }
        }

    auto self = std::static_pointer_cast<HTAurigaConnectWorkspaceTransaction>(shared_from_this());
    SHSceneManager::synchronizeChanges([&] {
        if (primaryCarApplication) {
            FN_ASSERT(mainSceneToIgnoreOcclusion && mainSceneToIgnoreOcclusion->clientProcess() &&
                          mainSceneToIgnoreOcclusion->clientProcess()->bundleIdentifier() == primaryCarApplication->bundleIdentifier(),
                      "if we've got a primaryCarApplication then we must have a mainSceneToIgnoreOcclusion and the processes must match");
            FNLog("AurigaConnected: creating primaryCarScene=%@", primaryCarApplication->carSceneID().value_or("(null)"));
            auto entity = HTWorkspaceApplication::entityForApplication(primaryCarApplication);
            auto request = aurigaConnectRequestWithPrimary(screenController_, entity, false);
            self->addChildTransaction(std::make_shared<HTSceneLayoutWorkspaceTransaction>(request));
            FNLog("AurigaConnected: ignoring occlusions on the main-scene of %@ because a auriga full-screen capable app is top-most.",
                  mainSceneToIgnoreOcclusion->clientProcess()->bundleIdentifier());
            // A copy of the current settings is changed, which keeps their other values and leaves
            // the live object alone; a scene without settings starts from a fresh object.
            auto settings = mainSceneToIgnoreOcclusion->settings() ? mainSceneToIgnoreOcclusion->settings()->copy()
                                                                   : std::make_shared<SHSceneSettings>();
            // The disconnect transaction finds the scene again by this same constant; with a
            // different string here the scene would go on ignoring occlusions after the car is
            // gone.
            settings->addIgnoreOcclusionReason(HTCarIgnoreOcclusionsReason);
            self->addChildTransaction(std::make_shared<SHUpdateSceneTransaction>(
                mainSceneToIgnoreOcclusion->identifier(), mainSceneToIgnoreOcclusion->clientProcess(),
                mainSceneToIgnoreOcclusion->display(), settings, nullptr));
        } else if (nowPlayingApplication) {
            FNLog("AurigaConnected: laying out for nowPlaying=%@", nowPlayingApplication->bundleIdentifier());
            auto entity = HTAurigaWorkspaceNowPlayingEntity::entityForApplication(
                HTWorkspaceApplication::entityForApplication(nowPlayingApplication));
            auto request = aurigaConnectRequestWithPrimary(screenController_, entity, false);
            self->addChildTransaction(std::make_shared<HTSceneLayoutWorkspaceTransaction>(request));
        } else {
            FNLog("AurigaConnected: with no foreground application scene.");
        }

        // Leaves the lambda, not _begin: the steps after the batch still run.
        if (!mainSceneManager)
            return;
        for (const auto& scene : aurigaConnectOrderedScenes(mainSceneManager->externalApplicationScenes(), nullptr)) {
            auto application = aurigaConnectApplicationOfScene(scene);
            // The primary application already has its foreground request above; without this test
            // it would get a second, backgrounded update for its car scene.
            if (!application || application == primaryCarApplication ||
                !application->supportsAurigaFullScreenForConfiguration(configuration.get()))
                continue;
            FNLog("AurigaConnected: creating backgroundCarScene=%@", application->carSceneID().value_or("(null)"));
            auto entity = HTWorkspaceApplication::entityForApplication(application);
            auto request = aurigaConnectRequestWithPrimary(screenController_, entity, true);
            auto update = std::make_shared<HTApplicationSceneUpdateTransaction>(entity, request);
            update->sceneSettings()->setBackgrounded(true);
            self->addChildTransaction(update);
        }
    });

    screenController_->_noteConnectSetupCompleted();

    // Goes by the front application itself. If that is neither full-screen nor audio, no top
    // display is set here, even when the first walk found a suitable application behind it.
    if (mainTop) {
        if (mainTop->supportsAurigaFullScreenForConfiguration(configuration.get())) {
            screenController_->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(mainTop, false, nullptr);
        } else if (mainTop->supportsAurigaAudio() || mainTop->isNowPlayingApplication()) {
            screenController_->setNowPlayingForWorkspaceApplication(HTWorkspaceApplication::entityForApplication(mainTop));
            // The application has no full-screen car interface to put on top, so the effective top
            // display is null and the application is passed as the actual one.
            screenController_->setEffectiveTopDisplayActualTopDisplayForAurigaTriggerWithAnimationFactory(nullptr, mainTop, false,
                                                                                                          nullptr);
        }
    }

    if (auto assistant = HTAssistantController::sharedInstanceIfExists())
        assistant->dismissAssistantViewIfNecessary(1);

    HTMainWorkspaceTransaction::_begin();
}
