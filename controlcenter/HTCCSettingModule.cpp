/*
 * Builds the texts of a setting module by putting its display name into localized formats, picked
 * by the enabled state for status updates and fixed for the unavailable text.
 */
#include "controlcenter/HTCCSettingModule.h"

#include "controlcenter/HTControlCenterStatusUpdate.h"
#include "foundation/FNFormat.h"
#include "iconmodel/HTIconSupport.h"

std::shared_ptr<HTControlCenterStatusUpdate> HTCCSettingModule::statusUpdate() const
{
    // Reads the current state, so after a tap it must be called once _toggleState has updated that
    // state.
    const std::string format = HTIconLocalizedShellString(isEnabled() ? "CONTROL_CENTER_STATUS_GENERIC_ON_FORMAT"
                                                                      : "CONTROL_CENTER_STATUS_GENERIC_OFF_FORMAT");
    return HTControlCenterStatusUpdate::statusUpdateWithStringReason(FNFormat(format, displayName()),
                                                                     identifier().value_or(std::string()));
}

std::optional<std::string> HTCCSettingModule::unavailableText() const
{
    return FNFormat(HTIconLocalizedShellString("CONTROL_CENTER_STATUS_GENERIC_UNAVAILABLE_FORMAT"), displayName());
}
