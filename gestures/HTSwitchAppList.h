#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The applications a sideways multi-finger swipe walks through: the bundle identifiers of the
// switcher's primary applications, most recent first, as they were when the list was last reset.
// Applications that are gone, restricted, still downloading or whose icons are hidden are passed
// over. A copied value, main thread.
class HTSwitchAppList : public FNObject {
public:
    // Filled from the switcher's model.
    HTSwitchAppList();

    void resetList();
    const std::vector<std::string>& list() const { return list_; }
    void setList(std::vector<std::string> list) { list_ = std::move(list); }
    std::shared_ptr<HTSwitchAppList> copy() const;

    // The next representable application after (older than) or before (newer than) the one
    // given; none when it is not in the list or nothing representable lies that way.
    std::optional<std::string> applicationBundleIDAfterBundleID(const std::string& bundleIdentifier) const;
    std::optional<std::string> applicationBundleIDBeforeBundleID(const std::string& bundleIdentifier) const;
    bool containsBundleID(const std::string& bundleIdentifier) const;

    bool _bundleIDShouldBeRepresentedInList(const std::string& bundleIdentifier) const;
    // Direction 1 looks at later entries, any other direction at earlier ones.
    std::optional<std::string> _findApplicationInDirectionStartLookingAtIndex(int direction, std::size_t index) const;

    std::string description() const override;

    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

private:
    explicit HTSwitchAppList(std::vector<std::string> list) : list_(std::move(list)) {}
    std::size_t indexOf(const std::string& bundleIdentifier) const;

    std::vector<std::string> list_;
};
