#include "homescreen/HTIconController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationPlaceholderController.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "device/HTSyncController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootIconListView.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTDefaultIconModelStore.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconModelMemoryStore.h"
#include "iconmodel/HTIconPreviousLocationTracker.h"
#include "iconmodel/HTIconSupport.h"
#include "iconmodel/HTIconVisibilityService.h"
#include "iconmodel/HTRootFolder.h"
#include "managedconfig/MNProfileConnection.h"

#include <algorithm>

namespace {

// The model keeps its application source; the controller keeps the model, so the model reaches
// the controller through a weak hand-off rather than holding it.
class HTIconControllerApplicationSource final : public HTIconModelApplicationDataSource {
public:
    explicit HTIconControllerApplicationSource(std::weak_ptr<HTIconController> controller)
        : controller_(std::move(controller))
    {
    }
    std::vector<std::shared_ptr<HTApplication>> allApplications() override
    {
        auto controller = controller_.lock();
        return controller ? controller->allApplications() : std::vector<std::shared_ptr<HTApplication>>{};
    }
    FNValue defaultIconState() override
    {
        auto controller = controller_.lock();
        return controller ? controller->defaultIconState() : FNValue();
    }
    std::set<std::string> firstPageLeafIdentifiers() override
    {
        auto controller = controller_.lock();
        return controller ? controller->firstPageLeafIdentifiers() : std::set<std::string>{};
    }

private:
    std::weak_ptr<HTIconController> controller_;
};

const char* const kIconModelNotifications[] = {HTIconModelVisibilityDidChangeNotification,
                                               HTIconModelDidReloadIconsNotification,
                                               HTIconModelWillLayoutIconStateNotification,
                                               HTIconModelDidLayoutIconStateNotification};

std::vector<std::shared_ptr<HTIcon>> iconControllerIconsUnderKey(const FNValue& userInfo, const char* key)
{
    std::vector<std::shared_ptr<HTIcon>> found;
    if (const FNValue::Array* values = userInfo[key].asArray())
        for (const FNValue& value : *values)
            if (auto icon = value.asObjectOf<HTIcon>())
                found.push_back(icon);
    return found;
}

std::set<std::string> iconControllerIdentifiersUnderKey(const FNValue& userInfo, const char* key)
{
    std::set<std::string> identifiers;
    if (const FNValue::Array* values = userInfo[key].asArray())
        for (const FNValue& value : *values)
            if (const auto identifier = value.asString())
                identifiers.insert(std::string(*identifier));
    return identifiers;
}

// The slot path inside a folder, behind the path of the folder's icon.
FNIndexPathRef iconControllerPathInFolder(const FNIndexPathRef& folderPath, const FNIndexPathRef& slot)
{
    if (!folderPath || !slot)
        return nullptr;
    FNIndexPathRef path = folderPath;
    for (std::size_t position = 0; position < slot->length(); ++position)
        path = path->indexPathByAddingIndex(slot->indexAtPosition(position));
    return path;
}

bool iconControllerRestoreIsInProgress()
{
    auto sync = HTSyncController::sharedInstanceIfExists();
    return sync && sync->restoreState() == HTSyncController::Restoring;
}

} // namespace

void HTIconController::_selectIconModel(bool layout)
{
    const FNValue enforced = MNProfileConnection::sharedConnection()->restrictionEnforcedHomeScreenLayout();
    std::shared_ptr<HTIconModelStore> store = HTDefaultIconModelStore::sharedInstance();
    const bool isEnforced = !enforced.isNull();
    if (isEnforced)
        if (auto memory = HTIconModelMemoryStore::withMelodeonRepresentation(enforced))
            store = memory;
    if (!model_ || store != model_->store()) {
        setHasRestrictedEnforcedLayout(isEnforced);
        if (model_) {
            FNNotificationCenter::defaultCenter()->removeObserver(model_.get());
            model_->setDelegate(nullptr);
        }
        const auto self = std::static_pointer_cast<HTIconController>(shared_from_this());
        model_ = HTIconModel::withStoreApplicationDataSource(store,
                                                             std::make_shared<HTIconControllerApplicationSource>(self));
        model_->setDelegate(self);
        modelLaidOut_ = false;
        model_->loadAllIcons();
        observeModel(model_);
        // A model that has not laid out yet has no root folder; its layout marks it open.
        if (const std::shared_ptr<HTRootFolder> root = model_->rootFolder())
            root->setOpen(true);
        homescreenIconViewMap_.reset();
        iconVisibilityService_ = HTIconVisibilityService::withIconModel(model_);
        if (visibleTags_ || hiddenTags_) {
            model_->setVisibilityOfIconsWithVisibleTagsHiddenTags(visibleTags_ ? *visibleTags_ : std::set<std::string>(),
                                                                  hiddenTags_ ? *hiddenTags_ : std::set<std::string>());
            return;
        }
    }
    if (layout)
        model_->layout();
}

void HTIconController::observeModel(const std::shared_ptr<HTIconModel>& model)
{
    // The model is the owner of these observations, so they end with it.
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    for (const char* name : kIconModelNotifications)
        FNNotificationCenter::defaultCenter()->addObserverForName(
            model, name, model, nullptr, [weak, name = std::string(name)](const std::shared_ptr<FNNotification>& notification) {
                auto controller = weak.lock();
                if (!controller || notification->object() != controller->model_)
                    return;
                if (name == HTIconModelVisibilityDidChangeNotification)
                    controller->_iconVisibilityChanged(notification->userInfo());
                else if (name == HTIconModelDidReloadIconsNotification)
                    controller->_iconModelDidReloadIcons();
                else if (name == HTIconModelWillLayoutIconStateNotification)
                    controller->_iconModelWillLayout();
                else
                    controller->_iconModelDidLayout();
            });
}

void HTIconController::_iconModelDidReloadIcons()
{
    if (iconToReveal_ && !model_->leafIconForIdentifier(iconToReveal_->leafIdentifier()))
        setIconToRevealRevealingPrevious(nullptr, false);
}

void HTIconController::_iconModelWillLayout()
{
    setGrabbedIcon(nullptr);
    if (!droppedIconsAnimatingIntoPlace_.empty()) {
        FNLogWrite(FNLogLevel::Default,
                   "HTIconModel: enqueuing relayout because icon is dropping when layout occurred (cleanup)");
        needsRelayout_ = true;
    }
    _prepareToResetRootIconLists();
}

void HTIconController::_iconModelDidLayout()
{
    modelLaidOut_ = true;
    if (const std::shared_ptr<HTRootFolder> root = model_->rootFolder())
        root->setOpen(true);
    _resetRootIconLists();
}

bool HTIconController::relayout()
{
    if (!model_)
        return false;
    if (!hasAnimatingFolder() && !grabbedIcon_ && droppedIconsAnimatingIntoPlace_.empty()) {
        model_->layout();
        needsRelayout_ = false;
        return true;
    }
    needsRelayout_ = true;
    FNLogWrite(FNLogLevel::Default, "HTIconModel: delaying relayout because folder is animating or icon is dropping");
    setGrabbedIcon(nullptr);
    return false;
}

void HTIconController::noteDroppedIconWillSettle(const std::shared_ptr<HTIcon>& icon)
{
    if (icon)
        droppedIconsAnimatingIntoPlace_.push_back(icon);
}

void HTIconController::noteDroppedIconDidSettle(const std::shared_ptr<HTIcon>& icon)
{
    auto& dropped = droppedIconsAnimatingIntoPlace_;
    if (auto found = std::find(dropped.begin(), dropped.end(), icon); found != dropped.end())
        dropped.erase(found);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTIconDidFinishDroppingNotification, icon);
    // The relayout held back for the drop runs once the last one is in place.
    if (dropped.empty() && needsRelayout_)
        relayout();
}

void HTIconController::_installedAppsDidChange(const FNValue& userInfo)
{
    const std::set<std::string> added = iconControllerIdentifiersUnderKey(userInfo, HTInstalledApplicationsAddedBundleIDs);
    const std::set<std::string> removed =
        iconControllerIdentifiersUnderKey(userInfo, HTInstalledApplicationsRemovedBundleIDs);
    const std::set<std::string> modified =
        iconControllerIdentifiersUnderKey(userInfo, HTInstalledApplicationsModifiedBundleIDs);
    if ((added.empty() && removed.empty() && modified.empty()) || !model_)
        return;
    std::set<std::shared_ptr<HTApplicationIcon>> icons;
    for (const std::shared_ptr<HTIcon>& icon : model_->rootFolder()->iconsOfClass<HTApplicationIcon>())
        if (auto applicationIcon = std::dynamic_pointer_cast<HTApplicationIcon>(icon))
            icons.insert(applicationIcon);
    for (const auto& icon : model_->iconsOfClass<HTApplicationIcon>())
        icons.insert(icon);
    const std::shared_ptr<HTApplicationController> applications = HTApplicationController::sharedInstance();
    for (const std::shared_ptr<HTApplicationIcon>& icon : icons) {
        const std::optional<std::string> bundleID = icon->applicationBundleID();
        if (!bundleID)
            continue;
        const bool isModified = modified.count(*bundleID) > 0;
        if (isModified || removed.count(*bundleID))
            icon->removeIconDataSourcesOfClass<HTApplication>();
        if (isModified || added.count(*bundleID))
            if (auto application = applications->applicationWithBundleIdentifier(*bundleID))
                icon->addIconDataSource(application);
    }
}

void HTIconController::_iconVisibilityChanged(const FNValue& userInfo)
{
    const std::vector<std::shared_ptr<HTIcon>> toShow = iconControllerIconsUnderKey(userInfo, HTIconModelIconsToShowKey);
    const std::vector<std::shared_ptr<HTIcon>> toHide = iconControllerIconsUnderKey(userInfo, HTIconModelIconsToHideKey);
    for (const std::shared_ptr<HTIcon>& icon : toHide)
        previousLocationTracker()->captureLocationInfoForIconInModel(icon, model_);
    const std::shared_ptr<HTRootFolder> root = model_->rootFolder();
    bool full = !root || root->isEmpty() || toShow.size() + toHide.size() > 1 || model_->hasDesiredIconState();
    for (const std::shared_ptr<HTIcon>& icon : toShow)
        if (icon->isApplicationIcon())
            if (auto application = icon->application(); application && application->isSystemApplication())
                full = true;
    if (full) {
        FNLogWrite(FNLogLevel::Default, "Relaying out icon model due to visibility changes requiring a relayout.");
        relayout();
        return;
    }
    for (const std::shared_ptr<HTIcon>& icon : toShow)
        addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, false, false, false);
    for (const std::shared_ptr<HTIcon>& icon : toHide)
        removeIconCompactFolder(icon, true);
    if (!toHide.empty())
        compactRootIconLists();
    if (!toShow.empty() || !toHide.empty())
        model_->saveIconStateIfNeeded();
}

bool HTIconController::canSaveIconState(HTIconModel& model)
{
    // Forecasts and other models keep their saves in their own memory stores.
    if (model_.get() != &model)
        return false;
    if (iconControllerRestoreIsInProgress()) {
        FNLogWrite(FNLogLevel::Default, "Icon state save prevented due to in progress restore");
        return false;
    }
    return true;
}

void HTIconController::didSaveIconState(HTIconModel& model)
{
    if (model_.get() == &model && sendIconStateNotification_)
        FCNotifyCenter::sharedInstance()->post("com.varnel.hearth.iconStateChanged");
}

void HTIconController::didDeleteIconState(HTIconModel& model)
{
    if (model_.get() == &model)
        noteIconStateChangedExternally();
}

bool HTIconController::importIconState(const FNValue& state)
{
    if (!model_)
        return false;
    sendIconStateNotification_ = false;
    const bool imported = model_->importState(state);
    if (imported)
        relayout();
    sendIconStateNotification_ = true;
    return imported;
}

void HTIconController::noteIconStateChangedExternally()
{
    setIsEditing(false);
    closeFolderAnimated(false);
    dismissShortcutMenuWithCompletion(nullptr);
    // A change seen before the home screen has its model has nothing to reload.
    if (!model_)
        return;
    model_->clearDesiredIconState();
    model_->loadAllIcons();
    relayout();
    scrollToIconListAtIndexAnimate(0, false);
}

std::optional<std::string> HTIconController::folderNameForDisplayID(const std::string& leafIdentifier)
{
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    FNIndexPathRef path = root ? root->indexPathForIconWithIdentifier(leafIdentifier) : nullptr;
    if (!path)
        return std::nullopt;
    FNIndexPathRef relative;
    const std::shared_ptr<HTFolder> folder = root->folderContainingIndexPathRelativeIndexPath(path, &relative);
    if (!folder || folder == root)
        return std::nullopt;
    return folder->displayName();
}

void HTIconController::profileConnectionDidReceiveEffectiveSettingsChanged(
    const std::shared_ptr<MNProfileConnection>& connection)
{
    allowsUninstall_ = connection->restrictedBoolValueForFeature(MNFeatureAppRemovalAllowed) != 2;
}

void HTIconController::profileConnectionDidReceiveProfileListChanged()
{
    const FNValue enforced = MNProfileConnection::sharedConnection()->restrictionEnforcedHomeScreenLayout();
    // Settings changes that leave the enforced layout as it was keep the model.
    if (enforced == enforcedLayout_)
        return;
    enforcedLayout_ = enforced;
    _selectIconModel(true);
}

std::uint32_t HTIconController::maxListCountForFolders()
{
    static FNProcessWide<std::uint32_t> cached([] {
        const long stored = HTDefaults::localDefaults()->iconDefaults()->maxIconListCount();
        return std::make_shared<std::uint32_t>(std::uint32_t(std::max<long>(stored, 15)));
    });
    return *cached.get();
}

std::uint32_t HTIconController::maxIconCountForListInFolderClass(bool rootFolderClass)
{
    if (rootFolderClass)
        return maxRowCountForListInRootFolderWithInterfaceOrientation(1) * maxColCountForListInRootFolderWithInterfaceOrientation(1);
    return std::uint32_t(HTFolderIconListView::maxIcons());
}

std::uint32_t HTIconController::maxIconCountForDock()
{
    return std::uint32_t(HTDockIconListView::maxIcons());
}

std::uint32_t HTIconController::maxRowCountForListInRootFolderWithInterfaceOrientation(long orientation)
{
    return std::uint32_t(HTRootIconListView::pageRowsForInterfaceOrientation(orientation, HTIconListDeviceFacts::current()));
}

std::uint32_t HTIconController::maxColCountForListInRootFolderWithInterfaceOrientation(long orientation)
{
    return std::uint32_t(HTRootIconListView::pageColumnsForInterfaceOrientation(orientation, HTIconListDeviceFacts::current()));
}

std::shared_ptr<HTApplication> HTIconController::iconModelApplicationWithBundleIdentifier(HTIconModel&,
                                                                                          const std::string& bundleIdentifier)
{
    return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
}

HTApplicationPlaceholdersByDisplayID HTIconController::placeholdersByDisplayIDForIconModel(HTIconModel&)
{
    auto placeholders = HTApplicationPlaceholderController::sharedInstanceIfExists();
    return placeholders ? placeholders->placeholdersByDisplayID() : HTApplicationPlaceholdersByDisplayID();
}

FNIndexPathRef HTIconController::iconModelCustomInsertionIndexPathForIconInRootFolder(
    HTIconModel&, const std::shared_ptr<HTIcon>& icon, const std::shared_ptr<HTRootFolder>& rootFolder)
{
    const std::shared_ptr<HTIconPreviousLocationInfo> info = previousLocationTracker()->previousLocationInfoForIcon(icon);
    if (!info || !rootFolder)
        return nullptr;
    auto slotIn = [](const std::shared_ptr<HTFolder>& folder, const FNIndexPathRef& folderPath) -> FNIndexPathRef {
        return iconControllerPathInFolder(folderPath, folder->indexPathForFirstFreeSlotAvoidingFirstList(false));
    };
    // Back into the folder it left, while that is still in the layout.
    if (std::shared_ptr<HTFolder> folder = info->folder(); folder && folder->icon())
        if (FNIndexPathRef folderPath = rootFolder->indexPathForIcon(folder->icon()))
            return slotIn(folder, folderPath);
    FNIndexPathRef found;
    rootFolder->enumerateAllIconsUsingBlock([&](const std::shared_ptr<HTIcon>& candidate, const FNIndexPathRef& path, bool& stop) {
        if (auto folder = candidate->folder(); folder && folder->displayName() == info->folderName()) {
            found = slotIn(folder, path);
            stop = true;
        }
    });
    if (found)
        return found;
    auto created = HTFolder::create<HTFolder>(maxListCountForFolders(), maxIconCountForListInFolderClass(false));
    created->setDisplayName(info->folderName());
    FNIndexPathRef folderPath = rootFolder->addIcon(HTFolderIcon::withFolder(created));
    return folderPath ? slotIn(created, folderPath) : nullptr;
}

std::vector<std::shared_ptr<HTApplication>> HTIconController::allApplications()
{
    return HTApplicationController::sharedInstance()->allApplications();
}

FNValue HTIconController::defaultIconState()
{
    if (hasRestrictedEnforcedLayout_)
        return FNValue::Dictionary();
    return HTPlatformController::sharedInstance()->defaultIconState();
}

std::set<std::string> HTIconController::firstPageLeafIdentifiers()
{
    if (hasRestrictedEnforcedLayout_)
        return {};
    return {"com.varnel.phone",    "com.varnel.Messages", "com.varnel.Mailer",     "com.varnel.calendar",
            "com.varnel.pictorium", "com.varnel.camera",  "com.varnel.Preferences"};
}
