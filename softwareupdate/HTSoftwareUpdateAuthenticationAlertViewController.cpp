#include "softwareupdate/HTSoftwareUpdateAuthenticationAlertViewController.h"

#include "softwareupdate/HTAutoInstallOperation+Hearth.h"
#include "softwareupdate/HTSoftwareUpdateLogger.h"
#include "softwareupdate/HTSoftwareUpdateTypes.h"

#include "alerts/HTAlertView.h"
#include "applications/HTActivationSettings.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWSettingFlag.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen/HTDeviceLockController.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"

namespace {

// A terms page: the text above, disagree and agree along the bottom.
std::shared_ptr<PWViewController> htSoftwareUpdateTermsController(const std::string& text, FNSize size,
                                                                  std::function<void()> disagree, std::function<void()> agree)
{
    auto controller = std::make_shared<PWViewController>();
    auto view = std::make_shared<PWView>(FNRect::make(0, 0, size.width, size.height));
    view->setBackgroundColor(PWColor::colorWithWhiteAlpha(1.0, 1.0));
    auto title = std::make_shared<PWLabel>(FNRect::make(16, 28, size.width - 32, 24));
    title->setText(HTAlertItem::localizedString("SOFTWARE_UPDATE_TERMS_AND_CONDITIONS"));
    title->setFont(PWFont::boldSystemFontOfSize(17));
    title->setTextAlignment(PWLabel::Alignment::Center);
    view->addSubview(title);
    auto body = std::make_shared<PWLabel>(FNRect::make(16, 64, size.width - 32, size.height - 64 - 60));
    body->setText(text);
    body->setFont(PWFont::systemFontOfSize(13));
    body->setNumberOfLines(0);
    view->addSubview(body);
    auto button = [&](const char* key, double x, std::function<void()> action) {
        auto made = std::make_shared<PWButton>(FNRect::make(x, size.height - 52, size.width / 2 - 16, 44));
        made->setTitleForState(HTAlertItem::localizedString(key), 0);
        made->setTitleColorForState(PWColor::systemBlueColor(), 0);
        made->addTargetActionForControlEvents(controller, [action](const std::shared_ptr<PWControl>&) { action(); },
                                              PWControlEventTouchUpInside);
        view->addSubview(made);
    };
    button("SOFTWARE_UPDATE_TERMS_AND_CONDITIONS_DISAGREE", 8, std::move(disagree));
    button("SOFTWARE_UPDATE_TERMS_AND_CONDITIONS_AGREE", size.width / 2 + 8, std::move(agree));
    controller->setView(view);
    return controller;
}

} // namespace

HTSoftwareUpdateAuthenticationAlertViewController::HTSoftwareUpdateAuthenticationAlertViewController(
    std::string termsText, std::uint64_t installType, std::shared_ptr<OUAutoInstallOperation> operation)
    : termsText_(std::move(termsText)), operation_(std::move(operation)), installType_(installType)
{
    if (operation_ && installType_ != HTSoftwareUpdateInstallTypeTonight)
        HTSoftwareUpdateLog("InstallType must be InstallTonight to have an install operation.");
    setSuppressesBanners(true);
    if (operation_) {
        auto screen = PWScreen::mainScreen();
        const bool tallPhone = (HTDeviceIsPhone() || HTDeviceIsMediaPlayer()) && screen && screen->_referenceBounds().size.height > 480;
        compactPhone_ = !tallPhone && !HTDeviceIsTablet();
    }
}

HTSoftwareUpdateAuthenticationAlertViewController::~HTSoftwareUpdateAuthenticationAlertViewController()
{
    showingTerms_ = false;
    _sendCompletionResponse(false);
}

void HTSoftwareUpdateAuthenticationAlertViewController::setAnimateOthersSuspension(bool animate)
{
    setFlagForActivationSetting(GWSettingFlagForBool(animate), HTActivationSettingAnimateOthersSuspension);
}

bool HTSoftwareUpdateAuthenticationAlertViewController::_shouldShowPasscodeView() const
{
    auto lock = HTDeviceLockController::sharedController();
    return lock && lock->hasPasscodeSet();
}

void HTSoftwareUpdateAuthenticationAlertViewController::_configurePasscodeView(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    HTPasscodeEntryAlertViewController::_configurePasscodeView(view);
}

void HTSoftwareUpdateAuthenticationAlertViewController::setVisibleAnimatedCompletion(bool visible, bool animated,
                                                                                     std::function<void(bool finished)> completion)
{
    if (showingTerms_) {
        if (visible) {
            if (completion)
                completion(true);
            return;
        }
        _dismissTermsAndConditionsIfNecessary(true, [completion] {
            if (completion)
                completion(true);
        });
        return;
    }
    if (!visible) {
        HTPasscodeEntryAlertViewController::setVisibleAnimatedCompletion(false, animated, std::move(completion));
        _dismissTermsAndConditionsIfNecessary(false, nullptr);
        return;
    }
    if (_shouldShowPasscodeView()) {
        HTPasscodeEntryAlertViewController::setVisibleAnimatedCompletion(true, animated, std::move(completion));
        return;
    }
    if (presentationStarted_) {
        if (completion)
            completion(true);
        return;
    }
    _presentTermsAndConditionsOrDismissAfterDelay(true, std::move(completion));
}

void HTSoftwareUpdateAuthenticationAlertViewController::_authenticationSuccessFromPlinth(const std::optional<std::string>& passcode,
                                                                                         bool fromPlinth)
{
    passcode_ = fromPlinth ? std::nullopt : passcode;
    _presentTermsAndConditionsOrDismissAfterDelay(false, nullptr);
}

void HTSoftwareUpdateAuthenticationAlertViewController::_authenticationCancelled()
{
    _dismissSelf(false);
}

void HTSoftwareUpdateAuthenticationAlertViewController::activate()
{
    HTPasscodeEntryAlertViewController::activate();
    // Brought up without its own animation, the alert goes straight to the terms when there is no
    // passcode to ask for.
    if (!_shouldShowPasscodeView() && !showingTerms_ && !presentationStarted_)
        _presentTermsAndConditionsOrDismissAfterDelay(true, nullptr);
}

void HTSoftwareUpdateAuthenticationAlertViewController::deactivate()
{
    HTPasscodeEntryAlertViewController::deactivate();
    _sendDeactivationResponseFailureIfNecessary();
}

void HTSoftwareUpdateAuthenticationAlertViewController::_presentTermsAndConditionsOrDismissAfterDelay(bool delay,
                                                                                                     std::function<void(bool)> completion)
{
    presentationStarted_ = true;
    if (!termsText_.empty()) {
        _presentTermsAndConditions(std::move(completion));
        return;
    }
    std::weak_ptr<HTSoftwareUpdateAuthenticationAlertViewController> weakSelf =
        std::static_pointer_cast<HTSoftwareUpdateAuthenticationAlertViewController>(shared_from_this());
    auto finish = [weakSelf, completion] {
        if (auto self = weakSelf.lock())
            self->_dismissSelf(true);
        if (completion)
            completion(true);
    };
    if (delay)
        FNQueue::main()->asyncAfter(1.0, finish);
    else
        finish();
}

void HTSoftwareUpdateAuthenticationAlertViewController::_presentTermsAndConditions(std::function<void(bool)> completion)
{
    if (showingTerms_) {
        if (completion)
            completion(true);
        return;
    }
    std::weak_ptr<HTSoftwareUpdateAuthenticationAlertViewController> weakSelf =
        std::static_pointer_cast<HTSoftwareUpdateAuthenticationAlertViewController>(shared_from_this());
    auto screen = PWScreen::mainScreen();
    const FNSize size = screen ? screen->bounds().size : FNSize{320, 568};
    termsController_ = htSoftwareUpdateTermsController(
        termsText_, size,
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->_termsDisagree();
        },
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->_termsAgree();
        });
    showingTerms_ = true;
    // The sheet covers the alert's own page in the alert's window.
    if (const auto& shown = display()) {
        termsController_->view()->setFrame(shown->bounds());
        shown->addSubview(termsController_->view());
    }
    // The terms are white: the bar over them turns dark.
    setCoveredByLightPage(true);
    if (completion)
        completion(true);
}

void HTSoftwareUpdateAuthenticationAlertViewController::_dismissTermsAndConditionsIfNecessary(bool animated,
                                                                                              std::function<void()> completion)
{
    if (!showingTerms_) {
        if (completion)
            completion();
        return;
    }
    showingTerms_ = false;
    if (termsController_ && termsController_->isViewLoaded())
        termsController_->view()->removeFromSuperview();
    termsController_.reset();
    setCoveredByLightPage(false);
    (void)animated;
    if (completion)
        completion();
}

void HTSoftwareUpdateAuthenticationAlertViewController::_termsAgree()
{
    _dismissSelf(true);
}

void HTSoftwareUpdateAuthenticationAlertViewController::_termsDisagree()
{
    _dismissSelf(false);
}

void HTSoftwareUpdateAuthenticationAlertViewController::_dismissSelf(bool success)
{
    _sendCompletionResponse(success);
    dismissAlert();
}

void HTSoftwareUpdateAuthenticationAlertViewController::dismissAlert()
{
    if (const auto& shown = display())
        shown->dismiss();
}

void HTSoftwareUpdateAuthenticationAlertViewController::_sendCompletionResponse(bool success)
{
    if (!completion_)
        return;
    auto completion = std::move(completion_);
    completion_ = nullptr;
    completion(success, passcode_);
}

void HTSoftwareUpdateAuthenticationAlertViewController::_sendDeactivationResponseFailureIfNecessary()
{
    _dismissTermsAndConditionsIfNecessary(false, nullptr);
    _sendCompletionResponse(false);
}
