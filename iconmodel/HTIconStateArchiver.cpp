/*
 * Converts layouts between the stored root archive (a dictionary of pages and dock), the live tree
 * of folders, pages and icons, and the sync form (an array with the dock first). Stored values can
 * be checked and mended in their raw form; modernising then flattens them to pages of plain
 * identifiers and folder dictionaries, which is the shape that unarchiving reads. Unarchiving
 * recurses from folder to page to icon and back, and one HTIconStateUnarchiveResult carries the
 * current folder, the depth, the identifiers already placed and the problems met. Archiving walks
 * the tree the other way.
 */
#include "iconmodel/HTIconStateArchiver.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTIconStateUnarchiveResult.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTPlaceholderIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "iconmodel/HTRootFolderWithDock.h"
#include "toolkit/PWWebClip.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace {

// Starting and stopping the coalescing of a folder's changes must both pass this same identifier.
constexpr const char* kResettingIconsCoalesceID = "HTResettingIconsCoalesceID";
constexpr const char* kWebApplicationPrefix = "com.varnel.webapp-";
// Cells naming unknown icons each logged, before one line counts the rest.
constexpr std::size_t kLoggedIconsNotFound = 20;

// Capacities come from the model's owner; a model without one gets the phone's grid.
struct Limits {
    std::uint32_t maxListCount = 15;
    std::uint32_t rootIcons = 24;
    std::uint32_t folderIcons = 9;
    std::uint32_t dockIcons = 4;
    bool supportsDock = true;
};

Limits limitsOf(const std::shared_ptr<HTIconModel>& source)
{
    Limits limits;
    // A delegate replaces all five values together, so the defaults are never mixed with an
    // owner's answers. A null source counts as a model without an owner.
    if (const std::shared_ptr<HTIconModelDelegate> delegate = source ? source->delegate() : nullptr) {
        limits.maxListCount = delegate->maxListCountForFolders();
        limits.rootIcons = delegate->maxIconCountForListInFolderClass(true);
        limits.folderIcons = delegate->maxIconCountForListInFolderClass(false);
        limits.dockIcons = delegate->maxIconCountForDock();
        limits.supportsDock = delegate->supportsDock();
    }
    return limits;
}

// Legacy identifiers of built-in applications and the ones that replaced them.
const std::map<std::string, std::string, std::less<>>& migrationTable()
{
    // Several old identifiers share one successor, so two cells of an old layout can become the
    // same identifier, as MediaPlayer and Jukebox both become com.varnel.Music. Unarchiving then
    // keeps the first and throws out the second.
    static const std::map<std::string, std::string, std::less<>> table = {
        {"com.varnel.Photos", "com.varnel.pictorium"},
        {"com.varnel.Snapshot", "com.varnel.camera"},
        {"com.varnel.MediaPlayer", "com.varnel.Music"},
        {"com.varnel.Jukebox", "com.varnel.Music"},
        {"com.varnel.AudioPlayer", "com.varnel.Music"},
        {"com.varnel.VideoPlayer", "com.varnel.videos"},
        {"com.varnel.Passes", "com.varnel.wallet"},
    };
    return table;
}

// The identifier that replaced a legacy one; nothing for one that stands as it is.
std::optional<std::string> migratedIdentifier(std::string_view identifier)
{
    // The table's transparent comparator lets a string_view be looked up without building a
    // string.
    const auto& table = migrationTable();
    if (auto found = table.find(identifier); found != table.end())
        return found->second;
    const std::string_view prefix = kWebApplicationPrefix;
    // The identifier must be longer than the prefix, so one that is just the prefix stays as it is
    // instead of becoming empty. For example, "com.varnel.webapp-abc" becomes "abc".
    if (identifier.size() > prefix.size() && identifier.starts_with(prefix))
        return std::string(identifier.substr(prefix.size()));
    return std::nullopt;
}

// Modernising.

FNValue::Array modernPages(const FNValue& lists);

// Reduces a stored cell to a plain identifier or a folder dictionary with modern pages. Null means
// that the cell is to be left out.
FNValue modernCell(const FNValue& value)
{
    // A pointer lets the identifier be read from the cell itself or from inside its dictionary
    // without copying either.
    const FNValue* cell = &value;
    if (value.isDictionary()) {
        // The pages key is tested first, so a dictionary that has both pages and an identifier
        // counts as a folder.
        if (value.contains(kHTIconStateIconListsKey)) {
            FNValue folder = value;
            // Only the pages are replaced; the folder's names and other keys are kept through the
            // copy.
            folder.set(kHTIconStateIconListsKey, modernPages(value[kHTIconStateIconListsKey]));
            return folder;
        }
        cell = &value[kHTIconStateDisplayIdentifierKey];
    }
    if (std::optional<std::string_view> identifier = cell->asString()) {
        if (std::optional<std::string> migrated = migratedIdentifier(*identifier))
            return FNValue(*migrated);
        // Most cells stand as they are: they share the stored text rather than copy it.
        return *cell;
    }
    // The grid form's false fillers end here, as do cells of unknown kinds.
    return {};
}

// Accepts a page as a flat array, as an array of rows, or as a dictionary holding either, and
// returns one flat array. For example, [["a", false], ["b"]] becomes ["a", "b"]. A value of
// another kind gives an empty page.
FNValue::Array modernPage(const FNValue& value)
{
    const FNValue& page = value.isDictionary() ? value[kHTIconStateIconMatrixKey] : value;
    FNValue::Array cells;
    const FNValue::Array* elements = page.asArray();
    if (!elements)
        return cells;
    auto append = [&cells](const FNValue& element) {
        if (FNValue cell = modernCell(element); !cell.isNull())
            cells.push_back(std::move(cell));
    };
    for (const FNValue& element : *elements) {
        // Rows are opened one level deep; an array inside a row reaches modernCell, which gives
        // null for it, and is dropped.
        if (const FNValue::Array* row = element.asArray())
            std::for_each(row->begin(), row->end(), append);
        else
            append(element);
    }
    return cells;
}

FNValue::Array modernPages(const FNValue& lists)
{
    FNValue::Array pages;
    // An empty page is kept only while no page has been kept yet, so [[], [], ["a"]] becomes [[],
    // ["a"]]. Pages behind a dropped one move up, and their indexes with them.
    if (const FNValue::Array* stored = lists.asArray())
        for (const FNValue& list : *stored)
            if (FNValue::Array page = modernPage(list); !page.empty() || pages.empty())
                pages.emplace_back(std::move(page));
    return pages;
}

// Checking a stored layout: every form modernising accepts, and nothing else.

std::string damageOfPages(const FNValue& lists, const char* what);

// Returns an empty text for a good cell, else a description of the first problem, which the
// callers pass up unchanged. A folder cell leads back into damageOfPages, so nested folders are
// checked to their full depth.
std::string damageOfCell(const FNValue& value)
{
    if (value.isString())
        return {};
    // The grid form's fillers.
    if (value.isBoolean() && !value.boolValue())
        return {};
    if (value.isDictionary()) {
        if (value.contains(kHTIconStateIconListsKey))
            return damageOfPages(value[kHTIconStateIconListsKey], "a folder's pages");
        if (value[kHTIconStateDisplayIdentifierKey].isString())
            return {};
    }
    return FNFormat("a cell is neither an identifier nor a folder: %@", FNLogQuoted(value.description()));
}

std::string damageOfPage(const FNValue& value, const char* what)
{
    // Like modernPage, this looks through the dictionary form of a page to the cells inside it.
    const FNValue& page = value.isDictionary() ? value[kHTIconStateIconMatrixKey] : value;
    const FNValue::Array* elements = page.asArray();
    if (!elements)
        return FNFormat("%s is no array of cells", what);
    for (const FNValue& element : *elements) {
        if (const FNValue::Array* row = element.asArray()) {
            for (const FNValue& cell : *row)
                if (std::string damage = damageOfCell(cell); !damage.empty())
                    return damage;
        } else if (std::string damage = damageOfCell(element); !damage.empty()) {
            return damage;
        }
    }
    return {};
}

std::string damageOfPages(const FNValue& lists, const char* what)
{
    // The argument what names only the container in the message; a problem further in is reported
    // as one of "a page" or of a cell.
    const FNValue::Array* pages = lists.asArray();
    if (!pages)
        return FNFormat("%s are no array", what);
    for (const FNValue& page : *pages)
        if (std::string damage = damageOfPage(page, "a page"); !damage.empty())
            return damage;
    return {};
}

// Mending a stored layout: the cells of the wrong kind dropped, each described, the rest kept where
// they stand. Only the first few are described one by one: a hostile file may hold a great many.
constexpr std::size_t kDescribedBadCells = 20;

// Running totals of one mending, shared through every nested folder. The count of dropped cells
// goes on after the list of descriptions is full, so the caller can still say how many more there
// were.
struct Mending {
    std::vector<std::string> dropped;
    std::size_t droppedCount = 0;
    std::size_t keptCount = 0;

    void drop(const char* what, const FNValue& value)
    {
        // The count is raised before the test, so the 20th bad cell is still described and the
        // 21st is only counted.
        if (++droppedCount <= kDescribedBadCells)
            dropped.push_back(FNFormat("%s: %@", what, FNLogQuoted(value.description())));
    }
};

FNValue pagesWithoutBadCells(const FNValue::Array& pages, Mending& mending);

std::optional<FNValue> cellWithoutBadCells(const FNValue& value, Mending& mending)
{
    // A filler is kept but not counted as kept, so a layout of nothing but fillers and bad cells
    // still shows a keptCount of zero.
    if (value.isBoolean() && !value.boolValue())
        return value;
    if (value.isDictionary() && value.contains(kHTIconStateIconListsKey)) {
        const FNValue::Array* pages = value[kHTIconStateIconListsKey].asArray();
        // A folder without readable pages is dropped whole and counts as one bad cell.
        if (!pages) {
            mending.drop("a folder whose pages are no array", value);
            return std::nullopt;
        }
        FNValue folder = value;
        // The nested pages add to the same totals. The folder itself is kept and counted even when
        // each of its cells was dropped.
        folder.set(kHTIconStateIconListsKey, pagesWithoutBadCells(*pages, mending));
        ++mending.keptCount;
        return folder;
    }
    if (value.isString() || (value.isDictionary() && value[kHTIconStateDisplayIdentifierKey].isString())) {
        ++mending.keptCount;
        return value;
    }
    mending.drop("a cell that is neither an identifier nor a folder", value);
    return std::nullopt;
}

FNValue::Array cellsWithoutBadCells(const FNValue::Array& elements, Mending& mending)
{
    FNValue::Array kept;
    for (const FNValue& element : elements) {
        // A row stays in place even when it loses its last cell, so the rows after it keep their
        // index. Within a row the cells behind a dropped one move forward. An array inside a row
        // is itself a bad cell.
        if (const FNValue::Array* row = element.asArray()) {
            FNValue::Array cells;
            for (const FNValue& cell : *row)
                if (std::optional<FNValue> good = cellWithoutBadCells(cell, mending))
                    cells.push_back(std::move(*good));
            kept.emplace_back(std::move(cells));
        } else if (std::optional<FNValue> good = cellWithoutBadCells(element, mending)) {
            kept.push_back(std::move(*good));
        }
    }
    return kept;
}

// A page as stored (an array of cells or rows, or a dictionary holding them as its "iconMatrix"),
// without its bad cells; nothing when it is no page at all.
std::optional<FNValue> pageWithoutBadCells(const FNValue& value, Mending& mending)
{
    const FNValue::Array* elements = (value.isDictionary() ? value[kHTIconStateIconMatrixKey] : value).asArray();
    if (!elements)
        return std::nullopt;
    FNValue::Array cells = cellsWithoutBadCells(*elements, mending);
    if (!value.isDictionary())
        return FNValue(std::move(cells));
    // The copy keeps the page dictionary's other keys and changes just its cells.
    FNValue page = value;
    page.set(kHTIconStateIconMatrixKey, std::move(cells));
    return page;
}

FNValue pagesWithoutBadCells(const FNValue::Array& pages, Mending& mending)
{
    FNValue::Array kept;
    for (const FNValue& page : pages) {
        // A folder's page that is no array is dropped with a note. A root page of that kind is
        // treated otherwise: rootArchiveWithoutBadCells keeps it as stored, and
        // damageOfRootArchiveShape rejects the archive for it.
        if (std::optional<FNValue> good = pageWithoutBadCells(page, mending))
            kept.push_back(std::move(*good));
        else
            mending.drop("a folder's page that is no array of cells", page);
    }
    return kept;
}

// Rebuilding.

std::shared_ptr<HTIcon> iconFromValue(const FNValue& value, HTIconStateUnarchiveResult& context);

// Builds one page for the folder on top of the context's stack, which the caller must have pushed
// already. Cells that yield no icon take up no room: with a capacity of 4, the cells a, b,
// unknown, c, d, e give a page of a, b, c, d and an overflow of e.
std::shared_ptr<HTIconListModel> pageFromArray(const FNValue::Array& cells, std::uint32_t capacity,
                                               FNValue::Array* overflow, HTIconStateUnarchiveResult& context)
{
    const std::shared_ptr<HTFolder> folder = context._currentFolder();
    auto page = HTIconListModel::withFolderMaxIconCount(folder, capacity);
    context._noteEnteredNode();
    for (const FNValue& cell : cells) {
        // Room is tested before the cell is turned into an icon. Turning it into one records its
        // identifier as placed, and the same cell would then be thrown out as a duplicate when a
        // later page takes it from the overflow.
        if (page->numberOfIcons() < page->maxNumberOfIcons()) {
            if (std::shared_ptr<HTIcon> icon = iconFromValue(cell, context); icon && !page->addIcon(icon)) {
                FNLogError("could not add icon to list -> icon=%@ list=%@", icon->description(), page->description());
                context._noteSignificantDeviation();
            }
        } else if (overflow) {
            overflow->push_back(cell);
        }
    }
    // Must match the _noteEnteredNode above, since the depth it tracks decides whether a
    // dictionary is read as a root folder or a plain one.
    context._noteExitedNode();
    return page;
}

// Cells a full page could not hold go on to new pages after it. Past the folder's page limit too:
// the limit comes from the defaults and may have shrunk since the layout was saved, and nothing the
// user arranged is dropped for it.
void spillOverflow(const HTFolder& folder, FNValue::Array& overflow, std::uint32_t capacity,
                   std::vector<std::shared_ptr<HTIconListModel>>& pages, HTIconStateUnarchiveResult& context)
{
    bool pastLimitLogged = false;
    // While pages have room, each round uses up at least its first cell, so the overflow shrinks
    // until the loop ends. With a capacity of 9, 20 cells leave 11, then 2, then none, and make
    // pages of up to 9, 9 and 2 icons.
    while (!overflow.empty()) {
        if (pages.size() >= folder.maxListCount() && !pastLimitLogged) {
            pastLimitLogged = true;
            FNLogError("overflow list exceeds the maxListCount of the folder -> folder=%@ overflowListRepresentation=%@",
                       folder.description(), FNLogQuoted(FNValue(overflow).description()));
        }
        // The cells are moved out first because pageFromArray appends to overflow while it reads
        // them; one array could not serve as both.
        const FNValue::Array cells = std::move(overflow);
        overflow.clear();
        // A page stays empty when none of its cells yields an icon, and is then not added.
        if (auto more = pageFromArray(cells, capacity, &overflow, context); !more->isEmpty())
            pages.push_back(more);
        // Pages of no capacity take nothing: spilling on would never end.
        if (overflow.size() >= cells.size()) {
            FNLogError("Pages of no room cannot take %lu cells; they are left out", static_cast<unsigned long>(overflow.size()));
            break;
        }
    }
}

// Builds a folder and everything in it from a modernised dictionary. Damaged parts are noted in
// the context and skipped, so a folder comes back even when its pages cannot be read.
std::shared_ptr<HTFolder> folderFromDictionary(const FNValue& value, HTIconStateUnarchiveResult& context)
{
    const Limits limits = limitsOf(context._iconSource());
    // iconFromValue notes an entered node before it comes here, so a nested dictionary becomes a
    // plain folder even without a list type. Only an outermost one that does not call itself a
    // folder becomes a root folder.
    const bool plain = value[kHTIconStateListTypeKey] == FNValue(kHTIconStateFolderListType) ||
                       context._currentParseDepth() > 0;
    std::shared_ptr<HTFolder> folder;
    if (plain)
        folder = HTFolder::create<HTFolder>(limits.maxListCount, limits.folderIcons);
    else if (limits.supportsDock)
        folder = HTFolder::create<HTRootFolderWithDock>(limits.maxListCount, limits.rootIcons);
    else
        folder = HTFolder::create<HTRootFolder>(limits.maxListCount, limits.rootIcons);
    const std::uint32_t capacity = plain ? limits.folderIcons : limits.rootIcons;

    std::optional<std::string_view> key = value[kHTIconStateDefaultDisplayNameKey].asString();
    if (key && HTFolder::isDisplayNameTooLong(std::string(*key))) {
        // Resetting the key sends an overlong one down the branch that uses the stored name.
        FNLogError("Folder name key of %lu bytes is no key; its folder keeps the stored name", (unsigned long)key->size());
        key.reset();
    }
    if (key) {
        // The key is looked up in the folder naming table and also passed as the fallback value.
        // It takes precedence over a stored display name, so the name can follow the current
        // language.
        folder->setDisplayName(FNBundle::mainBundle()->localizedStringForKeyValueTable(std::string(*key), std::string(*key), "FolderNaming"));
        folder->setDefaultDisplayName(std::string(*key));
    } else if (std::optional<std::string_view> name = value[kHTIconStateDisplayNameKey].asString()) {
        if (HTFolder::isDisplayNameTooLong(std::string(*name)))
            FNLogError("Folder name of %lu bytes is cut to %lu characters", (unsigned long)name->size(),
                       (unsigned long)HTFolder::kDisplayNameMaxLength);
        folder->setDisplayName(std::string(*name));
    }

    // Content changes are coalesced from here until the pages are in place; the matching stop at
    // the end forces one reload.
    folder->startCoalescingContentChangesWithRequestID(kResettingIconsCoalesceID);
    // pageFromArray takes the owner of its pages from the top of this stack, so the push must come
    // before the first page and the pop after the last.
    context._pushFolder(folder);

    std::vector<std::shared_ptr<HTIconListModel>> pages;
    const FNValue& lists = value[kHTIconStateIconListsKey];
    // A missing list of pages, a list of the wrong kind and a single bad page are each noted as
    // corruption. Only the bad part is skipped; the dock is still read.
    if (!value.contains(kHTIconStateIconListsKey)) {
        FNLogError("Representation of folder should contain lists: %@", value.description());
        context._noteRepresentationIsCorrupted();
    } else if (!lists.isArray()) {
        FNLogError("Representation of lists should be an array: %@", lists.description());
        context._noteRepresentationIsCorrupted();
    } else {
        bool pastLimitLogged = false;
        for (const FNValue& list : *lists.asArray()) {
            if (!list.isArray()) {
                FNLogError("Representation of list should be an array: %@", list.description());
                context._noteRepresentationIsCorrupted();
                continue;
            }
            // The limit comes from the defaults and may have shrunk since the layout was saved: a
            // stored page past it is still read, so no limit drops what the user had. Said once a
            // folder: a device of thousands of applications has dozens of such pages every boot.
            if (pages.size() >= folder->maxListCount() && !pastLimitLogged) {
                pastLimitLogged = true;
                FNLogError("list representation exceeds the maxListCount of the folder -> folder=%@ listRepresentation=%@",
                           folder->description(), list.description());
            }
            // Each stored page has its own overflow, spilled before the next page is read, so the
            // cells stay near their neighbours. With a capacity of 9, a page of 11 cells followed
            // by page B gives pages of 9, 2 and then B.
            FNValue::Array overflow;
            auto page = pageFromArray(*list.asArray(), capacity, &overflow, context);
            // The first page is kept even when empty. A later page whose cells yield no icon
            // disappears.
            if (!page->isEmpty() || pages.empty())
                pages.push_back(page);
            spillOverflow(*folder, overflow, capacity, pages, context);
        }
    }

    // The dock is read after the pages, so an identifier found in both keeps its place on the page
    // and its dock cell is thrown out as a duplicate.
    if (auto root = std::dynamic_pointer_cast<HTRootFolder>(folder); root && root->supportsDock()) {
        const FNValue& dock = value[kHTIconStateButtonBarKey];
        if (!value.contains(kHTIconStateButtonBarKey)) {
            FNLogError("Representation of folder should contain a dock: %@", value.description());
            context._noteRepresentationIsCorrupted();
        } else if (!dock.isArray()) {
            FNLogError("Representation of dock should be an array: %@", dock.description());
            context._noteRepresentationIsCorrupted();
        } else {
            // What the dock cannot hold goes on after the last page rather than being lost.
            FNValue::Array overflow;
            // The dock is filled to its own capacity, while its overflow goes to pages of the
            // folder's capacity. A dock of 6 known icons with room for 4 leaves 2 for a new last
            // page.
            root->_setDock(pageFromArray(*dock.asArray(), limits.dockIcons, &overflow, context));
            spillOverflow(*folder, overflow, capacity, pages, context);
        }
    }
    // The pages are handed over together once the dock's overflow has been added, and also when
    // there are none.
    folder->_setLists(pages);

    context._popFolder();
    folder->stopCoalescingContentChangesForRequestIDForceReload(kResettingIconsCoalesceID, true);
    return folder;
}

// Turns one cell into an icon, or into null when the cell is to be left out. Leaf icons come from
// the model's registry and are never created here; folder icons are built anew from their
// dictionary.
std::shared_ptr<HTIcon> iconFromValue(const FNValue& value, HTIconStateUnarchiveResult& context)
{
    const std::shared_ptr<HTIconModel>& source = context._iconSource();
    std::shared_ptr<HTIcon> icon;
    if (std::optional<std::string_view> identifier = value.asString()) {
        std::shared_ptr<HTLeafIcon> leaf = source ? source->leafIconForIdentifier(*identifier) : nullptr;
        std::string_view expected = *identifier;
        // Declared outside the block below because expected is a view into this text and is still
        // read by the check after it.
        std::string downloadingIdentifier;
        // cellOfIcon writes a downloading icon as the bundle identifier of its application. When
        // no icon has that identifier itself, it is therefore tried again as the identifier of a
        // download.
        if (!leaf && source) {
            leaf = source->leafIconForIdentifier(
                HTDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(std::string(*identifier)));
            if (leaf)
                expected = downloadingIdentifier = leaf->leafIdentifier().value_or("");
        }
        if (!leaf) {
            // The first 20 misses are logged one by one; unarchiveWithIconSource sums up the rest
            // in one line.
            if (context._noteIconNotFound() <= kLoggedIconsNotFound)
                FNLog("could not find icon for representation -> %@", value.description());
            return nullptr;
        }
        if (leaf->leafIdentifier() != expected)
            FNRaiseInternalInconsistency(FNFormat("leafIdentifier mismatch : actual='%@' expected='%@'",
                                                  leaf->leafIdentifier().value_or(""), expected));
        icon = leaf;
    } else if (value.isDictionary()) {
        // Raises the depth before the folder is read, which makes it a plain folder. Each way out
        // of this branch lowers it again.
        context._noteEnteredNode();
        const std::shared_ptr<HTFolder> folder = folderFromDictionary(value, context);
        // A folder can come out empty because none of its cells named a known icon; it is then
        // left out if it is of the kind that goes away when empty.
        if (!folder || (folder->isEmpty() && folder->shouldRemoveWhenEmpty())) {
            context._noteExitedNode();
            FNLog("could not generate folderIcon for representation -> %@", value.description());
            return nullptr;
        }
        icon = HTFolderIcon::withFolder(folder);
        context._noteExitedNode();
        if (!icon) {
            FNLog("could not generate folderIcon for representation -> %@", value.description());
            return nullptr;
        }
        if (!icon->isFolderIcon())
            FNRaiseInternalInconsistency(FNFormat("dictionary representation must result in a folderIcon or nil : icon=%@ representation=%@",
                                                  icon->description(), value.description()));
    } else {
        FNLog("throwing out unknown icon representation -> %@", value.description());
        return nullptr;
    }
    const HTIconNodeIdentifier identifier = icon->nodeIdentifier();
    // The registry gives the same icon object for the same identifier, so a second cell would put
    // one icon in two places. The first cell read wins.
    if (context._isNodeIdentifierAlreadyUnarchived(identifier)) {
        FNLog("throwing out icon because its nodeIdentifier has already been unarchived : node=%@", icon->description());
        context._noteSignificantDeviation();
        return nullptr;
    }
    // A hidden icon is turned away before it is recorded, so only icons that are handed back count
    // as placed.
    if (source && !source->isIconVisible(icon)) {
        FNLog("throwing out icon because it isn't visible in the model : node=%@", icon->description());
        context._noteSignificantDeviation();
        return nullptr;
    }
    context._noteNodeIdentifierWasUnarchived(identifier);
    return icon;
}

// Starts an unarchiving from whichever form the value has: a dictionary gives a folder, an array a
// lone page and a string a single icon.
std::shared_ptr<HTIconIndexNode> nodeFromValue(const FNValue& value, HTIconStateUnarchiveResult& context)
{
    if (value.isDictionary())
        return folderFromDictionary(value, context);
    if (const FNValue::Array* cells = value.asArray()) {
        const std::shared_ptr<HTFolder> folder = context._currentFolder();
        const Limits limits = limitsOf(context._iconSource());
        // Without a current folder the page gets the capacity of a plain folder. It also gets no
        // overflow array, so the cells it cannot hold are dropped.
        const std::uint32_t capacity = folder && folder->isRootFolder() ? limits.rootIcons : limits.folderIcons;
        return pageFromArray(*cells, capacity, nullptr, context);
    }
    if (value.isString())
        return iconFromValue(value, context);
    FNLogError("the node representation is in an unknown format -> %@", value.description());
    context._noteRepresentationIsCorrupted();
    return nullptr;
}

// Archiving.

FNValue cellOfIcon(const std::shared_ptr<HTIcon>& icon);

FNValue pageArchive(const HTIconListModel& page)
{
    FNValue::Array cells;
    // Icons that give null, such as empty placeholders, leave no gap; the cells after them move
    // forward.
    for (const std::shared_ptr<HTIcon>& icon : page.icons())
        if (FNValue cell = cellOfIcon(icon); !cell.isNull())
            cells.push_back(std::move(cell));
    return cells;
}

FNValue folderArchive(const HTFolder& folder)
{
    FNValue archive = FNValue::dictionary();
    // A root folder gets no list type, and its absence is what lets folderFromDictionary build a
    // root folder again at depth zero.
    if (!folder.isRootFolder())
        archive.set(kHTIconStateListTypeKey, kHTIconStateFolderListType);
    // Both names are written when both exist. Reading prefers the default name's key and falls
    // back to the stored name when there is no key or it is too long.
    if (folder.defaultDisplayName())
        archive.set(kHTIconStateDefaultDisplayNameKey, *folder.defaultDisplayName());
    if (!folder.displayName().empty())
        archive.set(kHTIconStateDisplayNameKey, folder.displayName());
    FNValue::Array pages;
    // Empty pages are written too, as empty arrays, so page positions in the archive match those
    // in the folder.
    for (const std::shared_ptr<HTIconListModel>& page : folder.lists())
        pages.push_back(pageArchive(*page));
    archive.set(kHTIconStateIconListsKey, std::move(pages));
    if (const auto* root = dynamic_cast<const HTRootFolder*>(&folder))
        if (const std::shared_ptr<HTIconListModel> dock = root->dock())
            archive.set(kHTIconStateButtonBarKey, pageArchive(*dock));
    return archive;
}

// Gives the cell an icon is stored as: a nested archive for a folder, an identifier for a leaf, or
// null when there is nothing to store.
FNValue cellOfIcon(const std::shared_ptr<HTIcon>& icon)
{
    if (!icon)
        return {};
    if (icon->isFolderIcon())
        return icon->folder() ? folderArchive(*icon->folder()) : FNValue();
    if (icon->isPlaceholder()) {
        // A placeholder is stored as the icon it stands for, and an empty one stands for none. One
        // that is neither empty nor has a referenced icon breaks a rule of the tree and raises.
        if (icon->isEmptyPlaceholder())
            return {};
        const auto placeholder = std::dynamic_pointer_cast<HTPlaceholderIcon>(icon);
        if (!placeholder || !placeholder->referencedIcon())
            FNRaiseInternalInconsistency("the placeholder should always have a referencedIcon by the time we ask for its representation");
        return cellOfIcon(placeholder->referencedIcon());
    }
    // A download is stored under its application's bundle identifier, so the cell also finds the
    // application's own icon if one is registered under that identifier when the layout is read.
    if (icon->isDownloadingIcon())
        if (std::optional<std::string> bundle = icon->applicationBundleID())
            return *bundle;
    return icon->leafIdentifier().value_or("");
}

// Leaf identifiers and index paths.

// The seen set keeps a layout of many repeated identifiers linear.
void collectLeaves(const FNValue& value, std::vector<std::string>& leaves, std::unordered_set<std::string>& seen)
{
    // Expects a modernised archive: the dictionary form of a leaf or of a page has neither a dock
    // nor pages and would add nothing. An identifier keeps the position at which it was first met.
    if (std::optional<std::string_view> identifier = value.asString()) {
        if (seen.emplace(*identifier).second)
            leaves.emplace_back(*identifier);
    } else if (const FNValue::Array* elements = value.asArray()) {
        for (const FNValue& element : *elements)
            collectLeaves(element, leaves, seen);
    } else if (value.isDictionary()) {
        // The dock is visited first, so its identifiers lead the list, unlike in collectPaths,
        // where the pages come first.
        collectLeaves(value[kHTIconStateButtonBarKey], leaves, seen);
        collectLeaves(value[kHTIconStateIconListsKey], leaves, seen);
    }
}

// Stops at the first identifier that fails the test. Values that hold no identifier pass, so an
// empty archive gives true. A repeated identifier is tested each time it occurs.
bool everyLeaf(const FNValue& value, const std::function<bool(std::string_view)>& test)
{
    if (std::optional<std::string_view> identifier = value.asString())
        return test(*identifier);
    if (const FNValue::Array* elements = value.asArray())
        return std::all_of(elements->begin(), elements->end(), [&](const FNValue& element) { return everyLeaf(element, test); });
    if (value.isDictionary())
        return everyLeaf(value[kHTIconStateButtonBarKey], test) && everyLeaf(value[kHTIconStateIconListsKey], test);
    return true;
}

// Each leaf identifier's first index path, pages searched before the dock and a folder's pages
// within its cell.
void collectPaths(const FNValue& value, std::vector<std::size_t>& prefix, std::unordered_map<std::string, FNIndexPathRef>& paths)
{
    if (std::optional<std::string_view> string = value.asString()) {
        // The path object is made only for an identifier not yet known, so the first place found
        // wins and repeats cost no allocation.
        if (!paths.contains(std::string(*string)))
            paths.emplace(std::string(*string), FNIndexPath::indexPathWithIndexes(prefix));
        return;
    }
    if (const FNValue::Array* elements = value.asArray()) {
        for (std::size_t position = 0; position < elements->size(); ++position) {
            // One shared prefix grows and shrinks along the walk, so each push needs its pop. The
            // second icon on the first page of a folder in cell 2 of page 0 gets the path 0, 2, 0,
            // 1.
            prefix.push_back(position);
            collectPaths((*elements)[position], prefix, paths);
            prefix.pop_back();
        }
        return;
    }
    if (value.isDictionary()) {
        collectPaths(value[kHTIconStateIconListsKey], prefix, paths);
        // Dock paths start with the dock's own list index in place of a page number. They come
        // after the pages, so an identifier in both keeps its page path.
        prefix.push_back(kHTIconListIndexDock);
        collectPaths(value[kHTIconStateButtonBarKey], prefix, paths);
        prefix.pop_back();
    }
}

// Sync form.

FNValue leafDictionary(const std::shared_ptr<HTLeafIcon>& icon)
{
    // Each key is set only when its value is known, so a reader must expect any of them to be
    // absent.
    FNValue leaf = FNValue::dictionary();
    if (std::optional<std::string> name = icon->displayNameForLocation(0))
        leaf.set(kHTIconStateDisplayNameKey, *name);
    if (std::optional<std::string> identifier = icon->leafIdentifier())
        leaf.set(kHTIconStateDisplayIdentifierKey, *identifier);
    if (icon->isApplicationIcon()) {
        if (const std::shared_ptr<HTApplication> application = icon->application()) {
            leaf.set(kHTIconStateBundleIdentifierKey, application->bundleIdentifier());
            if (const auto& info = application->_appInfo()) {
                leaf.set(kHTIconStateBundleVersionKey, info->bundleVersion());
                // A modification date of exactly zero counts as no date and is left out.
                if (info->modificationDate().timeIntervalSinceReferenceDate != 0)
                    leaf.set(kHTIconStateIconModDateKey, info->modificationDate());
            }
        }
    } else if (icon->isBookmarkIcon()) {
        // The static cast relies on isBookmarkIcon being true only for an HTBookmarkIcon.
        const auto bookmark = std::static_pointer_cast<HTBookmarkIcon>(icon);
        if (const auto& clip = bookmark->webClip(); clip && !clip->pageURL().empty())
            leaf.set(kHTIconStateWebClipURLKey, clip->pageURL());
    }
    return leaf;
}

FNValue syncCell(const FNValue& cell, bool grid, bool pending, const std::shared_ptr<HTIconModel>& source);

FNValue syncList(const FNValue& list, bool grid, bool pending, const std::shared_ptr<HTIconModel>& source)
{
    const FNValue::Array* cells = list.asArray();
    // A list that is no array counts as having no cells and gives an empty result.
    const std::size_t count = cells ? cells->size() : 0;
    FNValue::Array result;
    // In the plain form a cell that cannot be converted is left out and the rest close up.
    if (!grid) {
        for (std::size_t index = 0; index < count; ++index)
            if (FNValue converted = syncCell((*cells)[index], false, pending, source); !converted.isNull())
                result.push_back(std::move(converted));
        return result;
    }
    const std::shared_ptr<HTIconModelDelegate> delegate = source ? source->delegate() : nullptr;
    const std::size_t rows = delegate ? delegate->maxRowCountForListInRootFolderWithInterfaceOrientation(1) : 0;
    const std::size_t columns = delegate ? delegate->maxColCountForListInRootFolderWithInterfaceOrientation(1) : 0;
    // Without a delegate there is no grid to lay the cells on, so the page comes out empty; the
    // test also keeps empty rows from being written.
    if (rows == 0 || columns == 0)
        return result;
    // Rows stop at the end of the cells or at the height of the grid, and cells beyond the last
    // row are left out. With 4 columns and 6 cells, row 1 holds two cells and two fillers, and row
    // 2 is not begun because 8 is not below 6.
    for (std::size_t row = 0; row * columns < count && row < rows; ++row) {
        FNValue::Array entries;
        for (std::size_t column = 0; column < columns; ++column) {
            const std::size_t index = row * columns + column;
            FNValue converted = index < count ? syncCell((*cells)[index], true, pending, source) : FNValue();
            // A cell that cannot be converted becomes false in its own slot, so the other icons
            // keep their grid positions.
            entries.push_back(converted.isNull() ? FNValue(false) : std::move(converted));
        }
        result.emplace_back(std::move(entries));
    }
    return result;
}

FNValue syncCell(const FNValue& cell, bool grid, bool pending, const std::shared_ptr<HTIconModel>& source)
{
    if (std::optional<std::string_view> identifier = cell.asString()) {
        // The order matters: a registered icon comes first, then a download for that bundle
        // identifier, and only then the pending case.
        if (auto leaf = source ? source->leafIconForIdentifier(std::string(*identifier)) : nullptr)
            return leafDictionary(leaf);
        if (auto downloading = source ? source->downloadingIconForBundleIdentifier(std::string(*identifier)) : nullptr) {
            FNValue leaf = FNValue::dictionary();
            leaf.set(kHTIconStateDisplayNameKey, downloading->realDisplayName());
            // The identifier is the one in the archive, not the download's own leaf identifier, so
            // the layout reads the same when it is imported again.
            leaf.set(kHTIconStateDisplayIdentifierKey, *identifier);
            return leaf;
        }
        // A pending layout may name applications that have no icon here; they are kept with their
        // identifier in both keys. Otherwise the cell gives null and is left out or filled.
        if (pending)
            return FNValue::dictionary({{kHTIconStateDisplayIdentifierKey, *identifier},
                                        {kHTIconStateBundleIdentifierKey, *identifier}});
        return {};
    }
    // The grid form has no folders: a folder cell gives null there and syncList writes false in
    // its slot. In the plain form the folder's own pages are converted in the same way.
    if (!grid && cell.isDictionary()) {
        FNValue folder = cell;
        FNValue::Array pages;
        if (const FNValue::Array* lists = cell[kHTIconStateIconListsKey].asArray())
            for (const FNValue& list : *lists)
                pages.push_back(syncList(list, false, pending, source));
        folder.set(kHTIconStateIconListsKey, std::move(pages));
        // The copy keeps the display name and loses only the key that names its localised default.
        folder.remove(kHTIconStateDefaultDisplayNameKey);
        return folder;
    }
    return {};
}

} // namespace

FNValue HTIconStateArchiver::archive(const std::shared_ptr<HTIconIndexNode>& node)
{
    // A null node and a node of another type pass all three casts and give a null value.
    if (const auto folder = std::dynamic_pointer_cast<HTFolder>(node))
        return folderArchive(*folder);
    if (const auto page = std::dynamic_pointer_cast<HTIconListModel>(node))
        return pageArchive(*page);
    if (const auto icon = std::dynamic_pointer_cast<HTIcon>(node))
        return cellOfIcon(icon);
    return {};
}

FNValue HTIconStateArchiver::archiveRootFolder(const std::shared_ptr<HTRootFolder>& rootFolder)
{
    return archive(rootFolder);
}

std::shared_ptr<HTIconStateUnarchiveResult> HTIconStateArchiver::unarchiveWithIconSource(
    const FNValue& value, const std::shared_ptr<HTIconModel>& source)
{
    auto result = std::make_shared<HTIconStateUnarchiveResult>();
    // The model is attached only while the tree is being built and detached afterwards, so the
    // returned result does not hold on to it.
    result->_setIconSource(source);
    result->_setNode(nodeFromValue(value, *result));
    result->_setIconSource(nullptr);
    if (result->iconsNotFound() > kLoggedIconsNotFound)
        FNLog("could not find icons for %lu more representations",
              static_cast<unsigned long>(result->iconsNotFound() - kLoggedIconsNotFound));
    return result;
}

// Only the pages and the dock are carried over; other keys of the root are dropped. Both are
// always set as arrays, so unarchiving the result does not report either as missing.
FNValue HTIconStateArchiver::modernizeRootArchive(const FNValue& archive)
{
    FNValue modern = FNValue::dictionary();
    modern.set(kHTIconStateIconListsKey, modernPages(archive[kHTIconStateIconListsKey]));
    modern.set(kHTIconStateButtonBarKey, modernPage(archive[kHTIconStateButtonBarKey]));
    return modern;
}

// The lenient check: it fails an archive whose pages or dock have the wrong kind, but single bad
// cells pass because rootArchiveWithoutBadCells can drop them. Empty text means that the layout
// can be used.
std::string HTIconStateArchiver::damageOfRootArchiveShape(const FNValue& archive)
{
    if (!archive.isDictionary())
        return "it holds no dictionary";
    const FNValue::Array* pages = archive[kHTIconStateIconListsKey].asArray();
    if (!pages)
        return "its pages are no array";
    // The mending is run only for its counts and for the pages it refuses; the mended cells are
    // thrown away.
    Mending mending;
    for (const FNValue& page : *pages)
        if (!pageWithoutBadCells(page, mending))
            return "a page is no array of cells";
    if (archive.contains(kHTIconStateButtonBarKey) && !pageWithoutBadCells(archive[kHTIconStateButtonBarKey], mending))
        return "its dock is no array of cells";
    // Three bad cells beside one good cell still pass, while three bad cells alone fail. A layout
    // with no cells passes, since nothing was dropped.
    if (mending.droppedCount > 0 && mending.keptCount == 0)
        return "none of its cells is an identifier or a folder";
    return {};
}

FNValue HTIconStateArchiver::rootArchiveWithoutBadCells(const FNValue& archive, std::vector<std::string>* dropped)
{
    Mending mending;
    FNValue mended = archive;
    if (const FNValue::Array* pages = archive[kHTIconStateIconListsKey].asArray()) {
        FNValue::Array kept;
        // A root page that is no array is put back unchanged, so the pages after it keep their
        // positions. A dock of the wrong kind is left alone in the same way.
        for (const FNValue& page : *pages)
            kept.push_back(pageWithoutBadCells(page, mending).value_or(page));
        mended.set(kHTIconStateIconListsKey, std::move(kept));
    }
    if (archive.contains(kHTIconStateButtonBarKey))
        if (std::optional<FNValue> dock = pageWithoutBadCells(archive[kHTIconStateButtonBarKey], mending))
            mended.set(kHTIconStateButtonBarKey, std::move(*dock));
    if (dropped) {
        *dropped = std::move(mending.dropped);
        // Adds a closing line when there were more bad cells than descriptions: 25 of them give 20
        // descriptions and then "5 more cells of the wrong kind".
        if (mending.droppedCount > kDescribedBadCells)
            dropped->push_back(FNFormat("%lu more cells of the wrong kind",
                                        static_cast<unsigned long>(mending.droppedCount - kDescribedBadCells)));
    }
    // With nothing dropped, the archive goes back as it came rather than as the rebuilt copy.
    return mending.droppedCount > 0 ? mended : archive;
}

// The strict check: a single bad cell at any depth is damage here, where damageOfRootArchiveShape
// would let it pass. A missing dock is accepted.
std::string HTIconStateArchiver::damageOfStoredRootArchive(const FNValue& archive)
{
    if (!archive.isDictionary())
        return "it holds no dictionary";
    if (std::string damage = damageOfPages(archive[kHTIconStateIconListsKey], "its pages"); !damage.empty())
        return damage;
    if (archive.contains(kHTIconStateButtonBarKey))
        return damageOfPage(archive[kHTIconStateButtonBarKey], "its dock");
    return {};
}

// Returns distinct identifiers, the dock's first and then the pages' in order, with those inside a
// folder at the folder's place.
std::vector<std::string> HTIconStateArchiver::leafIdentifiersFromArchive(const FNValue& archive)
{
    std::vector<std::string> leaves;
    std::unordered_set<std::string> seen;
    collectLeaves(archive, leaves, seen);
    return leaves;
}

bool HTIconStateArchiver::everyLeafIdentifierInArchive(const FNValue& archive,
                                                       const std::function<bool(std::string_view)>& test)
{
    return everyLeaf(archive, test);
}

// The archive passed in should be modernised, since rows would add a level to the paths and page
// dictionaries would yield none.
std::unordered_map<std::string, FNIndexPathRef> HTIconStateArchiver::indexPathsOfLeafIdentifiersInArchive(const FNValue& archive)
{
    std::unordered_map<std::string, FNIndexPathRef> paths;
    std::vector<std::size_t> prefix;
    collectPaths(archive, prefix, paths);
    return paths;
}

FNValue HTIconStateArchiver::melodeonRepresentationFromRootArchivePreSummitlinePendingIconSource(
    const FNValue& rootArchive, bool preSummitline, bool pending, const std::shared_ptr<HTIconModel>& source)
{
    FNValue::Array representation;
    // The dock's list is always written first, even when empty, so the pages always begin at index
    // 1; rootArchiveFromMelodeonRepresentation relies on that order. The preSummitline flag
    // selects the grid form.
    representation.push_back(syncList(rootArchive[kHTIconStateButtonBarKey], preSummitline, pending, source));
    if (const FNValue::Array* pages = rootArchive[kHTIconStateIconListsKey].asArray())
        for (const FNValue& page : *pages)
            representation.push_back(syncList(page, preSummitline, pending, source));
    return representation;
}

// Only splits the lists into dock and pages. The cells may still be leaf dictionaries or rows, so
// the result must be modernised before it is unarchived; otherwise a leaf's dictionary would be
// read as a folder.
FNValue HTIconStateArchiver::rootArchiveFromMelodeonRepresentation(const FNValue& representation)
{
    const FNValue::Array* lists = representation.asArray();
    // A value that is no array, or an empty one, gives a dictionary with neither dock nor pages.
    if (!lists || lists->empty())
        return FNValue::dictionary();
    // A representation of a single list gives that list as the dock and an empty array of pages.
    return FNValue::dictionary({{kHTIconStateButtonBarKey, lists->front()},
                                {kHTIconStateIconListsKey, FNValue::Array(lists->begin() + 1, lists->end())}});
}
