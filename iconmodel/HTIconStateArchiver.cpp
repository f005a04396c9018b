#include "iconmodel/HTIconStateArchiver.h"

#include "foundation/FNLog.h"

#include <algorithm>

namespace {

// Folders inside folders beyond this are not shown by the home screen, and deeper input is
// refused rather than followed.
constexpr int kMaximumFolderDepth = 8;

FNValue modernizedCell(const FNValue& cell, int depth);

// Pages from a stored list: a list of pages, or one page of cells written without pages.
FNValue::Array modernizedPages(const FNValue& lists, int depth)
{
    const FNValue::Array* stored = lists.asArray();
    if (!stored || stored->empty())
        return {};
    const bool hasPages =
        std::any_of(stored->begin(), stored->end(), [](const FNValue& item) { return item.isArray(); });
    const FNValue::Array pages = hasPages ? *stored : FNValue::Array{lists};
    FNValue::Array modernized;
    for (const FNValue& page : pages) {
        if (!page.isArray())
            continue;
        FNValue::Array cells;
        for (const FNValue& cell : *page.asArray())
            if (FNValue kept = modernizedCell(cell, depth); !kept.isNull())
                cells.push_back(std::move(kept));
        modernized.emplace_back(std::move(cells));
    }
    return modernized;
}

FNValue modernizedCell(const FNValue& cell, int depth)
{
    if (const std::string* identifier = cell.asString())
        return identifier->empty() ? FNValue() : cell;
    if (!cell.isDictionary())
        return {};
    if (const FNValue& old = cell["displayIdentifier"]; old.isString() && !old.asString()->empty() &&
                                                        !cell.contains(kHTIconStateIconListsKey))
        return old;
    const bool folder = cell[kHTIconStateListTypeKey] == FNValue(kHTIconStateFolderListType) ||
                        cell[kHTIconStateIconListsKey].isArray();
    if (!folder || depth >= kMaximumFolderDepth)
        return {};
    FNValue modernized = cell;
    modernized.set(kHTIconStateListTypeKey, kHTIconStateFolderListType);
    modernized.set(kHTIconStateIconListsKey, modernizedPages(cell[kHTIconStateIconListsKey], depth + 1));
    return modernized;
}

void collectLeaves(const FNValue& pages, std::vector<std::string>& leaves);

void collectCell(const FNValue& cell, std::vector<std::string>& leaves)
{
    if (const std::string* identifier = cell.asString()) {
        if (std::find(leaves.begin(), leaves.end(), *identifier) == leaves.end())
            leaves.push_back(*identifier);
    } else {
        collectLeaves(cell[kHTIconStateIconListsKey], leaves);
    }
}

void collectLeaves(const FNValue& pages, std::vector<std::string>& leaves)
{
    for (std::size_t page = 0; page < pages.count(); ++page)
        for (std::size_t cell = 0; cell < pages[page].count(); ++cell)
            collectCell(pages[page][cell], leaves);
}

} // namespace

FNValue HTIconStateArchiver::modernizeRootArchive(const FNValue& archive)
{
    if (archive.isNull())
        return {};
    if (!archive.isDictionary()) {
        FNLogError("Icon state: a layout that is not a dictionary is left out");
        return {};
    }
    FNValue modernized = archive;
    modernized.set(kHTIconStateIconListsKey, modernizedPages(archive[kHTIconStateIconListsKey], 0));
    // The dock is one row; older layouts kept it as rows.
    FNValue::Array dock;
    for (const FNValue& row : modernizedPages(archive[kHTIconStateButtonBarKey], 0))
        dock.insert(dock.end(), row.asArray()->begin(), row.asArray()->end());
    modernized.set(kHTIconStateButtonBarKey, std::move(dock));
    return modernized;
}

std::vector<std::string> HTIconStateArchiver::leafIdentifiersFromArchive(const FNValue& archive)
{
    std::vector<std::string> leaves;
    const FNValue modernized = modernizeRootArchive(archive);
    collectLeaves(modernized[kHTIconStateIconListsKey], leaves);
    for (std::size_t cell = 0; cell < modernized[kHTIconStateButtonBarKey].count(); ++cell)
        collectCell(modernized[kHTIconStateButtonBarKey][cell], leaves);
    return leaves;
}
