/*
 * Asks whether to delete one home screen icon and carries out the answer. Configuring the sheet
 * starts two lookups that run once per item, a direct one for cloud documents and an asynchronous
 * one for health data, and then picks the wording. A confirmation may send the same item round
 * again for pending changes; otherwise it waits for the health answer and goes on to the
 * related-data alert, the cancelling of a download or the uninstall. The asked, checked and
 * finished flags carry this state from one presentation to the next.
 */
#include "homescreen/HTDeleteIconAlertItem.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTRelatedDataDeletionAlertItem.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationInfo.h"
#include "applications/HTPlayhall.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTIcon.h"
#include "skyvault/SKVDocumentUsage.h"
#include "toolkit/PWAlertView.h"
#include "vitalis/VLHealthStore.h"

namespace {

// In seconds, counted from the confirmation and not from the query, which leaves when the sheet is
// first configured. After 20 s spent reading the sheet, the health service has up to 50 s in all.
constexpr double kDeleteIconVitalisTimeout = 30.0;

} // namespace

HTDeleteIconAlertItem::HTDeleteIconAlertItem(std::shared_ptr<HTIcon> icon) : icon_(std::move(icon)) {}

HTDeleteIconAlertItem::~HTDeleteIconAlertItem()
{
    if (vitalisTimeout_)
        vitalisTimeout_->invalidate();
}

void HTDeleteIconAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    _checkDocumentsInCloudStateIfNeeded();
    _startCheckingForRelatedExternalDataIfNeeded();
    const std::shared_ptr<PWAlertView> sheet = alertSheet();
    if (!sheet || !icon_)
        return;
    const std::shared_ptr<HTApplication> application = icon_->application();
    // An icon with no application behind it counts as deletable; only an application that
    // disallows uninstalling leads to the one-button sheet.
    if (!application || application->isUninstallAllowed()) {
        sheet->setTitle(icon_->uninstallAlertTitle().value_or(""));
        std::optional<std::string> body;
        // Example with both document flags set: the first pass shows the cloud wording and marks
        // it asked, the confirmation activates the item again, and the second pass falls through
        // to the pending-changes wording. With pending changes alone, the first pass already uses
        // that wording and one confirmation is enough.
        if (appHasDocumentsInCloud_ && !askedUserAboutDocumentsInCloud_) {
            askedUserAboutDocumentsInCloud_ = true;
            body = icon_->uninstallAlertBodyForAppWithDocumentsInCloud();
        } else if (appHasDocumentsWithPendingUpdates_ && !askedUserAboutDocumentsWithPendingUpdates_) {
            askedUserAboutDocumentsWithPendingUpdates_ = true;
            body = icon_->uninstallAlertBodyForAppWithDocumentUpdatesPending();
        }
        if (!body)
            body = icon_->uninstallAlertBody();
        sheet->setMessage(body.value_or(""));
        sheet->addButtonWithTitle(icon_->uninstallAlertConfirmTitle().value_or(""));
        // The button that keeps the application answers the sheet's cancellation (a lock, the home
        // button), so nothing but a tap on the confirmation deletes.
        sheet->setCancelButtonIndex(sheet->addButtonWithTitle(icon_->uninstallAlertCancelTitle().value_or("")));
        onlyShowingCancelButton_ = false;
        return;
    }
    sheet->setTitle(icon_->uninstallAlertTitleNotAllowed().value_or(""));
    sheet->setMessage(icon_->uninstallAlertBodyNotAllowed().value_or(""));
    // The sole button here takes index 0, the same as kConfirmButtonIndex, so this flag is what
    // keeps a tap on it from being read as a confirmation.
    onlyShowingCancelButton_ = true;
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(icon_->uninstallAlertCancelTitle().value_or("")));
}

void HTDeleteIconAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    buttonDismissed();
    if (index != kConfirmButtonIndex || onlyShowingCancelButton_ || !icon_)
        return;
    if (appHasDocumentsWithPendingUpdates_ && !askedUserAboutDocumentsWithPendingUpdates_) {
        HTAlertItemsController::sharedInstance()->activateAlertItem(std::static_pointer_cast<HTAlertItem>(shared_from_this()));
        return;
    }
    // The block is stored in the item itself while it waits, so a strong capture would form a
    // hidden cycle. waitingSelf_ holds the item instead, and _finishWaitingForVitalis lets go of
    // it.
    const std::weak_ptr<HTDeleteIconAlertItem> weakSelf = std::static_pointer_cast<HTDeleteIconAlertItem>(shared_from_this());
    _waitForRelatedDataResponsesIfNeededThen([weakSelf] {
        if (auto item = weakSelf.lock())
            item->continueDeletionAfterConfirmation();
    });
}

void HTDeleteIconAlertItem::continueDeletionAfterConfirmation()
{
    if (_hasRelatedData()) {
        auto related = std::make_shared<HTRelatedDataDeletionAlertItem>(icon_);
        related->setHasPlayhallData(appHasPlayhallData_);
        related->setHasVitalisData(appHasVitalisData_);
        HTAlertItemsController::sharedInstance()->activateAlertItem(related);
        return;
    }
    const std::shared_ptr<HTIconController> controller = HTIconController::sharedInstance();
    if (icon_->isDownloadingIcon()) {
        // A download is stopped, never uninstalled from here.
        if (controller->isUninstallSupportedForIcon(icon_))
            if (auto downloading = std::dynamic_pointer_cast<HTDownloadingIcon>(icon_)) {
                downloading->setUninstalledByUser(true);
                downloading->cancelDownload();
            }
        return;
    }
    controller->uninstallIcon(icon_);
}

void HTDeleteIconAlertItem::_checkDocumentsInCloudStateIfNeeded()
{
    if (checkedDocumentsInCloudState_)
        return;
    // Set before the lookup, so a failed lookup is not repeated. A second run would also clear
    // askedUserAboutDocumentsInCloud_ in the Vaultware branch and bring the cloud wording back.
    checkedDocumentsInCloudState_ = true;
    const std::shared_ptr<HTApplication> application = icon_ ? icon_->application() : nullptr;
    if (!application)
        return;
    appHasDocumentsInCloud_ = false;
    appHasDocumentsWithPendingUpdates_ = false;
    const std::string bundleIdentifier = application->bundleIdentifier();
    std::string error;
    const std::optional<FNValue> usage = SKVCopyApplicationDocumentUsageInformation(bundleIdentifier, &error);
    // A Vaultware application counts as having cloud documents and no pending changes, whatever
    // the usage lookup returned.
    if (application->_appInfo() && application->_appInfo()->isVaultwareEnabled()) {
        appHasDocumentsInCloud_ = true;
        appHasDocumentsWithPendingUpdates_ = false;
        askedUserAboutDocumentsInCloud_ = false;
        return;
    }
    if (usage) {
        appHasDocumentsInCloud_ = (*usage)[kSKVDocumentUsageHasUbiquitousItemsKey].boolValue();
        appHasDocumentsWithPendingUpdates_ = (*usage)[kSKVDocumentUsageHasLocalChangesKey].boolValue();
    } else if (!error.empty()) {
        FNLog("Can't retrieve Skyvault application usage information for: %@ : %@", bundleIdentifier, error);
    }
}

void HTDeleteIconAlertItem::_startCheckingForRelatedExternalDataIfNeeded()
{
    if (checkedForRelatedData_)
        return;
    checkedForRelatedData_ = true;
    const std::shared_ptr<HTApplication> application = icon_ ? icon_->application() : nullptr;
    if (!application) {
        finishedCheckingForRelatedData_ = true;
        return;
    }
    const std::shared_ptr<HTApplicationInfo>& info = application->_appInfo();
    appHasPlayhallData_ = info && info->wasPlayhallEverEnabled() && HTPlayhall::hasAuthenticatedAccount();
    if (!VLHealthStore::isHealthDataAvailable()) {
        appHasVitalisData_ = false;
        finishedCheckingForRelatedData_ = true;
        return;
    }
    const std::weak_ptr<HTDeleteIconAlertItem> weakSelf = std::static_pointer_cast<HTDeleteIconAlertItem>(shared_from_this());
    const std::string bundleIdentifier = icon_->applicationBundleID().value_or("");
    std::make_shared<VLHealthStore>()->hasSourceWithBundleIdentifierCompletion(
        bundleIdentifier, [weakSelf](bool has, std::optional<std::string> error) {
            if (auto item = weakSelf.lock())
                item->_noteVitalisAnswer(has, error);
        });
}

void HTDeleteIconAlertItem::_noteVitalisAnswer(bool has, const std::optional<std::string>& error)
{
    // An answer after the wait gave up changes nothing.
    if (finishedCheckingForRelatedData_)
        return;
    if (error)
        FNLog("Couldn't determine whether app %@ provided health data: %@", icon_->applicationBundleID().value_or(""), *error);
    // A failed query counts as no health data, so the deletion goes on without the related-data
    // question unless Playhall data calls for it.
    appHasVitalisData_ = !error && has;
    _finishWaitingForVitalis();
}

void HTDeleteIconAlertItem::_waitForRelatedDataResponsesIfNeededThen(std::function<void()> then)
{
    if (finishedCheckingForRelatedData_) {
        then();
        return;
    }
    afterVitalis_ = std::move(then);
    waitingSelf_ = std::static_pointer_cast<HTDeleteIconAlertItem>(shared_from_this());
    // A second wait replaces the stored block but keeps the running timer: with one wait begun at
    // 0 s and another at 10 s, the time still runs out at 30 s.
    if (vitalisTimeout_)
        return;
    const std::weak_ptr<HTDeleteIconAlertItem> weakSelf = waitingSelf_;
    vitalisTimeout_ = FNTimer::timerWithTimeIntervalRepeatsBlock(kDeleteIconVitalisTimeout, false, [weakSelf](FNTimer&) {
        auto item = weakSelf.lock();
        if (!item || item->finishedCheckingForRelatedData_)
            return;
        FNLog("Timed out waiting for Vitalis to respond");
        item->appHasVitalisData_ = false;
        item->_finishWaitingForVitalis();
    });
    FNRunLoop::main()->addTimerForMode(vitalisTimeout_, kFNRunLoopCommonModes);
}

void HTDeleteIconAlertItem::_finishWaitingForVitalis()
{
    // Raised before the stored block runs, so a health answer that comes after a timeout is
    // ignored. Timer, block and self-reference also leave the members first, so the item no longer
    // holds itself once this call returns.
    finishedCheckingForRelatedData_ = true;
    if (vitalisTimeout_)
        std::exchange(vitalisTimeout_, nullptr)->invalidate();
    std::function<void()> then = std::exchange(afterVitalis_, nullptr);
    // The block may be the last to hold the item; it stays alive until the block has run.
    const std::shared_ptr<HTDeleteIconAlertItem> keep = std::exchange(waitingSelf_, nullptr);
    if (then)
        then();
}
