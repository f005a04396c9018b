/*
 * Edits an ordered list of members and, once an edit is in place, runs the owner's callback, so a
 * callback that reads the group sees the new order.
 */
#include "toolkit/_PWSettingsGroup.h"

#include "foundation/FNAssert.h"
#include "toolkit/_PWSettings.h"

_PWSettingsGroup::_PWSettingsGroup(Factory memberFactory, std::function<void()> changed)
    : memberFactory_(std::move(memberFactory)), changed_(std::move(changed))
{
    // Checks the field, as the parameter has been moved from by now.
    FN_PARAMETER_ASSERT(memberFactory_ != nullptr);
}

std::shared_ptr<_PWSettings> _PWSettingsGroup::settingsAtIndex(std::size_t index) const
{
    return index < members_.size() ? members_[index] : nullptr;
}

std::shared_ptr<_PWSettings> _PWSettingsGroup::newSettings() const
{
    return memberFactory_();
}

void _PWSettingsGroup::addSettings(std::shared_ptr<_PWSettings> settings)
{
    FN_PARAMETER_ASSERT(settings != nullptr);
    members_.push_back(std::move(settings));
    changed();
}

void _PWSettingsGroup::removeSettingsAtIndex(std::size_t index)
{
    FN_PARAMETER_ASSERT(index < members_.size());
    members_.erase(members_.begin() + std::ptrdiff_t(index));
    changed();
}

void _PWSettingsGroup::moveSettingsAtIndexToIndex(std::size_t from, std::size_t to)
{
    FN_PARAMETER_ASSERT(from < members_.size() && to < members_.size());
    // The target index counts positions after the removal: moving 0 to 2 in A B C D leaves B C D,
    // then gives B C A D.
    auto member = members_[from];
    members_.erase(members_.begin() + std::ptrdiff_t(from));
    members_.insert(members_.begin() + std::ptrdiff_t(to), std::move(member));
    changed();
}

void _PWSettingsGroup::changed() const
{
    if (changed_)
        changed_();
}
