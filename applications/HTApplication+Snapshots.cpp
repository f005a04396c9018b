#include "applications/HTApplication.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationInfo.h"
#include "applications/HTSceneSnapshotDataProvider.h"
#include "applications/HTSnapshotDataProviderContext.h"
#include "applications/HTUIImageDataProvider.h"
#include "applications/HTWebApplication.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNFormat.h"
#include "foundation/FNDate.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationLaunchCompatibilityInfo.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotFetchRequest.h"
#include "framekeep/FKLaunchStateRequest.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKStatusBarSettings.h"
#include "hearthfoundation/HTFLog.h"
#include "lockscreen/HTDeviceLockController.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSSceneSnapshotRequestAction.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

namespace {

// Content types, as mask bits: scene content, generated launch image, static launch image.
constexpr std::uint32_t kSnapshotSceneContentMask = 1u << 0;
constexpr std::uint32_t kSnapshotLaunchImagesMask = (1u << 1) | (1u << 2);
constexpr std::uint32_t kSnapshotGeneratedLaunchImageMask = 1u << 1;
constexpr std::uint32_t kSnapshotStaticLaunchImageMask = 1u << 2;
constexpr const char* kSnapshotDefaultLaunchImageBaseName = "Default";
// The switcher's smaller copy of a full-screen picture.
constexpr const char* kDownscaledVariantID = "downscaled";

void logSnapshotLine(const std::string& line)
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "FKSnapshotLog", line);
}

// The display's bounds in points; the main screen's for a display that does not say.
FNRect snapshotDisplayBounds(const std::shared_ptr<SHSDisplay>& display)
{
    if (display && display->referenceBounds().size.width > 0 && display->referenceBounds().size.height > 0)
        return display->referenceBounds();
    return PWScreen::mainScreen()->_referenceBounds();
}

std::shared_ptr<TZBitmap> snapshotImageFromFile(const std::string& path)
{
    if (path.empty())
        return nullptr;
    auto data = FNDataWithContentsOfFile(path);
    return data ? TZCreateBitmapFromPNGData(*data) : nullptr;
}

// Removes every file below the folder, at any depth, whose name is not kept.
void removeFilesBelowExcept(const std::string& folder, const std::set<std::string>& kept)
{
    const auto files = FNFileManager::defaultManager();
    const auto names = files->contentsOfDirectoryAtPath(folder);
    if (!names)
        return;
    for (const auto& name : *names) {
        const std::string path = FNPathByAppendingComponent(folder, name);
        bool directory = false;
        if (!files->fileExistsAtPath(path, &directory))
            continue;
        if (directory)
            removeFilesBelowExcept(path, kept);
        else if (!kept.contains(name))
            files->removeItemAtPath(path);
    }
}

// The double-height bit of a status-bar state mask.
constexpr std::uint32_t kSnapshotStatusBarDoubleHeightBit = 1u << 2;
// How long a launch image may take to be generated when none is stored.
constexpr double kSnapshotFallbackGenerationTimeout = 2.0;

// The orientation and its opposite, as mask bits.
std::uint32_t snapshotOrientationPairMask(int orientation)
{
    return (orientation == 3 || orientation == 4) ? (1u << 3) | (1u << 4) : (1u << 1) | (1u << 2);
}

// Each comparison: negative when the first sorts first.
int snapshotCompareByList(const std::optional<std::string>& a, const std::optional<std::string>& b,
                          const std::vector<std::string>& list)
{
    for (const auto& entry : list) {
        if (a == entry || b == entry)
            return a == b ? 0 : (a == entry ? -1 : 1);
    }
    if (!a != !b)
        return !a ? -1 : 1;
    return 0;
}

int snapshotCompareOrientationMasks(std::uint32_t a, std::uint32_t b, std::uint32_t wanted)
{
    if ((a | b) & wanted) {
        if ((a & wanted) == (b & wanted))
            return 0;
        return (a & wanted) ? -1 : 1;
    }
    constexpr std::uint32_t portrait = 1u << 1;
    if (wanted & portrait)
        return 0;
    if (bool(a & portrait) != bool(b & portrait))
        return (a & portrait) ? -1 : 1;
    return 0;
}

int snapshotCompareScales(double a, double b, double wanted)
{
    auto equal = [](float x, float y) { return std::fabs(x - y) < 1e-4f; };
    const bool aWanted = equal(float(a), float(wanted)), bWanted = equal(float(b), float(wanted));
    if (aWanted || bWanted)
        return aWanted == bWanted ? 0 : (aWanted ? -1 : 1);
    if (equal(float(a), float(b)))
        return 0;
    if (a > wanted && b > wanted)
        return a < b ? -1 : 1;
    return a > b ? -1 : 1;
}

// Dotted versions compared numerically, missing parts as 0.
int snapshotCompareVersionStrings(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        long x = 0, y = 0;
        while (i < a.size() && a[i] != '.')
            x = x * 10 + (std::isdigit(static_cast<unsigned char>(a[i])) ? a[i] - '0' : 0), ++i;
        while (j < b.size() && b[j] != '.')
            y = y * 10 + (std::isdigit(static_cast<unsigned char>(b[j])) ? b[j] - '0' : 0), ++j;
        if (x != y)
            return x < y ? -1 : 1;
        ++i, ++j;
    }
    return 0;
}

int snapshotCompareRequiredVersions(const std::string& a, const std::string& b, const std::string& wanted)
{
    if (a.empty() || b.empty())
        return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
    if (wanted.empty())
        return -snapshotCompareVersionStrings(a, b);
    const bool aAbove = snapshotCompareVersionStrings(a, wanted) > 0, bAbove = snapshotCompareVersionStrings(b, wanted) > 0;
    if (aAbove != bAbove)
        return aAbove ? 1 : -1;
    return aAbove ? snapshotCompareVersionStrings(a, b) : -snapshotCompareVersionStrings(a, b);
}

template <typename Comparator>
std::shared_ptr<FKApplicationSnapshotSortDescriptor> snapshotSortDescriptor(int key, Comparator comparator)
{
    return FKApplicationSnapshotSortDescriptor::sortDescriptorWithKeyAscendingComparator(key, true, std::move(comparator));
}

} // namespace

const std::shared_ptr<FKApplicationSnapshotManifest>& HTApplication::_snapshotManifest() const
{
    // What the manifest is asked for includes the launch images a deferred refresh would bring.
    if (launchImageRefreshDeferred_)
        const_cast<HTApplication*>(this)->_refreshLaunchImagesIfDeferred();
    if (!snapshotManifest_) {
        snapshotManifest_ = std::make_shared<FKApplicationSnapshotManifest>(bundleIdentifier_);
        // Launch images lost from the caches are ingested again at the next refresh (a bundle
        // with none has nothing to lose, and its store is left alone).
        if (info_ && !info_->usesFramekeep() && _bundleHasLaunchImages()) {
            FKApplicationSnapshotPredicate ingested;
            ingested.contentTypeMask = kSnapshotStaticLaunchImageMask;
            if (snapshotManifest_->snapshotsForGroupIDMatchingPredicate(mainSceneID(), ingested).empty())
                resetLaunchImageIngestionStatus();
        }
    }
    return snapshotManifest_;
}

std::shared_ptr<FKApplicationSnapshot> HTApplication::defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
    const std::optional<std::string>& imageName, const std::string& sceneID, FNSize size, double scale, int orientation) const
{
    const std::uint32_t mask = _shouldUseSnapshotForAppLaunchIfPossible() ? ~0u : kSnapshotLaunchImagesMask;
    return bestSnapshotWithImageNameSceneIDVariantIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
        imageName, sceneID, std::nullopt, scale, size, mask, ~0u, orientation == 0 ? 1 : orientation);
}

std::shared_ptr<FKApplicationSnapshot>
HTApplication::bestSnapshotWithImageNameSceneIDVariantIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
    const std::optional<std::string>& imageName, const std::string& sceneID, const std::optional<std::string>& variantID,
    double scale, FNSize size, std::uint32_t contentTypeMask, std::uint32_t statusBarStateMask, int orientation) const
{
    for (const auto& snapshot :
         snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
             imageName, sceneID, size, scale, contentTypeMask, statusBarStateMask, orientation)) {
        if (variantID)
            if (auto variant = snapshot->variantWithIdentifier(*variantID); variant && variant->isValid())
                return variant;
        if (snapshot->isValid())
            return snapshot;
    }
    return nullptr;
}

std::vector<std::shared_ptr<FKApplicationSnapshot>>
HTApplication::snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
    const std::optional<std::string>& imageName, const std::string& sceneID, FNSize size, double scale,
    std::uint32_t contentTypeMask, std::uint32_t statusBarStateMask, int orientation) const
{
    FN_ASSERT(!sceneID.empty(), "Scene ID argument is required for getting a snapshot image.");
    const std::optional<std::string> defaultName = _normalizeSnapshotName(_defaultPNGNameUsingFallbacksForSceneID(sceneID));
    std::vector<std::string> preferred;
    if (defaultName)
        preferred.push_back(*defaultName);
    if (auto name = _normalizeSnapshotName(imageName); name && std::find(preferred.begin(), preferred.end(), *name) == preferred.end())
        preferred.push_back(*name);
    // A named default image never asked for before is taken from the bundle's files of that name.
    if (defaultName && (contentTypeMask & kSnapshotStaticLaunchImageMask) && info_ && !info_->usesFramekeep()) {
        FKApplicationSnapshotPredicate named;
        named.name = std::optional<std::string>(*defaultName);
        const auto& manifest = _snapshotManifest();
        if (manifest->snapshotsForGroupIDMatchingPredicate(sceneID, named).empty())
            _ingestDefaultPNGsInManifestWithLaunchImageBaseName(manifest, *defaultName);
    }

    FKApplicationSnapshotFetchRequest request;
    request.predicate.referenceSize = size;
    request.predicate.contentTypeMask = contentTypeMask;
    request.predicate.statusBarStateMask = statusBarStateMask;
    // A double-height bar prefers double-height pictures only when the caller accepts them.
    const auto style = effectiveStatusBarStyleRequest();
    const bool doubleHeight = style && style->isDoubleHeight() && (statusBarStateMask & kSnapshotStatusBarDoubleHeightBit);
    const std::uint32_t sortingMask = doubleHeight ? kSnapshotStatusBarDoubleHeightBit : statusBarStateMask & ~kSnapshotStatusBarDoubleHeightBit;
    const std::optional<std::string> scheme = _additionalDisplayQualification();
    // Made only when the fetch (within this call) has more than one snapshot to order.
    request.sortDescriptors = [&] {
        return snapshotSortDescriptorsForNamesSchemeImageScaleStatusBarStateMaskInterfaceOrientationMaskRequiredOSVersion(
            preferred, scheme, scale, sortingMask, snapshotOrientationPairMask(orientation),
            DQCopyAnswer("ProductVersion").stringValue());
    };

    const bool usesFramekeep = info_ && info_->usesFramekeep();
    if (usesFramekeep && (contentTypeMask & kSnapshotGeneratedLaunchImageMask)) {
        const bool hidden = (contentTypeMask & kSnapshotSceneContentMask) ? statusBarHiddenForOrientation(orientation)
                                                                          : defaultStatusBarHiddenForOrientation(orientation);
        auto launch = std::make_shared<FKLaunchStateRequest>();
        auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(sceneID);
        launch->display = scene && scene->display() ? scene->display() : SHDisplayManager::mainDisplay();
        launch->sceneID = sceneID;
        launch->isMainScene = sceneID == mainSceneID();
        launch->referenceSize = size;
        launch->statusBarState = hidden && (statusBarStateMask & 1u) ? 0 : (doubleHeight ? 2 : 1);
        launch->interfaceOrientation = orientation;
        launch->urlSchemeName = scheme;
        launch->launchInterfaceIdentifier = defaultName;
        request.fallbackGenerationContext = std::make_shared<FKApplicationSnapshotGenerationContext>(
            FKApplicationLaunchCompatibilityInfo::_compatibilityInfoForAppInfo(_appInfo()), std::move(launch),
            kSnapshotFallbackGenerationTimeout);
    }
    return _snapshotManifest()->snapshotsForGroupIDFetchRequest(sceneID, request);
}

std::vector<std::shared_ptr<FKApplicationSnapshotSortDescriptor>>
HTApplication::snapshotSortDescriptorsForNamesSchemeImageScaleStatusBarStateMaskInterfaceOrientationMaskRequiredOSVersion(
    const std::vector<std::string>& names, const std::optional<std::string>& scheme, double scale, std::uint32_t statusBarStateMask,
    std::uint32_t interfaceOrientationMask, const std::string& requiredOSVersion)
{
    return {snapshotSortDescriptorForNames(names),
            snapshotSortDescriptorForScheme(scheme),
            snapshotSortDescriptorForInterfaceOrientationMask(interfaceOrientationMask),
            snapshotSortDescriptorForStatusBarStateMask(statusBarStateMask),
            snapshotSortDescriptorForContentTypeMask(),
            snapshotSortDescriptorForImageScale(scale),
            snapshotSortDescriptorForCreationDate(),
            snapshotSortDescriptorForRequiredOSVersion(requiredOSVersion)};
}

std::shared_ptr<FKApplicationSnapshotSortDescriptor> HTApplication::snapshotSortDescriptorForNames(const std::vector<std::string>& names)
{
    return snapshotSortDescriptor(1, [names](const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) {
        return snapshotCompareByList(a.name(), b.name(), names);
    });
}

std::shared_ptr<FKApplicationSnapshotSortDescriptor> HTApplication::snapshotSortDescriptorForScheme(const std::optional<std::string>& scheme)
{
    std::vector<std::string> wanted;
    if (scheme)
        wanted.push_back(*scheme);
    return snapshotSortDescriptor(2, [wanted](const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) {
        return snapshotCompareByList(a.scheme(), b.scheme(), wanted);
    });
}

std::shared_ptr<FKApplicationSnapshotSortDescriptor>
HTApplication::snapshotSortDescriptorForLaunchInterfaceIdentifier(const std::optional<std::string>& identifier)
{
    // Launch images are filed under the launch interface they were drawn from.
    std::vector<std::string> wanted;
    if (identifier)
        wanted.push_back(*identifier);
    return snapshotSortDescriptor(3, [wanted](const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) {
        return snapshotCompareByList(a.name(), b.name(), wanted);
    });
}

std::shared_ptr<FKApplicationSnapshotSortDescriptor> HTApplication::snapshotSortDescriptorForInterfaceOrientationMask(std::uint32_t mask)
{
    return snapshotSortDescriptor(4, [mask](const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) {
        return snapshotCompareOrientationMasks(1u << a.interfaceOrientation(), 1u << b.interfaceOrientation(), mask);
    });
}

std::shared_ptr<FKApplicationSnapshotSortDescriptor> HTApplication::snapshotSortDescriptorForImageScale(double scale)
{
    return snapshotSortDescriptor(6, [scale](const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) {
        return snapshotCompareScales(a.imageScale(), b.imageScale(), scale);
    });
}

std::shared_ptr<FKApplicationSnapshotSortDescriptor> HTApplication::snapshotSortDescriptorForContentTypeMask()
{
    return snapshotSortDescriptor(7, [](const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) {
        return a.contentType() == b.contentType() ? 0 : (a.contentType() < b.contentType() ? -1 : 1);
    });
}

std::shared_ptr<FKApplicationSnapshotSortDescriptor> HTApplication::snapshotSortDescriptorForStatusBarStateMask(std::uint32_t mask)
{
    return snapshotSortDescriptor(8, [mask](const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) {
        const bool aMatches = FKStatusBarStateMaskMatchesSettings(mask, a.statusBarSettings());
        const bool bMatches = FKStatusBarStateMaskMatchesSettings(mask, b.statusBarSettings());
        return aMatches == bMatches ? 0 : (aMatches ? -1 : 1);
    });
}

std::shared_ptr<FKApplicationSnapshotSortDescriptor> HTApplication::snapshotSortDescriptorForRequiredOSVersion(const std::string& version)
{
    return snapshotSortDescriptor(9, [version](const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) {
        return snapshotCompareRequiredVersions(a.requiredOSVersion(), b.requiredOSVersion(), version);
    });
}

std::shared_ptr<FKApplicationSnapshotSortDescriptor> HTApplication::snapshotSortDescriptorForCreationDate()
{
    return snapshotSortDescriptor(10, [](const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) {
        return a.creationDate() == b.creationDate() ? 0 : (a.creationDate() < b.creationDate() ? -1 : 1);
    });
}

bool HTApplication::_shouldUseSnapshotForAppLaunchIfPossible() const
{
    if (HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked())
        return false;
    bool restorable = _hasActivatedOnce();
    // A process that is gone shows its last picture only when it can bring that state back.
    if (!isRunning()) {
        bool hasState = false;
        restorable = PWApplication::_checkApplicationRestorationState(bundleIdentifier_, sandboxPath(), &hasState) && hasState;
    }
    if (boolForActivationSetting(HTActivationSettingFromCarryover) || boolForActivationSetting(HTActivationSettingFromShortcutItem))
        return false;
    return restorable;
}

std::optional<std::string> HTApplication::_defaultPNGNameUsingFallbacksForSceneID(const std::string& sceneID) const
{
    std::optional<std::string> name;
    const char* source = nullptr;
    if ((name = _defaultPNGNameFromActivationSettings()))
        source = "activation settings";
    else if ((name = _defaultPNGNameFromSearchDomainLaunchInfo(sceneID)))
        source = "search domain launch info";
    else if ((name = _defaultPNGNameWhenActivatingFromURLSetting(sceneID)))
        source = "url settings";
    // An application that prefers its saved snapshots shows the one it was suspended with.
    if (!source || (info_ && info_->prefersSavedSnapshots())) {
        name = _defaultPNGNameFromSuspensionSettings();
        source = "suspension settings";
    }
    if (name)
        HTFLog("[defaultImage] <%@> default image name %@ calculated from %@", bundleIdentifier_, *name, source);
    return name;
}

std::optional<std::string> HTApplication::_defaultPNGNameFromActivationSettings() const
{
    const FNValue launchImageName = objectForActivationSetting(HTActivationSettingLaunchImageName);
    if (const auto named = launchImageName.asString(); named && !named->empty())
        return std::string(*named);
    return std::nullopt;
}

std::optional<std::string> HTApplication::_defaultPNGNameFromSearchDomainLaunchInfo(const std::string&) const
{
    if (!info_ || info_->searchDomainLaunchInfo().count() == 0)
        return std::nullopt;
    const auto domain = _activationURLSearchResultDomain();
    if (!domain)
        return std::nullopt;
    const FNValue image = info_->searchDomainLaunchInfo()[*domain]["DefaultImage"];
    if (const auto text = image.asString(); text && !text->empty())
        return std::string(*text);
    return std::nullopt;
}

std::optional<std::string> HTApplication::_defaultPNGNameWhenActivatingFromURLSetting(const std::string& sceneID) const
{
    if (dynamic_cast<const HTWebApplication*>(this))
        return std::nullopt;
    const auto name = _defaultImageNameForSceneID(sceneID);
    if (!name || !objectForActivationSetting(HTActivationSettingUrl).asString())
        return std::nullopt;
    const auto qualification = _additionalDisplayQualification();
    if (!qualification)
        return std::nullopt;
    return *name + "-" + *qualification;
}

std::optional<std::string> HTApplication::_defaultPNGNameFromSuspensionSettings() const
{
    return _defaultPNGNameFromSuspensionSettingsWithExpiration(nullptr);
}

std::optional<std::string> HTApplication::_defaultPNGNameFromSuspensionSettingsWithExpiration(double* expiration) const
{
    const std::optional<std::string> scheme = urlScheme();
    for (const auto& withScheme : {scheme, std::optional<std::string>()}) {
        const FNValue stored =
            _defaultValueForKeyUrlScheme(kHTDefaultPNGExpirationAbsoluteTimeKey, withScheme);
        if (expiration)
            *expiration = stored.doubleValue(0);
        if (!stored.isNumber() || stored.doubleValue() > FNDate::now().timeIntervalSinceReferenceDate) {
            const FNValue name = _defaultValueForKeyUrlScheme(HTDefaultPNGNameKey, withScheme);
            if (const auto text = name.asString(); text && !text->empty())
                return std::string(*text);
        }
        if (!withScheme)
            break;
    }
    return std::nullopt;
}

std::string HTApplication::_defaultLaunchImageBaseName() const
{
    return info_ ? info_->defaultLaunchImageBaseName() : kSnapshotDefaultLaunchImageBaseName;
}

std::optional<std::string> HTApplication::_normalizeSnapshotName(const std::optional<std::string>& name) const
{
    auto normalized = FKApplicationSnapshotManifest::normalizeSnapshotName(name);
    if (!normalized)
        return std::nullopt;
    if (info_ && info_->usesFramekeep()) {
        const auto compatibility = FKApplicationLaunchCompatibilityInfo::_compatibilityInfoForAppInfo(_appInfo());
        if (compatibility && compatibility->launchInterfaceIdentifier() == normalized)
            return std::nullopt;
    } else if (*normalized == _defaultLaunchImageBaseName()) {
        return std::nullopt;
    }
    return normalized;
}

void HTApplication::saveSnapshotForSceneContextCompletion(const std::shared_ptr<SHScene>& scene,
                                                         const std::shared_ptr<SHSSceneSnapshotContext>& context,
                                                         std::function<void(int errorCode)> completion)
{
    _saveSnapshotForSceneContextCompletion(scene, context, std::move(completion));
}

void HTApplication::_saveSnapshotForSceneContextCompletion(const std::shared_ptr<SHScene>& scene,
                                                          const std::shared_ptr<SHSSceneSnapshotContext>& context,
                                                          std::function<void(int errorCode)> completion)
{
    auto finish = [&completion](int code) {
        if (completion)
            completion(code);
    };
    const std::string sceneID = scene ? scene->identifier() : std::string();
    if (sceneID.empty() || !context || context->frame() == FNRect{}) {
        FNLog("Unable to save snapshot due to missing information: %@", context);
        return finish(1);
    }
    if (!scene->contextHostManager()) {
        FNLog("Unable to find context host manager for context: %@", context);
        return finish(4);
    }
    if (!(context->scale() > 0)) {
        FNLog("Invalid scale specified for saving a snapshot: %@", context);
        return finish(1);
    }
    auto settings = context->settings() ? context->settings()->copy() : scene->settings()->copy();
    auto snapshotContext = std::make_shared<SHSceneSnapshotContext>(sceneID, settings);
    snapshotContext->setFrame(context->frame());
    snapshotContext->setScale(context->scale());
    snapshotContext->setOpaque(!isTranslucent());
    snapshotContext->setExpirationDate(context->expirationDate());
    auto sceneSnapshot = scene->createSnapshotWithContext(snapshotContext);
    if (!sceneSnapshot) {
        logSnapshotLine(FNFormat("[%@] unable to snapshot scene with context: %@", bundleIdentifier_, snapshotContext));
        return finish(4);
    }

    const auto display = scene->display();
    const FNRect displayBounds = snapshotDisplayBounds(display);
    const int orientation = settings->interfaceOrientation();
    FNRect contentFrame = snapshotContext->frame();
    const FNSize settingsSize = settings->frame().size;
    const bool classicOnMainDisplay = isClassic() && display && display->isMainDisplay();
    const FNSize referenceSize = classicOnMainDisplay ? defaultLaunchingSizeForScreen(PWScreen::mainScreen()) : settingsSize;
    const bool fullScreen = settingsSize == displayBounds.size;

    const double started = FNClock::current().uptime();
    FKApplicationSnapshotPredicate replaced;
    replaced.fullScreen = fullScreen;
    replaced.contentTypeMask = kSnapshotSceneContentMask;
    replaced.referenceSize = referenceSize;
    replaced.interfaceOrientationMask = snapshotOrientationPairMask(orientation);
    replaced.name = std::optional<std::string>();
    const auto& manifest = _snapshotManifest();
    const auto older = manifest->snapshotsForGroupIDMatchingPredicate(sceneID, replaced);

    auto snapshot = manifest->createSnapshotForSceneSnapshotWithName(
        sceneSnapshot, context->name().empty() ? std::nullopt : std::optional<std::string>(context->name()));
    if (!snapshot) {
        logSnapshotLine(FNFormat("[%@] unable to snapshot scene with context: %@", bundleIdentifier_, snapshotContext));
        return finish(4);
    }
    if (classicOnMainDisplay) {
        const FNRect jail = PWRectCenteredIntegralRect(FNRect{{0, 0}, referenceSize}, displayBounds);
        if (classicAppZoomedInOrRequiresHiDPI()) {
            const FNPoint centre{contentFrame.origin.x + contentFrame.size.width / 2, contentFrame.origin.y + contentFrame.size.height / 2};
            const FNSize half{std::round(contentFrame.size.width / 2), std::round(contentFrame.size.height / 2)};
            contentFrame = FNRect{{centre.x - half.width / 2, centre.y - half.height / 2}, half};
        }
        contentFrame.origin.x -= jail.origin.x;
        contentFrame.origin.y -= jail.origin.y;
    }
    snapshot->setReferenceSize(referenceSize);
    snapshot->setContentFrame(contentFrame);

    auto fullSize = std::make_shared<HTSceneSnapshotDataProvider>(sceneSnapshot, 1.0f);
    std::shared_ptr<HTSceneSnapshotDataProvider> downscaled;
    if (fullScreen)
        downscaled = std::make_shared<HTSceneSnapshotDataProvider>(
            sceneSnapshot, HTMainSwitcherViewController::sharedInstance()->scaleForDownscaledSnapshotGeneration());
    sceneSnapshot.reset();

    std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
    FNQueue::global()->async([weak, manifest, snapshot, older, fullSize, downscaled, sceneID, started,
                              completion = std::move(completion)] {
        manifest->beginSnapshotAccessTransactionCompletion(
            [manifest, snapshot, older, fullSize, downscaled, sceneID, completion] {
                bool answered = false;
                manifest->generateImageForSnapshotDataProviderWriteToFileDidGenerateImageDidSaveImage(
                    snapshot, *fullSize, true,
                    [&](const std::shared_ptr<FKApplicationSnapshot>& generated) {
                        if (generated->hasCachedImage()) {
                            manifest->deleteSnapshots(older);
                            FKApplicationSnapshotPredicate suspend;
                            suspend.contentTypeMask = kSnapshotSceneContentMask;
                            suspend.name = std::optional<std::string>(HTSuspendSnapshotName);
                            manifest->deleteSnapshotsForGroupIDMatchingPredicate(sceneID, suspend);
                        }
                        answered = true;
                        if (completion)
                            completion(0);
                    },
                    nullptr);
                // No picture came of it: the request is answered as one that could not be taken.
                if (!answered) {
                    if (completion)
                        completion(4);
                    return;
                }
                if (downscaled)
                    if (auto variant = manifest->createVariantForSnapshotWithIdentifier(snapshot, kDownscaledVariantID))
                        manifest->generateImageForSnapshotDataProviderWriteToFileDidGenerateImageDidSaveImage(variant, *downscaled, true,
                                                                                                             nullptr, nullptr);
            },
            [weak, sceneID, started] {
                FNQueue::main()->async([weak, sceneID, started] {
                    logSnapshotLine(FNFormat("[%@] Finished writing snapshots after %.2f sec", sceneID,
                                             FNClock::current().uptime() - started));
                    if (auto application = weak.lock())
                        application->_noteSnapshotDidUpdate();
                });
            });
    });
}

void HTApplication::saveSuspendSnapshotForSceneSnapshot(const std::shared_ptr<SHSceneSnapshot>& sceneSnapshot)
{
    if (!sceneSnapshot || !sceneSnapshot->context())
        return;
    const std::string& sceneID = sceneSnapshot->context()->sceneID();
    const auto& manifest = _snapshotManifest();
    FKApplicationSnapshotPredicate suspend;
    suspend.contentTypeMask = kSnapshotSceneContentMask;
    suspend.name = std::optional<std::string>(HTSuspendSnapshotName);
    manifest->deleteSnapshotsForGroupIDMatchingPredicate(sceneID, suspend);

    auto snapshot = manifest->createSnapshotForSceneSnapshotWithName(sceneSnapshot, std::string(HTSuspendSnapshotName));
    if (!snapshot)
        return;
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(sceneID);
    auto display = scene ? scene->display() : SHDisplayManager::mainDisplay();
    if (isClassic() && display && display->isMainDisplay())
        snapshot->setReferenceSize(defaultLaunchingSizeForScreen(PWScreen::mainScreen()));
    if (const auto& statusBar = snapshot->statusBarSettings(); statusBar && !statusBar->isHidden()) {
        const std::int64_t effective = effectiveStatusBarStyleWithStyle(statusBar->style());
        if (effective != statusBar->style()) {
            auto copy = std::make_shared<FKMutableStatusBarSettings>();
            copy->setHidden(false);
            copy->setStyle(effective);
            snapshot->setStatusBarSettings(std::move(copy));
        }
    }
    HTSceneSnapshotDataProvider provider(sceneSnapshot, 1.0f);
    std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
    manifest->generateImageForSnapshotDataProviderWriteToFileDidGenerateImageDidSaveImage(
        snapshot, provider, false,
        [weak](const std::shared_ptr<FKApplicationSnapshot>& generated) {
            generated->purgeCachedImageAfterInterval(5.0);
            FNQueue::main()->async([weak] {
                if (auto application = weak.lock())
                    application->_noteSnapshotDidUpdate();
            });
        },
        nullptr);
}

void HTApplication::createDownscaledSnapshotFromFullSizeSnapshotForMainScene()
{
    if (!PWApplication::isProtectedDataAvailable()) {
        HTFLog("[snapshot] <%@> Deferring downscaling of snapshot because protected data is unavailable.", bundleIdentifier_);
        if (!needsMainScreenSnapshotsDownscaled_) {
            std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
            protectedDataObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
                PWApplicationProtectedDataDidBecomeAvailable, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>& notification) {
                    if (auto application = weak.lock())
                        application->_protectedDataDidBecomeAvailable(*notification);
                });
        }
        needsMainScreenSnapshotsDownscaled_ = true;
        return;
    }
    const std::string sceneID = mainSceneID();
    const auto& manifest = _snapshotManifest();
    const float factor = HTMainSwitcherViewController::sharedInstance()->scaleForDownscaledSnapshotGeneration();
    std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
    manifest->beginSnapshotAccessTransactionCompletion(
        [manifest, sceneID, factor] {
            FKApplicationSnapshotPredicate fullScreen;
            fullScreen.interfaceOrientationMask = 30;
            fullScreen.fullScreen = true;
            fullScreen.contentTypeMask = kSnapshotSceneContentMask;
            for (const auto& snapshot : manifest->snapshotsForGroupIDMatchingPredicate(sceneID, fullScreen)) {
                if (snapshot->variantWithIdentifier(kDownscaledVariantID))
                    continue;
                auto image = snapshotImageFromFile(snapshot->path());
                if (!image)
                    continue;
                auto context = std::make_shared<HTSnapshotDataProviderContext>();
                context->setOpaque(snapshot->isImageOpaque());
                context->setScale(snapshot->imageScale());
                context->setSceneID(sceneID);
                if (auto variant = manifest->createVariantForSnapshotWithIdentifier(snapshot, kDownscaledVariantID)) {
                    HTUIImageDataProvider provider(std::move(image), context, factor);
                    manifest->generateImageForSnapshotDataProviderWriteToFileDidGenerateImageDidSaveImage(variant, provider, true,
                                                                                                         nullptr, nullptr);
                }
            }
        },
        [weak] {
            FNQueue::main()->async([weak] {
                if (auto application = weak.lock()) {
                    application->needsMainScreenSnapshotsDownscaled_ = false;
                    application->_noteSnapshotDidUpdate();
                }
            });
        });
}

void HTApplication::_protectedDataDidBecomeAvailable(const FNNotification&)
{
    protectedDataObservation_.reset();
    needsMainScreenSnapshotsDownscaled_ = false;
    createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
}

void HTApplication::deleteSnapshotForContext(const std::shared_ptr<SHSSceneSnapshotContext>& context)
{
    if (!context || context->sceneID().empty() || context->scale() == 0) {
        FNLog("Unable to delete snapshot due to incomplete context: %@", context);
        return;
    }
    const auto& manifest = _snapshotManifest();
    FKApplicationSnapshotPredicate predicate;
    predicate.name = _normalizeSnapshotName(context->name().empty() ? std::nullopt : std::optional<std::string>(context->name()));
    predicate.contentTypeMask = kSnapshotSceneContentMask;
    predicate.referenceSize = context->frame().size;
    predicate.imageScale = context->scale();
    const std::string sceneID = context->sceneID();
    beginSnapshotChange([manifest, sceneID, predicate] { manifest->deleteSnapshotsForGroupIDMatchingPredicate(sceneID, predicate); });
}

void HTApplication::deleteAllSnapshots()
{
    const auto& manifest = _snapshotManifest();
    beginSnapshotChange([manifest] {
        manifest->deleteSnapshotsUsingPredicateBuilder(
            [](FKApplicationSnapshotPredicate& predicate) { predicate.contentTypeMask = kSnapshotSceneContentMask; });
    });
}

void HTApplication::flushSnapshotsForSceneID(const std::string& sceneID)
{
    _snapshotManifest()->deleteSnapshotsForGroupIDPredicateBuilder(
        sceneID, [](FKApplicationSnapshotPredicate& predicate) { predicate.contentTypeMask = kSnapshotSceneContentMask; });
}

void HTApplication::flushSnapshotsForAllScenes()
{
    _snapshotManifest()->deleteSnapshotsUsingPredicateBuilder(
        [](FKApplicationSnapshotPredicate& predicate) { predicate.contentTypeMask = kSnapshotSceneContentMask; });
}

void HTApplication::flushSnapshotsForAllScenesIncludingAllLegacyImages()
{
    const auto files = FNFileManager::defaultManager();
    files->removeItemAtPath(FNPathByAppendingComponent(FNDevice::cachesDirectory(), "LaunchImages/" + bundleIdentifier_));
    const auto& manifest = _snapshotManifest();
    const std::string container = manifest->containerPath();
    auto removeContainer = [&] {
        files->removeItemAtPath(container);
        manifest->_forgetAllSnapshots();
    };
    if (!isSystemApplication() && !isInternalApplication())
        return removeContainer();
    FKApplicationSnapshotPredicate generated;
    generated.contentTypeMask = kSnapshotGeneratedLaunchImageMask;
    const auto launchImages = manifest->snapshotsForGroupIDMatchingPredicate(mainSceneID(), generated);
    if (launchImages.empty())
        return removeContainer();
    std::set<std::string> kept{"Manifest.plist"};
    for (const auto& snapshot : launchImages)
        if (const std::string file = snapshot->filename(); !file.empty())
            kept.insert(file);
    std::vector<std::shared_ptr<FKApplicationSnapshot>> dropped;
    for (const auto& snapshot : manifest->allSnapshots())
        if (std::find(launchImages.begin(), launchImages.end(), snapshot) == launchImages.end())
            dropped.push_back(snapshot);
    manifest->deleteSnapshots(dropped);
    removeFilesBelowExcept(container, kept);
}

void HTApplication::beginSnapshotChange(std::function<void()> change)
{
    std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
    _snapshotManifest()->beginSnapshotAccessTransactionCompletion(std::move(change), [weak] {
        FNQueue::main()->async([weak] {
            if (auto application = weak.lock())
                application->_noteSnapshotDidUpdate();
        });
    });
}

void HTApplication::_noteSnapshotDidUpdate()
{
    ++appSnapshotSequenceID_;
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTApplicationSnapshotChangedNotification, shared_from_this(),
        FNValue::dictionary({{HTApplicationSnapshotChangedSequenceUserInfoKey, appSnapshotSequenceID_}}));
}
