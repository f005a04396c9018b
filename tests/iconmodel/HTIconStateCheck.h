#pragma once

#include "foundation/FNPropertyListSerialization.h"
#include "iconmodel/HTIconStateArchiver.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

// What must hold of any layout read from a file once it is modernized: the current form, cells
// that are leaves or folders, leaves named once, and a second modernizing that changes nothing.
// Empty when all holds; data that is no property list has nothing to check.
namespace HTIconStateCheckDetail {

inline std::string pagesFailure(const FNValue& pages, int depth);

inline std::string cellFailure(const FNValue& cell, int depth)
{
    if (const std::string* leaf = cell.asString())
        return leaf->empty() ? "an empty leaf" : "";
    if (!cell.isDictionary() || cell[kHTIconStateListTypeKey] != FNValue(kHTIconStateFolderListType))
        return "a cell that is neither a leaf nor a folder: " + cell.description();
    if (depth > 8)
        return "a folder nested deeper than 8";
    return pagesFailure(cell[kHTIconStateIconListsKey], depth + 1);
}

inline std::string pagesFailure(const FNValue& pages, int depth)
{
    if (!pages.isArray())
        return "pages that are not a list: " + pages.description();
    for (const FNValue& page : *pages.asArray()) {
        if (!page.isArray())
            return "a page that is not a list: " + page.description();
        for (const FNValue& cell : *page.asArray())
            if (std::string failure = cellFailure(cell, depth); !failure.empty())
                return failure;
    }
    return "";
}

} // namespace HTIconStateCheckDetail

inline std::string HTIconStateModernizationFailure(std::span<const std::uint8_t> data)
{
    using namespace HTIconStateCheckDetail;
    const std::optional<FNValue> stored = FNPropertyListSerialization::propertyListWithData(data);
    if (!stored)
        return "";
    const FNValue modern = HTIconStateArchiver::modernizeRootArchive(*stored);
    if (modern.isNull() != !stored->isDictionary())
        return "nil for a dictionary, or a layout for something else";
    if (modern.isNull())
        return "";
    if (std::string failure = pagesFailure(modern[kHTIconStateIconListsKey], 0); !failure.empty())
        return "iconLists: " + failure;
    const FNValue& dock = modern[kHTIconStateButtonBarKey];
    if (!dock.isArray())
        return "a dock that is not a list";
    for (const FNValue& cell : *dock.asArray())
        if (std::string failure = cellFailure(cell, 0); !failure.empty())
            return "buttonBar: " + failure;
    if (HTIconStateArchiver::modernizeRootArchive(modern) != modern)
        return "modernizing again changed the layout";
    std::vector<std::string> leaves = HTIconStateArchiver::leafIdentifiersFromArchive(*stored);
    std::sort(leaves.begin(), leaves.end());
    if (std::adjacent_find(leaves.begin(), leaves.end()) != leaves.end())
        return "a leaf named twice";
    return "";
}
