/*
 * Records which folder holds an icon, found through the icon's index path in the model's root
 * folder, and hands that record back later. Both paths purge the entries of freed icons before
 * they use the map.
 */
#include "iconmodel/HTIconPreviousLocationTracker.h"

#include "foundation/FNAssert.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTRootFolder.h"

void HTIconPreviousLocationTracker::captureLocationInfoForIconInModel(const std::shared_ptr<HTIcon>& icon,
                                                                      const std::shared_ptr<HTIconModel>& model)
{
    if (!icon)
        FNRaiseInternalInconsistency("Invalid parameter not satisfying: icon");
    const std::shared_ptr<HTRootFolder> rootFolder = model ? model->rootFolder() : nullptr;
    if (!rootFolder)
        return;
    FNIndexPathRef path = rootFolder->indexPathForIcon(icon);
    if (!path)
        return;
    FNIndexPathRef relative;
    const std::shared_ptr<HTFolder> folder = rootFolder->folderContainingIndexPathRelativeIndexPath(path, &relative);
    // An icon lying directly on the root folder is not recorded, and an entry from an earlier
    // capture stays as it is.
    if (!folder || folder == rootFolder)
        return;
    dropFreedIcons();
    // A later capture for the same icon replaces its entry.
    if (!previousIconLocations_)
        previousIconLocations_.emplace();
    (*previousIconLocations_)[icon] = std::make_shared<HTIconPreviousLocationInfo>(folder, folder->displayName());
}

std::shared_ptr<HTIconPreviousLocationInfo> HTIconPreviousLocationTracker::previousLocationInfoForIcon(
    const std::shared_ptr<HTIcon>& icon)
{
    dropFreedIcons();
    if (!icon || !previousIconLocations_)
        return nullptr;
    auto found = previousIconLocations_->find(icon);
    return found == previousIconLocations_->end() ? nullptr : found->second;
}

void HTIconPreviousLocationTracker::dropFreedIcons()
{
    if (!previousIconLocations_)
        return;
    // owner_less orders the keys by control block, so an expired key keeps its place in the map
    // and can still be erased.
    std::erase_if(*previousIconLocations_, [](const auto& entry) { return entry.first.expired(); });
}
