#pragma once

#include "controlcenter/HTCCSettingModule.h"

// The settings row's Bluetooth switch: asks before turning off while a watch is paired (until
// the user once confirmed), and is hidden where profiles forbid changing Bluetooth.
class HTCCBluetoothSetting : public HTCCButtonModuleOf<HTCCBluetoothSetting, HTCCSettingModule> {
public:
    static std::optional<std::string> classIdentifier() { return "bluetooth"; }
    static std::string classDisplayName();
    ~HTCCBluetoothSetting() override { _stopObserving(); }

    std::optional<std::string> tallyKey() const override { return "bluetooth"; }
    std::optional<std::string> glyphNameForState(unsigned) const override { return "ControlCenterGlyphBluetooth"; }
    bool isRestricted() const override;
    void activate() override;
    void deactivate() override;
    bool needsConfirmation() const override;
    void confirmed(bool confirmed) override;
    std::optional<std::string> confirmationAlertTitle() const override;
    std::optional<std::string> confirmationAlertMessage() const override;

protected:
    void _updateState() override;
    bool _toggleState() override;
};
