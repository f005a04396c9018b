#include "hearthuiservices/HTUICommon.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNUserDefaults.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

void HTUICommonInitialize()
{
    HTUIServicesDefaults();
}

std::shared_ptr<FNUserDefaults> HTUIServicesDefaults()
{
    static FNProcessWide<FNUserDefaults> defaults([] {
        auto made = FNUserDefaults::withDomain(kHTUIServicesDefaultsDomain);
        made->registerDefaults(FNValue::dictionary({{kHTUIGraphicsQualityKey, kHTUIGraphicsQualityFull}}));
        return made;
    });
    return defaults.get();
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

double HTLayoutDefaultSideLayoutElementWidth()
{
    return 320.0;
}

double HTFloatRoundForMainScreenScale(double value)
{
    const auto screen = PWScreen::mainScreen();
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1.0;
    return std::round(value * scale) / scale;
}
