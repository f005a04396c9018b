#include "hearthuiservices/HTUICommon.h"

#include "foundation/FNUserDefaults.h"

#include <cmath>
#include <mutex>

namespace {

std::once_flag initialized;
std::shared_ptr<FNUserDefaults> servicesDefaults;

} // namespace

void HTUICommonInitialize()
{
    std::call_once(initialized, [] {
        servicesDefaults = FNUserDefaults::withDomain(kHTUIServicesDefaultsDomain);
        servicesDefaults->registerDefaults(FNValue::dictionary({{kHTUIGraphicsQualityKey, kHTUIGraphicsQualityFull}}));
    });
}

std::shared_ptr<FNUserDefaults> HTUIServicesDefaults()
{
    HTUICommonInitialize();
    return servicesDefaults;
}

int HTUIGraphicsQuality()
{
    const FNValue setting = HTUIServicesDefaults()->objectForKey(kHTUIGraphicsQualityKey);
    return setting.doubleValue(kHTUIGraphicsQualityFull) < kHTUIGraphicsQualityFull ? kHTUIGraphicsQualityLowest
                                                                                      : kHTUIGraphicsQualityFull;
}

bool HTFloatEqualsFloat(double a, double b)
{
    return std::fabs(a - b) < 1.1920929e-7;
}
