/*
 * Builds the icon through the shared application factory and, on a locale change, reloads its
 * image before the base class responds.
 */
#include "iconmodel/HTWeatherApplicationIcon.h"

#include "applications/HTApplication.h"

std::shared_ptr<HTWeatherApplicationIcon> HTWeatherApplicationIcon::withApplication(
    const std::shared_ptr<HTApplication>& application)
{
    return _makeWithApplication<HTWeatherApplicationIcon>(application);
}

void HTWeatherApplicationIcon::localeChanged()
{
    reloadIconImage();
    HTApplicationIcon::localeChanged();
}
