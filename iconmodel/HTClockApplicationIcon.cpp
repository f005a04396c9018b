/*
 * Gives the clock's icon a live image view in every location, unless live icons are disabled in
 * the defaults, when the plain application icon's view class is used.
 */
#include "iconmodel/HTClockApplicationIcon.h"

#include "core/HTDefaults.h"
#include "applications/HTApplication.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/icons/HTClockApplicationIconImageView.h"
#include "homescreen/lists/HTReusableViewMap.h"

std::shared_ptr<HTClockApplicationIcon> HTClockApplicationIcon::withApplication(
    const std::shared_ptr<HTApplication>& application)
{
    return _makeWithApplication<HTClockApplicationIcon>(application);
}

HTViewClass HTClockApplicationIcon::iconImageViewClassForLocation(int location) const
{
    // Read at each call, so a changed default counts from the next request for a view class.
    if (HTDefaults::localDefaults()->iconDefaults()->shouldDisableLiveIcons())
        return HTApplicationIcon::iconImageViewClassForLocation(location);
    return HTViewClass::of<HTClockApplicationIconImageView>();
}
