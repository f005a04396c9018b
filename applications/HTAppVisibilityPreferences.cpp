/*
 * Resolves an application's icon visibility from its own preference domain, falling back to the
 * declared default, and reports whether the answer changed.
 */
#include "applications/HTAppVisibilityPreferences.h"

#include "foundation/FNFormat.h"
#include "foundation/FNUserDefaults.h"

HTAppVisibilityPreferences::HTAppVisibilityPreferences(bool defaultVisible, std::string bundleID)
    : bundleID_(std::move(bundleID)), defaultVisible_(defaultVisible), currentlyVisible_(defaultVisible)
{
    // Both visibility fields already hold the default here, so update has a value to compare with.
    update();
}

bool HTAppVisibilityPreferences::update()
{
    auto defaults = FNUserDefaults::withDomain(bundleID_);
    defaults->synchronize();
    const std::optional<bool> stored = defaults->objectForKey("HTIconVisibility").asBoolean();
    // A missing or non-boolean preference falls back to the default, so removing the preference
    // also undoes an earlier override.
    const bool visible = stored.value_or(defaultVisible_);
    if (visible == currentlyVisible_)
        return false;
    currentlyVisible_ = visible;
    return true;
}

std::string HTAppVisibilityPreferences::description() const
{
    return FNFormat("<%@: %p, default=%i current=%i>", className(), static_cast<const void*>(this),
                    defaultVisible_ ? 1 : 0, currentlyVisible_ ? 1 : 0);
}
