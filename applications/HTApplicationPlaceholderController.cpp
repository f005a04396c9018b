/*
 * Keeps one tracked placeholder per bundle identifier for applications being downloaded or
 * installed, and keeps the home screen's downloading icons in step with them. Reports from the
 * library observer arrive through a forwarder, gather in three pending lists and are worked off as
 * adds, then installs, then cancellations, but not while icons are being dropped in or out of a
 * folder. An add gives the placeholder a downloading icon; an install swaps that icon for the
 * application's own once its image request completes; a cancellation takes the icon away.
 * Additions, changes and removals are announced through one notification. The three report
 * handlers that queue work must be called on the main thread.
 */
#include "applications/HTApplicationPlaceholderController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "alerts/HTAlertItemsController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNLog.h"
#include "stagehand/SHAppLibraryLogger.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "homescreen/HTDeleteIconAlertItem.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTRootFolder.h"
#include "iconmodel/HTIconSupport.h"
#include "stagehand/SHApplicationPlaceholder.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>

namespace {

using PlatformPlaceholder = std::shared_ptr<SHApplicationPlaceholder>;

// The log argument picks the installation or the removal log; success is false for steps that
// found nothing to work on.
void recordInstallationStep(int log, bool success, const std::string& bundleIdentifier, const char* what)
{
    SHAppLibraryLogger::sharedInstance()->logToAggregateInstallationLogStepSuccessBundleIDDescription(log, 0, success,
                                                                                                    bundleIdentifier, what);
}

// Compares pointers, so two objects for the same bundle identifier count as different
// placeholders.
bool contains(const std::vector<PlatformPlaceholder>& set, const PlatformPlaceholder& placeholder)
{
    return std::find(set.begin(), set.end(), placeholder) != set.end();
}

// Keeps the vector a set in arrival order: a null or an already queued pointer is dropped. The
// loops over the pending lists therefore dereference their entries without checking them.
void insert(std::vector<PlatformPlaceholder>& set, const PlatformPlaceholder& placeholder)
{
    if (placeholder && !contains(set, placeholder))
        set.push_back(placeholder);
}

void erase(std::vector<PlatformPlaceholder>& set, const PlatformPlaceholder& placeholder)
{
    std::erase(set, placeholder);
}

// Null while there is no icon controller, so callers check the result. It is looked up afresh in
// delayed blocks instead of being captured, because the controller may be gone by the time they
// run.
std::shared_ptr<HTIconModel> homeScreenModel()
{
    auto icons = HTIconController::sharedInstance();
    return icons ? icons->model() : nullptr;
}

FNValue listOf(const std::vector<std::shared_ptr<HTApplicationPlaceholder>>& placeholders)
{
    FNValue::Array list;
    for (const auto& placeholder : placeholders)
        list.emplace_back(placeholder);
    return FNValue(std::move(list));
}

// Takes the name of the calling function, so that a failed assertion tells which entry point was
// called on the wrong thread.
void assertMainThread(const char* operation)
{
    FN_ASSERT(FNIsMainThread(), "%s: should be called on the main thread only.", operation);
}

} // namespace

// Passes the library observer's reports on while the controller lives.
class HTApplicationPlaceholderController::LifecycleForwarder : public HTApplicationPlaceholderLifecycleObserver {
public:
    // The controller owns this forwarder, so the pointer back is weak: a strong one would form a
    // cycle and the controller would never be destroyed.
    explicit LifecycleForwarder(std::weak_ptr<HTApplicationPlaceholderController> controller)
        : controller_(std::move(controller))
    {
    }
    // The locked pointer also keeps the controller alive until the call returns, even if the work
    // releases its last other owner.
    void applicationPlaceholdersAdded(const Placeholders& placeholders) override
    {
        if (auto controller = controller_.lock())
            controller->applicationPlaceholdersAdded(placeholders);
    }
    void applicationPlaceholdersCancelled(const Placeholders& placeholders) override
    {
        if (auto controller = controller_.lock())
            controller->applicationPlaceholdersCancelled(placeholders);
    }
    void applicationPlaceholdersInstalled(const Placeholders& placeholders) override
    {
        if (auto controller = controller_.lock())
            controller->applicationPlaceholdersInstalled(placeholders);
    }
    void applicationPlaceholdersNetworkUsageChanged(bool usingNetwork) override
    {
        if (auto controller = controller_.lock())
            controller->applicationPlaceholdersNetworkUsageChanged(usingNetwork);
    }

private:
    const std::weak_ptr<HTApplicationPlaceholderController> controller_;
};

// The registry must not be null, as its library observer is read here. It is copied into the first
// member and not moved, since the second initializer still needs it; the controller itself holds
// it only weakly.
HTApplicationPlaceholderController::HTApplicationPlaceholderController(ConstructionKey,
                                                                       std::shared_ptr<HTApplicationController> registry)
    : applicationController_(registry), libraryObserver_(registry->appLibraryObserver())
{
}

std::shared_ptr<HTApplicationPlaceholderController> HTApplicationPlaceholderController::withApplicationController(
    std::shared_ptr<HTApplicationController> registry)
{
    // Subscribing is done here and not in the constructor, because the forwarder needs a weak
    // pointer and none exists until a shared pointer owns the controller.
    auto controller = std::make_shared<HTApplicationPlaceholderController>(ConstructionKey(), std::move(registry));
    controller->lifecycleForwarder_ = std::make_shared<LifecycleForwarder>(controller);
    // Subscribed before the existing placeholders are read, so that one turning up in between is
    // reported.
    controller->libraryObserver_->addPlaceholderLifecycleObserver(controller->lifecycleForwarder_);
    FNValue::Array identifiers;
    // Those known at start-up get no delegate and no downloading icon here: the model's own load
    // makes their icons.
    for (const auto& proxy : controller->libraryObserver_->placeholders()) {
        // Without an identifier there is no key to track it under; several such placeholders would
        // overwrite each other at the empty key.
        if (proxy->bundleIdentifier().empty())
            continue;
        controller->placeholdersByBundleID_[proxy->bundleIdentifier()] = HTApplicationPlaceholder::withPlaceholderProxy(proxy);
        identifiers.emplace_back(proxy->bundleIdentifier());
    }
    FNLogDebug("Placeholders @ boot time: %@", FNValue(std::move(identifiers)));
    return controller;
}

namespace {

// A function-local static, so nothing is built until the first request, and both accessors below
// share the same holder.
FNProcessWide<HTApplicationPlaceholderController>& sharedPlaceholderController()
{
    static FNProcessWide<HTApplicationPlaceholderController> controller(
        [] { return HTApplicationPlaceholderController::withApplicationController(HTApplicationController::sharedInstance()); });
    return controller;
}

} // namespace

std::shared_ptr<HTApplicationPlaceholderController> HTApplicationPlaceholderController::sharedInstance()
{
    // The registry's first load asks for the placeholders, so it is made outside the making of
    // the controller.
    HTApplicationController::sharedInstance();
    return sharedPlaceholderController().get();
}

std::shared_ptr<HTApplicationPlaceholderController> HTApplicationPlaceholderController::sharedInstanceIfExists()
{
    return sharedPlaceholderController().getIfMade();
}

// A deferred run still waiting is called off, and the forwarder is unregistered by its raw
// pointer, which is how the observer identifies it.
HTApplicationPlaceholderController::~HTApplicationPlaceholderController()
{
    if (deferredRun_)
        deferredRun_->cancel();
    libraryObserver_->removePlaceholderLifecycleObserver(lifecycleForwarder_.get());
}

// Works only while a shared pointer owns the controller, so it can't be used in the constructor or
// the destructor.
std::shared_ptr<HTApplicationPlaceholderController> HTApplicationPlaceholderController::self()
{
    return std::static_pointer_cast<HTApplicationPlaceholderController>(shared_from_this());
}

std::shared_ptr<HTApplicationPlaceholder>
HTApplicationPlaceholderController::placeholderForDisplayID(const std::string& bundleIdentifier) const
{
    // Uses find and not the index operator, so that asking about an unknown identifier gives null
    // and leaves no empty entry behind.
    auto found = placeholdersByBundleID_.find(bundleIdentifier);
    return found == placeholdersByBundleID_.end() ? nullptr : found->second;
}

void HTApplicationPlaceholderController::applicationPlaceholdersAdded(const Placeholders& placeholders)
{
    assertMainThread(__func__);
    // Queued, not handled directly: the pending work may have to wait for a drop to end, and adds
    // from an earlier deferred report are then still in this list.
    for (const auto& proxy : placeholders)
        insert(pendingAdded_, proxy);
    // An add cancels what was waiting for the same placeholder.
    for (const auto& proxy : pendingAdded_) {
        erase(pendingCancelled_, proxy);
        erase(pendingInstalled_, proxy);
        // Calls off a swap already under way: its block looks for the placeholder in this list and
        // does nothing when it is no longer there.
        erase(removing_, proxy);
    }
    _processPendingWork();
}

void HTApplicationPlaceholderController::applicationPlaceholdersInstalled(const Placeholders& placeholders)
{
    assertMainThread(__func__);
    for (const auto& proxy : placeholders)
        insert(pendingInstalled_, proxy);
    _processPendingWork();
}

void HTApplicationPlaceholderController::applicationPlaceholdersCancelled(const Placeholders& placeholders)
{
    assertMainThread(__func__);
    for (const auto& proxy : placeholders)
        insert(pendingCancelled_, proxy);
    _processPendingWork();
}

void HTApplicationPlaceholderController::applicationPlaceholdersNetworkUsageChanged(bool usingNetwork)
{
    // Repeated reports of the same state post nothing. The field is set before posting, so an
    // observer that reads it back gets the new value.
    if (usingNetwork == usingNetwork_)
        return;
    usingNetwork_ = usingNetwork;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTApplicationPlaceholdersNetworkUsageDidChangeNotification,
                                                                shared_from_this());
}

bool HTApplicationPlaceholderController::placeholderShouldAllowPausing(const HTApplicationPlaceholder&)
{
    // The answer is the same for every placeholder: pausing follows whether icons may be edited at
    // all, and is refused when there is no icon controller.
    auto icons = HTIconController::sharedInstance();
    return icons && icons->isEditingAllowed();
}

void HTApplicationPlaceholderController::iconAccessoriesDidUpdate(const std::shared_ptr<HTIcon>& icon)
{
    // A download that finished or was cancelled may leave the icon no longer deletable: a
    // question asked about it would act on the wrong thing.
    auto icons = HTIconController::sharedInstance();
    // While editing goes on and the icon can still be deleted, an open question remains valid.
    // Otherwise the delete alerts about this very icon are taken down, and those about other icons
    // stay.
    if (icons && icons->isEditing() && icons->isUninstallSupportedForIcon(icon))
        return;
    auto alerts = HTAlertItemsController::sharedInstance();
    for (const auto& item : alerts->alertItemsOfClass<HTDeleteIconAlertItem>())
        if (std::static_pointer_cast<HTDeleteIconAlertItem>(item)->icon() == icon)
            alerts->deactivateAlertItem(item);
}

void HTApplicationPlaceholderController::_processPendingWork()
{
    // Drops a run scheduled earlier, so at most one is waiting however many reports come in during
    // a drop.
    if (deferredRun_) {
        deferredRun_->cancel();
        deferredRun_ = nullptr;
    }
    auto icons = HTIconController::sharedInstance();
    if (icons && icons->isDroppingIconsInOrOutOfFolder()) {
        // Tries again after the interval, and again after that, until no drop is in progress; the
        // pending lists stay untouched meanwhile. The weak pointer keeps the timer from prolonging
        // the controller's life.
        deferredRun_ = FNQueue::main()->asyncAfter(kDeferralInterval, [weakSelf = weak_from_this()] {
            if (auto self = std::static_pointer_cast<HTApplicationPlaceholderController>(weakSelf.lock()))
                self->_processPendingWork();
        });
        return;
    }
    // Adds go first, so a download that was both added and cancelled during a deferral is tracked
    // by the time its cancellation is handled. Exchanging each list for an empty one means that
    // reports arriving during the work land in a new list and don't alter the one being walked.
    if (!pendingAdded_.empty())
        _addPlaceholders(std::exchange(pendingAdded_, {}));
    if (!pendingInstalled_.empty())
        _removePlaceholders(std::exchange(pendingInstalled_, {}), true);
    if (!pendingCancelled_.empty())
        _removePlaceholders(std::exchange(pendingCancelled_, {}), false);
}

void HTApplicationPlaceholderController::_addPlaceholders(const PlatformSet& proxies)
{
    const std::shared_ptr<HTApplicationController> registry = applicationController_.lock();
    auto icons = HTIconController::sharedInstance();
    auto model = homeScreenModel();
    std::vector<std::shared_ptr<HTApplicationPlaceholder>> added, modified;
    std::vector<std::shared_ptr<HTIcon>> newIcons;
    std::shared_ptr<HTDownloadingIcon> toReveal;
    for (const auto& proxy : proxies) {
        const std::string& bundleIdentifier = proxy->bundleIdentifier();
        // Set by the first store download and not reset here.
        if (!hasDownloadedFromStore_ && proxy->installType() == SHApplicationPlaceholderInstallTypeStore)
            hasDownloadedFromStore_ = true;
        std::shared_ptr<HTApplicationPlaceholder> placeholder = placeholderForDisplayID(bundleIdentifier);
        // A known identifier keeps its existing placeholder object and is reported as modified;
        // only an unknown one gets a new object, with this controller as its delegate.
        if (placeholder) {
            modified.push_back(placeholder);
        } else {
            placeholder = HTApplicationPlaceholder::withPlaceholderProxy(proxy);
            placeholder->setDelegate(self());
            placeholdersByBundleID_[bundleIdentifier] = placeholder;
            added.push_back(placeholder);
        }
        recordInstallationStep(SHAppLibraryLogger::kInstallationLog, true, bundleIdentifier, "Processing placeholder to add.");
        std::shared_ptr<HTDownloadingIcon> icon = model ? model->addDownloadingIconForDownload(placeholder) : nullptr;
        // With no model or no icon the download is still tracked and still announced below; it
        // just has nothing on the home screen.
        if (!icon)
            continue;
        // Brings the icon's accessory updates to this controller. Both ways of retiring the icon,
        // the swap and the removal, end this observation.
        icon->addObserver(self());
        icon->setApplicationPlaceholder(placeholder);
        const auto root = model->rootFolder();
        // An icon that already has a place in the layout, as after a repeated add, is neither
        // placed a second time nor revealed.
        if (root && root->indexPathForIconIncludingPlaceholders(icon, true))
            continue;
        recordInstallationStep(SHAppLibraryLogger::kInstallationLog, true, bundleIdentifier, "Added placeholder to icon list.");
        FNLogDebug("*** Adding download to icon list: %@:%@, installType: %u", bundleIdentifier, placeholder,
              proxy->installType());
        newIcons.push_back(icon);
        // Only a store download of an application not yet installed is scrolled to; an update
        // stays where it is without moving the pages. When several qualify in one batch, the last
        // one wins.
        if (proxy->installType() == SHApplicationPlaceholderInstallTypeStore && registry &&
            !registry->applicationWithBundleIdentifier(bundleIdentifier))
            toReveal = icon;
    }
    // The whole batch is placed in one call, before the reveal, since an icon can be scrolled to
    // only once it has a place.
    if (icons && !newIcons.empty())
        icons->addNewIconsToDesignatedLocationsSaveIconState(newIcons, true);
    if (icons && toReveal) {
        icons->setIconToRevealRevealingPrevious(toReveal, true);
        icons->scrollToIconToRevealAnimated(HTWorkspaceIsShowingHomeScreen());
    }
    // Posted last, so observers find the icons already placed.
    _postChange(added, modified, {});
}

void HTApplicationPlaceholderController::_removePlaceholders(const PlatformSet& proxies, bool forInstall)
{
    const std::shared_ptr<HTApplicationController> registry = applicationController_.lock();
    if (!registry)
        return;
    auto icons = HTIconController::sharedInstance();
    auto model = homeScreenModel();
    // Holds no value when nothing is waiting to be revealed, and then compares unequal to every
    // leaf identifier in the loop.
    const std::optional<std::string> revealing =
        icons && icons->iconToReveal() ? icons->iconToReveal()->leafIdentifier() : std::nullopt;
    // Taken before the loop loads anything, because afterwards a new application could not be told
    // from an updated one.
    const std::vector<std::string> knownBefore = registry->allBundleIdentifiers();
    std::vector<std::shared_ptr<HTDownloadingIcon>> toRemove;
    for (const auto& proxy : proxies) {
        const std::string& bundleIdentifier = proxy->bundleIdentifier();
        std::shared_ptr<HTApplicationPlaceholder> placeholder = placeholderForDisplayID(bundleIdentifier);
        const int log = forInstall ? SHAppLibraryLogger::kInstallationLog : SHAppLibraryLogger::kRemovalLog;
        // The lookup goes by bundle identifier, so a second removal report for a placeholder
        // already finished ends here with only a log entry.
        if (!placeholder) {
            recordInstallationStep(log, false, bundleIdentifier, "Attempt to remove placeholder we are no longer tracking.");
            FNLogDebug("*** No placeholder exists for placeholderProxy with bundleID: %@. Ignoring this removal.",
                  bundleIdentifier);
            continue;
        }
        recordInstallationStep(log, true, bundleIdentifier, "Proessing placeholder to remove.");
        // Must come before the registry is asked for the application below, or a fresh install
        // would look like a cancelled download and lose its icon.
        if (forInstall)
            registry->_loadApplicationWithoutMutatingIconState(bundleIdentifier);
        const std::string leafIdentifier = HTDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(bundleIdentifier);
        auto downloading = model ? std::dynamic_pointer_cast<HTDownloadingIcon>(model->leafIconForIdentifier(leafIdentifier))
                                 : nullptr;
        // Nothing to swap or remove, so the placeholder is finished at once.
        if (!downloading) {
            _finishPlaceholder(placeholder);
            recordInstallationStep(log, false, bundleIdentifier, "Attempt to remove placeholder, but no downloading icon was found.");
            FNLogDebug("*** Unable to find associated downloading icon for download removed: %@", bundleIdentifier);
            continue;
        }
        // The icon is about to go, so it must not remain the one to reveal.
        if (revealing == leafIdentifier && icons)
            icons->setIconToRevealRevealingPrevious(nullptr, false);
        auto application = registry->applicationWithBundleIdentifier(bundleIdentifier);
        // Even with an application present, an icon the user has deleted is removed and not
        // swapped, so the application doesn't reappear in its place.
        if (!application || downloading->uninstalledByUser()) {
            recordInstallationStep(log, true, bundleIdentifier,
                                   "Removing downloading icon because it was cancelled or no application exists.");
            FNLogDebug("*** Download was cancelled or no app exists - removing icon: %@:%@", bundleIdentifier, placeholder);
            toRemove.push_back(downloading);
        } else {
            model->addIconForApplication(application);
            std::shared_ptr<HTApplicationIcon> applicationIcon = model->applicationIconForBundleIdentifier(bundleIdentifier);
            // An application icon that isn't visible can't take over the place, so the downloading
            // icon is simply removed.
            if (applicationIcon && model->isIconVisible(applicationIcon)) {
                _swapDownloadingIcon(downloading, proxy, applicationIcon);
            } else {
                recordInstallationStep(log, true, bundleIdentifier, "Removing downloading icon because app icon isn't visible.");
                FNLogDebug("*** App icon isn't visible: %@ - adding to removal list", bundleIdentifier);
                toRemove.push_back(downloading);
            }
        }
        // Only store installs are marked. An identifier known before the loop counts as updated,
        // whichever of the two store types it has. One not known before is marked newly installed
        // for the StoreNew type, while with the plain Store type it gets no mark.
        const std::uint32_t installType = placeholder->installType();
        if (application && (installType == SHApplicationPlaceholderInstallTypeStore ||
                            installType == SHApplicationPlaceholderInstallTypeStoreNew)) {
            if (std::find(knownBefore.begin(), knownBefore.end(), bundleIdentifier) != knownBefore.end())
                application->markRecentlyUpdated();
            else if (installType == SHApplicationPlaceholderInstallTypeStoreNew)
                application->markNewlyInstalled();
        }
    }
    // Done after the loop so that the layout is saved once for the batch. Swapped icons aren't in
    // this list; their placeholders finish later, in the swap's own block.
    _removeDownloadingIcons(toRemove, true);
}

void HTApplicationPlaceholderController::_swapDownloadingIcon(const std::shared_ptr<HTDownloadingIcon>& downloading,
                                                              const PlatformPlaceholder& proxy,
                                                              const std::shared_ptr<HTIcon>& applicationIcon)
{
    // Marks the swap as under way. The entry is the block's permission to go on, and a new add
    // withdraws it.
    insert(removing_, proxy);
    auto appIcon = std::static_pointer_cast<HTApplicationIcon>(applicationIcon);
    const int format = appIcon->iconFormatForLocation(HTIconLocationHomeScreen);
    // The downloading icon stays until the image request completes, so the application's icon
    // doesn't take over before then. The icons and the placeholder are captured strongly because
    // the request may outlive this call.
    appIcon->asynchronouslyRequestIconImageForFormatCompletionHandler(
        format, [weakSelf = weak_from_this(), downloading, proxy, appIcon](const std::shared_ptr<PWImage>&) {
            auto self = std::static_pointer_cast<HTApplicationPlaceholderController>(weakSelf.lock());
            if (!self)
                return;
            // From here the block holds the controller strongly, so it stays alive while a drop is
            // waited for.
            self->_performAfterDropping(downloading, [self, downloading, proxy, appIcon] {
                // Added again meanwhile: the new download keeps its icon.
                if (!contains(self->removing_, proxy))
                    return;
                // Taken out before the work, so a second completion for the same placeholder finds
                // no entry and stops.
                erase(self->removing_, proxy);
                auto icons = HTIconController::sharedInstance();
                auto model = homeScreenModel();
                if (!icons || !model)
                    return;
                // Time has passed since the swap was asked for, and the model may have let go of
                // the application icon; it has to be there before it is placed.
                if (!model->leafIconForIdentifier(appIcon->leafIdentifier()))
                    model->addIcon(appIcon);
                const auto root = model->rootFolder();
                // If the application icon already has a place, the layout is left alone and only
                // the downloading icon is retired.
                if (root && !root->indexPathForIcon(appIcon)) {
                    if (FNIndexPathRef path = root->indexPathForIcon(downloading)) {
                        recordInstallationStep(SHAppLibraryLogger::kInstallationLog, true, proxy->bundleIdentifier(),
                                               "Replacing downloading icon with application icon.");
                        // Takes over the exact position, inside a folder too. Saving is turned off
                        // here because the state is saved once below, for both branches.
                        icons->replaceIconAtPathWithIconSaveState(path, appIcon, false);
                    } else {
                        recordInstallationStep(SHAppLibraryLogger::kInstallationLog, false, proxy->bundleIdentifier(),
                                               "Replacing downloading icon with application icon; unable to find downloading icon.");
                        FNLogDebug("*** App icon generated - but unable to find the downloading icon anymore, inserting the "
                              "app icon as error control: %@",
                              proxy->bundleIdentifier());
                        // The old position is unknown, so the application icon goes where the
                        // model would put a new icon; if the model offers no path, it isn't
                        // inserted.
                        icons->removeIconCompactFolder(downloading, true);
                        bool designated = false;
                        FNIndexPathRef replace;
                        if (FNIndexPathRef path =
                                model->indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(appIcon, &designated,
                                                                                                            &replace))
                            icons->insertIconAtIndexPath(appIcon, path);
                    }
                    model->saveIconStateIfNeeded();
                    model->clearDesiredIconStateIfPossible();
                }
                // Only after the layout has been settled, since the position lookup above needs
                // the downloading icon.
                model->removeIconForIdentifier(downloading->leafIdentifier());
                downloading->removeObserver(self.get());
                // Last, so that observers hear of the removal when the application icon is already
                // in place. If a new add withdrew the swap, this isn't reached and the placeholder
                // stays tracked.
                self->_finishPlaceholder(downloading->appPlaceholder());
            });
        });
}

void HTApplicationPlaceholderController::_removeDownloadingIcons(const std::vector<std::shared_ptr<HTDownloadingIcon>>& icons,
                                                                 bool save)
{
    for (const auto& icon : icons) {
        // The placeholder is finished and announced at once, while the icon itself may stay on
        // screen until its drop has settled.
        _finishPlaceholder(icon->appPlaceholder());
        // The block captures just the icon and looks the rest up when it runs, so it doesn't
        // depend on this controller still existing.
        _performAfterDropping(icon, [icon] {
            auto controller = HTIconController::sharedInstance();
            auto model = homeScreenModel();
            if (controller)
                controller->removeIconCompactFolder(icon, true);
            if (model)
                model->removeIcon(icon);
        });
        icon->removeObserver(this);
    }
    if (!icons.empty() && save)
        if (auto model = homeScreenModel())
            model->saveIconStateIfNeeded();
}

// Runs the block before returning when the icon isn't being dropped, otherwise later on the main
// queue. Callers can't assume either, and must capture whatever the block needs.
void HTApplicationPlaceholderController::_performAfterDropping(const std::shared_ptr<HTIcon>& icon, std::function<void()> block)
{
    auto icons = HTIconController::sharedInstance();
    // Letting go of the grabbed icon drops it; the block waits until a dropped icon has settled.
    if (icons && icons->grabbedIcon() == icon)
        icons->setGrabbedIcon(nullptr);
    // Asked after the grab is released, because the release itself may start a drop that has to be
    // waited for.
    if (!icons || !icons->isDroppingIcon(icon)) {
        block();
        return;
    }
    FNLog("Waiting to perform block until icon <%@> is completely dropped.", icon);
    // The observation exists only after its handler has been created, so the handler reaches it
    // through this shared holder, filled in by the assignment below.
    auto wait = std::make_shared<std::shared_ptr<FNNotificationObservation>>();
    auto ran = std::make_shared<bool>(false);
    *wait = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTIconDidFinishDroppingNotification, icon, FNQueue::main(),
        [weakSelf = weak_from_this(), icon, block, wait, ran](const auto&) {
            // The flag is set before the block runs, so another notification for the same icon,
            // even one posted from within the block, doesn't run it twice.
            if (std::exchange(*ran, true))
                return;
            FNLog("Icon [%@] finished dropping - performing completion block now.", icon);
            block();
            if (auto self = std::static_pointer_cast<HTApplicationPlaceholderController>(weakSelf.lock()))
                std::erase(self->dropWaits_, *wait);
            (*wait)->cancel();
        });
    // Kept here for as long as the wait lasts; the handler takes it out again after running the
    // block.
    dropWaits_.push_back(*wait);
}

// The end of a placeholder's life: invalidated, forgotten, then announced as removed. Callers must
// pass a pointer of their own and not a reference to the map's entry, which the erase would
// destroy while it is still needed for the announcement.
void HTApplicationPlaceholderController::_finishPlaceholder(const std::shared_ptr<HTApplicationPlaceholder>& placeholder)
{
    if (!placeholder)
        return;
    placeholder->invalidate();
    auto found = placeholdersByBundleID_.find(placeholder->applicationBundleID());
    // The identifier may by now belong to a newer placeholder; comparing the pointers leaves that
    // entry alone.
    if (found != placeholdersByBundleID_.end() && found->second == placeholder)
        placeholdersByBundleID_.erase(found);
    _postChange({}, {}, {placeholder});
}

void HTApplicationPlaceholderController::_postChange(const std::vector<std::shared_ptr<HTApplicationPlaceholder>>& added,
                                                     const std::vector<std::shared_ptr<HTApplicationPlaceholder>>& modified,
                                                     const std::vector<std::shared_ptr<HTApplicationPlaceholder>>& removed)
{
    // Nothing is posted for an empty change. With two new placeholders and one known, the user
    // info has an added list of two, a modified list of one and no removed key, so observers must
    // allow for absent keys.
    if (added.empty() && modified.empty() && removed.empty())
        return;
    FNValue userInfo = FNValue::dictionary();
    if (!added.empty())
        userInfo.set(HTApplicationPlaceholdersAddedKey, listOf(added));
    if (!modified.empty())
        userInfo.set(HTApplicationPlaceholdersModifiedKey, listOf(modified));
    if (!removed.empty())
        userInfo.set(HTApplicationPlaceholdersRemovedKey, listOf(removed));
    FNLog("Placeholders added: %@, modified: %@, removed: %@", listOf(added), listOf(modified), listOf(removed));
    FNNotificationCenter::defaultCenter()->postNotificationName(HTApplicationPlaceholdersDidChangeNotification,
                                                                shared_from_this(), userInfo);
}
