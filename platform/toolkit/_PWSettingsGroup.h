#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <vector>

class _PWSettings;

// An ordered list of settings objects of one kind, held by a key of its owner: its order is the
// order the owner's readers use, and it is archived and restored with the owner. The owner's
// observers are told of the group's key whenever a member is added, removed or moved.
class _PWSettingsGroup : public FNObject {
public:
    using Factory = std::function<std::shared_ptr<_PWSettings>()>;

    explicit _PWSettingsGroup(Factory memberFactory, std::function<void()> changed = nullptr);

    std::size_t count() const { return members_.size(); }
    const std::vector<std::shared_ptr<_PWSettings>>& settings() const { return members_; }
    // nullptr past the end.
    std::shared_ptr<_PWSettings> settingsAtIndex(std::size_t index) const;
    // A new member of the group's kind with its defaults, not yet added.
    std::shared_ptr<_PWSettings> newSettings() const;

    void addSettings(std::shared_ptr<_PWSettings> settings);
    void removeSettingsAtIndex(std::size_t index);
    void moveSettingsAtIndexToIndex(std::size_t from, std::size_t to);
    // Without telling the owner's observers (defaults, archives).
    void _removeAllSettingsQuietly() { members_.clear(); }
    void _addSettingsQuietly(std::shared_ptr<_PWSettings> settings) { members_.push_back(std::move(settings)); }

private:
    void changed() const;

    const Factory memberFactory_;
    const std::function<void()> changed_;
    std::vector<std::shared_ptr<_PWSettings>> members_;
};
