/*
 * Hosts a widget whose view controller comes from an app extension over a connection, and
 * connects, shows, updates, resizes and disconnects it. Work passes through three suspendable
 * queues, for connecting, disconnecting and calls to the remote side; their blocks run on the main
 * queue and learn only then whether their queue is valid. The remote view is inserted hidden and
 * shown after its appearance has begun or the wait for it has timed out. A severing is complete
 * when the remote controller reports its end. The request state and the requesting and
 * disconnecting flags keep overlapping operations apart.
 */
#include "notificationcenter/_HTWidgetViewControllerOutOfProcess.h"

#include "core/HTCommon.h"
#include "core/HTDefaults.h"
#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNClock.h"
#include "foundation/FNExtension.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimedSemaphore.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "notificationcenter/_HTBrokenWidgetView.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWView.h"

#include <algorithm>
#include <cmath>

namespace {

const char* htWidgetHostYesNo(bool flag)
{
    return flag ? "YES" : "NO";
}

// The switch has no default, so a state outside the four names falls through to "[Unknown]"
// instead of failing.
std::string htWidgetHostAppearStateName(PWAppearanceState state)
{
    switch (state) {
    case PWAppearanceState::Disappeared:
        return "Disappeared";
    case PWAppearanceState::Appearing:
        return "Appearing";
    case PWAppearanceState::Appeared:
        return "Appeared";
    case PWAppearanceState::Disappearing:
        return "Disappearing";
    }
    return "[Unknown]";
}

} // namespace

// Suspensions nest: with a count of 2 the first resume leaves 1 and releases nothing, the second
// reaches 0 and hands the held blocks to the main queue in the order they came. A resume without a
// matching suspend leaves the count at 0.
void _HTWidgetRequestQueue::resume()
{
    if (suspensions_ > 0)
        --suspensions_;
    if (suspensions_ > 0)
        return;
    // The list is emptied before the blocks are handed on, so a block enqueued later can't be
    // released twice. The blocks run in a later main-queue turn, so code that follows a resume can
    // still change the queue's validity before they look at it.
    auto held = std::move(held_);
    held_.clear();
    for (auto& block : held)
        FNQueue::main()->async(std::move(block));
}

// The flag changes between a balanced suspend and resume, so the count ends where it began. If a
// connection in progress holds the queue, the count goes 1, 2, 1 and the waiting blocks stay held
// until that connection is settled.
void _HTWidgetRequestQueue::validate()
{
    suspend();
    valid_ = true;
    resume();
}

// With heldSuspended true the caller gives up a suspension it already owns: a count of 1 drops to
// 0 and the held blocks are released, to run refused. With false the count is unchanged, and
// blocks held for someone else keep waiting.
void _HTWidgetRequestQueue::invalidate(bool heldSuspended)
{
    if (!heldSuspended)
        suspend();
    valid_ = false;
    resume();
}

// Even on a queue that isn't suspended a block never runs inside this call. Callers rely on that
// and go on changing state after enqueueing, as when a disconnection invalidates the request queue
// last.
void _HTWidgetRequestQueue::enqueue(std::function<void()> block)
{
    if (suspensions_ > 0)
        held_.push_back(std::move(block));
    else
        FNQueue::main()->async(std::move(block));
}

_HTWidgetViewControllerOutOfProcess::_HTWidgetViewControllerOutOfProcess(std::string widgetIdentifier,
                                                                         std::optional<std::string> bundlePath)
    : HTWidgetViewController(std::move(widgetIdentifier), std::move(bundlePath)),
      proxyConnectionQueue_(std::make_shared<_HTWidgetRequestQueue>("com.varnel.notificationcenter.widgetviewcontroller.proxyconnectionqueue")),
      proxyDisconnectionQueue_(
          std::make_shared<_HTWidgetRequestQueue>("com.varnel.notificationcenter.widgetviewcontroller.proxydisconnectionqueue")),
      proxyRequestQueue_(std::make_shared<_HTWidgetRequestQueue>("com.varnel.notificationcenter.widgetviewcontroller.proxyrequestqueue"))
{
    // No connection yet.
    proxyRequestQueue_->invalidate();
    snapshottingEnabled_ = HTDefaults::localDefaults()->notificationCenterDefaults()->isWidgetSnapshottingEnabled();
    setAppBundleID(_HTWidgetContainingBundleIdentifier(this->widgetIdentifier()));
    // The qualified call skips this class's own setHasContent, which would synchronize the cached
    // state and schedule a message to the delegate. While the constructor runs, no shared pointer
    // owns the object yet, so weak references to it can't be handed out.
    HTWidgetViewController::setHasContent(_effectiveHasContent());
}

// Cuts the last dot-separated component: "com.example.app.widget" gives "com.example.app". An
// identifier with no dot, or whose only dot comes first, as in ".widget", is returned whole so
// that the result isn't empty.
std::string _HTWidgetContainingBundleIdentifier(const std::string& widgetIdentifier)
{
    const auto dot = widgetIdentifier.rfind('.');
    return dot == std::string::npos || dot == 0 ? widgetIdentifier : widgetIdentifier.substr(0, dot);
}

_HTWidgetViewControllerOutOfProcess::~_HTWidgetViewControllerOutOfProcess()
{
    if (disconnectionTimer_)
        disconnectionTimer_->cancel();
    // By now weak references to the host no longer lock, so blocks still queued can't reach it.
    // Invalidating the queues makes the blocks that do run take their refused path and answer
    // their completions with false.
    proxyConnectionQueue_->invalidate();
    proxyDisconnectionQueue_->invalidate();
    proxyRequestQueue_->invalidate();
    // The blocks of open transactions find no host any more and fall back on the request queue
    // they captured. As it has just been invalidated, their completions get false when they run.
    auto transactions = std::move(openAppearanceTransactions_);
    for (auto& entry : transactions)
        entry.second();
    if (auto completion = std::move(activeAppearanceTransitionCompletion_))
        completion(false);
    if (remoteViewController_) {
        // Validity is withdrawn before disconnecting, as on the other severing paths, so that code
        // set off by the disconnect doesn't meet a controller still marked valid.
        remoteViewController_->_setValid(false);
        remoteViewController_->disconnect();
    }
}

// Needs a shared pointer that already owns the object, so it can't be used from the constructor or
// the destructor.
std::shared_ptr<_HTWidgetViewControllerOutOfProcess> _HTWidgetViewControllerOutOfProcess::self()
{
    return std::static_pointer_cast<_HTWidgetViewControllerOutOfProcess>(shared_from_this());
}

// Callers format the message before the setting is looked at, so trace arguments are evaluated
// even with logging off and must not have side effects.
void _HTWidgetViewControllerOutOfProcess::_trace(const std::string& message) const
{
    if (HTDefaults::localDefaults()->notificationCenterDefaults()->isWidgetLoggingEnabled())
        FNLogDebug("HTWidgetLog(%@): %@", widgetIdentifier(), message);
}

std::string _HTWidgetViewControllerOutOfProcess::description() const
{
    return FNFormat("<%@: %p; widgetIdentifier = %@; _remoteViewController = %@; _contentProvidingView = %@>",
                    std::string("_HTWidgetViewControllerOutOfProcess"), static_cast<const void*>(this), widgetIdentifier(),
                    remoteViewController_ ? remoteViewController_->description() : std::string("(null)"),
                    contentProvidingView_ ? contentProvidingView_->description() : std::string("(null)"));
}

// Requests

void _HTWidgetViewControllerOutOfProcess::_enqueueRequest(const std::shared_ptr<_HTWidgetRequestQueue>& queue, Request request,
                                                          const std::string& description)
{
    // With no request there is nothing that could be told of a refusal, so the call is logged and
    // dropped. A completion captured elsewhere doesn't hear of it.
    if (!request || !queue) {
        HTFLog("Wrapped request is 'nil' (request:%@, queue:%@, description:%@)", std::string(request ? "<block>" : "(null)"),
               queue ? queue->label() : std::string("(null)"), description);
        return;
    }
    auto weak = weakSelf();
    // A block waiting in its queue keeps the queue only weakly: a queue never resumed would
    // otherwise keep itself.
    std::weak_ptr<_HTWidgetRequestQueue> weakQueue = queue;
    // The label is copied into the block so that the trace can still name a queue that has gone by
    // the time the block runs.
    queue->enqueue([weak, weakQueue, label = queue->label(), request = std::move(request), description] {
        auto held = weakQueue.lock();
        // Validity is read when the block runs, not when it was enqueued. A request made while
        // connecting enters an invalid, suspended queue and still gets true if the connection
        // succeeds; one enqueued on a valid queue gets false if a disconnection comes first.
        const bool valid = held && held->isValid();
        if (!valid) {
            if (auto self = weak.lock())
                self->_trace(FNFormat("Queue is no longer valid (request:%@, queue:%@, description:%@)", std::string("<block>"), label,
                                      description));
        }
        // The request runs in either case, with false for an invalid or vanished queue. Requests
        // must therefore test the flag before touching the remote side, and use the false case to
        // answer their completion.
        request(valid);
    });
}

void _HTWidgetViewControllerOutOfProcess::_enqueueRemoteServiceRequest(Request request, const std::string& description)
{
    _enqueueRequest(proxyRequestQueue_, std::move(request), description);
}

void _HTWidgetViewControllerOutOfProcess::setRequestState(int state)
{
    const int previous = requestState();
    HTWidgetViewController::setRequestState(state);
    if (previous != state)
        _trace(FNFormat("Updated request state from '%@' to '%@'", HTStringFromWidgetRequestState(previous),
                        HTStringFromWidgetRequestState(state)));
}

// Clears the state only if the finishing operation still owns it. If a disconnection replaced
// Connecting with Disconnecting, the end of the connection attempt leaves Disconnecting in place.
void _HTWidgetViewControllerOutOfProcess::_endRequestState(int state)
{
    if (requestState() == state)
        setRequestState(HTWidgetRequestStateNone);
}

void _HTWidgetViewControllerOutOfProcess::_setRequestingRemoteViewController(bool flag)
{
    if (requestingRemoteViewController_ == flag)
        return;
    requestingRemoteViewController_ = flag;
    _trace(FNFormat("Updating '_requestingRemoteViewController' (%@)", std::string(htWidgetHostYesNo(flag))));
}

// Connecting

bool _HTWidgetViewControllerOutOfProcess::_canRequestRemoteViewController(std::string* reason) const
{
    // The reason is written only when the answer is false. Blacklisting comes first, and it lasts
    // until handleReconnectionRequest() lifts it.
    if (blacklisted_)
        *reason = "Remote view controller is blacklisted";
    else if (_remoteViewControllerIsValid())
        *reason = "Remote view controller is already valid";
    else if (requestingRemoteViewController_)
        *reason = "Already requesting remote view controller";
    else
        return true;
    return false;
}

void _HTWidgetViewControllerOutOfProcess::connectRemoteViewControllerWithCompletionHandler(const Completion& completion)
{
    // While the timer is pending nothing has been severed yet, so cancelling it is enough to keep
    // the connection. This costs no new round trip to the extension.
    if (disconnectionTimer_) {
        _trace("Connection requested with pending disconnection - invalidating disconnection timer");
        setRequestState(HTWidgetRequestStateConnecting);
        _invalidateDisconnectionTimer();
        // Scheduling the disconnection had invalidated the request queue. Without this step, later
        // calls to the remote side would be refused although the connection lives on.
        proxyRequestQueue_->validate();
        // The answer can be false even here: a disconnection may have been scheduled while the
        // extension was still answering, when there was no valid controller yet.
        _HTWidgetHostCall(completion, _remoteViewControllerIsValid());
        _endRequestState(HTWidgetRequestStateConnecting);
        return;
    }
    std::string reason;
    // A valid controller is let through because it only needs the request queue validated again,
    // while _canRequestRemoteViewController() would refuse it as already connected.
    if (!_remoteViewControllerIsValid() && !_canRequestRemoteViewController(&reason)) {
        _trace(FNFormat("Can't request remote view controller: %@", reason));
        _HTWidgetHostCall(completion, false);
        return;
    }
    _trace("Will request remote view controller");
    setRequestState(HTWidgetRequestStateConnecting);
    auto weak = weakSelf();
    // The request queue becomes valid before the completion runs, so calls to the remote side made
    // from the completion are accepted. The Connecting state ends afterwards, and only if the
    // completion didn't start something that replaced it.
    auto finish = [weak, completion](bool connected) {
        auto self = weak.lock();
        if (self && connected)
            self->proxyRequestQueue_->validate();
        _HTWidgetHostCall(completion, connected && self);
        if (self)
            self->_endRequestState(HTWidgetRequestStateConnecting);
    };
    if (_remoteViewControllerIsValid()) {
        _trace("Already have a valid remote view controller");
        finish(true);
        return;
    }
    _requestRemoteViewController(finish);
}

void _HTWidgetViewControllerOutOfProcess::_requestRemoteViewController(const Completion& completion)
{
    std::string reason;
    if (!_canRequestRemoteViewController(&reason)) {
        _trace(FNFormat("Can't request remote view controller: %@", reason));
        _HTWidgetHostCall(completion, false);
        return;
    }
    auto delegate = this->delegate();
    // The extension is found through the delegate, so a host without a delegate can't connect and
    // answers false.
    auto extension = delegate ? delegate->extensionForWidget(self()) : nullptr;
    if (!extension) {
        _trace(FNFormat("No service found for identifier (%@)", widgetIdentifier()));
        _HTWidgetHostCall(completion, false);
        return;
    }
    _trace(FNFormat("Will request remote view controller from extension %@", extension->nc_description()));
    // Set before the asynchronous part begins, so a second request arriving before the answer is
    // refused. It also lets a disconnection be asked for while there is no controller yet.
    _setRequestingRemoteViewController(true);
    // Remote-service requests made meanwhile wait for the outcome.
    auto requestQueue = proxyRequestQueue_;
    requestQueue->suspend();
    // Every path below must end in exactly one call of this block: it carries both the resume that
    // balances the suspension above and the caller's answer. It owns the queue, so the resume also
    // works after the host has gone.
    auto handedOn = [requestQueue, completion](bool connected) {
        // Resuming first is harmless because released blocks run in a later main-queue turn. On
        // success the completion validates the queue right away, so the requests that waited find
        // it valid.
        requestQueue->resume();
        _HTWidgetHostCall(completion, connected);
    };
    auto weak = weakSelf();
    _enqueueRequest(
        proxyConnectionQueue_,
        [weak, extension, handedOn](bool valid) {
            auto self = weak.lock();
            if (!self) {
                handedOn(false);
                return;
            }
            // The state is tested again because time has passed since the request was enqueued.
            // Clearing the requesting flag before the answer lets the caller try again from its
            // completion.
            if (!valid || self->disconnectingRemoteViewController_) {
                if (valid)
                    self->_trace("Since there was a subsequent disconnection request, dropping remote view controller request");
                self->_setRequestingRemoteViewController(false);
                handedOn(false);
                return;
            }
            // No disconnection may run while the extension answers.
            auto disconnectionQueue = self->proxyDisconnectionQueue_;
            // This suspension is matched by a resume on each path through the extension's handler
            // below. A disconnection already handed to the main queue isn't stopped by it;
            // _handleConnection() severs the connection on arrival in that case.
            disconnectionQueue->suspend();
            self->_trace("Establishing remote view controller connection...");
            const FNEdgeInsets margins = self->_marginInsets();
            // The margins travel as text in the order top, left, bottom, right. With top 4, left
            // 8.5 and right 0 the text is "{4, 8.5, b, 0}", where b is the fixed bottom inset set
            // by _marginInsets().
            const FNValue item = FNValue::dictionary(
                {{"NZExtensionItemUserInfoDefaultMarginsKey",
                  FNValue(FNFormat("{%g, %g, %g, %g}", margins.top, margins.left, margins.bottom, margins.right))}});
            extension->instantiateViewControllerWithInputItems(
                {item}, [weak, handedOn, disconnectionQueue](const std::string& requestIdentifier,
                                                             const std::shared_ptr<FNExtensionConnection>& connection,
                                                             const std::optional<FNError>& error) {
                    // The handler makes no assumption about the thread it is called on: host state
                    // is touched only after the hop to the main queue.
                    FNQueue::main()->async([weak, handedOn, disconnectionQueue, requestIdentifier, connection, error] {
                        auto self = weak.lock();
                        if (!self) {
                            // Without a host nobody would own the connection, so it is closed
                            // here. Both queues are still released and the caller still gets an
                            // answer.
                            if (connection)
                                connection->disconnect();
                            disconnectionQueue->resume();
                            handedOn(false);
                            return;
                        }
                        self->_trace("Extension called handler");
                        // The answer goes through the connection queue a second time. If that
                        // queue is held for a severing, the new connection waits until the old one
                        // is finished, and its validity is read afresh.
                        self->_enqueueRequest(
                            self->proxyConnectionQueue_,
                            [weak, handedOn, disconnectionQueue, requestIdentifier, connection, error](bool valid) {
                                if (auto host = weak.lock())
                                    host->_handleConnection(requestIdentifier, connection, error, valid, handedOn);
                                else {
                                    if (connection)
                                        connection->disconnect();
                                    handedOn(false);
                                }
                                // Also when the disconnection queue was replaced meanwhile: whoever
                                // suspends a queue resumes it.
                                disconnectionQueue->resume();
                            },
                            "Handling connection for remote view controller");
                    });
                });
        },
        "Requesting remote view controller");
}

// Settles what the extension answered: a refused queue closes the connection, a good connection
// becomes the remote controller, and an error is traced. Each way clears the requesting flag
// before the completion, so that the completion may start a new request.
void _HTWidgetViewControllerOutOfProcess::_handleConnection(const std::string& requestIdentifier,
                                                            const std::shared_ptr<FNExtensionConnection>& connection,
                                                            const std::optional<FNError>& error, bool valid, const Completion& completion)
{
    _trace("Handling new connection");
    // Kept from the first moment, because ending the connection later requires it: the extension
    // request is cancelled by this identifier.
    extensionRequest_ = requestIdentifier;
    if (!valid) {
        // The host is going: the connection is not wanted.
        if (connection)
            connection->disconnect();
        _setRequestingRemoteViewController(false);
        _HTWidgetHostCall(completion, false);
        return;
    }
    if (!error && connection) {
        if (!extensionRequest_)
            FNRaiseInternalInconsistency("Extension request is nil");
        _trace("Established remote view controller connection");
        auto controller = _HTWidgetRemoteViewController::make(connection);
        // The controller is installed before it is marked valid and given its host. Installing it
        // also retires a previous one, together with its view.
        _setRemoteViewController(controller);
        controller->setInheritsSecurity(true);
        controller->_setValid(true);
        controller->setManagingHost(self());
        controller->_setWidgetIdentifier(widgetIdentifier());
        controller->setServiceViewShouldShareTouchesWithHost(true);
        // The delegate hears in a later main-queue turn, after the requesting flag has been
        // cleared and the completion below has been called.
        _tellDelegateLater([](HTWidgetViewControllerDelegate& delegate, const std::shared_ptr<HTWidgetViewController>& widget) {
            delegate.remoteViewControllerDidConnectForWidget(widget);
        });
        if (disconnectingRemoteViewController_ && remoteViewControllerDisconnectionHandler_) {
            // A disconnection came while the extension was still answering: sever what came.
            controller->_setValid(false);
            // Records that the host owns one suspension of the connection queue. The end of the
            // controller, handled in _finishDisconnectingRemoteViewControllerWithError(), gives it
            // back, and until then no new connection is handled.
            connectionQueueHeldForDisconnection_ = true;
            proxyConnectionQueue_->suspend();
            controller->disconnect();
        }
    } else if (error) {
        auto delegate = this->delegate();
        auto extension = delegate ? delegate->extensionForWidget(self()) : nullptr;
        _trace(FNFormat("Unable to load widget view controller with service (%@): %@",
                        extension ? extension->identifier() : std::string("(null)"), error->description));
        // A disconnection was waiting for a connection that now never comes. Nothing is left to
        // sever, so it counts as done and its handler gets true.
        if (disconnectingRemoteViewController_) {
            disconnectingRemoteViewController_ = false;
            if (auto handler = std::move(remoteViewControllerDisconnectionHandler_))
                handler(true);
        }
    }
    _setRequestingRemoteViewController(false);
    _HTWidgetHostCall(completion, _remoteViewControllerIsValid());
}

// Replaces the child controller, or removes it when given null. The old one goes in containment
// order: announce the move, begin its disappearance, remove the view, end the transition, leave
// the parent. Passing the current controller changes nothing.
void _HTWidgetViewControllerOutOfProcess::_setRemoteViewController(const std::shared_ptr<_HTWidgetRemoteViewController>& controller)
{
    if (controller == remoteViewController_)
        return;
    if (auto old = remoteViewController_) {
        old->willMoveToParentViewController(nullptr);
        // Visibility has to be read before the view is taken out. The content view is cleared
        // along with it, so no later check takes a removed view for the one on screen.
        const bool wasVisible = _isRemoteViewVisible();
        _beginRemoteViewControllerAppearanceTransitionIfNecessary(false, false, nullptr);
        if (auto view = old->viewIfLoaded()) {
            view->removeFromSuperview();
            if (wasVisible || contentProvidingView_ == view)
                contentProvidingView_ = nullptr;
        }
        _endRemoteViewControllerAppearanceTransitionIfNecessaryWithCompletion(nullptr);
        old->removeFromParentViewController();
    }
    remoteViewController_ = controller;
    if (controller) {
        // The member is already set at this point, so code called while the child is being added
        // sees the new controller.
        addChildViewController(controller);
        controller->didMoveToParentViewController(self());
    }
}

// Disconnecting

bool _HTWidgetViewControllerOutOfProcess::_canDisconnectRemoteViewController(std::string* reason) const
{
    // A request still in flight counts as something to disconnect: the connection is then severed
    // as it arrives. A second severing is refused while the first is under way.
    if ((_remoteViewControllerIsValid() || requestingRemoteViewController_) && !disconnectingRemoteViewController_)
        return true;
    *reason = _remoteViewControllerIsValid() ? "Already disconnecting remote view controller"
                                             : "Remote view controller isn't valid and no in-flight request ";
    return false;
}

// Waits for the coalescing delay, so that a widget leaving and soon returning keeps its
// connection.
void _HTWidgetViewControllerOutOfProcess::disconnectRemoteViewControllerWithCompletionHandler(const Completion& completion)
{
    _disconnectRemoteViewControllerAndCoalesce(true, completion);
}

// Doesn't wait for the delay. A disconnection still pending on the timer is refused and answers
// false, and this one takes its place.
void _HTWidgetViewControllerOutOfProcess::_disconnectRemoteViewControllerImmediatelyWithCompletionHandler(const Completion& completion)
{
    _disconnectRemoteViewControllerAndCoalesce(false, completion);
}

void _HTWidgetViewControllerOutOfProcess::_disconnectRemoteViewControllerAndCoalesce(bool coalesce, const Completion& completion)
{
    std::string reason;
    bool disconnectNow = false;
    if (coalesce && disconnectionTimer_)
        _trace("Disconnection requested with disconnection pending - ignoring");
    else if (!_canDisconnectRemoteViewController(&reason))
        _trace(FNFormat("Can't disconnect remote view controller: %@", reason));
    else
        disconnectNow = true;
    if (!disconnectNow) {
        // True is answered only if there is nothing to disconnect at all: no timer, no valid
        // controller, no request in flight and no severing under way. A repeated request during
        // the delay gets false, as the first one still has to run.
        const bool alreadyDisconnected = !disconnectionTimer_ && !_remoteViewControllerIsValid() && !requestingRemoteViewController_ &&
                                         !disconnectingRemoteViewController_;
        _HTWidgetHostCall(completion, alreadyDisconnected);
        _endRequestState(HTWidgetRequestStateDisconnecting);
        return;
    }
    setRequestState(HTWidgetRequestStateDisconnecting);
    auto weak = weakSelf();
    if (coalesce) {
        // The timer owns this suspension. It is given back either when the timer fires or in
        // _invalidateDisconnectionTimer(), so the disconnection enqueued below waits for one of
        // the two.
        proxyDisconnectionQueue_->suspend();
        _trace("Disconnection requested - scheduling disconnection timer");
        // The timer object exists only once asyncAfter() has returned, yet its block needs to know
        // it. The shared box is filled afterwards and lets the block say which timer it belongs
        // to.
        auto timer = std::make_shared<std::shared_ptr<FNCancellable>>();
        *timer = FNQueue::main()->asyncAfter(kDisconnectionCoalescingDelay, [weak, timer] {
            if (auto self = weak.lock())
                self->_disconnectionTimerDidFire(*timer);
        });
        disconnectionTimer_ = *timer;
    } else {
        // Must come before the request below is enqueued, because it replaces the disconnection
        // queue. Enqueued earlier, the new request would sit in the old queue and be refused with
        // it.
        _invalidateDisconnectionTimer();
    }
    _enqueueRequest(
        proxyDisconnectionQueue_,
        [weak, completion](bool valid) {
            auto done = [weak, completion](bool disconnected) {
                _HTWidgetHostCall(completion, disconnected);
                if (auto self = weak.lock())
                    self->_endRequestState(HTWidgetRequestStateDisconnecting);
            };
            auto self = weak.lock();
            // Refused when a new connection request cancelled the timer meanwhile: the waiting
            // caller then learns that nothing was disconnected.
            if (valid && self)
                self->_disconnectRemoteViewController(done);
            else
                done(false);
        },
        "Disconnecting remote view controller");
    // Remote-service requests are refused from now on.
    proxyRequestQueue_->invalidate();
}

void _HTWidgetViewControllerOutOfProcess::_disconnectionTimerDidFire(const std::shared_ptr<FNCancellable>& timer)
{
    // A timer that was replaced or cancelled may still have its block on the way. Acting on it
    // would resume a queue on behalf of a different, later timer.
    if (!timer || timer != disconnectionTimer_)
        return;
    disconnectionTimer_ = nullptr;
    proxyDisconnectionQueue_->resume();
}

void _HTWidgetViewControllerOutOfProcess::_invalidateDisconnectionTimer()
{
    if (!disconnectionTimer_)
        return;
    disconnectionTimer_->cancel();
    disconnectionTimer_ = nullptr;
    // The disconnection waiting in the held queue runs refused; later ones go to a fresh queue.
    proxyDisconnectionQueue_->invalidate(true);
    // The old queue keeps its other suspensions. If the extension is still answering, its count is
    // 2: the call above lowers it to 1, and the waiting disconnection runs refused after the
    // extension's path resumes the queue it captured.
    proxyDisconnectionQueue_ = std::make_shared<_HTWidgetRequestQueue>(proxyDisconnectionQueue_->label());
}

void _HTWidgetViewControllerOutOfProcess::_disconnectRemoteViewController(const Completion& completion)
{
    std::string reason;
    // Tested again because the controller may have ended by itself while this request waited for
    // the timer.
    if (!_canDisconnectRemoteViewController(&reason)) {
        _trace(FNFormat("Can't disconnect remote view controller: %@", reason));
        _HTWidgetHostCall(completion, false);
        return;
    }
    disconnectingRemoteViewController_ = true;
    _trace("Severing remote view controller connection...");
    if (auto previous = std::move(remoteViewControllerDisconnectionHandler_)) {
        _trace("Already had a remote view controller disconnection handler");
        previous(false);
    }
    // The completion isn't called here. It waits for the controller to report its end, or for the
    // extension to answer with an error if no controller exists yet.
    remoteViewControllerDisconnectionHandler_ = completion;
    if (!remoteViewController_) {
        // Only a request to the extension is in flight: its connection is severed as it arrives.
        return;
    }
    // The flag and the suspension go together. New connections are held back until the old one has
    // been cleaned up, so the two never share the controller slot.
    connectionQueueHeldForDisconnection_ = true;
    proxyConnectionQueue_->suspend();
    remoteViewController_->_setValid(false);
    remoteViewController_->disconnect();
}

// Receives both ends that were asked for and unexpected ones; they are told apart later by the
// disconnecting flag. A report from a controller that is no longer the current one is ignored.
void _HTWidgetViewControllerOutOfProcess::widgetDidTerminateWithError(const std::shared_ptr<_HTWidgetRemoteViewController>& widget,
                                                                      const std::optional<FNError>& error)
{
    if (!widget || widget != remoteViewController_)
        return;
    // The handler is taken out and cleared, so a further disconnection arriving before the cleanup
    // runs stores its own handler without disturbing this one.
    auto handler = std::move(remoteViewControllerDisconnectionHandler_);
    remoteViewControllerDisconnectionHandler_ = nullptr;
    _finishDisconnectingRemoteViewControllerWithError(error, handler);
}

void _HTWidgetViewControllerOutOfProcess::_finishDisconnectingRemoteViewControllerWithError(const std::optional<FNError>&,
                                                                                           const Completion& completion)
{
    if (!extensionRequest_)
        FNRaiseInternalInconsistency("Extension request is nil");
    auto weak = weakSelf();
    _enqueueRequest(
        proxyDisconnectionQueue_,
        [weak, completion](bool) {
            auto self = weak.lock();
            if (!self) {
                _HTWidgetHostCall(completion, false);
                return;
            }
            self->_trace("Severed remote view controller connection");
            // An insertion may be waiting for the remote view to appear, which can't happen any
            // more. Waking it spares the timeout, and its final check finds that the controller
            // has gone.
            if (self->viewWillAppearSemaphore_)
                self->viewWillAppearSemaphore_->signal();
            if (self->remoteViewController_)
                self->remoteViewController_->_setValid(false);
            self->_setRemoteViewController(nullptr);
            // Updates are limited to one per connection, so the next connection may perform one
            // again.
            self->didUpdate_ = false;
            // Nothing is connected any more, whoever ended it.
            self->proxyRequestQueue_->invalidate();
            if (self->disconnectingRemoteViewController_) {
                // Resumed only if the suspension was made for this severing. Without the flag a
                // resume here could release a suspension that belongs to someone else.
                if (self->connectionQueueHeldForDisconnection_) {
                    self->connectionQueueHeldForDisconnection_ = false;
                    self->proxyConnectionQueue_->resume();
                }
                self->disconnectingRemoteViewController_ = false;
            } else {
                FNLog("Widget with identifier '%@' disconnected unexpectedly", self->widgetIdentifier());
                // The connection state is cleared before the delegate is asked, since a
                // reconnection started from there would otherwise be refused as already requested
                // or be taken for the return from a pending disconnection.
                self->_setRequestingRemoteViewController(false);
                self->_invalidateDisconnectionTimer();
                auto delegate = self->delegate();
                if (delegate && delegate->widgetShouldAttemptReconnectionAfterUnanticipatedDisconnection(self)) {
                    const bool reconnecting = self->_attemptReconnectionAfterUnanticipatedDisconnection();
                    self->disconnectingRemoteViewController_ = false;
                    if (reconnecting) {
                        // The widget is coming back, so the caller is told that it isn't
                        // disconnected. The extension request isn't cancelled on this path; the
                        // next connection stores its own identifier over the old one.
                        _HTWidgetHostCall(completion, false);
                        return;
                    }
                }
                self->disconnectingRemoteViewController_ = false;
            }
            auto delegate = self->delegate();
            // The identifier is used to cancel the request and only then forgotten. A later end
            // without a new connection would meet the check at the top of this method.
            if (auto extension = delegate ? delegate->extensionForWidget(self) : nullptr; extension && self->extensionRequest_)
                extension->cancelExtensionRequestWithIdentifier(*self->extensionRequest_);
            self->extensionRequest_.reset();
            _HTWidgetHostCall(completion, true);
            // A severing asked for while the end was already on its way waits for no other end.
            if (auto pending = std::move(self->remoteViewControllerDisconnectionHandler_))
                pending(true);
        },
        "Handling disconnection for remote view controller");
}

// Allows one reconnection after an unexpected end, but gives up if the previous such end was too
// recent. Returns true if a reconnection was attempted, false if the widget was blacklisted and
// the broken view offered instead.
bool _HTWidgetViewControllerOutOfProcess::_attemptReconnectionAfterUnanticipatedDisconnection()
{
    _trace("Remote view controller disconnected unexpectedly");
    const double now = FNClock::current().uptime();
    bool reconnecting = false;
    // With ends at uptimes 100 and 105 and an interval longer than 5 seconds, the first reconnects
    // and the second blacklists. The first end has nothing to compare with, and a gap of exactly
    // the interval still reconnects.
    if (lastUnanticipatedDisconnectionUptime_ && now - *lastUnanticipatedDisconnectionUptime_ < kUnanticipatedDisconnectionInterval) {
        _trace(FNFormat("Two crashes within interval (%ld) - we're done", static_cast<long>(kUnanticipatedDisconnectionInterval)));
        blacklisted_ = true;
        invalidateCachedSnapshotWithCompletionHandler(nullptr);
        auto broken = _HTBrokenWidgetView::make();
        brokenView_ = broken;
        auto weak = weakSelf();
        std::weak_ptr<_HTBrokenWidgetView> weakBroken = broken;
        // The block adds a tap that asks for a reconnection. It holds view and host weakly: the
        // recognizer belongs to the view, so strong references from its action would keep them
        // alive in a circle.
        _insertContentProvidingSubview(broken, [weak, weakBroken](bool) {
            auto self = weak.lock();
            auto view = weakBroken.lock();
            if (!self || !view)
                return;
            auto tap = std::make_shared<PWTapGestureRecognizer>();
            tap->addTargetAction(self, [weak](const std::shared_ptr<PWGestureRecognizer>&) {
                if (auto host = weak.lock())
                    host->handleReconnectionRequest();
            });
            view->addGestureRecognizer(tap);
        });
    } else {
        _trace("Attempting to reconnect to remote view controller");
        if (auto delegate = this->delegate())
            delegate->attemptReconnectionAfterUnanticipatedDisconnection(self());
        reconnecting = true;
    }
    // Stored in both cases, so after a tap on the broken view another end within the interval
    // blacklists the widget again.
    lastUnanticipatedDisconnectionUptime_ = now;
    return reconnecting;
}

void _HTWidgetViewControllerOutOfProcess::handleReconnectionRequest()
{
    // Lifted before the delegate is told, because a connection requested from within that call
    // would otherwise be refused.
    blacklisted_ = false;
    if (auto delegate = this->delegate())
        delegate->attemptReconnectionAfterUnanticipatedDisconnection(self());
}

// Only a change has effects. The base class stores the new value first, so both the cached state
// and the delegate's later message are based on it.
void _HTWidgetViewControllerOutOfProcess::setHasContent(bool flag)
{
    if (flag == hasContent())
        return;
    HTWidgetViewController::setHasContent(flag);
    _synchronizeCachedState();
    _tellDelegateLater([](HTWidgetViewControllerDelegate& delegate, const std::shared_ptr<HTWidgetViewController>& widget) {
        delegate.contentAvailabilityDidChangeForWidget(widget);
    });
}

// The delegate is looked up when the message is delivered, so one replaced or removed meanwhile is
// respected. Delivery in a later turn also keeps the delegate from calling back into a
// half-finished operation.
void _HTWidgetViewControllerOutOfProcess::_tellDelegateLater(
    std::function<void(HTWidgetViewControllerDelegate&, const std::shared_ptr<HTWidgetViewController>&)> message)
{
    auto weak = weakSelf();
    FNQueue::main()->async([weak, message = std::move(message)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto delegate = self->delegate())
            message(*delegate, self);
    });
}

std::shared_ptr<FNObject> _HTWidgetViewControllerOutOfProcess::_cancelTouches()
{
    if (remoteViewController_)
        remoteViewController_->_cancelTouchesForCurrentEventInHostedContent();
    return nullptr;
}

// Appearance

void _HTWidgetViewControllerOutOfProcess::viewDidLoad()
{
    HTWidgetViewController::viewDidLoad();
    _insertAppropriateViewWithContent();
}

void _HTWidgetViewControllerOutOfProcess::viewDidLayoutSubviews()
{
    // Only the view providing content and the remote view follow the bounds; other subviews keep
    // their frames. The remote view is included even while hidden, so it has the right size when
    // it is shown.
    HTWidgetViewController::viewDidLayoutSubviews();
    if (auto view = viewIfLoaded()) {
        for (const auto& subview : view->subviews())
            if (subview == contentProvidingView_ || (remoteViewController_ && subview == remoteViewController_->viewIfLoaded()))
                subview->setFrame(view->bounds());
    }
}

// Joins the toolkit's callbacks to the completion stored by _forwardAppearanceTransition(). When
// the toolkit starts a transition on its own the completion is empty, and the remote controller is
// still brought along.
void _HTWidgetViewControllerOutOfProcess::_takeActiveAppearanceTransitionCompletion(bool forward, bool animated, bool begin,
                                                                                   bool appearing)
{
    // Tells _forwardAppearanceTransition() that a callback took over the completion, so that it
    // doesn't answer a second time. The completion is copied, since that method still clears the
    // member itself.
    activeAppearanceTransitionCompletionTaken_ = true;
    auto completion = activeAppearanceTransitionCompletion_;
    if (!forward) {
        _HTWidgetHostCall(completion, false);
        return;
    }
    if (begin)
        _beginRemoteViewControllerAppearanceTransitionIfNecessary(appearing, animated, completion);
    else
        _endRemoteViewControllerAppearanceTransitionIfNecessaryWithCompletion(completion);
}

void _HTWidgetViewControllerOutOfProcess::viewWillAppear(bool animated)
{
    HTWidgetViewController::viewWillAppear(animated);
    const bool visible = _isRemoteViewVisible();
    _takeActiveAppearanceTransitionCompletion(visible, animated, true, true);
    // Content is chosen only when no other request is running. A connection or insertion in
    // progress is left to bring its own view.
    if (!visible && requestState() == HTWidgetRequestStateNone)
        _insertAppropriateViewWithContent();
}

void _HTWidgetViewControllerOutOfProcess::viewWillDisappear(bool animated)
{
    HTWidgetViewController::viewWillDisappear(animated);
    _takeActiveAppearanceTransitionCompletion(_isRemoteViewVisible(), animated, true, false);
}

void _HTWidgetViewControllerOutOfProcess::viewDidAppear(bool animated)
{
    HTWidgetViewController::viewDidAppear(animated);
    _takeActiveAppearanceTransitionCompletion(_isRemoteViewVisible(), animated, false, true);
}

void _HTWidgetViewControllerOutOfProcess::viewDidDisappear(bool animated)
{
    HTWidgetViewController::viewDidDisappear(animated);
    _takeActiveAppearanceTransitionCompletion(_isRemoteViewVisible(), animated, false, false);
}

// Runs a toolkit transition on the host and passes the completion to the appearance callbacks
// through a member, as those callbacks have no parameter for it. A call made while another is
// still inside is answered false.
void _HTWidgetViewControllerOutOfProcess::_forwardAppearanceTransition(bool begin, bool appearing, bool animated,
                                                                       const Completion& completion)
{
    if (activeAppearanceTransitionCompletion_) {
        _HTWidgetHostCall(completion, false);
        return;
    }
    // A missing completion is replaced by an empty block, because a set member is also the sign
    // that a transition is under way.
    activeAppearanceTransitionCompletion_ = completion ? completion : Completion([](bool) {});
    activeAppearanceTransitionCompletionTaken_ = false;
    if (begin)
        beginAppearanceTransition(appearing, animated);
    else
        endAppearanceTransition();
    // Taken out before it is called, so the completion is free to start the next transition.
    auto forwarded = std::move(activeAppearanceTransitionCompletion_);
    activeAppearanceTransitionCompletion_ = nullptr;
    // The toolkit ignores a begin that keeps the direction and an end without a begin: no callback
    // ran, and the caller still hears.
    if (!activeAppearanceTransitionCompletionTaken_)
        _HTWidgetHostCall(forwarded, false);
}

void _HTWidgetViewControllerOutOfProcess::beginAppearanceTransitionAnimatedCompletion(bool appearing, bool animated,
                                                                                     const Completion& completion)
{
    _forwardAppearanceTransition(true, appearing, animated, completion);
}

void _HTWidgetViewControllerOutOfProcess::endAppearanceTransitionWithCompletion(const Completion& completion)
{
    _forwardAppearanceTransition(false, false, false, completion);
}

// Opens a transaction whose completion runs after it is closed. The counter keeps identifiers of
// one widget apart: for "com.example.app.widget", with the counter reaching 3, the result is
// "com.example.app.widget.transaction-3".
std::string _HTWidgetViewControllerOutOfProcess::_registerAppearanceTransaction(const Completion& completion)
{
    const std::string identifier = FNFormat("%@.transaction-%d", widgetIdentifier(), ++nextTransaction_);
    auto weak = weakSelf();
    auto requestQueue = proxyRequestQueue_;
    // Closing doesn't call the completion directly but sends it through the request queue, behind
    // requests already waiting there. Its answer is the queue's validity at that time, so a
    // connection lost meanwhile gives false.
    openAppearanceTransactions_[identifier] = [weak, requestQueue, identifier, completion] {
        auto request = [completion](bool valid) { _HTWidgetHostCall(completion, valid); };
        const std::string description = FNFormat("Appearance completion for transactionID %@", identifier);
        if (auto self = weak.lock())
            self->_enqueueRemoteServiceRequest(request, description);
        else
            requestQueue->enqueue([weakQueue = std::weak_ptr<_HTWidgetRequestQueue>(requestQueue), request] {
                auto held = weakQueue.lock();
                request(held && held->isValid());
            });
    };
    return identifier;
}

void _HTWidgetViewControllerOutOfProcess::_closeTransactionWithIdentifier(const std::string& identifier)
{
    _trace(FNFormat("Asked to close appearance transaction with identifier '%@'", identifier));
    auto found = openAppearanceTransactions_.find(identifier);
    // An unknown identifier is only traced, which also covers a transaction closed twice.
    if (found == openAppearanceTransactions_.end()) {
        _trace(FNFormat("No open transaction with identifier '%@'", identifier));
        return;
    }
    // The entry leaves the map before its block runs, so the block can't run a second time and the
    // iterator isn't used after the map may have changed.
    auto block = std::move(found->second);
    openAppearanceTransactions_.erase(found);
    block();
}

// Brings the remote controller's appearance in line with the host's by starting a transition, if
// one is needed. The completion gets false at once if none is needed, otherwise it follows the
// closing of the transaction opened below.
void _HTWidgetViewControllerOutOfProcess::_beginRemoteViewControllerAppearanceTransitionIfNecessary(bool appearing, bool animated,
                                                                                                   const Completion& completion)
{
    const auto hostState = _appearanceState();
    const bool valid = _remoteViewControllerIsValid();
    const auto remoteState = remoteViewController_ ? remoteViewController_->_appearanceState() : PWAppearanceState::Disappeared;
    bool endPrevious = false;
    if (!appearing) {
        // A disappearance is skipped while the host itself is appearing, and when the remote side
        // is already gone or going. A remote controller caught in the middle of appearing is first
        // brought to the end of that transition.
        if (hostState == PWAppearanceState::Appearing || !valid || remoteState == PWAppearanceState::Disappeared ||
            remoteState == PWAppearanceState::Disappearing) {
            _HTWidgetHostCall(completion, false);
            return;
        }
        endPrevious = remoteState == PWAppearanceState::Appearing;
    } else {
        const bool hostShows = hostState == PWAppearanceState::Appearing || hostState == PWAppearanceState::Appeared;
        // To appear, the remote view must be the one providing content in a host that shows. The
        // separate test for an empty content view matters because two missing views would compare
        // equal.
        if (!hostShows || !valid || contentProvidingView_ != remoteViewController_->viewIfLoaded() || !contentProvidingView_ ||
            remoteState == PWAppearanceState::Appearing || remoteState == PWAppearanceState::Appeared) {
            _HTWidgetHostCall(completion, false);
            return;
        }
        endPrevious = remoteState == PWAppearanceState::Disappearing;
    }
    _trace(FNFormat("Begin appearance transition (%@): _remoteViewController=%@, [self _appearState]=%@, "
                    "[_remoteViewController _appearState]=%@",
                    std::string(appearing ? "appearing" : "disappearing"), remoteViewController_->description(),
                    htWidgetHostAppearStateName(hostState), htWidgetHostAppearStateName(remoteState)));
    if (endPrevious) {
        _trace(FNFormat("%@, but remote view controller is still %@ - ending previous transition.",
                        std::string(appearing ? "Appearing" : "Disappearing"), std::string(appearing ? "disappearing" : "appearing")));
        // The end of the old transition is sent directly, while the new one goes through the
        // request queue and so runs later. The remote controller gets them in the right order.
        remoteViewController_->endAppearanceTransition();
    }
    auto weak = weakSelf();
    _enqueueRemoteServiceRequest(
        [weak, appearing, animated, completion](bool requestValid) {
            auto self = weak.lock();
            // The controller may have been removed between enqueueing and running, so it is tested
            // again before use.
            if (!requestValid || !self || !self->remoteViewController_) {
                _HTWidgetHostCall(completion, false);
                return;
            }
            // The transaction has to be registered before the remote side is given its identifier;
            // a closing that came earlier would find no entry and the completion would be lost.
            const std::string identifier = self->_registerAppearanceTransaction(completion);
            // Begin calls pass 1 for appearing and 3 for disappearing; the matching end calls in
            // the method below pass 2 and 0.
            self->remoteViewController_->_openTransactionForAppearanceCallWithStateWithIdentifier(appearing ? 1 : 3, identifier);
            self->remoteViewController_->beginAppearanceTransition(appearing, animated);
        },
        "Opening begin appearance transaction");
    // The opposite operation waiting for the remote side is released.
    if (!appearing && viewWillAppearSemaphore_)
        viewWillAppearSemaphore_->signal();
    if (appearing && viewWillDisappearSemaphore_)
        viewWillDisappearSemaphore_->signal();
}

// Completes a transition of the remote controller once the host has reached a suitable state. The
// two cases exclude each other, as they ask for different host states; if neither applies the
// completion gets false.
void _HTWidgetViewControllerOutOfProcess::_endRemoteViewControllerAppearanceTransitionIfNecessaryWithCompletion(
    const Completion& completion)
{
    const auto hostState = _appearanceState();
    const bool valid = _remoteViewControllerIsValid();
    const auto remoteState = remoteViewController_ ? remoteViewController_->_appearanceState() : PWAppearanceState::Disappeared;
    const bool appearingEnd = hostState == PWAppearanceState::Appeared && valid &&
                              (remoteState == PWAppearanceState::Appearing || remoteState == PWAppearanceState::Disappearing);
    const bool disappearingEnd = (hostState == PWAppearanceState::Disappearing || hostState == PWAppearanceState::Disappeared) &&
                                 valid && remoteState == PWAppearanceState::Disappearing;
    // While an insertion waits for the remote view, its appearance must not be ended here: the
    // view is still hidden. _finishInsertingRemoteView() clears the semaphore, unhides the view
    // and then calls this method again.
    if ((!appearingEnd && !disappearingEnd) || (appearingEnd && viewWillAppearSemaphore_) ||
        (!appearingEnd && disappearingEnd && viewWillDisappearSemaphore_)) {
        _HTWidgetHostCall(completion, false);
        return;
    }
    _trace(FNFormat("End appearance transition: _remoteViewController=%@, [self _appearState]=%@, [_remoteViewController _appearState]=%@",
                    remoteViewController_->description(), htWidgetHostAppearStateName(hostState),
                    htWidgetHostAppearStateName(remoteState)));
    // Without a completion no transaction is needed, so the transition ends at once instead of
    // waiting in the request queue.
    if (!completion) {
        remoteViewController_->endAppearanceTransition();
        return;
    }
    auto weak = weakSelf();
    _enqueueRemoteServiceRequest(
        [weak, appearingEnd, completion](bool requestValid) {
            auto self = weak.lock();
            if (!requestValid || !self || !self->remoteViewController_) {
                _HTWidgetHostCall(completion, false);
                return;
            }
            const std::string identifier = self->_registerAppearanceTransaction(completion);
            self->remoteViewController_->_openTransactionForAppearanceCallWithStateWithIdentifier(appearingEnd ? 2 : 0, identifier);
            self->remoteViewController_->endAppearanceTransition();
        },
        "Opening end appearance transaction");
}

// Content views

bool _HTWidgetViewControllerOutOfProcess::_isRemoteViewVisible() const
{
    // Being a subview isn't enough to count as visible: the remote view must be the one providing
    // content and not be hidden. During an insertion it is hidden, so the answer is still false.
    if (!remoteViewController_ || !remoteViewController_->isViewLoaded())
        return false;
    const auto& view = remoteViewController_->viewIfLoaded();
    return view == contentProvidingView_ && !view->isHidden();
}

bool _HTWidgetViewControllerOutOfProcess::_canInsertRemoteView() const
{
    return isViewLoaded() && _remoteViewControllerIsValid() && !_isRemoteViewVisible();
}

void _HTWidgetViewControllerOutOfProcess::requestInsertionOfRemoteViewWithCompletionHandler(const Completion& completion)
{
    const bool visible = _isRemoteViewVisible();
    if (!_canInsertRemoteView() && !visible) {
        _HTWidgetHostCall(completion, false);
        return;
    }
    // The state isn't just informative: the queued insertion and the final step both go on only
    // while it is InsertingView. Another operation that replaces it thereby cancels the insertion.
    setRequestState(HTWidgetRequestStateInsertingView);
    auto weak = weakSelf();
    // The completion runs before the state is cleared. The broken view is given up only after a
    // successful insertion, as it may still be on screen otherwise.
    auto finish = [weak, completion](bool inserted) {
        _HTWidgetHostCall(completion, inserted);
        auto self = weak.lock();
        if (!self)
            return;
        self->_endRequestState(HTWidgetRequestStateInsertingView);
        if (inserted)
            self->brokenView_ = nullptr;
    };
    // The view is already in place, so only its appearance may be missing. If the remote side has
    // appeared too, there is no transition to begin and the completion gets false.
    if (visible) {
        _beginRemoteViewControllerAppearanceTransitionIfNecessary(true, false, finish);
        return;
    }
    // The result handed in is ignored, and visibility is measured again at the end, since that is
    // what the caller asked for.
    _insertRemoteViewAfterViewWillAppearWithCompletion([weak, finish](bool) {
        auto self = weak.lock();
        finish(self && self->_isRemoteViewVisible());
    });
}

void _HTWidgetViewControllerOutOfProcess::_insertRemoteViewAfterViewWillAppearWithCompletion(const Completion& completion)
{
    if (!_canInsertRemoteView()) {
        _HTWidgetHostCall(completion, false);
        return;
    }
    auto weak = weakSelf();
    _enqueueRemoteServiceRequest(
        [weak, completion](bool valid) {
            auto self = weak.lock();
            if (!valid || !self || !self->remoteViewController_) {
                _HTWidgetHostCall(completion, false);
                return;
            }
            // While this request waited, a disconnection, for example, may have set its own state.
            // Inserting the view now would work against it.
            if (self->requestState() != HTWidgetRequestStateInsertingView) {
                self->_trace(FNFormat("Not inserting remote view due to conflicting request state (%@)",
                                      HTStringFromWidgetRequestState(self->requestState())));
                _HTWidgetHostCall(completion, false);
                return;
            }
            self->_insertContentProvidingSubview(self->remoteViewController_->view(), completion);
        },
        "Inserting remote view");
}

// Makes the given view the one that provides content. A local view replaces the old one at once; a
// remote view is added hidden and shown by _finishInsertingRemoteView(), with the old content
// staying until then. A null view just removes the old content.
void _HTWidgetViewControllerOutOfProcess::_insertContentProvidingSubview(const std::shared_ptr<PWView>& view, const Completion& completion)
{
    if (!isViewLoaded()) {
        _HTWidgetHostCall(completion, false);
        return;
    }
    // The current view is taken again only if it is hidden and no insertion is waiting, as after
    // an attempt that failed. If it is visible, or hidden with a wait still running, there is
    // nothing to do.
    if (view && view == contentProvidingView_ && !(view->isHidden() && !viewWillAppearSemaphore_)) {
        _HTWidgetHostCall(completion, false);
        return;
    }
    const auto hostView = this->view();
    const bool isRemote = view && remoteViewController_ && view == remoteViewController_->viewIfLoaded();
    const auto& subviews = hostView->subviews();
    const bool alreadyThere = std::find(subviews.begin(), subviews.end(), view) != subviews.end();
    // Two subviews are expected at most, the old content and the new. A remote view that is
    // already among them adds none and isn't reported; otherwise the message is logged and the
    // insertion goes on.
    if (subviews.size() >= 2 && !(isRemote && alreadyThere))
        HTFLog("Attempt to add too many content providing subviews");
    // Empty when the same view is inserted again, so that it isn't removed as its own predecessor
    // further down.
    const auto previous = contentProvidingView_ != view ? contentProvidingView_ : nullptr;
    contentProvidingView_ = view;
    if (view) {
        if (isRemote)
            view->setHidden(true);
        hostView->addSubview(view);
        _trace(FNFormat("Inserted content providing subview: %@ (subviews=%zu)", view->description(), hostView->subviews().size()));
        view->setFrame(hostView->bounds());
    }
    if (!isRemote) {
        if (previous) {
            // A remote view is hidden but stays a subview, so it can be inserted again while its
            // controller is connected. Any other old view is removed.
            if (remoteViewController_ && previous == remoteViewController_->viewIfLoaded())
                previous->setHidden(true);
            else
                previous->removeFromSuperview();
        }
        _HTWidgetHostCall(completion, true);
        return;
    }
    if (viewWillAppearSemaphore_)
        HTFLog("Attempting to insert remote view, but '_viewWillAppearSemaphore' already exists");
    auto semaphore = FNTimedSemaphore::make();
    viewWillAppearSemaphore_ = semaphore;
    auto weak = weakSelf();
    // The appearance begins in a later turn, so the wait below is started before anything can
    // signal the semaphore from here.
    FNQueue::main()->async([weak, semaphore] {
        auto self = weak.lock();
        if (!self)
            return;
        self->_beginRemoteViewControllerAppearanceTransitionIfNecessary(true, false, [weak, semaphore](bool) {
            auto host = weak.lock();
            // The signal is sent whatever the transition answered. A refused one, for example
            // because the host isn't appearing, thus ends the wait at once instead of using up the
            // timeout.
            if (host && host->viewWillAppearSemaphore_) {
                host->_trace("Signaling '_viewWillAppearSemaphore'");
                semaphore->signal();
            }
        });
    });
    // A timeout is only traced and leads to the same final step as a signal, so a slow extension
    // delays its view but doesn't keep it from being shown.
    semaphore->waitOnMainQueue(kViewWillAppearTimeout, [weak, view, previous, completion](bool signalled) {
        auto self = weak.lock();
        if (!self) {
            _HTWidgetHostCall(completion, false);
            return;
        }
        if (!signalled)
            self->_trace("_viewWillAppearSemaphore timed out!");
        self->_finishInsertingRemoteView(view, previous, completion);
    });
}

void _HTWidgetViewControllerOutOfProcess::_finishInsertingRemoteView(const std::shared_ptr<PWView>& remoteView,
                                                                     const std::shared_ptr<PWView>& previous, const Completion& completion)
{
    // Cleared first, because ending the remote appearance below is refused for as long as the
    // semaphore is set.
    viewWillAppearSemaphore_ = nullptr;
    const bool stillOurs = remoteViewController_ && remoteViewController_->viewIfLoaded() == remoteView;
    // Anything may have changed during the wait: the controller may have ended or be
    // disconnecting, another request may have begun, or another view may provide content. Only if
    // none of this happened is the view shown.
    if (stillOurs && _remoteViewControllerIsValid() && !disconnectingRemoteViewController_ &&
        requestState() == HTWidgetRequestStateInsertingView && contentProvidingView_ == remoteView) {
        remoteView->setHidden(false);
        _trace("Unhid remote view");
        _endRemoteViewControllerAppearanceTransitionIfNecessaryWithCompletion(nullptr);
        // The old content goes only after the new view has been unhidden, so there is no moment
        // without content.
        if (previous && previous != remoteView)
            previous->removeFromSuperview();
    } else {
        // If a snapshot S was replaced by remote view R and the wait ended in vain, S provides
        // content again and R stays hidden. If a third view took over meanwhile, S is no longer
        // needed and is removed.
        if (contentProvidingView_ == remoteView)
            contentProvidingView_ = previous;
        else if (contentProvidingView_ != previous && previous)
            previous->removeFromSuperview();
        _trace(FNFormat("Not unhiding remote view (valid=%@, disconnecting=%@, requestState=%@)",
                        std::string(htWidgetHostYesNo(_remoteViewControllerIsValid())),
                        std::string(htWidgetHostYesNo(disconnectingRemoteViewController_)), HTStringFromWidgetRequestState(requestState())));
    }
    _HTWidgetHostCall(completion, _isRemoteViewVisible());
}

void _HTWidgetViewControllerOutOfProcess::_insertAppropriateViewWithContent()
{
    // A valid controller wins over the snapshot. No completion is passed, so a failed insertion
    // isn't reported from here.
    if (_remoteViewControllerIsValid())
        requestInsertionOfRemoteViewWithCompletionHandler(nullptr);
    else
        insertSnapshotWithCompletionHandler(nullptr);
}

// Updates and sizes

void _HTWidgetViewControllerOutOfProcess::performUpdateWithCompletionHandler(const std::function<void(int, bool)>& completion)
{
    if (!completion)
        return;
    // Answers without asking the widget if it is known not to implement updates, if this
    // connection has already had its update, or if there is no valid controller. Result 2 is used
    // throughout this method when the widget itself reported nothing.
    if (!implementsPerformUpdate_ || didUpdate_ || !_remoteViewControllerIsValid()) {
        completion(2, implementsPerformUpdate_);
        return;
    }
    // Set when the update starts, not when it succeeds, so a second call during the wait is
    // answered at once.
    didUpdate_ = true;
    _trace("Performing update");
    // Shared by the request, the remote reply and the wait, whichever lasts longest. The members
    // are atomic because the reply may come on another thread; the starting values are those used
    // if no reply comes.
    struct Reply {
        std::atomic<bool> waited{false};
        std::atomic<int> result{2};
        std::atomic<bool> implementsUpdates{true};
        // Tells a real answer from a request that was refused, since both signal the semaphore.
        std::atomic<bool> replied{false};
    };
    auto reply = std::make_shared<Reply>();
    auto semaphore = FNTimedSemaphore::make();
    auto weak = weakSelf();
    _enqueueRemoteServiceRequest(
        [weak, reply, semaphore](bool valid) {
            auto self = weak.lock();
            if (!valid || !self || !self->remoteViewController_) {
                reply->result = 2;
                // Without this signal a refused request would keep the caller waiting for the
                // whole timeout.
                semaphore->signal();
                return;
            }
            reply->implementsUpdates = self->implementsPerformUpdate_;
            self->remoteViewController_->_performUpdateWithReplyHandler([weak, reply, semaphore](int result, bool implementsUpdates) {
                // After the wait has ended the caller has its answer already, so a late reply
                // changes nothing and is only traced.
                if (reply->waited) {
                    FNQueue::main()->async([weak] {
                        if (auto host = weak.lock())
                            host->_trace(FNFormat("Signaled update semaphore - %@", std::string("didn't wake")));
                    });
                    return;
                }
                // The values are written before the signal, because the waiting side reads them as
                // soon as it wakes.
                reply->result = result;
                reply->implementsUpdates = implementsUpdates;
                reply->replied = true;
                semaphore->signal();
            });
        },
        "Performing update");
    semaphore->waitOnMainQueue(kUpdateTimeout, [weak, reply, completion](bool signalled) {
        reply->waited = true;
        auto self = weak.lock();
        // Only a real reply may change what is known about the widget. Once it says that it
        // doesn't implement updates, later calls are answered without asking it.
        if (signalled && self && reply->replied)
            self->_setImplementsPerformUpdate(reply->implementsUpdates);
        const bool implementsUpdates = self ? self->implementsPerformUpdate_ : false;
        if (signalled) {
            if (self)
                self->_trace(FNFormat("Signaled update semaphore - %@", std::string("did wake")));
            completion(reply->result, implementsUpdates);
        } else {
            if (self)
                self->_trace(FNFormat("Update semaphore timed out - calling completion (%@)", std::string("<block>")));
            completion(2, implementsUpdates);
        }
    });
}

FNSize _HTWidgetViewControllerOutOfProcess::_maxSize() const
{
    auto delegate = this->delegate();
    if (!delegate)
        return {};
    // The delegate expects a pointer to a host that isn't const, while this method is const, so
    // constness is cast away for the call.
    auto host = std::static_pointer_cast<HTWidgetViewController>(
        std::const_pointer_cast<FNObject>(shared_from_this()));
    return delegate->maxSizeForWidget(host);
}

FNEdgeInsets _HTWidgetViewControllerOutOfProcess::_marginInsets() const
{
    FNEdgeInsets insets;
    if (auto delegate = this->delegate()) {
        auto host = std::static_pointer_cast<HTWidgetViewController>(std::const_pointer_cast<FNObject>(shared_from_this()));
        insets = delegate->marginInsetsForWidget(host);
    }
    // The bottom inset is fixed, with or without a delegate; a value the delegate gave for it is
    // overwritten.
    insets.bottom = kBottomMarginInset;
    return insets;
}

// Limits the height, applies it and returns what was applied. With a maximum of 300, a request for
// 450 gives 300, or 450 for an internal widget, and a request for -20 gives 0 for both. The width
// is left alone.
double _HTWidgetViewControllerOutOfProcess::_updatePreferredContentSizeWithHeight(double height)
{
    const FNSize maxSize = _maxSize();
    // Without a delegate the maximum size is zero, which would reduce widgets to nothing; the
    // height of the screen is the limit then.
    const double limit = maxSize.height > 0 ? maxSize.height : HTMainScreenBoundsForInterfaceOrientation(1).size.height;
    double applied = std::max(height, 0.0);
    if (!isInternal())
        applied = std::min(applied, limit);
    setPreferredContentSize({preferredContentSize().width, applied});
    _trace(FNFormat("Updated preferred height: %ld", static_cast<long>(applied)));
    return applied;
}

// Applies the requested height, then enqueues the steps for the remote side in the order it needs
// them: the new size first, then the animations. The same request identifier goes with each, so
// the remote side can match them.
void _HTWidgetViewControllerOutOfProcess::_handleRequestedViewHeightUsingAutolayoutRequestIdentifier(double requested, bool,
                                                                                                   const std::string& requestIdentifier)
{
    const double height = _updatePreferredContentSizeWithHeight(requested);
    auto delegate = this->delegate();
    // With no remote side to coordinate with, the delegate's block runs straight away. While a
    // connection is being made the method goes on instead, as the requests wait in the suspended
    // queue.
    if (!_remoteViewControllerIsValid() && !requestingRemoteViewController_) {
        if (delegate) {
            if (auto block = delegate->widgetDidUpdatePreferredHeightCompletion(self(), static_cast<float>(height), nullptr))
                block();
        }
        return;
    }
    auto weak = weakSelf();
    _enqueueRemoteServiceRequest(
        [weak, height, requestIdentifier](bool valid) {
            auto self = weak.lock();
            if (!valid || !self || !self->remoteViewController_)
                return;
            // The width is read when the request runs, so it is the current one; a view that isn't
            // loaded gives 0. The height is the limited value, not the one requested.
            const double width = self->isViewLoaded() ? self->viewIfLoaded()->bounds().size.width : 0;
            self->remoteViewController_->_viewWillTransitionToSizeRequestIdentifier({width, height}, requestIdentifier);
        },
        "Sending viewWillTransitionToSize: to service");
    if (!delegate)
        return;
    // The delegate returns the block with its own part of the change and is given one to call when
    // it has finished. The latter goes back through the request queue, as the connection may have
    // ended by then.
    auto block = delegate->widgetDidUpdatePreferredHeightCompletion(self(), static_cast<float>(height), [weak, requestIdentifier] {
        auto self = weak.lock();
        if (!self)
            return;
        self->_enqueueRemoteServiceRequest(
            [weak, requestIdentifier](bool valid) {
                auto host = weak.lock();
                if (valid && host && host->remoteViewController_)
                    host->remoteViewController_->_performOutstandingCompletionWithRequestIdentifier(requestIdentifier);
            },
            "Perform outstanding completion");
    });
    _enqueueRemoteServiceRequest(
        [weak, requestIdentifier, block](bool valid) {
            auto self = weak.lock();
            if (!valid || !self || !self->remoteViewController_)
                return;
            // The strong reference keeps the controller alive until its animations have been
            // started, even if the host drops it meanwhile.
            auto remote = self->remoteViewController_;
            // The widget's outstanding animations and the delegate's block run inside the same
            // synchronized actions, so the content and the space around it change size together.
            remote->synchronizeAnimationsInActions([remote, requestIdentifier, block] {
                remote->_performOutstandingAnimationsWithRequestIdentifier(requestIdentifier);
                if (block)
                    block();
            });
        },
        "Performing fenced animations");
}
