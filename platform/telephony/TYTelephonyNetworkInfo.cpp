/*
 * Builds a carrier from the simulated radio's subscriber country code.
 */
#include "telephony/TYTelephonyNetworkInfo.h"

#include "telephony/TYRegistration.h"

std::shared_ptr<TYCarrier> TYTelephonyNetworkInfo::subscriberCellularProvider() const
{
    const std::string mobileCountryCode = TYSimulatedRadio::sharedInstance()->subscriberMCC();
    if (mobileCountryCode.empty())
        return nullptr;
    const std::string iso = TWISOCountryCodeForMCC(mobileCountryCode);
    // A code without a known country still yields a carrier, holding nullopt, not an empty string.
    return std::make_shared<TYCarrier>(iso.empty() ? std::nullopt : std::optional<std::string>(iso));
}
