#pragma once

#include "hearthfoundation/HTAbstractDefaults.h"

#include <memory>

class HTExternalGlobalDefaults;
class HTExternalCarrierDefaults;
class HTExternalOperatorDefaults;
class HTExternalPaneworksDefaults;
class HTExternalBluetoothDefaults;
class HTExternalTandemDefaults;
class HTExternalDemoDefaults;
class HTExternalSetupDefaults;
class HTExternalSettingsDefaults;
class HTExternalSMSDefaults;
class HTExternalPhoneDefaults;
class HTExternalWifiDefaults;
class HTExternalSoundsDefaults;

// The defaults domains of the other components of the system, each made on first use.
class HTExternalDefaults : public HTAbstractDefaults {
public:
    std::shared_ptr<HTExternalGlobalDefaults> globalDefaults();
    std::shared_ptr<HTExternalCarrierDefaults> carrierDefaults();
    std::shared_ptr<HTExternalOperatorDefaults> operatorDefaults();
    std::shared_ptr<HTExternalPaneworksDefaults> paneworksDefaults();
    std::shared_ptr<HTExternalBluetoothDefaults> bluetoothDefaults();
    std::shared_ptr<HTExternalTandemDefaults> tandemDefaults();
    std::shared_ptr<HTExternalDemoDefaults> demoDefaults();
    std::shared_ptr<HTExternalSetupDefaults> setupDefaults();
    std::shared_ptr<HTExternalSettingsDefaults> settingsDefaults();
    std::shared_ptr<HTExternalSMSDefaults> smsDefaults();
    std::shared_ptr<HTExternalPhoneDefaults> phoneDefaults();
    std::shared_ptr<HTExternalWifiDefaults> networkDefaults();
    std::shared_ptr<HTExternalSoundsDefaults> soundDefaults();

private:
    std::shared_ptr<HTExternalGlobalDefaults> globalDefaults_;
    std::shared_ptr<HTExternalCarrierDefaults> carrierDefaults_;
    std::shared_ptr<HTExternalOperatorDefaults> operatorDefaults_;
    std::shared_ptr<HTExternalPaneworksDefaults> paneworksDefaults_;
    std::shared_ptr<HTExternalBluetoothDefaults> bluetoothDefaults_;
    std::shared_ptr<HTExternalTandemDefaults> tandemDefaults_;
    std::shared_ptr<HTExternalDemoDefaults> demoDefaults_;
    std::shared_ptr<HTExternalSetupDefaults> setupDefaults_;
    std::shared_ptr<HTExternalSettingsDefaults> settingsDefaults_;
    std::shared_ptr<HTExternalSMSDefaults> smsDefaults_;
    std::shared_ptr<HTExternalPhoneDefaults> phoneDefaults_;
    std::shared_ptr<HTExternalWifiDefaults> networkDefaults_;
    std::shared_ptr<HTExternalSoundsDefaults> soundDefaults_;
};
