// Deleting applications from the home screen, and the home screen's one-time notices.

#include "homescreen/HTIconController.h"

#include "alerts/HTAlertItemsController.h"
#include "applications/HTApplicationPlaceholderController.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTDeleteIconAlertItem.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTHomeScreenNagAlert.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTRootFolder.h"
#include "searchui/LMUISearchModel.h"
#include "settings/HTIconColorSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "telephony/HTCarrierDebuggingAlert.h"
#include "support/SPCrashReportSupport.h"

namespace {

constexpr double kUninstallShrinkDuration = 0.2;
// Not 0, because a zero scale gives a transform that cannot be inverted. At 0.001 a 60-point icon
// is 0.06 points wide, and its alpha reaches 0 at the same moment.
constexpr double kUninstallShrunkScale = 0.001;
constexpr double kUninstallRelayoutDuration = 0.15;
// Start and stop of the coalescing must pass the same ID, or the folder would go on holding back
// its content changes.
constexpr const char* kUninstallCoalesceID = "HTUninstallIconCoalesceID";

// The controller of the chain whose pages (or dock) hold the list view.
std::shared_ptr<HTFolderController> uninstallControllerShowingList(const std::shared_ptr<HTFolderController>& root,
                                                                   const std::shared_ptr<HTIconListView>& list)
{
    // Walks from the root inwards through each open folder and returns the first match. The list
    // must not be null, since null would match a controller that has no dock.
    for (auto controller = root; controller; controller = controller->innerFolderController()) {
        const auto& lists = controller->iconListViews();
        if (std::find(lists.begin(), lists.end(), list) != lists.end() || controller->dockListView() == list)
            return controller;
    }
    return nullptr;
}

} // namespace

bool HTIconController::isUninstallSupportedForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    return allowsUninstall() && icon && icon->isUninstallSupported();
}

bool HTIconController::iconViewDisplaysCloseBox(HTIconView& iconView)
{
    if (isUninstallSupportedForIcon(iconView.icon()))
        return true;
    // This setting puts close boxes on icons that can't be deleted too, so a visible box proves
    // nothing, and iconCloseBoxTapped asks isUninstallSupportedForIcon again.
    return HTPrototypeController::sharedInstance()->rootSettings()->iconColorSettings()->closeBoxesEverywhere();
}

void HTIconController::iconCloseBoxTapped(HTIconView& iconView)
{
    if (rootFolderController_)
        rootFolderController_->noteUserIsInteractingWithIcons();
    const std::shared_ptr<HTIcon> icon = iconView.icon();
    if (!isUninstallSupportedForIcon(icon))
        return;
    // The tap only puts up the alert; no icon is removed here.
    HTAlertItemsController::sharedInstance()->activateAlertItem(std::make_shared<HTDeleteIconAlertItem>(icon));
}

// Marks the icon as uninstalled and, if it is on show, shrinks its view away; the real removal is
// left to uninstallIconAnimationCompletedForIcon. An icon with no list or view on show, or a call
// without animation, goes there directly.
void HTIconController::uninstallIconAnimate(const std::shared_ptr<HTIcon>& icon, bool animate)
{
    if (!icon)
        return;
    // The controller must not go on treating an icon that is leaving as the one last touched.
    if (icon == lastTouchedIcon_)
        setLastTouchedIcon(nullptr);
    icon->setUninstalled();
    const std::shared_ptr<HTIconListView> list = listViewShowingIcon(icon);
    const std::shared_ptr<HTIconView> view = list ? homescreenIconViewMap()->mappedIconViewForIcon(icon) : nullptr;
    if (!list || !view) {
        uninstallIconAnimationCompletedForIcon(icon);
        return;
    }
    // The edit-mode jitter would otherwise go on moving the view while it shrinks.
    view->setAllowsJitter(false);
    if (!animate) {
        uninstallIconAnimationCompletedForIcon(icon);
        return;
    }
    const std::weak_ptr<HTIconController> weakSelf = std::static_pointer_cast<HTIconController>(shared_from_this());
    // The view is held weakly, as it may go before the animation runs, but the icon is held
    // strongly, as the completion still needs it to update the model.
    const std::weak_ptr<HTIconView> weakView = view;
    PWView::animateWithDurationAnimationsCompletion(
        kUninstallShrinkDuration,
        [weakView] {
            if (auto shrinking = weakView.lock()) {
                shrinking->setTransform(FNAffineTransform::scale(kUninstallShrunkScale, kUninstallShrunkScale));
                shrinking->setAlpha(0);
            }
        },
        [weakSelf, icon](bool) {
            // The finished flag is ignored: the icon leaves the model even if the animation was
            // cut short.
            if (auto controller = weakSelf.lock())
                controller->uninstallIconAnimationCompletedForIcon(icon);
        });
}

// Takes the icon out of its list view, the model and the saved state, in that order, then deals
// with a folder left empty.
void HTIconController::uninstallIconAnimationCompletedForIcon(const std::shared_ptr<HTIcon>& icon)
{
    if (!icon || !model_)
        return;
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    FNIndexPathRef relative;
    // The folder must be found first, because the index path leading to it is gone once the icon
    // is removed.
    const std::shared_ptr<HTFolder> folder = root ? folderContainingIndexPath(root->indexPathForIcon(icon), relative) : nullptr;
    const std::shared_ptr<HTIconListView> list = listViewShowingIcon(icon);
    // Removing the icon and closing the gap change the folder several times; coalescing lets its
    // observers hear of them together. The stop below uses the same folder test, so the two stay
    // paired.
    if (folder)
        folder->startCoalescingContentChangesWithRequestID(kUninstallCoalesceID);
    if (list) {
        list->removeIcon(icon);
        homescreenIconViewMap()->recycleViewForIcon(icon);
        const std::shared_ptr<HTFolderController> controller = uninstallControllerShowingList(rootFolderController_, list);
        const bool isDock = rootFolderController_ && list == rootFolderController_->dockListView();
        // A page that has lost its last icon is removed, but the dock stays even when empty.
        // Otherwise the remaining icons close the gap, in this list only.
        if (!isDock && folder && list->model() && list->model()->isEmpty()) {
            folder->removeEmptyList(list->model());
        } else {
            compactIconsInIconListsInFolderMoveNowLimitToIconList(folder, false, list);
        }
        if (controller)
            controller->layoutIconListsDominoForceRelayout(kUninstallRelayoutDuration, true, false);
    } else {
        removeIconCompactFolder(icon, true);
    }
    // Removed before saving, so the stored layout no longer holds the icon.
    model_->removeIcon(icon);
    model_->saveIconStateIfNeeded();
    if (folder)
        folder->stopCoalescingContentChangesForRequestID(kUninstallCoalesceID);
    icon->completeUninstall();
    // Emptying a folder that isn't open calls uninstallIconAnimate for the folder's own icon,
    // which comes back here one level up. It stops at the root folder or at a folder that still
    // holds icons.
    if (folder && !folder->isRootFolder() && folder->isEmpty()) {
        // A folder left empty goes with its last icon: closed at once when open, else shrunk away.
        if (hasOpenFolder())
            closeFolderAnimated(true);
        else if (const std::shared_ptr<HTFolderIcon> folderIcon = folder->icon())
            uninstallIconAnimate(folderIcon, true);
    }
    // Search no longer offers what went.
    LMUISearchModel::sharedInstance()->clear();
}

// Shows the notice on rearranging icons. The argument only skips the test for a downloaded store
// application; a notice already shown, one now on screen or forbidden editing still prevents it.
void HTIconController::showInfoAlertIfNeeded(bool always)
{
    if (HTDefaults::localDefaults()->iconDefaults()->didShowIconReorderAlert())
        return;
    const std::shared_ptr<HTAlertItemsController> alerts = HTAlertItemsController::sharedInstance();
    if (alerts->hasAlertOfClass<HTReorderInfoAlert>() || !isEditingAllowed())
        return;
    if (!always) {
        const std::shared_ptr<HTApplicationPlaceholderController> placeholders =
            HTApplicationPlaceholderController::sharedInstanceIfExists();
        if (!placeholders || !placeholders->hasDownloadedStoreApplication())
            return;
    }
    alerts->activateAlertItem(std::make_shared<HTReorderInfoAlert>());
}

void HTIconController::showCarrierDebuggingAlertIfNeeded()
{
    const std::shared_ptr<HTAlertItemsController> alerts = HTAlertItemsController::sharedInstance();
    if (HTCarrierDebuggingAlert::haveShownAlert() || alerts->hasAlertOfClass<HTCarrierDebuggingAlert>())
        return;
    if (DQGetBoolAnswer("HTCanForceDebuggingInfo")) {
        alerts->activateAlertItem(std::make_shared<HTCarrierDebuggingAlert>(
            HTAlertItem::localizedString("CARRIER_DEBUGGING_TITLE"), HTAlertItem::localizedString("CARRIER_DEBUGGING_BODY")));
        return;
    }
    // An internal install gets the debugging switched on without being asked, and the alert is
    // noted as shown for this build.
    if (HTPlatformController::sharedInstance()->isInternalInstall()) {
        ConfigureInternalDebugging(true);
        HTCarrierDebuggingAlert::noteShownForCurrentBuild();
    }
}
