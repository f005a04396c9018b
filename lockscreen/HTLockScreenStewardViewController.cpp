/*
 * Runs the welcome screen: reads the greetings, follows the boot logo and steps through the
 * languages on a repeating timer. The cycle runs only while the view is visible, the boot logo is
 * gone and the screen is on, and each event that changes one of these starts or stops it. A timer
 * step picks the next language, fades the old text out, swaps it while invisible and fades the new
 * one in. The lock screen's slide text and the overlay's title are updated together from the same
 * entry. Regulatory information is a child controller that the info button opens and closes.
 */
#include "lockscreen/HTLockScreenStewardViewController.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "device/HTBacklightController.h"
#include "foundation/FNBundle.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTStewardRegulatoryInfoViewController.h"
#include "lockscreen/HTStewardWiFiScanner.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTWorkspaceRequests.h"

#include <algorithm>

namespace {

// Each reason for hiding lock screen items has its own requester name, so the logo and the cycle
// can hide and release the slide text independently. A release must use the same name as the hide.
constexpr const char* kFakeLogoRequester = "Steward Fake Logo";
constexpr const char* kLocalizationCycleRequester = "Steward Localization Cycle";
constexpr const char* kStringsResource = "StewardLockScreenStrings";
// A reorder is due at the latest after this many languages of one pass.
constexpr std::uint32_t kLanguagesBeforeReorder = 5;

} // namespace

std::shared_ptr<HTLockScreenStewardViewController> HTLockScreenStewardViewController::initWithLockScreenViewController(
    const std::shared_ptr<HTLockScreenViewController>& lockScreenViewController)
{
    auto controller = std::make_shared<HTLockScreenStewardViewController>();
    controller->lockScreenViewController_ = lockScreenViewController;
    controller->inScreenOffMode_ = lockScreenViewController && lockScreenViewController->isInScreenOffMode();
    controller->showingBootLogo_ = HTWorkspaceIsSetupLogoWindowVisible();
    // The observers hold the controller weakly, because it keeps their observations itself and a
    // strong capture would keep it alive for good.
    std::weak_ptr<HTLockScreenStewardViewController> weak = controller;
    auto center = FNNotificationCenter::defaultCenter();
    controller->observations_.push_back(
        center->addObserverForName(HTWorkspaceDidShowSetupLogoNotification, nullptr, FNQueue::main(), [weak](const auto&) {
            if (auto self = weak.lock())
                self->_didShowBootSetupLogo();
        }));
    controller->observations_.push_back(
        center->addObserverForName(HTWorkspaceDidHideSetupLogoNotification, nullptr, FNQueue::main(), [weak](const auto&) {
            if (auto self = weak.lock())
                self->_didHideBootSetupLogo();
        }));
    // Needs showingBootLogo_, so the logo window is queried earlier; without a boot logo the
    // overlay starts with the other style whatever the policy says.
    controller->startsWithBlackBackground_ = controller->showingBootLogo_ && _colorMapAsksForBlack();
    // The strings come before the carrier guess, which is checked against stringsOrdering_.
    controller->_readStrings();
    controller->_fetchLanguageFromTelephony();
    return controller;
}

HTLockScreenStewardViewController::~HTLockScreenStewardViewController()
{
    // The run loop was given the timer as well, so dropping this pointer need not stop it.
    if (stringCycleTimer_)
        stringCycleTimer_->invalidate();
    if (wifiScanner_)
        wifiScanner_->cancel();
}

bool HTLockScreenStewardViewController::_colorMapAsksForBlack()
{
    // Only the value 1 gives false; another integer, including the fallback 0, gives true.
    return DQCopyAnswer("DeviceColorMapPolicy").integerValue(0) != 1;
}

void HTLockScreenStewardViewController::_readStrings()
{
    const auto path = FNBundle::mainBundle()->pathForResource(kStringsResource, "plist");
    const auto file = path ? FNPropertyListSerialization::propertyListWithContentsOfFile(*path) : std::nullopt;
    if (!file || !file->isDictionary()) {
        FNLog("Welcome screen: no greetings in %@", path.value_or(kStringsResource));
        // Leaves the greetings and both orders empty. currentLanguage() then has no value and the
        // display code leaves the texts alone.
        return;
    }
    const FNValue& strings = (*file)["strings"];
    // Has to be stored before the order is read, since the loop below looks up each language in
    // it.
    if (strings.isDictionary())
        localizedStrings_ = strings;
    // Only languages with a greeting are shown.
    if (const auto* order = (*file)["order"].asArray())
        for (const auto& language : *order)
            if (language.isString() && localizedStrings_[language.stringValue()].isDictionary())
                stringsOrdering_.push_back(language.stringValue());
    currentStringsOrdering_ = stringsOrdering_;
}

// Null until the view is loaded; asking for it doesn't load it.
std::shared_ptr<HTLockScreenStewardView> HTLockScreenStewardViewController::stewardView() const
{
    return std::dynamic_pointer_cast<HTLockScreenStewardView>(viewIfLoaded());
}

std::optional<std::string> HTLockScreenStewardViewController::currentLanguage() const
{
    // Covers an empty order as well as an index past the end.
    if (currentStringIndex_ >= currentStringsOrdering_.size())
        return std::nullopt;
    return currentStringsOrdering_[currentStringIndex_];
}

std::string HTLockScreenStewardViewController::slideToUnlockText() const
{
    const auto language = currentLanguage();
    return language ? localizedStrings_[*language]["Configure"].stringValue() : std::string();
}

void HTLockScreenStewardViewController::loadView()
{
    // The view takes the logo choice at creation, so a later change of startsWithBlackBackground_
    // doesn't reach a view that is already loaded.
    auto view = HTLockScreenStewardView::initWithFrameUseWhiteLogo(PWScreen::mainScreen()->bounds(), startsWithBlackBackground_);
    auto self = std::static_pointer_cast<HTLockScreenStewardViewController>(shared_from_this());
    std::weak_ptr<HTLockScreenStewardViewController> weak = self;
    view->infoButton()->addTargetActionForControlEvents(
        self,
        [weak](const auto&) {
            if (auto controller = weak.lock())
                controller->_infoButtonTapped();
        },
        PWControlEventTouchUpInside);
    view->setStewardDelegate(self);
    // The view has to be set before the reset, which finds it through stewardView(); the first
    // greeting would otherwise not reach it.
    setView(view);
    _resetDisplayedLocalizedStringsImmediately(true);
}

void HTLockScreenStewardViewController::viewWillAppear(bool animated)
{
    HTLockOverlayViewController::viewWillAppear(animated);
    if (auto view = stewardView()) {
        if (showingBootLogo_) {
            // loadView left the view in GreetingShown, so the logo state has to be put back while
            // the boot logo still shows.
            view->setViewState(HTLockScreenStewardView::FakeLogo);
            _noteLogoVisible(true);
            stopCyclingLocalizedStrings();
        } else {
            view->setViewState(HTLockScreenStewardView::GreetingShown);
        }
    }
    // An earlier scan that finished has cleared wifiScanner_, so each new appearance can scan
    // again.
    _startWifiScan();
}

void HTLockScreenStewardViewController::viewDidAppear(bool animated)
{
    HTLockOverlayViewController::viewDidAppear(animated);
    // Set before the transition below, which refuses to start the cycle while the view isn't
    // visible.
    viewVisible_ = true;
    if (!showingBootLogo_)
        _transitionFromFakeBootLogoToWelcomeStrings();
    _restartIdleTimer();
}

void HTLockScreenStewardViewController::viewWillDisappear(bool animated)
{
    HTLockOverlayViewController::viewWillDisappear(animated);
    stopCyclingLocalizedStrings();
    _noteLogoVisible(false);
    _cancelWifiScan();
}

void HTLockScreenStewardViewController::viewDidDisappear(bool animated)
{
    HTLockOverlayViewController::viewDidDisappear(animated);
    viewVisible_ = false;
    // Releases both reasons for hiding, since a cycle stopped in the middle of a fade can leave
    // the slide text hidden.
    _removeAllHiddenReasons();
    if (auto lock = lockScreenViewController())
        if (auto view = lock->lockScreenView())
            view->setCustomSlideToUnlockLanguage("");
}

void HTLockScreenStewardViewController::stewardViewDidChangeToStyle(HTLockScreenStewardView&, unsigned style)
{
    if (auto delegate = this->delegate())
        delegate->overlayWantsStyleChange(*this, style);
}

// MARK: - Boot logo

void HTLockScreenStewardViewController::_noteLogoVisible(bool visible)
{
    auto lock = lockScreenViewController();
    auto view = lock ? lock->lockScreenView() : nullptr;
    if (!view)
        return;
    view->setSlideToUnlockHiddenForRequester(visible, kFakeLogoRequester);
    view->setStatusTextHiddenForRequester(visible, kFakeLogoRequester);
    view->setLogoutButtonHiddenForRequester(visible, kFakeLogoRequester);
    view->setDeviceInformationTextHiddenForRequester(visible, kFakeLogoRequester);
}

void HTLockScreenStewardViewController::_removeAllHiddenReasons()
{
    if (auto lock = lockScreenViewController())
        if (auto view = lock->lockScreenView())
            view->setSlideToUnlockHiddenForRequester(false, kLocalizationCycleRequester);
    _noteLogoVisible(false);
}

void HTLockScreenStewardViewController::_didShowBootSetupLogo()
{
    showingBootLogo_ = true;
    startsWithBlackBackground_ = _colorMapAsksForBlack();
    // The timer goes before the view returns to the logo, so no further step can fade it away. A
    // fade already running checks showingBootLogo_ before it brings up text.
    stopCyclingLocalizedStrings();
    if (auto view = stewardView())
        view->setViewState(HTLockScreenStewardView::FakeLogo);
    _noteLogoVisible(true);
}

void HTLockScreenStewardViewController::_didHideBootSetupLogo()
{
    // Cleared first, because the transition returns at once while it is set.
    showingBootLogo_ = false;
    _transitionFromFakeBootLogoToWelcomeStrings();
}

// Called from several events and starts the cycle only when the last condition is met. If the logo
// goes before the view has appeared, viewDidAppear calls again; if the screen is off,
// setInScreenOffMode(false) does.
void HTLockScreenStewardViewController::_transitionFromFakeBootLogoToWelcomeStrings()
{
    if (showingBootLogo_ || cyclingLabels_ || !viewVisible_)
        return;
    if (!inScreenOffMode_)
        _startCyclingLocalizedStringsWithDelay(kFirstStepAfterLogo);
}

void HTLockScreenStewardViewController::setInScreenOffMode(bool screenOff)
{
    inScreenOffMode_ = screenOff;
    if (screenOff) {
        stopCyclingLocalizedStrings();
        return;
    }
    if (!showingBootLogo_) {
        auto view = stewardView();
        // Past the logo, a greeting shows at once and the cycle goes on after the full four
        // seconds. With the logo still up, the shorter first delay applies and the first timer
        // step fades it out.
        if (view && view->isFakeLogoHidden()) {
            _resetDisplayedLocalizedStringsImmediately(true);
            _startCyclingLocalizedStrings();
        } else {
            _transitionFromFakeBootLogoToWelcomeStrings();
        }
    }
    _restartIdleTimer();
}

void HTLockScreenStewardViewController::_restartIdleTimer()
{
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetLockScreenIdleTimerWithDuration(kIdleTimerDuration);
}

// MARK: - The greeting cycle

void HTLockScreenStewardViewController::_startCyclingLocalizedStrings() { _startCyclingLocalizedStringsWithDelay(kCycleInterval); }

void HTLockScreenStewardViewController::_startCyclingLocalizedStringsWithDelay(double delay)
{
    // A second start while the cycle runs is ignored, so two timers never step the index together.
    if (!viewVisible_ || cyclingLabels_)
        return;
    if (stringCycleTimer_)
        stringCycleTimer_->invalidate();
    std::weak_ptr<HTLockScreenStewardViewController> weak =
        std::static_pointer_cast<HTLockScreenStewardViewController>(shared_from_this());
    // The first step comes after the delay, the later ones every kCycleInterval. After the boot
    // logo that means 1.5 seconds of waiting, one second of fading out and one of fading in, so
    // the first greeting is fully visible after 3.5 seconds.
    stringCycleTimer_ = std::make_shared<FNTimer>(FNClock::current().uptime() + delay, kCycleInterval, true, [weak](FNTimer&) {
        if (auto self = weak.lock())
            self->_cycleTimerDidFire();
    });
    // The timer is added to the run loop of the calling thread, so this has to be called on the
    // main thread.
    FNRunLoop::current()->addTimerForMode(stringCycleTimer_, kFNRunLoopCommonModes);
    cyclingLabels_ = true;
}

void HTLockScreenStewardViewController::stopCyclingLocalizedStrings()
{
    cyclingLabels_ = false;
    if (auto timer = std::exchange(stringCycleTimer_, nullptr))
        timer->invalidate();
}

void HTLockScreenStewardViewController::_cycleTimerDidFire()
{
    auto view = stewardView();
    if (!view)
        return;
    const bool fakeLogoShown = !view->isFakeLogoHidden();
    std::uint32_t index = currentStringIndex_ + 1;
    // The first step after the logo has no old greeting to leave, so it begins with the first
    // language instead of the second.
    if (fakeLogoShown) {
        view->setTitleString("");
        index = 0;
    }
    if (index < currentStringsOrdering_.size()) {
        // The index moves on before the fade-out, while the old text is still visible; the new
        // text is set in the completion below.
        currentStringIndex_ = index;
        // Indexes 0 to 5 pass without a forced reorder, and the step to 6 makes one. Take ten
        // languages with en and es in front: the first six show, then the order becomes en, es and
        // the four not yet shown, so the likely ones come round again early.
        if (index > kLanguagesBeforeReorder || shouldResetOrderingOnNextCycle_)
            _resetDisplayedLocalizedStringsImmediately(false);
    } else {
        // The pass is over, so the full order returns in the file's sequence. In the ten language
        // example this happens after the second group of six.
        currentStringsOrdering_ = stringsOrdering_;
        currentStringIndex_ = 0;
        if (shouldResetOrderingOnNextCycle_)
            _resetDisplayedLocalizedStringsImmediately(false);
    }
    // The animation blocks can run after the controller is gone, so each one locks the weak
    // pointer again.
    std::weak_ptr<HTLockScreenStewardViewController> weak =
        std::static_pointer_cast<HTLockScreenStewardViewController>(shared_from_this());
    PWView::animateWithDurationAnimationsCompletion(
        kFadeDuration,
        [weak, fakeLogoShown] {
            auto self = weak.lock();
            if (!self)
                return;
            // The cycle's reason for hiding the slide text is set before the logo's is released,
            // so it doesn't appear in between without a greeting.
            self->_setGreetingShown(false);
            if (fakeLogoShown)
                self->_noteLogoVisible(false);
        },
        [weak](bool) {
            auto self = weak.lock();
            // The boot logo may have come back during the one second fade; bringing up a greeting
            // now would cover it.
            if (!self || self->showingBootLogo_)
                return;
            self->_updateDisplayedStrings();
            // Fading out and in takes two of the four seconds between steps, which leaves each
            // greeting about two seconds at full strength.
            PWView::animateWithDurationAnimations(kFadeDuration, [weak] {
                if (auto self = weak.lock())
                    self->_setGreetingShown(true);
            });
        });
}

void HTLockScreenStewardViewController::_setGreetingShown(bool shown)
{
    // The slide text fades with the greeting, so both always speak the same language.
    if (auto lock = lockScreenViewController())
        if (auto lockView = lock->lockScreenView())
            lockView->setSlideToUnlockHiddenForRequester(!shown, kLocalizationCycleRequester);
    if (auto view = stewardView())
        view->setViewState(shown ? HTLockScreenStewardView::GreetingShown : HTLockScreenStewardView::GreetingHidden);
}

// Rebuilds the rest of the pass and starts it at index 0. With en, es, fr, de, it at index 3 and
// de, en as the likely ones, the first three go, de is taken out of what remains, and the result
// is de, en, it. Without immediately the text stays as it is, and the fade of the running timer
// step swaps it.
void HTLockScreenStewardViewController::_resetDisplayedLocalizedStringsImmediately(bool immediately)
{
    // What this pass already showed goes; the likely languages come first.
    const auto shown = std::min<std::size_t>(currentStringIndex_, currentStringsOrdering_.size());
    currentStringsOrdering_.erase(currentStringsOrdering_.begin(), currentStringsOrdering_.begin() + std::ptrdiff_t(shown));
    const auto important = _importantLanguageIdentifiers();
    // The likely languages are taken out before they go in at the front; otherwise they would
    // greet twice in one pass.
    std::erase_if(currentStringsOrdering_, [&](const std::string& language) {
        return std::find(important.begin(), important.end(), language) != important.end();
    });
    std::vector<std::string> front;
    for (const auto& language : important)
        if (localizedStrings_[language].isDictionary())
            front.push_back(language);
    currentStringsOrdering_.insert(currentStringsOrdering_.begin(), front.begin(), front.end());
    currentStringIndex_ = 0;
    if (immediately) {
        _updateDisplayedStrings();
        if (auto view = stewardView())
            view->setViewState(HTLockScreenStewardView::GreetingShown);
    }
    // The order now contains the newest guesses, so a reorder still waiting is no longer needed.
    shouldResetOrderingOnNextCycle_ = false;
}

void HTLockScreenStewardViewController::_updateDisplayedStrings()
{
    const auto language = currentLanguage();
    // With no language to show, the previous texts stay in place.
    if (!language)
        return;
    const FNValue& strings = localizedStrings_[*language];
    // The lock screen controller is held weakly; if it is gone, the overlay's own title is still
    // updated.
    if (auto lock = lockScreenViewController()) {
        if (auto view = lock->lockScreenView()) {
            view->setCustomSlideToUnlockLanguage(*language);
            view->setCustomSlideToUnlockText(strings["Configure"].stringValue());
        }
    }
    if (auto view = stewardView()) {
        view->setTitleLanguage(*language);
        view->setTitleString(strings["Greeting"].stringValue());
    }
}

// Gives two different languages in each case: no guess gives en, es; fr alone gives fr, en; en
// alone gives en, es; carrier fr with Wi-Fi de gives fr, de. The carrier goes before Wi-Fi.
std::vector<std::string> HTLockScreenStewardViewController::_importantLanguageIdentifiers() const
{
    std::vector<std::string> languages;
    if (telephonyPrimaryLanguage_)
        languages.push_back(*telephonyPrimaryLanguage_);
    // Two equal guesses count once. A missing carrier guess compares as different, so a lone Wi-Fi
    // guess is still added.
    if (wifiPrimaryLanguage_ && wifiPrimaryLanguage_ != telephonyPrimaryLanguage_)
        languages.push_back(*wifiPrimaryLanguage_);
    if (languages.empty())
        return {"en", "es"};
    if (languages.size() == 1)
        languages.push_back(languages.front() == "en" ? "es" : "en");
    return languages;
}

// MARK: - Regulatory information

void HTLockScreenStewardViewController::_infoButtonTapped()
{
    auto view = stewardView();
    if (regulatoryInfoViewController_) {
        // The member is emptied first, so it no longer names a page that is being taken down,
        // while the local pointer keeps the page alive until the last step.
        auto page = std::exchange(regulatoryInfoViewController_, nullptr);
        page->willMoveToParentViewController(nullptr);
        // Asking an unloaded page for its view could load it just to remove it.
        if (page->isViewLoaded())
            page->view()->removeFromSuperview();
        page->removeFromParentViewController();
        if (view)
            view->setRegulatoryInfoView(nullptr);
        _restartIdleTimer();
    } else {
        _regulatoryInfoButtonTapped();
    }
    if (view) {
        view->setNeedsLayout();
        // Lays out at once, so the page and title change with the tap instead of on a later pass.
        view->layoutIfNeeded();
    }
}

// Can also be called directly; with a page already open it only lays out again.
void HTLockScreenStewardViewController::_regulatoryInfoButtonTapped()
{
    auto view = stewardView();
    if (!regulatoryInfoViewController_) {
        auto page = std::make_shared<HTStewardRegulatoryInfoViewController>();
        // Containment order: the child is added first, its view is handed over next, and
        // didMoveToParentViewController comes last.
        addChildViewController(page);
        regulatoryInfoViewController_ = page;
        if (view)
            view->setRegulatoryInfoView(page->view());
        page->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
    }
    if (view) {
        view->setNeedsLayout();
        // The page's view joins the hierarchy in this layout pass, since the steward view only
        // stored it.
        view->layoutIfNeeded();
    }
}
