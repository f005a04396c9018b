#include "controlcenter/HTCCCastshareSectionController.h"

#include "controlcenter/HTCCButtonLikeSectionSplitView.h"
#include "controlcenter/HTCCButtonLikeSectionView.h"
#include "controlcenter/HTCCWiFiSetting.h"
#include "controlcenter/HTControlCenterController.h"
#include "controlcenter/HTControlCenterMetrics.h"
#include "device/HTMediaController.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNNumber.h"
#include "groundwork/GWTimer.h"
#include "hearthuiservices/HTUIGeometry.h"
#include "iconmodel/HTIconSupport.h"
#include "mediaui/MYAudioVideoRoutingPopoverController.h"
#include "mediaui/MYRoutingSheet.h"
#include "mediaui/MYRoutingViewController.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWAlertController.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWBarButtonItem.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWFontTextStyle.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWNavigationController.h"

#include <utility>

namespace {

PWFontTextStyle castshareTextStyle()
{
    return HTControlCenterIsTablet() ? PWFontTextStyle::Caption1 : PWFontTextStyle::Footnote;
}

bool notificationBool(const std::shared_ptr<FNNotification>& notification)
{
    auto number = std::dynamic_pointer_cast<FNNumber>(notification->object());
    return number && number->boolValue();
}

} // namespace

std::shared_ptr<HTCCCastshareSectionController> HTCCCastshareSectionController::make()
{
    auto controller = std::make_shared<HTCCCastshareSectionController>();
    controller->_prepare();
    return controller;
}

HTCCCastshareSectionController::HTCCCastshareSectionController() = default;

void HTCCCastshareSectionController::_prepare()
{
    auto self = std::static_pointer_cast<HTCCCastshareSectionController>(shared_from_this());
    std::weak_ptr<HTCCCastshareSectionController> weakSelf = self;
    const auto action = [weakSelf](void (HTCCCastshareSectionController::*tapped)(const std::shared_ptr<PWControl>&)) {
        return [weakSelf, tapped](const std::shared_ptr<PWControl>& sender) {
            if (auto me = weakSelf.lock())
                ((*me).*tapped)(sender);
        };
    };
    skycastEnabled_ = false;
    skycastSection_ = HTCCButtonLikeSectionView::make(FNRect{});
    skycastSection_->setImage(PWImage::imageNamedInBundle("ControlCenterGlyphSkycast", FNBundle::mainBundle()),
                              "ControlCenterGlyphSkycast");
    skycastSection_->addTargetActionForControlEvents(self, action(&HTCCCastshareSectionController::_skycastTapped),
                                                     PWControlEventTouchUpInside);
    skycastController_ = std::make_shared<MYRoutingController>("Hearth Control Center");
    skycastController_->setDelegate(self);

    // The file-sharing framework is compiled in; the device says whether it is there.
    if (SFFlingerDiscoveryController::frameworkAvailable()) {
        flingerSection_ = HTCCButtonLikeSectionView::make(FNRect{});
        flingerSection_->setImage(PWImage::imageNamedInBundle("Flinger-ControlCenter", FNBundle::mainBundle()),
                                  "Flinger-ControlCenter");
        flingerSection_->setText(HTIconLocalizedShellString("FLINGER"));
        flingerSection_->addTargetActionForControlEvents(self, action(&HTCCCastshareSectionController::_flingerTapped),
                                                         PWControlEventTouchUpInside);
        flingerDiscoveryController_ = SFFlingerDiscoveryController::make();
        flingerDiscoveryController_->setDelegate(self);
        flingerDiscoveryController_->setAlertControllerDelegate(self);
        flingerEnabled_ = flingerDiscoveryController_->isVisible();
        flingerAlertController_ = flingerDiscoveryController_->discoverableModeAlertController();
    } else {
        flingerEnabled_ = false;
        FNLogWrite(FNLogLevel::Debug, FNFormat("%s Unable to dlopen Sharelink.framework. Flinger will be disabled.",
                                               "HTCCCastshareSectionController::init"));
    }
    skycastWasPreviouslyEnabled_ = skycastEnabled_;

    auto center = FNNotificationCenter::defaultCenter();
    observations_.push_back(center->addObserverForName(PWContentSizeCategoryDidChangeNotification, nullptr, nullptr,
                                                       [weakSelf](const auto&) {
                                                           if (auto me = weakSelf.lock())
                                                               me->_updateLayoutForSizeCategoryChange();
                                                       }));
    observations_.push_back(center->addObserverForName("HTCCDebugToggleWifi", nullptr, nullptr, [weakSelf](const auto& note) {
        if (auto me = weakSelf.lock()) {
            const bool on = notificationBool(note);
            me->_updateSkycastControlAsEnabled(on);
            me->setSkycastEnabled(on);
        }
    }));
    observations_.push_back(center->addObserverForName("HTCCDebugToggleAirplaneMode", nullptr, nullptr, [weakSelf](const auto& note) {
        if (auto me = weakSelf.lock()) {
            const bool on = !notificationBool(note);
            me->_updateFlingerControlAsEnabled(on);
            me->setFlingerEnabled(on);
        }
    }));
}

HTCCCastshareSectionController::~HTCCCastshareSectionController()
{
    observations_.clear();
    if (skycastController_)
        skycastController_->setDelegate({});
    if (flingerDiscoveryController_) {
        flingerDiscoveryController_->setDelegate(nullptr);
        flingerDiscoveryController_->setAlertControllerDelegate(nullptr);
    }
    _cancelTimers();
}

std::shared_ptr<PWFont> HTCCCastshareSectionController::defaultFont()
{
    return PWFontPreferredFontForTextStyleAddingSymbolicTraits(castshareTextStyle(), 0);
}

std::shared_ptr<PWFont> HTCCCastshareSectionController::defaultFontTight()
{
    return PWFontPreferredFontForTextStyleAddingSymbolicTraits(castshareTextStyle(), PWFontSymbolicTraitTightLeading);
}

std::shared_ptr<HTControlCenterSectionView> HTCCCastshareSectionController::makeSectionView() const
{
    return std::make_shared<HTCCButtonLikeSectionSplitView>(FNRect{});
}

std::shared_ptr<HTCCButtonLikeSectionSplitView> HTCCCastshareSectionController::splitView()
{
    return std::dynamic_pointer_cast<HTCCButtonLikeSectionSplitView>(view());
}

FNSize HTCCCastshareSectionController::contentSizeForOrientation(int orientation) const
{
    if (!HTControlCenterIsPortrait(orientation))
        return {HTControlCenterUnbounded, 86.0};
    const double scaled = PWFontScaledValueForTextStyle(castshareTextStyle(), 47);
    return {HTControlCenterUnbounded, HTFloatRoundForScale(scaled, HTControlCenterMainScreenScale())};
}

bool HTCCCastshareSectionController::enabledForOrientation(int) const
{
    return skycastWasPreviouslyEnabled_ || skycastEnabled_ || flingerEnabled_;
}

void HTCCCastshareSectionController::viewDidLoad()
{
    // A controller made without make() prepares itself with its view.
    if (!skycastSection_)
        _prepare();
    auto split = splitView();
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    split->setLeftSection(rightToLeft ? skycastSection_ : flingerSection_);
    split->setRightSection(rightToLeft ? flingerSection_ : skycastSection_);
    _updateSkycastControlAsEnabled(skycastEnabled_);
    _updateFlingerControlAsEnabled(flingerEnabled_);
    _updateLayoutForSizeCategoryChange();
    _updateSubsectionVisibilityAnimated(false);
    HTControlCenterSectionViewController::viewDidLoad();
}

void HTCCCastshareSectionController::_updateLayoutForSizeCategoryChange()
{
    for (const auto& section : {skycastSection_, flingerSection_})
        if (section)
            section->setFont(defaultFontTight());
}

void HTCCCastshareSectionController::_noteSectionEnabledStateDidChange()
{
    if (auto delegate = this->delegate())
        delegate->noteSectionEnabledStateDidChange(*this);
}

void HTCCCastshareSectionController::_updateForSkycastStateChange()
{
    const bool available = HTCCWiFiSetting::isControlCenterDemo() ||
                           HTMediaController::sharedInstance()->routeOtherThanHandsetIsAvailable();
    _updateSkycastControlAsEnabled(available);
    setSkycastEnabled(available);
}

void HTCCCastshareSectionController::_updateSkycastControlAsEnabled(bool enabled)
{
    auto media = HTMediaController::sharedInstance();
    if (media->handsetRouteIsSelected()) {
        skycastSection_->setText(HTIconLocalizedShellString("SKYCAST"));
        skycastSection_->setSelected(false);
    } else {
        const std::string name = media->nameOfPickedRoute();
        skycastSection_->setText(name.empty() ? HTIconLocalizedShellString("SKYCAST") : name);
        skycastSection_->setSelected(true);
    }
    skycastSection_->setEnabled(enabled);
}

void HTCCCastshareSectionController::_updateForFlingerStateChange()
{
    const bool visible = flingerDiscoveryController_ && flingerDiscoveryController_->isVisible();
    _updateFlingerControlAsEnabled(visible);
    setFlingerEnabled(visible);
}

void HTCCCastshareSectionController::_updateFlingerControlAsEnabled(bool enabled)
{
    if (!flingerSection_)
        return;
    const int mode = flingerDiscoveryController_ ? flingerDiscoveryController_->discoverableMode() : 0;
    // Sharing the width with the Skycast half, the label has two lines.
    const bool twoLines = skycastEnabled_;
    switch (mode) {
    case SFFlingerDiscoveryController::kModeEveryone:
        flingerSection_->setText(HTIconLocalizedShellString(twoLines ? "CONTROL_CENTER_FLINGER_EVERYONE_TWO_LINES"
                                                                     : "CONTROL_CENTER_FLINGER_EVERYONE_ONE_LINE"));
        flingerSection_->setSelected(true);
        break;
    case SFFlingerDiscoveryController::kModeContactsOnly:
        flingerSection_->setText(HTIconLocalizedShellString(twoLines ? "CONTROL_CENTER_FLINGER_CONTACTS_TWO_LINES"
                                                                     : "CONTROL_CENTER_FLINGER_CONTACTS_ONE_LINE"));
        flingerSection_->setSelected(true);
        break;
    default:
        flingerSection_->setText(HTIconLocalizedShellString("FLINGER"));
        flingerSection_->setSelected(false);
        break;
    }
    flingerSection_->setEnabled(enabled);
}

void HTCCCastshareSectionController::setSkycastEnabled(bool enabled)
{
    if (skycastEnabled_ == enabled)
        return;
    skycastEnabled_ = enabled;
    if (isVisible_)
        skycastWasPreviouslyEnabled_ = enabled;
    _updateFlingerControlAsEnabled(flingerEnabled_);
    _halfAvailabilityChanged(enabled, flingerEnabled_);
    if (!enabled)
        _dismissSkycastControllerAnimated(true);
}

void HTCCCastshareSectionController::setFlingerEnabled(bool enabled)
{
    if (flingerEnabled_ == enabled)
        return;
    flingerEnabled_ = enabled;
    _updateSkycastControlAsEnabled(skycastEnabled_);
    _halfAvailabilityChanged(enabled, skycastEnabled_);
}

void HTCCCastshareSectionController::_halfAvailabilityChanged(bool enabled, bool otherHalfEnabled)
{
    // With the other half there, the section stays and the halves slide; alone, the whole
    // section comes or goes.
    if (otherHalfEnabled) {
        _updateSubsectionVisibilityAnimated(true);
        return;
    }
    if (enabled)
        _updateSubsectionVisibilityAnimated(false);
    _noteSectionEnabledStateDidChange();
}

void HTCCCastshareSectionController::_updateSubsectionVisibilityAnimated(bool animated)
{
    if (!isViewLoaded())
        return;
    animated = animated && isVisible_;
    auto split = splitView();
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    split->setLeftSectionHiddenAnimated(!(rightToLeft ? skycastEnabled_ : flingerEnabled_), animated);
    split->setRightSectionHiddenAnimated(!(rightToLeft ? flingerEnabled_ : skycastEnabled_), animated);
}

void HTCCCastshareSectionController::controlCenterWillPresent()
{
    skycastController_->setDiscoveryMode(1);
    _updateForSkycastStateChange();
    isVisible_ = true;
    _cancelTimers();
    _updateSubsectionVisibilityAnimated(false);
    HTControlCenterSectionViewController::controlCenterWillPresent();
}

void HTCCCastshareSectionController::_cancelTimers()
{
    for (auto* timer : {&resetTimer_, &skycastTimer_})
        if (auto dropped = std::exchange(*timer, nullptr))
            dropped->cancel();
}

void HTCCCastshareSectionController::controlCenterDidDismiss()
{
    isVisible_ = false;
    // A dismissal without a presentation between keeps one pair of timers, the newest.
    _cancelTimers();
    std::weak_ptr<HTCCCastshareSectionController> weakSelf =
        std::static_pointer_cast<HTCCCastshareSectionController>(shared_from_this());
    skycastTimer_ = std::make_shared<GWTimer>("HTCCCastshareSectionController discovery");
    skycastTimer_->scheduleWithFireIntervalHandler(kDiscoveryStopInterval, [weakSelf](GWTimer& timer) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->skycastController_->setDiscoveryMode(0);
        timer.cancel();
        self->skycastTimer_ = nullptr;
    });
    if (skycastEnabled_) {
        skycastWasPreviouslyEnabled_ = true;
        resetTimer_ = std::make_shared<GWTimer>("HTCCCastshareSectionController reset");
        resetTimer_->scheduleWithFireIntervalHandler(kResetInterval, [weakSelf](GWTimer& timer) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            self->skycastWasPreviouslyEnabled_ = false;
            timer.cancel();
            self->resetTimer_ = nullptr;
        });
    } else {
        skycastWasPreviouslyEnabled_ = false;
    }
    _dismissSkycastControllerAnimated(false);
    if (flingerDiscoveryController_ && flingerDiscoveryController_->isPresentingDiscoverableModeAlertController()) {
        flingerDiscoveryController_->dismissDiscoverableModeAlertController(false);
        flingerSection_->setShowingMenu(false);
    }
    HTControlCenterSectionViewController::controlCenterDidDismiss();
}

void HTCCCastshareSectionController::_skycastTapped(const std::shared_ptr<PWControl>& sender)
{
    _showSkycastView(sender);
    HTControlCenterController::notifyControlCenterControlDidActivate("skycast", true);
}

void HTCCCastshareSectionController::_showSkycastView(const std::shared_ptr<PWControl>& sender)
{
    if (skycastViewController_ || skycastModalSheet_ || skycastPopoverController_) {
        const auto describe = [](const std::shared_ptr<FNObject>& object) { return object ? object->description() : "(null)"; };
        FNLogWrite(FNLogLevel::Debug,
                   FNFormat("%s IGNORING TAP because an Skycast view controller exists already. _skycastViewController = %@; "
                            "_skycastActionSheet = %@; _skycastPopoverController = %@",
                            "HTCCCastshareSectionController::_showSkycastView", describe(skycastViewController_),
                            describe(skycastModalSheet_), describe(skycastPopoverController_)));
        return;
    }
    skycastSection_->setShowingMenu(true);
    auto self = std::static_pointer_cast<HTCCCastshareSectionController>(shared_from_this());
    std::weak_ptr<HTCCCastshareSectionController> weakSelf = self;
    if (HTControlCenterIsTablet()) {
        skycastPopoverController_ = std::make_shared<MYAudioVideoRoutingPopoverController>(2, true);
        skycastPopoverController_->setDelegate(self);
        skycastPopoverController_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(
            skycastSection_->bounds(), skycastSection_, PWPopoverArrowDirectionDown, true);
        return;
    }
    if (skycastController_->wirelessDisplayRoutesAvailable()) {
        skycastViewController_ = MYRoutingViewController::make(2);
        skycastViewController_->setAllowMirroring(true);
        skycastViewController_->setTitle(HTIconLocalizedShellString("SKYCAST"));
        skycastViewController_->navigationItem()->setRightBarButtonItem(
            PWBarButtonItem::withBarButtonSystemItemAction(PWBarButtonSystemItem::Done, [weakSelf] {
                if (auto me = weakSelf.lock())
                    me->_skycastDoneButtonTapped();
            }));
        presentViewControllerAnimatedCompletion(PWNavigationController::initWithRootViewController(skycastViewController_), true, nullptr);
        return;
    }
    skycastModalSheet_ = std::make_shared<MYRoutingSheet>(2);
    skycastModalSheet_->showInViewWithCompletion(sender, [weakSelf] {
        if (auto me = weakSelf.lock()) {
            me->_dismissSkycastControllerAnimated(false);
            me->_updateForSkycastStateChange();
        }
    });
}

void HTCCCastshareSectionController::_dismissSkycastControllerAnimated(bool animated)
{
    if (auto sheet = std::exchange(skycastModalSheet_, nullptr))
        sheet->dismiss();
    if (auto list = std::exchange(skycastViewController_, nullptr)) {
        auto navigation = list->parentViewController();
        if (navigation && navigation->presentingViewController()) {
            std::weak_ptr<HTCCCastshareSectionController> weakSelf =
                std::static_pointer_cast<HTCCCastshareSectionController>(shared_from_this());
            navigation->dismissViewControllerAnimatedCompletion(animated, [weakSelf] {
                if (auto me = weakSelf.lock())
                    me->_updateForSkycastStateChange();
            });
        }
    }
    if (auto popover = std::exchange(skycastPopoverController_, nullptr)) {
        popover->setDelegate(nullptr);
        popover->dismissPopoverAnimated(animated);
    }
    skycastSection_->setShowingMenu(false);
}

void HTCCCastshareSectionController::_flingerTapped(const std::shared_ptr<PWControl>&)
{
    if (!flingerDiscoveryController_)
        return;
    if (flingerDiscoveryController_->isPresentingDiscoverableModeAlertController()) {
        flingerDiscoveryController_->dismissDiscoverableModeAlertController(true);
        return;
    }
    flingerSection_->setShowingMenu(true);
    const auto& popover = flingerAlertController_->popoverPresentationController();
    popover->setSourceRect(flingerSection_->bounds());
    popover->setSourceView(flingerSection_);
    popover->setPermittedArrowDirections(PWPopoverArrowDirectionDown);
    flingerAlertController_->presentFromViewControllerAnimated(std::static_pointer_cast<PWViewController>(shared_from_this()), true);
}

void HTCCCastshareSectionController::routingControllerAvailableRoutesDidChange(const std::shared_ptr<MYRoutingController>&)
{
    _updateForSkycastStateChange();
}

void HTCCCastshareSectionController::popoverControllerDidDismissPopover(PWPopoverController& popover)
{
    popover.setDelegate(nullptr);
    skycastPopoverController_ = nullptr;
    for (const auto& section : {skycastSection_, flingerSection_})
        if (section)
            section->setShowingMenu(false);
}

void HTCCCastshareSectionController::discoveryControllerSettingsDidChange(SFFlingerDiscoveryController& controller)
{
    FNLogWrite(FNLogLevel::Debug, FNFormat("%s discoverableMode = %d", "HTCCCastshareSectionController::discoveryControllerSettingsDidChange",
                                           controller.discoverableMode()));
    _updateForFlingerStateChange();
}

void HTCCCastshareSectionController::discoveryControllerVisibilityDidChange(SFFlingerDiscoveryController& controller)
{
    FNLogWrite(FNLogLevel::Debug, FNFormat("%s visibility = %d", "HTCCCastshareSectionController::discoveryControllerVisibilityDidChange",
                                           controller.isVisible() ? 1 : 0));
    _updateForFlingerStateChange();
}

void HTCCCastshareSectionController::discoveryControllerAlertControllerDidDismiss(SFFlingerDiscoveryController&, PWAlertController&)
{
    if (flingerSection_)
        flingerSection_->setShowingMenu(false);
}
