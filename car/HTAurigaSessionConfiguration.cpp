#include "car/HTAurigaSessionConfiguration.h"

#include "caraccessory/AQExternalDevice.h"
#include "caraccessory/VHVehicleInformation.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHDisplayManager.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTraitCollection.h"

std::string HTAurigaLockOutModeDescription(HTAurigaLockOutMode mode)
{
    switch (mode) {
    case HTAurigaLockOutModeUnknown: return "unknown";
    case HTAurigaLockOutModeNone: return "none";
    case HTAurigaLockOutModePasscode: return "passcode";
    case HTAurigaLockOutModeNoVesper: return "noVesper";
    case HTAurigaLockOutModeThermal: return "thermal";
    case HTAurigaLockOutModeBlocked: return "blocked";
    case HTAurigaLockOutModeSteward: return "steward";
    }
    return FNFormat("(%i)", static_cast<int>(mode));
}

std::string HTAurigaInteractionAffordancesDescription(HTAurigaInteractionAffordances affordances)
{
    if (affordances == 0)
        return "none";
    std::string text = "(";
    if (affordances & HTAurigaInteractionAffordanceKnob)
        text += " knob";
    if (affordances & HTAurigaInteractionAffordanceTouchButton)
        text += " touch-button";
    if (affordances & HTAurigaInteractionAffordanceTouchGesture)
        text += " touch-gesture";
    const HTAurigaInteractionAffordances rest = affordances & ~HTAurigaInteractionAffordances(7);
    if (rest)
        text += FNFormat(" %li", static_cast<long>(rest));
    return text + " )";
}

std::string HTAurigaDriverSideDescription(std::int32_t layoutJustification)
{
    if (layoutJustification == 0)
        return "left";
    if (layoutJustification == 1)
        return "right";
    return FNFormat("(%i)", static_cast<int>(layoutJustification));
}

HTAurigaInteractionAffordances HTAurigaSessionConfiguration::interactionAffordancesForScreen(const PWScreen& screen)
{
    const FNValue models = screen._capabilityForKey(_PWScreenCapabilityInteractionModelsKey);
    if (models.isNull())
        return 0;
    const std::int64_t model = models.integerValue();
    HTAurigaInteractionAffordances affordances = 0;
    if (model & 2)
        affordances |= HTAurigaInteractionAffordanceKnob;
    if (model & 1) {
        const std::int64_t touchLevel = screen._capabilityForKey(_PWScreenCapabilityTouchLevelsKey).integerValue(-1);
        if (touchLevel == 1)
            affordances |= HTAurigaInteractionAffordanceTouchButton;
        else if (touchLevel == 0)
            affordances |= HTAurigaInteractionAffordanceTouchGesture;
    }
    return affordances;
}

HTAurigaSessionConfiguration::HTAurigaSessionConfiguration(std::shared_ptr<VHVehicleInformation> vehicleInformation,
                                                           std::shared_ptr<AQExternalDevice> device,
                                                           std::shared_ptr<PWScreen> screen)
{
    FN_PARAMETER_ASSERT(vehicleInformation);
    FN_PARAMETER_ASSERT(device);
    FN_PARAMETER_ASSERT(screen);
    vehicleInformation_ = std::move(vehicleInformation);
    device_ = std::move(device);
    layoutJustification_ = device_->rightHandDrive() ? 1 : 0;
    display_ = SHDisplayManager::displayForScreen(screen);
    screenScale_ = static_cast<float>(screen->scale());
    traitCollection_ = screen->traitCollection();
    interactionAffordances_ = interactionAffordancesForScreen(*screen);
    connectedWirelessly_ = device_->transportType() == AQExternalDevice::kTransportWireless;
    OEMIconVisible_ = device_->isOEMIconVisible();
    acBackSupported_ = device_->supportsFeature(AQExternalDeviceFeatureEnhancedRequestCarUI);
    screen_ = std::move(screen);
}

std::shared_ptr<HTAurigaSessionConfiguration> HTAurigaSessionConfiguration::configurationForSettingsLayout()
{
    std::shared_ptr<HTAurigaSessionConfiguration> configuration(new HTAurigaSessionConfiguration());
    configuration->screen_ = PWScreen::mainScreen();
    configuration->screenScale_ = static_cast<float>(configuration->screen_->scale());
    configuration->traitCollection_ = PWTraitCollection::traitCollectionWithTraitsFromCollections(
        {PWTraitCollection::traitCollectionWithDisplayScale(configuration->screen_->scale()),
         PWTraitCollection::traitCollectionWithUserInterfaceIdiom(3)});
    configuration->display_ = SHDisplayManager::displayForScreen(configuration->screen_);
    configuration->interactionAffordances_ = HTAurigaInteractionAffordanceTouchButton;
    configuration->layoutJustification_ = 0;
    configuration->geoSupported_ = true;
    configuration->OEMIconVisible_ = true;
    return configuration;
}

bool HTAurigaSessionConfiguration::isAmbientBrightnessNighttime() const
{
    return vehicleInformation_ && vehicleInformation_->ambientBrightness() == VHVehicleInformation::kAmbientBrightnessNight;
}

void HTAurigaSessionConfiguration::setSessionProtocols(const std::shared_ptr<const std::set<std::string>>& protocols)
{
    if (protocols == protocols_ || (protocols && protocols_ && *protocols == *protocols_))
        return;
    protocols_ = protocols ? std::make_shared<const std::set<std::string>>(*protocols) : nullptr;
}

std::string HTAurigaSessionConfiguration::description() const
{
    return GWDescriptionBuilder(this)
        .appendString(HTAurigaInteractionAffordancesDescription(interactionAffordances_), "interactionAffordances")
        .appendString(HTAurigaDriverSideDescription(layoutJustification_), "driverSide")
        .appendBool(connectedWirelessly_, "wireless")
        .appendBool(geoSupported_, "geoSupported")
        .appendBool(knownVehicle_, "knownVehicle")
        .appendBool(pairedVehicle_, "pairedVehicle")
        .appendBool(OEMIconVisible_, "OEMIconVisible")
        .appendBool(acBackSupported_, "ACBackSupported")
        .build();
}
