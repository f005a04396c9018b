#include "applications/HTApplication.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationInfo.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNDate.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKStatusBarSettings.h"
#include "hearthfoundation/HTFLog.h"
#include "lockscreen/HTDeviceLockController.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

namespace {

// Content types, as mask bits: scene content, generated launch image, static launch image.
constexpr std::uint32_t kSnapshotSceneContentMask = 1u << 0;
constexpr std::uint32_t kSnapshotLaunchImagesMask = (1u << 1) | (1u << 2);
constexpr const char* kSnapshotDefaultLaunchImageBaseName = "Default";

// Status-bar states of a snapshot as mask bits: hidden, visible, double height.
constexpr std::uint32_t kSnapshotStatusBarDoubleHeightBit = 1u << 2;

std::uint32_t snapshotStatusBarStateBit(const FKApplicationSnapshot& snapshot)
{
    const auto& settings = snapshot.statusBarSettings();
    if (!settings)
        return 1u << 1;
    if (settings->isHidden())
        return 1u << 0;
    return PWStatusBar::isDoubleHeightStyle(settings->style()) ? kSnapshotStatusBarDoubleHeightBit : 1u << 1;
}

// The orientation and its opposite, as mask bits.
std::uint32_t snapshotOrientationPairMask(int orientation)
{
    return (orientation == 3 || orientation == 4) ? (1u << 3) | (1u << 4) : (1u << 1) | (1u << 2);
}

// Each comparison: negative when the first sorts first.
int snapshotCompareByList(const std::optional<std::string>& a, const std::optional<std::string>& b,
                          const std::vector<std::optional<std::string>>& list)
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

} // namespace

const std::shared_ptr<FKApplicationSnapshotManifest>& HTApplication::_snapshotManifest() const
{
    if (!snapshotManifest_)
        snapshotManifest_ = std::make_shared<FKApplicationSnapshotManifest>(bundleIdentifier_);
    return snapshotManifest_;
}

std::shared_ptr<FKApplicationSnapshot> HTApplication::defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
    const std::optional<std::string>& imageName, const std::string& sceneID, FNSize size, double scale, int orientation) const
{
    const std::uint32_t mask = _shouldUseSnapshotForAppLaunchIfPossible() ? ~0u : kSnapshotLaunchImagesMask;
    for (const auto& snapshot :
         snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
             imageName, sceneID, size, scale, mask, ~0u, orientation == 0 ? 1 : orientation))
        if (snapshot->isValid())
            return snapshot;
    return nullptr;
}

std::vector<std::shared_ptr<FKApplicationSnapshot>>
HTApplication::snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
    const std::optional<std::string>& imageName, const std::string& sceneID, FNSize size, double scale,
    std::uint32_t contentTypeMask, std::uint32_t statusBarStateMask, int orientation) const
{
    FN_ASSERT(!sceneID.empty(), "Scene ID argument is required for getting a snapshot image.");
    std::vector<std::optional<std::string>> preferred;
    if (auto name = _normalizeSnapshotName(_defaultPNGNameUsingFallbacksForSceneID(sceneID)))
        preferred.push_back(name);
    if (auto name = _normalizeSnapshotName(imageName); name && std::find(preferred.begin(), preferred.end(), name) == preferred.end())
        preferred.push_back(name);
    FKApplicationSnapshotPredicate predicate;
    predicate.contentTypeMask = contentTypeMask;
    predicate.referenceSize = size;
    auto snapshots = _snapshotManifest()->snapshotsForGroupIDMatchingPredicate(sceneID, predicate);
    std::erase_if(snapshots, [statusBarStateMask](const auto& snapshot) {
        return !(snapshotStatusBarStateBit(*snapshot) & statusBarStateMask);
    });
    // A double-height bar prefers double-height pictures only when the caller accepts them.
    const auto request = effectiveStatusBarStyleRequest();
    const std::uint32_t sortingMask = request && request->isDoubleHeight() && (statusBarStateMask & kSnapshotStatusBarDoubleHeightBit)
                                          ? kSnapshotStatusBarDoubleHeightBit
                                          : statusBarStateMask & ~kSnapshotStatusBarDoubleHeightBit;
    const std::vector<std::optional<std::string>> schemes{_additionalDisplayQualification()};
    const std::uint32_t orientationMask = snapshotOrientationPairMask(orientation);
    const std::string version = DQCopyAnswer("ProductVersion").stringValue();
    // Names, scheme, orientation, status-bar state, kind, scale; the manifest's order (oldest
    // first) and then the required version among equals.
    auto compare = [&](const FKApplicationSnapshot& a, const FKApplicationSnapshot& b) {
        if (int order = snapshotCompareByList(a.name(), b.name(), preferred))
            return order;
        if (int order = snapshotCompareByList(a.scheme(), b.scheme(), schemes))
            return order;
        if (int order = snapshotCompareOrientationMasks(1u << a.interfaceOrientation(), 1u << b.interfaceOrientation(),
                                                        orientationMask))
            return order;
        const bool aState = snapshotStatusBarStateBit(a) & sortingMask, bState = snapshotStatusBarStateBit(b) & sortingMask;
        if (aState != bState)
            return aState ? -1 : 1;
        if (a.contentType() != b.contentType())
            return a.contentType() < b.contentType() ? -1 : 1;
        return snapshotCompareScales(a.scale(), b.scale(), scale);
    };
    std::stable_sort(snapshots.begin(), snapshots.end(), [&](const auto& a, const auto& b) {
        if (int order = compare(*a, *b))
            return order < 0;
        return snapshotCompareRequiredVersions(a->requiredOSVersion(), b->requiredOSVersion(), version) < 0;
    });
    return snapshots;
}

bool HTApplication::_shouldUseSnapshotForAppLaunchIfPossible() const
{
    if (HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked())
        return false;
    // Without the toolkit's restoration check an application that is not running has no
    // restorable state.
    if (!isRunning() || !_hasActivatedOnce())
        return false;
    return !boolForActivationSetting(HTActivationSettingFromCarryover) &&
           !boolForActivationSetting(HTActivationSettingFromShortcutItem);
}

std::optional<std::string> HTApplication::_defaultPNGNameUsingFallbacksForSceneID(const std::string& sceneID) const
{
    (void)sceneID;
    std::optional<std::string> name;
    const char* source = "suspension settings";
    const FNValue launchImageName = objectForActivationSetting(HTActivationSettingLaunchImageName);
    if (const auto named = launchImageName.asString(); named && !named->empty()) {
        name = std::string(*named);
        source = "activation settings";
        // An application that prefers its saved snapshots takes the suspension name instead.
        if (info_ && info_->prefersSavedSnapshots()) {
            name = _defaultPNGNameFromSuspensionSettingsWithExpiration(nullptr);
            source = "suspension settings";
        }
    } else {
        name = _defaultPNGNameFromSuspensionSettingsWithExpiration(nullptr);
    }
    if (name)
        HTFLog("[defaultImage] <%@> default image name %@ calculated from %@", bundleIdentifier_, *name, source);
    return name;
}

std::optional<std::string> HTApplication::_defaultPNGNameFromSuspensionSettingsWithExpiration(double* expiration) const
{
    const std::optional<std::string> scheme = urlScheme();
    for (const auto& withScheme : {scheme, std::optional<std::string>()}) {
        const FNValue stored =
            defaultValueForKeyBundleIdentifierUrlScheme(kHTDefaultPNGExpirationAbsoluteTimeKey, bundleIdentifier_, withScheme);
        if (expiration)
            *expiration = stored.doubleValue(0);
        if (!stored.isNumber() || stored.doubleValue() > FNDate::now().timeIntervalSinceReferenceDate) {
            const FNValue name = defaultValueForKeyBundleIdentifierUrlScheme(HTDefaultPNGNameKey, bundleIdentifier_, withScheme);
            if (const auto text = name.asString(); text && !text->empty())
                return std::string(*text);
        }
        if (!withScheme)
            break;
    }
    return std::nullopt;
}

std::optional<std::string> HTApplication::_normalizeSnapshotName(const std::optional<std::string>& name) const
{
    if (!name || name->empty())
        return std::nullopt;
    std::string normalized = *name;
    if (normalized.size() > 4 && normalized.ends_with(".png"))
        normalized.resize(normalized.size() - 4);
    if (normalized == kSnapshotDefaultLaunchImageBaseName)
        return std::nullopt;
    return normalized;
}

void HTApplication::saveSuspendSnapshotForSceneSnapshot(const std::shared_ptr<SHSceneSnapshot>& sceneSnapshot)
{
    if (!sceneSnapshot || !sceneSnapshot->surface())
        return;
    const auto& context = sceneSnapshot->context();
    const std::string& sceneID = context->sceneID();
    FKApplicationSnapshotPredicate suspend;
    suspend.contentTypeMask = kSnapshotSceneContentMask;
    suspend.name = std::optional<std::string>(HTSuspendSnapshotName);
    _snapshotManifest()->deleteSnapshotsForGroupIDMatchingPredicate(sceneID, suspend);

    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(sceneID);
    auto display = scene ? scene->display() : SHDisplayManager::mainDisplay();
    const int orientation = context->settings() ? context->settings()->interfaceOrientation() : 1;
    FNSize referenceSize = context->frame().size;
    if (isClassic() && display && display->isMainDisplay())
        referenceSize = defaultLaunchingSizeForScreen(PWScreen::mainScreen());
    auto snapshot = std::make_shared<FKApplicationSnapshot>(referenceSize, orientation == 0 ? 1 : orientation, context->scale());
    snapshot->setGroupID(sceneID);
    snapshot->setName(std::string(HTSuspendSnapshotName));
    snapshot->setContentType(FKApplicationSnapshot::kContentTypeApplication);
    snapshot->setContentFrame(FNRect{{0, 0}, context->frame().size});
    snapshot->setImageOpaque(context->isOpaque());
    const bool hidden = statusBarHiddenForOrientation(snapshot->interfaceOrientation());
    snapshot->setStatusBarSettings(std::make_shared<FKStatusBarSettings>(effectiveStatusBarStyle(), hidden));
    snapshot->setImageForInterfaceOrientation(sceneSnapshot->surface(), snapshot->interfaceOrientation());
    _snapshotManifest()->addSnapshot(snapshot);
    snapshot->purgeCachedImageAfterInterval(5.0);
    std::weak_ptr<HTApplication> weak = std::static_pointer_cast<HTApplication>(shared_from_this());
    FNQueue::main()->async([weak] {
        if (auto application = weak.lock())
            application->_noteSnapshotDidUpdate();
    });
}

void HTApplication::_noteSnapshotDidUpdate()
{
    ++appSnapshotSequenceID_;
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTApplicationSnapshotChangedNotification, shared_from_this(),
        FNValue::dictionary({{HTApplicationSnapshotChangedSequenceUserInfoKey, appSnapshotSequenceID_}}));
}
