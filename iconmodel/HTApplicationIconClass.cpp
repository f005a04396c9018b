/*
 * Pairs each application icon class name with a factory in one fixed table, which base() and
 * named() both read, so a name found in data becomes an icon of the matching type.
 */
#include "iconmodel/HTApplicationIconClass.h"

#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTCalendarApplicationIcon.h"
#include "iconmodel/HTClockApplicationIcon.h"
#include "iconmodel/HTWeatherApplicationIcon.h"

#include <array>

namespace {

template <typename Icon> HTApplicationIconClass applicationIconClass(const char* name)
{
    return {name, [](const std::shared_ptr<HTApplication>& application) -> std::shared_ptr<HTApplicationIcon> {
                return Icon::withApplication(application);
            }};
}

const std::array<HTApplicationIconClass, 4>& applicationIconClasses()
{
    // Built on first use and kept until exit, which lets base() hand out a reference. The plain
    // icon must stay first because base() takes the front entry.
    static const std::array<HTApplicationIconClass, 4> classes = {
        applicationIconClass<HTApplicationIcon>("HTApplicationIcon"),
        applicationIconClass<HTCalendarApplicationIcon>("HTCalendarApplicationIcon"),
        applicationIconClass<HTClockApplicationIcon>("HTClockApplicationIcon"),
        applicationIconClass<HTWeatherApplicationIcon>("HTWeatherApplicationIcon"),
    };
    return classes;
}

} // namespace

const HTApplicationIconClass& HTApplicationIconClass::base()
{
    return applicationIconClasses().front();
}

std::optional<HTApplicationIconClass> HTApplicationIconClass::named(const std::string& name)
{
    // The match is exact, case included, and the caller gets its own copy of the entry.
    for (const HTApplicationIconClass& iconClass : applicationIconClasses())
        if (iconClass.name == name)
            return iconClass;
    return std::nullopt;
}
