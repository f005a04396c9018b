/*
 * Describes a suggested application through one interface with two sources behind it. The base
 * class answers with no value or false, so a subclass overrides just what its source can tell and
 * callers can ask without a cast. One subclass wraps a user-activity suggestion, the other a
 * predicted item with its result, and isPrediction() tells them apart. The wrapped pointers are
 * fixed at construction, and equality follows the source's identifier, not the address of the
 * object.
 */
#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

// Forward declarations are enough because the wrappers hold these through shared pointers; the
// bodies that call into them are in the source file.
class UYBestAppSuggestion;
class _TECAppItem;
class _TECResult;

// isVesperSuggestion() compares this with an optional string, so the text is compared, not the
// pointer, and a suggestion without a bundle identifier answers false.
inline constexpr const char* HTVesperBundleIdentifier = "com.varnel.Vesper";

// The application the shell suggests, carried over from another device or predicted by usage, as
// every user of it sees it. Immutable; the base offers nothing.
class HTBestAppSuggestion : public FNObject {
public:
    // No value means that the source does not tell, so callers have to test before dereferencing.
    virtual std::optional<std::string> uniqueIdentifier() const { return std::nullopt; }
    virtual std::optional<std::string> bundleIdentifier() const { return std::nullopt; }
    virtual std::optional<std::string> activityType() const { return std::nullopt; }
    virtual std::optional<FNDate> lastUpdateTime() const { return std::nullopt; }
    virtual std::optional<std::string> originatingDeviceIdentifier() const { return std::nullopt; }
    virtual std::optional<std::string> originatingDeviceName() const { return std::nullopt; }
    virtual std::optional<std::string> originatingDeviceType() const { return std::nullopt; }

    // These tests do not exclude one another: a carryover suggestion of type 5 is both locally
    // generated and location based, and a prediction can have several reason bits set at once.
    virtual bool isNotificationSuggestion() const { return false; }
    virtual bool isOpenURLSuggestion() const { return false; }
    virtual bool isCallCarryoverSuggestion() const { return false; }
    virtual bool isLocallyGeneratedSuggestion() const { return false; }
    virtual bool isLocationBasedSuggestion() const { return false; }
    virtual bool isPrediction() const { return false; }
    virtual bool isHeadphonesPrediction() const { return false; }
    virtual bool isBluetoothPrediction() const { return false; }
    virtual bool isBluetoothAudioPrediction() const { return false; }
    virtual bool isAutocastPrediction() const { return false; }
    virtual bool isFirstWakePrediction() const { return false; }
    virtual bool isArrivedAtWorkPrediction() const { return false; }
    virtual bool isArrivedAtHomePrediction() const { return false; }
    // The voice assistant, which is no installed application.
    bool isVesperSuggestion() const { return bundleIdentifier() == HTVesperBundleIdentifier; }
};

// A carryover suggestion of the user-activity service; equal by unique identifier.
class _HTUABestAppSuggestion : public HTBestAppSuggestion {
public:
    // The suggestion must not be null: the overrides dereference it without a check.
    explicit _HTUABestAppSuggestion(std::shared_ptr<UYBestAppSuggestion> suggestion) : appSuggestion_(std::move(suggestion)) {}
    // The reference is to the member, so it is valid only while this object lives.
    const std::shared_ptr<UYBestAppSuggestion>& appSuggestion() const { return appSuggestion_; }

    std::optional<std::string> uniqueIdentifier() const override;
    std::optional<std::string> bundleIdentifier() const override;
    std::optional<std::string> activityType() const override;
    std::optional<FNDate> lastUpdateTime() const override;
    std::optional<std::string> originatingDeviceIdentifier() const override;
    std::optional<std::string> originatingDeviceName() const override;
    std::optional<std::string> originatingDeviceType() const override;
    bool isNotificationSuggestion() const override;
    bool isOpenURLSuggestion() const override;
    bool isCallCarryoverSuggestion() const override;
    bool isLocallyGeneratedSuggestion() const override;
    bool isLocationBasedSuggestion() const override;

    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;

private:
    const std::shared_ptr<UYBestAppSuggestion> appSuggestion_;
};

// A prediction of the usage-prediction service; equal by the prediction's identifier.
class _HTExpertAppSuggestion : public HTBestAppSuggestion {
public:
    // Either pointer may be null. Without an item there is no bundle identifier; without a result
    // the reason tests are false.
    _HTExpertAppSuggestion(std::shared_ptr<_TECAppItem> item, std::shared_ptr<_TECResult> result)
        : appSuggestion_(std::move(item)), result_(std::move(result))
    {
    }
    const std::shared_ptr<_TECAppItem>& appSuggestion() const { return appSuggestion_; }
    const std::shared_ptr<_TECResult>& result() const { return result_; }
    // Serves as the identity of a prediction, for which uniqueIdentifier() keeps the base's empty
    // answer.
    std::string resultUUID() const;

    std::optional<std::string> bundleIdentifier() const override;
    std::optional<std::string> originatingDeviceName() const override;
    // True even when originatingDeviceName() has a value.
    bool isLocallyGeneratedSuggestion() const override { return true; }
    bool isLocationBasedSuggestion() const override;
    bool isPrediction() const override { return true; }
    bool isHeadphonesPrediction() const override;
    bool isBluetoothPrediction() const override;
    bool isBluetoothAudioPrediction() const override;
    bool isAutocastPrediction() const override;
    bool isFirstWakePrediction() const override;
    bool isArrivedAtWorkPrediction() const override;
    bool isArrivedAtHomePrediction() const override;

    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;

private:
    std::optional<long long> locationOfInterestType() const;

    // The pointers cannot be replaced after construction, so an object kept in a hashed container
    // still refers to the result its hash was computed from.
    const std::shared_ptr<_TECAppItem> appSuggestion_;
    const std::shared_ptr<_TECResult> result_;
};
