#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

// The cellular provider of the SIM: for now only the country it belongs to.
class TYCarrier : public FNObject {
public:
    explicit TYCarrier(std::optional<std::string> isoCountryCode) : isoCountryCode_(std::move(isoCountryCode)) {}
    // The lower-case ISO 3166 code ("fr"), none when the subscriber's country is unknown.
    const std::optional<std::string>& isoCountryCode() const { return isoCountryCode_; }

private:
    const std::optional<std::string> isoCountryCode_;
};

// What the telephony library tells an application about the cellular network.
class TYTelephonyNetworkInfo : public FNObject {
public:
    // The SIM's provider, read from the simulated radio's subscriber country; none without one.
    std::shared_ptr<TYCarrier> subscriberCellularProvider() const;
};
