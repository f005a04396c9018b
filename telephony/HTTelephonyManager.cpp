#include "telephony/HTTelephonyManager.h"

#include "audio/AQSystemController.h"
#include "core/HTShellCoreNeighbours.h"
#include "foundation/FNProcessState.h"

namespace {

std::shared_ptr<HTTelephonyManager>& sharedManager()
{
    static std::shared_ptr<HTTelephonyManager> manager;
    static const FNProcessStateReset kResetManager([] { FNProcessState::retire(std::exchange(manager, nullptr)); });
    return manager;
}

} // namespace

std::shared_ptr<HTTelephonyManager> HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(bool create)
{
    auto& manager = sharedManager();
    if (!manager && create)
        manager = std::make_shared<HTTelephonyManager>();
    return manager;
}

bool HTTelephonyManager::inCall() const
{
    const FNValue category = AQSystemController::sharedInstance()->attributeForKey(AQSystemController_CurrentlyActiveCategoryAttribute);
    const auto name = category.asString();
    return name && *name == "PhoneCall";
}

void HTTelephonyManager::setIsInAirplaneMode(bool on)
{
    if (on == inAirplaneMode_)
        return;
    inAirplaneMode_ = on;
    HTNeighbourTell(on ? "telephony.setAirplaneMode YES" : "telephony.setAirplaneMode NO");
}
