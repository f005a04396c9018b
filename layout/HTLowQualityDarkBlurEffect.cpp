/*
 * Supplies the effect's backdrop settings from one fixed private style and one fixed graphics
 * quality, looked up anew on each call.
 */
#include "layout/HTLowQualityDarkBlurEffect.h"

#include "toolkit/_PWBackdropView.h"

namespace {

constexpr long kHTLowQualityDarkBlurStyle = 2030;
constexpr int kHTLowQualityDarkBlurGraphicsQuality = 10;

} // namespace

std::shared_ptr<_PWBackdropViewSettings> HTLowQualityDarkBlurEffect::effectSettings() const
{
    return _PWBackdropViewSettings::settingsForPrivateStyle(kHTLowQualityDarkBlurStyle, kHTLowQualityDarkBlurGraphicsQuality);
}
