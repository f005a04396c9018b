#include "applications/HTApplication.h"

#include "applications/HTApplicationInfo.h"
#include "applications/HTStateSettings.h"
#include "toolkit/PWStatusBar.h"

std::int64_t HTApplication::defaultStatusBarStyle() const
{
    if (isClassic() && !classicAppZoomedIn())
        return 0;
    const FNValue stored = defaultValueForKeyBundleIdentifierUrlScheme(HTDefaultStatusBarStyleKey, bundleIdentifier_, std::nullopt);
    if (stored.isNumber())
        return stored.integerValue();
    // An information that names no style (-1) gets the default style.
    const std::int64_t style = info_ ? info_->defaultStatusBarStyle() : -1;
    return style < 0 ? 0 : style;
}

std::int64_t HTApplication::statusBarStyle() const
{
    if (isClassic())
        return includesStatusBarInClassicJail() ? 0 : 1;
    const std::optional<std::string> scheme = urlScheme();
    if (!scheme) {
        const FNValue state = objectForStateSetting(HTStateSettingStatusBarStyle);
        if (state.isNumber())
            return state.integerValue();
    } else {
        const FNValue stored = defaultValueForKeyBundleIdentifierUrlScheme(HTDefaultStatusBarStyleKey, bundleIdentifier_, scheme);
        if (stored.isNumber())
            return stored.integerValue();
    }
    return defaultStatusBarStyle();
}

std::shared_ptr<PWStatusBarStyleRequest> HTApplication::statusBarStyleRequestWithStyle(std::int64_t style) const
{
    return std::make_shared<PWStatusBarStyleRequest>(style, usesLegacyStatusBar(), 0, nullptr);
}

bool HTApplication::defaultStatusBarHiddenForOrientation(int orientation) const
{
    (void)orientation;
    for (const auto& scheme : {urlScheme(), std::optional<std::string>()}) {
        const FNValue stored = defaultValueForKeyBundleIdentifierUrlScheme(HTDefaultStatusBarHiddenKey, bundleIdentifier_, scheme);
        if (stored.isNumber())
            return stored.boolValue();
        if (!scheme)
            break;
    }
    return info_ && info_->defaults().statusBarHidden;
}

bool HTApplication::statusBarHiddenForOrientation(int orientation) const
{
    const FNValue state = objectForStateSetting(HTStateSettingStatusBarHidden);
    if (state.isNumber() && !urlScheme())
        return state.boolValue();
    return defaultStatusBarHiddenForOrientation(orientation);
}

bool HTApplication::usesLegacyStatusBar() const
{
    return info_ && info_->isStatusBarLegacy();
}
