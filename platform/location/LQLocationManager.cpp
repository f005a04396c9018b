#include "location/LQLocationManager.h"

#include "foundation/FNProcessState.h"

namespace {

const FNProcessStateReset kResetRecord([] { LQLocationManager::recorder().clear(); });

} // namespace

std::shared_ptr<LQLocationManager> LQLocationManager::sharedManager()
{
    static FNProcessWide<LQLocationManager> shared;
    return shared.get();
}

void LQLocationManager::resetApps()
{
    recorder().record("resetApps");
}

FNCallRecorder& LQLocationManager::recorder()
{
    static FNCallRecorder calls;
    return calls;
}
