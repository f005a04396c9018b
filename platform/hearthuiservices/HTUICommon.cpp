#include "hearthuiservices/HTUICommon.h"

#include "deviceproperties/DQDeviceProperties.h"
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

bool HTLayoutSupportsSideLayoutRole()
{
    return DQGetBoolAnswer("split-screen-multitasking");
}

FNSize HTPhoneOnPadFallbackLaunchSize()
{
    return {320, 480};
}

namespace {

double mainScreenScale()
{
    const auto screen = PWScreen::mainScreen();
    return screen && screen->scale() > 0 ? screen->scale() : 1.0;
}

} // namespace

double HTFloatRoundForMainScreenScale(double value)
{
    return std::round(value * mainScreenScale()) / mainScreenScale();
}

double HTFloatFloorForMainScreenScale(double value)
{
    return std::floor(value * mainScreenScale()) / mainScreenScale();
}

double HTFloatCeilForMainScreenScale(double value)
{
    return std::ceil(value * mainScreenScale()) / mainScreenScale();
}
