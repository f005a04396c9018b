#include "softwareupdate/HTSoftwareUpdateTypes.h"

#include "foundation/FNBundle.h"
#include "groundwork/GWDateFormatterCache.h"
#include "toolkit/PWDevice.h"

#include <array>

namespace {

template <std::size_t N>
std::optional<std::string> htSoftwareUpdateNameIn(const std::array<const char*, N>& names, std::uint64_t value)
{
    if (value >= N)
        return std::nullopt;
    return std::string(names[value]);
}

} // namespace

std::string HTStringFromSoftwareUpdateAlertFlow(std::uint64_t flow)
{
    static constexpr std::array<const char*, 5> names = {"None", "AutoDownloadNotify", "ManualUserDownload",
                                                         "InstallTonightWithCountdown", "InstallWithoutCountdown"};
    return htSoftwareUpdateNameIn(names, flow).value_or("Unknown");
}

std::optional<std::string> HTStringFromSoftwareUpdateRepopStrategy(std::uint64_t strategy)
{
    static constexpr std::array<const char*, 7> names = {"None",     "Default", "Immediate", "Immediate with small buffer",
                                                         "1 Minute", "1 Week",  "Until Able"};
    return htSoftwareUpdateNameIn(names, strategy);
}

std::optional<std::string> HTStringFromSoftwareUpdateInstallType(std::uint64_t type)
{
    static constexpr std::array<const char*, 2> names = {"Install Now", "Install Tonight"};
    return htSoftwareUpdateNameIn(names, type);
}

std::optional<std::string> HTStringFromSoftwareUpdateInstallSource(std::uint64_t source)
{
    static constexpr std::array<const char*, 2> names = {"User Action", "Automatic"};
    return htSoftwareUpdateNameIn(names, source);
}

std::optional<std::string> HTStringFromAutoInstallForecastScheduleType(std::uint64_t type)
{
    static constexpr std::array<const char*, 4> names = {"Unknown", "Tonight", "TomorrowNight", "Later"};
    return htSoftwareUpdateNameIn(names, type);
}

std::string HTSoftwareUpdateLogDate(const std::optional<FNDate>& date)
{
    if (!date)
        return "(null)";
    return GWDateFormatterCache::sharedInstance()->formatDateAsAbbreviatedDayMonthWithTimeStyle(*date);
}

std::string HTSoftwareUpdateModelSpecificLocalizedString(const std::string& key)
{
    const auto bundle = FNBundle::mainBundle();
    // An empty value tells a missing model text from one that is there.
    std::string text = bundle->localizedStringForKeyValueTable(PWDevice::modelSpecificLocalizedStringKeyForKey(key), std::string(), "Hearth");
    return text.empty() ? bundle->localizedStringForKeyValueTable(key, std::nullopt, "Hearth") : text;
}
