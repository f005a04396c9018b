#include "car/HTAurigaIconController.h"

#include "foundation/FNBundle.h"
#include "iconmodel/HTLeafIcon.h"

std::shared_ptr<HTLeafIcon> HTAurigaIconController::iconWithLeafIdentifierNameKeyOperation(const std::string& leafIdentifier,
                                                                                         const std::string& nameKey,
                                                                                         std::function<void()> operation)
{
    icons_[leafIdentifier] = CarIcon{nameKey, std::move(operation)};
    auto icon = HTLeafIcon::withLeafIdentifierApplicationBundleID(leafIdentifier, std::nullopt);
    icon->addIconDataSource(std::static_pointer_cast<HTAurigaIconController>(shared_from_this()));
    return icon;
}

unsigned HTAurigaIconController::iconPriority(const std::shared_ptr<HTLeafIcon>&) const
{
    return HTLeafIconDataSourcePriorityApplication;
}

std::shared_ptr<PWImage> HTAurigaIconController::iconImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int)
{
    return nullptr;
}

std::shared_ptr<PWImage> HTAurigaIconController::iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int)
{
    return nullptr;
}

std::optional<std::string> HTAurigaIconController::iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>& icon,
                                                                             int) const
{
    auto found = icon ? icons_.find(icon->leafIdentifier().value_or("")) : icons_.end();
    if (found == icons_.end())
        return std::nullopt;
    const std::shared_ptr<FNBundle> bundle = FNBundle::mainBundle();
    return bundle ? bundle->localizedStringForKeyValueTable(found->second.nameKey, "", kStringTable) : found->second.nameKey;
}

bool HTAurigaIconController::iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>& icon, int, const FNValue&)
{
    auto found = icon ? icons_.find(icon->leafIdentifier().value_or("")) : icons_.end();
    if (found == icons_.end() || !found->second.operation)
        return false;
    found->second.operation();
    return true;
}
