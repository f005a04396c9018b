/*
 * Answers the questions of HTBestAppSuggestion from two sources. The carryover class forwards to
 * the user-activity suggestion and classifies it by numeric type, options and activity type. The
 * prediction class takes the bundle identifier from its item and its other answers from its
 * result, whose reason is a set of bits and whose metadata holds optional details. Either pointer
 * of a prediction may be null, which gives an empty answer or false. Equality and hash in both
 * classes rest on one identifier, so they agree.
 */
#include "switcher/HTBestAppSuggestion.h"

#include "expertcenter/TECConsumer.h"
#include "telephony/TWCallQuillet.h"
#include "useractivity/UYBestAppSuggestionManager.h"

#include <functional>

std::optional<std::string> _HTUABestAppSuggestion::uniqueIdentifier() const
{
    return appSuggestion_->uniqueIdentifier();
}

std::optional<std::string> _HTUABestAppSuggestion::bundleIdentifier() const
{
    return appSuggestion_->bundleIdentifier();
}

std::optional<std::string> _HTUABestAppSuggestion::activityType() const
{
    return appSuggestion_->activityType();
}

std::optional<FNDate> _HTUABestAppSuggestion::lastUpdateTime() const
{
    return appSuggestion_->lastUpdateTime();
}

std::optional<std::string> _HTUABestAppSuggestion::originatingDeviceIdentifier() const
{
    return appSuggestion_->originatingDeviceIdentifier();
}

std::optional<std::string> _HTUABestAppSuggestion::originatingDeviceName() const
{
    return appSuggestion_->originatingDeviceName();
}

std::optional<std::string> _HTUABestAppSuggestion::originatingDeviceType() const
{
    return appSuggestion_->originatingDeviceType();
}

bool _HTUABestAppSuggestion::isNotificationSuggestion() const
{
    // A missing option counts as false, the same as one stored as false.
    auto option = appSuggestion_->options().find(UYUserActivityIsNotificationOptionKey);
    return option != appSuggestion_->options().end() && option->second.boolValue();
}

bool _HTUABestAppSuggestion::isOpenURLSuggestion() const
{
    return appSuggestion_->type() == 10;
}

// Either sign is enough: type 12, or an activity type that the telephony helper recognises. The
// activity type may be absent, so it is tested before it is dereferenced.
bool _HTUABestAppSuggestion::isCallCarryoverSuggestion() const
{
    const auto& type = appSuggestion_->activityType();
    return appSuggestion_->type() == 12 || (type && TWIsCallQuilletActivityType(*type));
}

// Overlaps the narrower tests: type 5 is also location based, and type 10 is also an open-URL
// suggestion.
bool _HTUABestAppSuggestion::isLocallyGeneratedSuggestion() const
{
    return appSuggestion_->type() == 5 || appSuggestion_->type() == 10;
}

bool _HTUABestAppSuggestion::isLocationBasedSuggestion() const
{
    return appSuggestion_->type() == 5;
}

// The cast yields null for a null pointer or another class, so a carryover suggestion never equals
// a prediction. Two with the same identifier are equal even if their update times differ.
bool _HTUABestAppSuggestion::isEqual(const FNObject* other) const
{
    auto suggestion = dynamic_cast<const _HTUABestAppSuggestion*>(other);
    return suggestion && suggestion->uniqueIdentifier() == uniqueIdentifier();
}

std::size_t _HTUABestAppSuggestion::hash() const
{
    return std::hash<std::string>()(appSuggestion_->uniqueIdentifier());
}

std::string _HTExpertAppSuggestion::resultUUID() const
{
    // The empty text lets isEqual() and hash() call this without checking for a result.
    return result_ ? result_->uuid() : std::string();
}

std::optional<std::string> _HTExpertAppSuggestion::bundleIdentifier() const
{
    if (!appSuggestion_)
        return std::nullopt;
    return appSuggestion_->bundleIdentifier();
}

std::optional<std::string> _HTExpertAppSuggestion::originatingDeviceName() const
{
    if (!result_)
        return std::nullopt;
    // Metadata values carry their own type, so one that is not a string reads as no name.
    auto name = result_->reasonMetadata().find(TECPredictionReasonDeviceName);
    if (name == result_->reasonMetadata().end() || !name->second.isString())
        return std::nullopt;
    return name->second.stringValue();
}

bool _HTExpertAppSuggestion::isLocationBasedSuggestion() const
{
    return result_ && (result_->reason() & 16);
}

// Compares the whole reason, not one bit: 1 passes, while 3 fails here and passes both Bluetooth
// tests.
bool _HTExpertAppSuggestion::isHeadphonesPrediction() const
{
    return result_ && result_->reason() == 1;
}

bool _HTExpertAppSuggestion::isBluetoothPrediction() const
{
    return result_ && (result_->reason() & 2);
}

// Needs both low bits: reason 2 is Bluetooth but not audio, since 2 & 3 is 2, not 3.
bool _HTExpertAppSuggestion::isBluetoothAudioPrediction() const
{
    return result_ && (result_->reason() & 3) == 3;
}

bool _HTExpertAppSuggestion::isAutocastPrediction() const
{
    return result_ && (result_->reason() & 4);
}

bool _HTExpertAppSuggestion::isFirstWakePrediction() const
{
    return result_ && (result_->reason() & 32);
}

// Absent or non-integer metadata gives no value rather than 0, because 0 means home. An empty
// optional equals neither 0 nor 1, so both arrival tests are then false.
std::optional<long long> _HTExpertAppSuggestion::locationOfInterestType() const
{
    if (!result_)
        return std::nullopt;
    auto type = result_->reasonMetadata().find(TECPredictionReasonLocationOfInterestType);
    if (type == result_->reasonMetadata().end() || !type->second.isInteger())
        return std::nullopt;
    return type->second.integerValue();
}

bool _HTExpertAppSuggestion::isArrivedAtWorkPrediction() const
{
    return locationOfInterestType() == 1;
}

bool _HTExpertAppSuggestion::isArrivedAtHomePrediction() const
{
    return locationOfInterestType() == 0;
}

bool _HTExpertAppSuggestion::isEqual(const FNObject* other) const
{
    auto suggestion = dynamic_cast<const _HTExpertAppSuggestion*>(other);
    return suggestion && suggestion->resultUUID() == resultUUID();
}

std::size_t _HTExpertAppSuggestion::hash() const
{
    return std::hash<std::string>()(resultUUID());
}
