/*
 * Maps screen-time categories to name formats and publishes the current category through the
 * notify centre.
 */
#include "hearthfoundation/HTFScreenTime.h"

#include "foundation/FCNotifyCenter.h"

#include <array>
#include <cstddef>

namespace {

// Indexed by category number, so the order must match the enum; the null at 0 marks the screen
// being off.
constexpr std::array<const char*, 16> kScreenTimeCategoryNames{
    nullptr,
    "%@.alert",
    "%@.homescreen",
    "%@.app",
    "%@.appswitcher",
    "%@.controlcenter",
    "%@.notificationcenter.today",
    "%@.notificationcenter.all",
    "%@.search",
    "%@.lockscreen",
    "%@.lockscreen.mediacontrols",
    "%@.camera",
    "%@.lockscreen.navigation",
    "%@.call",
    "%@.assistant",
    "%@.lockscreen.passcode",
};

} // namespace

std::optional<std::string> HTFScreenTimeNameForCategory(int category)
{
    // The negative test comes before the cast to an unsigned type. Category 3 yields "%@.app"; -1,
    // 0 and 16 yield nothing.
    if (category < 0 || static_cast<std::size_t>(category) >= kScreenTimeCategoryNames.size() ||
        !kScreenTimeCategoryNames[static_cast<std::size_t>(category)])
        return std::nullopt;
    return kScreenTimeCategoryNames[static_cast<std::size_t>(category)];
}

void HTFScreenTimePostExternalChangeNotification(int category)
{
    auto center = FCNotifyCenter::sharedInstance();
    // The state is set before the post, so a process woken by it reads the new category.
    center->setStateForName(HTFScreenTimeCategoryNotifyName, static_cast<std::uint64_t>(category));
    center->post(HTFScreenTimeCategoryNotifyName);
}
