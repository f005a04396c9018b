/*
 * Names the settings an activation can carry and wraps a general settings bag in methods that
 * speak of activation. The class keeps no data of its own: each method passes its key and value
 * straight to HTSettingsBag, where flags and objects are set and read through separate calls. A
 * reader must therefore use the same kind of call, flag or object, as the writer did.
 */
#pragma once

#include "applications/HTSettingsBag.h"

#include <cstdint>
#include <memory>

// Keys of the activation settings bag.
enum HTActivationSetting : std::uint32_t {
    // Zero is taken by this entry, so a zero-initialized key matches none of the settings below,
    // which run from 1 to 56.
    HTActivationSettingNotASetting = 0,
    // The numbers are written out, so moving or inserting a line leaves the other keys unchanged.
    // A new key needs a number of its own, such as 57: the compiler accepts duplicates, and the
    // bag could not tell two such keys apart.
    HTActivationSettingNoAnimate = 1,
    HTActivationSettingAnimationDurationForOthersSuspension = 2,
    HTActivationSettingSuspended = 3,
    HTActivationSettingSeo = 4,
    HTActivationSettingUrl = 5,
    HTActivationSettingEventOnly = 6,
    HTActivationSettingSafe = 7,
    HTActivationSettingAnimateWithoutPNG = 8,
    HTActivationSettingAnimatePreviousWithoutPNG = 9,
    HTActivationSettingPreferSceneSnapshots = 10,
    HTActivationSettingAnimationDelay = 11,
    HTActivationSettingReverseAnimation = 12,
    HTActivationSettingOriginatingURLBundleIdentifier = 13,
    HTActivationSettingAnnotation = 14,
    HTActivationSettingLaunchOptions = 15,
    HTActivationSettingLaunchImageName = 16,
    HTActivationSettingUserLaunchEventTime = 17,
    HTActivationSettingClassicOverride = 18,
    HTActivationSettingAppLink = 19,
    HTActivationSettingBrowserAppLinkState = 20,
    HTActivationSettingEscapingAppLink = 21,
    HTActivationSettingBreadcrumbSourceIdentifier = 22,
    HTActivationSettingBreadcrumbNavigationAction = 23,
    HTActivationSettingFromSearchView = 24,
    HTActivationSettingFromHomeScreen = 25,
    HTActivationSettingFromLocked = 26,
    HTActivationSettingFromCarryover = 27,
    HTActivationSettingFromBanner = 28,
    HTActivationSettingFromBulletinList = 29,
    HTActivationSettingFromAssistant = 30,
    HTActivationSettingFromAuriga = 31,
    HTActivationSettingFromCC = 32,
    HTActivationSettingFromIconWithLeafIdentifier = 33,
    HTActivationSettingFromLockScreenBottomCorner = 34,
    HTActivationSettingFromSystemGesture = 35,
    HTActivationSettingFromOpenURLRequest = 36,
    HTActivationSettingFromSearchLaunchOrigin = 37,
    HTActivationSettingFromBreadcrumb = 38,
    HTActivationSettingFromCommandTab = 39,
    HTActivationSettingFromOpenApplicationRequest = 40,
    HTActivationSettingFromShortcutItem = 41,
    HTActivationSettingFromBoot = 42,
    HTActivationSettingAsNowPlaying = 43,
    HTActivationSettingLaunchForegroundUnderLockScreen = 44,
    HTActivationSettingIgnoringOcclusionsReason = 45,
    HTActivationSettingMainSceneDisplayItem = 46,
    HTActivationSettingVesperCarryoverAppSuggestion = 47,
    HTActivationSettingPinSideApp = 48,
    HTActivationSettingResizeSideAppNarrow = 49,
    HTActivationSettingResizeSideAppLarge = 50,
    HTActivationSettingAnimateOthersSuspension = 51,
    HTActivationSettingDimScreen = 52,
    HTActivationSettingFromDeactivatingAlert = 53,
    HTActivationSettingAsPanel = 54,
    HTActivationSettingAnimationStartForOthersSuspension = 55,
    HTActivationSettingAnimationDuration = 56,
};

// The keyed bag of how an application is to be activated: from which surface, animated or not, with which URL.
class HTActivationSettings : public HTSettingsBag {
public:
    HTActivationSettings();

    void setFlagForActivationSetting(GWSettingFlag flag, GWSettingKey setting) { setFlagForSetting(flag, setting); }
    // Gives the flag itself, for callers that must tell its values apart; boolForActivationSetting
    // reduces it to yes or no.
    GWSettingFlag flagForActivationSetting(GWSettingKey setting) const { return flagForSetting(setting); }
    bool boolForActivationSetting(GWSettingKey setting) const { return boolForSetting(setting); }
    void setObjectForActivationSetting(const FNValue& object, GWSettingKey setting) { setObjectForSetting(object, setting); }
    FNValue objectForActivationSetting(GWSettingKey setting) const { return objectForSetting(setting); }
    // The same copy as copy() makes, so later changes to the result do not reach this bag.
    std::shared_ptr<HTActivationSettings> copyActivationSettings() const { return copy(); }
    // Takes a plain pointer and no ownership; the other bag stays the caller's.
    void applyActivationSettings(const HTActivationSettings* other) { applySettings(other); }
    void clearActivationSettings() { clearSettings(); }

    // A new, independent bag holding every flag and object of this one.
    std::shared_ptr<HTActivationSettings> copy() const { return copyOf(*this); }
};
