/*
 * Hosts the now playing screen of a remote view service as a child view controller and reconnects
 * when that service fails. make() starts a request; its reply installs the service, ends the
 * presentation delay and answers those waiting for the screen to become active. A failed request
 * or a termination removes the service and requests it again, at once or after a delay if failures
 * come too close together. Callbacks hold weak references, so none of them keeps the controller
 * alive. The window part at the end draws its own view tree into the layers of its scene.
 */
#include "car/HTAurigaNowPlayingController.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNDate.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "compositing/GXLayerRenderer.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWPress.h"

#include <algorithm>
#include <cmath>

// The callback holds the returned token only weakly, so the caller has to keep it: dropping the
// token discards the reply just as cancel() does.
std::shared_ptr<FNCancellable> HTAurigaNowPlayingService::requestViewControllerFromServiceWithBundleIdentifierConnectionHandler(
    const std::string& className, const std::string& serviceBundleIdentifier, ConnectionHandler handler)
{
    auto cancel = std::make_shared<FNCancellable>();
    std::weak_ptr<FNCancellable> weakCancel = cancel;
    HTSUIRemoteViewService::sharedInstance()->requestViewControllerWithServiceClass(
        serviceBundleIdentifier, className,
        [weakCancel, handler = std::move(handler), className, serviceBundleIdentifier](auto remote) {
            auto request = weakCancel.lock();
            if (!request || request->isCancelled())
                return;
            // The handler receives either a service and no error, or null and an error, so testing
            // the service is enough.
            if (!remote) {
                handler(nullptr, FNError{"HTSUIRemoteViewService", 1,
                                         FNFormat("%@ offers no %@", serviceBundleIdentifier, className)});
                return;
            }
            handler(HTAurigaNowPlayingService::withRemote(remote), std::nullopt);
        });
    return cancel;
}

HTAurigaNowPlayingService::HTAurigaNowPlayingService(std::shared_ptr<HTSUIRemoteViewController> remote)
    : remote_(std::move(remote))
{
}

std::shared_ptr<HTAurigaNowPlayingService> HTAurigaNowPlayingService::withRemote(std::shared_ptr<HTSUIRemoteViewController> remote)
{
    auto service = std::make_shared<HTAurigaNowPlayingService>(std::move(remote));
    // The service owns the remote, and the remote holds this handler; a strong capture would close
    // a cycle. This is also why the handler is set here and not in the constructor, where no weak
    // pointer to the service can be had yet.
    std::weak_ptr<HTAurigaNowPlayingService> weakService = service;
    service->remote_->setTerminationHandler([weakService](const std::optional<FNError>& error) {
        if (auto service = weakService.lock())
            service->viewServiceDidTerminateWithError(error.value_or(FNError{"HTSUIRemoteViewService", 0, "dismissed"}));
    });
    return service;
}

void HTAurigaNowPlayingService::switchToState(const HTSUICarDisplayNowPlayingStateContext& context)
{
    remote_->handleMessage("switchToState", FNValue::dictionary({{"state", context.stateName},
                                                                 {"bundleIdentifier", context.bundleIdentifier}}));
}

void HTAurigaNowPlayingService::viewServiceDidTerminateWithError(const FNError& error)
{
    // The service passes itself along so that the delegate can tell a report from the current
    // service from one by a service it has replaced.
    if (auto delegate = delegate_.lock())
        delegate->nowPlayingServiceDidTerminateWithError(this, error);
}

void HTAurigaNowPlayingService::disconnect()
{
    // Clearing the handler first keeps a deliberate disconnect from being reported as a
    // termination.
    remote_->setTerminationHandler(nullptr);
    delegate_.reset();
}

void HTAurigaNowPlayingService::loadView()
{
    // A remote without a content view gets an empty one, so the controller that embeds this
    // service has a view to add.
    setView(remote_->contentView() ? remote_->contentView() : std::make_shared<PWView>(FNRect{}));
}

std::shared_ptr<HTAurigaNowPlayingController> HTAurigaNowPlayingController::make()
{
    auto controller = std::make_shared<HTAurigaNowPlayingController>();
    // _reconnect() needs shared_from_this(), which works only once make_shared has returned, so
    // connecting cannot move into the constructor.
    controller->_reconnect();
    return controller;
}

HTAurigaNowPlayingController::HTAurigaNowPlayingController() = default;

HTAurigaNowPlayingController::~HTAurigaNowPlayingController()
{
    // Blocks still waiting are answered with false so that none is left without a reply. Nothing
    // in this destructor may use weakSelf(), as the object no longer has an owner.
    _notifyActive(false);
    if (cancelRequest_)
        cancelRequest_->cancel();
    PWViewControllerEndDelayingPresentation(this);
    if (service_) {
        service_->setDelegate({});
        service_->disconnect();
    }
}

std::weak_ptr<HTAurigaNowPlayingController> HTAurigaNowPlayingController::weakSelf()
{
    return std::static_pointer_cast<HTAurigaNowPlayingController>(shared_from_this());
}

// Worked out from the view tree instead of a flag: a service that is set but whose view is not yet
// a subview counts as inactive. The loaded tests come first so that asking does not load a view
// and viewIfLoaded() is not null when dereferenced.
bool HTAurigaNowPlayingController::isActive() const
{
    if (!service_ || !service_->isViewLoaded() || !isViewLoaded())
        return false;
    const auto& subviews = viewIfLoaded()->subviews();
    return std::find(subviews.begin(), subviews.end(), service_->view()) != subviews.end();
}

void HTAurigaNowPlayingController::loadView()
{
    auto root = std::make_shared<PWView>(FNRect{});
    root->setClipsToBounds(true);
    setView(root);
}

void HTAurigaNowPlayingController::switchToState(const HTSUICarDisplayNowPlayingStateContext& context)
{
    if (context_ && *context_ == context)
        return;
    // Stored even while no service is connected; _switchToService sends it to the next one. An
    // empty state name is remembered but not sent from here.
    context_ = context;
    if (!context.stateName.empty() && service_)
        service_->switchToState(context);
}

void HTAurigaNowPlayingController::_reconnect()
{
    // A request still pending has an open presentation delay of its own. Both are ended before new
    // ones start, so that one delay stays paired with one request.
    if (cancelRequest_) {
        std::exchange(cancelRequest_, nullptr)->cancel();
        PWViewControllerEndDelayingPresentation(this);
    }
    // Running into the timeout only writes a log line; the request goes on, and a late reply is
    // still accepted.
    PWViewControllerBeginDelayingPresentation(weakSelf().lock(), kPresentationDelayTimeout, [] {
        FNLog("Delayed presentation timed out [%@ -> %@].", HTAurigaNowPlayingService::kServiceBundleIdentifier,
              HTAurigaNowPlayingService::kViewControllerClassName);
    });
    auto weak = weakSelf();
    cancelRequest_ = HTAurigaNowPlayingService::requestViewControllerFromServiceWithBundleIdentifierConnectionHandler(
        HTAurigaNowPlayingService::kViewControllerClassName, HTAurigaNowPlayingService::kServiceBundleIdentifier,
        [weak](std::shared_ptr<HTAurigaNowPlayingService> service, std::optional<FNError> error) {
            auto controller = weak.lock();
            if (!controller)
                return;
            // Cleared before anything else, because the failure path below can call _reconnect()
            // straight away. That call would otherwise cancel this finished request, and clearing
            // later would wipe out the new one.
            controller->cancelRequest_ = nullptr;
            if (service) {
                // The view is in place before the delay ends and before waiters hear true, so a
                // waiter finds isActive() in its final state.
                controller->_switchToService(service);
                PWViewControllerEndDelayingPresentation(controller.get());
                controller->_notifyActive(true);
                return;
            }
            FNLog("%s - vc request failed [%@ -> %@]: %@", "HTAurigaNowPlayingController::_reconnect",
                  HTAurigaNowPlayingService::kServiceBundleIdentifier, HTAurigaNowPlayingService::kViewControllerClassName,
                  error ? error->description : std::string());
            // Has to come before _noteServiceFailure(), which may begin a new delay for the next
            // request; ending afterwards would end that one instead.
            PWViewControllerEndDelayingPresentation(controller.get());
            controller->_noteServiceFailure();
        });
}

void HTAurigaNowPlayingController::_switchToService(const std::shared_ptr<HTAurigaNowPlayingService>& service)
{
    // Sampled before service_ changes and compared at the end, so the handler hears only of a net
    // change. Replacing one visible service with another goes from true to true and stays silent;
    // passing null goes from true to false.
    const bool wasActive = isActive();
    auto old = std::exchange(service_, service);
    if (service_)
        service_->setDelegate(std::static_pointer_cast<HTAurigaNowPlayingController>(shared_from_this()));
    if (old) {
        // Takes the old child out in the order view controller containment expects: told it is
        // leaving, view removed, then parent link cut, all inside one appearance transition.
        // disconnect() comes last.
        old->beginAppearanceTransition(false, false);
        old->willMoveToParentViewController(nullptr);
        old->setDelegate({});
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        old->removeFromParentViewController();
        old->endAppearanceTransition();
        old->disconnect();
    }
    if (service_) {
        // A newly connected service knows nothing of earlier calls, so the remembered state is
        // sent again before its view is attached.
        if (context_)
            service_->switchToState(*context_);
        service_->beginAppearanceTransition(true, false);
        // The child is added before its view, and didMoveToParentViewController follows once the
        // view is in the tree.
        addChildViewController(service_);
        auto content = service_->view();
        content->setBackgroundColor(PWColor::blackColor());
        content->setFrame(view()->bounds());
        view()->addSubview(content);
        service_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
        service_->endAppearanceTransition();
    }
    if (const bool active = isActive(); active != wasActive && activeDidChangeHandler_)
        activeDidChangeHandler_(active);
}

void HTAurigaNowPlayingController::nowPlayingServiceDidTerminateWithError(HTAurigaNowPlayingService* service,
                                                                         const FNError& error)
{
    // A late report from a replaced service would otherwise tear down the current one and count as
    // its failure.
    if (!service || service != service_.get())
        return;
    FNLog("%s - vc didTerminateWithError: %@", "HTAurigaNowPlayingController::nowPlayingServiceDidTerminateWithError",
          error.description);
    _noteServiceFailure();
}

// Suppose the limit were 3. Failures 1 and 2 reconnect at once. Failure 3 is delayed if the last
// attempt lies within kThrottleWindow; the count stays, so failure 4 is tested the same way. If
// the last attempt is older, the count restarts at 1 and reconnection is immediate. A successful
// connection does not reset the count.
void HTAurigaNowPlayingController::_noteServiceFailure()
{
    // Must come first: _reconnectStep() does nothing while service_ is set.
    _switchToService(nullptr);
    const double now = FNDate::now().timeIntervalSinceReferenceDate;
    ++reactivateAttempt_;
    if (reactivateAttempt_ >= kAttemptsBeforeThrottling) {
        // The times are wall clock readings, so the difference can be negative if the clock is set
        // back; the absolute value treats a jump in either direction alike.
        if (std::fabs(now - lastReactivationAttempt_) <= kThrottleWindow) {
            FNLog("car now playing service terminated unexpectedly; throttling reconnection (%lu).",
                  static_cast<unsigned long>(reactivateAttempt_));
            auto weak = weakSelf();
            FNQueue::main()->asyncAfter(kThrottledReconnectDelay, [weak] {
                // Reads the time when the block fires, not when it was queued, since the next
                // failure is measured from the actual attempt.
                if (auto controller = weak.lock())
                    controller->_reconnectStep(FNDate::now().timeIntervalSinceReferenceDate);
            });
            return;
        }
        reactivateAttempt_ = 1;
    }
    FNLog("car now playing service terminated unexpectedly; attempting to reconnect immediately (%lu).",
          static_cast<unsigned long>(reactivateAttempt_));
    _reconnectStep(now);
}

void HTAurigaNowPlayingController::_reconnectStep(double time)
{
    // A service may have connected while a delayed step was waiting, in which case there is
    // nothing left to do.
    if (service_)
        return;
    lastReactivationAttempt_ = time;
    _reconnect();
}

// Calls the block at once if active. Otherwise it is answered one time: true when a service
// connects, false at the timeout or when the controller is destroyed. A failed request does not
// answer it, so the wait carries on through reconnects.
void HTAurigaNowPlayingController::notifyWhenActiveWithTimeout(std::function<void(bool)> block, double timeout)
{
    if (isActive()) {
        block(true);
        return;
    }
    // std::function objects cannot be compared with each other, so the shared pointer serves as
    // the waiter's identity when the timeout looks it up.
    auto waiter = std::make_shared<std::function<void(bool)>>(std::move(block));
    notifyBlocks_.push_back(waiter);
    auto weak = weakSelf();
    std::weak_ptr<std::function<void(bool)>> weakWaiter = waiter;
    // A zero or negative timeout does not mean waiting forever: the block is answered by the next
    // turn of the main queue that runs this. The waiter is captured weakly, so once it has been
    // answered and freed the timer finds nothing.
    FNQueue::main()->asyncAfter(timeout > 0 ? timeout : 0, [weak, weakWaiter] {
        auto controller = weak.lock();
        auto block = weakWaiter.lock();
        if (controller && block)
            controller->_notifyTimedOut(block);
    });
}

void HTAurigaNowPlayingController::_notifyActive(bool active)
{
    // The list is emptied before any block runs, so a block that registers a new waiter does not
    // alter the vector being walked, and that waiter is kept for the next notification.
    auto waiters = std::exchange(notifyBlocks_, {});
    for (const auto& waiter : waiters)
        (*waiter)(active);
}

void HTAurigaNowPlayingController::_notifyTimedOut(const std::shared_ptr<std::function<void(bool)>>& block)
{
    auto found = std::find(notifyBlocks_.begin(), notifyBlocks_.end(), block);
    // Not in the list means that _notifyActive has already taken this waiter, and calling it again
    // would answer it twice.
    if (found == notifyBlocks_.end())
        return;
    // Erased before the call, so the block may register again without disturbing the search
    // result. The caller's strong reference keeps the function alive after the erase.
    notifyBlocks_.erase(found);
    (*block)(false);
}

std::shared_ptr<SHSceneContextHostManager> HTAurigaNowPlayingWindow::contextHostManager() const
{
    // Looks the scene up by identifier in the manager instead of using the window's own scene
    // object; the result is null if the window has no scene or the manager does not know it.
    auto scene = _scene() ? SHSceneManager::sharedInstance()->sceneWithIdentifier(_scene()->identifier()) : nullptr;
    return scene ? scene->contextHostManager() : nullptr;
}

void HTAurigaNowPlayingWindow::_publishContentsToScene()
{
    auto scene = _scene() ? SHSceneManager::sharedInstance()->sceneWithIdentifier(_scene()->identifier()) : nullptr;
    if (!scene || !scene->isValid())
        return;
    // Pending layout is carried out first, or the picture would show old frames.
    layoutIfNeeded();
    // Drawn as the scene shows it, even while the window itself is off the display.
    auto node = PWViewRenderNode(std::static_pointer_cast<PWView>(shared_from_this()));
    // These changes touch the render node only; the window keeps its own hidden flag, transform
    // and position.
    node.hidden = false;
    node.transform = FNAffineTransform::identity();
    // Centres the node on its own size, so the window's place on the screen does not shift the
    // drawing: bounds of 800 by 480 give a centre of 400, 240.
    node.center = {bounds().size.width / 2, bounds().size.height / 2};
    const double scale = screen() ? screen()->scale() : 1.0;
    auto image = GXLayerRenderer::renderImage(node, scale);
    auto pixels = image ? TZBitmap::createWithImage(*image) : nullptr;
    // If rendering yields no image, pixels is null and is still passed on for this context.
    scene->layerManager()->simulateContentsForContextID(kContentContextID, scene->settings()->frame(), std::move(pixels));
}
