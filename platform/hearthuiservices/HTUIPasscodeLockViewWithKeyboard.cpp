/*
 * Takes a passcode of free length through a secure text field, which is itself the store of what
 * has been typed. Text comes from the system keyboard or, for the long numeric style, from a
 * number pad whose keys edit the same field. The field's delegate vets each change and turns the
 * return key into submit(); the OK button calls submit() too. From there submitted_ refuses new
 * text until reset() or resetForFailedPasscode() is called, and showsFailure_ picks the title
 * until the next edit. Whether numberPad_ is null decides between the two layouts.
 */
#include "hearthuiservices/HTUIPasscodeLockViewWithKeyboard.h"

#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTextField.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The title and the field stand in the upper part, clear of the keyboard.
constexpr double kKeyboardTitleTop = 140;
constexpr double kKeyboardTitleHeight = 24;
constexpr double kKeyboardTitleToField = 20;
constexpr double kKeyboardSubtitleFontSize = 14;
constexpr double kKeyboardSubtitleLineHeight = 18;
constexpr int kKeyboardSubtitleLines = 2;
constexpr double kKeyboardFieldHeight = 44;
constexpr double kKeyboardFieldMargin = 40;
constexpr double kKeyboardFieldMaximumWidth = 320;
// Under the letters' field, clear of the keyboard: the emergency and cancel buttons.
constexpr double kKeyboardFieldToButtons = 12;
constexpr double kKeyboardButtonWidth = 100;
constexpr double kKeyboardButtonHeight = 30;
// A long number's field stands this far above its pad.
constexpr double kKeyboardFieldToPad = 24;
// The keyboard's kinds and keys the field asks for.
constexpr long kKeyboardTypeDefault = 0;
constexpr long kKeyboardTypeNumberPad = 4;
constexpr long kReturnKeyDone = 9;
constexpr long kKeyboardAppearanceDark = 1;

} // namespace

// The field's delegate: held by the view, which the field knows only through it.
class HTUIPasscodeLockViewWithKeyboardFieldDelegate : public PWTextFieldDelegate {
public:
    // The pointer is raw because the view owns this object; a shared_ptr back would keep both
    // alive for good. The view's destructor takes the delegate off the field, so view_ is not used
    // after the view is gone.
    explicit HTUIPasscodeLockViewWithKeyboardFieldDelegate(HTUIPasscodeLockViewWithKeyboard* view) : view_(view) {}

    // The answer is false whether or not submit() accepted the text: the return key has no other
    // effect that the field should carry out.
    bool textFieldShouldReturn(const std::shared_ptr<PWTextField>&) override
    {
        view_->submit();
        return false;
    }
    bool textFieldShouldChangeCharactersInRangeReplacementString(const std::shared_ptr<PWTextField>&, std::size_t,
                                                                 std::size_t, const std::string& replacement) override
    {
        // Asked before the digit check, so a waiting submission refuses every replacement in both
        // styles. In the long numeric style one wrong character refuses the whole replacement:
        // "12a" puts in nothing, not "12". An empty replacement passes, since all_of is true for
        // an empty range.
        if (!view_->shouldChangeText())
            return false;
        // A long number takes digits only, whatever keyboard typed them.
        if (view_->style() == HTUIPasscodeStyleLongNumeric)
            return std::all_of(replacement.begin(), replacement.end(), [](char c) { return c >= '0' && c <= '9'; });
        return true;
    }

private:
    HTUIPasscodeLockViewWithKeyboard* const view_;
};

HTUIPasscodeLockViewWithKeyboard::HTUIPasscodeLockViewWithKeyboard(int style)
    : HTUIPasscodeLockView(style), titleLabel_(std::make_shared<PWLabel>()), subtitleLabel_(std::make_shared<PWLabel>()),
      passcodeField_(std::make_shared<PWTextField>()),
      fieldDelegate_(std::make_shared<HTUIPasscodeLockViewWithKeyboardFieldDelegate>(this))
{
    // numberPad_ stays null for the other styles, and withStyle() and layoutSubviews() test it to
    // tell the two forms apart.
    if (style == HTUIPasscodeStyleLongNumeric) {
        numberPad_ = std::make_shared<HTUIPasscodeLockNumberPad>();
        passcodeField_->setInputView(numberPad_);
    }
    titleLabel_->setFont(PWFont::systemFontOfSize(20));
    titleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    subtitleLabel_->setFont(PWFont::systemFontOfSize(kKeyboardSubtitleFontSize));
    subtitleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    subtitleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    subtitleLabel_->setNumberOfLines(kKeyboardSubtitleLines);
    subtitleLabel_->setHidden(true);
    passcodeField_->setSecureTextEntry(true);
    passcodeField_->setFont(PWFont::systemFontOfSize(20));
    passcodeField_->setTextColor(PWColor::colorWithWhiteAlpha(0, 1));
    passcodeField_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 0.9));
    passcodeField_->setTextAlignment(PWTextAlignmentCenter);
    passcodeField_->setKeyboardType(style == HTUIPasscodeStyleLongNumeric ? kKeyboardTypeNumberPad : kKeyboardTypeDefault);
    passcodeField_->setReturnKeyType(kReturnKeyDone);
    passcodeField_->setKeyboardAppearance(kKeyboardAppearanceDark);
    // A passcode is typed as it is: no capitals or corrections put in.
    passcodeField_->setAutocapitalizationType(0);
    passcodeField_->setAutocorrectionType(1);
    passcodeField_->setDelegate(fieldDelegate_);
}

HTUIPasscodeLockViewWithKeyboard::~HTUIPasscodeLockViewWithKeyboard()
{
    // passcodeField() hands out shared ownership, so the field may outlive the view. Without this
    // line it could still call a delegate whose view_ points to a destroyed view.
    passcodeField_->setDelegate(nullptr);
}

std::shared_ptr<HTUIPasscodeLockViewWithKeyboard> HTUIPasscodeLockViewWithKeyboard::withStyle(int style)
{
    // The constructor leaves both reporting buttons null, and layoutSubviews() dereferences them,
    // so a view has to come through here before it is laid out.
    auto view = std::make_shared<HTUIPasscodeLockViewWithKeyboard>(style);
    view->emergencyCallButton_ =
        view->_makeReportingButton("Emergency", &HTUIPasscodeLockViewDelegate::passcodeLockViewEmergencyCallButtonPressed);
    view->cancelButton_ = view->_makeReportingButton("Cancel", &HTUIPasscodeLockViewDelegate::passcodeLockViewCancelButtonPressed);
    view->addSubview(view->titleLabel_);
    view->addSubview(view->subtitleLabel_);
    view->addSubview(view->passcodeField_);
    view->addSubview(view->emergencyCallButton_);
    view->addSubview(view->cancelButton_);
    // Weak, because the pad, the OK button and the field belong to the view and keep these
    // actions; a strong capture would hold the view in a cycle.
    std::weak_ptr<HTUIPasscodeLockViewWithKeyboard> weak = view;
    if (view->numberPad_) {
        view->addSubview(view->numberPad_);
        view->numberPad_->setKeyAction([weak](int key) {
            if (auto self = weak.lock())
                self->padKeyPressed(key);
        });
        view->numberPad_->setPressAction([weak](bool down) {
            if (auto self = weak.lock())
                self->_noteKeypadKeyTouched(down);
        });
        // The pad's empty slot submits.
        view->okButton_ = std::make_shared<PWButton>();
        view->okButton_->setTitleForState(std::string("OK"), PWControlStateNormal);
        view->okButton_->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), PWControlStateNormal);
        view->okButton_->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 0.5), PWControlStateHighlighted);
        view->okButton_->titleLabel()->setFont(PWFont::systemFontOfSize(20));
        // The same submit() that the keyboard's return key reaches, so the empty and already
        // submitted checks hold for both.
        view->okButton_->addTargetActionForControlEvents(
            view,
            [weak](const std::shared_ptr<PWControl>&) {
                if (auto self = weak.lock())
                    self->submit();
            },
            PWControlEventTouchUpInside);
        view->addSubview(view->okButton_);
    }
    // Edits reported by the field lead to textChanged(), which drops the failure title and tells
    // the delegate.
    view->passcodeField_->addTargetActionForControlEvents(
        view,
        [weak](const std::shared_ptr<PWControl>&) {
            if (auto self = weak.lock())
                self->textChanged();
        },
        PWControlEventEditingChanged);
    // Nothing has set the title's text yet; this gives it the status text or the default prompt.
    view->updateTitle();
    return view;
}

bool HTUIPasscodeLockViewWithKeyboard::becomeFirstResponder()
{
    // The field does the editing, so the view's responder calls are all passed on to it and its
    // answer is returned.
    return passcodeField_->becomeFirstResponder();
}

bool HTUIPasscodeLockViewWithKeyboard::resignFirstResponder()
{
    return passcodeField_->resignFirstResponder();
}

bool HTUIPasscodeLockViewWithKeyboard::isFirstResponder() const
{
    return passcodeField_->isFirstResponder();
}

std::string HTUIPasscodeLockViewWithKeyboard::passcode() const
{
    return passcodeField_->text();
}

void HTUIPasscodeLockViewWithKeyboard::reset()
{
    passcodeField_->setText("");
    submitted_ = false;
    showsFailure_ = false;
    updateTitle();
}

void HTUIPasscodeLockViewWithKeyboard::resetForFailedPasscode()
{
    // reset() has to come first, as it clears showsFailure_; raised before it, the flag would be
    // lost. The title is then set a second time, over the ordinary one reset() has just put in.
    reset();
    showsFailure_ = true;
    updateTitle();
}

void HTUIPasscodeLockViewWithKeyboard::layoutSubviews()
{
    const FNRect b = bounds();
    // With a subtitle this is 2 * 18 + 4 = 40: 36 for the label and 4 for the gap under the title.
    // For letters the title ends at 140 + 24 = 164, the subtitle runs from 168 to 204 and the
    // field starts at 224; without a subtitle the field starts at 184.
    const double subtitleHeight = subtitleLabel_->isHidden() ? 0 : kKeyboardSubtitleLines * kKeyboardSubtitleLineHeight + 4;
    // Letters keep the upper part clear of the keyboard; a long number's entry stands on its pad.
    double titleTop = kKeyboardTitleTop;
    double padY = 0;
    if (numberPad_) {
        padY = b.size.height - HTUIPasscodeLockNumberPad::kPadBottomMargin - HTUIPasscodeLockNumberPad::kPadHeight;
        // Worked back from the pad so that the field ends 24 above it. Without a subtitle the
        // title starts at padY - 112. In a short view it stops at 0 and the gap shrinks instead:
        // with padY at 100 the field ends at 88, only 12 above the pad.
        titleTop = std::max(0.0, padY - kKeyboardFieldToPad - kKeyboardFieldHeight - subtitleHeight - kKeyboardTitleToField -
                                     kKeyboardTitleHeight);
    }
    titleLabel_->setFrame(FNRect::make(0, titleTop, b.size.width, kKeyboardTitleHeight));
    double fieldTop = titleTop + kKeyboardTitleHeight + kKeyboardTitleToField;
    if (!subtitleLabel_->isHidden()) {
        subtitleLabel_->setFrame(FNRect::make(kKeyboardFieldMargin, titleTop + kKeyboardTitleHeight + 4,
                                              std::max(0.0, b.size.width - 2 * kKeyboardFieldMargin), subtitleHeight - 4));
        fieldTop += subtitleHeight;
    }
    // The margins give way to the maximum in a wide view: 375 gives 375 - 80 = 295, while 800
    // gives 320. A view narrower than 80 gets 0, not a negative width.
    const double width = std::max(0.0, std::min(kKeyboardFieldMaximumWidth, b.size.width - 2 * kKeyboardFieldMargin));
    const FNRect field = FNRect::make(b.origin.x + (b.size.width - width) / 2, fieldTop, width, kKeyboardFieldHeight);
    passcodeField_->setFrame(field);
    // Without a pad the buttons line up with the field's edges: in a view 320 wide the field spans
    // 40 to 280, "Emergency" 40 to 140 and "Cancel" 180 to 280. The early return matters, since
    // numberPad_ and okButton_ are null in this form.
    if (!numberPad_) {
        const double y = field.maxY() + kKeyboardFieldToButtons;
        emergencyCallButton_->setFrame(FNRect::make(field.minX(), y, kKeyboardButtonWidth, kKeyboardButtonHeight));
        cancelButton_->setFrame(FNRect::make(field.maxX() - kKeyboardButtonWidth, y, kKeyboardButtonWidth, kKeyboardButtonHeight));
        emergencyCallButton_->setHidden(!showsEmergencyCallButton());
        cancelButton_->setHidden(!showsCancelButton());
        return;
    }
    numberPad_->setFrame(FNRect::make(0, padY, b.size.width, HTUIPasscodeLockNumberPad::kPadHeight));
    // The slot's frame is in the pad's coordinates but the OK button is a subview of this view, so
    // padY is added. x needs no shift because the pad starts at 0.
    const FNRect slot = numberPad_->slotFrame(9);
    okButton_->setFrame(FNRect::make(slot.origin.x, padY + slot.origin.y, slot.size.width, slot.size.height));
    _layoutButtonsUnderPad(*numberPad_, *emergencyCallButton_, *cancelButton_, HTUIPasscodeLockNumberPad::kPadBottomMargin);
}

// A submitted passcode waits for its answer; typing does nothing meanwhile.
bool HTUIPasscodeLockViewWithKeyboard::shouldChangeText()
{
    return !submitted_;
}

void HTUIPasscodeLockViewWithKeyboard::textChanged()
{
    // exchange reads the flag and clears it in one step, so the title is rebuilt on the first edit
    // after a failure and not on each later one.
    if (std::exchange(showsFailure_, false))
        updateTitle();
    if (auto delegate = this->delegate())
        delegate->passcodeLockViewPasscodeDidChange(std::static_pointer_cast<HTUIPasscodeLockView>(shared_from_this()));
}

void HTUIPasscodeLockViewWithKeyboard::submit()
{
    // Nothing typed is nothing to try.
    if (submitted_ || passcodeField_->text().empty())
        return;
    // Set before the call so that a delegate which resets the view at once leaves it unlocked. The
    // text stays in the field, where the delegate can read it through passcode().
    submitted_ = true;
    if (auto delegate = this->delegate())
        delegate->passcodeLockViewPasscodeEntered(std::static_pointer_cast<HTUIPasscodeLockView>(shared_from_this()));
}

// The pad types into the field as the keyboard would (only while it edits).
void HTUIPasscodeLockViewWithKeyboard::padKeyPressed(int key)
{
    // Keys other than delete are taken to be 0 to 9: key 7 becomes '0' + 7, the string "7".
    if (key == HTNumberPadWithDelegate::kDeleteKey)
        passcodeField_->deleteBackward();
    else
        passcodeField_->insertText(std::string(1, static_cast<char>('0' + key)));
}

void HTUIPasscodeLockViewWithKeyboard::updateTitle()
{
    // A failure takes the title over from the status text. value_or() falls back only when no
    // status text is set, so one that is set but empty gives an empty title.
    titleLabel_->setText(showsFailure_ ? std::string("Wrong Passcode") : statusText().value_or("Enter Passcode"));
    // A missing subtitle and an empty one both end as "", which hides the label. layoutSubviews()
    // reads that hidden state to decide whether to leave room for it.
    const std::string subtitle = statusSubtitle().value_or("");
    subtitleLabel_->setText(subtitle);
    subtitleLabel_->setHidden(subtitle.empty());
}

bool HTUIPasscodeLockViewBecomeFirstResponder(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    // The cast gives null for a null view as well as for one of another kind, such as a keypad
    // view, and the answer is then false.
    auto keyboard = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeyboard>(view);
    return keyboard && keyboard->becomeFirstResponder();
}

bool HTUIPasscodeLockViewResignFirstResponder(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    auto keyboard = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeyboard>(view);
    return keyboard && keyboard->resignFirstResponder();
}

bool HTUIPasscodeLockViewIsFirstResponder(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    // False here can mean a view without an entry field, not just a field that is not editing.
    auto keyboard = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeyboard>(view);
    return keyboard && keyboard->isFirstResponder();
}
