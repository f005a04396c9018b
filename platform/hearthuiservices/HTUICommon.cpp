#include "hearthuiservices/HTUICommon.h"

#include "foundation/FNUserDefaults.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
    const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= double(std::numeric_limits<float>::epsilon()) * scale;
}
