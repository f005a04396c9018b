/*
 * Runs a series of questions through one alert item that queues itself again. Each click settles
 * the lowest store in relatedDataStores_, moving it to dataStoresToPurge_ if deletion was chosen,
 * until none is left and the purge and uninstall follow. The stores must be set before the item is
 * activated.
 */
#include "alerts/HTRelatedDataDeletionAlertItem.h"

#include "alerts/HTAlertItemsController.h"
#include "applications/HTPlayhall.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIcon.h"
#include "toolkit/PWAlertView.h"
#include "vitalis/VLHealthStore.h"

void HTRelatedDataDeletionAlertItem::setStore(long store, bool flag)
{
    if (flag)
        relatedDataStores_.insert(store);
    else
        relatedDataStores_.erase(store);
}

void HTRelatedDataDeletionAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    const char* prefix = nullptr;
    if (candidate() == kPlayhallDataStore)
        prefix = "PLAYHALL_DELETE_STATS_";
    else if (candidate() == kVitalisDataStore)
        prefix = "VITALIS_DELETE_DATA_";
    if (!prefix) {
        // The caller's mistake; the sheet stays empty rather than the queue being left half-way.
        FNLogError("We should not have posted a %@ alert when there's no related data to ask about!", className());
        return;
    }
    const std::string name = icon_ ? icon_->displayName().value_or("") : "";
    const auto text = [prefix](const char* key) { return localizedString(std::string(prefix) + key); };
    auto sheet = alertSheet();
    sheet->setTitle(FNFormat(text("TITLE"), name));
    sheet->setMessage(FNFormat(text("BODY"), name));
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(text("CANCEL")));
    // The index is kept from the latest configuration, as the sheet is filled anew for each store.
    deleteButtonIndex_ = sheet->addButtonWithTitle(text("DELETE"));
}

void HTRelatedDataDeletionAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    // The answered sheet is dismissed before the same item is activated again below.
    buttonDismissed();
    const long asked = candidate();
    if (asked < 0)
        return;
    if (index == deleteButtonIndex_)
        dataStoresToPurge_.insert(asked);
    // Erasing the answered store moves candidate() on: with {0, 1} the first click leaves {1} and
    // asks again, the second leaves {} and uninstalls. Cancel takes the same path and just keeps
    // that store's data.
    relatedDataStores_.erase(asked);
    if (!relatedDataStores_.empty()) {
        HTAlertItemsController::sharedInstance()->activateAlertItem(std::static_pointer_cast<HTAlertItem>(shared_from_this()));
        return;
    }
    purgeAndUninstall();
}

void HTRelatedDataDeletionAlertItem::purgeAndUninstall()
{
    // Both purges are started without a completion handler, so the uninstall does not wait for
    // their outcome.
    const std::string bundleIdentifier = icon_ ? icon_->applicationBundleID().value_or("") : "";
    for (const long store : dataStoresToPurge_) {
        if (store == kPlayhallDataStore)
            HTPlayhall::removeHistoryForGameWithBundleIdentifierCompletionHandler(bundleIdentifier, nullptr);
        else if (store == kVitalisDataStore)
            std::make_shared<VLHealthStore>()->deleteSourceWithBundleIdentifierCompletion(bundleIdentifier, nullptr);
    }
    HTIconController::sharedInstance()->uninstallIcon(icon_);
}
