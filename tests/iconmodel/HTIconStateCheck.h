#pragma once

#include "foundation/FNPropertyListSerialization.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTIconStateArchiver.h"
#include "iconmodel/HTIconStateUnarchiveResult.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

// What must hold of any layout read from a file: modernized it is the current form (pages and a
// dock of leaves and folders) and stays so when modernized again; rebuilt against a model that
// knows its leaves it gives a valid root folder naming each leaf once, whose archive rebuilds to
// itself; the stored-layout check takes it as a layout; and the sync form of it comes back as the
// same layout. Empty when all holds; data that
// is no property list has nothing to check.
namespace HTIconStateCheckDetail {

inline std::string pagesFailure(const FNValue& pages);

inline std::string cellFailure(const FNValue& cell)
{
    if (cell.isString())
        return "";
    if (!cell.isDictionary())
        return "a cell that is neither a leaf nor a folder: " + cell.description();
    return pagesFailure(cell[kHTIconStateIconListsKey]);
}

inline std::string pageFailure(const FNValue& page)
{
    if (!page.isArray())
        return "a page that is not a list: " + page.description();
    for (const FNValue& cell : *page.asArray())
        if (std::string failure = cellFailure(cell); !failure.empty())
            return failure;
    return "";
}

inline std::string pagesFailure(const FNValue& pages)
{
    if (!pages.isArray())
        return "pages that are not a list: " + pages.description();
    for (const FNValue& page : *pages.asArray())
        if (std::string failure = pageFailure(page); !failure.empty())
            return failure;
    return "";
}

// A model whose registry holds a plain leaf for every identifier given.
inline std::shared_ptr<HTIconModel> modelKnowing(const std::vector<std::string>& identifiers)
{
    auto model = std::make_shared<HTIconModel>(nullptr, nullptr);
    HTIconModel::Registry registry;
    for (const std::string& identifier : identifiers)
        registry[identifier] = HTLeafIcon::withLeafIdentifierApplicationBundleID(identifier, std::nullopt);
    model->setLeafIconsByIdentifier(std::move(registry));
    return model;
}

} // namespace HTIconStateCheckDetail

inline std::string HTIconStateFailure(std::span<const std::uint8_t> data)
{
    using namespace HTIconStateCheckDetail;
    const std::optional<FNValue> stored = FNPropertyListSerialization::propertyListWithData(data);
    if (!stored)
        return "";
    const FNValue modern = HTIconStateArchiver::modernizeRootArchive(*stored);
    if (modern.count() != 2)
        return "a modern layout with other keys than its pages and dock";
    if (std::string failure = pagesFailure(modern[kHTIconStateIconListsKey]); !failure.empty())
        return "iconLists: " + failure;
    if (std::string failure = pageFailure(modern[kHTIconStateButtonBarKey]); !failure.empty())
        return "buttonBar: " + failure;
    if (HTIconStateArchiver::modernizeRootArchive(modern) != modern)
        return "modernizing again changed the layout";
    // The stored-layout check takes any value, and a modern layout always passes it.
    HTIconStateArchiver::damageOfStoredRootArchive(*stored);
    // A stored layout of a good shape, mended, holds nothing more to drop and no damage.
    if (HTIconStateArchiver::damageOfRootArchiveShape(*stored).empty()) {
        std::vector<std::string> dropped;
        const FNValue mended = HTIconStateArchiver::rootArchiveWithoutBadCells(*stored);
        if (!HTIconStateArchiver::damageOfStoredRootArchive(mended).empty())
            return "a mended layout still taken for damage";
        if (HTIconStateArchiver::rootArchiveWithoutBadCells(mended, &dropped) != mended || !dropped.empty())
            return "mending a mended layout dropped more";
    }
    if (std::string damage = HTIconStateArchiver::damageOfStoredRootArchive(modern); !damage.empty())
        return "a modern layout taken for damage: " + damage;

    const std::vector<std::string> leaves = HTIconStateArchiver::leafIdentifiersFromArchive(modern);
    const auto model = modelKnowing(leaves);
    const auto result = HTIconStateArchiver::unarchiveWithIconSource(modern, model);
    const auto rootFolder = std::dynamic_pointer_cast<HTRootFolder>(result->node());
    if (!result->isValid() || !rootFolder)
        return "a modern layout did not rebuild into a root folder";
    const HTIconSet placed = rootFolder->leafIcons();
    std::vector<std::shared_ptr<HTIcon>> sorted(placed.begin(), placed.end());
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return "a leaf placed twice";
    const FNValue archived = HTIconStateArchiver::archive(rootFolder);
    const auto again = HTIconStateArchiver::unarchiveWithIconSource(archived, model);
    if (!again->isValid() || HTIconStateArchiver::archive(again->node()) != archived)
        return "the archive of a rebuilt layout did not rebuild to itself";

    const FNValue sync = HTIconStateArchiver::melodeonRepresentationFromRootArchivePreSummitlinePendingIconSource(
        archived, false, true, model);
    const FNValue back = HTIconStateArchiver::modernizeRootArchive(HTIconStateArchiver::rootArchiveFromMelodeonRepresentation(sync));
    if (HTIconStateArchiver::leafIdentifiersFromArchive(back) != HTIconStateArchiver::leafIdentifiersFromArchive(archived))
        return "the sync form did not come back with the same leaves";
    return "";
}
