/*
 * Fills an application's record from its bundle and answers questions about SDK version, device
 * family and orientations. A load takes the information from disk or from contents read earlier,
 * insists on a usable bundle identifier, lays the localized values over the plain ones and passes
 * the merged dictionary to _parse. Identifier, type, versions and launch defaults come from the
 * plain dictionary, so a localization cannot change them; the display name and device family come
 * from the merged one. The record's own fields are written only after the identifier is accepted,
 * so a refused bundle leaves them untouched.
 */
#include "stagehand/SHApplicationInfo.h"

#include "stagehand/SHInterfaceOrientations.h"

#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "groundwork/GWDescriptionBuilder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <vector>

namespace {

// Names match exactly, including case. A missing value, one that is not a string and an unknown
// name all give a user application, the type that gets a data container.
SHApplicationType typeForValue(const FNValue& value)
{
    std::optional<std::string_view> name = value.asString();
    if (name && *name == "Internal")
        return SHApplicationTypeInternal;
    if (name && *name == "System")
        return SHApplicationTypeSystem;
    return SHApplicationTypeUser;
}

// Splits at dots into numbers, so that versions compare by value: "8.1.2" gives 8, 1, 2. Reading
// ends at the first thing that is not a number or does not fit a long: "8.1b3" gives 8, 1, and an
// empty text gives no components.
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

// Takes a style by name or by number; -1 stands for none that can be used. The range is checked
// before the cast to 32 bits: 1023 passes, 1024 gives -1.
std::int32_t statusBarStyleForValue(const FNValue& value)
{
    if (std::optional<std::string_view> name = value.asString()) {
        if (*name == "PWStatusBarStyleDefault")
            return 0;
        if (*name == "PWStatusBarStyleLightContent")
            return 1;
        return -1;
    }
    const std::optional<std::int64_t> number = value.asInteger();
    return number && *number >= 0 && *number < 1024 ? static_cast<std::int32_t>(*number) : -1;
}

// A bundle without the file has none; the bundle's listing tells, so nothing is opened for it.
// Logged notes whether a line said the file is no good.
FNValue readEntitlements(const FNBundle& bundle, bool& logged)
{
    if (!bundle.containsItemNamed(kSHEntitlementsFileName))
        return FNValue::dictionary();
    const std::string path = FNPathByAppendingComponent(bundle.bundlePath(), kSHEntitlementsFileName);
    std::string error;
    std::optional<FNValue> entitlements = FNPropertyListSerialization::propertyListWithContentsOfFile(path, nullptr, &error);
    // Unlike an unreadable information file, bad entitlements do not refuse the bundle: it loads
    // with an empty dictionary.
    if (!entitlements || !entitlements->isDictionary()) {
        FNLog("Application library: the entitlements of %@ are not a dictionary; it has none (%@)", bundle.bundlePath(),
              error);
        logged = true;
        return FNValue::dictionary();
    }
    return *entitlements;
}

// Cuts every string longer than the bound to it, on a character boundary, so no name from a bundle
// costs the shell more than a name should; answers how many were cut.
std::size_t cutLongStrings(FNValue& value)
{
    constexpr std::size_t limit = SHApplicationInfo::kMaximumInfoStringLength;
    if (std::optional<std::string_view> text = value.asString()) {
        if (text->size() <= limit)
            return 0;
        // Steps back while the first byte to be dropped is a UTF-8 continuation byte (binary
        // 10xxxxxx). If a two-byte character starts at limit - 1, the byte at limit is its second,
        // so end moves to limit - 1 and the whole character goes. The index is in range because
        // the text is longer than the limit.
        std::size_t end = limit;
        while (end > 0 && (static_cast<unsigned char>((*text)[end]) & 0xc0) == 0x80)
            --end;
        value = FNValue(text->substr(0, end));
        return 1;
    }
    // Goes down through nested arrays and dictionaries and adds up the cuts. Only a dictionary's
    // values are cut; its keys stay as they are.
    std::size_t cut = 0;
    if (value.isArray())
        for (FNValue& element : value.mutableArray())
            cut += cutLongStrings(element);
    else if (value.isDictionary())
        for (auto& entry : value.mutableDictionary())
            cut += cutLongStrings(entry.second);
    return cut;
}

} // namespace

// Accepts "com.example.clock" and also a name without dots; refuses ".com", "com." and
// "com..clock". An accepted identifier holds no slash and is never "..", so it stays a single
// folder name when the data container's path is built from it.
bool SHIsValidBundleIdentifier(std::string_view identifier)
{
    if (identifier.empty() || identifier.size() > SHApplicationInfo::kMaximumBundleIdentifierLength)
        return false;
    if (identifier.front() == '.' || identifier.back() == '.')
        return false;
    // ASCII letters and digits, as the "C" locale the shell runs in classifies them, without a
    // call into the locale for every byte of every identifier a load checks; one pass also finds
    // two dots in a row.
    static constexpr std::array<bool, 256> allowed = [] {
        // Entries from 128 up stay false, so every byte of a non-ASCII character is refused.
        std::array<bool, 256> table{};
        for (unsigned char c = 0; c < 128; ++c)
            table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_';
        return table;
    }();
    // Starts at a value that is no dot, so the first character is never taken for the second of a
    // pair.
    unsigned char previous = 0;
    for (const unsigned char c : identifier) {
        if (!allowed[c] || (c == '.' && previous == '.'))
            return false;
        previous = c;
    }
    return true;
}

bool SHApplicationInfo::loadFromBundle(const std::shared_ptr<FNBundle>& bundle, const std::shared_ptr<SHApplicationLoad>& load)
{
    return loadFromBundleContents(bundle, load, nullptr, nullptr);
}

bool SHApplicationInfo::loadFromBundleContents(const std::shared_ptr<FNBundle>& bundle,
                                               const std::shared_ptr<SHApplicationLoad>& load,
                                               const SHBundleContents* known, SHBundleContents* read)
{
    if (!bundle)
        return false;
    const std::string& path = bundle->bundlePath();
    std::size_t cut = 0;
    FNDate modificationDate;
    FNValue information;
    struct stat informationStatus {};
    if (known) {
        information = known->information;
        modificationDate = known->modificationDate;
    } else {
        const std::string infoPath = FNPathByAppendingComponent(path, "Info.plist");
        // Read at once, with no look at the file first: the one open follows a link only to a file inside
        // the device (one leading outside is refused and logged there), and the limit holds for what is
        // read, wherever such a link leads.
        std::string error;
        const std::optional<FNData> data = FNDataWithContentsOfFile(infoPath, &error, kMaximumInfoFileSize, &informationStatus);
        // The reason is taken from errno straight away, because logging could overwrite it.
        if (!data) {
            // Missing, a link that leads outside, to itself or nowhere, or no file: nothing it can reach.
            const int number = errno;
            // Chooses only the wording of the log line; the bundle is left out either way.
            if (number == ENOENT || number == EXDEV || number == ELOOP || number == EISDIR || number == ENOTDIR)
                FNLog("Application library: %@ has no information file it can reach; it is left out", path);
            else
                FNLog("Application library: the information of %@ cannot be read; it is left out (%@)", path, error);
            return false;
        }
        std::optional<FNValue> parsed = FNPropertyListSerialization::propertyListWithData(*data, nullptr, &error);
        if (!parsed || !parsed->isDictionary()) {
            FNLog("Application library: the information of %@ is not a dictionary; it is left out (%@)", path,
                  parsed ? std::string("it holds no dictionary") : error);
            return false;
        }
        information = std::move(*parsed);
        // Cut before any value is used, so the identifier check and the record see the shortened
        // strings. Contents given as known are not cut again.
        cut = cutLongStrings(information);
        // Joins seconds and nanoseconds into one fraction: 100 s and 250000000 ns give 100.25.
        modificationDate = FNDate::withTimeIntervalSince1970(static_cast<double>(informationStatus.st_mtim.tv_sec) +
                                                             informationStatus.st_mtim.tv_nsec / 1e9);
    }
    // Kept apart from infoDictionary_, which the localized values change further down.
    const FNValue plain = std::move(information);
    bundle->setInfoDictionary(plain);
    std::optional<std::string_view> identifier = plain[kFCBundleIdentifierKey].asString();
    if (!identifier || !SHIsValidBundleIdentifier(*identifier)) {
        FNLog("Application library: %@ has no bundle identifier it can use; it is left out", path);
        return false;
    }
    bundleIdentifier_ = *identifier;
    bundleURL_ = path;
    bundleContainerURL_ = FNPathByDeletingLastComponent(path);
    modificationDate_ = modificationDate;
    infoDictionary_ = plain;
    // Localized values replace the plain ones; keys only the localization gives are added.
    FNValue localized;
    // Remembers whether this load logged a complaint about long strings or entitlements; its
    // opposite is handed back in read.
    bool logged = cut > 0;
    if (known) {
        localized = known->localized;
        entitlements_ = known->entitlements;
    } else {
        localized = bundle->localizedInfoDictionary();
        // Adds to the count from the plain information, so one log line covers both: 2 cut there
        // and 1 here are reported as 3.
        cut += cutLongStrings(localized);
        if (cut)
            FNLog("Application library: %@ has %zu strings longer than %zu bytes; they are cut to that length", path, cut,
                  kMaximumInfoStringLength);
        logged = logged || cut > 0;
        entitlements_ = readEntitlements(*bundle, logged);
    }
    // Holds the plain and localized values separately, before they are merged, so a later load can
    // repeat the merge. The file's status is filled in only when Info.plist is listed as a regular
    // file, and stays empty for a link.
    if (read) {
        *read = SHBundleContents{plain, localized, entitlements_, modificationDate, !logged, std::nullopt, std::nullopt};
        // The listing made for the localizations tells whether the information read was a link.
        if (bundle->listedTypeOfItemNamed("Info.plist") == FNFileType::Regular)
            read->informationStatus = informationStatus;
        read->folderStatus = bundle->listedFolderStatus();
    }
    if (const FNValue::Dictionary* entries = localized.asDictionary())
        for (const auto& [key, value] : *entries)
            infoDictionary_.set(key, value);
    type_ = typeForValue(plain[kSHApplicationTypeKey]);
    // A user application "com.example.clock" gets "/home/Containers/Data/com.example.clock"; the
    // other types get an empty path.
    dataContainerURL_ = type_ == SHApplicationTypeUser ? "/home/Containers/Data/" + bundleIdentifier_ : std::string();
    // An empty display name counts as missing and falls back to the bundle name. If neither is a
    // string, displayName_ keeps the value it had.
    if (std::optional<std::string_view> name = infoDictionary_[kFCBundleDisplayNameKey].asString(); name && !name->empty())
        displayName_ = *name;
    else if (std::optional<std::string_view> bundleName = infoDictionary_[kFCBundleNameKey].asString())
        displayName_ = *bundleName;
    bundleVersion_ = plain[kFCBundleVersionKey].stringValue();
    if (std::optional<std::string_view> sdk = plain[kSHBundleSDKVersionKey].asString())
        sdkVersion_ = *sdk;
    defaults_.statusBarStyle = statusBarStyleForValue(plain[kSHStatusBarStyleKey]);
    defaults_.statusBarHidden = plain["PWStatusBarHidden"].asBoolean().value_or(false);
    if (std::optional<std::string_view> file = plain["PWLaunchImageFile"].asString(); file && file->size() <= kMaximumInfoStringLength)
        defaults_.launchImageFile = *file;
    // A bundle that names no known orientation counts as portrait only.
    supportsAllInterfaceOrientations_ = SHSupportedInterfaceOrientationsOfInfo(plain) == kSHAllInterfaceOrientations;

    // Set just for the length of _parse, which can reach the load through it, and cleared
    // afterwards.
    currentLoad_ = load;
    _parse(infoDictionary_, bundle);
    currentLoad_ = nullptr;
    return true;
}

// The declaration may be one value or an array in which any match is enough. Text must match
// exactly: "2" names family 2, "02" does not. An empty array supports no family, while a missing
// declaration means family 1 alone.
bool SHApplicationInfo::supportsDeviceFamily(int family) const
{
    const FNValue& declared = infoDictionary_["PWDeviceFamily"];
    // A family is a whole number, written as a number or as its text.
    const auto names = [family](const FNValue& value) {
        if (std::optional<std::string_view> text = value.asString())
            return *text == std::to_string(family);
        const std::optional<double> number = value.asReal();
        return number && *number == double(family);
    };
    if (const FNValue::Array* items = declared.asArray())
        return std::any_of(items->begin(), items->end(), names);
    if (declared.isString() || declared.isNumber())
        return names(declared);
    return family == 1;
}

// An application that names no SDK version counts as new enough. The components compare as numbers
// from the left, so "10.0" is after "9.3", which a comparison of the texts would get wrong.
bool SHApplicationInfo::builtOnOrAfterSDKVersion(const std::string& version) const
{
    if (!sdkVersion_)
        return true;
    return versionComponents(*sdkVersion_) >= versionComponents(version);
}

// Compares the merged information, so a changed localization makes a different installation. The
// modification date takes no part.
bool SHApplicationInfo::isSameInstallationAs(const SHApplicationInfo& other) const
{
    return bundleIdentifier_ == other.bundleIdentifier_ && bundleURL_ == other.bundleURL_ &&
           infoDictionary_ == other.infoDictionary_ && entitlements_ == other.entitlements_ &&
           sequenceNumber_ == other.sequenceNumber_;
}

std::string SHApplicationInfo::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(bundleIdentifier_, "bundleIdentifier");
    builder->appendString(bundleURL_, "path");
    return builder->build();
}

namespace {

// The toolkit's orientation names, by orientation (1 portrait, 2 upside down, 3 and 4 landscape).
int orientationNamed(const FNValue& value)
{
    static constexpr const char* kNames[] = {"PWInterfaceOrientationPortrait", "PWInterfaceOrientationPortraitUpsideDown",
                                             "PWInterfaceOrientationLandscapeRight", "PWInterfaceOrientationLandscapeLeft"};
    // Stays empty for a value that is not a string, which ends the loop at once. The answer 0
    // means unknown, and both callers test for it.
    const std::optional<std::string_view> name = value.asString();
    for (int orientation = 1; name && orientation <= 4; ++orientation)
        if (*name == kNames[orientation - 1])
            return orientation;
    return 0;
}

} // namespace

// Sets one bit per orientation, at the position of its number: portrait (1) and landscape right
// (3) give 2 + 8 = 10. Unknown names are skipped and repeated ones change nothing. An empty mask
// becomes 2, portrait alone, so the answer is never 0.
std::uint32_t SHSupportedInterfaceOrientationsOfInfo(const FNValue& infoDictionary)
{
    std::uint32_t mask = 0;
    if (const FNValue::Array* names = infoDictionary[kSHSupportedInterfaceOrientationsKey].asArray())
        for (const FNValue& name : *names)
            if (const int orientation = orientationNamed(name))
                mask |= 1u << orientation;
    return mask ? mask : 1u << 1;
}

// Answers the orientation's number, not a mask bit: landscape left is 4 here but 16 in the mask
// above. A missing or unknown name gives portrait.
int SHLaunchInterfaceOrientationOfInfo(const FNValue& infoDictionary)
{
    const int orientation = orientationNamed(infoDictionary[kSHInterfaceOrientationKey]);
    return orientation ? orientation : 1;
}
