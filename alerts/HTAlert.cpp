/*
 * Base behaviour of a full-screen alert: it ties a view controller to an optional display view, a
 * delegate and observers. The display, when set, serves as the controller's view, hears its
 * appearance calls and runs the animation out. Setters that change what the shell sees store the
 * new value first and then tell the delegate or the observers, who read it back from the alert.
 * Dismissal runs from dismissAlert through the display to alertViewIsReadyToDismiss, and the
 * delegate then takes the alert down. Several methods call shared_from_this, so an alert has to be
 * owned by a shared_ptr before they are used.
 */
#include "alerts/HTAlert.h"

#include "alerts/HTAlertView.h"
#include "alerts/HTAlertWallpaperTunnelManager.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>
#include <bit>

namespace {

// Bags made on their first write, as an alert wants them.
class HTAlertSettingsBags : public HTDisplaySettings {
public:
    HTAlertSettingsBags() : HTDisplaySettings(LazyBags{}) {}
};

} // namespace

HTAlert::HTAlert() : bags_(std::make_shared<HTAlertSettingsBags>()) {}

HTAlert::~HTAlert()
{
    // The display is shared and may outlive the alert, so its link back is cut here.
    if (display_)
        display_->setAlert(nullptr);
}

void HTAlert::loadView()
{
    // The display itself becomes the root view. It has to be set before the view is first loaded,
    // because setDisplay does not replace a view already installed.
    if (display_)
        setView(display_);
    else
        PWViewController::loadView();
}

void HTAlert::viewWillAppear(bool animated)
{
    PWViewController::viewWillAppear(animated);
    if (display_)
        display_->alertDisplayWillBecomeVisible();
}

void HTAlert::viewDidAppear(bool animated)
{
    PWViewController::viewDidAppear(animated);
    if (display_)
        display_->alertDisplayBecameVisible();
}

void HTAlert::viewDidDisappear(bool animated)
{
    PWViewController::viewDidDisappear(animated);
    // An alert that is a child of another controller keeps its view and its tunnel. Otherwise the
    // view is let go, while display_ stays set for a later loadView.
    if (parentViewController())
        return;
    setView(nullptr);
    if (wallpaperTunnelActive_)
        setWallpaperTunnelActive(false);
}

bool HTAlert::shouldAutorotate() const
{
    // Without a delegate the alert does not rotate.
    return alertDelegate_ && alertDelegate_->defaultShouldAutorotateForAlert(*this);
}

PWInterfaceOrientationMask HTAlert::supportedInterfaceOrientations() const
{
    return alertDelegate_ ? alertDelegate_->defaultSupportedInterfaceOrientationsForAlert(*this)
                          : PWInterfaceOrientationMaskPortrait;
}

int HTAlert::preferredInterfaceOrientationForPresentation() const
{
    return alertDelegate_ ? alertDelegate_->defaultInterfaceOrientationForPresentationOfAlert(*this) : 0;
}

void HTAlert::setDisplay(const std::shared_ptr<HTAlertView>& display)
{
    if (display == display_)
        return;
    // The old display is unlinked before the new one is linked, so two displays never both point
    // at this alert through this method.
    if (display_)
        display_->setAlert(nullptr);
    display_ = display;
    // shared_from_this throws while no shared_ptr owns the alert, so a display cannot be set from
    // a constructor. Clearing with null skips this call.
    if (display_)
        display_->setAlert(std::static_pointer_cast<HTAlert>(shared_from_this()));
}

std::string HTAlert::_displayLayoutElementIdentifier() const
{
    return _isLockAlert() ? SHSDisplayLayoutElementLockScreenIdentifier : className();
}

void HTAlert::activate()
{
    // This raises when the alert is in no window and has no target screen, so one of the two must
    // be in place before activation.
    auto screen = _screen();
    // The element is made once and used again by later activations. It keeps the display type and
    // identifier of the first one, while level and bounds are given anew each time.
    if (!displayLayoutElement_) {
        auto display = SHDisplayManager::displayForScreen(screen);
        displayLayoutElement_ = std::make_shared<SHDisplayLayoutElement>(display ? display->type() : SHSDisplayTypeMain,
                                                                         _displayLayoutElementIdentifier(),
                                                                         HTSDisplayLayoutElementClassName);
    }
    auto window = view()->window();
    // The cast drops the fraction, so a window level of 1050.5 is reported as 1050. An alert in no
    // window reports 0.
    const double level = window ? static_cast<double>(static_cast<long>(window->windowLevel())) : 0;
    displayLayoutElement_->activateWithBuilder([level](SHDisplayLayoutElement& element) {
        element.setLevel(level);
        element.setFillsDisplayBounds(true);
        element.setLayoutRole(3);
    });
}

void HTAlert::deactivate()
{
    // The layout element ends first, so observers hear of the deactivation when the layout no
    // longer counts the alert.
    _deactivateLayoutElement();
    forEachObserver([this](HTAlertObserver& observer) { observer.alertDidDeactivate(*this); });
}

void HTAlert::_deactivateLayoutElement()
{
    if (displayLayoutElement_)
        displayLayoutElement_->deactivate();
}

std::int64_t HTAlert::aurigaStatusBarStyle() const
{
    const FNValue style = objectForStateSetting(HTStateSettingAurigaStatusBarStyle);
    return style.isNull() ? 400 : style.integerValue(400);
}

namespace {

// The bar's legibility: over a light page, the dark marks of a light background.
std::shared_ptr<_PWLegibilitySettings> htAlertStatusBarLegibility(const HTAlert& alert)
{
    // While a light page covers the alert, its own legibility settings are passed over, even if a
    // subclass supplies them.
    return alert.isCoveredByLightPage() ? _PWLegibilitySettings::sharedInstanceForStyle(1) : alert.legibilitySettings();
}

} // namespace

std::shared_ptr<PWStatusBarStyleRequest> HTAlert::statusBarStyleRequest() const
{
    // The base class has no legibility settings, so null is a normal result here and becomes style
    // 0 with no colour.
    auto legibility = htAlertStatusBarLegibility(*this);
    return std::make_shared<PWStatusBarStyleRequest>(statusBarStyle(), false, legibility ? legibility->style() : 0,
                                                     legibility ? legibility->primaryColor() : nullptr);
}

void HTAlert::setCoveredByLightPage(bool covered)
{
    if (covered == coveredByLightPage_)
        return;
    // The flag changes before the delegate is told, because a status bar request built during that
    // call reads it.
    coveredByLightPage_ = covered;
    if (alertDelegate_)
        alertDelegate_->alertDidChangeStatusBarStyle(*this);
}

std::int64_t HTAlert::effectiveStatusBarStyle() const
{
    // Bits set in the cancel mask are removed from the active overrides. With overrides 0x5 and a
    // mask of 0x1, 0x4 is left; the default mask has all 32 bits set and leaves 0.
    const std::uint32_t overrides = PWStatusBarServer::getStyleOverrides() & ~statusBarStyleOverridesToCancel();
    return PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(statusBarStyle(), overrides);
}

std::shared_ptr<PWStatusBarStyleRequest> HTAlert::effectiveStatusBarStyleRequest() const
{
    auto legibility = htAlertStatusBarLegibility(*this);
    return std::make_shared<PWStatusBarStyleRequest>(effectiveStatusBarStyle(), false, legibility ? legibility->style() : 0,
                                                     legibility ? legibility->primaryColor() : nullptr);
}

void HTAlert::setBackgroundStyleWithAnimationFactory(std::int32_t style, const std::shared_ptr<FNObject>& factory, bool force)
{
    // The first request passes even for style 0, the field's initial value, because the set flag
    // is tested and not the style alone. Force repeats a style already in place.
    if (backgroundStyleIsSet_ && !force && style == backgroundStyle_)
        return;
    backgroundStyleIsSet_ = true;
    backgroundStyle_ = style;
    // This is true only during the delegate call below, so the delegate has to read
    // wantsCustomBackgroundStyleForAllWallpaperVariants before it returns.
    forcingBackgroundStyleUpdate_ = force;
    if (alertDelegate_)
        alertDelegate_->alertRequestsBackgroundStyleChangeWithAnimationFactory(*this, factory);
    forcingBackgroundStyleUpdate_ = false;
}

void HTAlert::removeBackgroundStyleWithAnimationFactory(const std::shared_ptr<FNObject>& factory)
{
    if (!backgroundStyleIsSet_)
        return;
    // Only the flag is cleared. backgroundStyle_ keeps its last value, so customBackgroundStyle
    // means something only while wantsCustomBackgroundStyle is true.
    backgroundStyleIsSet_ = false;
    if (alertDelegate_)
        alertDelegate_->alertRequestsBackgroundStyleChangeWithAnimationFactory(*this, factory);
}

void HTAlert::setExpectsFaceContact(bool)
{
    // The base getter is a constant false with no field behind it, so a value given here could not
    // be kept. Raising makes the missing override show up at once.
    FNRaiseInternalInconsistency(FNFormat("base class does not respond to %s - override setter in subclass (%@)",
                                          "setExpectsFaceContact:", className()));
}

void HTAlert::setExpectsFaceContactInLandscape(bool, bool)
{
    FNRaiseInternalInconsistency(FNFormat("base class does not respond to %s - override setter in subclass (%@)",
                                          "setExpectsFaceContact:inLandscape:", className()));
}

bool HTAlert::currentlyAnimatingDeactivation() const
{
    return display_ && display_->isAnimatingOut();
}

void HTAlert::setSuppressesBanners(bool suppresses)
{
    // Suppression starts out true, so a first call with true tells nobody.
    if (suppresses == suppressesBanners_)
        return;
    suppressesBanners_ = suppresses;
    forEachObserver([this](HTAlertObserver& observer) { observer.alertBannerSuppressionChanged(*this); });
}

int HTAlert::interfaceOrientation() const
{
    // viewIfLoaded keeps a mere question from loading the view.
    auto window = viewIfLoaded() ? viewIfLoaded()->window() : nullptr;
    return window ? window->interfaceOrientation() : 0;
}

bool HTAlert::orientationChangedEventsEnabled() const
{
    // The field has three states: 0 for never set, 1 for on and 2 for off. While it is unset the
    // answer follows the supported orientations: a mask with one bit gives false, with two gives
    // true.
    if (orientationChangedEventsEnabled_ == 0)
        return std::popcount(supportedInterfaceOrientations() & PWInterfaceOrientationMaskAll) > 1;
    return orientationChangedEventsEnabled_ == 1;
}

void HTAlert::setOrientationChangedEventsEnabled(bool enabled)
{
    const int stored = enabled ? 1 : 2;
    // The first explicit call differs from 0 whatever its value, so it reaches the delegate even
    // if the derived answer was already the same.
    if (stored == orientationChangedEventsEnabled_)
        return;
    orientationChangedEventsEnabled_ = stored;
    if (alertDelegate_)
        alertDelegate_->alertDidChangeOrientationEventsEnabled(*this);
}

void HTAlert::addObserver(const std::shared_ptr<HTAlertObserver>& observer)
{
    observers_.add(observer);
}

void HTAlert::removeObserver(const std::shared_ptr<HTAlertObserver>& observer)
{
    observers_.remove(observer);
}

template <typename Call> void HTAlert::forEachObserver(const Call& call)
{
    for (const auto& observer : observers_.allObjects())
        call(*observer);
}

void HTAlert::dismissAlert()
{
    // Set before anyone is called, since _removeFromImpersonatedAppIfNecessary does nothing
    // without it.
    requestedDismissal_ = true;
    // The delegate may take the alert down at once; keep it alive until the handshake is done.
    auto self = shared_from_this();
    if (alertDelegate_)
        alertDelegate_->alertWillDismiss(*this);
    // The display is looked up after the delegate's call, which may have cleared it. With a
    // display, readiness is reported later through alertViewIsReadyToDismiss; without one there is
    // nothing to animate and the delegate hears it now.
    if (display_)
        display_->dismiss();
    else if (alertDelegate_)
        alertDelegate_->alertIsReadyToBeDeactivated(*this);
}

void HTAlert::alertViewIsReadyToDismiss(const std::shared_ptr<HTAlertView>&)
{
    // Set here too, so a dismissal that begins in the display counts as requested.
    requestedDismissal_ = true;
    // The local copy keeps the delegate alive through the call, even if the alert's own pointer is
    // replaced meanwhile.
    if (auto delegate = alertDelegate_)
        delegate->alertIsReadyToBeDeactivated(*this);
}

void HTAlert::removeFromView()
{
    if (auto delegate = alertDelegate_)
        delegate->alertIsReadyToBeRemovedFromView(*this);
}

void HTAlert::setWallpaperTunnelActive(bool active)
{
    if (active == wallpaperTunnelActive_)
        return;
    wallpaperTunnelActive_ = active;
    // An alert being destroyed (its destructor ending its tunnel) is on no tunnel's stack any more.
    auto self = std::static_pointer_cast<HTAlert>(weak_from_this().lock());
    // During destruction lock() gives null where shared_from_this would throw, so only the flag is
    // changed.
    if (!self)
        return;
    if (active) {
        // An opaque alert is only logged; its tunnel is pushed all the same, and a later call with
        // false pops it.
        if (!hasTranslucentBackground())
            FNLog("It makes no sense to reveal the wallpaper through an opaque alert!");
        HTAlertWallpaperTunnelManager::sharedInstance()->pushTunnelToWallpaperForAlert(self);
    } else {
        HTAlertWallpaperTunnelManager::sharedInstance()->popTunnelToWallpaperForAlert(self);
    }
}

FNValue HTAlert::objectForKey(const std::string& key) const
{
    // A lookup with find adds no entry for an absent key, which yields a null value.
    auto found = dictionary_.find(key);
    return found == dictionary_.end() ? FNValue() : found->second;
}

std::shared_ptr<HTDisplaySettings> HTAlert::copyDisplaySettings() const
{
    auto copy = std::make_shared<HTDisplaySettings>();
    copy->applyActivationSettings(bags_->activationSettings().get());
    copy->applyDeactivationSettings(bags_->deactivationSettings().get());
    copy->applyStateSettings(bags_->stateSettings().get());
    return copy;
}

std::shared_ptr<PWScreen> HTAlert::_screen() const
{
    // The screen of the window the alert is really in wins over the target screen, which matters
    // only before the view is in a window.
    if (auto view = viewIfLoaded())
        if (auto window = view->window())
            return window->screen();
    if (!targetScreen_)
        FNRaiseInternalInconsistency("must have a targetScreen set before anyone asks for _screen");
    return targetScreen_;
}

void HTAlert::_setOccluding(bool occluding)
{
    // Occlusion starts out true, so only a change to false is reported first.
    if (occluding == occluding_)
        return;
    occluding_ = occluding;
    if (alertDelegate_)
        alertDelegate_->alertDidChangeOccluding(*this);
}

void HTAlert::_removeFromImpersonatedAppIfNecessary()
{
    const auto bundleIdentifier = _impersonatesApplicationWithBundleID();
    // The controller is taken only if it already exists, so that taking down an alert does not
    // create it.
    auto applications = HTApplicationController::sharedInstanceIfExists();
    // A covered or pushed-aside alert still stands in for its application; only a dismissed one lets go.
    if (!bundleIdentifier || !requestedDismissal_ || !applications)
        return;
    if (auto application = applications->applicationWithBundleIdentifier(*bundleIdentifier))
        application->_removeAlertImpersonator(std::static_pointer_cast<HTAlert>(shared_from_this()));
}

std::string HTAlert::descriptionWithMultilinePrefix(const std::string& prefix) const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    auto* self = const_cast<HTAlert*>(this);
    // The base version calls shared_from_this, so a description cannot be asked for in a
    // constructor or destructor. The const_cast is needed because the method is not const.
    auto effective = self->effectiveViewController();
    // An alert that is its own effective controller is not listed again; an adapter names the
    // controller it hosts.
    if (effective.get() != this)
        builder->appendObject(effective, "effectiveVC");
    builder->appendBodySectionWithName("", prefix, [&] {
        builder->appendObject(bags_->activationSettings(), "activation", true);
        builder->appendObject(bags_->deactivationSettings(), "deactivation", true);
        builder->appendObject(bags_->stateSettings(), "state", true);
    });
    return builder->build();
}
