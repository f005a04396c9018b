#include "stagehand/SHApplicationInfo.h"

#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "groundwork/GWDescriptionBuilder.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// Identifiers are reverse-domain names; anything else would reach file names and notify names.
bool isUsableBundleIdentifier(const std::string& identifier)
{
    return !identifier.empty() && identifier.size() <= SHApplicationInfo::kMaximumBundleIdentifierLength &&
           std::all_of(identifier.begin(), identifier.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '.' || c == '-' || c == '_';
           });
}

SHApplicationType typeForValue(const FNValue& value)
{
    const std::string* name = value.asString();
    if (name && *name == "Internal")
        return SHApplicationTypeInternal;
    if (name && *name == "System")
        return SHApplicationTypeSystem;
    return SHApplicationTypeUser;
}

std::vector<long> versionComponents(const std::string& version)
{
    std::vector<long> components;
    const char* cursor = version.data();
    const char* end = cursor + version.size();
    while (cursor < end) {
        long component = 0;
        auto [next, error] = std::from_chars(cursor, end, component);
        if (error != std::errc())
            break;
        components.push_back(component);
        cursor = next < end && *next == '.' ? next + 1 : end;
    }
    return components;
}

std::int32_t statusBarStyleForValue(const FNValue& value)
{
    if (const std::string* name = value.asString()) {
        if (*name == "PWStatusBarStyleDefault")
            return 0;
        if (*name == "PWStatusBarStyleLightContent")
            return 1;
        return -1;
    }
    const std::optional<std::int64_t> number = value.asInteger();
    return number && *number >= 0 && *number < 1024 ? static_cast<std::int32_t>(*number) : -1;
}

bool supportsAllOrientations(const FNValue& value)
{
    const FNValue::Array* orientations = value.asArray();
    if (!orientations)
        return false;
    for (const char* name : {"PWInterfaceOrientationPortrait", "PWInterfaceOrientationPortraitUpsideDown",
                             "PWInterfaceOrientationLandscapeLeft", "PWInterfaceOrientationLandscapeRight"})
        if (std::find(orientations->begin(), orientations->end(), FNValue(name)) == orientations->end())
            return false;
    return true;
}

FNValue readEntitlements(const std::string& bundlePath)
{
    const std::string path = FNPathByAppendingComponent(bundlePath, kSHEntitlementsFileName);
    if (!FNFileManager::defaultManager()->fileExistsAtPath(path))
        return FNValue::dictionary();
    std::string error;
    std::optional<FNValue> entitlements = FNPropertyListSerialization::propertyListWithContentsOfFile(path, nullptr, &error);
    if (!entitlements || !entitlements->isDictionary()) {
        FNLog("Application library: the entitlements of %@ are not a dictionary; it has none (%@)", bundlePath, error);
        return FNValue::dictionary();
    }
    return *entitlements;
}

} // namespace

bool SHApplicationInfo::loadFromBundle(const std::shared_ptr<FNBundle>& bundle)
{
    if (!bundle)
        return false;
    const std::string& path = bundle->bundlePath();
    const std::string infoPath = FNPathByAppendingComponent(path, "Info.plist");
    const std::optional<FNFileAttributes> attributes = FNFileManager::defaultManager()->attributesOfItemAtPath(infoPath);
    if (attributes && attributes->size > kMaximumInfoFileSize) {
        FNLog("Application library: the information of %@ is too large (%llu bytes); it is left out", path,
              static_cast<unsigned long long>(attributes->size));
        return false;
    }
    const FNValue plain = bundle->infoDictionary();
    const std::string* identifier = plain[kFCBundleIdentifierKey].asString();
    if (!identifier || !isUsableBundleIdentifier(*identifier)) {
        FNLog("Application library: %@ has no bundle identifier it can use; it is left out", path);
        return false;
    }

    bundleIdentifier_ = *identifier;
    bundleURL_ = path;
    bundleContainerURL_ = FNPathByDeletingLastComponent(path);
    modificationDate_ = attributes ? attributes->modificationDate : FNDate();
    infoDictionary_ = plain;
    // Localized values replace the plain ones.
    if (const FNValue::Dictionary* entries = plain.asDictionary())
        for (const auto& [key, value] : *entries)
            if (FNValue localized = bundle->objectForInfoDictionaryKey(key); !localized.isNull())
                infoDictionary_.set(key, std::move(localized));
    type_ = typeForValue(plain[kSHApplicationTypeKey]);
    dataContainerURL_ = type_ == SHApplicationTypeUser ? "/home/Containers/Data/" + bundleIdentifier_ : std::string();
    entitlements_ = readEntitlements(path);
    if (const std::string* name = infoDictionary_[kFCBundleDisplayNameKey].asString(); name && !name->empty())
        displayName_ = *name;
    else if (const std::string* bundleName = infoDictionary_[kFCBundleNameKey].asString())
        displayName_ = *bundleName;
    bundleVersion_ = plain[kFCBundleVersionKey].stringValue();
    if (const std::string* sdk = plain[kSHBundleSDKVersionKey].asString())
        sdkVersion_ = *sdk;
    defaults_.statusBarStyle = statusBarStyleForValue(plain[kSHStatusBarStyleKey]);
    defaults_.statusBarHidden = plain["PWStatusBarHidden"].asBoolean().value_or(false);
    supportsAllInterfaceOrientations_ = supportsAllOrientations(plain[kSHSupportedInterfaceOrientationsKey]);

    _parse(infoDictionary_, bundle);
    return true;
}

bool SHApplicationInfo::builtOnOrAfterSDKVersion(const std::string& version) const
{
    if (!sdkVersion_)
        return true;
    return versionComponents(*sdkVersion_) >= versionComponents(version);
}

bool SHApplicationInfo::isSameInstallationAs(const SHApplicationInfo& other) const
{
    return bundleIdentifier_ == other.bundleIdentifier_ && bundleURL_ == other.bundleURL_ &&
           infoDictionary_ == other.infoDictionary_ && entitlements_ == other.entitlements_;
}

std::string SHApplicationInfo::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(bundleIdentifier_, "bundleIdentifier");
    builder->appendString(bundleURL_, "path");
    return builder->build();
}
