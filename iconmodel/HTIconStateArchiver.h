#pragma once

#include "foundation/FNIndexPath.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class HTIconIndexNode;
class HTIconModel;
class HTIconStateUnarchiveResult;
class HTRootFolder;

// Keys of a home-screen layout. The root archive is {"iconLists": [page, ...], "buttonBar": [cell,
// ...]}: pages of cells and the dock. A cell is a leaf identifier (a string) or a folder
// {"listType": "folder", "defaultDisplayName": key, "displayName": name, "iconLists": [page, ...]}.
inline constexpr const char* kHTIconStateIconListsKey = "iconLists";
inline constexpr const char* kHTIconStateButtonBarKey = "buttonBar";
inline constexpr const char* kHTIconStateListTypeKey = "listType";
inline constexpr const char* kHTIconStateFolderListType = "folder";
inline constexpr const char* kHTIconStateDisplayNameKey = "displayName";
inline constexpr const char* kHTIconStateDefaultDisplayNameKey = "defaultDisplayName";
inline constexpr const char* kHTIconStateDisplayIdentifierKey = "displayIdentifier";
inline constexpr const char* kHTIconStateIconMatrixKey = "iconMatrix";
// Sync-form leaf keys.
inline constexpr const char* kHTIconStateBundleIdentifierKey = "bundleIdentifier";
inline constexpr const char* kHTIconStateBundleVersionKey = "bundleVersion";
inline constexpr const char* kHTIconStateIconModDateKey = "iconModDate";
inline constexpr const char* kHTIconStateWebClipURLKey = "webClipURL";

// Converts between an icon tree and its stored layout: archives a tree, rebuilds one from a
// layout while checking every cell against an icon source, brings older layouts up to date, reads
// the identifiers and places a layout names, and converts to and from the sync form that other
// processes exchange.
class HTIconStateArchiver : public FNObject {
public:
    // A dictionary for a folder, an array of cells for a page, a cell for an icon; null otherwise.
    static FNValue archive(const std::shared_ptr<HTIconIndexNode>& node);
    static FNValue archiveRootFolder(const std::shared_ptr<HTRootFolder>& rootFolder);
    static std::shared_ptr<HTIconStateUnarchiveResult> unarchiveWithIconSource(const FNValue& value,
                                                                              const std::shared_ptr<HTIconModel>& source);

    // A new root archive of exactly "iconLists" and "buttonBar" from a layout in any accepted form
    // (null and non-dictionaries included): pages given as an "iconMatrix" or as rows are flattened,
    // leaves given as {"displayIdentifier": id} become the identifier, other cells are dropped,
    // legacy identifiers migrated, and empty pages after the first dropped.
    static FNValue modernizeRootArchive(const FNValue& archive);

    // Why a stored value is no layout, empty when it is one: a dictionary whose pages (and dock, when
    // it has one) are arrays, in any form modernising accepts, of cells that are identifiers or
    // folders. Anything else is damage, never a layout to rebuild from nothing.
    static std::string damageOfStoredRootArchive(const FNValue& archive);
    // Why a stored value is no layout to mend, empty when it is one: a dictionary whose pages (and
    // dock, when it has one) are arrays, in any form modernising accepts, holding at least one good
    // cell when it holds any. Its cells of the wrong kind are what rootArchiveWithoutBadCells drops.
    static std::string damageOfRootArchiveShape(const FNValue& archive);
    // The archive without its cells of the wrong kind (in folders too, and a folder's pages that are
    // no array), every good cell where it stood; each part dropped is described (the first few one
    // by one, then how many more).
    static FNValue rootArchiveWithoutBadCells(const FNValue& archive, std::vector<std::string>* dropped = nullptr);

    // Every leaf identifier once, in the order met, the dock's before the pages'.
    static std::vector<std::string> leafIdentifiersFromArchive(const FNValue& archive);
    // Whether the test holds for every leaf identifier of the archive (asked once per cell naming one).
    static bool everyLeafIdentifierInArchive(const FNValue& archive, const std::function<bool(std::string_view)>& test);
    // Every leaf identifier's index path, of its first occurrence (pages searched before the dock).
    static std::unordered_map<std::string, FNIndexPathRef> indexPathsOfLeafIdentifiersInArchive(const FNValue& archive);

    // The sync form: [dock, page, ...]; in the grid shape (preSummitline) each list is rows of the
    // portrait grid with false where no leaf stands, and folders do not exist.
    static FNValue melodeonRepresentationFromRootArchivePreSummitlinePendingIconSource(
        const FNValue& rootArchive, bool preSummitline, bool pending, const std::shared_ptr<HTIconModel>& source);
    // A root archive, not yet modernised, from the sync form.
    static FNValue rootArchiveFromMelodeonRepresentation(const FNValue& representation);
};
