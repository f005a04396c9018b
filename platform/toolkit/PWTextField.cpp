/*
 * Edits one line of text held as UTF-8 bytes and keeps a label, a background image and a clear
 * button in step with it. A process-wide weak slot names the editing field: becomeFirstResponder
 * fills it once the previous field has agreed to stop, and finishEditing empties it. Typing,
 * pasting and backspacing go through replaceCharacters, which asks the delegate, changes the text,
 * refreshes the label and then sends the event. Changes of text, mode or editing state ask for a
 * layout, which works out the rectangles and what is hidden. The parts join the view tree late,
 * because a constructor has no shared owner yet.
 */
#include "toolkit/PWTextField.h"

#include "foundation/FNProcessState.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScrollView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kClearButtonSide = 19;
constexpr double kClearButtonMargin = 5;
constexpr double kDefaultFontSize = 17;

// The slot does not keep its field alive, so a field destroyed while editing simply reads as no
// field.
std::weak_ptr<PWTextField>& editingField()
{
    static auto* field = new std::weak_ptr<PWTextField>;
    return *field;
}

const FNProcessStateReset kResetEditingField([] { editingField().reset(); });

} // namespace

PWTextField::PWTextField(const FNRect& frame)
    : PWControl(frame), font_(PWFont::systemFontOfSize(kDefaultFontSize)),
      backgroundView_(std::make_shared<PWImageView>()), textLabelView_(std::make_shared<PWLabel>()),
      clearButton_(std::make_shared<PWButton>())
{
    backgroundView_->setUserInteractionEnabled(false);
    textLabelView_->setUserInteractionEnabled(false);
    _updateTextLabel();
}

PWTextField::~PWTextField() = default;

std::shared_ptr<PWTextField> PWTextField::self()
{
    return std::static_pointer_cast<PWTextField>(shared_from_this());
}

std::shared_ptr<PWTextField> PWTextField::_editingTextField()
{
    return editingField().lock();
}

void PWTextField::installParts()
{
    // Does nothing until a shared pointer owns the field, and nothing again once the background
    // has a superview. That makes it cheap to call from the accessors, layout and hit testing,
    // whichever comes first.
    auto me = std::static_pointer_cast<PWTextField>(weak_from_this().lock());
    if (!me || backgroundView_->superview())
        return;
    insertSubviewAtIndex(backgroundView_, 0);
    addSubview(textLabelView_);
    addSubview(clearButton_);
    // The field owns the button, so an action holding the field strongly could keep both alive for
    // good.
    std::weak_ptr<PWTextField> weak = me;
    clearButton_->addTargetActionForControlEvents(
        me,
        [weak](const std::shared_ptr<PWControl>&) {
            if (auto field = weak.lock())
                field->clear();
        },
        PWControlEventTouchUpInside);
    setNeedsLayout();
}

const std::shared_ptr<PWLabel>& PWTextField::_textLabelView()
{
    installParts();
    return textLabelView_;
}

const std::shared_ptr<PWImageView>& PWTextField::_backgroundView()
{
    installParts();
    return backgroundView_;
}

const std::shared_ptr<PWButton>& PWTextField::_clearButton()
{
    installParts();
    return clearButton_;
}

void PWTextField::setText(const std::string& text)
{
    // Text set by code asks no delegate and sends no event; those belong to changes made by the
    // user.
    text_ = text;
    _updateTextLabel();
    setNeedsLayout();
}

std::string PWTextField::displayedText() const
{
    if (!secureTextEntry_)
        return text_;
    std::string bullets;
    // Counts the bytes that start a UTF-8 sequence and skips continuation bytes (10xxxxxx). "aé"
    // is the three bytes 61 C3 A9 and gives two bullets.
    for (const char byte : text_)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            bullets += "\u2022";
    return bullets;
}

void PWTextField::setPlaceholder(std::string placeholder)
{
    placeholder_ = std::move(placeholder);
    _updateTextLabel();
    setNeedsLayout();
}

void PWTextField::setFont(std::shared_ptr<PWFont> font)
{
    // Null falls back to the default font, since the label update, measuring and layout all use
    // font_ without a check.
    font_ = font ? std::move(font) : PWFont::systemFontOfSize(kDefaultFontSize);
    _updateTextLabel();
    setNeedsLayout();
}

void PWTextField::setTextColor(std::shared_ptr<PWColor> color)
{
    textColor_ = std::move(color);
    _updateTextLabel();
}

void PWTextField::setTextAlignment(long alignment)
{
    textAlignment_ = alignment;
    _updateTextLabel();
}

// Pushes the whole drawing state into the label each time, so a setter only has to store its value
// and call this. It needs no shared owner, which is why the constructor may call it.
void PWTextField::_updateTextLabel()
{
    const bool showsPlaceholder = text_.empty();
    textLabelView_->setText(showsPlaceholder ? (placeholder_.empty() ? std::nullopt : std::optional<std::string>(placeholder_))
                                             : std::optional<std::string>(displayedText()));
    textLabelView_->setFont(font_);
    if (showsPlaceholder)
        textLabelView_->setTextColor(PWColor::colorWithWhiteAlpha(0.7, 1));
    else
        textLabelView_->setTextColor(textColor_ ? textColor_ : PWColor::blackColor());
    // Natural and justified single lines start at the leading edge.
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    // Only the default follows the layout direction; an explicit left or right below is taken as
    // it stands.
    PWLabel::Alignment alignment = rightToLeft ? PWLabel::Alignment::Right : PWLabel::Alignment::Left;
    if (textAlignment_ == PWTextAlignmentCenter)
        alignment = PWLabel::Alignment::Center;
    else if (textAlignment_ == PWTextAlignmentRight)
        alignment = PWLabel::Alignment::Right;
    else if (textAlignment_ == PWTextAlignmentLeft)
        alignment = PWLabel::Alignment::Left;
    textLabelView_->setTextAlignment(alignment);
    textLabelView_->setAdjustsFontSizeToFitWidth(adjustsFontSizeToFitWidth_);
    // The label shrinks by a factor of its font: the field's floor in points becomes that factor.
    const double size = font_->pointSize();
    // A floor of 12 points on a 17 point font gives about 0.71. A floor above the font size is
    // capped at 1, and no floor gives 0.
    textLabelView_->setMinimumScaleFactor(minimumFontSize_ > 0 && size > 0 ? std::min(1.0, minimumFontSize_ / size) : 0);
}

void PWTextField::setClearButtonMode(long mode)
{
    clearButtonMode_ = mode;
    setNeedsLayout();
}

void PWTextField::setBackground(std::shared_ptr<PWImage> image)
{
    background_ = std::move(image);
    backgroundView_->setImage(background_);
}

bool PWTextField::becomeFirstResponder()
{
    if (editing_)
        return true;
    auto me = self();
    auto delegate = delegate_.lock();
    // Asked before anything changes, so a refusal leaves the field now editing undisturbed.
    if (delegate && !delegate->textFieldShouldBeginEditing(me))
        return false;
    // One field edits at a time.
    if (auto other = editingField().lock(); other && other != me && !other->finishEditing(false, false))
        return false;
    // Set before the scrolling and the callbacks below, so that code they run already sees this
    // field as the editing one.
    editing_ = true;
    editingField() = me;
    setNeedsLayout();
    // The nearest scroll view that wants to shows the field.
    for (auto view = superview(); view; view = view->superview())
        if (auto scrollView = std::dynamic_pointer_cast<PWScrollView>(view)) {
            if (scrollView->_scrollsToMakeFirstResponderVisible())
                scrollView->scrollRectToVisibleAnimated(convertRectToView(bounds(), scrollView.get()), true);
            // The search ends at the first scroll view even if it declined; those further out are
            // not asked.
            break;
        }
    if (delegate)
        delegate->textFieldDidBeginEditing(me);
    sendActionsForControlEvents(PWControlEventEditingDidBegin);
    // The input view is looked at only after the callbacks, so one that the delegate sets as
    // editing begins still replaces the keyboard.
    if (!PWKeyboardIsAutomaticAppearanceEnabled())
        return true;
    // The field's own input view stands in for the keyboard, which another field may have left in.
    if (!inputView_)
        PWKeyboardOrderInAutomatic();
    else if (PWKeyboardIsOrderedIn())
        PWKeyboardOrderOutAutomatic();
    return true;
}

void PWTextField::didMoveToWindow()
{
    PWControl::didMoveToWindow();
    // A field taken out of every window (its banner or sheet gone) can no longer be typed into.
    if (editing_ && !window())
        finishEditing(true, true);
}

bool PWTextField::resignFirstResponder() { return finishEditing(false, true); }

bool PWTextField::endEditingForced(bool force) { return finishEditing(force, true); }

bool PWTextField::finishEditing(bool force, bool keyboardGoes)
{
    // Ending twice counts as success and sends no second round of notifications.
    if (!editing_)
        return true;
    auto me = self();
    auto delegate = delegate_.lock();
    if (!force && delegate && !delegate->textFieldShouldEndEditing(me))
        return false;
    // Cleared before the callbacks, so one that ends the editing again returns at the check above.
    editing_ = false;
    if (editingField().lock() == me)
        editingField().reset();
    setNeedsLayout();
    // A field that stops editing takes the keyboard it brought: nothing would type into it.
    if (keyboardGoes && !inputView_ && PWKeyboardIsAutomaticAppearanceEnabled())
        PWKeyboardOrderOutAutomatic();
    if (delegate)
        delegate->textFieldDidEndEditing(me);
    sendActionsForControlEvents(PWControlEventEditingDidEnd);
    return true;
}

void PWTextField::insertText(const std::string& text)
{
    if (!editing_ || text.empty())
        return;
    // Only a lone newline is the return key; a longer string containing one is inserted as text.
    // The return key itself does not end the editing here, it only sends the event.
    if (text == "\n") {
        auto delegate = delegate_.lock();
        if (!delegate || delegate->textFieldShouldReturn(self()))
            sendActionsForControlEvents(PWControlEventEditingDidEndOnExit);
        return;
    }
    // There is no caret: new text goes at the end, as a zero-length range at the text's size in
    // bytes.
    replaceCharacters(text_.size(), 0, text);
}

void PWTextField::paste(const std::string& text)
{
    if (!editing_ || text.empty())
        return;
    // Skips the return key test of insertText, so a pasted lone line break becomes text.
    replaceCharacters(text_.size(), 0, text);
}

void PWTextField::deleteBackward()
{
    if (!editing_ || text_.empty())
        return;
    // The last character, however many bytes it takes.
    std::size_t start = text_.size() - 1;
    // Steps back over continuation bytes to the start of the character. For "aé" it goes from byte
    // 2 to byte 1, and two bytes are removed.
    while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80)
        --start;
    replaceCharacters(start, text_.size() - start, "");
}

void PWTextField::replaceCharacters(std::size_t location, std::size_t length, const std::string& replacement)
{
    auto delegate = delegate_.lock();
    if (delegate && !delegate->textFieldShouldChangeCharactersInRangeReplacementString(self(), location, length, replacement))
        return;
    // The location must not lie beyond the end, or std::string throws; the callers pass the size
    // or an index below it. The text is written directly, so an override of setText is not called
    // for typing.
    text_.replace(location, length, replacement);
    _updateTextLabel();
    setNeedsLayout();
    sendActionsForControlEvents(PWControlEventEditingChanged);
}

void PWTextField::clear()
{
    auto delegate = delegate_.lock();
    if (delegate && !delegate->textFieldShouldClear(self()))
        return;
    // Does not require editing, since the button's mode may show it at other times too. Unlike
    // typing, this goes through the virtual setText.
    setText("");
    sendActionsForControlEvents(PWControlEventEditingChanged);
}

// Whether a part shown by the mode shows while the field is editing or not.
static bool pwTextFieldViewModeShows(long mode, bool editing)
{
    switch (mode) {
    case PWTextFieldViewModeWhileEditing:
        return editing;
    case PWTextFieldViewModeUnlessEditing:
        return !editing;
    case PWTextFieldViewModeAlways:
        return true;
    // Never, and any unknown value, keep the part hidden.
    default:
        return false;
    }
}

bool PWTextField::isClearButtonShowing() const
{
    // Depends on both the text and the editing state, which is why changing either asks for a new
    // layout.
    return !text_.empty() && pwTextFieldViewModeShows(clearButtonMode_, editing_);
}

FNRect PWTextField::clearButtonRectForBounds(const FNRect& bounds) const
{
    FNSize size{kClearButtonSide, kClearButtonSide};
    if (auto image = clearButton_->imageForState(PWControlStateNormal))
        size = image->size();
    // In a field of 200 by 30 with no button image, the 19 point square lands at x = 176, y = 5.5.
    return {{bounds.maxX() - size.width - kClearButtonMargin, bounds.origin.y + (bounds.size.height - size.height) / 2},
            size};
}

FNRect PWTextField::textRectForBounds(const FNRect& bounds) const
{
    FNRect text = bounds;
    // The text stops where the clear button or the right view starts.
    if (isClearButtonShowing())
        text.size.width = std::max(0.0, clearButtonRectForBounds(bounds).minX() - bounds.minX());
    // The narrower limit wins. With the clear button at 176 and a right view starting at 160, the
    // text is 160 wide; in a field too small for its parts the width stops at 0. Both edges come
    // from virtual methods, so an override moves the text as well.
    if (isRightViewShowing())
        text.size.width = std::min(text.size.width, std::max(0.0, rightViewRectForBounds(bounds).minX() - bounds.minX()));
    return text;
}

void PWTextField::setRightView(std::shared_ptr<PWView> view)
{
    // Setting the same view again must not take it out of the tree and put it back.
    if (view == rightView_)
        return;
    if (rightView_)
        rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_)
        addSubview(rightView_);
    setNeedsLayout();
}

void PWTextField::setRightViewMode(long mode)
{
    rightViewMode_ = mode;
    setNeedsLayout();
}

bool PWTextField::isRightViewShowing() const
{
    return rightView_ && pwTextFieldViewModeShows(rightViewMode_, editing_);
}

FNRect PWTextField::rightViewRectForBounds(const FNRect& bounds) const
{
    if (!rightView_)
        return {};
    // At its own size, or a square of the field's height when it has none, centred at the end.
    FNSize size = rightView_->bounds().size;
    if (size.width <= 0 || size.height <= 0)
        size = {bounds.size.height, bounds.size.height};
    return {{bounds.maxX() - size.width, bounds.origin.y + (bounds.size.height - size.height) / 2}, size};
}

FNRect PWTextField::editingRectForBounds(const FNRect& bounds) const
{
    return textRectForBounds(bounds);
}

FNSize PWTextField::sizeThatFits(FNSize) const
{
    // The offered size is ignored: the answer is the size of the text, or of the placeholder when
    // empty, in the field's own font.
    return font_->sizeOfString(text_.empty() ? placeholder_ : text_);
}

void PWTextField::layoutSubviews()
{
    // Comes before the frames are set, so the parts are in the tree by the first layout.
    installParts();
    const FNRect b = bounds();
    backgroundView_->setFrame(b);
    // The line of text sits in the middle of its rectangle's height, as a field's text does.
    FNRect text = editing_ ? editingRectForBounds(b) : textRectForBounds(b);
    // Rounded up so the line is not cut. In a rectangle 30 high, a line height of 20.3 becomes 21
    // and the text moves down by floor(4.5) = 4. A rectangle no higher than the line is left as it
    // is.
    const double line = std::ceil(font_->lineHeight());
    if (text.size.height > line) {
        text.origin.y += std::floor((text.size.height - line) / 2);
        text.size.height = line;
    }
    textLabelView_->setFrame(text);
    clearButton_->setFrame(clearButtonRectForBounds(b));
    clearButton_->setHidden(!isClearButtonShowing());
    if (rightView_) {
        rightView_->setFrame(rightViewRectForBounds(b));
        rightView_->setHidden(!isRightViewShowing());
    }
}

std::shared_ptr<PWView> PWTextField::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    // A touch may arrive before the first layout, and the superclass can only find parts that are
    // in the tree.
    installParts();
    return PWControl::hitTestWithEvent(point, event);
}

bool PWTextField::isShownInWindow() const
{
    if (isHidden() || !window())
        return false;
    // The window is the last of the superviews, so a hidden window hides the field too.
    for (auto view = superview(); view; view = view->superview())
        if (view->isHidden())
            return false;
    return true;
}

void PWTextField::touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    // The base class handles the lift first, so the checks below see the state it leaves behind.
    PWControl::touchesEnded(touches, event);
    // A finger lifted off a field that left its window or stopped showing as it was down (its
    // page gone, its sheet hidden under another) starts nothing: nothing would end that editing,
    // and the keyboard would stay up for a field no one sees.
    if (!editing_ && isShownInWindow() && !touches.empty() && bounds().containsPoint(touches.front()->locationInView(this)))
        becomeFirstResponder();
}
