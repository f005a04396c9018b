/*
 * Answers questions about an application from its information, settings and scene, and prepares
 * what its main scene starts with. Where info_ is missing, the yes-or-no questions put to it are
 * answered with no. The activation URL is parsed here for its scheme and its search result domain,
 * and the status bar and stored default lookups depend on both results. Termination assertions are
 * counted here too, and the removal of the last one may launch the application again in the
 * background.
 */
#include "applications/HTApplication.h"

#include "applications/HTApplicationInfo.h"
#include "applications/HTStateSettings.h"
#include "core/HTDefaults.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDefaults.h"
#include "telephony/HTTelephonyManager.h"
#include "device/HTBacklightController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNString.h"
#include "kernel/KNKernel.h"
#include "testrecipes/HTApplicationTestingManager.h"
#include "managedconfig/MNProfileConnection.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include "applications/HTActivationSettings.h"
#include "applications/HTStateSettings.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneSettings.h"
#include "wallpaper/HTWallpaperStyle.h"
#include "workspace/HTWorkspaceActivation.h"

bool HTApplication::isMosaicCapable() const
{
    // A classic mode of 0 or less passes, which includes the -1 that didExitWithContext leaves
    // behind, so an exited application is judged by its information alone.
    return info_ && !info_->wantsFullScreen() && currentClassicMode_ <= 0;
}

bool HTApplication::shouldLaunchSuspendedAlways() const
{
    return info_ && info_->alwaysLaunchesSuspended();
}

bool HTApplication::hasTag(const std::string& tag) const
{
    // The conditional makes a temporary optional, and binding it to a const reference keeps it
    // alive until the function returns. An absent tag list matches nothing.
    const auto& tags = info_ ? info_->tags() : std::nullopt;
    return tags && std::find(tags->begin(), tags->end(), tag) != tags->end();
}

bool HTApplication::suspendingUnsupported() const
{
    return info_ && info_->isAppSuspendingUnsupported();
}

bool HTApplication::behavesLikePhone() const
{
    return info_ && info_->behavesAsCaller();
}

bool HTApplication::isWatchApplication() const
{
    return info_ && info_->isWatchApp();
}

bool HTApplication::hasViewServiceEntitlement() const
{
    return info_ && info_->hasViewServiceEntitlement();
}

bool HTApplication::suppressesControlCenter() const
{
    // The profile's ban comes first and holds for an application without information too; the
    // entitlement matters just where the profile allows Control Center.
    if (!MNProfileConnection::sharedConnection()->isControlCenterAllowedInApps())
        return true;
    return info_ && info_->entitlements()["com.varnel.hearth.disallowControlCenter"].boolValue(false);
}

bool HTApplication::suppressesNotificationCenter() const
{
    return info_ && info_->entitlements()["com.varnel.hearth.disallowNotificationCenter"].boolValue(false);
}

void HTApplication::_terminationAssertionAdded(bool cacheDeletion)
{
    // An assertion for cache deletion is counted in both numbers, so the second is a part of the
    // first. Adding and removing must pass the same flag, or the two drift apart.
    ++terminationAssertionCount_;
    if (cacheDeletion)
        ++cacheCleaningTerminationAssertionCount_;
    if (holdSource_)
        return;
    // One source stands for all assertions, from the first until the count is back at 0. It
    // captures this and reads the counts when a report is made, so it must not outlive the
    // application. With three assertions, one of them for cache deletion, the report gets one
    // "cache deletion" row and two "termination" rows.
    holdSource_ = FNHoldRegistry::addSource("HTApplication", [this](FNHoldReport& report) {
        const std::string holder = "HTApplication " + bundleIdentifier_;
        for (std::int32_t taken = 0; taken < terminationAssertionCount_; ++taken)
            report.add("termination assertion", taken < cacheCleaningTerminationAssertionCount_ ? "cache deletion" : "termination",
                       holder);
    });
}

void HTApplication::_terminationAssertionRemoved(bool cacheDeletion)
{
    // Neither count goes below 0: a removal too many is ignored, where a negative count would
    // swallow the next assertion added.
    if (terminationAssertionCount_ > 0)
        --terminationAssertionCount_;
    if (cacheDeletion && cacheCleaningTerminationAssertionCount_ > 0)
        --cacheCleaningTerminationAssertionCount_;
    if (terminationAssertionCount_ == 0)
        holdSource_.reset();
    // An application held down by the assertion starts again when it asked to run in the background.
    if (terminationAssertionCount_ == 0 &&
        (_shouldAutoLaunchForVoIP() || !objectForActivationSetting(HTActivationSettingLaunchOptions).isNull()))
        HTWorkspaceLaunchApplicationSuspendedIfNotRunning(std::static_pointer_cast<HTApplication>(shared_from_this()));
}

void HTApplication::setBeingDebugged(bool debugged)
{
    // Only a change of the flag resets the idle timer. processDidLaunch and didExitWithContext
    // write the field directly and so leave the timer alone.
    if (debugged == isBeingDebugged_)
        return;
    isBeingDebugged_ = debugged;
    HTBacklightController::sharedInstance()->resetIdleTimerAndUndim(true);
}

std::string HTApplication::sceneIdentifierForDisplay(const std::shared_ptr<SHSDisplay>& display) const
{
    // On the main display, or with no display, the identifier is the bundle identifier itself.
    // mainSceneID relies on this and so gives a usable answer before a main display is known.
    if (!display || display->isMainDisplay())
        return bundleIdentifier_;
    return FNFormat("%@ - %@", bundleIdentifier_, SHSDisplay::_nameForDisplayType(display->type()));
}

void HTApplication::markUserLaunchInitiationTime() const
{
    const std::optional<std::string> test = HTApplicationTestingManager::sharedInstance()->currentTestName();
    if (!test)
        return;
    // The first bytes of the name as two little-endian words, so a trace reader can tell tests apart.
    unsigned char bytes[16] = {};
    // At most 16 bytes are copied. A shorter name leaves zeros behind it, so the words below read
    // no byte that was not set.
    std::memcpy(bytes, test->data(), std::min(test->size(), sizeof bytes));
    const auto word = [&bytes](int index) {
        // Putting the word together byte by byte gives the same result on a machine of either byte
        // order. A name starting with "test" (0x74, 0x65, 0x73, 0x74) yields 0x74736574. The casts
        // to 64 bits keep a high byte shifted by 24 out of a sign bit.
        return std::uint64_t(bytes[4 * index]) | std::uint64_t(bytes[4 * index + 1]) << 8 |
               std::uint64_t(bytes[4 * index + 2]) << 16 | std::uint64_t(bytes[4 * index + 3]) << 24;
    };
    KNEmitTracePoint(kHTUserLaunchInitiationTraceCode, FNStringHash(*test), test->size(), word(0), word(1));
}

std::string HTApplication::mainSceneID() const
{
    return sceneIdentifierForDisplay(SHDisplayManager::mainDisplay());
}

std::shared_ptr<SHScene> HTApplication::mainScene() const
{
    return SHSceneManager::sharedInstance()->sceneWithIdentifier(mainSceneID());
}

bool HTApplication::wantsTwoStepNotificationCenterReveal() const
{
    auto scene = mainScene();
    auto settings = scene ? scene->clientSettings() : nullptr;
    if (!settings)
        return false;
    // Modes 1 and 2 are fixed answers. For other values a hidden status bar asks for the two
    // steps.
    switch (settings->notificationCenterRevealMode()) {
    case 1:
        return false;
    case 2:
        return true;
    default:
        return settings->statusBarHidden();
    }
}

std::optional<std::string> HTApplication::_additionalDisplayQualification() const
{
    std::optional<std::string> scheme = urlScheme();
    if (!isMobilePhone())
        return scheme;
    // The phone application alone gets past this point. A search during a call wins over the
    // carrier's setting, and the carrier's setting replaces any other scheme: "search" gives
    // "searchInCall" in a call, but "noVVM" outside one if the carrier hides voicemail.
    const auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    if (scheme == "search" && telephony && telephony->inCall())
        return "searchInCall";
    if (const auto carrier = HTDefaults::externalDefaults()->carrierDefaults(); carrier && carrier->shouldHideAllVoicemailUI())
        return "noVVM";
    return scheme;
}

std::optional<std::string> HTApplication::urlScheme() const
{
    const FNValue url = objectForActivationSetting(HTActivationSettingUrl);
    const auto text = url.asString();
    if (!text)
        return std::nullopt;
    // A scheme is a letter followed by letters, digits, "+", "-" or ".", up to the colon.
    const std::size_t colon = text->find(':');
    // The cast to unsigned char is needed because isalpha and isalnum are undefined for negative
    // values, which bytes outside ASCII may have as plain char.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>((*text)[0])))
        return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>((*text)[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    // The scheme keeps its case: "tel:555" gives "tel", and "Search:x" gives "Search", which the
    // comparisons with "search" elsewhere do not match. "1a:x" was turned away above for its first
    // character.
    return std::string(text->substr(0, colon));
}

std::shared_ptr<SHSceneClientSettings> HTApplication::mainSceneInitialClientSettingsWithSettings(
    const SHSceneSettings& settings) const
{
    auto client = std::make_shared<SHSceneClientSettings>();
    double expiration = 0;
    // The call fills in expiration as well as returning the name, so it has to come before the
    // expiration time is handed to the client settings.
    const auto launchImageName = _defaultPNGNameFromSuspensionSettingsWithExpiration(&expiration);
    const int orientation = settings.interfaceOrientation();
    // Both the style in force and the default go in, and likewise for the hidden flag. The two
    // differ when a state setting overrides the default.
    client->setStatusBarStyle(int(statusBarStyle()));
    client->setStatusBarHidden(statusBarHiddenForOrientation(orientation));
    client->setDefaultStatusBarStyle(int(defaultStatusBarStyle()));
    client->setDefaultStatusBarHidden(defaultStatusBarHiddenForOrientation(orientation));
    client->setDefaultPNGName(launchImageName);
    client->setDefaultPNGExpirationTime(expiration);
    // 0 means no classic mode, 1 classic at its own size and 2 classic zoomed in.
    client->setCompatibilityMode(currentClassicMode_ <= 0 ? 0 : (classicAppZoomedIn() ? 2 : 1));
    client->setInterfaceOrientation(orientation);
    const std::int32_t wallpaperStyle = info_ ? info_->defaultWallpaperStyle() : kHTApplicationDefaultWallpaperStyle;
    // Clamped before the cast: a style of -1 would otherwise become 4294967295 as an unsigned
    // number.
    client->setBackgroundStyle(int(HTAppBackgroundStyleForWallpaperStyle(unsigned(std::max(0, wallpaperStyle)))));
    return client;
}

std::int32_t HTApplication::wallpaperStyle() const
{
    // A style kept in the state settings wins over the one the information declares; stateSettings
    // may be null, which counts as nothing kept.
    const auto& settings = stateSettings();
    const FNValue style = settings ? settings->objectForStateSetting(HTStateSettingWallpaperStyle) : FNValue();
    if (auto value = style.asInteger())
        return static_cast<std::int32_t>(*value);
    // Without information it is shown as an application that asked for nothing is.
    return info_ ? info_->defaultWallpaperStyle() : kHTApplicationDefaultWallpaperStyle;
}

bool HTApplication::setWallpaperStyleForBackgroundStyle(int backgroundStyle)
{
    const std::int32_t style = HTWallpaperStyleForAppBackgroundStyle(static_cast<unsigned>(std::max(backgroundStyle, 0)));
    // Compared with the resolved style, not just the stored one, so asking for the style the
    // information already gives writes no setting. True tells the caller that something changed.
    if (style == wallpaperStyle())
        return false;
    setObjectForStateSetting(FNValue(static_cast<std::int64_t>(style)), HTStateSettingWallpaperStyle);
    return true;
}

std::optional<std::string> HTApplication::_activationURLSearchResultDomain() const
{
    // The value stays in this local while the views cut from its text are in use; the domain is
    // returned as a copy of its own.
    const FNValue value = objectForActivationSetting(HTActivationSettingUrl);
    const auto text = value.asString();
    if (!text)
        return std::nullopt;
    const std::string_view url = *text;
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos)
        return std::nullopt;
    std::string_view items = url.substr(query + 1);
    // The fragment is cut off first, so it cannot end up in the last item's value. Without a "#"
    // find gives npos and substr keeps the whole text.
    items = items.substr(0, items.find('#'));
    constexpr std::string_view key = "searchResultDomain=";
    while (!items.empty()) {
        const std::size_t amp = items.find('&');
        const std::string_view item = items.substr(0, amp);
        if (item.starts_with(key) && item.size() > key.size())
            return std::string(item.substr(key.size()));
        if (amp == std::string_view::npos)
            break;
        items.remove_prefix(amp + 1);
    }
    return std::nullopt;
}
