/*
 * Registers one observer per given name, each appending its name to one shared list that tests
 * read back.
 */
#pragma once

#include "foundation/FNNotificationCenter.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Records the in-process notifications of the given names, in the order posted, while it lives.
class HTPostedNotifications {
public:
    HTPostedNotifications(std::initializer_list<const char*> names)
    {
        // The handlers keep the bare pointer, so each string must outlive them.
        for (const char* name : names)
            observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this, name](const auto&) { names_.push_back(name); }));
    }
    // The handlers capture this, so those of a copy would still write to the original.
    HTPostedNotifications(const HTPostedNotifications&) = delete;

    const std::vector<std::string>& names() const { return names_; }
    std::size_t count(const char* name) const { return std::count(names_.begin(), names_.end(), name); }

private:
    std::vector<std::string> names_;
    // Declared last, so destroyed before the names_ that the handlers append to.
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
