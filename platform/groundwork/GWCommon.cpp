#include "groundwork/GWCommon.h"

#include "foundation/FNDate.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

constexpr double GWFloatTolerance = 1e-6;

std::optional<bool>& GWBeingDebuggedOverride()
{
    static std::optional<bool> answer;
    return answer;
}

const FNProcessStateReset kResetBeingDebugged([] { GWBeingDebuggedOverride().reset(); });

} // namespace

bool GWFloatEqualToFloat(double a, double b)
{
    const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= GWFloatTolerance * scale;
}

bool GWFloatIsZero(double value)
{
    return GWFloatEqualToFloat(value, 0);
}

bool GWFloatLessThanFloat(double a, double b)
{
    return a < b && !GWFloatEqualToFloat(a, b);
}

bool GWFloatGreaterThanFloat(double a, double b)
{
    return a > b && !GWFloatEqualToFloat(a, b);
}

bool GWFloatLessThanOrEqualToFloat(double a, double b)
{
    return a < b || GWFloatEqualToFloat(a, b);
}

bool GWFloatGreaterThanOrEqualToFloat(double a, double b)
{
    return a > b || GWFloatEqualToFloat(a, b);
}

bool GWEqualObjects(const FNObject* a, const FNObject* b)
{
    if (!a || !b)
        return !a && !b;
    return a == b || a->isEqual(b);
}

const char* GWStringFromBOOL(bool value)
{
    return value ? "YES" : "NO";
}

std::string GWFormattedTimeFromSeconds(double seconds)
{
    const auto total = seconds > 0 ? static_cast<std::int64_t>(std::floor(std::min(seconds, 1e15))) : 0;
    return FNFormat("%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
}

bool GWIsBeingDebugged()
{
    if (GWBeingDebuggedOverride())
        return *GWBeingDebuggedOverride();
    // The kernel names the process tracing this one, 0 for none.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0)
            return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    return false;
}

void GWSetIsBeingDebuggedForTesting(std::optional<bool> answer)
{
    GWBeingDebuggedOverride() = answer;
}

double GWTimeUntilNextClockMinute()
{
    const double now = FNDate::now().timeIntervalSince1970();
    return 60.0 - std::fmod(now, 60.0);
}
