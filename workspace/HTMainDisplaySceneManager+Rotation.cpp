/*
 * Turns the interface of the applications in front when the device is turned or when one of them
 * turns itself. Both ways meet in one function that records the wanted orientation, raises a
 * change count and asks the workspace for a transition. The validator of that request decides,
 * from the state at the time it runs, whether a rotation is still needed. The recorded orientation
 * and the counts are shared between requests, so several queued turns collapse into one that goes
 * to the orientation asked for last. A turn begun by an application also brings its scene settings
 * into line with what the client reports.
 */
#include "workspace/HTMainDisplaySceneManager.h"

#include "applications/HTApplication.h"
#include "applications/HTStateSettings.h"
#include "compositing/LYMediaTimingFunction.h"
#include "core/Hearth.h"
#include "groundwork/GWAnimationSettings.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTRotateScenesWorkspaceTransaction.h"
#include "workspace/HTWorkspace.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

// The orientation value is the index, so 3 gives LandscapeRight and 4 LandscapeLeft; the range
// check keeps values such as -1 or 5 from reading outside the table.
std::string orientationDescription(int orientation)
{
    static const char* const names[] = {"Unknown", "Portrait", "PortraitUpsideDown", "LandscapeRight", "LandscapeLeft"};
    return orientation >= 0 && orientation <= 4 ? names[orientation] : "Unknown";
}

bool isLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}

// Null when the prototype controller or its root settings are absent; the rotation is then fenced
// and runs with a slowdown factor of 1.
std::shared_ptr<HTMosaicSettings> mosaicSettings()
{
    auto prototype = HTPrototypeController::sharedInstance();
    auto root = prototype ? prototype->rootSettings() : nullptr;
    return root ? root->mosaicSettings() : nullptr;
}

} // namespace

void HTMainDisplaySceneManager::_deviceOrientationChanged(int orientation)
{
    // Unknown, face up and face down say nothing about how the interface should stand.
    if (orientation < 1 || orientation > 4)
        return;
    // Followed already, unless the layout has since come to stand otherwise (an application that
    // does not turn came in front, and the one after it came in as it stood).
    auto controller = layoutController();
    auto state = controller ? controller->layoutState() : nullptr;
    // With 3 recorded and the layout at 3 this returns; with 3 recorded and the layout at 1 it
    // goes on. Without a layout state the recorded value alone decides.
    if (orientation == validInterfaceOrientation_ && (!state || state->interfaceOrientation() == orientation))
        return;
    // Not forced: an alert that is up when the request is validated makes the turn lapse, though
    // the orientation stays recorded.
    _updateExternalForegroundApplicationScenesToInterfaceOrientationForce(orientation, false);
}

void HTMainDisplaySceneManager::_updateExternalForegroundApplicationScenesToInterfaceOrientationForce(int orientation,
                                                                                                     bool force)
{
    // Raised before the request is made, so that its validator finds a change not yet processed.
    ++validInterfaceOrientationChangeCount_;
    validInterfaceOrientation_ = orientation;
    auto workspace = HTWorkspace::mainWorkspace();
    // Copied for the label, which has to name this change even if later ones have raised the
    // member by then.
    const unsigned count = validInterfaceOrientationChangeCount_;
    workspace->requestTransitionWithOptionsBuilderValidator(
        0,
        [count, orientation](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            if (auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request))
                main->setSource(HTMainWorkspaceTransitionSourceRotation);
            request->setEventLabelWithFormat("Device Rotation: #%lu (initially to %@)", static_cast<unsigned long>(count),
                                             orientationDescription(orientation));
        },
        [this, force](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            // Only the newest request examined does the work.
            if (processedValidInterfaceOrientationChangeCount_ >= validInterfaceOrientationChangeCount_)
                return false;
            // Marked before the checks below, so a request they turn down is used up as well. If
            // changes 1 to 3 are queued before a validator runs, the first one stores 3 and the
            // other two stop at 3 >= 3.
            processedValidInterfaceOrientationChangeCount_ = validInterfaceOrientationChangeCount_;
            if (HTWorkspaceActiveAlert() && !force)
                return false;
            auto controller = layoutController();
            auto state = controller ? controller->layoutState() : nullptr;
            // Without a layout state this is 0, which differs from the orientations 1 to 4, so the
            // next check does not take the turn as done.
            const int current = state ? state->interfaceOrientation() : 0;
            if (current == validInterfaceOrientation_)
                return false;
            if (externalForegroundApplicationScenes().empty())
                return false;
            if (controller && !controller->_shouldRotateToLayoutOrientation(validInterfaceOrientation_))
                return false;
            auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
            if (!main)
                return false;
            auto settings = mosaicSettings();
            // Read from the member and not from the captured orientation: a request made for
            // portrait goes to landscape if that has been recorded since.
            const int target = validInterfaceOrientation_;
            const bool animate = _animateGeometryChangesForExternalForegroundApplicationScenes();
            std::shared_ptr<GWAnimationSettings> animation;
            if (animate)
                animation = _rotationAnimationSettingsForRotationFromInterfaceOrientationToInterfaceOrientationMosaicSettings(
                    current, target, settings);
            main->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                context.setInterfaceOrientation(target);
                context.setFencesAnimations(settings ? settings->fencesRotation() : true);
                if (animation)
                    context.setAnimationSettings(animation);
            });
            main->setTransactionProvider([](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& made) {
                return std::make_shared<HTRotateScenesWorkspaceTransaction>(made);
            });
            return true;
        });
}

// One such scene turns the animation off for the whole rotation. The events must be enabled in
// both the scene's settings and its client settings; a scene without settings is passed over, and
// with no scenes the answer is true.
bool HTMainDisplaySceneManager::_animateGeometryChangesForExternalForegroundApplicationScenes() const
{
    // A scene that turns itself with the device's events is not animated by the shell.
    for (const auto& scene : externalForegroundApplicationScenes())
        if (scene->settings() && scene->settings()->deviceOrientationEventsEnabled() &&
            scene->clientSettings()->deviceOrientationEventsEnabled())
            return false;
    return true;
}

std::shared_ptr<GWAnimationSettings>
HTMainDisplaySceneManager::_rotationAnimationSettingsForRotationFromInterfaceOrientationToInterfaceOrientationMosaicSettings(
    int from, int to, const std::shared_ptr<HTMosaicSettings>& settings) const
{
    auto hearth = Hearth::sharedApplicationIfExists();
    // With the fallbacks, 0.4 times 1.0 gives 0.4 for a turn from 1 to 3, and the doubling below
    // gives 0.8 for one from 1 to 2.
    double duration = (hearth ? hearth->windowRotationDuration() : 0.4) * (settings ? settings->rotationSlowdownFactor() : 1.0);
    // Between the two landscapes, or the two portraits, the interface makes a half turn.
    if (from != to && isLandscape(from) == isLandscape(to))
        duration *= 2;
    return GWAnimationSettings::settingsWithDurationTimingFunction(
        duration, LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseInEaseOut));
}

// Runs when a client's settings report an orientation: to is the reported one, from the one
// before. The application's state is stored first, then the shell follows if the application is on
// top, and last the scene's settings take the orientation over.
void HTMainDisplaySceneManager::_applicationInitiatedChangeFromInterfaceOrientationToInterfaceOrientationSceneSceneSettingsTransitionContext(
    const std::shared_ptr<HTApplication>& application, int from, int to, const std::shared_ptr<SHScene>& scene,
    const std::shared_ptr<SHSceneSettings>& sceneSettings, const std::shared_ptr<FNObject>& transitionContext)
{
    // Stored ahead of the checks below, so it is kept for a scene in the background too.
    if (application)
        application->setObjectForStateSetting(FNValue(to), HTStateSettingStatusBarOrientation);
    if (!scene || !sceneSettings || sceneSettings->isBackgrounded() || !sceneSettings->deviceOrientationEventsEnabled())
        return;
    auto toolkitContext = std::dynamic_pointer_cast<PWApplicationSceneTransitionContext>(transitionContext);
    const int sceneOrientation = sceneSettings->interfaceOrientation();
    auto top = HTWorkspaceTopApplication();
    // An unchanged report still counts if the shell last recorded something else: from 1 to 1 with
    // 3 recorded turns the shell to 1.
    if (application && (from != to || to != validInterfaceOrientation_) && top == application) {
        // Under an alert this block is skipped but the turn is still requested; the force flag
        // then decides whether the validator lets it through.
        if (!HTWorkspaceActiveAlert()) {
            auto animation = toolkitContext ? toolkitContext->animationSettings() : nullptr;
            if (auto hearth = Hearth::sharedApplicationIfExists())
                hearth->noteInterfaceOrientationChangedDuration(to, animation ? float(animation->duration()) : 0.0f);
            // The shell's windows turn in the same frame as the application's drawing under the fence.
            if (toolkitContext && toolkitContext->animationFence() &&
                HTApplication::shouldHaveContextsForActivationState(application->activationState()))
                PWWindow::_synchronizeDrawing();
        }
        _updateExternalForegroundApplicationScenesToInterfaceOrientationForce(to, to != sceneOrientation);
    }
    if (to == sceneOrientation)
        return;
    auto settings = sceneSettings->copy();
    settings->setInterfaceOrientation(to);
    // Only the fence is carried over, in a fresh context; the animation settings that came with
    // the client's change are not. Without a fence this stays null.
    std::shared_ptr<PWApplicationSceneTransitionContext> update;
    if (toolkitContext && toolkitContext->animationFence()) {
        update = std::make_shared<PWApplicationSceneTransitionContext>();
        update->setAnimationFence(toolkitContext->animationFence());
    }
    sceneManager()->updateSceneWithSettingsTransitionContextCompletion(scene, settings, update);
}
