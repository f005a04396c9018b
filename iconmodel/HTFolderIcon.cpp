/*
 * Presents a folder as an icon in its parent's page. Questions about the icon index go straight to
 * the folder, and the folder's node changes are relayed to the icon's own observers. The badge,
 * the download progress and one small grid image per page are derived from the contained icons.
 * Changes arrive from the folder, from the observed icons and from placeholder notifications, and
 * lead to a recomputed badge or progress, a patched grid or a full image reload. An icon must be
 * attached after construction before any of these changes reach it.
 */
#include "iconmodel/HTFolderIcon.h"

#include "applications/HTApplicationPlaceholder.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconGridImage.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTRootFolder.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace {

// Badges are set by applications, so two large ones must not overflow the folder's sum.
std::int64_t saturatingSum(std::int64_t sum, std::int64_t value)
{
    // Compares by subtraction because sum + value could overflow before it was tested. With sum 5
    // below the maximum, a value of 10 exceeds the 5 left and the maximum is returned. The sum
    // must not be negative, or the subtraction itself would overflow; callers start at 0 and add
    // positive values only.
    return value > std::numeric_limits<std::int64_t>::max() - sum ? std::numeric_limits<std::int64_t>::max()
                                                                    : sum + value;
}

} // namespace

// Registers nowhere yet: observers are handed over as shared pointers, and an object has no shared
// pointer to itself while its constructor runs. The folder must not be null, as the other methods
// and the destructor use it unchecked.
HTFolderIcon::HTFolderIcon(std::shared_ptr<HTFolder> folder) : folder_(std::move(folder))
{
    FN_PARAMETER_ASSERT(folder_ != nullptr);
}

// The way to get a working icon. One made by the constructor alone observes nothing and is not set
// as its folder's icon.
std::shared_ptr<HTFolderIcon> HTFolderIcon::withFolder(const std::shared_ptr<HTFolder>& folder)
{
    auto icon = std::make_shared<HTFolderIcon>(folder);
    icon->attach();
    return icon;
}

void HTFolderIcon::attach()
{
    const auto self = std::static_pointer_cast<HTFolderIcon>(sharedIcon());
    folder_->addNodeObserver(self);
    folder_->setIcon(self);
    folder_->addFolderObserver(self);
    // Icons already in the folder are passed as added, so that they are observed just like those
    // that arrive later.
    _adjustForIconsAddedRemoved(folder_->allIcons(), {});
    // The block holds the icon weakly. The icon owns the observation, so a strong capture could
    // keep it alive for good, and the destructor that ends the observation would not run.
    std::weak_ptr<HTFolderIcon> weakSelf = self;
    placeholdersObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationPlaceholdersDidChangeNotification, nullptr, nullptr,
        [weakSelf](const std::shared_ptr<FNNotification>& notification) {
            if (auto icon = weakSelf.lock())
                icon->_appPlaceholdersDidChange(notification->userInfo());
        });
    _updateBadgeValue();
    // The adjustment above recomputes progress only when one of the icons is downloading, so
    // progress is set here whatever the folder holds.
    _updateProgress();
}

// Unregisters by raw pointer, since no shared pointer to the icon can be had any more. The
// observed icons come from observedIcons_ rather than from the folder, whose contents need not
// match what was registered.
HTFolderIcon::~HTFolderIcon()
{
    placeholdersObservation_.reset();
    for (const std::shared_ptr<HTIcon>& icon : observedIcons_)
        icon->removeObserver(this);
    // The folder holds its icon weakly, so for this icon icon() already answers nullptr here. Any
    // other icon set in the meantime is left in place.
    if (folder_->icon() == nullptr || folder_->icon().get() == this)
        folder_->setIcon(nullptr);
    folder_->removeNodeObserver(this);
    folder_->removeFolderObserver(this);
}

std::shared_ptr<HTIconObserver> HTFolderIcon::selfAsObserver()
{
    return std::static_pointer_cast<HTFolderIcon>(sharedIcon());
}

// Climbs from the icon's folder through the parents. The result is nullptr while the chain ends
// before a root folder, for instance when the folder has not been given a parent, so callers have
// to check it.
std::shared_ptr<HTRootFolder> HTFolderIcon::rootFolder() const
{
    for (std::shared_ptr<HTFolder> folder = folder_; folder; folder = folder->parentFolder())
        if (folder->isRootFolder())
            return std::static_pointer_cast<HTRootFolder>(folder);
    return nullptr;
}

std::optional<std::string> HTFolderIcon::displayNameForLocation(int) const
{
    return folder_->displayName();
}

std::string HTFolderIcon::description() const
{
    return FNFormat("%@ Folder: %@", HTIcon::description(), folder_->description());
}

void HTFolderIcon::launchFromLocationContext(int, const FNValue&)
{
    const std::shared_ptr<HTIconController> controller = HTIconController::sharedInstance();
    if (!controller)
        return;
    if (folder_->isOpen())
        controller->closeFolderAnimated(true);
    else
        controller->openFolderAnimated(folder_, true);
}

// The icon and its folder share one identifier and count as a single node in the index.
HTIconNodeIdentifier HTFolderIcon::nodeIdentifier() const
{
    return folder_->nodeIdentifier();
}

bool HTFolderIcon::containsNodeIdentifier(const HTIconNodeIdentifier& identifier) const
{
    return folder_->containsNodeIdentifier(identifier);
}

HTIconNodeIdentifierSet HTFolderIcon::containedNodeIdentifiers() const
{
    return folder_->containedNodeIdentifiers();
}

std::optional<HTIconIndexPathSet> HTFolderIcon::indexPathsForContainedNodeIdentifierPrefixPath(
    const HTIconNodeIdentifier& identifier, const FNIndexPathRef& prefixPath) const
{
    return folder_->indexPathsForContainedNodeIdentifierPrefixPath(identifier, prefixPath);
}

// The consumed count is passed on unchanged, because the icon takes up no position of its own
// between the page slot and the folder's pages.
HTIconIndexNodes HTFolderIcon::nodesAlongIndexPathConsumedIndexes(const FNIndexPathRef& path, std::size_t consumedIndexes) const
{
    return folder_->nodesAlongIndexPathConsumedIndexes(path, consumedIndexes);
}

void HTFolderIcon::addNodeObserver(const std::shared_ptr<HTIconIndexNodeObserver>& observer)
{
    if (!observer)
        FNRaiseInternalInconsistency("cannot be observed by a nil object");
    nodeObservers_.add(observer);
}

void HTFolderIcon::removeNodeObserver(const HTIconIndexNodeObserver* observer)
{
    if (!observer)
        FNRaiseInternalInconsistency("cannot be observed by a nil object");
    nodeObservers_.remove(observer);
}

std::string HTFolderIcon::nodeDescriptionWithPrefix(const std::string& prefix) const
{
    return folder_->nodeDescriptionWithPrefix(prefix);
}

// Passes the folder's change on with the icon as the node, since the icon is what stands in the
// parent's page. Changes reported for another node are dropped. Addresses are compared as
// HTIconIndexNode, because HTFolder has several bases and their addresses can differ.
void HTFolderIcon::nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                                      const HTIconNodeIdentifierSet& identifiers)
{
    if (node.get() != static_cast<const HTIconIndexNode*>(folder_.get()))
        return;
    const std::shared_ptr<HTIconIndexNode> self = sharedIcon();
    for (const std::shared_ptr<HTIconIndexNodeObserver>& observer : nodeObservers_.allObjects())
        observer->nodeDidAddContainedNodeIdentifiers(self, identifiers);
}

void HTFolderIcon::nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                                         const HTIconNodeIdentifierSet& identifiers)
{
    if (node.get() != static_cast<const HTIconIndexNode*>(folder_.get()))
        return;
    const std::shared_ptr<HTIconIndexNode> self = sharedIcon();
    for (const std::shared_ptr<HTIconIndexNodeObserver>& observer : nodeObservers_.allObjects())
        observer->nodeDidRemoveContainedNodeIdentifiers(self, identifiers);
}

// No format yields a single image. The home screen format is asked for its side effect, filling
// the grid cache, and the picture is then taken from gridImages().
std::shared_ptr<PWImage> HTFolderIcon::generateIconImage(int format)
{
    if (format == kHTIconImageFormatHomeScreen)
        gridImages();
    return nullptr;
}

std::shared_ptr<PWImage> HTFolderIcon::getGenericIconImage(int)
{
    return nullptr;
}

std::size_t HTFolderIcon::_maxIconsInGridImage()
{
    static FNProcessFact<std::size_t> maximum([] { return HTFolderIconListView::maxVisibleIcons(); });
    return maximum.get();
}

// Cells past the page's last icon, empty slots and placeholders get nullptr. On a page of 3 icons,
// cells 0 to 2 can have an image and the cells from 3 on have none. The block refers to the local
// icons, so it must not be kept beyond this call.
std::shared_ptr<HTIconGridImage> HTFolderIcon::_miniIconGridForPage(const HTIconListModel& page) const
{
    const std::vector<std::shared_ptr<HTIcon>> icons = page.icons();
    return HTIconGridImage::gridImageForNumberOfCellsWithCellImageProviderBlock(
        _maxIconsInGridImage(), [&](std::size_t cell) -> std::shared_ptr<PWImage> {
            if (cell >= icons.size() || !icons[cell] || icons[cell]->isPlaceholder())
                return nullptr;
            return icons[cell]->gridCellImage();
        });
}

// Builds the grids on first use, in page order, so that a grid's index is its page's index. The
// returned reference is good only until purgeCachedImages drops the cache.
const std::vector<std::shared_ptr<HTIconGridImage>>& HTFolderIcon::gridImages()
{
    if (!cachedMiniGrids_) {
        cachedMiniGrids_.emplace();
        cachedMiniGrids_->reserve(folder_->listCount());
        for (std::size_t index = 0; index < folder_->listCount(); ++index)
            cachedMiniGrids_->push_back(_miniIconGridForPage(*folder_->listAtIndex(index)));
    }
    return *cachedMiniGrids_;
}

void HTFolderIcon::purgeCachedImages()
{
    cachedMiniGrids_.reset();
    HTIcon::purgeCachedImages();
}

// Slots and cells are numbered alike. With a maximum of 9, slot 8 is cell 8, while slot 9 has no
// cell and gives kHTIconIndexNotFound.
std::size_t HTFolderIcon::gridCellIndexForIconIndex(std::size_t index) const
{
    return index < _maxIconsInGridImage() ? index : kHTIconIndexNotFound;
}

std::size_t HTFolderIcon::listIndexForContainedIcon(const std::shared_ptr<HTIcon>& icon) const
{
    for (std::size_t index = 0; index < folder_->listCount(); ++index)
        if (folder_->listAtIndex(index)->containsIcon(icon))
            return index;
    return kHTIconIndexNotFound;
}

// Replaces one cell of one page's grid where it can, and otherwise reloads the whole image. An
// icon found in no page is ignored.
void HTFolderIcon::_containedIconImageChanged(const std::shared_ptr<HTIcon>& icon)
{
    const std::size_t listIndex = listIndexForContainedIcon(icon);
    if (listIndex == kHTIconIndexNotFound)
        return;
    std::shared_ptr<HTIconGridImage> reported;
    // Patching needs as many cached grids as there are pages; with a different number, listIndex
    // could point at another page's grid. In the other branch reported stays nullptr, which is
    // what the observers then receive.
    if (hasFolderIconView() && cachedMiniGrids_ && cachedMiniGrids_->size() == folder_->listCount() &&
        (*cachedMiniGrids_)[listIndex]) {
        std::shared_ptr<HTIconGridImage>& grid = (*cachedMiniGrids_)[listIndex];
        const std::size_t cell = gridCellIndexForIconIndex(folder_->listAtIndex(listIndex)->indexForIcon(icon));
        reported = grid;
        // Relies on kHTIconIndexNotFound not being below the cell count: an icon beyond the last
        // cell fails the test, and the grid is reported unpatched.
        if (cell < grid->numberOfCells()) {
            auto patched = grid->gridImageByPatchingWithCellImageProviderBlock(
                [&](std::size_t index) { return index == cell ? icon->gridCellImage() : nullptr; });
            reported = patched;
            if (patched != grid) {
                // grid refers into the cache, so this stores the patched image there. The reload
                // must then not purge, because purgeCachedImages would discard the grid just
                // stored.
                grid = patched;
                reloadIconImagePurgingImageCache(false);
            }
        }
    } else {
        reloadIconImage();
    }
    const auto self = std::static_pointer_cast<HTFolderIcon>(sharedIcon());
    for (const std::shared_ptr<HTFolderIconObserver>& observer : folderIconObservers_.allObjects())
        observer->folderIconDidUpdateGridImageForListIndexForContainedIconImageUpdate(self, reported, listIndex, icon);
}

// Prefers the cell already drawn in a cached grid but never builds grids for it. Without one, the
// icon's cell image is drawn at the size of a grid's first cell.
std::shared_ptr<PWImage> HTFolderIcon::miniGridCellImageForIcon(const std::shared_ptr<HTIcon>& icon)
{
    const FNRect cellRect = HTIconGridImage::rectAtIndexMaxCount(0, HTIconGridImage::numberOfColumns());
    if (const FNIndexPathRef path = folder_->indexPathForIcon(icon)) {
        const std::size_t listIndex = HTIconIndexPathListIndex(path);
        if (cachedMiniGrids_ && listIndex < cachedMiniGrids_->size() && (*cachedMiniGrids_)[listIndex])
            if (std::shared_ptr<PWImage> cell = (*cachedMiniGrids_)[listIndex]->iconImageAtIndex(HTIconIndexPathIconIndex(path)))
                return cell;
    }
    const std::shared_ptr<PWImage> image = icon ? icon->gridCellImage() : nullptr;
    return HTIcon::memoryMappedIconImageOfSizeScaleWithDrawing(cellRect.size, HTIconMainScreenScale(), [&](HTFBitmapContext& context) {
        context.drawImageInRect(image, FNRect{{0, 0}, cellRect.size});
    });
}

// The delegate decides which icons may show a badge, so a new one can change the sum. Nested
// folder icons are told too; the order does not matter, as folder icons are left out of the sum.
void HTFolderIcon::rootFolderDelegateDidChange(const std::shared_ptr<HTRootFolderDelegate>& previous)
{
    _updateBadgeValue();
    folder_->enumerateAllIconsUsingBlock([&](const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef&, bool&) {
        if (auto folderIcon = std::dynamic_pointer_cast<HTFolderIcon>(icon))
            folderIcon->rootFolderDelegateDidChange(previous);
    });
}

// Adds up the contained badges. Badges 3, "5+" and "" give "8+"; a single "!" overrides everything
// and ends the loop. Without a root folder or delegate, no icon is filtered out.
void HTFolderIcon::_updateBadgeValue()
{
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    const std::shared_ptr<HTRootFolderDelegate> delegate = root ? root->delegate() : nullptr;
    std::int64_t sum = 0;
    bool plus = false;
    bool empty = false;
    for (const std::shared_ptr<HTIcon>& icon : folder_->allIcons()) {
        // A folder icon's badge is itself a sum over other icons and is not added again.
        if (icon->isFolderIcon())
            continue;
        if (delegate && !delegate->rootFolderShouldAllowBadgingForIcon(root, icon))
            continue;
        const FNValue badge = icon->badgeNumberOrString();
        if (std::optional<std::string_view> text = badge.asString()) {
            if (*text == "!") {
                setBadge("!");
                return;
            }
            if (text->empty()) {
                empty = true;
                continue;
            }
            plus = plus || text->find('+') != std::string::npos;
            // The text is copied because strtoll needs a terminating null, which a string_view
            // does not promise. Parsing stops at the first character that is no digit, so "99+"
            // counts 99, and text without a leading number counts 0.
            const long long value = std::strtoll(std::string(*text).c_str(), nullptr, 10);
            if (value > 0)
                sum = saturatingSum(sum, value);
        } else if (badge.isNumber() && badge.integerValue() > 0) {
            sum = saturatingSum(sum, badge.integerValue());
        }
    }
    // A sum comes before a lone "+", and that before an empty badge. If no icon contributed any of
    // these, the value stays unset and the badge is cleared.
    FNValue result;
    if (sum > 0)
        result = HTIconFormattedDecimalString(double(sum)) + (plus ? "+" : "");
    else if (plus)
        result = "+";
    else if (empty)
        result = "";
    setBadge(result);
}

// Averages the running, pending and finished downloads. One finished and one at 0.5 give (1.0 +
// 0.5) / 2 = 0.75; without the finished one, the figure would drop back to 0.5 as soon as the
// first ended.
void HTFolderIcon::_updateProgress()
{
    double total = 0;
    std::size_t count = 0;
    bool progressing = false;
    bool pending = false;
    bool finished = false;
    for (const std::shared_ptr<HTIcon>& icon : folder_->leafIcons()) {
        const int state = icon->progressState();
        if (state == HTIconProgressStateProgressing || state == HTIconProgressStatePending) {
            total += icon->progressPercent();
            ++count;
            (state == HTIconProgressStateProgressing ? progressing : pending) = true;
        } else if (const std::optional<std::string> bundleID = icon->applicationBundleID();
                   bundleID && finishedDownloadIdentifiers_.count(*bundleID)) {
            total += 1.0;
            ++count;
            finished = true;
        }
    }
    // Pending downloads alone show no progress, but after a finished one they keep it going
    // between two downloads. Either case has counted at least one icon, so the division below is
    // never by zero.
    if (progressing || (finished && pending)) {
        progressState_ = HTIconProgressStateProgressing;
        progressPercent_ = float(std::min(1.0, total / double(count)));
        _notifyAccessoriesDidUpdate();
        return;
    }
    progressState_ = HTIconProgressStateNone;
    progressPercent_ = 0;
    // The round of downloads is over. Left in place, its finished icons would raise the average of
    // the next one.
    finishedDownloadIdentifiers_.clear();
    _updateBadgeValue();
    _notifyAccessoriesDidUpdate();
}

// Treats a removed placeholder as a finished download, provided a leaf icon of this folder has the
// same bundle identifier.
void HTFolderIcon::_appPlaceholdersDidChange(const FNValue& userInfo)
{
    std::set<std::string> collected;
    const FNValue& removed = userInfo[HTApplicationPlaceholdersRemovedKey];
    for (std::size_t index = 0; index < removed.count(); ++index)
        if (auto placeholder = removed[index].asObjectOf<HTApplicationPlaceholder>())
            collected.insert(placeholder->applicationBundleID());
    if (collected.empty())
        return;
    bool added = false;
    for (const std::shared_ptr<HTIcon>& icon : folder_->leafIcons()) {
        const std::optional<std::string> bundleID = icon->applicationBundleID();
        if (bundleID && collected.count(*bundleID))
            added = finishedDownloadIdentifiers_.insert(*bundleID).second || added;
    }
    if (added)
        _updateProgress();
}

// Handles the removed icons first, so that an icon in both sets ends up observed.
void HTFolderIcon::_adjustForIconsAddedRemoved(const HTIconSet& added, const HTIconSet& removed)
{
    bool downloads = false;
    for (const std::shared_ptr<HTIcon>& icon : removed) {
        icon->removeObserver(this);
        std::erase(observedIcons_, icon);
        if (icon->isLeafIcon())
            if (const std::optional<std::string> bundleID = icon->applicationBundleID())
                finishedDownloadIdentifiers_.erase(*bundleID);
        downloads = downloads || icon->isDownloadingIcon();
    }
    for (const std::shared_ptr<HTIcon>& icon : added) {
        // Observing itself would go round in circles: _updateProgress notifies of an accessory
        // update, and iconAccessoriesDidUpdate calls _updateProgress.
        if (icon.get() == static_cast<const HTIcon*>(this))
            continue;
        icon->addObserver(selfAsObserver());
        if (std::find(observedIcons_.begin(), observedIcons_.end(), icon) == observedIcons_.end())
            observedIcons_.push_back(icon);
        downloads = downloads || icon->isDownloadingIcon();
    }
    if (downloads)
        _updateProgress();
    _updateBadgeValue();
}

// A set that is absent counts as empty. The whole image is reloaded, since icons coming and going
// can shift others to different cells.
void HTFolderIcon::noteContainedIconsAddedRemoved(const std::optional<HTIconSet>& added,
                                                  const std::optional<HTIconSet>& removed)
{
    _adjustForIconsAddedRemoved(added.value_or(HTIconSet{}), removed.value_or(HTIconSet{}));
    reloadIconImage();
}

// A replacement touches a single slot, so patching one cell can be enough. The new icon must
// already be in its page, or _containedIconImageChanged finds no page and does nothing.
void HTFolderIcon::noteContainedIconReplacedIcon(const std::shared_ptr<HTIcon>& newIcon, const std::shared_ptr<HTIcon>& oldIcon)
{
    _adjustForIconsAddedRemoved(HTIconSet{newIcon}, HTIconSet{oldIcon});
    _containedIconImageChanged(newIcon);
}

void HTFolderIcon::folderDidAddList(const std::shared_ptr<HTFolder>&, const std::shared_ptr<HTIconListModel>& list)
{
    if (folder_->indexOfList(list) == 0) {
        reloadIconImage();
    }
}

void HTFolderIcon::folderDidRemoveListsAtIndexes(const std::shared_ptr<HTFolder>&,
                                                 const std::vector<std::shared_ptr<HTIconListModel>>&,
                                                 const std::set<std::size_t>& indexes)
{
    if (indexes.count(0)) {
        reloadIconImage();
    }
}

void HTFolderIcon::iconAccessoriesDidUpdate(const std::shared_ptr<HTIcon>&)
{
    // Updated separately because _updateProgress refreshes the badge only when no download is in
    // progress.
    _updateBadgeValue();
    _updateProgress();
}
