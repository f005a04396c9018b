/*
 * Declares the alert that authenticates an installation, with its passcode step inherited and its
 * terms step added. The caller makes it with the terms, install type and operation, sets the
 * completion, and only then activates it. The protected overrides receive the outcome of the
 * passcode step, and the private methods carry it through the terms to the single answer. Install
 * type and operation also decide which passcode page is built.
 */
#pragma once

#include "lockscreen/HTPasscodeEntryAlertView.h"
#include "lockscreen/HTPasscodeEntryAlertViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class OUAutoInstallOperation;
class PWButton;
class PWView;
class PWViewController;

// Before an installation: the device passcode (when one is set), then the update's terms with agree
// and disagree; the completion hears once whether both went through, with the passcode entered.
// Installing tonight on a larger device, the passcode page names the night's window.
class HTSoftwareUpdateAuthenticationAlertViewController : public HTPasscodeEntryAlertViewController,
                                                          public HTPasscodeEntryAlertViewDelegate {
public:
    using Completion = std::function<void(bool success, std::optional<std::string> passcode)>;

    // `operation` belongs to an install tonight and may be null for an install now. Empty terms
    // are allowed and skip the terms step.
    HTSoftwareUpdateAuthenticationAlertViewController(std::string termsText, std::uint64_t installType,
                                                      std::shared_ptr<OUAutoInstallOperation> operation);
    ~HTSoftwareUpdateAuthenticationAlertViewController() override;

    // Set this before activation; an answer given while none is set is lost, as nothing keeps the
    // result for later.
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    const std::string& termsText() const { return termsText_; }
    std::uint64_t installType() const { return installType_; }
    const std::shared_ptr<OUAutoInstallOperation>& installOperation() const { return operation_; }
    bool isCompactPhone() const { return compactPhone_; }
    // Turns true when the terms are put up and false again as they are removed, whatever the user
    // chose.
    bool isShowingTermsAndConditions() const { return showingTerms_; }
    // The terms sheet's controller while it is presented.
    const std::shared_ptr<PWViewController>& termsAndConditionsController() const { return termsController_; }
    void setAnimateOthersSuspension(bool animate);
    // Only takes the alert off the display. `_dismissSelf` is the way to give an answer and
    // dismiss.
    void dismissAlert();

    void _termsAgree();
    void _termsDisagree();

    // HTAlert
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    bool suppressesControlCenter() const override { return true; }
    bool suppressesNotificationCenter() const override { return true; }
    bool suppressesVesper() const override { return true; }
    void activate() override;
    void deactivate() override;
    // HTWorkspaceAlertAnimationProviding
    void setVisibleAnimatedCompletion(bool visible, bool animated, std::function<void(bool finished)> completion) override;
    // HTPasscodeEntryAlertViewDelegate: a passcode page shows only with a passcode set.
    std::optional<bool> passcodeAlertViewShouldShowAutomaticallyWhenVisible(const HTPasscodeEntryAlertView&) override
    {
        return _shouldShowPasscodeView();
    }

protected:
    void _configurePasscodeView(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void _authenticationSuccessFromPlinth(const std::optional<std::string>& passcode, bool fromPlinth) override;
    void _authenticationCancelled() override;

private:
    bool _shouldShowPasscodeView() const;
    void _presentTermsAndConditionsOrDismissAfterDelay(bool delay, std::function<void(bool)> completion);
    void _presentTermsAndConditions(std::function<void(bool)> completion);
    void _dismissTermsAndConditionsIfNecessary(bool animated, std::function<void()> completion);
    void _dismissSelf(bool success);
    void _sendCompletionResponse(bool success);
    void _sendDeactivationResponseFailureIfNecessary();

    // Emptied just before it is called, which is what limits it to one answer.
    Completion completion_;
    std::string termsText_;
    // Handed on with the result. Empty when no passcode was asked for or when the success was
    // flagged `fromPlinth`.
    std::optional<std::string> passcode_;
    std::shared_ptr<OUAutoInstallOperation> operation_;
    std::uint64_t installType_;
    std::shared_ptr<PWViewController> termsController_;
    // The dimming or white view behind the sheet; it is added and removed together with the sheet.
    std::shared_ptr<PWView> termsBackdropView_;
    bool showingTerms_ = false;
    // Worked out once in the constructor, and only when there is an operation.
    bool compactPhone_ = false;
    bool presentationStarted_ = false;
};
