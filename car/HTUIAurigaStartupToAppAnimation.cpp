/*
 * Brings the application's live scene out of the lock-out window in three steps: wait, prepare,
 * spring. The scene wait delivers the context host manager, from which the hosted view is made;
 * preparation hides the icons and the real status bar and leaves the container transparent and
 * enlarged. The start fades the old lock-out view, if there is one, and then runs the spring. The
 * spring's completion, the time-out, a destroyed scene and a stopped application all go through
 * _finishedAnimation(), where the first result counts. Clean-up gives back the status bar and the
 * hosting.
 */
#include "car/HTUIAurigaStartupToAppAnimation.h"

#include "applications/HTApplication.h"
#include "applications/HTStateSettings.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"
#include "workspace/HTWaitForSceneCreationTransaction.h"
#include "workspace/HTWorkspaceApplication.h"

void HTUIAurigaStartupToAppAnimation::_setupStartDependencies()
{
    auto entity = activatingApp();
    auto application = entity ? entity->application() : nullptr;
    auto sceneID = application ? application->carSceneID() : std::nullopt;
    // Without a scene identifier neither the wait nor the timer is set up, and _startAnimation()
    // then prepares with no live view.
    if (!sceneID)
        return;
    auto wait = std::make_shared<HTWaitForSceneCreationTransaction>(*sceneID, true, kSceneContextsTimeout);
    auto weak = _weakSelfAs<HTUIAurigaStartupToAppAnimation>();
    // The wait keeps the listener block, so the block holds the wait weakly; a strong capture
    // would keep the two alive together.
    std::weak_ptr<HTWaitForSceneCreationTransaction> weakWait = wait;
    // Outstanding before the wait begins, so that the listener waits for the scene.
    wait->addMilestone(HTWaitForSceneCreationMilestone);
    wait->listenForSatisfiedMilestoneWithBlock(HTWaitForSceneCreationMilestone, [weak, weakWait] {
        auto self = weak.lock();
        auto created = weakWait.lock();
        // The milestone alone is not enough: without a scene contextHostManager_ stays null, and
        // the timer below can still end the wait.
        if (!self || !created || !created->scene())
            return;
        self->contextHostManager_ = created->scene()->contextHostManager();
        // Preparing now hosts the scene while the rest of the wait goes on, so its view is ready
        // when the start comes. Once running, _startAnimation() has already prepared.
        if (self->_animationState() < HTUIAnimationStateRunning)
            self->_reallyPrepareAnimation();
    });
    _addStartTransactionDependency(wait);
    // The car scene is made by whoever put the application on the car; when none is on its way
    // (the application in front had no scene of its own when the car came), nothing would end
    // the wait, so a scene that has not come by the context time-out ends it as failed.
    FNQueue::main()->asyncAfter(kSceneContextsTimeout, [weak] {
        auto self = weak.lock();
        // A scene created after 1.2 s has set contextHostManager_, so the timer does nothing at
        // 3.0 s. With no scene it finds the animation still waiting and ends it as failed.
        if (!self || self->contextHostManager_ || self->_animationState() != HTUIAnimationStateWaiting)
            return;
        FNLog("No car scene was created - finishing animation early");
        self->_finishedAnimation(false);
    });
}

void HTUIAurigaStartupToAppAnimation::_startTransactionDependencyDidComplete(const std::shared_ptr<GWTransaction>& dependency, bool succeeded)
{
    // Only a failed scene wait ends the animation here; other dependencies and successful waits
    // pass through.
    if (succeeded || !std::dynamic_pointer_cast<HTWaitForSceneCreationTransaction>(dependency))
        return;
    FNLog("Scene was destroyed instead of created - finishing animation early");
    auto weak = _weakSelfAs<HTUIAurigaStartupToAppAnimation>();
    // Ends on a later turn of the main queue, not inside the callback of the dependency that is
    // just completing.
    FNQueue::main()->async([weak] {
        if (auto self = weak.lock())
            self->_finishedAnimation(false);
    });
}

void HTUIAurigaStartupToAppAnimation::_applicationDependencyStateChanged()
{
    auto entity = activatingApp();
    auto application = entity ? entity->application() : nullptr;
    // The other activation states, such as those on the way up, change nothing here.
    if (application && application->activationState() == HTActivationStateNotRunning)
        _finishedAnimation(false);
}

std::shared_ptr<PWView> HTUIAurigaStartupToAppAnimation::_createViewToAnimate()
{
    // Hosting is enabled under the animation identifier, which _disableHosting() has to pass again
    // to give it back.
    return contextHostManager_ ? contextHostManager_->hostViewForRequesterEnableAndOrderFront(_animationIdentifier(), true) : nullptr;
}

void HTUIAurigaStartupToAppAnimation::_reallyPrepareAnimation()
{
    // Reached from both the scene milestone and the start; the flag keeps the second call from
    // adding another view and another bar.
    if (prepared_)
        return;
    prepared_ = true;
    // The icons would stand over what comes in from the lock-out window.
    if (auto icons = aurigaScreenController()->iconController())
        icons->setHiddenWithAnimationFactory(true, nullptr);
    if (auto statusBar = aurigaScreenController()->statusBarController())
        statusBar->setStatusBarHiddenForReasonWithAnimationFactory(true, _animationIdentifier(), nullptr);
    auto container = containerView();
    viewToAnimate_ = _createViewToAnimate();
    if (viewToAnimate_ && container) {
        // A view placed where its scene lies keeps its place.
        if (viewToAnimate_->frame().isEmpty())
            viewToAnimate_->setFrame(container->bounds());
        container->addSubview(viewToAnimate_);
    }
    // A stand-in bar that moves with the application while the real one is hidden.
    if (auto statusBar = aurigaScreenController()->statusBarController(); statusBar && container) {
        auto entity = activatingApp();
        auto settings = std::dynamic_pointer_cast<HTDisplaySettings>(entity ? entity->application() : nullptr);
        // The default style is used in two cases: the application gives no display settings, or
        // the setting holds no integer.
        const std::int64_t style = settings ? settings->objectForStateSetting(HTStateSettingAurigaStatusBarStyle).asInteger().value_or(
                                                  HTAurigaStatusBarViewController::kDefaultStyle)
                                            : HTAurigaStatusBarViewController::kDefaultStyle;
        fakeStatusBar_ = statusBar->newFakeStatusBarWithStyle(style);
        // Measured before the container is scaled below, while its coordinates still match the
        // final layout.
        if (const auto& real = statusBar->statusBarView(); fakeStatusBar_ && real)
            fakeStatusBar_->setFrame(real->convertRectToView(real->bounds(), container.get()));
        if (fakeStatusBar_)
            container->addSubview(fakeStatusBar_);
    }
    if (container) {
        // Comes down from four times its size.
        container->setAlpha(0);
        container->setTransform(FNAffineTransform::scale(4, 4));
    }
}

void HTUIAurigaStartupToAppAnimation::_startAnimation()
{
    // Needed when no scene milestone has prepared the animation, as for an application without a
    // scene identifier.
    _reallyPrepareAnimation();
    // Damping 500 is far above the critical value 2 * sqrt(3 * 1000), about 110, so the container
    // settles at full size without shrinking past it.
    auto spring = GWUIAnimationFactory::factoryWithSettings(
        GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(3, 1000, 500, 0, 0, nullptr));
    auto container = containerView();
    auto weak = _weakSelfAs<HTUIAurigaStartupToAppAnimation>();
    // A block, because it runs either at once or after the fade. It keeps the container alive but
    // not the animation.
    auto runSpring = [weak, spring, container] {
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            spring,
            [container] {
                if (!container)
                    return;
                container->setAlpha(1);
                container->setTransform(FNAffineTransform::identity());
            },
            [weak](bool finished) {
                if (auto self = weak.lock())
                    self->_finishedAnimation(finished);
            });
    };
    double duration = spring->duration();
    // The spring follows even if the fade did not finish, since the spring's completion is what
    // reports the normal end.
    if (auto from = fromLockoutView()) {
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            GWUIAnimationFactory::factoryWithDuration(kFromViewFadeDuration), [from] { from->setAlpha(0); },
            [runSpring](bool) { runSpring(); });
        // The noted duration covers both steps: a spring of 0.5 s after the 0.3 s fade gives 0.8
        // s.
        duration += kFromViewFadeDuration;
    } else {
        runSpring();
    }
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(duration));
}

void HTUIAurigaStartupToAppAnimation::_finishedAnimation(bool success)
{
    // If the application stops in mid-spring, the failure is noted first; the spring's own
    // completion then finds finished_ set and is dropped.
    if (finished_ || isFinishedAnimating())
        return;
    finished_ = true;
    _noteAnimationDidEnd(success);
}

void HTUIAurigaStartupToAppAnimation::_disableHosting()
{
    // Uses the manager kept from the wait, so the hosting goes back to that one even if the
    // application's scene has changed since.
    if (contextHostManager_)
        contextHostManager_->disableHostingForRequester(_animationIdentifier());
}

void HTUIAurigaStartupToAppAnimation::_cleanupAnimation()
{
    if (auto statusBar = aurigaScreenController()->statusBarController())
        statusBar->setStatusBarHiddenForReasonWithAnimationFactory(false, _animationIdentifier(), nullptr);
    // Hosting is given back before its view leaves the container. The call is virtual, so a
    // subclass that supplies another view can release it in its own way.
    _disableHosting();
    if (auto view = std::exchange(viewToAnimate_, nullptr))
        view->removeFromSuperview();
    if (auto bar = std::exchange(fakeStatusBar_, nullptr))
        bar->removeFromSuperview();
    HTUIAurigaStartupAnimation::_cleanupAnimation();
}
