/*
 * Runs the steps between choosing to install and the installation itself: ask for the passcode
 * when one is set, show the terms when there are some, then report one result and dismiss.
 * Authentication success leads to the terms or, without terms, straight to success; agree,
 * disagree and cancel end in `_dismissSelf`. Without a passcode, `activate` and
 * `setVisibleAnimatedCompletion` can each be the one to start the terms, and
 * `presentationStarted_` keeps the second from starting them again. Deactivation and destruction
 * report failure if nothing was reported before.
 */
#include "softwareupdate/HTSoftwareUpdateAuthenticationAlertViewController.h"

#include "softwareupdate/HTAutoInstallOperation+Hearth.h"
#include "softwareupdate/HTInstallTonightPasscodeEntryAlertView.h"
#include "softwareupdate/HTSoftwareUpdateLogger.h"
#include "softwareupdate/HTSoftwareUpdateTypes.h"

#include "alerts/HTAlertView.h"
#include "applications/HTActivationSettings.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWSettingFlag.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen/HTDeviceLockController.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWBarButtonItem.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWNavigationController.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWTextView.h"
#include "toolkit/PWViewController.h"

#include <algorithm>

namespace {

// A form sheet on a tablet is this size, centred over a dimmed alert.
constexpr double kTermsFormSheetWidth = 540;
constexpr double kTermsFormSheetHeight = 620;
constexpr double kTermsFormSheetCornerRadius = 6;
constexpr double kTermsToolbarHeight = 44;

// The sheet's page: the text over the toolbar, when there is one.
class HTSoftwareUpdateTermsPageView : public PWView {
public:
    void layoutSubviews() override
    {
        PWView::layoutSubviews();
        const FNRect b = bounds();
        // Without a toolbar, as on a tablet, the text takes the whole page. The max below keeps
        // its height from going negative on a page lower than the toolbar.
        const double toolbarHeight = toolbar ? kTermsToolbarHeight : 0;
        textView->setFrame(FNRect::make(0, 0, b.size.width, std::max(0.0, b.size.height - toolbarHeight)));
        if (!toolbar)
            return;
        toolbar->setFrame(FNRect::make(0, b.size.height - toolbarHeight, b.size.width, toolbarHeight));
        // Each title may take up to half the width, then gets 16 points of padding and an 8 point
        // margin at its edge. On a 320 point page an agree title 40 wide gives a button 56 wide at
        // x = 320 - 56 - 8 = 256.
        const FNSize fit{b.size.width / 2, toolbarHeight};
        const double disagreeWidth = disagreeButton->sizeThatFits(fit).width + 16;
        const double agreeWidth = agreeButton->sizeThatFits(fit).width + 16;
        disagreeButton->setFrame(FNRect::make(8, 0, disagreeWidth, toolbarHeight));
        agreeButton->setFrame(FNRect::make(b.size.width - agreeWidth - 8, 0, agreeWidth, toolbarHeight));
    }

    std::shared_ptr<PWTextView> textView;
    // Null means there are no bottom buttons. Once this is set, layout uses both buttons without
    // testing them.
    std::shared_ptr<PWView> toolbar;
    std::shared_ptr<PWButton> disagreeButton;
    std::shared_ptr<PWButton> agreeButton;
};

// The terms sheet: a navigation page titled for the terms, the text read-only in a scrolling text
// view, disagree and agree in the bar on a tablet and in a toolbar along the bottom elsewhere.
std::shared_ptr<PWNavigationController> htSoftwareUpdateTermsController(const std::string& text, std::function<void()> disagree,
                                                                        std::function<void()> agree)
{
    auto page = std::make_shared<PWViewController>();
    auto content = std::make_shared<HTSoftwareUpdateTermsPageView>();
    content->setBackgroundColor(PWColor::colorWithWhiteAlpha(1.0, 1.0));
    auto textView = std::make_shared<PWTextView>();
    textView->setFont(PWFont::systemFontOfSize(13));
    textView->setHTMLContent(text);
    textView->setEditable(false);
    textView->setTextContainerInset({8, 12, 8, 12});
    content->addSubview(textView);
    // Layout uses the text view without a null test, so it has to be set before the page is first
    // laid out.
    content->textView = textView;
    page->setView(content);
    page->setTitle(HTAlertItem::localizedString("SOFTWARE_UPDATE_TERMS_AND_CONDITIONS"));
    auto controller = PWNavigationController::initWithRootViewController(page);
    const std::string disagreeTitle = HTAlertItem::localizedString("SOFTWARE_UPDATE_TERMS_AND_CONDITIONS_DISAGREE");
    const std::string agreeTitle = HTAlertItem::localizedString("SOFTWARE_UPDATE_TERMS_AND_CONDITIONS_AGREE");
    if (HTDeviceIsTablet()) {
        // The two actions are moved into the bar items here; this branch returns before the
        // toolbar code could use the emptied functions.
        page->navigationItem()->setLeftBarButtonItem(
            std::make_shared<PWBarButtonItem>(disagreeTitle, PWBarButtonItemStyle::Plain, std::move(disagree)));
        page->navigationItem()->setRightBarButtonItem(
            std::make_shared<PWBarButtonItem>(agreeTitle, PWBarButtonItemStyle::Plain, std::move(agree)));
        return controller;
    }
    // The toolbar: disagree on the left, a flexible space, agree on the right.
    auto toolbar = std::make_shared<PWView>();
    toolbar->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.97, 1.0));
    // Captures the locals by reference, which holds because it is called only before this function
    // returns. The action itself is copied into the button's handler, as that outlives the call.
    auto button = [&](const std::string& title, std::function<void()> action) {
        auto made = std::make_shared<PWButton>();
        made->setTitleForState(title, PWControlStateNormal);
        made->setTitleColorForState(PWColor::systemBlueColor(), PWControlStateNormal);
        made->addTargetActionForControlEvents(controller, [action](const std::shared_ptr<PWControl>&) { action(); },
                                              PWControlEventTouchUpInside);
        toolbar->addSubview(made);
        return made;
    };
    content->disagreeButton = button(disagreeTitle, std::move(disagree));
    content->agreeButton = button(agreeTitle, std::move(agree));
    content->addSubview(toolbar);
    // Assigned after both buttons, so a layout pass that finds a toolbar finds its buttons too.
    content->toolbar = toolbar;
    return controller;
}

} // namespace

HTSoftwareUpdateAuthenticationAlertViewController::HTSoftwareUpdateAuthenticationAlertViewController(
    std::string termsText, std::uint64_t installType, std::shared_ptr<OUAutoInstallOperation> operation)
    : termsText_(std::move(termsText)), operation_(std::move(operation)), installType_(installType)
{
    // A mismatch is only logged; the operation is kept and still takes part in the layout choice
    // below.
    if (operation_ && installType_ != HTSoftwareUpdateInstallTypeTonight)
        HTSoftwareUpdateLog("InstallType must be InstallTonight to have an install operation.");
    setSuppressesBanners(true);
    // The size matters only with an operation, since that is what the install-tonight page
    // displays. A phone whose reference height is 480 counts as compact, one of 568 does not, and
    // a tablet never does.
    if (operation_) {
        auto screen = PWScreen::mainScreen();
        const bool tallPhone = (HTDeviceIsPhone() || HTDeviceIsMediaPlayer()) && screen && screen->_referenceBounds().size.height > 480;
        compactPhone_ = !tallPhone && !HTDeviceIsTablet();
    }
}

HTSoftwareUpdateAuthenticationAlertViewController::~HTSoftwareUpdateAuthenticationAlertViewController()
{
    // The flag drops first, so a completion that runs from here no longer sees the terms as
    // showing. The completion hears failure unless it was already used up.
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
    // A missing lock controller counts as no passcode, which leads directly to the terms.
    return lock && lock->hasPasscodeSet();
}

std::shared_ptr<HTAlertView> HTSoftwareUpdateAuthenticationAlertViewController::alertDisplayViewWithSize(FNSize size)
{
    std::shared_ptr<HTAlertView> view;
    // Compact phones get the plain passcode page even for tonight; `compactPhone_` can be true
    // only when an operation was given.
    if (installType_ == HTSoftwareUpdateInstallTypeNow || compactPhone_) {
        view = HTPasscodeEntryAlertViewController::alertDisplayViewWithSize(size);
    } else {
        auto tonight = HTPasscodeEntryAlertView::withFrame<HTInstallTonightPasscodeEntryAlertView>(
            FNRect::make(0, 0, size.width, size.height));
        tonight->setInstallTonightOperation(operation_);
        // The tonight page is built here and not by the base class, so its lock view has to be
        // configured and given its delegate by hand.
        if (auto lockView = tonight->passcodeLockView()) {
            _configurePasscodeView(lockView);
            lockView->setDelegate(std::dynamic_pointer_cast<HTUIPasscodeLockViewDelegate>(shared_from_this()));
        }
        view = tonight;
    }
    // Applies to both kinds of page; through this delegate the page asks whether to show the
    // passcode by itself.
    if (auto entry = std::dynamic_pointer_cast<HTPasscodeEntryAlertView>(view))
        entry->setDelegate(std::dynamic_pointer_cast<HTPasscodeEntryAlertViewDelegate>(shared_from_this()));
    return view;
}

void HTSoftwareUpdateAuthenticationAlertViewController::_configurePasscodeView(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    HTPasscodeEntryAlertViewController::_configurePasscodeView(view);
}

void HTSoftwareUpdateAuthenticationAlertViewController::setVisibleAnimatedCompletion(bool visible, bool animated,
                                                                                     std::function<void(bool finished)> completion)
{
    // With the terms up, a request to show is already met, and a request to hide takes down the
    // sheet instead of running the base class's passcode animation.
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
    // With a passcode set the base class shows its page, and the terms wait for
    // `_authenticationSuccessFromPlinth`.
    if (_shouldShowPasscodeView()) {
        HTPasscodeEntryAlertViewController::setVisibleAnimatedCompletion(true, animated, std::move(completion));
        return;
    }
    // `activate` may have started the terms already; the caller still gets its completion, so a
    // transition waiting on it can end.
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
    // A success flagged `fromPlinth` brings no passcode along, and clearing the field keeps one
    // from an earlier attempt from being reported in its place.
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
    // The base class is deactivated first, then the terms go and a completion still waiting hears
    // failure. After agree or disagree the completion is already spent, so this adds no second
    // answer.
    HTPasscodeEntryAlertViewController::deactivate();
    _sendDeactivationResponseFailureIfNecessary();
}

void HTSoftwareUpdateAuthenticationAlertViewController::_presentTermsAndConditionsOrDismissAfterDelay(bool delay,
                                                                                                     std::function<void(bool)> completion)
{
    // Set before anything is shown and not cleared again: the terms start at most once by way of
    // `activate` or `setVisibleAnimatedCompletion`.
    presentationStarted_ = true;
    // Without terms there is nothing to agree to, and the request ends in success. The one second
    // delay is used when no passcode was asked for, so the alert does not vanish in the same turn
    // it appears.
    if (!termsText_.empty()) {
        _presentTermsAndConditions(std::move(completion));
        return;
    }
    std::weak_ptr<HTSoftwareUpdateAuthenticationAlertViewController> weakSelf =
        std::static_pointer_cast<HTSoftwareUpdateAuthenticationAlertViewController>(shared_from_this());
    // Holds the controller weakly so the delayed call does not keep it alive. The caller's
    // completion runs even if the controller has gone by then.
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
    // The sheet's handlers hold the controller weakly: the controller owns the sheet, and a strong
    // capture would make a cycle.
    termsController_ = htSoftwareUpdateTermsController(
        termsText_,
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->_termsDisagree();
        },
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->_termsAgree();
        });
    // Marked as showing even when there is no display view to put the sheet in, so a later
    // dismissal still clears the controller and the flag.
    showingTerms_ = true;
    // The sheet covers the alert's own page in the alert's window: the whole of it on a phone, a
    // form sheet over the dimmed page on a tablet.
    if (const auto& shown = display()) {
        const FNRect bounds = shown->bounds();
        if (HTDeviceIsTablet()) {
            termsBackdropView_ = std::make_shared<PWView>(bounds);
            termsBackdropView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.4));
            shown->addSubview(termsBackdropView_);
            // The sheet shrinks to the display if that is smaller. In 768 by 1024 it stays 540 by
            // 620, with its origin at (768 - 540) / 2 = 114 and (1024 - 620) / 2 = 202.
            const double width = std::min(kTermsFormSheetWidth, bounds.size.width);
            const double height = std::min(kTermsFormSheetHeight, bounds.size.height);
            termsController_->view()->setFrame(FNRect::make(bounds.origin.x + (bounds.size.width - width) / 2,
                                                            bounds.origin.y + (bounds.size.height - height) / 2, width, height));
            termsController_->view()->layer()->setCornerRadius(kTermsFormSheetCornerRadius);
            termsController_->view()->setClipsToBounds(true);
        } else {
            // The bar stands under the status bar, which the sheet's white runs behind.
            termsBackdropView_ = std::make_shared<PWView>(bounds);
            termsBackdropView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.97, 1.0));
            shown->addSubview(termsBackdropView_);
            // Limited to the display's height so that the height left for the sheet cannot become
            // negative.
            const double top = std::min(PWStatusBar::kHeight, bounds.size.height);
            termsController_->view()->setFrame(
                FNRect::make(bounds.origin.x, bounds.origin.y + top, bounds.size.width, bounds.size.height - top));
        }
        // Added after the backdrop, which puts it on top.
        shown->addSubview(termsController_->view());
        termsController_->view()->layoutIfNeeded();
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
    // Cleared before the views go, so a nested call returns early through the test above.
    showingTerms_ = false;
    // Asking for the view of a controller that never loaded one could create it just to remove it,
    // hence the loaded test.
    if (termsController_ && termsController_->isViewLoaded())
        termsController_->view()->removeFromSuperview();
    termsController_.reset();
    if (termsBackdropView_)
        termsBackdropView_->removeFromSuperview();
    termsBackdropView_.reset();
    // Undoes what presenting set, or the status bar would stay dark over the page that shows next.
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
    // The result goes out before the dismissal. Were it the other way round, a deactivation caused
    // by the dismissal would report failure first and use up the completion.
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
    // Moved to a local and cleared before the call, because the completion can lead back here by
    // deactivating this alert. The nested call then finds nothing to send, and the function stays
    // alive until it returns.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    completion(success, passcode_);
}

void HTSoftwareUpdateAuthenticationAlertViewController::_sendDeactivationResponseFailureIfNecessary()
{
    // The sheet is taken down before the completion runs, so whatever the completion presents does
    // not meet the old terms.
    _dismissTermsAndConditionsIfNecessary(false, nullptr);
    _sendCompletionResponse(false);
}
