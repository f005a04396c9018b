#include "applications/HTApplication.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationInfo.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "hearthfoundation/HTFCommon.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"

#include <cmath>

namespace {

constexpr std::uint32_t kClassicTypePhone = HTApplicationTypePhone;
constexpr std::uint32_t kClassicTypeTablet = HTApplicationTypeTablet;
constexpr std::uint32_t kClassicType568 = 0x4;
constexpr std::uint32_t kClassicType667 = 0x8;
constexpr std::uint32_t kClassicType736 = 0x10;
constexpr std::uint32_t kClassicTypeLargeTablet = 0x400;
constexpr std::uint32_t kClassicTypesEveryPhone = 0x1D;
constexpr std::uint32_t kClassicTypesLargeTablet = 0x402;
// Static launch images ingested from the bundle.
constexpr std::uint32_t kClassicStaticLaunchImageMask = 1u << 2;

bool classicDeviceIsTablet()
{
    return HTApplicationInfo::currentEnvironment().isTablet;
}

// The height of the main screen in its reference orientation.
double classicScreenHeight()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->_referenceBounds().size.height : 0;
}

FNSize classicModeSize(std::int32_t mode)
{
    switch (mode) {
    case 1:
        return kBaseTalyxSize;
    case 2:
        return {320, 568};
    case 3:
        return {375, 667};
    case 4:
        return kBaseSlabraSize;
    default:
        return {};
    }
}

} // namespace

bool HTApplication::supportsApplicationType(std::uint32_t bits) const
{
    return ((supportedTypes_ | (info_ ? info_->supportedTypes() : 0)) & bits) != 0;
}

std::uint32_t HTApplication::_supportedTypes() const
{
    if (calculatedSupportedTypes_)
        return supportedTypes_;
    std::uint32_t types = info_ ? info_->supportedTypes() : 0;
    const bool phone = types & kClassicTypePhone, tablet = types & kClassicTypeTablet;
    if (info_ && info_->hasViewServiceEntitlement()) {
        if (phone)
            types |= kClassicTypesEveryPhone;
        if (tablet)
            types |= kClassicTypesLargeTablet;
    } else if (!info_ || !info_->usesFramekeep()) {
        FKApplicationSnapshotPredicate predicate;
        predicate.contentTypeMask = kClassicStaticLaunchImageMask;
        const std::string version = DQCopyAnswer("ProductVersion").stringValue();
        std::vector<FNSize> sizes;
        for (const auto& snapshot : _snapshotManifest()->snapshotsForGroupIDMatchingPredicate(mainSceneID(), predicate))
            if (snapshot->requiredOSVersion() == version)
                sizes.push_back(snapshot->referenceSize());
        const double height = classicScreenHeight();
        if (tablet) {
            if (classicDeviceIsTablet() && height > 1024)
                for (FNSize size : sizes)
                    if (size == FNSize{1024, 1366})
                        types |= kClassicTypeLargeTablet;
        } else if (!classicDeviceIsTablet()) {
            for (FNSize size : sizes) {
                if ((size == FNSize{414, 736} && height > 667) || (size == FNSize{375, 667} && height > 568)) {
                    types |= kClassicTypesEveryPhone;
                    break;
                }
                if (size == FNSize{320, 568} && height > 480)
                    types |= kClassicType568;
            }
        }
    }
    supportedTypes_ = types;
    calculatedSupportedTypes_ = true;
    return supportedTypes_;
}

void HTApplication::_recalculateApplicationSupportedTypes()
{
    calculatedSupportedTypes_ = false;
    supportedTypes_ &= kClassicTypePhone | kClassicTypeTablet;
    _supportedTypes();
}

bool HTApplication::_supportsClassicMode(std::int32_t mode) const
{
    const std::uint32_t types = _supportedTypes();
    const bool tablet = classicDeviceIsTablet();
    const double height = classicScreenHeight();
    switch (mode) {
    case 0: {
        std::uint32_t own = kClassicTypePhone;
        if (tablet)
            own = height > 1024 ? kClassicTypeLargeTablet : kClassicTypeTablet;
        else if (height > 667)
            own = kClassicType736;
        else if (height > 568)
            own = kClassicType667;
        else if (height > 480)
            own = kClassicType568;
        return types & own;
    }
    case 1:
        return types & kClassicTypePhone;
    case 2:
        return (types & kClassicType568) && (!tablet || height > 1024);
    case 4:
        return (types & kClassicTypeTablet) && tablet && height > 1024;
    default:
        return false;
    }
}

std::int32_t HTApplication::classicMode() const
{
    _supportedTypes();
    return currentClassicMode_ != -1 ? currentClassicMode_ : _defaultClassicMode();
}

std::int32_t HTApplication::_defaultClassicMode() const
{
    // In order, each asked only when those before it have no answer.
    if (defaultClassicModeOverride_ != -1)
        return defaultClassicModeOverride_;
    for (auto source : {&HTApplication::_classicModeFromStateOverrides, &HTApplication::_classicModeFromFramekeep,
                        &HTApplication::_classicModeFromSupportedTypes})
        if (const std::int32_t mode = (this->*source)(); mode != -1)
            return mode;
    return 0;
}

std::int32_t HTApplication::_classicModeFromStateOverrides() const
{
    if (!supportsApplicationType(kClassicTypePhone))
        return -1;
    const std::int64_t mode = objectForActivationSetting(HTActivationSettingClassicOverride).integerValue(0);
    return mode != 0 ? static_cast<std::int32_t>(mode) : -1;
}

std::int32_t HTApplication::_classicModeFromFramekeep() const
{
    const bool disables = info_ && info_->disablesClassicMode();
    if (!disables && !(info_ && info_->usesFramekeep()))
        return -1;
    if (!classicDeviceIsTablet())
        return 0;
    const double height = classicScreenHeight();
    if (_supportedTypes() & kClassicTypeTablet) {
        if (disables)
            return 0;
        if (height > 1024)
            return info_->isCedarlineLinked() ? 0 : 4;
        return 0;
    }
    return height > 1024 ? 3 : 1;
}

std::int32_t HTApplication::_classicModeFromSupportedTypes() const
{
    const std::uint32_t types = _supportedTypes();
    const double height = classicScreenHeight();
    if (classicDeviceIsTablet()) {
        if (types & kClassicTypeTablet)
            return height > 1024 && !(types & kClassicTypeLargeTablet) ? 4 : 0;
        if (height > 1024)
            return (types & kClassicType667) ? 3 : (types & kClassicType568) ? 2 : 1;
        return 1;
    }
    if (height > 667 && (types & kClassicType736))
        return 0;
    if (height > 568 && (types & kClassicType667))
        return 0;
    if (height > 568 && (types & kClassicType568))
        return 2;
    if (height > 480)
        return (types & kClassicType568) ? 0 : 1;
    return 0;
}

bool HTApplication::classicAppRequiresHiDPI() const
{
    return isClassic() && info_ && info_->requiresHiDPI();
}

bool HTApplication::classicAppPhoneAppRunningOnPad() const
{
    return isClassic() && classicDeviceIsTablet() && classicMode() != 4;
}

bool HTApplication::classicAppScaled() const
{
    if (!calculatedSupportedTypes_ || !isClassic())
        return false;
    const bool scaledOnPhone = !classicDeviceIsTablet() && classicScreenHeight() > 568;
    return scaledOnPhone || classicMode() == 4 || classicAppPhoneAppRunningOnPad();
}

bool HTApplication::classicAppFullScreen() const
{
    return classicAppScaled() && supportsApplicationType(kClassicType568) && !classicAppPhoneAppRunningOnPad();
}

bool HTApplication::classicAppZoomedIn() const
{
    if (!classicAppPhoneAppRunningOnPad() || (info_ && info_->requiresHiDPI()))
        return false;
    const FNValue value = _defaultValueForKeyUrlScheme(HTClassicAppZoomedInKey, std::nullopt);
    if (value.isNull() || value.boolValue())
        return true;
    auto screen = PWScreen::mainScreen();
    return classicDeviceIsTablet() && screen && screen->scale() == 1;
}

bool HTApplication::includesStatusBarInClassicJail() const
{
    return isClassic() && (!classicDeviceIsTablet() || classicMode() > 3);
}

FNSize HTApplication::defaultLaunchingSizeForScreen(const std::shared_ptr<PWScreen>& screen) const
{
    if (!screen)
        return {};
    const std::int32_t mode = classicMode();
    if (mode > 0 && screen == PWScreen::mainScreen())
        return classicModeSize(mode);
    return screen->_referenceBounds().size;
}

FNRect HTApplication::snapshotFrameForClassicInsideBoundsForOrientationScaleFactor(const FNRect& bounds, int orientation,
                                                                                  double* scaleFactor) const
{
    if (scaleFactor)
        *scaleFactor = 1;
    if (!isClassic())
        return bounds;
    FNSize area = defaultLaunchingSizeForScreen(PWScreen::mainScreen());
    const bool landscape = orientation == 3 || orientation == 4;
    if (landscape)
        std::swap(area.width, area.height);
    double scale = 1;
    if (classicAppPhoneAppRunningOnPad())
        scale = classicAppZoomedInOrRequiresHiDPI() ? 2 : 1;
    else if (classicAppScaled() && area.width > 0 && area.height > 0)
        scale = landscape ? bounds.size.height / area.height : bounds.size.width / area.width;
    if (std::fabs(scale - 1) > 1e-6) {
        area.width = std::round(area.width * scale);
        area.height = std::round(area.height * scale);
        const double wider = bounds.size.width - area.width, taller = bounds.size.height - area.height;
        if (wider > 0 && wider <= 1)
            area.width = bounds.size.width;
        else if (taller > 0 && taller <= 1)
            area.height = bounds.size.height;
        if (scaleFactor)
            *scaleFactor = scale;
    }
    // Centred on whole points.
    return PWRectCenteredIntegralRect(FNRect{{0, 0}, area}, bounds);
}
