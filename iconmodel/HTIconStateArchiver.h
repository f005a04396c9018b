#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <string>
#include <vector>

// Keys of a home-screen layout. The root archive is {"iconLists": [page, ...], "buttonBar": [cell,
// ...]}: pages of cells and the dock. A cell is a leaf identifier (a string) or a folder
// {"listType": "folder", "displayName": name, "iconLists": [page, ...]}.
inline constexpr const char* kHTIconStateIconListsKey = "iconLists";
inline constexpr const char* kHTIconStateButtonBarKey = "buttonBar";
inline constexpr const char* kHTIconStateListTypeKey = "listType";
inline constexpr const char* kHTIconStateFolderListType = "folder";
inline constexpr const char* kHTIconStateDisplayNameKey = "displayName";

// Turns stored home-screen layouts into the current form and reads what they name.
class HTIconStateArchiver : public FNObject {
public:
    // The layout in the current form; nil in, nil out, and nil (with a log line) for anything that
    // is not a dictionary. Older forms brought forward:
    //   - "iconLists" holding cells rather than pages: one page of those cells;
    //   - "buttonBar" holding rows of cells: the rows joined into one;
    //   - a leaf written as {"displayIdentifier": id}: the identifier;
    //   - a folder without "listType" (a dictionary with "iconLists"): marked as a folder;
    //   - missing lists: empty ones.
    // Cells of any other kind (numbers, empty strings, folders nested past the deepest level the
    // home screen shows) are dropped; other root keys stay as they are.
    static FNValue modernizeRootArchive(const FNValue& archive);

    // The leaf identifiers the layout names, each once, in the order met: pages in order (a
    // folder's leaves where the folder stands), then the dock.
    static std::vector<std::string> leafIdentifiersFromArchive(const FNValue& archive);
};
