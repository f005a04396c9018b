/*
 * Lays out the two pages of a USSD alert: a notify page, which shows a spinner and then the
 * network's text over one or two buttons, and a reply page with a field, a counter and the message
 * again. The text and whether it may be answered come from the alert's key-value store or from
 * later calls on this view, so every path has to work with the reply page built or not yet built.
 * The reply page is built once, when an answer is first allowed, and replaces the notify page when
 * the user chooses to reply. Both ways of ending a session mark the alert as answered before they
 * call telephony and dismiss.
 */
#include "telephony/HTUSSDAlertDisplay.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "core/Hearth.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "telephony/HTUSSDAlert.h"
#include "telephony/TYUSSD.h"
#include "telephonyui/TJButton.h"
#include "toolkit/PWActivityIndicatorView.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWBarButtonItem.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWGeometryValue.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWTextView.h"
#include "toolkit/_PWBackdropView.h"

#include <algorithm>
#include <cmath>

namespace {

// Heights in points. The field's top stands 68 above the keyboard; the field (38) and the counter
// below it (28) take 66, which leaves 2 points free over the keyboard. Change one and the other
// two have to follow.
constexpr double kUSSDFieldHeight = 38;
constexpr double kUSSDFieldAboveKeyboard = 68;
constexpr double kUSSDCounterHeight = 28;

std::string htUSSDHearthString(const std::string& key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
}

// The number of characters (not bytes) of a text.
std::size_t htUSSDCharacterCount(const std::string& text)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so each code point counts
    // once: "é" is the two bytes C3 A9 and counts 1. A letter followed by a combining accent
    // counts 2.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(),
                                                  [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Used for the message on both pages. The frame stays empty until layout, and the clear,
// non-opaque background lets the page's own colour show through.
std::shared_ptr<PWTextView> htUSSDMessageTextView()
{
    auto view = std::make_shared<PWTextView>(FNRect{});
    view->setFont(PWFont::systemFontOfSize(17));
    view->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    view->setEditable(false);
    view->setSelectable(false);
    view->setTextAlignment(PWTextAlignmentCenter);
    view->setBackgroundColor(PWColor::clearColor());
    view->setOpaque(false);
    return view;
}

} // namespace

// Takes 3 points off the left and right and 1 off the top and bottom: a standard rectangle of 300
// by 30 becomes 294 by 28. The field is created with an empty frame, and the lower bound of 0
// keeps the size from going negative then.
FNRect USSDReplyField::editingRectForBounds(const FNRect& bounds) const
{
    const FNRect standard = PWTextField::editingRectForBounds(bounds);
    return FNRect::make(standard.origin.x + 3, standard.origin.y + 1, std::max(0.0, standard.size.width - 6),
                        std::max(0.0, standard.size.height - 2));
}

HTUSSDAlertDisplay::HTUSSDAlertDisplay(const FNRect& frame) : HTAlertView(frame) {}

// Use this rather than the constructor: layoutSubviews() dereferences the background, the notify
// view and the text view without a check, and they are created only here.
std::shared_ptr<HTUSSDAlertDisplay> HTUSSDAlertDisplay::make(const FNRect& frame)
{
    auto display = std::make_shared<HTUSSDAlertDisplay>(frame);
    const FNRect bounds{{0, 0}, frame.size};
    auto background = std::make_shared<PWView>(bounds);
    background->setBackgroundColor(PWColor::colorWithWhiteAlpha(89.0 / 255.0, 1));
    background->setOpaque(true);
    display->addSubview(background);
    display->background_ = background;
    display->notifyView_ = std::make_shared<PWView>(bounds);
    display->addSubview(display->notifyView_);
    display->textView_ = htUSSDMessageTextView();
    display->notifyView_->addSubview(display->textView_);
    return display;
}

// Needs the display to be owned by a shared_ptr already, so it can't be called from the
// constructor. The cast needs no check, as this object is of that type.
std::shared_ptr<HTUSSDAlertDisplay> HTUSSDAlertDisplay::self()
{
    return std::static_pointer_cast<HTUSSDAlertDisplay>(shared_from_this());
}

// Chooses the first page by what the alert has stored: a string means the text came before the
// view did, so it is shown at once with no spinner. Otherwise the waiting page goes up and
// alertStringAvailable() replaces it later.
void HTUSSDAlertDisplay::alertDisplayWillBecomeVisible()
{
    auto owner = alert();
    const FNValue text = owner ? owner->objectForKey(HTUSSDStringKey) : FNValue();
    if (text.isString()) {
        alertStringAvailable(text.stringValue());
        const FNValue allows = owner->objectForKey(HTUSSDAllowsResponseKey);
        // A value that is missing or not a number counts as no answer allowed.
        setAllowsResponse(allows.isNumber() && allows.boolValue());
        return;
    }
    // The spinner is kept if the view becomes visible again while still waiting, so a second one
    // is never stacked on it.
    if (!progressIndicator_) {
        progressIndicator_ = std::make_shared<PWActivityIndicatorView>(1);
        notifyView_->addSubview(progressIndicator_);
    }
    const FNSize size = progressIndicator_->bounds().size;
    const FNSize area = notifyView_->bounds().size;
    // Centred across, but 17.5 points above the middle because of the 35. In an area of 320 by 568
    // a 37-point spinner gets y = (568 - 37 - 35) / 2 = 248.
    progressIndicator_->setFrame(FNRect::make(std::round((area.width - size.width) / 2),
                                              std::round((area.height - size.height - 35) / 2), size.width, size.height));
    // Goes straight to displayString() and not into message_, so the reply page can't pick up the
    // waiting text as the network's message.
    displayString(htUSSDHearthString("PLEASE_WAIT"));
}

void HTUSSDAlertDisplay::alertDisplayBecameVisible()
{
    // Set only while no text has arrived; alertStringAvailable() stops the spinner and clears the
    // pointer.
    if (progressIndicator_)
        progressIndicator_->startAnimating();
    // Back over whatever covered it, the reply page takes the keyboard again.
    if (responseField_ && replyView_ && replyView_->superview())
        responseField_->becomeFirstResponder();
}

// May run more than once in a session. The buttons are made anew each time, since the next text
// may differ in whether it takes an answer.
void HTUSSDAlertDisplay::alertStringAvailable(const std::string& text)
{
    _setupResponseBar();
    if (progressIndicator_) {
        progressIndicator_->stopAnimating();
        progressIndicator_->removeFromSuperview();
        progressIndicator_ = nullptr;
    }
    // Kept for a reply page that is built later; one that already exists gets the text directly
    // below.
    message_ = text;
    displayString(text);
    if (responseMessageView_)
        responseMessageView_->setText(text);
}

// Changes the notify page only. A new layout is needed because the text view's height and position
// depend on how much text it holds.
void HTUSSDAlertDisplay::displayString(const std::string& text)
{
    textView_->setText(text);
    setNeedsLayout();
}

// Replaces the buttons instead of changing them. The old ones must leave the view first, or they
// would stay visible under the new ones. A null replyButton_ is what tells layoutSubviews() to use
// the one-button layout.
void HTUSSDAlertDisplay::_setupResponseBar()
{
    for (const auto& button : {dismissButton_, replyButton_})
        if (button)
            button->removeFromSuperview();
    replyButton_ = nullptr;
    // The alert is asked first because alertDisplayWillBecomeVisible() calls setAllowsResponse()
    // only after this has run, so allowsResponse_ may still hold the earlier value. The field
    // serves only when there is no USSD alert to ask.
    auto owner = std::dynamic_pointer_cast<HTUSSDAlert>(alert());
    const bool allows = owner ? owner->allowsResponse() : allowsResponse_;
    // The display owns the buttons and the buttons own their handlers, so a strong pointer
    // captured in a handler would keep the display alive for good.
    std::weak_ptr<HTUSSDAlertDisplay> weak = self();
    dismissButton_ = TJButton::buttonWithColorStyle(6);
    dismissButton_->setTitleForState(htUSSDHearthString("DISMISS_ALERT"), PWControlStateNormal);
    dismissButton_->setTitleColorForState(PWColor::blackColor(), PWControlStateNormal);
    dismissButton_->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), PWControlStateHighlighted);
    dismissButton_->addTargetActionForControlEvents(
        self(),
        [weak, allows](const std::shared_ptr<PWControl>&) {
            // With an answer awaited, this button ends the session; otherwise it just closes the
            // alert. The choice is fixed when the button is made, so a change takes effect only
            // through another _setupResponseBar().
            if (auto display = weak.lock())
                allows ? display->_cancelClicked() : display->_okayClicked();
        },
        PWControlEventTouchUpInside);
    notifyView_->addSubview(dismissButton_);
    if (allows) {
        replyButton_ = TJButton::buttonWithColorStyle(15);
        replyButton_->setTitleForState(htUSSDHearthString("REPLY"), PWControlStateNormal);
        replyButton_->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), PWControlStateNormal);
        replyButton_->setTitleColorForState(PWColor::blackColor(), PWControlStateHighlighted);
        replyButton_->addTargetActionForControlEvents(
            self(),
            [weak](const std::shared_ptr<PWControl>&) {
                if (auto display = weak.lock())
                    display->_replyClicked();
            },
            PWControlEventTouchUpInside);
        notifyView_->addSubview(replyButton_);
    }
    setNeedsLayout();
}

void HTUSSDAlertDisplay::layoutSubviews()
{
    HTAlertView::layoutSubviews();
    background_->setFrame(this->bounds());
    notifyView_->setFrame(this->bounds());
    const FNRect bounds = notifyView_->bounds();
    const double height = TJButton::defaultHeight();
    const double margin = TJButton::defaultBottomMargin();
    const double y = bounds.size.height - margin - height;
    if (dismissButton_ && replyButton_) {
        const double spacing = TJButton::defaultInterButtonSpacing() / 2;
        const double width = (bounds.size.width - 32 - spacing) / 2;
        dismissButton_->setFrame(FNRect::make(16, y, width, height));
        replyButton_->setFrame(FNRect::make(bounds.size.width / 2 + spacing, y, width, height));
    } else if (dismissButton_) {
        dismissButton_->setFrame(
            FNRect::make(16, y, bounds.size.width - 2 * TJButton::defaultSingleButtonSideMargin(), height));
    }
    // Leaves 50 points free above the text and 50 between it and the buttons. On a 568-point page
    // with buttons 44 high and 16 from the foot, the buttons start at 508 and the text area runs
    // from 50 to 458.
    const FNRect textArea = FNRect::make(bounds.origin.x + 3, bounds.origin.y + 50, bounds.size.width - 6,
                                         bounds.size.height - (height + 100 + margin));
    _centerTextViewInRect(textView_, textArea);
    if (replyPageBuilt_)
        _layoutReplyPage();
}

// Text shorter than the area is centred: 61 points of text in an area 408 high starting at 50 gets
// y = 50 + floor(347 / 2) = 223. Text that fills or exceeds the area takes all of it, and the
// indicators flash to show that it scrolls, again on each layout pass.
void HTUSSDAlertDisplay::_centerTextViewInRect(const std::shared_ptr<PWTextView>& view, const FNRect& rect)
{
    const double fitting = view->sizeThatFits({rect.size.width, rect.size.height}).height;
    if (fitting < rect.size.height) {
        view->setFrame(FNRect::make(rect.origin.x, rect.origin.y + std::floor((rect.size.height - fitting) / 2),
                                    rect.size.width, fitting));
    } else {
        view->setFrame(rect);
        view->flashScrollIndicators();
    }
}

// The reply page is built on the first yes. A later no leaves it in place, and another yes uses it
// again.
void HTUSSDAlertDisplay::setAllowsResponse(bool allows)
{
    if (allows == allowsResponse_)
        return;
    allowsResponse_ = allows;
    if (allows && !replyPageBuilt_)
        _buildReplyPage();
}

// Builds the page without showing it; _replyClicked() adds it to the display. The views start with
// empty frames, and _layoutReplyPage() places them once replyPageBuilt_ is set.
void HTUSSDAlertDisplay::_buildReplyPage()
{
    replyPageBuilt_ = true;
    const FNRect bounds = this->bounds();
    replyView_ = std::make_shared<PWView>(FNRect{{0, 0}, bounds.size});
    std::weak_ptr<HTUSSDAlertDisplay> weak = self();
    replyBar_ = std::make_shared<PWNavigationBar>(FNRect{});
    replyBar_->setBarStyle(1);
    replyBar_->setTranslucent(true);
    auto item = std::make_shared<PWNavigationItem>(htUSSDHearthString("REPLY"));
    // The bar's two items run the same handlers as the notify page's dismiss button, so a session
    // ends the same way from either page.
    item->setLeftBarButtonItem(std::make_shared<PWBarButtonItem>(htUSSDHearthString("CANCEL"), PWBarButtonItemStyle::Plain, [weak] {
        if (auto display = weak.lock())
            display->_cancelClicked();
    }));
    item->setRightBarButtonItem(std::make_shared<PWBarButtonItem>(htUSSDHearthString("REPLY"), PWBarButtonItemStyle::Done, [weak] {
        if (auto display = weak.lock())
            display->_okayClicked();
    }));
    replyBar_->pushNavigationItem(item);
    replyView_->addSubview(replyBar_);

    auto settings = _PWBackdropViewSettings::settingsForPrivateStyle(0);
    settings->setColorTint(GXColor{229.0 / 255.0, 229.0 / 255.0, 229.0 / 255.0, 1});
    keyboardBackdrop_ = std::make_shared<_PWBackdropView>(FNRect{}, settings);
    replyView_->addSubview(keyboardBackdrop_);

    responseField_ = std::make_shared<USSDReplyField>(FNRect{});
    responseField_->setFont(PWFont::systemFontOfSize(17));
    responseField_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    responseField_->setKeyboardAppearance(1);
    responseField_->setAutocorrectionType(1);
    if (const auto& layer = responseField_->layer()) {
        layer->setCornerRadius(8);
        layer->setBorderWidth(1);
        layer->setBorderColor(GXColor{1, 1, 1, 1});
    }
    // Makes this display the judge of each edit, which is how the length limit is enforced while
    // typing.
    responseField_->setDelegate(std::static_pointer_cast<PWTextFieldDelegate>(self()));
    replyView_->addSubview(responseField_);

    charsRemainingView_ = std::make_shared<PWLabel>(FNRect{});
    charsRemainingView_->setFont(PWFont::systemFontOfSize(13));
    charsRemainingView_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    charsRemainingView_->setTextAlignment(PWLabel::Alignment::Center);
    charsRemainingView_->setUserInteractionEnabled(false);
    replyView_->addSubview(charsRemainingView_);

    responseMessageView_ = htUSSDMessageTextView();
    // The text has usually come before this page exists, so it is copied from message_ here.
    responseMessageView_->setText(message_);
    replyView_->addSubview(responseMessageView_);
    _updateCharsRemaining();
    _observeKeyboard();
    setNeedsLayout();
}

// Called once, from _buildReplyPage(); a second call would register every handler twice. The
// handlers hold the display weakly and do nothing once it is gone.
void HTUSSDAlertDisplay::_observeKeyboard()
{
    std::weak_ptr<HTUSSDAlertDisplay> weak = self();
    auto center = FNNotificationCenter::defaultCenter();
    for (const char* name : {PWKeyboardWillShowNotification, _PWKeyboardInternalWillRotateNotification, PWKeyboardWillHideNotification})
        keyboardObservations_.push_back(center->addObserverForName(
            name, nullptr, nullptr, [weak, name](const std::shared_ptr<FNNotification>& notification) {
                auto display = weak.lock();
                if (!display)
                    return;
                // With no frame stored, _layoutReplyPage() falls back to the default keyboard
                // frame, so the field stays where the keyboard would come up instead of dropping
                // to the foot of the page.
                if (name == PWKeyboardWillHideNotification)
                    display->keyboardFrame_.reset();
                else
                    display->keyboardFrame_ = PWRectFromValue(notification->userInfo()[PWKeyboardFrameEndUserInfoKey]);
                display->setNeedsLayout();
                display->layoutIfNeeded();
            }));
}

void HTUSSDAlertDisplay::_layoutReplyPage()
{
    const FNRect bounds = this->bounds();
    replyView_->setFrame(FNRect{{0, 0}, bounds.size});
    const double statusBar = PWStatusBar::heightForStyleOrientation(1, 1);
    replyBar_->setFrame(FNRect::make(0, statusBar, bounds.size.width, PWNavigationBar::kDefaultHeight));
    // The keyboard that shows, else where it comes up for the status bar's orientation. The page
    // covers the interface, at whose foot the keyboard stands.
    auto application = PWApplication::sharedApplication();
    const FNRect keyboard =
        keyboardFrame_.value_or(PWKeyboardDefaultFrameForInterfaceOrientation(application ? application->statusBarOrientation() : 1));
    // Only the keyboard's height is used, not its origin. On a 568-point page with a 216-point
    // keyboard, its top is at 352, the field runs from 284 to 322 and the counter from 322 to 350.
    const double keyboardTop = bounds.size.height - keyboard.size.height;
    keyboardBackdrop_->setFrame(FNRect::make(0, keyboardTop, bounds.size.width, keyboard.size.height));
    const double fieldTop = keyboardTop - kUSSDFieldAboveKeyboard;
    // 3 points in from either side: 314 wide on a 320-point page, as wide again on a wider one.
    responseField_->setFrame(FNRect::make(3, fieldTop, bounds.size.width - 6, kUSSDFieldHeight));
    charsRemainingView_->setFrame(FNRect::make(3, fieldTop + kUSSDFieldHeight, bounds.size.width - 6, kUSSDCounterHeight));
    const double messageTop = statusBar + PWNavigationBar::kDefaultHeight;
    // The message gets the space between the bar and 38 points above the field. On a low page that
    // can be less than nothing: with the bar ending at 64 and the field at 90, 90 - 38 - 64 = -12,
    // which becomes 0.
    _centerTextViewInRect(responseMessageView_,
                          FNRect::make(3, messageTop, bounds.size.width - 6, std::max(0.0, fieldTop - 38 - messageTop)));
}

void HTUSSDAlertDisplay::_updateCharsRemaining()
{
    if (!charsRemainingView_)
        return;
    const std::size_t length = responseField_ ? htUSSDCharacterCount(responseField_->text()) : 0;
    // Subtracted as signed numbers: a text over the limit gives a negative count, where unsigned
    // arithmetic would wrap to a huge one.
    const long remaining = static_cast<long>(HTUSSDMaximumResponseLength) - static_cast<long>(length);
    auto hearth = Hearth::sharedApplicationIfExists();
    const std::string number = hearth ? hearth->formattedDecimalStringForNumber(static_cast<double>(remaining)) : std::to_string(remaining);
    // Only exactly 1 takes the singular string; 0 takes the plural one.
    charsRemainingView_->setText(FNFormat(htUSSDHearthString(remaining == 1 ? "CHAR_REMAINING" : "CHARS_REMAINING"), number));
}

// Decides whether an edit may happen. The position and length are applied as byte offsets into the
// string, while the limit is counted in characters.
bool HTUSSDAlertDisplay::textFieldShouldChangeCharactersInRangeReplacementString(const std::shared_ptr<PWTextField>& field,
                                                                                std::size_t location, std::size_t length,
                                                                                const std::string& replacement)
{
    const std::string& current = field->text();
    // substr() throws for a start beyond the end. A start equal to the size is valid, being where
    // text is appended.
    if (location > current.size())
        return false;
    const std::string removed = current.substr(location, length);
    // Nothing that shortens the text or keeps its length is refused.
    if (htUSSDCharacterCount(removed) >= htUSSDCharacterCount(replacement))
        return true;
    std::string result = current;
    result.replace(location, std::min(length, current.size() - location), replacement);
    // An insertion that goes over is refused whole, not cut to fit. With 180 characters in the
    // field, replacing 1 by 3 gives 182 and passes; replacing 1 by 4 gives 183 and fails.
    return htUSSDCharacterCount(result) <= HTUSSDMaximumResponseLength;
}

void HTUSSDAlertDisplay::_replyClicked()
{
    // A page already taken away (its alert gone as the finger lifted) begins no reply: nothing
    // would end that editing, and its keyboard would stay up over whatever came instead.
    if (!replyPageBuilt_ || !window())
        return;
    std::weak_ptr<HTUSSDAlertDisplay> weak = self();
    responseField_->addTargetActionForControlEvents(
        self(),
        [weak](const std::shared_ptr<PWControl>&) {
            if (auto display = weak.lock())
                display->_updateCharsRemaining();
        },
        PWControlEventEditingChanged);
    // The swap goes one way: nothing puts the notify page back, so the reply page is left by
    // sending or cancelling. It is added and laid out before the field takes the keyboard, so the
    // field already has its place when the keyboard comes up.
    notifyView_->removeFromSuperview();
    addSubview(replyView_);
    setNeedsLayout();
    layoutIfNeeded();
    responseField_->becomeFirstResponder();
}

// Serves both the dismiss button of a message that takes no answer, where it only closes the
// alert, and the Reply item of the reply page, where it sends the text. An empty field is sent as
// an empty reply.
void HTUSSDAlertDisplay::_okayClicked()
{
    auto owner = std::dynamic_pointer_cast<HTUSSDAlert>(alert());
    if (!owner || !owner->allowsResponse()) {
        dismiss();
        return;
    }
    std::string text;
    if (responseField_) {
        _endReplyEditing();
        text = responseField_->text();
    }
    // Has to be set before dismiss(): leaving an alert whose session still waits for an answer
    // cancels the session, and this mark says that the answer was given.
    owner->setObjectForKey(true, HTUSSDAlertSentResponseKey);
    TYUSSDSessionSendResponse(text);
    dismiss();
}

// Asks the field to give up the keyboard and forces it if it refuses. Does nothing when no reply
// page was ever built, so the notify page's dismiss button can come through here too.
void HTUSSDAlertDisplay::_endReplyEditing()
{
    // The keyboard goes with the page it typed for.
    if (responseField_ && !responseField_->resignFirstResponder())
        responseField_->endEditingForced(true);
}

void HTUSSDAlertDisplay::_cancelClicked()
{
    _endReplyEditing();
    // Set although no answer was typed: the session is cancelled right here, and the mark keeps
    // the leaving of the alert from treating it as still unanswered.
    if (auto owner = alert())
        owner->setObjectForKey(true, HTUSSDAlertSentResponseKey);
    TYUSSDSessionCancel();
    dismiss();
}
