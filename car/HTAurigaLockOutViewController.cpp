/*
 * Keeps the car's lock-out message in step with the requested mode. A request is recorded as
 * pending and goes to _showMode at once if the view is loaded and no animation is held. _showMode
 * swaps the mode views and may start an animation, whose end comes back through the observer in
 * two steps: finishing tidies the views, completion frees the animation slot and shows the pending
 * mode if it differs by then. Meanwhile the layout window's scene is hosted under this
 * controller's own requester name.
 */
#include "car/HTAurigaLockOutViewController.h"

#include "car/HTAurigaLockOutView.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTUIAurigaStartupToAppAnimation.h"
#include "car/HTUIAurigaStartupToHomeAnimation.h"
#include "car/HTUIAurigaStartupToLockoutAnimation.h"
#include "car/HTUIAurigaStartupToNowPlaying.h"

#include "applications/HTApplication.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceHome.h"

#include "compositing/LYLayer.h"

#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "layout/HTSceneLayoutWindow.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "toolkit/PWFocusSystem.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWView.h"

namespace {
std::string HTAurigaLockOutControllerString(const std::string& key)
{
    const std::shared_ptr<FNBundle> bundle = FNBundle::mainBundle();
    return bundle ? bundle->localizedStringForKeyValueTable(key, std::nullopt, "CarDisplay") : key;
}
} // namespace

// Stands between the animation and the controller, so that the animation needs no ownership of the
// controller. The plain pointer stays valid because the controller's destructor calls forget,
// after which late callbacks do nothing.
class HTAurigaLockOutViewController::AnimationObserver : public HTUIAnimationControllerObserver {
public:
    explicit AnimationObserver(HTAurigaLockOutViewController& owner) : owner_(&owner) {}
    void forget() { owner_ = nullptr; }
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>&) override
    {
        if (owner_)
            owner_->_animationDidFinish();
    }
    // After the animation has cleaned up, so the next one never shares its holds.
    void transactionDidComplete(const std::shared_ptr<GWTransaction>&) override
    {
        if (owner_)
            owner_->_animationDidComplete();
    }

private:
    HTAurigaLockOutViewController* owner_;
};

// The address in the requester's name keeps two live controllers from sharing one hosting request.
HTAurigaLockOutViewController::HTAurigaLockOutViewController(std::shared_ptr<HTAurigaSessionConfiguration> configuration)
    : configuration_(std::move(configuration)), animationObserver_(std::make_shared<AnimationObserver>(*this)),
      layoutWindowHostRequester_(FNFormat("%@-%p", std::string("HTAurigaLockOutViewController"), static_cast<const void*>(this)))
{
    FN_ASSERT(configuration_ != nullptr, "Invalid parameter not satisfying: %@", "configuration");
}

HTAurigaLockOutViewController::~HTAurigaLockOutViewController()
{
    // The observer is silenced before the interruption, so no callback reaches a controller being
    // torn down. _animationDidFinish therefore does not run, and hosting has to be ended here.
    inDealloc_ = true;
    animationObserver_->forget();
    if (auto animation = std::exchange(startupAnimation_, nullptr)) {
        animation->removeObserver(animationObserver_);
        animation->interrupt();
    }
    _endLayoutWindowHosting();
}

void HTAurigaLockOutViewController::loadView()
{
    auto root = std::make_shared<PWView>(FNRect{});
    root->setBackgroundColor(PWColor::blackColor());
    // The view has to be set before _showMode, which adds the mode's view to it. A mode asked for
    // before loading is shown now.
    setView(root);
    if (pendingMode_ != mode_)
        _showMode(pendingMode_, pendingAnimated_);
}

void HTAurigaLockOutViewController::viewWillLayoutSubviews()
{
    if (modeView_)
        modeView_->setFrame(view()->bounds());
}

void HTAurigaLockOutViewController::setLockOutModeAnimated(HTAurigaLockOutMode mode, bool animated)
{
    // The last request wins: if thermal and then none are asked for while an animation runs,
    // thermal is overwritten and completion goes straight to none.
    pendingMode_ = mode;
    pendingAnimated_ = animated;
    if (isViewLoaded() && !startupAnimation_)
        _showMode(mode, animated);
}

void HTAurigaLockOutViewController::_showMode(HTAurigaLockOutMode mode, bool animated)
{
    if (mode == mode_)
        return;
    // Recorded before the animation begins, because completion compares it with pendingMode_ to
    // decide whether to go on.
    mode_ = mode;
    pendingAnimated_ = false;
    if (previousModeView_)
        previousModeView_->removeFromSuperview();
    // The outgoing view stays in the hierarchy for the animation to lead out of;
    // _animationDidFinish removes it.
    previousModeView_ = std::exchange(modeView_, nullptr);
    modeView_ = _newModeViewForMode(mode);
    if (modeView_) {
        modeView_->setFrame(view()->bounds());
        view()->addSubview(modeView_);
        // The car's focus goes to the new message's button.
        if (auto focus = PWFocusSystem::focusSystemForView(*view()))
            focus->setNeedsFocusUpdateInEnvironment(view());
    }
    _updateLayoutWindowHosting();
    auto screen = screenController();
    std::shared_ptr<HTUIAurigaStartupAnimation> animation;
    // Only a lock-out message that was shown is led out of; a car that starts unlocked is set up
    // by its connection.
    if (screen && mode == HTAurigaLockOutModeNone && previousModeView_)
        animation = _newStartupAnimationLeavingLockOut(screen);
    else if (screen && modeView_)
        animation = std::make_shared<HTUIAurigaStartupToLockoutAnimation>(previousModeView_, modeView_, screen);
    // With no screen, or no message to leave or show, both closing steps run directly and in the
    // same order, so the old view is still removed.
    if (!animation) {
        _animationDidFinish();
        _animationDidComplete();
        return;
    }
    // Stored before begin, so that requests from then on are deferred and a completion inside
    // begin finds it to clear. The comparison below then skips the interruption.
    startupAnimation_ = animation;
    animation->addObserver(animationObserver_);
    animation->begin();
    // Unanimated, it jumps to its end at once.
    if (!animated && startupAnimation_ == animation)
        animation->interrupt();
}

std::shared_ptr<HTUIAurigaStartupAnimation>
HTAurigaLockOutViewController::_newStartupAnimationLeavingLockOut(const std::shared_ptr<HTAurigaScreenController>& screen) const
{
    // The car leads into what the phone has in front.
    auto application = HTWorkspaceCurrentApplication();
    // The order decides: an application that supports both full screen and audio gets its own
    // screen. With no application in front, both tests fail and the car goes home.
    if (application && application->supportsAurigaFullScreenForConfiguration(configuration_.get()))
        return std::make_shared<HTUIAurigaStartupToAppAnimation>(HTWorkspaceApplication::entityForApplication(application), previousModeView_,
                                                                 screen);
    if (application && (application->supportsAurigaAudio() || application->isNowPlayingApplication()))
        return std::make_shared<HTUIAurigaStartupToNowPlaying>(nullptr, previousModeView_, screen);
    return std::make_shared<HTUIAurigaStartupToHomeAnimation>(previousModeView_, screen);
}

void HTAurigaLockOutViewController::_animationDidFinish()
{
    if (auto previous = std::exchange(previousModeView_, nullptr)) {
        previous->layer()->removeAllAnimations();
        previous->removeFromSuperview();
    }
    // Drops leftover animations and sets full alpha, so the message ends visible whether its
    // animation ran, was interrupted or never existed.
    if (modeView_) {
        modeView_->layer()->removeAllAnimations();
        modeView_->setAlpha(1);
    }
    // The car's own screens show again once the lock-out has gone.
    if (mode_ == HTAurigaLockOutModeNone)
        _endLayoutWindowHosting();
}

void HTAurigaLockOutViewController::_updateLayoutWindowHosting()
{
    auto manager = HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(configuration_->display());
    // A missing link in this chain gives a null host, which ends current hosting without starting
    // another. An unchanged host stays enabled from one message to the next.
    auto window = manager && manager->screen() ? manager->window() : nullptr;
    auto windowScene = window ? window->_scene() : nullptr;
    auto scene = windowScene ? SHSceneManager::sharedInstance()->sceneWithIdentifier(windowScene->identifier()) : nullptr;
    auto host = scene ? scene->contextHostManager() : nullptr;
    if (host == layoutWindowHostManager_)
        return;
    // Must come before the assignment, since it releases through the stored manager.
    _endLayoutWindowHosting();
    layoutWindowHostManager_ = host;
    if (host)
        host->enableHostingForRequesterPriority(layoutWindowHostRequester_, 0);
}

void HTAurigaLockOutViewController::_endLayoutWindowHosting()
{
    if (auto host = std::exchange(layoutWindowHostManager_, nullptr))
        host->disableHostingForRequester(layoutWindowHostRequester_);
}

void HTAurigaLockOutViewController::_animationDidComplete()
{
    // Emptied first, so that _showMode below can store an animation of its own.
    if (auto animation = std::exchange(startupAnimation_, nullptr))
        animation->removeObserver(animationObserver_);
    if (!inDealloc_ && isViewLoaded() && pendingMode_ != mode_)
        _showMode(pendingMode_, pendingAnimated_);
}

std::shared_ptr<HTAurigaLockOutView> HTAurigaLockOutViewController::_newModeViewForMode(HTAurigaLockOutMode mode) const
{
    // The gap lists match the elements: title and message take one, title, image and message two,
    // a title alone none. HTAurigaLockOutView raises if there are fewer.
    switch (mode) {
    case HTAurigaLockOutModeNoVesper:
        return HTAurigaLockOutView::make(FNRect{}, configuration_, HTAurigaLockOutControllerString("LOCKOUT_VESPER_TTL"), nullptr,
                                         HTAurigaLockOutControllerString(PWDevice::modelSpecificLocalizedStringKeyForKey("LOCKOUT_VESPER_MSG")),
                                         {FNValue(31)});
    case HTAurigaLockOutModeThermal:
        return HTAurigaLockOutView::make(FNRect{}, configuration_, HTAurigaLockOutControllerString("LOCKOUT_THERMAL_TTL"),
                                         PWImage::imageNamedInBundle("CarDisplayThermometer", FNBundle::mainBundle()),
                                         HTAurigaLockOutControllerString(PWDevice::modelSpecificLocalizedStringKeyForKey("LOCKOUT_THERMAL_MSG")),
                                         {FNValue(64), FNValue(34)});
    case HTAurigaLockOutModePasscode:
    case HTAurigaLockOutModeBlocked:
    case HTAurigaLockOutModeSteward:
        return HTAurigaLockOutView::make(FNRect{}, configuration_,
                                         HTAurigaLockOutControllerString(PWDevice::modelSpecificLocalizedStringKeyForKey("LOCKOUT_GENERIC_TTL")),
                                         nullptr, std::nullopt, {});
    // The none mode ends here too; _showMode then has no new view to add.
    default:
        return nullptr;
    }
}
