#pragma once

#include "iconmodel/HTApplicationIconClass.h"
#include "stagehand/SHApplicationInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class HTAppVisibilityPreferences;

// Supported application types (bits of supportedTypes).
inline constexpr std::uint32_t HTApplicationTypePhone = 1;
inline constexpr std::uint32_t HTApplicationTypeTablet = 2;


// Car-display launch modes (bits of autocastLaunchModes).
inline constexpr std::uint32_t HTAutocastLaunchModeDefault = 1;
inline constexpr std::uint32_t HTAutocastLaunchModeVesper = 2;
inline constexpr std::uint32_t HTAutocastLaunchModePlayableContent = 4;
inline constexpr std::uint32_t HTAutocastLaunchModeProtocols = 8;
inline constexpr std::uint32_t HTAutocastLaunchModeGeoSupported = 16;


// The wallpaper style of an application whose information names none.
inline constexpr std::int32_t kHTApplicationDefaultWallpaperStyle = 1;

// The shell's description of one installed application: what it derives, once, from the
// application's information, entitlements and store metadata. It never changes afterwards. A
// value of the wrong type counts as absent, so a malformed key never fails the parse.
class HTApplicationInfo : public SHApplicationInfo {
public:
    // What the parse asks of the device; the shell's platform controller unless a test says.
    struct Environment {
        bool isTablet = false;
        bool isMosaicDevice = false;
        // Internal, carrier or developer install.
        bool allowsVisibilityOverrides = false;
        // Shared, not copied: the device's list lives as long as its platform controller.
        std::shared_ptr<const std::vector<std::string>> defaultIconStateDisplayIdentifiers;
        const std::vector<std::string>& defaultIdentifiers() const;
    };
    static Environment currentEnvironment();
    // nullopt reads the device again on every parse.
    static void setEnvironmentForTesting(std::optional<Environment> environment);

    bool isSystemApplication() const { return isSystemApplication_; }
    bool isInternalApplication() const { return isInternalApplication_; }
    bool isCedarlineLinked() const { return isCedarlineLinked_; }
    bool isStatusBarLegacy() const { return isStatusBarLegacy_; }
    bool isWatchApp() const { return isWatchApp_; }
    bool isLaunchableDuringSetup() const { return isLaunchableDuringSetup_; }
    bool usesFramekeep() const { return usesFramekeep_; }
    bool disablesClassicMode() const { return disablesClassicMode_; }
    bool hasViewServiceEntitlement() const { return hasViewServiceEntitlement_; }
    // Never empty once parsed.
    const std::string& displayName() const { return parsedDisplayName_; }
    const std::string& carDisplayName() const { return carDisplayName_; }
    const FNValue& launchImageInfo() const { return declared().launchImageInfo; }
    // The base name of the bundle's legacy launch pictures: its launch image file, else "Default".
    std::string defaultLaunchImageBaseName() const;
    // A top-level file of a bundle that may be one of its legacy launch pictures.
    static bool isLaunchImageCandidateName(std::string_view name, std::string_view baseName);
    // Whether the read of the bundle found what launch images come from (a candidate picture in its
    // folder, or a manifest of pictures kept for the application), when the read listed the
    // bundle's folder; unknown for information taken from the cache. A first boot then lists no
    // bundle twice, and looks for the manifests on the reading threads.
    std::optional<bool> launchImageSourcesFoundByRead() const { return launchImageSourcesFoundByRead_; }
    const FNValue& urlTypes() const { return declared().urlTypes; }
    const std::shared_ptr<HTAppVisibilityPreferences>& iconVisibilityOverride() const { return iconVisibilityOverride_; }
    const std::optional<std::vector<std::string>>& tags() const { return declared().tags; }
    bool prefersSavedSnapshots() const { return prefersSavedSnapshots_; }
    bool behavesAsCaller() const { return behavesAsCaller_; }
    // The information lists "audio" among its background modes.
    bool supportsAudioBackgroundMode() const { return supportsAudioBackgroundMode_; }
    bool wantsLaunchWithoutPNG() const { return wantsLaunchWithoutPNG_; }
    bool wantsFullScreen() const { return wantsFullScreen_; }
    std::uint32_t supportedTypes() const { return supportedTypes_; }
    bool _supportsApplicationType(std::uint32_t type) const { return (supportedTypes_ & type) != 0; }
    std::int32_t defaultStatusBarStyle() const { return defaultStatusBarStyle_; }
    std::int32_t defaultWallpaperStyle() const { return defaultWallpaperStyle_; }
    bool canChangeWallpaperStyle() const { return canChangeWallpaperStyle_; }
    std::uint32_t ignoredStatusBarStyleOverrides() const { return ignoredStatusBarStyleOverrides_; }
    std::uint32_t networkUsageTypes() const { return networkUsageTypes_; }
    const FNValue& customLumenIconInfo() const { return declared().customLumenIconInfo; }
    // The icon class "HTIconClass" names, when one has that name.
    const std::optional<HTApplicationIconClass>& iconClass() const { return declared().iconClass; }
    bool isPlayhallEnabled() const { return isPlayhallEnabled_; }
    bool wasPlayhallEverEnabled() const { return wasPlayhallEverEnabled_; }
    // Null, never an empty dictionary.
    const FNValue& searchDomainLaunchInfo() const { return declared().searchDomainLaunchInfo; }
    bool isAppSuspendingUnsupported() const { return isAppSuspendingUnsupported_; }
    // It declares the "fetch" background mode ("PWBackgroundModes").
    bool supportsFetchBackgroundMode() const { return supportsFetchBackgroundMode_; }
    bool supportsRemoteNotificationBackgroundMode() const { return supportsRemoteNotificationBackgroundMode_; }
    // Whether "PWBackgroundModes" lists the mode.
    // Asked of every application at every start: the mode is not made a string.
    bool supportsBackgroundMode(std::string_view mode) const { return declared().backgroundModes.contains(mode); }
    bool requiresHiDPI() const { return requiresHiDPI_; }
    bool disablesScreenJail() const { return disablesScreenJail_; }
    bool isVaultwareEnabled() const { return isVaultwareEnabled_; }
    std::uint32_t autocastLaunchModes() const { return autocastLaunchModes_; }
    const std::optional<std::set<std::string>>& autocastProtocols() const { return declared().autocastProtocols; }
    std::int32_t defaultAutocastStatusBarStyle() const { return defaultAutocastStatusBarStyle_; }
    bool alwaysLaunchesSuspended() const { return alwaysLaunchesSuspended_; }
    bool requiresPasscodeIfLaunchedBeforeFirstUnlock() const { return requiresPasscodeIfLaunchedBeforeFirstUnlock_; }
    bool systemAppSupportsLocalNotifications() const { return systemAppSupportsLocalNotifications_; }
    // 0 for system applications, 1 otherwise.
    std::uint32_t uninstallCapability() const { return uninstallCapability_; }
    const FNValue& domainsToPreheat() const { return declared().domainsToPreheat; }

    // The store's metadata of the application, null when it has none that reads.
    FNValue _copyApplicationMetadata() const;

protected:
    // SHApplicationInfo
    void _parse(const FNValue& infoDictionary, const std::shared_ptr<FNBundle>& bundle) override;

private:
    void _reallyParse(const FNValue& info, const Environment& device);
    void parseTags(const FNValue& info, const Environment& device);
    void parseSupportedTypes(const FNValue& info, const Environment& device);
    void parseWallpaper(const FNValue& info);
    void parseAutocast(const FNValue& info);

    // What only some applications declare, held apart so that an application declaring none of
    // it (most of those installed) carries none of it.
    struct Declared {
        std::set<std::string, std::less<>> backgroundModes;
        FNValue launchImageInfo;
        FNValue urlTypes;
        std::optional<std::vector<std::string>> tags;
        FNValue customLumenIconInfo;
        std::optional<HTApplicationIconClass> iconClass;
        FNValue searchDomainLaunchInfo;
        std::optional<std::set<std::string>> autocastProtocols;
        FNValue domainsToPreheat;
    };
    const Declared& declared() const;
    // Made by the parse when it finds the first such thing.
    Declared& declaring();

    std::shared_ptr<Declared> declared_;
    bool isSystemApplication_ = false;
    bool isInternalApplication_ = false;
    bool isCedarlineLinked_ = false;
    bool isStatusBarLegacy_ = false;
    bool isWatchApp_ = false;
    bool isLaunchableDuringSetup_ = false;
    bool usesFramekeep_ = false;
    bool disablesClassicMode_ = false;
    bool hasViewServiceEntitlement_ = false;
    std::optional<bool> launchImageSourcesFoundByRead_;
    std::string parsedDisplayName_;
    std::string carDisplayName_;
    std::shared_ptr<HTAppVisibilityPreferences> iconVisibilityOverride_;
    bool prefersSavedSnapshots_ = false;
    bool behavesAsCaller_ = false;
    bool supportsAudioBackgroundMode_ = false;
    bool wantsLaunchWithoutPNG_ = false;
    bool wantsFullScreen_ = false;
    std::uint32_t supportedTypes_ = 0;
    std::int32_t defaultStatusBarStyle_ = -1;
    std::int32_t defaultWallpaperStyle_ = kHTApplicationDefaultWallpaperStyle;
    bool canChangeWallpaperStyle_ = false;
    std::uint32_t ignoredStatusBarStyleOverrides_ = 0;
    std::uint32_t networkUsageTypes_ = 0;
    bool isPlayhallEnabled_ = false;
    bool wasPlayhallEverEnabled_ = false;
    bool isAppSuspendingUnsupported_ = false;
    bool supportsFetchBackgroundMode_ = false;
    bool supportsRemoteNotificationBackgroundMode_ = false;
    bool requiresHiDPI_ = false;
    bool disablesScreenJail_ = false;
    bool isVaultwareEnabled_ = false;
    std::uint32_t autocastLaunchModes_ = 0;
    std::int32_t defaultAutocastStatusBarStyle_ = 0;
    bool alwaysLaunchesSuspended_ = false;
    bool requiresPasscodeIfLaunchedBeforeFirstUnlock_ = false;
    bool systemAppSupportsLocalNotifications_ = false;
    std::uint32_t uninstallCapability_ = 1;
};
