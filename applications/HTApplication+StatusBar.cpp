/*
 * Works out which status bar an application asks for and which style it finally gets, and keeps
 * the style override assertions held for it. A style or hidden flag is resolved in layers: the
 * state setting, then the value stored or shipped for the launch URL's scheme, then the plain
 * default, then what info_ declares. Assertions live in two structures made and dropped together:
 * a set that owns them and a table that finds them by style bit. Taking, releasing and
 * invalidating must happen on the main queue, and the location bit coming and going in the table
 * drives Hearth's list of locating applications.
 */
#include "applications/HTApplication.h"

#include "applications/HTApplicationInfo.h"
#include "applications/HTStateSettings.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertionData.h"
#include "statusbar/HTStatusBarStyleOverridesAssertionManager.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWStatusBar.h"

namespace {

// The store keys as strings made once: they are read on every launch.
const std::string kStatusBarStyleKey = HTDefaultStatusBarStyleKey;
const std::string kStatusBarHiddenKey = HTDefaultStatusBarHiddenKey;

} // namespace

std::int64_t HTApplication::defaultStatusBarStyle() const
{
    // An application shown in classic mode without zoom gets style 0 before the stored value is
    // looked at.
    if (isClassic() && !classicAppZoomedIn())
        return 0;
    const FNValue stored = _defaultValueForKeyUrlScheme(kStatusBarStyleKey, std::nullopt);
    if (stored.isNumber())
        return stored.integerValue();
    // An information that names no style (-1) gets the default style.
    const std::int64_t style = info_ ? info_->defaultStatusBarStyle() : -1;
    return style < 0 ? 0 : style;
}

std::int64_t HTApplication::statusBarStyle() const
{
    // A classic application reaches neither the state setting nor the stored defaults: the jail
    // having a status bar of its own decides between 0 and 1.
    if (isClassic())
        return includesStatusBarInClassicJail() ? 0 : 1;
    // With a URL scheme the state setting is passed over and the value for that scheme is asked
    // for instead. A miss on either branch ends in defaultStatusBarStyle, which asks again without
    // a scheme.
    const std::optional<std::string> scheme = urlScheme();
    if (!scheme) {
        const FNValue state = objectForStateSetting(HTStateSettingStatusBarStyle);
        if (state.isNumber())
            return state.integerValue();
    } else {
        const FNValue stored = _defaultValueForKeyUrlScheme(kStatusBarStyleKey, scheme);
        if (stored.isNumber())
            return stored.integerValue();
    }
    return defaultStatusBarStyle();
}

std::shared_ptr<PWStatusBarStyleRequest> HTApplication::statusBarStyleRequestWithStyle(std::int64_t style) const
{
    return std::make_shared<PWStatusBarStyleRequest>(style, usesLegacyStatusBar(), 0, nullptr);
}

bool HTApplication::defaultStatusBarHiddenForOrientation(int orientation) const
{
    (void)orientation;
    // A launch from a search result shows the bar as that result's domain asks.
    if (info_ && info_->searchDomainLaunchInfo().count() > 0)
        if (const auto domain = _activationURLSearchResultDomain())
            if (const auto hidden = info_->searchDomainLaunchInfo()[*domain]["PWStatusBarHidden"].asBoolean())
                return *hidden;
    // The launch scheme's value is tried first, then the value without a scheme. When there is no
    // scheme the first pass is already the plain lookup, and the break below keeps it from being
    // made twice.
    for (const auto& scheme : {urlScheme(), std::optional<std::string>()}) {
        const FNValue stored = _defaultValueForKeyUrlScheme(kStatusBarHiddenKey, scheme);
        if (stored.isNumber())
            return stored.boolValue();
        if (!scheme)
            break;
    }
    return info_ && info_->defaults().statusBarHidden;
}

bool HTApplication::statusBarHiddenForOrientation(int orientation) const
{
    // The state setting counts just for a launch without a URL scheme; with one, the defaults
    // decide even when the setting holds a number.
    const FNValue state = objectForStateSetting(HTStateSettingStatusBarHidden);
    if (state.isNumber() && !urlScheme())
        return state.boolValue();
    return defaultStatusBarHiddenForOrientation(orientation);
}

int HTApplication::statusBarOrientation() const
{
    const FNValue state = objectForStateSetting(HTStateSettingStatusBarOrientation);
    const int orientation = state.isNumber() ? static_cast<int>(state.integerValue(0)) : 0;
    // Orientations run from 1 to 4. A missing setting reads as 0 and so falls back to the
    // activation orientation, as a stray 7 would.
    return orientation >= 1 && orientation <= 4 ? orientation : activationInterfaceOrientationForCurrentOrientation();
}

void HTApplication::setForceSuppressStatusBarOverrides(std::uint32_t bits)
{
    const auto scene = mainScene();
    if (!scene)
        return;
    // The scene's settings are changed on a copy and handed to the scene manager as an update;
    // equal bits return early, so no update is sent for nothing.
    auto settings = scene->settings()->copy();
    if (settings->statusBarStyleOverridesToSuppress() == bits)
        return;
    settings->setStatusBarStyleOverridesToSuppress(bits);
    SHSceneManager::sharedInstance()->updateSceneWithSettingsTransitionContextCompletion(scene, std::move(settings), nullptr);
}

bool HTApplication::usesLegacyStatusBar() const
{
    return info_ && info_->isStatusBarLegacy();
}

std::int64_t HTApplication::effectiveStatusBarStyleWithStyle(std::int64_t style) const
{
    // Starts from the overrides the server has now, and every step below clears bits, none sets
    // one. With 0xC6 in force, Maps drops 0xC0 and leaves 0x06; if it is also the recording
    // application it drops 0x4 and 0x02 remains.
    std::uint32_t overrides = PWStatusBarServer::getStyleOverrides();
    if (bundleIdentifier_ == "com.varnel.pacewell") {
        overrides &= ~0x2u;
    } else if (behavesLikePhone()) {
        // Passing false asks for the manager without making one, hence the null check. During a
        // call the phone-like application loses all overrides, unless it was opened with the
        // "search" scheme.
        const auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
        if (telephony && telephony->inCall() && urlScheme() != std::optional<std::string>("search"))
            overrides = 0;
    }
    if (bundleIdentifier_ == "com.varnel.Maps")
        overrides &= ~0xC0u;
    if (isNowRecordingApplication())
        overrides &= ~0x4u;
    overrides &= ~statusBarStyleOverridesToSuppress_;
    if (info_)
        overrides &= ~info_->ignoredStatusBarStyleOverrides();
    return PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(style, overrides);
}

bool HTApplication::isNowRecordingApplication() const
{
    // Both conditions matter: the process must be running, and Hearth, which may not exist yet,
    // must name this very object.
    auto hearth = Hearth::sharedApplicationIfExists();
    return isRunning() && hearth && hearth->nowRecordingApp().get() == this;
}

namespace {

// The bit whose first holder puts the application on Hearth's locating list and whose last holder
// takes it off.
constexpr std::uint32_t kLocationStyleOverride = 0x800;

} // namespace

void HTApplication::takeStatusBarStyleOverridesAssertion(const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion)
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    if (!assertion)
        return;
    if (!statusBarStyleOverridesAssertions_)
        statusBarStyleOverridesAssertions_ = std::make_unique<std::set<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>>();
    if (!statusBarStyleOverridesAssertionsByStyleOverride_)
        statusBarStyleOverridesAssertionsByStyleOverride_ = std::make_unique<HTStatusBarStyleOverridesTable>();
    // Assertions are told apart by pointer. Taking the same one again stops here, so the table
    // gets it once and a single release undoes any number of takes.
    if (!statusBarStyleOverridesAssertions_->insert(assertion).second)
        return;
    // Asked before the assertion enters the table, while contains still speaks of the earlier
    // holders. After the add the bit would be found and the first locating assertion would go
    // unnoticed.
    if ((assertion->statusBarStyleOverrides() & kLocationStyleOverride) &&
        !statusBarStyleOverridesAssertionsByStyleOverride_->contains(kLocationStyleOverride))
        if (auto hearth = Hearth::sharedApplicationIfExists())
            hearth->addNowLocatingApp(std::static_pointer_cast<HTApplication>(shared_from_this()));
    HTStatusBarStyleOverridesTableAddAssertion(assertion, *statusBarStyleOverridesAssertionsByStyleOverride_);
}

void HTApplication::releaseStatusBarStyleOverridesAssertion(const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion)
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    if (!statusBarStyleOverridesAssertions_ || !assertion)
        return;
    if (statusBarStyleOverridesAssertions_->erase(assertion)) {
        // The reverse order of taking: the assertion leaves the table first, so a bit no longer
        // found means this was its last holder.
        HTStatusBarStyleOverridesTableRemoveAssertion(assertion, *statusBarStyleOverridesAssertionsByStyleOverride_);
        if ((assertion->statusBarStyleOverrides() & kLocationStyleOverride) &&
            !statusBarStyleOverridesAssertionsByStyleOverride_->contains(kLocationStyleOverride))
            if (auto hearth = Hearth::sharedApplicationIfExists())
                hearth->removeNowLocatingApp(std::static_pointer_cast<HTApplication>(shared_from_this()));
    }
    // Null pointers stand for "no assertion held", which is what the early returns here and in
    // _invalidateStatusBarStyleOverridesAssertions test. Set and table must therefore go together.
    if (statusBarStyleOverridesAssertions_->empty()) {
        statusBarStyleOverridesAssertions_.reset();
        statusBarStyleOverridesAssertionsByStyleOverride_.reset();
    }
}

void HTApplication::_invalidateStatusBarStyleOverridesAssertions()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    if (!statusBarStyleOverridesAssertions_)
        return;
    // The assertions are moved out and both members dropped before the manager is called. A
    // release that came back from it would find no set and return at once.
    const auto held = std::move(*statusBarStyleOverridesAssertions_);
    // Read while the table still exists; the answer is needed after it is gone.
    const bool locating = statusBarStyleOverridesAssertionsByStyleOverride_->contains(kLocationStyleOverride);
    statusBarStyleOverridesAssertions_.reset();
    statusBarStyleOverridesAssertionsByStyleOverride_.reset();
    HTStatusBarStyleOverridesAssertionManager::sharedInstance()->invalidateStatusBarStyleOverridesAssertions(held);
    if (locating)
        if (auto hearth = Hearth::sharedApplicationIfExists())
            hearth->removeNowLocatingApp(std::static_pointer_cast<HTApplication>(shared_from_this()));
}

std::map<std::uint32_t, std::set<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>>
HTApplication::statusBarStyleOverridesAssertionsByStyleOverride() const
{
    std::map<std::uint32_t, std::set<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>> copy;
    // The table holds weak references and the copy strong ones. Expired holders are skipped, and a
    // bit whose holders have all expired gets no entry.
    if (statusBarStyleOverridesAssertionsByStyleOverride_)
        for (const auto& [bit, holders] : *statusBarStyleOverridesAssertionsByStyleOverride_)
            for (const auto& weak : holders)
                if (auto assertion = weak.lock())
                    copy[bit].insert(assertion);
    return copy;
}
