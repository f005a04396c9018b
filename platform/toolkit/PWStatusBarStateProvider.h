#pragma once

#include "toolkit/PWStatusBarData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PWStatusBarStateProvider;

// Hears a provider's finished records; the record lives only for the call, so observers copy it.
class PWStatusBarStateObserver {
public:
    virtual ~PWStatusBarStateObserver() = default;
    virtual void statusBarStateProviderDidPostStatusBarDataWithActions(PWStatusBarStateProvider& provider,
                                                                       const PWStatusBarData& data,
                                                                       std::uint32_t actions) = 0;
    virtual void statusBarStateProviderDidChangeDoubleHeightStatusStringForStyle(PWStatusBarStateProvider&, long) {}
};

// A source of status-bar records that status bars can follow.
class PWStatusBarStateProvider {
public:
    virtual ~PWStatusBarStateProvider() = default;
    virtual void addStatusBarStateObserver(const std::shared_ptr<PWStatusBarStateObserver>& observer) = 0;
    virtual void removeStatusBarStateObserver(const std::shared_ptr<PWStatusBarStateObserver>& observer) = 0;
    // The current record as the provider would post it; nothing without a record.
    virtual void getStatusBarData(PWStatusBarData* data) = 0;
    // The text a double-height bar of the style shows (a call's status), if the provider has one.
    virtual std::optional<std::string> doubleHeightStatusStringForStyle(long) const { return std::nullopt; }
};
