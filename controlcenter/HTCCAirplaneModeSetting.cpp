#include "controlcenter/HTCCAirplaneModeSetting.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWImage.h"

std::string HTCCAirplaneModeSetting::classDisplayName()
{
    return HTIconLocalizedShellString("CONTROL_CENTER_STATUS_AIRPLANE_MODE_NAME");
}

HTCCAirplaneModeSetting::~HTCCAirplaneModeSetting()
{
    if (airplaneModeController_)
        airplaneModeController_->setDelegate(nullptr);
}

bool HTCCAirplaneModeSetting::mirrorsGlyph() const
{
    return PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
}

std::shared_ptr<PWImage> HTCCAirplaneModeSetting::glyphImageForState(unsigned state) const
{
    auto image = HTCCSettingModule::glyphImageForState(state);
    return image && mirrorsGlyph() ? image->horizontallyMirroredImage() : image;
}

void HTCCAirplaneModeSetting::activate()
{
    if (!airplaneModeController_) {
        airplaneModeController_ = std::make_shared<RadioSwitchPreferences>();
        airplaneModeController_->setDelegate(std::dynamic_pointer_cast<HTCCAirplaneModeSetting>(shared_from_this()));
    }
    _updateState();
    HTCCSettingModule::activate();
}

void HTCCAirplaneModeSetting::deactivate()
{
    if (airplaneModeController_)
        airplaneModeController_->setDelegate(nullptr);
    airplaneModeController_ = nullptr;
    HTCCSettingModule::deactivate();
}

void HTCCAirplaneModeSetting::_updateState()
{
    if (airplaneModeController_)
        setEnabled(airplaneModeController_->airplaneMode());
}

bool HTCCAirplaneModeSetting::_toggleState()
{
    const bool on = !isEnabled();
    FNLogWrite(FNLogLevel::Debug, FNFormat("%s %@", "HTCCAirplaneModeSetting::_toggleState", on ? "ENABLED" : "DISABLED"));
    if (airplaneModeController_)
        airplaneModeController_->setAirplaneMode(on);
    setEnabled(on);
    return true;
}
