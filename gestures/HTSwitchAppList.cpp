#include "gestures/HTSwitchAppList.h"

#include "applications/HTApplicationController.h"
#include "applications/HTApplicationPlaceholderController.h"
#include "applications/HTApplicationRestrictionController.h"
#include "applications/HTDisplayItem.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "layout/HTLayoutRole.h"
#include "switcher/HTAppSwitcherModel.h"

#include <algorithm>

HTSwitchAppList::HTSwitchAppList()
{
    resetList();
}

void HTSwitchAppList::resetList()
{
    list_.clear();
    auto model = HTAppSwitcherModel::sharedInstance();
    if (!model)
        return;
    for (const auto& item : model->displayItemsForAppsOfRoles({HTLayoutRolePrimary}))
        list_.push_back(item->displayIdentifier());
}

std::shared_ptr<HTSwitchAppList> HTSwitchAppList::copy() const
{
    return std::shared_ptr<HTSwitchAppList>(new HTSwitchAppList(list_));
}

std::size_t HTSwitchAppList::indexOf(const std::string& bundleIdentifier) const
{
    const auto found = std::find(list_.begin(), list_.end(), bundleIdentifier);
    return found == list_.end() ? kNotFound : static_cast<std::size_t>(found - list_.begin());
}

std::optional<std::string> HTSwitchAppList::applicationBundleIDAfterBundleID(const std::string& bundleIdentifier) const
{
    return _findApplicationInDirectionStartLookingAtIndex(1, indexOf(bundleIdentifier));
}

std::optional<std::string> HTSwitchAppList::applicationBundleIDBeforeBundleID(const std::string& bundleIdentifier) const
{
    return _findApplicationInDirectionStartLookingAtIndex(-1, indexOf(bundleIdentifier));
}

bool HTSwitchAppList::containsBundleID(const std::string& bundleIdentifier) const
{
    return indexOf(bundleIdentifier) != kNotFound && _bundleIDShouldBeRepresentedInList(bundleIdentifier);
}

bool HTSwitchAppList::_bundleIDShouldBeRepresentedInList(const std::string& bundleIdentifier) const
{
    auto applications = HTApplicationController::sharedInstance();
    if (!applications || !applications->applicationWithBundleIdentifier(bundleIdentifier))
        return false;
    if (const auto& restrictions = applications->restrictionController();
        restrictions && restrictions->isApplicationIdentifierRestricted(bundleIdentifier))
        return false;
    if (auto placeholders = HTApplicationPlaceholderController::sharedInstanceIfExists();
        placeholders && placeholders->placeholderForDisplayID(bundleIdentifier))
        return false;
    auto icons = HTIconController::sharedInstance();
    const auto& model = icons ? icons->model() : nullptr;
    return model && model->isIconVisible(model->expectedIconForDisplayIdentifier(bundleIdentifier));
}

std::optional<std::string> HTSwitchAppList::_findApplicationInDirectionStartLookingAtIndex(int direction, std::size_t index) const
{
    // Unsigned wrap-around takes index 0 looking back past the end, out of the list.
    for (std::size_t at = index; at != kNotFound;) {
        at = direction == 1 ? at + 1 : at - 1;
        if (at >= list_.size())
            return std::nullopt;
        if (_bundleIDShouldBeRepresentedInList(list_[at]))
            return list_[at];
    }
    return std::nullopt;
}

std::string HTSwitchAppList::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    FNValue::Array identifiers(list_.begin(), list_.end());
    builder->appendArraySection(identifiers, "list");
    return builder->build();
}
