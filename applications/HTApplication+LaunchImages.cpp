#include "applications/HTApplication.h"

#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNRunLoop.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKSnapshotDataProvider.h"
#include "framekeep/FKStatusBarSettings.h"
#include "hearthfoundation/HTFCommon.h"
#include "keelson/KLSApplicationDataStore.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>

namespace {

const FNValue::Array& launchImageArrayItems(const FNValue& value)
{
    static const FNValue::Array none;
    const auto* items = value.asArray();
    return items ? *items : none;
}

constexpr const char* kLaunchImageLastSequenceNumberKey = "HTLastBundleSequenceNumberForLaunchImageIngestion";
constexpr const char* kLaunchImageLastIngestorVersionKey = "HTLastIngestorVersionForLaunchImageIngestion";
// Static launch images: content type 2.
constexpr std::int64_t kLaunchImageStaticContentType = 2;
constexpr std::uint32_t kLaunchImageStaticContentMask = 1u << 2;

void launchImageLog(const std::string& line)
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "FKSnapshotLog", line);
}

// The application's background style from its wallpaper style (0, opaque, when it names none).
int launchImageBackgroundStyle(const HTApplicationInfo* info)
{
    static constexpr std::int32_t wallpaperStyles[] = {1, 0, 9, 12, 14, 19, 13};
    const std::int32_t style = info ? info->defaultWallpaperStyle() : 1;
    for (int background = 0; background < int(std::size(wallpaperStyles)); ++background)
        if (wallpaperStyles[background] == style)
            return background;
    return 0;
}

std::shared_ptr<FKMutableStatusBarSettings> launchImageStatusBarSettings(const HTApplicationInfo* info)
{
    auto settings = std::make_shared<FKMutableStatusBarSettings>();
    if (info) {
        settings->setHidden(info->defaults().statusBarHidden);
        settings->setStyle(std::max<std::int64_t>(0, info->defaults().statusBarStyle));
    }
    return settings;
}

std::shared_ptr<FKSnapshotDataProviderContext> launchImageContext(double scale, int backgroundStyle)
{
    auto context = std::make_shared<FKSnapshotDataProviderContext>();
    context->setScale(scale);
    context->setOpaque(backgroundStyle == 0);
    return context;
}

int launchImageOrientationForString(const std::string& name)
{
    if (name == "PortraitUpsideDown")
        return 2;
    if (name == "Landscape" || name == "LandscapeRight")
        return 3;
    if (name == "LandscapeLeft")
        return 4;
    return 1;
}

// The first match of the pattern anywhere in the text: its first group, the match cut out.
std::optional<std::string> launchImageTakeModifier(std::string& text, const std::string& pattern)
{
    const std::regex expression(pattern);
    std::smatch match;
    if (!std::regex_search(text, match, expression))
        return std::nullopt;
    std::string group = match[1].str();
    text.erase(std::size_t(match.position(0)), std::size_t(match.length(0)));
    return group;
}

std::string launchImageEscapeForPattern(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The name the bundle gives an image made for a screen of another size.
std::string launchImageModifiedNameForSize(const std::string& name, FNSize size)
{
    const long width = std::lround(size.width), height = std::lround(size.height);
    if (height == 568 && width == long(kBaseTalyxSize.width))
        return name + "-568h";
    return FNFormat("%@-%ldh-%ldw", name, height, width);
}

// The bundle's top-level files named after the base name, with a PNG extension in any case.
std::vector<std::string> launchImageCandidateNames(const std::string& bundlePath, const std::string& baseName)
{
    std::vector<std::string> candidates;
    for (const auto& name : FNFileManager::defaultManager()->contentsOfDirectoryAtPath(bundlePath).value_or(std::vector<std::string>{}))
        if (HTApplicationInfo::isLaunchImageCandidateName(name, baseName))
            candidates.push_back(name);
    return candidates;
}

bool launchImageIsSize(FNSize a, FNSize b)
{
    return std::fabs(a.width - b.width) < 0.5 && std::fabs(a.height - b.height) < 0.5;
}

} // namespace

void HTApplication::refreshLaunchImagesInSnapshotManifestIfNeeded()
{
    launchImageRefreshDeferred_ = false;
    if (!info_ || info_->usesFramekeep() || !dataStore_)
        return;
    const FNValue storedSequence = dataStore_->safeObjectForKeyOfType(kLaunchImageLastSequenceNumberKey, FNValue::Type::Integer);
    const FNValue storedVersion = dataStore_->safeObjectForKeyOfType(kLaunchImageLastIngestorVersionKey, FNValue::Type::Integer);
    const std::uint64_t current = info_->sequenceNumber();
    const bool bundleChanged = !storedSequence.isNumber() || std::uint64_t(storedSequence.integerValue(0)) < current;
    const bool rulesChanged = !storedVersion.isNumber() || storedVersion.integerValue(0) <= 3;
    // With nothing stored and nothing in the bundle there is nothing to purge or ingest. Asked
    // only when something changed: every boot passes here for every application.
    const auto anything = [this] {
        if (info_->launchImageInfo().count() > 0)
            return true;
        if (const std::optional<bool> found = info_->launchImageSourcesFoundByRead())
            return *found;
        return _bundleHasLaunchImages() || FNFileManager::defaultManager()->fileExistsAtPath(
                                               FKApplicationSnapshotManifest::manifestPathForBundleIdentifier(bundleIdentifier_));
    };
    if ((bundleChanged || rulesChanged) && anything()) {
        const auto& manifest = _snapshotManifest();
        std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
        manifest->beginSnapshotAccessTransactionCompletion(
            [weak, manifest, screen = _launchImageScreen(), baseName = _defaultLaunchImageBaseName()] {
                auto application = weak.lock();
                if (!application)
                    return;
                application->_purgeLaunchImagesInManifestForScreen(manifest, screen);
                if (application->info_->launchImageInfo().count() > 0)
                    application->_ingestInfoPlistImagesInManifestForScreen(manifest, screen);
                else
                    application->_ingestDefaultPNGsInManifestWithLaunchImageBaseNameForScreen(manifest, baseName, screen);
            },
            [manifest] { manifest->archive(); });
    }
    // Both notes in one write: a first boot writes every application's store, and each write is
    // made durable before the next.
    FNValue::Dictionary notes;
    if (!storedSequence.isNumber() || std::uint64_t(storedSequence.integerValue(0)) != current)
        notes[kLaunchImageLastSequenceNumberKey] = FNValue(static_cast<long long>(current));
    if (!storedVersion.isNumber() || storedVersion.integerValue(0) != kLaunchImageIngestorVersion)
        notes[kLaunchImageLastIngestorVersionKey] = FNValue(static_cast<long long>(kLaunchImageIngestorVersion));
    if (!notes.empty())
        dataStore_->setObjectsForKeys(notes);
}

void HTApplication::_refreshLaunchImagesIfDeferred()
{
    // The manifest and the data store are the main thread's; a reader elsewhere finds them as they are.
    if (!launchImageRefreshDeferred_ || !FNIsMainThread())
        return;
    launchImageRefreshDeferred_ = false;
    refreshLaunchImagesInSnapshotManifestIfNeeded();
}

bool HTApplication::_bundleHasLaunchImages() const
{
    return info_ && (info_->launchImageInfo().count() > 0 ||
                     !launchImageCandidateNames(info_->bundleURL(), _defaultLaunchImageBaseName()).empty());
}

void HTApplication::resetLaunchImageIngestionStatus() const
{
    if (!info_ || info_->usesFramekeep() || !dataStore_)
        return;
    launchImageLog(FNFormat("[.png ingestor] [%@] Resetting ingestion status.", bundleIdentifier_));
    dataStore_->setObjectsForKeys(
        {{kLaunchImageLastSequenceNumberKey, FNValue()}, {kLaunchImageLastIngestorVersionKey, FNValue()}});
}

void HTApplication::purgeLaunchImagesInSnapshotManifest()
{
    if (!info_ || info_->usesFramekeep())
        return;
    _purgeLaunchImagesInManifest(_snapshotManifest());
    resetLaunchImageIngestionStatus();
}

void HTApplication::reingestLaunchImagesInSnapshotManifest()
{
    if (!info_ || info_->usesFramekeep())
        return;
    resetLaunchImageIngestionStatus();
    refreshLaunchImagesInSnapshotManifestIfNeeded();
    _recalculateApplicationSupportedTypes();
}

void HTApplication::_markAllManifestsForReingestion()
{
    if (auto controller = HTApplicationController::sharedInstanceIfExists())
        for (const auto& application : controller->allApplications())
            application->resetLaunchImageIngestionStatus();
}

void HTApplication::_reingestLaunchImagesForAllApps()
{
    if (auto controller = HTApplicationController::sharedInstanceIfExists())
        for (const auto& application : controller->allApplications())
            application->reingestLaunchImagesInSnapshotManifest();
}

HTApplication::LaunchImageScreen HTApplication::_launchImageScreen() const
{
    LaunchImageScreen facts;
    facts.mainSceneID = mainSceneID();
    if (const auto screen = PWScreen::mainScreen()) {
        facts.scale = screen->scale();
        facts.size = screen->_referenceBounds().size;
    } else {
        facts.size = kBaseTalyxSize;
    }
    facts.tablet = HTApplicationInfo::currentEnvironment().isTablet;
    facts.forMainScene = !classicAppScaled();
    return facts;
}

void HTApplication::_purgeLaunchImagesInManifest(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest) const
{
    _purgeLaunchImagesInManifestForScreen(manifest, _launchImageScreen());
}

void HTApplication::_purgeLaunchImagesInManifestForScreen(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest,
                                                          const LaunchImageScreen& screen) const
{
    FKApplicationSnapshotPredicate ingested;
    ingested.contentTypeMask = kLaunchImageStaticContentMask;
    manifest->deleteSnapshotsForGroupIDMatchingPredicate(screen.mainSceneID, ingested);
}

void HTApplication::_ingestDefaultPNGsInManifest(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest) const
{
    _ingestDefaultPNGsInManifestWithLaunchImageBaseName(manifest, _defaultLaunchImageBaseName());
}

void HTApplication::_ingestDefaultPNGsInManifestWithLaunchImageBaseName(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest,
                                                                        const std::string& launchImageBaseName) const
{
    _ingestDefaultPNGsInManifestWithLaunchImageBaseNameForScreen(manifest, launchImageBaseName, _launchImageScreen());
}

void HTApplication::_ingestDefaultPNGsInManifestWithLaunchImageBaseNameForScreen(
    const std::shared_ptr<FKApplicationSnapshotManifest>& manifest, const std::string& launchImageBaseName,
    const LaunchImageScreen& screen) const
{
    FN_PARAMETER_ASSERT(!launchImageBaseName.empty());
    if (!info_ || launchImageBaseName.empty())
        return;
    std::set<std::string> schemes;
    for (const FNValue& type : launchImageArrayItems(info_->urlTypes())) {
        if (!type.isDictionary()) {
            launchImageLog(FNFormat("[legacy ingest] [%@] URL scheme info isn't a dictionary: %@, skipping...", bundleIdentifier_, type));
            continue;
        }
        for (const FNValue& scheme : launchImageArrayItems(type["FCBundleURLSchemes"]))
            if (auto text = scheme.asString())
                schemes.insert(std::string(*text));
    }
    const auto statusBar = launchImageStatusBarSettings(info_.get());
    const int backgroundStyle = launchImageBackgroundStyle(info_.get());
    const std::string bundlePath = info_->bundleURL();
    const auto files = FNFileManager::defaultManager();
    if (!files->contentsOfDirectoryAtPath(bundlePath))
        return;
    const std::vector<std::string> candidates = launchImageCandidateNames(bundlePath, launchImageBaseName);
    if (candidates.empty()) {
        launchImageLog(FNFormat("[legacy ingest] [%@] Found no candidate PNGs...", bundleIdentifier_));
        return;
    }
    std::string orientations;
    for (const auto& key : _validInfoPlistOrientationKeys())
        orientations += (orientations.empty() ? "" : "|") + key;
    const std::string base = launchImageEscapeForPattern(launchImageBaseName);
    for (const auto& candidate : candidates) {
        // The listing's names hold no separator; a link could still lead out of the bundle.
        const std::string path = FNPathByAppendingComponent(bundlePath, candidate);
        if (files->isSymbolicLinkAtPath(path)) {
            launchImageLog(FNFormat("[legacy ingest] [%@] Candidate %@ is a link, skipping...", bundleIdentifier_, candidate));
            continue;
        }
        std::string remainder = candidate.substr(0, candidate.size() - FNPathExtension(candidate).size() - 1);
        remainder = std::regex_replace(remainder, std::regex(base), "");
        double scale = 1;
        if (auto digit = launchImageTakeModifier(remainder, "@(\\d)x"))
            scale = std::stod(*digit);
        FNSize size{0, 0};
        if (auto device = launchImageTakeModifier(remainder, "~(slabra|talyx)"))
            size = *device == "slabra" ? kBaseSlabraSize : kBaseTalyxSize;
        int orientation = 1;
        if (auto name = launchImageTakeModifier(remainder, "-(" + orientations + ")"))
            orientation = launchImageOrientationForString(*name);
        if (auto height = launchImageTakeModifier(remainder, "-(\\d{3,4})h")) {
            size.height = std::stod(*height);
            if (auto width = launchImageTakeModifier(remainder, "-(\\d{3,4})w")) {
                size.width = std::stod(*width);
            } else if (size.height == 568) {
                size.width = kBaseTalyxSize.width;
            } else {
                launchImageLog(FNFormat("[legacy ingest] [%@] Invalid size modifiers for %@, skipping...", bundleIdentifier_, candidate));
                continue;
            }
        }
        std::optional<std::string> scheme = launchImageTakeModifier(remainder, "-([A-Za-z][A-Za-z\\-\\+0-9\\.]+)");
        if (scheme && !isSystemApplication() && !schemes.contains(*scheme)) {
            launchImageLog(FNFormat("[legacy ingest] [%@] Invalid scheme ('%@') not declared in plist for %@, skipping...",
                                    bundleIdentifier_, *scheme, candidate));
            continue;
        }
        if (!remainder.empty()) {
            launchImageLog(
                FNFormat("[legacy ingest] [%@] Extranenous content ('%@') left over after processing permitted modifiers in %@, skipping...",
                         bundleIdentifier_, remainder, candidate));
            continue;
        }
        if (size.width == 0 && size.height == 0) {
            launchImageLog(FNFormat("[legacy ingest] [%@] Need to load the image to get size for %@", bundleIdentifier_, candidate));
            auto data = FNDataWithContentsOfFile(path);
            auto image = data ? TZCreateBitmapFromPNGData(*data) : nullptr;
            if (!image) {
                launchImageLog(FNFormat("[legacy ingest] [%@] Unreadable image %@, skipping...", bundleIdentifier_, candidate));
                continue;
            }
            const FNSize points{double(image->width()) / scale, double(image->height()) / scale};
            size = (orientation == 3 || orientation == 4) ? FNSize{points.height, points.width} : points;
        }
        FNRect contentFrame{};
        const FNSize referenceSize = snapshotSizeAdjustedForLegacyStatusBarBasedOnSizeInterfaceOrientationContentFrame(size, orientation, &contentFrame);
        auto snapshot = manifest->createSnapshotWithGroupID(screen.mainSceneID);
        launchImageLog(FNFormat("[legacy ingest] [%@] going to save %@", bundleIdentifier_, candidate));
        snapshot->setName(_normalizeSnapshotName(launchImageBaseName));
        snapshot->setScheme(scheme);
        snapshot->setContentType(kLaunchImageStaticContentType);
        snapshot->setFullScreen(true);
        snapshot->setReferenceSize(referenceSize);
        if (contentFrame.size.width > 0 && contentFrame.size.height > 0)
            snapshot->setContentFrame(contentFrame);
        snapshot->setInterfaceOrientation(orientation);
        snapshot->setStatusBarSettings(statusBar);
        snapshot->setBackgroundStyle(backgroundStyle);
        manifest->saveSnapshotAtPathWithContext(snapshot, path, launchImageContext(scale, backgroundStyle));
    }
}

void HTApplication::_ingestInfoPlistImagesInManifest(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest) const
{
    _ingestInfoPlistImagesInManifestForScreen(manifest, _launchImageScreen());
}

void HTApplication::_ingestInfoPlistImagesInManifestForScreen(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest,
                                                              const LaunchImageScreen& screen) const
{
    if (!info_)
        return;
    const FNValue& entries = info_->launchImageInfo();
    if (entries.count() == 0) {
        launchImageLog(FNFormat("[.plist ingest] [%@] Found no candidate plist entries...", bundleIdentifier_));
        return;
    }
    const auto bundle = FNBundle::bundleWithPath(info_->bundleURL());
    if (!bundle)
        return;
    const auto statusBar = launchImageStatusBarSettings(info_.get());
    const int backgroundStyle = launchImageBackgroundStyle(info_.get());
    const auto valid = _validInfoPlistOrientationKeys();
    const auto badType = [this](const char* key, const FNValue& value, const FNValue& entry) {
        launchImageLog(FNFormat("[.plist ingest] [%@] Incorrect %@ type (requires FNString) in ('%@'), skipping...\n%@", bundleIdentifier_,
                                key, value, entry));
    };
    for (const FNValue& entry : launchImageArrayItems(entries)) {
        if (!entry.isDictionary())
            continue;
        const FNValue sizeValue = entry["PWLaunchImageSize"].isNull() ? FNValue(FNStringFromSize(kBaseTalyxSize)) : entry["PWLaunchImageSize"];
        if (!sizeValue.isString()) {
            badType("PWLaunchImageSize", sizeValue, entry);
            continue;
        }
        const FNValue orientationValue =
            entry["PWLaunchImageOrientation"].isNull() ? FNValue("Portrait") : entry["PWLaunchImageOrientation"];
        const auto orientationText = orientationValue.asString();
        if (!orientationText || std::find(valid.begin(), valid.end(), *orientationText) == valid.end()) {
            launchImageLog(FNFormat("[.plist ingest] [%@] Incorrect %@ type (requires FNString) or invalid value ('%@'), skipping...\n%@",
                                    bundleIdentifier_, "PWLaunchImageOrientation", orientationValue, entry));
            continue;
        }
        const FNValue version = entry["PWLaunchImageMinimumOSVersion"];
        if (!version.isString()) {
            badType("PWLaunchImageMinimumOSVersion", version, entry);
            continue;
        }
        const FNValue nameValue = entry["PWLaunchImageName"];
        if (!nameValue.isString()) {
            badType("PWLaunchImageName", nameValue, entry);
            continue;
        }
        const std::string sizeString(*sizeValue.asString());
        const FNSize size = FNSizeFromString(sizeString).value_or(FNSize{0, 0});
        const int orientation = launchImageOrientationForString(std::string(*orientationText));
        if ((orientation == 3 || orientation == 4) && !_allowIngestionOfLandscapeImagesOfSize(size)) {
            launchImageLog(FNFormat("[.plist ingest] [%@] Incorrect combination of %@ and %@ ('%@' and '%@'), skipping...\n%@",
                                    bundleIdentifier_, "PWLaunchImageOrientation", "PWLaunchImageSize", *orientationText, sizeString,
                                    entry));
            continue;
        }
        std::string extension;
        const std::string name = _sanitizedImageNameFromNameWithExtensionActualExtension(std::string(*nameValue.asString()), "png", &extension);
        double foundScale = 1;
        const auto path = _preferredImagePathInBundleForScreen(*bundle, name, extension, size, screen, &foundScale);
        if (!path) {
            badType("image path", FNValue(), entry);
            continue;
        }
        launchImageLog(FNFormat("[.plist ingest] [%@] going to save %@", bundleIdentifier_, name));
        auto snapshot = manifest->createSnapshotWithGroupID(screen.mainSceneID);
        snapshot->setContentType(kLaunchImageStaticContentType);
        snapshot->setFullScreen(true);
        snapshot->setReferenceSize(size);
        snapshot->setInterfaceOrientation(orientation);
        snapshot->setRequiredOSVersion(std::string(*version.asString()));
        snapshot->setStatusBarSettings(statusBar);
        snapshot->setBackgroundStyle(backgroundStyle);
        manifest->saveSnapshotAtPathWithContext(snapshot, *path, launchImageContext(foundScale, backgroundStyle));
    }
}

std::vector<std::string> HTApplication::_validInfoPlistOrientationKeys()
{
    return {"Portrait", "PortraitUpsideDown", "Landscape", "LandscapeLeft", "LandscapeRight"};
}

bool HTApplication::_allowIngestionOfLandscapeImagesOfSize(FNSize size) const
{
    return (info_ && info_->isCedarlineLinked()) || size.width >= 414;
}

std::optional<std::string> HTApplication::_preferredImagePathInBundleBaseResourceNameOfTypeForMainSceneSizeScaleOutScale(
    const FNBundle& bundle, const std::string& baseResourceName, const std::string& type, bool forMainScene, FNSize size, double scale,
    double* outScale) const
{
    LaunchImageScreen screen = _launchImageScreen();
    screen.forMainScene = forMainScene;
    screen.scale = scale;
    return _preferredImagePathInBundleForScreen(bundle, baseResourceName, type, size, screen, outScale);
}

std::optional<std::string> HTApplication::_preferredImagePathInBundleForScreen(const FNBundle& bundle, const std::string& baseResourceName,
                                                                              const std::string& type, FNSize size,
                                                                              const LaunchImageScreen& screen, double* outScale)
{
    const bool tallScreen = screen.tablet ? screen.size.height > 1024 : screen.size.height > 480;
    if (tallScreen || !launchImageIsSize(size, screen.size))
        if (auto path = _preferredImagePathByScaleInBundleResourceNameOfTypeScaleOutScale(
                bundle, launchImageModifiedNameForSize(baseResourceName, size), type, screen.scale, outScale))
            return path;
    return _preferredImagePathByScaleInBundleResourceNameOfTypeScaleOutScale(bundle, baseResourceName, type, screen.scale, outScale);
}

std::optional<std::string> HTApplication::_preferredImagePathByScaleInBundleResourceNameOfTypeScaleOutScale(
    const FNBundle& bundle, const std::string& resourceName, const std::string& type, double scale, double* outScale)
{
    struct Suffix {
        const char* text;
        double scale;
    };
    static constexpr Suffix forTwo[] = {{"@2x", 2}, {"", 1}, {"@1x", 1}, {"@3x", 3}};
    static constexpr Suffix forThree[] = {{"@3x", 3}, {"@2x", 2}, {"", 1}, {"@1x", 1}};
    static constexpr Suffix otherwise[] = {{"", 1}, {"@1x", 1}, {"@2x", 2}, {"@3x", 3}};
    const Suffix* suffixes = scale == 2 ? forTwo : scale == 3 ? forThree : otherwise;
    for (int index = 0; index < 4; ++index)
        for (const char* device : {"", "~talyx", "~slabra"}) {
            // The bundle answers only for files inside itself.
            if (auto path = bundle.pathForResource(resourceName + suffixes[index].text + device, type)) {
                if (outScale)
                    *outScale = suffixes[index].scale;
                return path;
            }
        }
    return std::nullopt;
}

std::string HTApplication::_sanitizedImageNameFromNameWithExtensionActualExtension(const std::string& name, const std::string& extension,
                                                                                  std::string* actualExtension)
{
    const std::string own = FNPathExtension(name);
    const bool hasOwn = !own.empty();
    if (actualExtension)
        *actualExtension = hasOwn ? own : extension;
    return hasOwn ? name.substr(0, name.size() - own.size() - 1) : name;
}

FNSize HTApplication::snapshotSizeAdjustedForLegacyStatusBarBasedOnSizeInterfaceOrientationContentFrame(FNSize size, int orientation,
                                                                                                      FNRect* contentFrame) const
{
    if (contentFrame)
        *contentFrame = FNRect{};
    if (!usesLegacyStatusBar())
        return size;
    const double bar = PWStatusBar::heightForStyleOrientation(0, orientation);
    std::optional<FNSize> full;
    if (orientation == 1 || orientation == 2) {
        for (const FNSize base : {kBaseTalyxSize, kBaseSlabraSize})
            if (launchImageIsSize(size, FNSize{base.width, base.height - bar}))
                full = base;
    } else if (orientation == 3 || orientation == 4) {
        if (launchImageIsSize(size, FNSize{kBaseSlabraSize.width - bar, kBaseSlabraSize.height}))
            full = kBaseSlabraSize;
    }
    if (!full)
        return size;
    if (contentFrame) {
        *contentFrame = FNRect{{0, 0}, size};
        if (orientation == 1)
            contentFrame->origin.y = bar;
        else if (orientation == 4)
            contentFrame->origin.x = bar;
    }
    return *full;
}
