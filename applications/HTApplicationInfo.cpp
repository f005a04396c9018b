#include "applications/HTApplicationInfo.h"

#include "applications/HTAppVisibilityPreferences.h"
#include "core/HTPlatformController.h"
#include "deviceproperties/DQQuestionUpdates.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "stagehand/SHApplicationLoad.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <mutex>

namespace {

std::mutex environmentMutex;
std::optional<HTApplicationInfo::Environment> testEnvironment;
// The device's environment as last worked out, and the generation of the answers it was worked out for.
std::optional<HTApplicationInfo::Environment> deviceEnvironment;
std::uint64_t deviceEnvironmentGeneration = 0;
const FNProcessStateReset kResetEnvironment([] {
    std::lock_guard lock(environmentMutex);
    testEnvironment.reset();
    deviceEnvironment.reset();
});

// The keys the parse reads from the information.
constexpr std::string_view kInformationKeyNames[] = {
    "RZWristwareApp", "HTIsLaunchableDuringSetup", "FCBundleDisplayName#Car", "FKLaunchStoryboardName",
    "FKLaunchStoryboards", "_PWDisableClassicMode", "PWLaunchImages", "FCBundleURLTypes",
    "HTIconVisibilitySetByAppPreference", "HTIconVisibilityDefaultVisible", "HTPrefersSavedSnapshots",
    "HTBehavesAsCaller", "PWBackgroundModes", "HTWantsLiveResume", "PWRequiresFullScreen", "HTUsesNetwork",
    "PWRequiresPersistentWiFi", "HTIconClass", "HTLumenIcons", "LMSearchDomainLaunchInfo",
    "PWApplicationSuspendingUnsupported", "PWRequiredDeviceCapabilities", "PWApplicationShouldDisableScreenJail",
    "HTLaunchSuspendedAlways", "HTRequiresPasscodeBeforeFirstUnlock", "HTDomainsToPreheat",
    "HTAppUsesLocalNotifications"};
constexpr std::size_t kInformationKeyCount = std::size(kInformationKeyNames);
constexpr std::size_t kLongestInformationKey =
    std::max_element(std::begin(kInformationKeyNames), std::end(kInformationKeyNames), [](auto a, auto b) {
        return a.size() < b.size();
    })->size();

// The names' places in order of their lengths, and where those of each length begin.
struct InformationKeysByLength {
    std::array<std::size_t, kInformationKeyCount> places{};
    std::array<std::size_t, kLongestInformationKey + 2> starts{};
};
constexpr InformationKeysByLength kInformationKeysByLength = [] {
    InformationKeysByLength table;
    for (std::string_view name : kInformationKeyNames)
        ++table.starts[name.size() + 1];
    for (std::size_t length = 1; length < table.starts.size(); ++length)
        table.starts[length] += table.starts[length - 1];
    std::array<std::size_t, kLongestInformationKey + 2> next = table.starts;
    for (std::size_t index = 0; index < kInformationKeyCount; ++index)
        table.places[next[kInformationKeyNames[index].size()]++] = index;
    return table;
}();

// Those keys, all found in one pass over the information rather than each by a search of its own:
// most applications' information holds a handful of keys, and the parse asks for some thirty. A key
// is named as in the information, and its place is found when compiled. The values stay in the
// information, which outlives the parse.
class InformationKeys {
public:
    struct Key {
        consteval Key(const char* name) : index(indexOf(name)) {}
        std::size_t index;
    };

    explicit InformationKeys(const FNValue& info)
    {
        const auto& [places, starts] = kInformationKeysByLength;
        if (const FNValue::Dictionary* entries = info.asDictionary())
            for (const auto& [key, value] : *entries) {
                if (key.size() > kLongestInformationKey)
                    continue;
                // Only the names as long as the key are compared with it.
                for (std::size_t at = starts[key.size()]; at < starts[key.size() + 1]; ++at)
                    if (kInformationKeyNames[places[at]] == key) {
                        values_[places[at]] = &value;
                        break;
                    }
            }
    }

    const FNValue& operator[](Key key) const
    {
        static const FNValue none;
        return values_[key.index] ? *values_[key.index] : none;
    }
    bool contains(Key key) const { return values_[key.index] != nullptr; }

private:
    static consteval std::size_t indexOf(std::string_view name)
    {
        for (std::size_t index = 0; index < kInformationKeyCount; ++index)
            if (kInformationKeyNames[index] == name)
                return index;
        throw "the parse does not read this key";
    }

    std::array<const FNValue*, kInformationKeyCount> values_{};
};

// A key read as a bool: the boolean reading, absent (or not a boolean) reads as false.
bool boolForKey(const FNValue& dictionary, std::string_view key)
{
    return dictionary[key].boolValue(false);
}

bool boolForKey(const InformationKeys& information, InformationKeys::Key key)
{
    return information[key].boolValue(false);
}

// A value taken as an array or dictionary: the value only when it is of that kind, else null.
FNValue arrayValue(const FNValue& value)
{
    return value.isArray() ? value : FNValue();
}

FNValue dictionaryValue(const FNValue& value)
{
    return value.isDictionary() ? value : FNValue();
}

bool isTrueNumber(const FNValue& value)
{
    return value.isNumber() && value.boolValue(false);
}

// Toolkit background styles by name, then the wallpaper style each asks for.
std::int32_t wallpaperStyleForBackgroundStyleName(const std::string& name)
{
    static const char* const names[] = {"PWBackgroundStyleDefault",     "PWBackgroundStyleTransparent",
                                        "PWBackgroundStyleLightBlur",   "PWBackgroundStyleDarkBlur",
                                        "PWBackgroundStyleDarkTranslucent", "PWBackgroundStyleExtraDarkBlur",
                                        "PWBackgroundStyleUltraLightBlur"};
    static const std::int32_t wallpaperStyles[] = {1, 0, 9, 12, 14, 19, 13};
    for (std::size_t style = 0; style < std::size(names); ++style)
        if (name == names[style])
            return wallpaperStyles[style];
    return 1;
}

std::int32_t statusBarStyleForString(const std::string& name)
{
    if (name == "PWStatusBarStyleDefault")
        return 0;
    if (name == "PWStatusBarStyleLightContent")
        return 1;
    return -1;
}

std::uint32_t statusBarStyleOverridesForArray(const FNValue& array)
{
    std::uint32_t overrides = 0;
    if (const FNValue::Array* items = array.asArray())
        for (const FNValue& item : *items)
            if (auto bit = item.asInteger(); bit && *bit >= 0 && *bit < 32)
                overrides |= 1u << *bit;
    return overrides;
}

} // namespace

HTApplicationInfo::Environment HTApplicationInfo::currentEnvironment()
{
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(environmentMutex);
        if (testEnvironment)
            return *testEnvironment;
        generation = DQAnswersGeneration();
        if (deviceEnvironment && deviceEnvironmentGeneration == generation)
            return *deviceEnvironment;
    }
    auto platform = HTPlatformController::sharedInstance();
    Environment environment;
    environment.isTablet = platform->deviceClass() == std::optional<std::string>("tablet");
    environment.isMosaicDevice = platform->isMosaicDevice();
    environment.allowsVisibilityOverrides =
        platform->isInternalInstall() || platform->isCarrierInstall() || platform->isDeveloperInstall();
    environment.defaultIconStateDisplayIdentifiers =
        std::shared_ptr<const std::vector<std::string>>(platform, &platform->defaultIconStateDisplayIdentifiers());
    std::lock_guard lock(environmentMutex);
    deviceEnvironment = environment;
    deviceEnvironmentGeneration = generation;
    return environment;
}

const std::vector<std::string>& HTApplicationInfo::Environment::defaultIdentifiers() const
{
    static const std::vector<std::string> none;
    return defaultIconStateDisplayIdentifiers ? *defaultIconStateDisplayIdentifiers : none;
}

void HTApplicationInfo::setEnvironmentForTesting(std::optional<Environment> environment)
{
    std::lock_guard lock(environmentMutex);
    testEnvironment = std::move(environment);
}

const HTApplicationInfo::Declared& HTApplicationInfo::declared() const
{
    static const Declared none;
    return declared_ ? *declared_ : none;
}

HTApplicationInfo::Declared& HTApplicationInfo::declaring()
{
    if (!declared_)
        declared_ = std::make_shared<Declared>();
    return *declared_;
}

void HTApplicationInfo::_parse(const FNValue& infoDictionary, const std::shared_ptr<FNBundle>& bundle)
{
    _reallyParse(infoDictionary, currentEnvironment());
    const std::string baseName = defaultLaunchImageBaseName();
    const std::optional<bool> pictures =
        bundle ? bundle->listedItemMatches([&](std::string_view name) { return isLaunchImageCandidateName(name, baseName); })
               : std::nullopt;
    if (!pictures)
        return;
    launchImageSourcesFoundByRead_ = *pictures || [this] {
        // A load lists the applications' snapshot folders once: on a first boot most have none.
        const std::string snapshots = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier(bundleIdentifier());
        const std::shared_ptr<SHApplicationLoad>& load = currentLoad();
        if (load && !load->folderMayHoldName(FNPathByDeletingLastComponent(snapshots), FNLastPathComponent(snapshots)))
            return false;
        return FNFileManager::defaultManager()->fileExistsAtPath(
            FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(bundleIdentifier()));
    }();
}

std::string HTApplicationInfo::defaultLaunchImageBaseName() const
{
    if (auto file = FKApplicationSnapshotManifest::normalizeSnapshotName(defaults().launchImageFile))
        return *file;
    return "Default";
}

bool HTApplicationInfo::isLaunchImageCandidateName(std::string_view name, std::string_view baseName)
{
    if (!name.starts_with(baseName))
        return false;
    std::string extension = FNPathExtension(name);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return extension == "png";
}

void HTApplicationInfo::_reallyParse(const FNValue& info, const Environment& device)
{
    const FNValue& entitlements = this->entitlements();
    const InformationKeys keys(info);
    isInternalApplication_ = type() == SHApplicationTypeInternal;
    isSystemApplication_ = type() < SHApplicationTypeUser;
    isCedarlineLinked_ = builtOnOrAfterSDKVersion("9.0");
    isWatchApp_ = boolForKey(keys, "RZWristwareApp");
    isLaunchableDuringSetup_ = boolForKey(keys, "HTIsLaunchableDuringSetup");

    parsedDisplayName_ = SHApplicationInfo::displayName();
    if (parsedDisplayName_.empty()) {
        if (!isSystemApplication_)
            FNLog("Can't get localized named for '%@'; bundle path: %@", description(), bundleURL());
        const std::string last = bundleURL().substr(bundleURL().find_last_of('/') + 1);
        parsedDisplayName_ = last.substr(0, last.rfind('.'));
    }
    std::optional<std::string_view> carName = keys["FCBundleDisplayName#Car"].asString();
    carDisplayName_ = carName ? *carName : parsedDisplayName_;

    usesFramekeep_ = keys.contains("FKLaunchStoryboardName") || keys.contains("FKLaunchStoryboards");
    disablesClassicMode_ = keys.contains("_PWDisableClassicMode");
    hasViewServiceEntitlement_ = entitlements.contains("com.varnel.Paneworks.vends-view-services");
    isStatusBarLegacy_ = !builtOnOrAfterSDKVersion("7.0");
    if (FNValue images = arrayValue(keys["PWLaunchImages"]); !images.isNull())
        declaring().launchImageInfo = std::move(images);
    if (FNValue types = arrayValue(keys["FCBundleURLTypes"]); !types.isNull())
        declaring().urlTypes = std::move(types);

    if ((device.allowsVisibilityOverrides || boolForKey(entitlements, "com.varnel.hearth.allowIconVisibilityChanges")) &&
        boolForKey(keys, "HTIconVisibilitySetByAppPreference"))
        iconVisibilityOverride_ = std::make_shared<HTAppVisibilityPreferences>(
            boolForKey(keys, "HTIconVisibilityDefaultVisible"), bundleIdentifier());
    parseTags(info, device);

    prefersSavedSnapshots_ = isSystemApplication_ && boolForKey(keys, "HTPrefersSavedSnapshots");
    behavesAsCaller_ = boolForKey(keys, "HTBehavesAsCaller");
    supportsAudioBackgroundMode_ = supportsFetchBackgroundMode_ = supportsRemoteNotificationBackgroundMode_ = false;
    if (const auto* modes = arrayValue(keys["PWBackgroundModes"]).asArray()) {
        for (const FNValue& mode : *modes)
            if (mode.asString())
                declaring().backgroundModes.insert(mode.stringValue());
        auto lists = [modes](const char* wanted) {
            return std::any_of(modes->begin(), modes->end(), [wanted](const FNValue& mode) { return mode.stringValue() == wanted; });
        };
        supportsAudioBackgroundMode_ = lists("audio");
        supportsFetchBackgroundMode_ = lists("fetch");
        supportsRemoteNotificationBackgroundMode_ = lists("remote-notification");
    }
    wantsLaunchWithoutPNG_ = boolForKey(keys, "HTWantsLiveResume");
    parseSupportedTypes(info, device);

    defaultStatusBarStyle_ = defaults().statusBarStyle;
    if (defaultStatusBarStyle_ == 1 && device.isTablet && !isSystemApplication_)
        defaultStatusBarStyle_ = 2;

    wantsFullScreen_ = true;
    if (!boolForKey(keys, "PWRequiresFullScreen") && _supportsApplicationType(HTApplicationTypeTablet) &&
        device.isMosaicDevice && isCedarlineLinked_)
        wantsFullScreen_ = !supportsAllInterfaceOrientations() || !usesFramekeep_;

    parseWallpaper(info);

    if (const FNValue& usage = keys["HTUsesNetwork"]; usage.isNumber())
        networkUsageTypes_ = static_cast<std::uint32_t>(usage.unsignedIntegerValue());
    if (boolForKey(keys, "PWRequiresPersistentWiFi"))
        networkUsageTypes_ |= 2;

    if (const auto name = keys["HTIconClass"].asString()) {
        if (std::optional<HTApplicationIconClass> named = HTApplicationIconClass::named(std::string(*name)))
            declaring().iconClass = std::move(named);
        else
            FNLog("Unable to locate class for HTIconClass key %@ for %@", FNLogQuoted(*name), bundleIdentifier());
    }
    if (FNValue icons = dictionaryValue(keys["HTLumenIcons"]); !icons.isNull())
        declaring().customLumenIconInfo = std::move(icons);
    if (!isSystemApplication_) {
        const FNValue metadata = _copyApplicationMetadata();
        if (const FNValue& enabled = metadata["playhallEnabled"]; enabled.isNumber())
            isPlayhallEnabled_ = enabled.boolValue();
        if (const FNValue& ever = metadata["playhallEverEnabled"]; ever.isNumber())
            wasPlayhallEverEnabled_ = ever.boolValue();
    }
    if (FNValue search = dictionaryValue(keys["LMSearchDomainLaunchInfo"]); search.count() > 0)
        declaring().searchDomainLaunchInfo = std::move(search);
    isAppSuspendingUnsupported_ = boolForKey(keys, "PWApplicationSuspendingUnsupported");
    if (const FNValue& capabilities = keys["PWRequiredDeviceCapabilities"]; const FNValue::Array* items = capabilities.asArray())
        requiresHiDPI_ = std::find(items->begin(), items->end(), FNValue("hidpi")) != items->end();
    else if (capabilities.isDictionary())
        requiresHiDPI_ = boolForKey(capabilities, "hidpi");
    disablesScreenJail_ = boolForKey(keys, "PWApplicationShouldDisableScreenJail");
    if (const FNValue::Array* vault = entitlements["com.varnel.developer.skyvault-services"].asArray())
        isVaultwareEnabled_ = std::find(vault->begin(), vault->end(), FNValue("Vaultware")) != vault->end();

    parseAutocast(info);

    if (isSystemApplication_) {
        alwaysLaunchesSuspended_ = boolForKey(keys, "HTLaunchSuspendedAlways");
        requiresPasscodeIfLaunchedBeforeFirstUnlock_ = boolForKey(keys, "HTRequiresPasscodeBeforeFirstUnlock");
        if (FNValue domains = arrayValue(keys["HTDomainsToPreheat"]); !domains.isNull())
            declaring().domainsToPreheat = std::move(domains);
    }
    systemAppSupportsLocalNotifications_ = boolForKey(keys, "HTAppUsesLocalNotifications");
    uninstallCapability_ = isSystemApplication_ ? 0 : 1;
}

void HTApplicationInfo::parseTags(const FNValue& info, const Environment& device)
{
    std::optional<std::string> implied;
    if (!iconVisibilityOverride_) {
        const auto& defaults = device.defaultIdentifiers();
        if (isInternalApplication_)
            implied = "HTInternalAppTag";
        else if (isSystemApplication_ && std::find(defaults.begin(), defaults.end(), bundleIdentifier()) == defaults.end())
            implied = "HTNonDefaultSystemAppTag";
    }
    FNValue declared;
    if (isSystemApplication_ || bundleIdentifier().starts_with("com.varnel."))
        declared = arrayValue(info["HTAppTags"]);
    std::vector<std::string> tags;
    if (implied)
        tags.push_back(*implied);
    if (const FNValue::Array* items = declared.asArray())
        for (const FNValue& item : *items) {
            if (std::optional<std::string_view> tag = item.asString())
                tags.emplace_back(*tag);
            else
                FNLog("Ignoring non-string HTAppTags key: %@", item);
        }
    if (!tags.empty())
        declaring().tags = std::move(tags);
}

void HTApplicationInfo::parseSupportedTypes(const FNValue& info, const Environment& device)
{
    std::uint32_t types = HTApplicationTypePhone;
    if (device.isTablet) {
        for (const char* key : {"PWDeviceFamily", "DeviceFamily", "ProductType"}) {
            const FNValue& family = info[key];
            if (family.isNull())
                continue;
            // A number's text: a real with a whole value reads as that integer ("2.0" is "2").
            const auto text = [](const FNValue& value) {
                if (std::optional<std::string_view> string = value.asString())
                    return std::string(*string);
                if (value.isBoolean())
                    return std::string(value.boolValue(false) ? "1" : "0");
                const std::optional<double> number = value.asReal();
                if (!number || !std::isfinite(*number) || std::trunc(*number) != *number || std::fabs(*number) > 1e15)
                    return std::string();
                return std::to_string(static_cast<long long>(*number));
            };
            if (const FNValue::Array* items = family.asArray()) {
                types = 0;
                for (const FNValue& item : *items)
                    types |= text(item) == "2" ? HTApplicationTypeTablet : text(item) == "1" ? HTApplicationTypePhone : 0;
            } else if (family.isString() || family.isNumber()) {
                types = text(family) == "2" ? HTApplicationTypeTablet : HTApplicationTypePhone;
            }
            break;
        }
    }
    supportedTypes_ |= types;
}

void HTApplicationInfo::parseWallpaper(const FNValue& info)
{
    if (!isTrueNumber(entitlements()["com.varnel.hearth.appbackgroundstyle"]) && !isSystemApplication_)
        return;
    if (std::optional<std::string_view> style = info["PWBackgroundStyle"].asString()) {
        defaultWallpaperStyle_ = wallpaperStyleForBackgroundStyleName(std::string(*style));
        canChangeWallpaperStyle_ = true;
    } else if (const FNValue& opaque = info["PWApplicationIsOpaque"]; opaque.isNumber() && !opaque.boolValue()) {
        defaultWallpaperStyle_ = 0;
        canChangeWallpaperStyle_ = true;
    }
    if (isSystemApplication_)
        ignoredStatusBarStyleOverrides_ =
            statusBarStyleOverridesForArray(arrayValue(info["PWStatusBarStyleIgnoredOverrides"]));
}

void HTApplicationInfo::parseAutocast(const FNValue& info)
{
    const FNValue& entitlements = this->entitlements();
    if (const FNValue::Array* declared = entitlements["com.varnel.developer.autocast-protocols"].asArray()) {
        std::set<std::string> protocols;
        for (const FNValue& item : *declared) {
            if (std::optional<std::string_view> protocol = item.asString())
                protocols.emplace(*protocol);
            else
                FNLog("[%@] skipping auriga app protocol that isn't of type string: '%@'", bundleIdentifier(), item);
        }
        if (!protocols.empty()) {
            autocastLaunchModes_ |= HTAutocastLaunchModeProtocols;
            declaring().autocastProtocols = std::move(protocols);
        }
    }
    if (boolForKey(entitlements, "com.varnel.developer.playable-content"))
        autocastLaunchModes_ |= HTAutocastLaunchModePlayableContent;
    if (const FNValue& capable = entitlements["HTAurigaCapable"]; capable.isNumber() && !declared().autocastProtocols && capable.boolValue()) {
        const FNValue modes = arrayValue(info["HTAurigaLaunchModes"]);
        if (const FNValue::Array* items = modes.asArray())
            for (const FNValue& item : *items)
                autocastLaunchModes_ |= item == FNValue("Default")        ? HTAutocastLaunchModeDefault
                                        : item == FNValue("Vesper")       ? HTAutocastLaunchModeVesper
                                        : item == FNValue("GeoSupported") ? HTAutocastLaunchModeGeoSupported
                                                                          : 0;
        else if (autocastLaunchModes_ == 0)
            autocastLaunchModes_ = HTAutocastLaunchModeDefault;
    }
    if (!(autocastLaunchModes_ &
          (HTAutocastLaunchModeDefault | HTAutocastLaunchModeProtocols | HTAutocastLaunchModeGeoSupported)))
        return;
    if (std::optional<std::string_view> style = info["PWCarDisplayStatusBarStyle"].asString()) {
        const std::int32_t converted = statusBarStyleForString(std::string(*style));
        defaultAutocastStatusBarStyle_ = converted == -1 ? 400 : converted;
    } else {
        defaultAutocastStatusBarStyle_ = isTrueNumber(info["HTAurigaStatusBarIsTranslucent"]) ? 401 : 400;
    }
}

FNValue HTApplicationInfo::_copyApplicationMetadata() const
{
    constexpr std::string_view name = "MelodeonMetadata.plist";
    // Applications of one folder share its metadata file; a load reads it once for all of them.
    if (const auto& load = currentLoad())
        return load->sharedDictionaryInFolder(bundleContainerURL(), name);
    const std::string path = FNPathByAppendingComponent(bundleContainerURL(), name);
    if (!FNFileManager::defaultManager()->fileExistsAtPath(path))
        return FNValue();
    std::optional<FNValue> metadata = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
    return metadata && metadata->isDictionary() ? *metadata : FNValue();
}
