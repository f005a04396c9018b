// The shortcut menu a firm press opens over an application's icon: revealing it (holding the
// pages, the pull-down and rotation meanwhile), what its choices do, and its usage counters.
#include "homescreen/HTIconController.h"

#include "aggregation/AGClient.h"
#include "applications/HTApplication.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationController.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNClassRegistry.h"
#include "foundation/FNLog.h"
#include "foundation/FNFormat.h"
#include "toolkit/PWDevice.h"
#include "gestures/HTSystemGestureLogger.h"
#include "hearthservices/HTSApplicationService.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTRootFolderView.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWInteractionProgress.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWPreviewInteractionForceLevelClassifier.h"
#include "workspace/HTWorkspaceActivation.h"

namespace {

// The hold and its release must name the same reason, so shortcutMenuHoldPages passes this one
// constant both ways, for the pages and for the pull-down alike.
constexpr const char* kShortcutMenuScrollingReason = "HTIconControllerDisableScrollingForShortcutMenuReason";
constexpr const char* kShortcutMenuRotationReason = "HTIconControllerDisableRotationForShortcutMenuReason";
// A firm press (force level 1) held a tenth of a second peeks; a deep one (level 2) pops the menu open.
constexpr double kShortcutMenuPeekDuration = 0.1;
constexpr int kShortcutMenuPeekForceLevel = 1;
constexpr int kShortcutMenuPresentForceLevel = 2;
constexpr const char* kShortcutMenuForceClassifierClassName = "PWPreviewInteractionForceLevelClassifier";

// Takes or gives back the three holds together, so _revealMenuForIconView and
// _cleanupForDismissingShortcutMenu stay mirror images of each other. The page hold is skipped
// without a root controller or its view; the pull-down and rotation holds don't depend on either.
void shortcutMenuHoldPages(const std::shared_ptr<HTFolderController>& root, bool hold)
{
    if (root && root->contentView())
        root->contentView()->_setScrollingDisabledForReason(hold, kShortcutMenuScrollingReason);
    HTSearchGesture::sharedInstance()->setDisabledForReason(hold, std::string(kShortcutMenuScrollingReason));
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(hold, kShortcutMenuRotationReason);
}

} // namespace

// Gives an icon view its two halves of the menu gesture: a press recognizer that starts the peek,
// and a progress that turns force into how far the menu has opened. Each early return leaves the
// view without both, and _revealMenuForIconView then refuses it for want of a progress.
void HTIconController::viewMapConfigureIconView(HTIconViewMap&, const std::shared_ptr<HTIconView>& iconView)
{
    // A screen that feels no force could never open the menu.
    if (!iconView || !PWDevice::currentDevice()->supportsForceTouch())
        return;
    // The classifier is made from its class name, which can yield null, so it is checked before
    // any gesture is built around it.
    auto classifier = FNInstantiateClassNamed<PWPreviewInteractionForceLevelClassifier>(kShortcutMenuForceClassifierClassName);
    if (!classifier) {
        FNLog("[%@] No force classifier named %@: icon views get no shortcut menu peek.", std::string("HTIconController"),
              std::string(kShortcutMenuForceClassifierClassName));
        return;
    }
    auto peek = std::make_shared<PWLongPressGestureRecognizer>();
    peek->setMinimumPressDuration(kShortcutMenuPeekDuration);
    peek->setForceLevelClassifier(classifier);
    peek->setRequiredPreviewForceState(kShortcutMenuPeekForceLevel);
    // The touch goes on reaching the icon view while the press is recognized, so taps and drags on
    // the icon keep working.
    peek->setCancelsTouchesInView(false);
    // Held weakly because the icon view keeps the recognizer and the recognizer keeps this
    // closure; a strong pointer would let an icon view keep the controller alive.
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    peek->addTargetAction(shared_from_this(), [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto controller = weak.lock())
            controller->_handleShortcutMenuPeek(recognizer);
    });
    iconView->setShortcutMenuPeekGesture(peek);
    iconView->addGestureRecognizer(peek);
    // The progress spans the force of level 1 to the force of level 2, so it starts where the peek
    // starts and is complete where the menu pops open. It belongs to the icon view and is reused
    // by later presses, which is why the cleanup takes the menu off its observers.
    iconView->setShortcutMenuPresentProgress(
        std::make_shared<PWInteractionProgress>(PWPreviewInteractionForceLevelClassifier::forceForLevel(kShortcutMenuPeekForceLevel),
                                                PWPreviewInteractionForceLevelClassifier::forceForLevel(kShortcutMenuPresentForceLevel)));
}

bool HTIconController::_canRevealShortcutMenu() const
{
    // Refused while icons are being edited, while the pages move, while a menu is already up, so
    // that presentedShortcutMenu_ is not overwritten and its holds left behind, and while the
    // workspace is busy.
    return !editing_ && !isScrolling() && !isPresentingShortcutMenu() && !HTWorkspaceIsBusy();
}

// Drives one press from start to finish. Began tries to reveal the menu and feeds it the first
// force, Changed feeds it more force, and any other state ends the interaction.
void HTIconController::_handleShortcutMenuPeek(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    auto iconView = recognizer ? std::dynamic_pointer_cast<HTIconView>(recognizer->view()) : nullptr;
    if (!iconView)
        return;
    const auto state = recognizer->state();
    // The reveal comes before presentedShortcutMenu_ is read, so a menu made by this very event is
    // picked up below; if the reveal was refused, the next check returns.
    if (state == PWGestureRecognizerState::Began)
        _revealMenuForIconView(iconView);
    // A copy, not a reference: the calls below may lead to a dismissal that resets the member, and
    // both the menu and the progress reference taken from it must outlive that.
    auto menu = presentedShortcutMenu_;
    // A press on one icon must not steer a menu that was opened from another.
    if (!menu || menu->iconView() != iconView)
        return;
    const auto& progress = menu->interactionProgress();
    auto press = std::dynamic_pointer_cast<PWLongPressGestureRecognizer>(recognizer);
    // Began returns here because the last test in this method treats any state but Changed as the
    // end of the press, and would close the interaction just begun.
    if (state == PWGestureRecognizerState::Began) {
        menu->updateFromPressGestureRecognizer(recognizer);
        if (progress && press)
            progress->updateWithForce(press->currentForce());
        return;
    }
    // The force moves the peek before the press decides; a lift ends the press first.
    if (state == PWGestureRecognizerState::Changed && progress && press)
        progress->updateWithForce(press->currentForce());
    menu->updateFromPressGestureRecognizer(recognizer);
    // Reached for an ended, cancelled or failed press. For a press that runs Began, Changed,
    // Changed, Ended, the force is read three times and the interaction is ended once, after the
    // menu has heard of the lift.
    if (state != PWGestureRecognizerState::Changed && progress)
        progress->endInteraction(false);
}

// Builds the menu and puts it over the home screen. Everything that can refuse is tested before
// the first hold is taken, so an early return leaves nothing to undo; from there on,
// _cleanupForDismissingShortcutMenu is what gives the holds back.
void HTIconController::_revealMenuForIconView(const std::shared_ptr<HTIconView>& iconView)
{
    const std::shared_ptr<HTIcon> icon = iconView ? iconView->icon() : nullptr;
    // A web clip's application stands in the icon's own; folders and placeholders have none.
    const std::shared_ptr<HTApplication> application = icon ? icon->application() : nullptr;
    const auto content = contentView();
    const std::shared_ptr<PWInteractionProgress> progress = iconView ? iconView->shortcutMenuPresentProgress() : nullptr;
    if (!application || !content || !progress || !_canRevealShortcutMenu())
        return;
    HTSystemGestureLogger::sharedInstance()->logForCategory(
        "HTShortcutMenuSystemGestureLog",
        FNFormat("Starting shortcut menu peek for icon view: %@ application: %@ gesture: %@ interaction progress: %@",
                 iconView, application,
                 FNObjectRef(iconView->shortcutMenuPeekGesture()), FNObjectRef(progress)));
    shortcutMenuHoldPages(rootFolderController_, true);
    // Without a root controller there is no orientation to ask for, and 1 stands in.
    const long orientation = rootFolderController_ ? rootFolderController_->orientation() : 1;
    progress->beginInteraction();
    auto menu = HTApplicationShortcutMenu::menuWithFrame(content->bounds(), application, iconView, progress, orientation);
    // The delegate brings back applicationShortcutMenuDidDismiss, and through it the release of
    // the holds and the return of the icon's image.
    menu->setApplicationShortcutMenuDelegate(std::static_pointer_cast<HTIconController>(shared_from_this()));
    // Only a page of the home screen shrinks and slides behind the menu; the dock and open folders stay still.
    if (iconView->location() == HTIconLocationHomeScreen && !hasOpenFolder()) {
        if (const auto root = std::dynamic_pointer_cast<HTRootFolderView>(rootFolderController_ ? rootFolderController_->contentView() : nullptr))
            menu->setParallaxSettings(root->parallaxSettings());
        menu->setTransformedContainerView(iconView->superview());
    }
    // Stored before the menu joins the view tree, because the delegate methods compare their menu
    // with this member and would ignore one that called back while being added.
    presentedShortcutMenu_ = menu;
    content->addSubview(menu);
    // The menu shows its own picture of the icon meanwhile.
    iconView->setIconImageAndAccessoryAlpha(0);
}

// Runs the completion in every case: straight away when no menu is up, otherwise by handing it to
// the menu. Callers can therefore put their next step in it without first asking whether a menu is
// there. A null completion is allowed.
void HTIconController::_dismissShortcutMenuAnimatedCompletionHandler(bool animated, std::function<void()> completion)
{
    if (!presentedShortcutMenu_) {
        if (completion)
            completion();
        return;
    }
    presentedShortcutMenu_->dismissAnimatedCompletionHandler(animated, std::move(completion));
}

void HTIconController::applicationShortcutMenuDidDismiss(const std::shared_ptr<HTApplicationShortcutMenu>& menu)
{
    _cleanupForDismissingShortcutMenu(menu);
}

// Undoes _revealMenuForIconView step by step. The comparison with presentedShortcutMenu_ makes a
// second call for the same menu, or a late call from an older one, do nothing, so the holds of a
// newer menu are not released by mistake.
void HTIconController::_cleanupForDismissingShortcutMenu(const std::shared_ptr<HTApplicationShortcutMenu>& menu)
{
    if (!menu || menu != presentedShortcutMenu_)
        return;
    shortcutMenuHoldPages(rootFolderController_, false);
    if (auto iconView = menu->iconView())
        iconView->setIconImageAndAccessoryAlpha(1.0);
    // The progress serves the icon's next press, which this menu must not hear.
    if (const auto& progress = menu->interactionProgress())
        progress->removeProgressObserver(menu.get());
    menu->removeFromSuperview();
    presentedShortcutMenu_.reset();
    // The flag serves one dismissal: reading it also clears it, so the next menu again cancels the
    // touches still down. Editing and launching set it because they carry on from the user's
    // touch.
    if (std::exchange(skipCancelTouchesAfterShortcutMenuDismiss_, false))
        return;
    if (auto application = PWApplication::sharedApplication())
        application->_cancelAllTouches();
}

// Names the counter an application is tallied under. A system or internal application gives its
// own identifier, such as "com.example.notes", or "unknown" if that is empty; everything else, a
// null menu included, shares "thirdParty", so identifiers of other applications do not enter the
// keys.
std::string HTIconController::_aggregateLoggingAppKeyForShortcutMenu(const std::shared_ptr<HTApplicationShortcutMenu>& menu)
{
    const auto& application = menu ? menu->application() : nullptr;
    if (!application || !(application->isSystemApplication() || application->isInternalApplication()))
        return "thirdParty";
    const std::string identifier = application->bundleIdentifier();
    return identifier.empty() ? "unknown" : identifier;
}

void HTIconController::applicationShortcutMenuStartEditingForIconView(const std::shared_ptr<HTApplicationShortcutMenu>& menu,
                                                                      const std::shared_ptr<HTIconView>&)
{
    if (menu != presentedShortcutMenu_)
        return;
    // Set before the dismissal is asked for, as the cleanup that reads it may run before that call
    // returns.
    skipCancelTouchesAfterShortcutMenuDismiss_ = true;
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    // Editing starts in the completion, once the menu is done, and whether it is allowed is asked
    // then and not at the tap, since that can change while the menu animates out.
    _dismissShortcutMenuAnimatedCompletionHandler(true, [weak] {
        if (auto controller = weak.lock(); controller && controller->isEditingAllowed())
            controller->setIsEditing(true);
    });
}

void HTIconController::applicationShortcutMenuLaunchApplicationWithIconView(const std::shared_ptr<HTApplicationShortcutMenu>& menu,
                                                                            const std::shared_ptr<HTIconView>& iconView)
{
    if (menu != presentedShortcutMenu_)
        return;
    skipCancelTouchesAfterShortcutMenuDismiss_ = true;
    // No animation, as the launch follows at once; the icon then goes through iconWasTapped, the
    // same path as an ordinary tap.
    _dismissShortcutMenuAnimatedCompletionHandler(false, nullptr);
    if (iconView)
        iconWasTapped(iconView->icon());
}

void HTIconController::applicationShortcutMenuDidPresent(const std::shared_ptr<HTApplicationShortcutMenu>& menu)
{
    // One is added per opened menu, under the key of the menu's application.
    AGClientAddValueForScalarKey(FNFormat("com.varnel.hearth.quickaction.opened.%@", _aggregateLoggingAppKeyForShortcutMenu(menu)), 1);
}

void HTIconController::applicationShortcutMenuActivateShortcutItemIndex(const std::shared_ptr<HTApplicationShortcutMenu>& menu,
                                                                        const std::shared_ptr<HTSApplicationShortcutItem>& item,
                                                                        long index)
{
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    // The closure keeps the menu and the item alive, because presentedShortcutMenu_ may already be
    // reset when it runs and the application is still read from the menu.
    _dismissShortcutMenuAnimatedCompletionHandler(true, [weak, menu, item, index] {
        auto controller = weak.lock();
        if (!controller || !item || !menu)
            return;
        controller->_activateShortcutItemFromApplication(item, menu->application());
        // The value depends on the key: choosing index 2 in a system application's menu sends 2
        // under its identifier, while any choice in another application's menu sends 1 under
        // "thirdParty".
        const std::string key = _aggregateLoggingAppKeyForShortcutMenu(menu);
        AGClientAddValueForScalarKey(FNFormat("com.varnel.hearth.quickaction.selected.%@", key),
                                     key == "thirdParty" ? 1 : index);
    });
}

void HTIconController::_activateShortcutItemFromApplication(const std::shared_ptr<HTSApplicationShortcutItem>& item,
                                                            const std::shared_ptr<HTApplication>& application)
{
    if (!item)
        return;
    auto action = std::make_shared<PWHandleApplicationShortcutAction>(item->encoded());
    std::shared_ptr<HTApplication> target = application;
    // An item may name another application to open. That name then replaces the menu's application
    // entirely: if it can't be found, nothing is launched, with no falling back to the application
    // whose icon was pressed.
    if (const auto& identifier = item->bundleIdentifierToLaunch()) {
        auto applications = HTApplicationController::sharedInstanceIfExists();
        target = applications ? applications->applicationWithBundleIdentifier(*identifier) : nullptr;
        if (!target) {
            FNLog("[%@] Could not find shortcut application to launch: %@.", std::string("HTIconController"), *identifier);
            return;
        }
    }
    if (!target)
        return;
    // The settings must be on the target before the activation below is requested. Mode 1 asks for
    // a suspended activation; any other mode sets that flag to no outright, so a value left from
    // before cannot linger.
    target->setFlagForActivationSetting(GWSettingFlagForBool(item->activationMode() == 1), HTActivationSettingSuspended);
    target->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromShortcutItem);
    // The same setting carries both a flag and an object: the flag says a shortcut item caused the
    // activation, the object says which one.
    target->setObjectForActivationSetting(item->encoded(), HTActivationSettingFromShortcutItem);
    HTWorkspaceActivateApplicationWithActions(target, {action}, nullptr);
}
