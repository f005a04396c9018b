#include "location/WYRoutineManager.h"

#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "foundation/FNValue.h"

WYRoutineManager::WYRoutineManager() : queue_(FNQueue::serial("com.varnel.waymark.routine")) {}

std::shared_ptr<WYRoutineManager> WYRoutineManager::defaultManager()
{
    return std::shared_ptr<WYRoutineManager>(new WYRoutineManager());
}

void WYRoutineManager::fetchPOPluginSupportedWithHandler(std::function<void(bool)> handler) const
{
    if (!handler)
        return;
    bool supported = false;
    double delay = 0;
    if (auto settings = FNPropertyListSerialization::propertyListWithContentsOfFile(kSettingsPath); settings && settings->isDictionary()) {
        if (const FNValue& value = (*settings)["POPluginSupported"]; value.isBoolean())
            supported = value.boolValue();
        if (const FNValue& value = (*settings)["AnswerDelay"]; value.isNumber() && !value.isBoolean()) {
            const double asked = value.doubleValue();
            if (asked >= 0 && asked <= 60)
                delay = asked;
            else
                FNLog("Ignoring answer delay %g of the significant-locations settings", asked);
        }
    }
    queue_->asyncAfter(delay, [handler = std::move(handler), supported] { handler(supported); });
}
