#include "device/HTThermalController.h"

#include "core/HTPlatformController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTDeviceLockController.h"
#include "thermal/THThermal.h"

namespace {

constexpr const char* kColdPressureName = "com.varnel.system.thermalpressurelevel.cold";
constexpr const char* kSunlightStateName = "com.varnel.system.thermalsunlightstate";

} // namespace

std::shared_ptr<HTThermalController> HTThermalController::sharedInstance()
{
    static FNProcessWide<HTThermalController> shared;
    return shared.get();
}

HTThermalController::~HTThermalController()
{
    auto center = FCNotifyCenter::sharedInstance();
    for (const auto& token : {levelToken_, coldTempToken_, sunlightStateToken_})
        if (token)
            center->cancel(*token);
}

void HTThermalController::startListeningForThermalEvents()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    auto center = FCNotifyCenter::sharedInstance();
    std::weak_ptr<HTThermalController> weak = std::static_pointer_cast<HTThermalController>(shared_from_this());
    auto respond = [weak](int) {
        if (auto self = weak.lock())
            self->respondToCurrentThermalCondition();
    };
    levelToken_ = center->registerDispatch(kTHThermalNotificationName, FNQueue::main(), respond);
    coldTempToken_ = center->registerDispatch(kColdPressureName, FNQueue::main(), respond);
    respondToCurrentThermalCondition();
    sunlightStateToken_ = center->registerCheck(kSunlightStateName);
    if (!sunlightStateToken_)
        FNLog("sysnotify_register_check(kSunlightState) failed");
}

void HTThermalController::respondToCurrentThermalCondition()
{
    if (pendingResponse_) {
        pendingResponse_->cancel();
        pendingResponse_.reset();
    }
    const int current = THThermalNotificationCurrentLevel();
    const int urgent = _THThermalNotificationLevelForBehavior(8);
    auto center = FCNotifyCenter::sharedInstance();
    const std::uint64_t cold = coldTempToken_ ? center->getState(*coldTempToken_).value_or(0) : 0;
    if (HTPlatformController::sharedInstance()->isInternalInstall()) {
        int level = 0;
        if (current >= _THThermalNotificationLevelForBehavior(9))
            level = 6;
        else if (current >= urgent)
            level = 5;
        else if (current >= _THThermalNotificationLevelForBehavior(4))
            level = 4;
        else if (current >= _THThermalNotificationLevelForBehavior(2))
            level = 3;
        else if (cold == 1)
            level = 2;
        else if (cold == 2)
            level = 1;
        bool sunlight = inSunlight_;
        if (level != 0) {
            const auto state = sunlightStateToken_ ? center->getState(*sunlightStateToken_) : std::nullopt;
            if (state)
                sunlight = *state != 0;
            else
                FNLog("sysnotify_get_state(thermalSunlightStateToken) failed");
        }
        _thermalDidReport(level, sunlight);
    }
    HTDeviceLockController::sharedController()->setBlockedForThermalCondition(current >= urgent);
}

void HTThermalController::_thermalDidReport(int level, bool inSunlight)
{
    if (level == level_ && inSunlight == inSunlight_)
        return;
    level_ = level;
    inSunlight_ = inSunlight;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTThermalConditionsDidChangeNotification, shared_from_this());
}
