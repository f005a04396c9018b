// The icon model's layout half: loading the layout, rebuilding the tree, placing new icons, saving,
// and the sync form.
#include "iconmodel/HTIconModel.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationPlaceholder.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNStringCompare.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconModelMemoryStore.h"
#include "iconmodel/HTIconStateArchiver.h"
#include "iconmodel/HTIconStateUnarchiveResult.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "stagehand/SHAppLibraryLogger.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The slot index that a page answers when it is full is compared with this value below, so it must
// stay equal to kHTIconIndexNotFound.
constexpr std::size_t kNotFound = 2147483647;

bool contains(const std::set<std::string>& set, const std::optional<std::string>& value)
{
    return value && set.count(*value) > 0;
}

// The application registry does not track applications restored from hiding yet, so none is.
bool isRestoring(const std::shared_ptr<HTApplication>& application)
{
    (void)application;
    return false;
}

// For an icon that no rule found a place for within the limits (every page full, or the limit
// lowered since the layout was saved): the last page's free slot, else a page of its own after it.
// Page-adding by path does not heed the limit, so no visible icon is left without a place.
bool placePastTheLimits(const std::shared_ptr<HTRootFolder>& rootFolder, const std::shared_ptr<HTIcon>& icon)
{
    // Returns true once the icon has a slot. With 3 pages whose last is full, the path becomes
    // page 3, slot 0, one past the last page; with no pages at all it becomes page 0, slot 0.
    const std::size_t count = rootFolder->listCount();
    if (const std::shared_ptr<HTIconListModel> last = count ? rootFolder->listAtIndex(count - 1) : nullptr)
        if (std::size_t free = last->firstFreeSlotIndex(); free != kNotFound && last->allowsAddingIcon(icon)) {
            // A free slot holds no folder to go into: the icon goes onto the page itself, with no
            // paths made for each of the hundreds a large device places here.
            last->placeIconAtIndex(icon, free);
            return free != kNotFound;
        }
    FNIndexPathRef path = FNIndexPath::indexPathWithIndexes({count, 0});
    return !rootFolder->insertIconAtIndexPath(icon, path);
}

// In the order of their names as the locale sorts them (as the icons compare their display names),
// equal names keeping their order; each name is keyed once, not once per comparison.
void sortByDisplayNameForLayout(std::vector<std::shared_ptr<HTLeafIcon>>& icons)
{
    // Holds the strings that the views given to the key function point into, so it must live until
    // the keys are made.
    std::vector<std::string> names;
    names.reserve(icons.size());
    for (const std::shared_ptr<HTLeafIcon>& icon : icons)
        names.push_back(icon->displayName().value_or(""));
    std::vector<std::string> keys = FNLocalizedCaseInsensitiveSortKeys(std::vector<std::string_view>(names.begin(), names.end()));
    std::vector<std::pair<std::string, std::shared_ptr<HTLeafIcon>>> keyed;
    keyed.reserve(icons.size());
    for (std::size_t index = 0; index < icons.size(); ++index)
        keyed.emplace_back(std::move(keys[index]), std::move(icons[index]));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t index = 0; index < keyed.size(); ++index)
        icons[index] = std::move(keyed[index].second);
}

// The icons by address, to tell in constant time whether an icon object is among them.
std::unordered_set<const HTIcon*> iconAddresses(const HTIconSet& icons)
{
    // The addresses keep nothing alive, so the set is good only while the icons are owned
    // elsewhere; a freed address could be reused by another icon.
    std::unordered_set<const HTIcon*> addresses;
    addresses.reserve(icons.size());
    for (const std::shared_ptr<HTIcon>& icon : icons)
        addresses.insert(icon.get());
    return addresses;
}

} // namespace

FNValue HTIconModel::_iconState()
{
    // Tries the desired state, then the current one, then the data source's default. The stored
    // two are modernised before use; the default is returned as it comes and sets
    // usingDefaultState_, which makes layout() save at once. With no default either, it raises.
    FNValue state;
    if (store_) {
        HTIconModelStoreError error;
        state = store_->loadDesiredIconState(&error);
        if (state.isNull() && error.code != HTIconModelStoreErrorNoSuchFile)
            logDebug("%@: unable to read desired icon state: %@", error.description);
        if (state.isNull()) {
            HTIconModelStoreError currentError;
            state = store_->loadCurrentIconState(&currentError);
            if (state.isNull())
                logDebug("%@: unable to read current icon state: %@. Defaulting to platform state.", currentError.description);
        }
    }
    if (state.isNull()) {
        FNValue fallback = applicationDataSource_ ? applicationDataSource_->defaultIconState() : FNValue();
        if (fallback.isNull())
            FNRaiseInternalInconsistency(FNFormat("%@: unable to load icon state from the platform state", description()));
        logDebug("%@: using default platform state");
        usingDefaultState_ = true;
        return fallback;
    }
    return HTIconStateArchiver::modernizeRootArchive(state);
}

const FNValue& HTIconModel::iconState()
{
    // Whichever source was read ends up in desiredIconState_ and stays there until it is cleared,
    // so later calls do not go back to the store.
    if (desiredIconState_.isNull()) {
        desiredIconState_ = _iconState();
        logDebug("%@: set desired icon state");
    }
    return desiredIconState_;
}

void HTIconModel::layout()
{
    // Must be read before iconState(), which fills desiredIconState_ even from the current or
    // default state; afterwards a pending layout could not be told from one just loaded.
    const bool hadDesiredState = hasDesiredIconState();
    usingDefaultState_ = false;
    iconState();
    // A layout made from the default is written at once, so the home screen the user sees is on disk.
    const bool fromDefault = usingDefaultState_;
    if (rootFolder_ && !rootFolder_->isEmpty()) {
        const std::shared_ptr<HTIconModelDelegate> delegate = this->delegate();
        if (delegate && !delegate->placeholdersByDisplayIDForIconModel(*this).empty())
            _replaceAppIconsWithDownloadingIcons();
    }
    post(HTIconModelWillLayoutIconStateNotification);
    rootFolder_ = _unarchiveRootFolder();
    // A pending or default layout is written whether or not the tree is dirty, because the saved
    // current state need not hold it yet. An ordinary reload is written only if something changed.
    if (hadDesiredState || fromDefault)
        _saveIconState();
    else
        saveIconStateIfNeeded();
    post(HTIconModelDidLayoutIconStateNotification);
    clearDesiredIconStateIfPossible();
    // Still there means that the layout names a leaf without an icon. Say it names a, b and c, and
    // c has no icon yet: the whole state is stored as desired, and a later launch reads it first
    // and can still give c its place.
    if (!hadDesiredState && hasDesiredIconState())
        _saveDesiredIconState();
}

std::shared_ptr<HTRootFolder> HTIconModel::_unarchiveRootFolder()
{
    const auto self = std::static_pointer_cast<HTIconModel>(shared_from_this());
    // Null for an invalid result and also for a valid one whose top node is not a root folder;
    // both lead to the fallback.
    auto rootOf = [](const std::shared_ptr<HTIconStateUnarchiveResult>& result) {
        return result->isValid() ? std::dynamic_pointer_cast<HTRootFolder>(result->node()) : nullptr;
    };
    std::shared_ptr<HTIconStateUnarchiveResult> result = HTIconStateArchiver::unarchiveWithIconSource(iconState(), self);
    if (!rootOf(result)) {
        // Stored layouts are modernised and cannot be malformed here, so this is a default layout
        // or an import: the user's files are kept as they are, since a later good layout replaces
        // them anyway and deleting them could lose the last good one.
        FNLogError("%@: icon state was corrupt; reverting to the default platform state", description());
        // With the state null again, clearDesiredIconStateIfPossible() returns at once after this
        // layout and the store is not asked to delete anything.
        desiredIconState_ = FNValue();
        const FNValue fallback = applicationDataSource_ ? applicationDataSource_->defaultIconState() : FNValue();
        result = HTIconStateArchiver::unarchiveWithIconSource(fallback, self);
    }
    std::shared_ptr<HTRootFolder> rootFolder = rootOf(result);
    if (rootFolder) {
        // Building the tree can itself set dirty flags. They are cleared when the archiver reports
        // a clean result, and kept otherwise so that layout() saves the tree.
        if (!result->isDirty())
            rootFolder->markIconStateClean();
    } else {
        const std::shared_ptr<HTIconModelDelegate> delegate = this->delegate();
        // An empty root folder still gives a usable layout, since the visible icons are then
        // placed below as new ones. Without a delegate it allows 15 lists of 24 icons.
        rootFolder = HTFolder::create<HTRootFolder>(delegate ? delegate->maxListCountForFolders() : 15,
                                                    delegate ? delegate->maxIconCountForListInFolderClass(true) : 24);
    }
    // Comes before new icons are placed, because their sorted positions are found by binary search
    // over the icons already there.
    if (sortsIconsAlphabetically_)
        rootFolder->sort();
    // The folders the layout holds; a cascade onto the first page must not push one out for good.
    const HTIconSet folders = rootFolder->folderIcons();

    std::vector<std::shared_ptr<HTLeafIcon>> toAdd;
    // Icons are told apart by object, not by identifier: if the tree holds an older icon object
    // for the same identifier, the new one is still added, and the path rules then have it replace
    // the old.
    const std::unordered_set<const HTIcon*> placed = iconAddresses(rootFolder->leafIcons());
    for (const std::shared_ptr<HTLeafIcon>& icon : leafIcons())
        if (!placed.contains(icon.get()))
            toAdd.push_back(icon);
    // New icons take the free slots one after another, so this order decides which slot each gets.
    sortByDisplayNameForLayout(toAdd);

    // Gathered once for the whole loop, as it fetches the default state and indexes the leaves in
    // it.
    const NewIconRules rules = _newIconRules();
    const std::set<std::string>& firstPage = rules.firstPage;
    std::vector<std::shared_ptr<HTIcon>> forFirstPage;
    // A later boot finds every icon in its place: the walk for the unplaced below is needed only
    // when an icon was to be added or this layout moved something.
    bool mayLeaveUnplaced = false;
    for (const std::shared_ptr<HTLeafIcon>& icon : toAdd) {
        if (!isIconVisible(icon))
            continue;
        mayLeaveUnplaced = true;
        bool designated = false;
        FNIndexPathRef replace;
        FNIndexPathRef path = _indexPathInRootFolderForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(
            rootFolder, icon, &designated, &replace, rules);
        const bool firstPageIcon = contains(firstPage, icon->leafIdentifier());
        if (path) {
            // A first-page icon whose path leads to another page is held back: page 2, slot 5
            // waits for placeIconsOnFirstPage(), while page 0, slot 3 is used directly. Otherwise
            // a replacement takes over the slot, and a plain path inserts the icon among those
            // already there.
            if (firstPageIcon && path->length() > 0 && path->indexAtPosition(0) != 0)
                forFirstPage.push_back(icon);
            else if (replace)
                rootFolder->placeIconAtIndexPath(icon, path);
            // A path to no slot (every page full) could place nothing: the icon goes after the
            // last page below, as one the insertion left out would.
            else if (!(path->length() == 2 && path->indexAtPosition(1) == kNotFound))
                rootFolder->insertIconAtIndexPath(icon, path);
        } else if (firstPageIcon) {
            forFirstPage.push_back(icon);
        } else {
            icon->purgeCachedImages();
        }
    }
    if (!forFirstPage.empty())
        rootFolder->placeIconsOnFirstPage(forFirstPage);
    // A folder the first page's cascade pushed off the last page goes after it.
    const HTIconSet foldersShown = rootFolder->folderIcons();
    for (const std::shared_ptr<HTIcon>& folderIcon : folders)
        if (std::find(foldersShown.begin(), foldersShown.end(), folderIcon) == foldersShown.end()) {
            placePastTheLimits(rootFolder, folderIcon);
            mayLeaveUnplaced = true;
        }

    // Folders inside folders are not shown: they move up into the root folder.
    for (const std::shared_ptr<HTIcon>& folderIcon : rootFolder->folderIcons()) {
        FNIndexPathRef path = rootFolder->indexPathForIcon(folderIcon);
        if (!path)
            continue;
        FNIndexPathRef relative;
        const std::shared_ptr<HTFolder> container = rootFolder->folderContainingIndexPathRelativeIndexPath(path, &relative);
        if (!container || container == rootFolder)
            continue;
        // Taken out first so that the folder icon is not in two places at once; the container is
        // compacted afterwards to close the hole this leaves.
        rootFolder->removeIconAtIndexPath(path);
        mayLeaveUnplaced = true;
        if (!rootFolder->addIcon(folderIcon))
            placePastTheLimits(rootFolder, folderIcon);
        container->compactIconsAndLists();
    }
    // Every visible icon keeps a place: one pushed off a full page (by a sorted insertion or the
    // first page's cascade), or one no rule could place because every page is full, goes after the
    // last page.
    if (mayLeaveUnplaced) {
        std::vector<std::shared_ptr<HTIcon>> unplaced;
        // Taken from the tree as it now stands, after the cascade and the folder moves, so that
        // icons pushed out by those steps are noticed as well.
        const std::unordered_set<const HTIcon*> shown = iconAddresses(rootFolder->leafIcons());
        for (const std::shared_ptr<HTLeafIcon>& icon : leafIcons())
            if (isIconVisible(icon) && !shown.contains(icon.get()))
                unplaced.push_back(std::static_pointer_cast<HTIcon>(icon));
        for (const std::shared_ptr<HTIcon>& icon : unplaced)
            if (!placePastTheLimits(rootFolder, icon)) {
                FNLogError("%@: no page can hold %@", description(), icon->description());
                icon->purgeCachedImages();
            }
    }
    rootFolder->compactLists();
    return rootFolder;
}

FNIndexPathRef HTIconModel::indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(
    const std::shared_ptr<HTIcon>& icon, bool* designated, FNIndexPathRef* replacePath)
{
    // Answers for the model's current tree and gathers the rules anew on each call; the layout
    // passes its own half-built tree and shared rules instead.
    return _indexPathInRootFolderForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(rootFolder_, icon, designated,
                                                                                              replacePath, _newIconRules());
}

HTIconModel::NewIconRules HTIconModel::_newIconRules()
{
    // Without a data source both stay empty, so no icon is bound to the first page and no platform
    // position is found.
    NewIconRules rules;
    if (applicationDataSource_) {
        rules.firstPage = applicationDataSource_->firstPageLeafIdentifiers();
        rules.platformPaths = HTIconStateArchiver::indexPathsOfLeafIdentifiersInArchive(applicationDataSource_->defaultIconState());
    }
    return rules;
}

FNIndexPathRef HTIconModel::_indexPathInRootFolderForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(
    const std::shared_ptr<HTRootFolder>& rootFolder, const std::shared_ptr<HTIcon>& icon, bool* designated,
    FNIndexPathRef* replacePath, const NewIconRules& rules)
{
    // The first matching rule wins: an icon already placed under the same identifier, the
    // delegate's choice, the platform's position, the alphabetical position, the first free slot.
    // The designated flag is set for the first three, and the replace path only when an existing
    // icon's slot is to be taken over.
    bool isDesignated = false;
    FNIndexPathRef replace;
    FNIndexPathRef path;
    auto done = [&]() {
        if (designated)
            *designated = isDesignated;
        if (replacePath)
            *replacePath = replace;
        return path;
    };
    if (!rootFolder || !icon)
        return done();

    bool skipDesignatedRules = false;
    if (icon->isDownloadingIcon()) {
        // If neither the application's icon nor an earlier downloading icon is on the tree, this
        // icon skips the delegate and platform rules and goes on to the sorted position or the
        // first free slot.
        skipDesignatedRules = true;
        const std::optional<std::string> bundle = icon->applicationBundleID();
        if (bundle && (path = rootFolder->indexPathForIconWithIdentifier(*bundle))) {
            removeIconForIdentifier(*bundle);
        } else if (std::optional<std::string> leaf = icon->leafIdentifier()) {
            path = rootFolder->indexPathForIconWithIdentifier(*leaf);
        }
        if (path) {
            replace = path;
            isDesignated = true;
            return done();
        }
    }
    if (!skipDesignatedRules) {
        if (std::optional<std::string> leaf = icon->leafIdentifier())
            if ((path = rootFolder->indexPathForIconWithIdentifier(*leaf))) {
                replace = path;
                isDesignated = true;
                return done();
            }
        if (const std::shared_ptr<HTIconModelDelegate> delegate = this->delegate())
            if ((path = delegate->iconModelCustomInsertionIndexPathForIconInRootFolder(*this, icon, rootFolder))) {
                isDesignated = true;
                return done();
            }
        if (FNIndexPathRef platform = indexPathForIconInPlatformState(icon, rules); platform && platform->length() > 0) {
            const std::size_t listIndex = platform->indexAtPosition(0);
            if (listIndex < rootFolder->listCount() || listIndex == kHTIconListIndexDock) {
                if (const std::shared_ptr<HTIconListModel> page = rootFolder->listAtIndex(listIndex)) {
                    const std::size_t free = page->firstFreeSlotIndex();
                    if (free != kNotFound && page->allowsAddingIcon(icon)) {
                        // A platform path of more than two indexes leads deeper than a page's
                        // slots, to a folder this tree need not have. With path 1, 4, 0, 2 and
                        // slot 7 free on page 1, the icon goes to page 1, slot 7. A full page
                        // falls through to the rules below.
                        path = platform->length() <= 2 ? platform : FNIndexPath::indexPathWithIndexes({listIndex, free});
                        isDesignated = true;
                        return done();
                    }
                }
            } else {
                // A page number beyond the last does not create the pages between: platform page 6
                // on a tree of 3 pages gives page 3, slot 0.
                path = FNIndexPath::indexPathWithIndexes({rootFolder->listCount(), 0});
                isDesignated = true;
                return done();
            }
        }
    }
    if (sortsIconsAlphabetically_) {
        const HTIconSet ordered = rootFolder->orderedIcons();
        // Finds the first icon that does not sort before the new one. Among Ant, Cat and Dog, Bee
        // gets Cat's path and is inserted there; Fox comes after them all and takes the first free
        // slot.
        auto position = std::lower_bound(ordered.begin(), ordered.end(), icon, [](const auto& a, const auto& b) {
            return a->localizedCompareDisplayNames(*b) == FNComparisonResult::Ascending;
        });
        if (position != ordered.end())
            path = rootFolder->indexPathForIconIncludingPlaceholders(*position, true);
        else
            path = rootFolder->indexPathForFirstFreeSlotAvoidingFirstList(false);
        return done();
    }
    const std::set<std::string>& firstPage = rules.firstPage;
    bool avoidFirstPage = false;
    // With an empty first-page set the first page is open to every icon; with a filled one, icons
    // outside the set are kept off it.
    if (!firstPage.empty())
        avoidFirstPage = !contains(firstPage, icon->leafIdentifier()) ||
                         isRestoring(icon->application());
    path = rootFolder->indexPathForFirstFreeSlotAvoidingFirstList(avoidFirstPage);
    return done();
}

FNIndexPathRef HTIconModel::indexPathForIconInPlatformState(const std::shared_ptr<HTIcon>& icon, const NewIconRules& rules)
{
    if (!icon || !applicationDataSource_)
        return nullptr;
    if (const std::shared_ptr<HTApplication> application = icon->application())
        if (application->isSystemApplication() && isRestoring(application))
            return nullptr;
    const std::optional<std::string> leaf = icon->leafIdentifier();
    if (!leaf)
        return nullptr;
    const auto found = rules.platformPaths.find(*leaf);
    return found == rules.platformPaths.end() ? nullptr : found->second;
}

void HTIconModel::_replaceAppIconsWithDownloadingIcons()
{
    std::map<std::string, std::shared_ptr<HTApplicationIcon>> replaced;
    if (rootFolder_)
        for (const std::shared_ptr<HTIcon>& icon : rootFolder_->leafIcons()) {
            const auto applicationIcon = std::dynamic_pointer_cast<HTApplicationIcon>(icon);
            if (!applicationIcon || !applicationIcon->application())
                continue;
            // Looks for icons still on the tree whose identifier now belongs to another icon
            // object, or to none, in the registry. The result is keyed by bundle identifier
            // because placeholders are matched on that.
            if (leafIconForIdentifier(applicationIcon->leafIdentifier()) != std::static_pointer_cast<HTLeafIcon>(applicationIcon))
                replaced[applicationIcon->application()->bundleIdentifier()] = applicationIcon;
        }
    if (!replaced.empty())
        _replaceAppIconsWithDownloadingIcons(replaced);
}

void HTIconModel::_replaceAppIconsWithDownloadingIcons(const std::map<std::string, std::shared_ptr<HTApplicationIcon>>& icons)
{
    std::vector<std::shared_ptr<HTIconListModel>> pages;
    bool anyReplaced = false;
    for (const auto& [identifier, placeholder] : placeholdersByDisplayID()) {
        (void)identifier;
        if (!placeholder)
            continue;
        const auto found = icons.find(placeholder->applicationBundleID());
        if (found == icons.end())
            continue;
        const std::string bundle = found->first;
        FNIndexPathRef downloadingPath = rootFolder_->indexPathForIconWithIdentifier(
            HTDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(bundle));
        if (!downloadingPath)
            continue;
        SHAppLibraryLogger::sharedInstance()->logToAggregateInstallationLogStepSuccessBundleIDDescription(
            SHAppLibraryLogger::kInstallationLog, 0, true, bundle, "App icon replaced with downloading icon from layout.");
        const std::shared_ptr<HTIcon> downloading = rootFolder_->iconAtIndexPath(downloadingPath);
        // Looked up before the downloading icon is taken out. Removal from a page leaves a hole,
        // so the path still holds: with the application at page 0, slot 2 and the download at page
        // 1, slot 5, the download moves to page 0, slot 2 and page 1 is compacted at the end.
        FNIndexPathRef applicationPath = rootFolder_->indexPathForIcon(found->second);
        rootFolder_->removeIconAtIndexPath(downloadingPath);
        if (applicationPath)
            rootFolder_->placeIconAtIndexPath(downloading, applicationPath);
        if (auto page = rootFolder_->listAtIndex(downloadingPath->indexAtPosition(0)))
            pages.push_back(page);
        removeIconForIdentifier(bundle);
        anyReplaced = true;
    }
    // A page may be listed twice; the second time compactIcons() finds no hole and does nothing.
    for (const std::shared_ptr<HTIconListModel>& page : pages)
        page->compactIcons();
    if (anyReplaced)
        saveIconStateIfNeeded();
}

void HTIconModel::clearDesiredIconState()
{
    if (desiredIconState_.isNull())
        return;
    HTIconModelStoreError error;
    // Having no store counts as deleted. The copy in memory is dropped even if the store fails,
    // and a desired state still stored is then read again by the next _iconState().
    if (!store_ || store_->deleteDesiredIconState(&error))
        logDebug("%@: deleted desired icon state");
    else
        FNLogError("%@: unable to delete desired icon state: %@: \n%@", description(), error.description, std::string());
    desiredIconState_ = FNValue();
}

void HTIconModel::clearDesiredIconStateIfPossible()
{
    if (desiredIconState_.isNull())
        return;
    // Every identifier the layout names has its icon (so there are at least as many icons as names).
    if (HTIconStateArchiver::everyLeafIdentifierInArchive(
            desiredIconState_, [this](std::string_view identifier) { return leafIconForIdentifier(identifier) != nullptr; }))
        clearDesiredIconState();
}

void HTIconModel::saveIconStateIfNeeded()
{
    if (rootFolder_ && rootFolder_->isIconStateDirty())
        _saveIconState();
}

void HTIconModel::_saveIconState()
{
    const std::shared_ptr<HTIconModelDelegate> delegate = this->delegate();
    // The delegate can hold back a save; the dirty flags then stay as they are, so a later
    // saveIconStateIfNeeded() can still write the changes.
    if (delegate && !delegate->canSaveIconState(*this))
        return;
    if (!store_ || !rootFolder_)
        return;
    HTIconModelStoreError error;
    if (store_->saveCurrentIconState(HTIconStateArchiver::archive(rootFolder_), &error)) {
        logDebug("%@: current icon state saved");
        // Only a successful write clears the flags; after a failure the changes still count as
        // unsaved.
        rootFolder_->markIconStateClean();
        if (delegate)
            delegate->didSaveIconState(*this);
    } else {
        FNLogError("%@: unable to save current icon state: %@", description(), error.description);
    }
}

void HTIconModel::_saveDesiredIconState()
{
    if (!store_)
        return;
    HTIconModelStoreError error;
    if (store_->saveDesiredIconState(desiredIconState_, &error))
        logDebug("%@: desired icon state saved");
    else
        FNLogError("%@: unable to save desired icon state: %@", description(), error.description);
}

void HTIconModel::deleteIconState()
{
    if (!store_)
        return;
    HTIconModelStoreError error;
    // Only the stored current state goes; the tree in memory and a pending desired state stay.
    if (store_->deleteCurrentIconState(&error)) {
        logDebug("%@: deleted current icon state");
        if (const std::shared_ptr<HTIconModelDelegate> delegate = this->delegate())
            delegate->didDeleteIconState(*this);
    } else {
        FNLogError("%@: unable to delete current icon state: %@", description(), error.description);
    }
}

FNValue HTIconModel::exportState(bool currentShape)
{
    const auto self = std::static_pointer_cast<HTIconModel>(shared_from_this());
    FNValue state = HTIconStateArchiver::melodeonRepresentationFromRootArchivePreSummitlinePendingIconSource(
        HTIconStateArchiver::archive(rootFolder_), !currentShape, false, self);
    logDebug("%@: exported state: %@", state.description());
    return state;
}

FNValue HTIconModel::exportPendingStateIncludeMissingIcons(bool currentShape, bool includeMissingIcons)
{
    const auto self = std::static_pointer_cast<HTIconModel>(shared_from_this());
    const bool pending = hasDesiredIconState();
    // A pending state is exported as the layout it would produce here, not as it was imported. The
    // includeMissingIcons argument has no effect when nothing is pending.
    const FNValue archive = pending ? forecastedLayoutForIconStateIncludeMissingIcons(desiredIconState_, includeMissingIcons)
                                    : HTIconStateArchiver::archive(rootFolder_);
    FNValue state = HTIconStateArchiver::melodeonRepresentationFromRootArchivePreSummitlinePendingIconSource(
        archive, !currentShape, pending, self);
    logDebug("%@: exported pending state: %@", state.description());
    return state;
}

FNValue HTIconModel::exportFlattenedStateIncludeMissingIcons(bool pending, bool includeMissingIcons)
{
    // Asking for the pending layout when there is none gives the live one. The result is a flat
    // array of leaf identifiers, without pages or folders.
    const FNValue archive = pending && hasDesiredIconState()
                                ? forecastedLayoutForIconStateIncludeMissingIcons(desiredIconState_, includeMissingIcons)
                                : HTIconStateArchiver::archive(rootFolder_);
    FNValue::Array identifiers;
    for (const std::string& identifier : HTIconStateArchiver::leafIdentifiersFromArchive(archive))
        identifiers.emplace_back(identifier);
    FNValue state(std::move(identifiers));
    logDebug("%@: exported flattened icon state: %@", state.description());
    return state;
}

bool HTIconModel::importState(const FNValue& state)
{
    // Another process's layout is checked as a stored one is: one that is no layout changes nothing,
    // and cells of the wrong kind cost only themselves.
    if (!state.isArray()) {
        FNLogError("The icon state to import is no array of lists; it is refused");
        return false;
    }
    // An empty sync form is the empty layout; any other has the shape of one or is refused.
    const FNValue archive = state.asArray()->empty()
                                ? HTIconStateArchiver::modernizeRootArchive(FNValue())
                                : HTIconStateArchiver::rootArchiveFromMelodeonRepresentation(state);
    if (std::string damage = HTIconStateArchiver::damageOfRootArchiveShape(archive); !damage.empty()) {
        FNLogError("The icon state to import is no layout (%@); it is refused", damage);
        return false;
    }
    std::vector<std::string> dropped;
    const FNValue mended = HTIconStateArchiver::rootArchiveWithoutBadCells(archive, &dropped);
    for (const std::string& part : dropped)
        FNLogError("The icon state to import holds %@; it is dropped", part);
    // The refusals lie above this line, so a refused import leaves an earlier desired state in
    // place. The tree is not rebuilt here; the next layout() finds the new state in
    // desiredIconState_ and builds from it.
    clearDesiredIconState();
    desiredIconState_ = HTIconStateArchiver::modernizeRootArchive(mended);
    _saveDesiredIconState();
    logDebug("%@: icon state imported: %@", state.description());
    return true;
}

FNValue HTIconModel::forecastedLayoutForIconStateIncludeMissingIcons(const FNValue& state, bool includeMissingIcons)
{
    // The forecast runs the real layout() on a throwaway model. Its store is in memory and begins
    // with the given state as both desired and current, so the saves that layout() makes do not go
    // to this model's store.
    auto store = std::make_shared<HTIconModelMemoryStore>(state, state);
    auto forecast = std::make_shared<HTIconModel>(store, applicationDataSource_);
    // The live delegate sets the limits and can hold back saves here too; its callbacks receive
    // the forecast as their model.
    forecast->setDelegate(delegate());
    // Holds copies, because layout() places icons and can purge their images, which must not touch
    // the icons of the live tree.
    Registry copy;
    if (leafIconsByIdentifier_)
        for (const auto& [identifier, icon] : *leafIconsByIdentifier_)
            copy[identifier] = icon->copy();
    if (leafIconsByIdentifier_ && copy.size() != leafIconsByIdentifier_->size())
        FNRaiseInternalInconsistency("Copied leaf icon dictionaries should be logically equal to one another.");
    // An identifier with no icon gets a bare leaf icon, so it can keep its place in the forecast
    // instead of dropping out.
    if (includeMissingIcons)
        for (const std::string& identifier : HTIconStateArchiver::leafIdentifiersFromArchive(state))
            if (!copy.count(identifier))
                copy[identifier] = HTLeafIcon::withLeafIdentifierApplicationBundleID(identifier, identifier);
    forecast->setLeafIconsByIdentifier(std::move(copy));
    // The tags must be set before layout(), which places new icons only if isIconVisible() accepts
    // them.
    forecast->visibleIconTags_ = visibleIconTags_;
    forecast->hiddenIconTags_ = hiddenIconTags_;
    forecast->tagsHaveBeenSet_ = tagsHaveBeenSet_;
    forecast->layout();
    return HTIconStateArchiver::archive(forecast->rootFolder());
}
