#include "core/HTFileLogger.h"

#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "hearthfoundation/HTFLog.h"

void HTFileLogger::_setEnabled(bool enabled)
{
    if (enabled != isEnabled())
        levelStorage().store(enabled ? 3 : -1);
}

void HTFileLogger::_setLevel(int level)
{
    levelStorage().store(level < 0 ? -1 : level);
    _setEnabled(isEnabled());
}

void HTLoggingReloadDefaults()
{
    HTFLoggingReloadDefaults();
}

std::uint32_t HTMainScreenPitch()
{
    const FNValue answer = DQCopyAnswer("main-screen-pitch");
    return answer.isNull() ? 0 : static_cast<std::uint32_t>(answer.integerValue());
}

std::uint32_t HTMainScreenPixelsPerInch()
{
    const float pointsPerInch = HTDeviceIsTablet() ? 132.0f : 163.0f;
    return static_cast<std::uint32_t>(pointsPerInch * HTScreenScale());
}
