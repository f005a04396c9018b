#include "core/HTExternalDefaults.h"

#include "core/HTExternalBluetoothDefaults.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDemoDefaults.h"
#include "core/HTExternalGlobalDefaults.h"
#include "core/HTExternalOperatorDefaults.h"
#include "core/HTExternalPaneworksDefaults.h"
#include "core/HTExternalPhoneDefaults.h"
#include "core/HTExternalSMSDefaults.h"
#include "core/HTExternalSettingsDefaults.h"
#include "core/HTExternalSetupDefaults.h"
#include "core/HTExternalSoundsDefaults.h"
#include "core/HTExternalTandemDefaults.h"
#include "core/HTExternalWifiDefaults.h"

std::shared_ptr<HTExternalGlobalDefaults> HTExternalDefaults::globalDefaults()
{
    return domain(globalDefaults_);
}

std::shared_ptr<HTExternalCarrierDefaults> HTExternalDefaults::carrierDefaults()
{
    return domain(carrierDefaults_);
}

std::shared_ptr<HTExternalOperatorDefaults> HTExternalDefaults::operatorDefaults()
{
    return domain(operatorDefaults_);
}

std::shared_ptr<HTExternalPaneworksDefaults> HTExternalDefaults::paneworksDefaults()
{
    return domain(paneworksDefaults_);
}

std::shared_ptr<HTExternalBluetoothDefaults> HTExternalDefaults::bluetoothDefaults()
{
    return domain(bluetoothDefaults_);
}

std::shared_ptr<HTExternalTandemDefaults> HTExternalDefaults::tandemDefaults()
{
    return domain(tandemDefaults_);
}

std::shared_ptr<HTExternalDemoDefaults> HTExternalDefaults::demoDefaults()
{
    return domain(demoDefaults_);
}

std::shared_ptr<HTExternalSetupDefaults> HTExternalDefaults::setupDefaults()
{
    return domain(setupDefaults_);
}

std::shared_ptr<HTExternalSettingsDefaults> HTExternalDefaults::settingsDefaults()
{
    return domain(settingsDefaults_);
}

std::shared_ptr<HTExternalSMSDefaults> HTExternalDefaults::smsDefaults()
{
    return domain(smsDefaults_);
}

std::shared_ptr<HTExternalPhoneDefaults> HTExternalDefaults::phoneDefaults()
{
    return domain(phoneDefaults_);
}

std::shared_ptr<HTExternalWifiDefaults> HTExternalDefaults::networkDefaults()
{
    return domain(networkDefaults_);
}

std::shared_ptr<HTExternalSoundsDefaults> HTExternalDefaults::soundDefaults()
{
    return domain(soundDefaults_);
}
