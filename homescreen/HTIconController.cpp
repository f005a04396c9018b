#include "homescreen/HTIconController.h"

#include "applications/HTApplicationController.h"
#include "core/HTPlatformController.h"
#include "core/HTShellCoreNeighbours.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderControllerAnimationContext.h"
#include "homescreen/HTFolderView.h"
#include "foundation/FNProcessState.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootIconListView.h"
#include "iconmodel/HTDefaultIconModelStore.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconPreviousLocationTracker.h"
#include "iconmodel/HTRootFolder.h"
#include "iconmodel/HTIconVisibilityService.h"
#include "iconmodel/HTIconSupport.h"

#include <algorithm>

std::shared_ptr<HTIconController> HTIconController::sharedInstance()
{
    static FNProcessWide<HTIconController> shared;
    return shared.get();
}

const std::shared_ptr<HTIconModel>& HTIconController::model()
{
    if (!model_) {
        const auto self = std::static_pointer_cast<HTIconController>(shared_from_this());
        model_ = HTIconModel::withStoreApplicationDataSource(HTDefaultIconModelStore::sharedInstance(), self);
        model_->setDelegate(self);
        model_->loadAllIcons();
        model_->layout();
        previousLocationTracker_ = std::make_shared<HTIconPreviousLocationTracker>();
        const std::weak_ptr<HTIconController> weak = self;
        FNNotificationCenter::defaultCenter()->addObserverForName(
            self, HTIconModelVisibilityDidChangeNotification, model_, nullptr,
            [weak](const std::shared_ptr<FNNotification>& notification) {
                if (auto controller = weak.lock())
                    controller->iconVisibilityChanged(notification->userInfo());
            });
        visibilityService_ = HTIconVisibilityService::withIconModel(model_);
    }
    return model_;
}

const std::shared_ptr<HTIconViewMap>& HTIconController::homescreenIconViewMap()
{
    if (!homescreenIconViewMap_)
        homescreenIconViewMap_ = std::make_shared<HTIconViewMap>();
    return homescreenIconViewMap_;
}

void HTIconController::iconVisibilityChanged(const FNValue& userInfo)
{
    const std::shared_ptr<HTRootFolder> rootFolder = model_ ? model_->rootFolder() : nullptr;
    if (!rootFolder)
        return;
    auto icons = [&userInfo](const char* key) {
        std::vector<std::shared_ptr<HTIcon>> found;
        if (const FNValue::Array* values = userInfo[key].asArray())
            for (const FNValue& value : *values)
                if (auto icon = value.asObjectOf<HTIcon>())
                    found.push_back(icon);
        return found;
    };
    for (const std::shared_ptr<HTIcon>& icon : icons(HTIconModelIconsToHideKey)) {
        previousLocationTracker_->captureLocationInfoForIconInModel(icon, model_);
        if (FNIndexPathRef path = rootFolder->indexPathForIcon(icon))
            rootFolder->removeIconAtIndexPath(path);
    }
    // Folders the hidden icons left empty go too.
    for (const std::shared_ptr<HTIcon>& folderIcon : rootFolder->folderIcons())
        if (folderIcon->folder() && folderIcon->folder()->isEmpty())
            if (FNIndexPathRef path = rootFolder->indexPathForIcon(folderIcon))
                rootFolder->removeIconAtIndexPath(path);
    for (const std::shared_ptr<HTIcon>& icon : icons(HTIconModelIconsToShowKey))
        if (!rootFolder->indexPathForIcon(icon))
            restoreIcon(icon);
    rootFolder->compactIconsAndLists();
    model_->saveIconStateIfNeeded();
}

void HTIconController::restoreIcon(const std::shared_ptr<HTIcon>& icon)
{
    const std::shared_ptr<HTRootFolder> rootFolder = model_->rootFolder();
    // Back into the folder it left if that is still shown, else one of the same name, else a new one.
    if (const auto info = previousLocationTracker_->previousLocationInfoForIcon(icon)) {
        std::shared_ptr<HTFolder> folder = info->folder();
        if (folder && !(folder->icon() && rootFolder->indexPathForIcon(folder->icon())))
            folder = nullptr;
        for (const std::shared_ptr<HTIcon>& folderIcon : rootFolder->folderIcons())
            if (!folder && folderIcon->folder() && folderIcon->folder()->displayName() == info->folderName())
                folder = folderIcon->folder();
        if (!folder) {
            auto created = HTFolder::create<HTFolder>(maxListCountForFolders(), maxIconCountForListInFolderClass(false));
            created->setDisplayName(info->folderName());
            if (created->addIcon(icon) && rootFolder->addIcon(HTFolderIcon::withFolder(created)))
                return;
        } else if (folder->addIcon(icon)) {
            return;
        }
    }
    bool designated = false;
    FNIndexPathRef replace;
    FNIndexPathRef path = model_->indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(icon, &designated, &replace);
    if (!path)
        return;
    if (replace && !replace->isEqual(path.get()))
        rootFolder->removeIconAtIndexPath(replace);
    if (designated && !(replace && replace->isEqual(path.get())))
        rootFolder->insertIconAtIndexPath(icon, path);
    else
        rootFolder->placeIconAtIndexPath(icon, path);
}

bool HTIconController::relayout()
{
    if (model_)
        model_->layout();
    return true;
}

void HTIconController::openFolderAnimated(const std::shared_ptr<HTFolder>& folder, bool animated)
{
    if (!folder || folder == openFolder_)
        return;
    closeFolderAnimated(animated);
    openFolder_ = folder;
    folder->setOpen(true);
}

void HTIconController::closeFolderAnimated(bool animated)
{
    (void)animated;
    if (openFolder_)
        openFolder_->setOpen(false);
    openFolder_ = nullptr;
    openFolderController_ = nullptr;
}

std::shared_ptr<HTFolderController> HTIconController::_currentFolderController()
{
    auto ui = HTUIController::sharedInstanceIfExists();
    std::shared_ptr<PWWindow> window = ui ? std::shared_ptr<PWWindow>(ui->window()) : nullptr;
    auto iconsView = HTNeighbourIconControllerContentView();
    auto make = [&](const std::shared_ptr<HTFolder>& folder) {
        auto context = std::make_shared<HTFolderControllerAnimationContext>(nullptr, window, iconsView);
        auto controller = HTFolderController::controllerForFolder(folder, context);
        iconsView->addSubview(controller->contentView());
        return controller;
    };
    if (openFolder_) {
        if (!openFolderController_ || openFolderController_->folder() != openFolder_)
            openFolderController_ = make(openFolder_);
        return openFolderController_;
    }
    auto root = model() ? model()->rootFolder() : nullptr;
    if (!root)
        return nullptr;
    if (!rootFolderController_ || rootFolderController_->folder() != root)
        rootFolderController_ = make(root);
    return rootFolderController_;
}

std::uint32_t HTIconController::maxListCountForFolders()
{
    return 15;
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
    // No placeholder controller reports downloads yet.
    return {};
}

FNIndexPathRef HTIconController::iconModelCustomInsertionIndexPathForIconInRootFolder(HTIconModel&,
                                                                                      const std::shared_ptr<HTIcon>&,
                                                                                      const std::shared_ptr<HTRootFolder>&)
{
    return nullptr;
}

std::vector<std::shared_ptr<HTApplication>> HTIconController::allApplications()
{
    return HTApplicationController::sharedInstance()->allApplications();
}

std::optional<std::set<std::string>> HTIconController::visibleIconStateDisplayIdentifiers() const
{
    return visibilityService_ ? visibilityService_->iconStateDisplayIdentifiers() : std::nullopt;
}

bool HTIconController::canSaveIconState(HTIconModel& model)
{
    // Forecasts and other models keep their saves in their own memory stores.
    return model_.get() == &model;
}

FNValue HTIconController::defaultIconState()
{
    return HTPlatformController::sharedInstance()->defaultIconState();
}

std::set<std::string> HTIconController::firstPageLeafIdentifiers()
{
    static const std::set<std::string> identifiers = {"com.varnel.phone",    "com.varnel.Messages", "com.varnel.Mailer",
                                                      "com.varnel.calendar", "com.varnel.pictorium", "com.varnel.camera",
                                                      "com.varnel.Preferences"};
    return identifiers;
}
