/*
 * Fills a banner's pull-down area, accessory, secondary content and inlay, and passes taps,
 * replies and raises on to the banner's item and the delegate.
 * _loadRemoteViewControllersWithCompletion starts the requests under a new load generation, and
 * hosts that answer for an older generation are disconnected. The setters remove the current child
 * before installing the next, and the remove methods empty the member before they take the view
 * down. Banner taps, sent replies and buttons that open no reply field end in _runItemAction.
 */
#include "bulletins/HTBannerContainerViewController.h"

#include "bulletins/HTBannerContainerView.h"
#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerLogger.h"
#include "bulletins/HTBannerTapGestureRecognizer.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNDispatchGroup.h"
#include "foundation/FNQueue.h"
#include "device/HTMotionGestureController.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthui/HTUIBannerAction.h"
#include "hearthui/HTUIBannerContext.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWUserNotificationKeys.h"
#include "toolkit/PWView.h"

#include <utility>

namespace {

std::shared_ptr<HTBulletinBannerItem> bannerContainerPullDownItem(const std::shared_ptr<HTUIBannerContext>& context)
{
    // The result is null both without a context and when the context's item is of another type, so
    // callers test it before use.
    return context ? std::dynamic_pointer_cast<HTBulletinBannerItem>(context->item()) : nullptr;
}

} // namespace

void HTBannerContainerViewController::_loadRemoteViewControllersWithCompletion(std::function<void()> completion)
{
    // The count goes up before any request is made, so callbacks of the load before it no longer
    // match. If load 3 is still waiting when load 4 starts, load 3 neither shows its content nor
    // calls its completion.
    const std::uint64_t generation = ++loadGeneration_;
    if (remoteLoadingTimeout_)
        remoteLoadingTimeout_->cancel();
    remoteLoadingTimeout_ = nullptr;
    auto remoteAction = context_ ? context_->remoteInteractiveAction() : nullptr;
    // Only a remote service for the interactive content makes the caller wait; a remote accessory
    // or secondary content alone does not.
    const bool remote = remoteAction && remoteAction->remoteServiceBundleIdentifier();
    auto context = context_;
    if (remote)
        HTBannerLog("Beginning loading remote view controllers for banner context %@", context->description());
    auto group = std::make_shared<FNDispatchGroup>();
    std::weak_ptr<HTBannerContainerViewController> weakSelf = self();
    // Each part enters the group before its request starts, because a part with nothing to load
    // calls back at once. Each enter needs one leave on every path, or the group never empties and
    // the load ends by its time-out.
    group->enter();
    // The inlay is the interactive content's to name, so it is asked for once that content is in.
    _setPullDownViewWithCompletion([weakSelf, generation, group] {
        auto strong = weakSelf.lock();
        // An outdated load still leaves the group, but asks for no inlay.
        if (!strong || strong->loadGeneration_ != generation) {
            group->leave();
            return;
        }
        strong->_setInlayContentViewWithCompletion([group] { group->leave(); });
    });
    group->enter();
    _setAccessoryViewWithCompletion([group] { group->leave(); });
    group->enter();
    _setSecondaryContentViewWithCompletion([group] { group->leave(); });
    // Without remote interactive content the caller goes on straight away, and a remote accessory
    // or secondary content is installed when it arrives.
    if (!remote) {
        completion();
        return;
    }
    // The group's notification and the timer each hold a copy of the closure below. The flag is
    // shared between the copies, so whichever runs first calls the completion and the other does
    // nothing.
    auto finished = std::make_shared<bool>(false);
    auto finish = [weakSelf, generation, finished, context, completion = std::move(completion)](bool timedOut) {
        auto strong = weakSelf.lock();
        if (*finished || !strong || strong->loadGeneration_ != generation)
            return;
        *finished = true;
        if (strong->remoteLoadingTimeout_)
            strong->remoteLoadingTimeout_->cancel();
        strong->remoteLoadingTimeout_ = nullptr;
        if (timedOut) {
            HTBannerLog("Remote view controllers loading timed out for context %@", context->description());
            // Parts that had already arrived are taken down too, before the caller is told that
            // loading is over.
            strong->_removeInteractiveViewController();
            strong->_removeInlayContentViewController();
            strong->_removeAccessoryViewController();
            strong->_removeSecondaryContentViewController();
        } else {
            HTBannerLog("Finished loading remote view controllers for context %@", context->description());
        }
        completion();
    };
    // This runs once the pull-down with its inlay, the accessory and the secondary content have
    // all reported back, whether or not each of them had anything to show.
    group->notify(FNQueue::main(), [finish] { finish(false); });
    remoteLoadingTimeout_ = FNQueue::main()->asyncAfter(kRemoteLoadingTimeout, [finish] { finish(true); });
}

// Chooses the pull-down content in a fixed order: a remote service's view, then a text reply, then
// a row of buttons. The completion has to run once on each path, since the load's group counts on
// it.
void HTBannerContainerViewController::_setPullDownViewWithCompletion(std::function<void()> completion)
{
    auto item = bannerContainerPullDownItem(context_);
    auto remoteAction = context_ ? context_->remoteInteractiveAction() : nullptr;
    if (remoteAction && remoteAction->remoteServiceBundleIdentifier()) {
        // The row goes at once, while earlier interactive content stays until the new host arrives
        // and _setInteractiveViewController replaces it.
        _removeButtonViewController();
        const std::uint64_t generation = loadGeneration_;
        std::weak_ptr<HTBannerContainerViewController> weakSelf = self();
        auto bulletin = item ? item->pullDownNotification() : nullptr;
        NZInteractiveNotificationHostViewController::requestInteractiveNotificationControllerWithNameBundleIdentifierContextCompletion(
            remoteAction->remoteViewControllerClassName().value_or(""), *remoteAction->remoteServiceBundleIdentifier(),
            bulletin ? bulletin->context() : FNValue(),
            [weakSelf, generation, completion = std::move(completion)](
                const std::shared_ptr<NZInteractiveNotificationHostViewController>& host) {
                auto strong = weakSelf.lock();
                // Content that comes for an earlier banner is never shown in a later one.
                if (!strong || strong->loadGeneration_ != generation) {
                    // This host never becomes a member, so no remove method would end its
                    // connection; that has to happen here.
                    if (host && host->respondsToDisconnect())
                        host->disconnect();
                    completion();
                    return;
                }
                // A null host only clears the earlier content and leaves the pull-down without
                // interactive content.
                strong->_setInteractiveViewController(host);
                strong->_updateMaximumHeights();
                completion();
            });
        return;
    }
    auto textAction = context_ ? context_->textInputAction() : nullptr;
    // The reply field opens directly only when replying is the single sub-action. With two or more
    // the row is shown, and a button whose behavior is 1 opens the field through
    // transitionToAction.
    if (textAction && item && item->subActions().size() == 1) {
        _removeButtonViewController();
        _setInteractiveViewController(_newTextInputViewControllerForAction(textAction));
        completion();
        return;
    }
    _removeInteractiveViewController();
    // The item's first three sub-actions; a row is made even for none, and is then empty.
    std::vector<std::string> titles = item ? item->subActionLabels() : std::vector<std::string>{};
    // Cutting from the end keeps the remaining indexes valid: of five labels the buttons 0, 1 and
    // 2 are made, and they still match the first three sub-actions.
    if (titles.size() > kMaximumButtonCount)
        titles.resize(kMaximumButtonCount);
    auto row = std::make_shared<HTBannerButtonViewController>();
    row->setButtonTitles(titles);
    _setButtonViewController(row);
    completion();
}

std::shared_ptr<NZNotificationActionTextInputViewController>
HTBannerContainerViewController::_newTextInputViewControllerForAction(const std::shared_ptr<HTUIBannerAction>& action)
{
    auto input = std::make_shared<NZNotificationActionTextInputViewController>();
    auto me = std::static_pointer_cast<HTBannerContainerViewController>(self());
    input->setDelegate(me);
    input->setTextInputDelegate(me);
    // textInputViewControllerDidSendTypedText finds the action again by this identifier when the
    // text is sent.
    input->setActionIdentifier(action->identifier());
    const FNValue& title = action->parameters()[PWUserNotificationTextInputActionButtonTitleKey];
    // A title parameter that is missing or not a string sets no title of the action's own.
    input->setButtonTitle(title.isString() ? std::optional<std::string>(title.stringValue()) : std::nullopt);
    return input;
}

void HTBannerContainerViewController::_addChildPullDownViewController(const std::shared_ptr<PWViewController>& controller,
                                                                     bool animated)
{
    _addChildViewControllerWithTransition(controller, [this, controller, animated] {
        auto chrome = _bannerViewCreatingIfNecessary();
        chrome->replacePullDownViewWithViewAnimated(controller->view(), animated);
        // The overhang is read from the member and not from the controller passed in, so
        // interactive content must be stored before it is added here. For a row of buttons the
        // member is null and the overhang is 0.
        chrome->setPullDownBottomOverhangHeight(interactiveViewController_ ? interactiveViewController_->bottomOverhangHeight() : 0);
        chrome->setPullDownViewHeight(_pullDownViewHeight());
    });
}

void HTBannerContainerViewController::_removeChildPullDownViewController(const std::shared_ptr<PWViewController>& controller)
{
    _removeChildViewControllerWithTransition(controller, [this, controller] {
        // The chrome is cleared only while it still shows this controller's view. After a move
        // from the row to a reply, for instance, removing the row must leave the reply's view and
        // heights alone.
        if (chrome_ && chrome_->pullDownView() == controller->viewIfLoaded()) {
            chrome_->setPullDownBottomOverhangHeight(0);
            chrome_->setPullDownViewHeight(0);
            chrome_->setPullDownView(nullptr);
        }
    });
}

void HTBannerContainerViewController::_setInteractiveViewController(
    const std::shared_ptr<NZInteractiveNotificationHostViewController>& controller)
{
    // Removal works on the member, so it has to come before the new controller is stored; the
    // other way round the new content would be removed and the old one left in place.
    _removeInteractiveViewController();
    interactiveViewController_ = controller;
    if (!controller)
        return;
    controller->setDelegate(std::static_pointer_cast<HTBannerContainerViewController>(self()));
    _addChildPullDownViewController(controller);
}

void HTBannerContainerViewController::_removeInteractiveViewController()
{
    // Emptying the member first means a request that the content makes while it is being taken
    // down no longer matches the current content, and that a second removal returns at once.
    auto content = std::exchange(interactiveViewController_, nullptr);
    if (!content)
        return;
    // The delegate goes before the connection ends, so the disconnect is not reported back to this
    // controller.
    content->setDelegate(nullptr);
    _removeChildPullDownViewController(content);
    // Interactive content may be a local reply field as well as a remote host, so it is asked
    // whether it has a connection to end.
    if (content->respondsToDisconnect())
        content->disconnect();
}

void HTBannerContainerViewController::_removeButtonViewController()
{
    auto row = std::exchange(buttonViewController_, nullptr);
    if (!row)
        return;
    // A press that comes while the row is leaving no longer reaches this controller.
    row->setDelegate(nullptr);
    _removeChildPullDownViewController(row);
}

void HTBannerContainerViewController::_setButtonViewController(const std::shared_ptr<HTBannerButtonViewController>& controller)
{
    _removeButtonViewController();
    buttonViewController_ = controller;
    if (!controller)
        return;
    controller->setDelegate(std::static_pointer_cast<HTBannerContainerViewController>(self()));
    _addChildPullDownViewController(controller);
}

std::function<void(const std::shared_ptr<NZContentHostViewController>&)> HTBannerContainerViewController::_hostInstaller(
    std::function<void(HTBannerContainerViewController&, const std::shared_ptr<NZContentHostViewController>&)> install,
    std::function<void()> completion)
{
    // The generation is noted when the closure is made, so it has to be made together with its
    // request. Made later, it would accept a host meant for an earlier banner.
    const std::uint64_t generation = loadGeneration_;
    std::weak_ptr<HTBannerContainerViewController> weakSelf = self();
    return [weakSelf, generation, install = std::move(install),
            completion = std::move(completion)](const std::shared_ptr<NZContentHostViewController>& host) {
        auto strong = weakSelf.lock();
        // A host that comes for an earlier banner is never shown in a later one.
        if (!strong || strong->loadGeneration_ != generation) {
            if (host)
                host->disconnect();
        } else {
            // The host may be null after a failed request; the setters then remove the old content
            // and install nothing.
            install(*strong, host);
        }
        // The completion runs for outdated hosts too, because the group that waits for it still
        // needs its leave.
        if (completion)
            completion();
    };
}

void HTBannerContainerViewController::_addChildViewControllerWithTransition(const std::shared_ptr<PWViewController>& child,
                                                                           const std::function<void()>& transition)
{
    // The view is placed between the two appearance calls, when the child already has its parent
    // but has not yet been told that the move is done. The second argument is false, so the
    // child's appearance is not announced as animated.
    child->beginAppearanceTransition(true, false);
    addChildViewController(child);
    transition();
    child->didMoveToParentViewController(self());
    child->endAppearanceTransition();
}

void HTBannerContainerViewController::_removeChildViewControllerWithTransition(const std::shared_ptr<PWViewController>& child,
                                                                              const std::function<void()>& transition)
{
    // This mirrors adding: the child hears that it is leaving, its view is taken down while it
    // still has its parent, and only then is it detached.
    child->beginAppearanceTransition(false, false);
    child->willMoveToParentViewController(nullptr);
    transition();
    child->removeFromParentViewController();
    child->endAppearanceTransition();
}

void HTBannerContainerViewController::_prepareHostView(const std::shared_ptr<NZContentHostViewController>& host)
{
    auto chrome = _bannerViewCreatingIfNecessary();
    auto view = host->view();
    // The host's view gets its preferred size before the chrome receives it.
    view->setFrame({{0, 0}, host->preferredContentSize()});
    // Content still to slide in brings the host's view with it.
    if (chrome->bannerContext() && chrome->bannerContext() != context_)
        view->setHidden(true);
}

void HTBannerContainerViewController::_setAccessoryViewWithCompletion(std::function<void()> completion)
{
    auto item = bannerContainerPullDownItem(context_);
    auto bulletin = item ? item->pullDownNotification() : nullptr;
    // An accessory needs both the class name and the service. If either is missing, an earlier
    // banner's accessory is removed and the completion runs at once.
    if (!bulletin || !bulletin->bannerAccessoryRemoteViewControllerClassName() ||
        !bulletin->bannerAccessoryRemoteServiceBundleIdentifier()) {
        _removeAccessoryViewController();
        completion();
        return;
    }
    auto install = _hostInstaller(
        [](HTBannerContainerViewController& container, const std::shared_ptr<NZContentHostViewController>& host) {
            // The cast holds because this installer is only ever given hosts from the accessory
            // request below.
            container._setAccessoryViewController(std::static_pointer_cast<NZBannerAccessoryHostViewController>(host));
        },
        std::move(completion));
    NZBannerAccessoryHostViewController::requestBannerAccessoryViewControllerWithNameBundleIdentifierContextCompletion(
        *bulletin->bannerAccessoryRemoteViewControllerClassName(), *bulletin->bannerAccessoryRemoteServiceBundleIdentifier(),
        bulletin->context(),
        [install](const std::shared_ptr<NZBannerAccessoryHostViewController>& host) { install(host); });
}

void HTBannerContainerViewController::_setAccessoryViewController(const std::shared_ptr<NZBannerAccessoryHostViewController>& controller)
{
    _removeAccessoryViewController();
    accessoryViewController_ = controller;
    if (!controller)
        return;
    controller->setDelegate(std::static_pointer_cast<HTBannerContainerViewController>(self()));
    _addChildViewControllerWithTransition(controller, [this, controller] {
        // This makes the chrome if there is none yet, which is why chrome_ can be used unchecked
        // on the next line.
        _prepareHostView(controller);
        chrome_->setAccessoryView(controller->view());
    });
}

void HTBannerContainerViewController::_removeAccessoryViewController()
{
    // With the member already empty, a sticky request from the leaving accessory fails the
    // identity test and is ignored.
    auto accessory = std::exchange(accessoryViewController_, nullptr);
    if (!accessory)
        return;
    accessory->setDelegate(nullptr);
    _removeChildViewControllerWithTransition(accessory, [this, accessory] {
        // Only this accessory's own view is cleared; a view that has since taken its place stays.
        if (chrome_ && chrome_->accessoryView() == accessory->viewIfLoaded())
            chrome_->setAccessoryView(nullptr);
    });
    accessory->disconnect();
}

void HTBannerContainerViewController::_setSecondaryContentViewWithCompletion(std::function<void()> completion)
{
    auto item = bannerContainerPullDownItem(context_);
    auto bulletin = item ? item->pullDownNotification() : nullptr;
    // As for the accessory, one missing name is enough for no secondary content, and what an
    // earlier banner left is removed.
    if (!bulletin || !bulletin->secondaryContentRemoteViewControllerClassName() ||
        !bulletin->secondaryContentRemoteServiceBundleIdentifier()) {
        _removeSecondaryContentViewController();
        completion();
        return;
    }
    NZContentHostViewController::requestContentViewControllerWithNameBundleIdentifierContextCompletion(
        *bulletin->secondaryContentRemoteViewControllerClassName(), *bulletin->secondaryContentRemoteServiceBundleIdentifier(),
        bulletin->context(),
        _hostInstaller(
            [](HTBannerContainerViewController& container, const std::shared_ptr<NZContentHostViewController>& host) {
                container._setSecondaryContentViewController(host);
            },
            std::move(completion)));
}

void HTBannerContainerViewController::_setSecondaryContentViewController(const std::shared_ptr<NZContentHostViewController>& controller)
{
    _removeSecondaryContentViewController();
    secondaryContentViewController_ = controller;
    if (!controller)
        return;
    // The member is already set at this point, so the height update that follows finds both the
    // new controller and its view in place.
    _addChildViewControllerWithTransition(controller, [this, controller] {
        _prepareHostView(controller);
        chrome_->setSecondaryContentView(controller->view());
    });
    // The content below the title makes the banner's content taller.
    _updateMaximumHeights();
}

void HTBannerContainerViewController::_removeSecondaryContentViewController()
{
    auto content = std::exchange(secondaryContentViewController_, nullptr);
    if (!content)
        return;
    _removeChildViewControllerWithTransition(content, [this, content] {
        if (chrome_ && chrome_->secondaryContentView() == content->viewIfLoaded())
            chrome_->setSecondaryContentView(nullptr);
    });
    content->disconnect();
    // The banner's content is shorter now. When there was nothing to remove, the method has
    // returned earlier and no heights are worked out.
    _updateMaximumHeights();
}

void HTBannerContainerViewController::_setInlayContentViewWithCompletion(std::function<void()> completion)
{
    const auto service = interactiveViewController_ ? interactiveViewController_->inlayViewService() : std::nullopt;
    auto item = bannerContainerPullDownItem(context_);
    auto bulletin = item ? item->pullDownNotification() : nullptr;
    // No interactive content, no named service and an invalid one all mean no inlay; the old one
    // is removed and the completion runs at once.
    if (!service || !service->isValid()) {
        _removeInlayContentViewController();
        completion();
        return;
    }
    NZContentHostViewController::requestContentViewControllerWithNameBundleIdentifierContextCompletion(
        service->viewControllerClassName(), service->bundleIdentifier(), bulletin ? bulletin->context() : FNValue(),
        _hostInstaller(
            [](HTBannerContainerViewController& container, const std::shared_ptr<NZContentHostViewController>& host) {
                container._setInlayContentViewController(host);
            },
            std::move(completion)));
}

void HTBannerContainerViewController::_setInlayContentViewController(const std::shared_ptr<NZContentHostViewController>& controller)
{
    _removeInlayContentViewController();
    inlayContentViewController_ = controller;
    if (!controller)
        return;
    // Called for the views it creates; its return value is not needed here.
    _bannerViewCreatingIfNecessary();
    _addChildViewControllerWithTransition(controller, [this, controller] {
        if (auto container = containerView())
            container->setInlayView(controller->view());
    });
}

void HTBannerContainerViewController::_removeInlayContentViewController()
{
    auto inlay = std::exchange(inlayContentViewController_, nullptr);
    if (!inlay)
        return;
    _removeChildViewControllerWithTransition(inlay, [this, inlay] {
        // An inlay that has already replaced this one in the container is left alone.
        if (auto container = containerView(); container && container->inlayView() == inlay->viewIfLoaded())
            container->setInlayView(nullptr);
    });
    inlay->disconnect();
}

void HTBannerContainerViewController::bannerAccessoryHostViewControllerDidRequestSticky(NZBannerAccessoryHostViewController& host)
{
    // An accessory that has been replaced no longer speaks for the banner.
    if (&host != accessoryViewController_.get())
        return;
    if (auto delegate = delegate_.lock())
        delegate->bannerViewControllerDidRequestSticky(self(), true);
}

void HTBannerContainerViewController::_runItemAction(const std::shared_ptr<HTUIBannerAction>& action, const FNValue& response,
                                                     const std::shared_ptr<FNObject>& actionContext,
                                                     const std::function<void()>& beforeAction,
                                                     const std::function<void()>& afterAction)
{
    // The action or the delegate may let go of this controller, so it holds itself until the last
    // call below.
    auto keep = self();
    // The delegate is fetched once, so the same object hears both the start and the end, even if
    // the action changes the delegate in between.
    auto delegate = delegate_.lock();
    if (delegate)
        delegate->bannerViewControllerWillSelectActionWithContext(self(), action, actionContext);
    if (beforeAction)
        beforeAction();
    // A null action, or one without a block, runs nothing, yet the delegate and the two hooks
    // around it are still called.
    if (action && action->actionBlock())
        action->actionBlock()(context_, response);
    if (afterAction)
        afterAction();
    if (delegate)
        delegate->bannerViewControllerDidSelectAction(self());
}

void HTBannerContainerViewController::_handleBannerTapGesture()
{
    // The interactive content may answer long after the tap, so the closure must not keep the
    // controller alive while it waits.
    std::weak_ptr<HTBannerContainerViewController> weakSelf = self();
    auto proceed = [weakSelf](const std::shared_ptr<FNObject>& actionContext) {
        auto strong = weakSelf.lock();
        if (!strong)
            return;
        auto item = bannerContainerPullDownItem(strong->context_);
        strong->_runItemAction(
            item ? item->defaultBannerActionWithContext(actionContext) : nullptr, FNValue(), actionContext,
            [strong] { strong->_removeInteractiveViewController(); },
            [strong] {
                // Later taps on this banner do nothing: its action has run.
                if (strong->tapRecognizer_)
                    strong->tapRecognizer_->setEnabled(false);
            });
    };
    // Interactive content gets the chance to supply a context for the action. Without any, the
    // action runs at once with a null context.
    if (interactiveViewController_)
        interactiveViewController_->getActionContextWithCompletion(proceed);
    else
        proceed(nullptr);
}

bool HTBannerContainerViewController::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                                         const std::shared_ptr<PWTouch>& touch)
{
    auto touched = touch ? touch->view() : nullptr;
    // The tap beside the banner hears no finger on the banner.
    if (recognizer == containerTapRecognizer_)
        return !(touched && chrome_ && touched->isDescendantOfView(chrome_.get()));
    const auto& pullDown = chrome_ ? chrome_->pullDownView() : nullptr;
    // The other recognisers leave touches in the pull-down to the controls there. With no chrome
    // or no pull-down view they receive the touch.
    return !(touched && pullDown && touched->isDescendantOfView(pullDown.get()));
}

void HTBannerContainerViewController::buttonViewControllerDidSelectButtonAtIndex(HTBannerButtonViewController&,
                                                                                 std::size_t index)
{
    auto item = bannerContainerPullDownItem(context_);
    const auto actions = item ? item->subBannerActions() : std::vector<std::shared_ptr<HTUIBannerAction>>{};
    // The index comes from the row's titles but is applied to the current context's item, which
    // may have fewer actions or be missing.
    if (index >= actions.size())
        return;
    const auto action = actions[index];
    // An action of this behavior opens a reply field instead of running now; it runs when the text
    // is sent.
    if (action->behavior() == 1) {
        transitionToAction(action);
        return;
    }
    _runItemAction(action, FNValue(), nullptr);
}

void HTBannerContainerViewController::textInputViewControllerDidSendTypedText(NZNotificationActionTextInputViewController& controller,
                                                                              const std::string& text)
{
    // Without a context the action is null; the delegate still hears of a selection, but no block
    // runs.
    auto action = context_ ? context_->actionForIdentifier(controller.actionIdentifier()) : nullptr;
    const FNValue response = FNValue::dictionary({{PWUserNotificationActionResponseTypedTextKey, FNValue(text)}});
    _runItemAction(action, response, nullptr);
}

void HTBannerContainerViewController::willPresentFromActionIdentifier(const std::optional<std::string>& identifier)
{
    // This comes before the early return because a banner without interactive content can have a
    // raise action too.
    _updateMotionGestureObservation();
    if (!interactiveViewController_)
        return;
    interactiveViewController_->willPresentFromActionIdentifier(identifier);
    interactiveViewController_->handleActionIdentifier(identifier);
}

void HTBannerContainerViewController::transitionToActionWithIdentifier(const std::optional<std::string>& identifier)
{
    auto item = bannerContainerPullDownItem(context_);
    if (!identifier || !item)
        return;
    // An identifier that matches no action may give null here, which transitionToAction ignores.
    transitionToAction(item->bannerActionWithIdentifier(*identifier));
}

void HTBannerContainerViewController::transitionToAction(const std::shared_ptr<HTUIBannerAction>& action)
{
    if (!action)
        return;
    if (action->behavior() != 1) {
        HTFLog("Tried to transition to an unknown action behavior: %@", action->description());
        return;
    }
    auto input = _newTextInputViewControllerForAction(action);
    // The row stays this controller's; only its view gives way to the reply's. Content shown
    // instead leaves as a child but its view stays for the cross-fade.
    if (auto replaced = std::exchange(interactiveViewController_, nullptr)) {
        // The empty transition detaches the child but leaves its view in the chrome, where the
        // animated replacement below needs it.
        _removeChildViewControllerWithTransition(replaced, [] {});
        // Nothing holds content of another process once it is replaced: its connection ends now.
        if (replaced->respondsToDisconnect()) {
            replaced->setDelegate(nullptr);
            replaced->disconnect();
        }
    }
    // The member is set directly because _setInteractiveViewController would take the old view
    // down and add the new one without animation. The reply already has its delegates from
    // _newTextInputViewControllerForAction.
    interactiveViewController_ = input;
    _addChildPullDownViewController(input, true);
    _updateMaximumHeights();
    // The new heights are laid out before the animation starts, so they are not part of what its
    // block animates.
    view()->layoutIfNeeded();
    std::weak_ptr<HTBannerContainerViewController> weakSelf = self();
    PWView::animateWithDurationAnimationsCompletion(
        kTextInputTransitionDuration,
        [weakSelf] {
            if (auto strong = weakSelf.lock())
                strong->backgroundView_->setAlpha(1);
        },
        [weakSelf](bool) {
            // The banner is set to fully pulled whether or not the animation ran to its end, as
            // the flag passed in is ignored.
            if (auto strong = weakSelf.lock())
                strong->setBannerPullPercentage(1.0);
        });
    // The reply is told that it has appeared from here, not from the animation's completion.
    input->interactiveNotificationDidAppear();
}

void HTBannerContainerViewController::hostViewControllerDidChangePreferredContentSize(NZInteractiveNotificationHostViewController&)
{
    // The new size is not passed along; the heights are worked out afresh from the current
    // content.
    _updateMaximumHeights();
}

void HTBannerContainerViewController::hostViewControllerDidRequestSticky(NZInteractiveNotificationHostViewController& host,
                                                                         bool sticky)
{
    // Content on its way out (a replaced context's) speaks for no banner.
    if (&host != interactiveViewController_.get())
        return;
    if (auto delegate = delegate_.lock())
        delegate->bannerViewControllerDidRequestSticky(self(), sticky);
}

void HTBannerContainerViewController::hostViewControllerServiceRequestedDismissalEnabled(
    NZInteractiveNotificationHostViewController& host, bool enabled)
{
    // A replaced host must not change whether the banner now on screen can be dismissed by hand.
    if (&host == interactiveViewController_.get())
        manualDismissalEnabled_ = enabled;
}

void HTBannerContainerViewController::hostViewControllerDidRequestDismissal(NZInteractiveNotificationHostViewController&)
{
    if (auto delegate = delegate_.lock())
        delegate->bannerViewControllerDidRequestDismissal(self());
}

// MARK: Raise gesture

namespace {

std::shared_ptr<POBulletin> bannerContainerRaiseBulletin(const std::shared_ptr<HTUIBannerContext>& context)
{
    auto item = bannerContainerPullDownItem(context);
    auto bulletin = item ? item->pullDownNotification() : nullptr;
    // A result that is not null also proves that the context and its item exist, so the callers
    // use them without another test.
    return bulletin && bulletin->ht_supportsRaiseAction() ? bulletin : nullptr;
}

} // namespace

void HTBannerContainerViewController::_updateMotionGestureObservation()
{
    // Calling this again after the context changed also ends the observation when the new bulletin
    // has no raise action.
    if (!bannerContainerRaiseBulletin(context_)) {
        _stopMotionGestureObservation();
        return;
    }
    // A banner presented modally hears a raise before the lock screen's list does.
    const unsigned priority = context_->requestsModalPresentation() ? 1 : 0;
    HTMotionGestureController::sharedInstance()->addGestureObserver(self(), priority);
    observingRaise_ = true;
}

void HTBannerContainerViewController::_stopMotionGestureObservation()
{
    // The flag makes repeated calls harmless: the shared controller is only asked to remove an
    // observer that was added.
    if (!observingRaise_)
        return;
    observingRaise_ = false;
    HTMotionGestureController::sharedInstance()->removeGestureObserver(self());
}

void HTBannerContainerViewController::didReceiveRaiseGesture()
{
    // A context that replaced the one observed may have no raise action of its own.
    auto bulletin = bannerContainerRaiseBulletin(context_);
    if (!bulletin)
        return;
    // The delegate may release this controller in either call, and the lines after them still use
    // its members.
    auto keep = self();
    if (auto delegate = delegate_.lock()) {
        delegate->bannerViewControllerDidReceiveRaiseGesture(keep);
        delegate->bannerViewControllerDidRequestSticky(keep, true);
    }
    const auto& raise = bulletin->raiseAction();
    if (interactiveViewController_)
        interactiveViewController_->handleActionIdentifier(raise->identifier());
    // The response goes straight to the item and not through _runItemAction, so the delegate gets
    // no calls about a selected action for a raise.
    if (auto item = bannerContainerPullDownItem(context_))
        item->sendResponseForAction(raise);
    setBannerPullPercentage(1.0);
}
