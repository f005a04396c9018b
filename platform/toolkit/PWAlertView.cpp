/*
 * Lays out an alert panel and paints it, texts, field boxes and buttons together, into one image
 * for the layer. layoutForWidth computes the geometry that both drawing and hit testing use, so a
 * button is pressed where it is seen. Setters store their value and call redraw, which does
 * nothing until the alert is popped up or visible. Text fields and the accessory view are real
 * subviews, moved to the places the layout gives them. A touch that starts and ends on the same
 * button dismisses the alert and tells the delegate its index.
 */
#include "toolkit/PWAlertView.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "compositing/LYLayer.h"
#include "foundation/FNProcessState.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWViewController.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr double kMaximumWidth = 270;
constexpr double kMargin = 16;
constexpr double kButtonHeight = 44;
constexpr double kFieldHeight = 28;
constexpr double kCornerRadius = 13;
const GXFont kTitleFont = GXFont::boldSystemFont(17);
const GXFont kMessageFont = GXFont::systemFont(13);
const GXFont kSubtitleFont = GXFont::boldSystemFont(13);
const GXFont kButtonFont = GXFont::systemFont(17);
const GXFont kBoldButtonFont = GXFont::boldSystemFont(17);
constexpr GXColor kPanelColor{0.97, 0.97, 0.97, 0.96};
constexpr GXColor kTextColor{0, 0, 0, 1};
constexpr GXColor kButtonColor{0, 0.48, 1, 1};
constexpr GXColor kSeparatorColor{0.78, 0.78, 0.8, 1};
constexpr GXColor kPressedColor{0.85, 0.85, 0.85, 1};
constexpr GXColor kPlaceholderColor{0.6, 0.6, 0.6, 1};

// Shared by the whole process and not tied to one alert; the reset object below puts it back to
// false.
bool hearthAlertOverApplicationAlert = false;
const FNProcessStateReset kResetOverApplicationAlert([] { hearthAlertOverApplicationAlert = false; });

// The text broken at spaces into lines no wider than the width (a word wider than that stands alone);
// past the most lines (0: any number) the last kept line ends in an ellipsis.
std::vector<std::string> wrappedLines(const std::string& text, const GXFont& font, double width, long maximumLines = 0)
{
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    // Line breaks in the text are kept and an empty paragraph gives an empty line, so "a\n\nb"
    // makes three lines. Runs of spaces inside a paragraph shrink to one.
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            // The test for an empty line lets an overlong first word through; without it an empty
            // line would be pushed ahead of that word.
            if (!line.empty() && GXTextLayout(candidate, {font}).sizeForWidth(0).width > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    // With a limit of 3, five lines become three and the third gets the ellipsis, even if it would
    // have fitted as it was.
    if (maximumLines > 0 && lines.size() > std::size_t(maximumLines)) {
        lines.resize(std::size_t(maximumLines));
        // The tail truncation of the drawn line shortens it to fit with the ellipsis.
        lines.back() += " \u2026";
    }
    return lines;
}

double heightOfLines(const std::string& text, const GXFont& font, double width, long maximumLines = 0)
{
    // Empty text takes no height, which lets layoutForWidth drop the gap after it as well.
    return text.empty() ? 0 : font.lineHeight() * double(wrappedLines(text, font, width, maximumLines).size());
}

void drawCentredLines(GXContext& context, const std::string& text, const GXFont& font, const GXColor& color,
                      const FNRect& rect, long maximumLines = 0)
{
    double y = rect.origin.y;
    // Wraps again with the font, width and limit given. They must match those passed to
    // heightOfLines, or the lines drawn won't fill the height reserved for them.
    for (const auto& line : wrappedLines(text, font, rect.size.width, maximumLines)) {
        GXTextLayout layout(line, {font, color, 0, 0, GXLineBreak::TruncateTail});
        const double width = layout.sizeForWidth(rect.size.width).width;
        layout.drawInRect(context, FNRect::make(rect.origin.x + (rect.size.width - width) / 2, y, width, font.lineHeight()));
        y += font.lineHeight();
    }
}

// The styled title wrapped and centred as the plain one is, in its font wherever no run names one.
GXTextAttributes attributedTitleAttributes(const PWAttributedString& title, long maximumLines)
{
    GXTextAttributes attributes = title.textAttributes(PWFont(kTitleFont), kTextColor, int(maximumLines), GXLineBreak::TruncateTail);
    attributes.alignment = GXTextAlignment::Center;
    return attributes;
}

} // namespace

PWAlertView::PWAlertView() = default;

void PWAlertView::setAttributedTitle(std::optional<PWAttributedString> title)
{
    attributedTitle_ = std::move(title);
    redraw();
}

// The width is that of the text, margins already taken off, unlike numberOfTitleLinesForWidth,
// which takes the panel's width and subtracts them itself.
double PWAlertView::titleHeightForWidth(double width) const
{
    if (!attributedTitle_)
        return heightOfLines(title_, kTitleFont, width, numberOfLinesInTitle_);
    if (attributedTitle_->length() == 0)
        return 0;
    return std::ceil(GXTextLayout(attributedTitle_->string(), attributedTitleAttributes(*attributedTitle_, numberOfLinesInTitle_))
                         .sizeForWidth(width)
                         .height);
}

void PWAlertView::setTitle(const std::string& title)
{
    title_ = title;
    redraw();
}

void PWAlertView::setSubtitle(const std::string& subtitle)
{
    subtitle_ = subtitle;
    redraw();
}

void PWAlertView::setMessage(const std::string& message)
{
    message_ = message;
    redraw();
}

void PWAlertView::setNumberOfLinesInMessage(long lines)
{
    // Negative counts become 0, which means no limit.
    numberOfLinesInMessage_ = std::max(0L, lines);
    redraw();
}

long PWAlertView::numberOfMessageLinesForWidth(double width) const
{
    return message_.empty() ? 0 : long(wrappedLines(message_, kMessageFont, width - 2 * kMargin, numberOfLinesInMessage_).size());
}

void PWAlertView::setNumberOfLinesInTitle(long lines)
{
    numberOfLinesInTitle_ = std::max(0L, lines);
    redraw();
}

long PWAlertView::numberOfTitleLinesForWidth(double width) const
{
    if (attributedTitle_)
        return GXTextLayout(attributedTitle_->string(), attributedTitleAttributes(*attributedTitle_, numberOfLinesInTitle_))
            .lineCountForWidth(width - 2 * kMargin);
    return title_.empty() ? 0 : long(wrappedLines(title_, kTitleFont, width - 2 * kMargin, numberOfLinesInTitle_).size());
}

void PWAlertView::setAccessoryViewAboveMessage(bool flag)
{
    accessoryViewAboveMessage_ = flag;
    redraw();
}

long PWAlertView::addButtonWithTitle(const std::string& title)
{
    buttons_.push_back(title);
    redraw();
    // The index is the button's place in buttons_, counted from 0; PWAlertController depends on it
    // to match buttons with actions.
    return long(buttons_.size()) - 1;
}

void PWAlertView::setButtonTitleAtIndex(long index, const std::string& title)
{
    if (index < 0 || index >= numberOfButtons())
        return;
    buttons_[std::size_t(index)] = title;
    redraw();
}

std::optional<std::string> PWAlertView::buttonTitleAtIndex(long index) const
{
    if (index < 0 || index >= numberOfButtons())
        return std::nullopt;
    return buttons_[std::size_t(index)];
}

void PWAlertView::setAccessoryView(const std::shared_ptr<PWView>& view)
{
    // Setting the same view again must not take it out of the hierarchy and put it back.
    if (view == accessoryView_)
        return;
    if (accessoryView_)
        accessoryView_->removeFromSuperview();
    accessoryView_ = view;
    if (view)
        addSubview(view);
    redraw();
}

void PWAlertView::setGroupsTextFields(bool flag)
{
    groupsTextFields_ = flag;
    redraw();
}

void PWAlertView::setNumberOfRows(long rows)
{
    numberOfRows_ = std::max(0L, rows);
    redraw();
}

void PWAlertView::_useUndoStyle(bool flag)
{
    usesUndoStyle_ = flag;
    redraw();
}

void PWAlertView::setContentViewController(const std::shared_ptr<PWViewController>& controller)
{
    if (controller == contentViewController_)
        return;
    // Stored before the view is installed, because preferredContentSizeDidChange compares the
    // accessory view with this controller's view. A null controller removes the accessory view and
    // that call then returns at once.
    contentViewController_ = controller;
    setAccessoryView(controller ? controller->view() : nullptr);
    preferredContentSizeDidChange();
}

void PWAlertView::preferredContentSizeDidChange()
{
    // If another accessory view has since replaced the controller's, the controller's size no
    // longer applies.
    if (!contentViewController_ || accessoryView_ != contentViewController_->view())
        return;
    const FNSize preferred = contentViewController_->preferredContentSize();
    // A preferred width of 0 or less means the full panel width, and a larger one is cut to it:
    // 300 becomes 270 in a panel of 270.
    const double width = std::clamp(preferred.width > 0 ? preferred.width : panelWidth(), 0.0, panelWidth());
    // Only the bounds are set here; redraw reads their size through the layout and places the
    // view.
    accessoryView_->setBounds(FNRect::make(0, 0, std::floor(width), std::max(0.0, std::floor(preferred.height))));
    redraw();
}

void PWAlertView::setCancelButtonIndex(long index)
{
    cancelButtonIndex_ = index;
    redraw();
}

void PWAlertView::setDefaultButtonIndex(long index)
{
    defaultButtonIndex_ = index;
    redraw();
}

long PWAlertView::addTextFieldWithValueLabel(const std::string& value, const std::string& label)
{
    auto field = std::make_shared<PWTextField>();
    field->setText(value);
    field->setPlaceholder(label);
    addSubview(field);
    // The panel draws the field's text in its own look, afresh as it is typed.
    field->_textLabelView()->setHidden(true);
    // The alert holds the field and the field holds this callback, so a strong reference would
    // keep both alive. shared_from_this also means the alert must already be owned by a
    // shared_ptr, so fields can't be added from a constructor.
    std::weak_ptr<PWAlertView> weakSelf = std::static_pointer_cast<PWAlertView>(shared_from_this());
    field->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>&) {
            if (auto self = weakSelf.lock())
                self->redraw();
        },
        PWControlEventEditingChanged);
    textFields_.push_back(field);
    redraw();
    return long(textFields_.size()) - 1;
}

std::shared_ptr<PWTextField> PWAlertView::textFieldAtIndex(long index) const
{
    if (index < 0 || index >= long(textFields_.size()))
        return nullptr;
    return textFields_[std::size_t(index)];
}

void PWAlertView::dismissWithClickedButtonIndexAnimated(long index, bool animated)
{
    // Keeps the alert alive through the delegate calls and the dismissal, any of which may release
    // it.
    auto self = std::static_pointer_cast<PWAlertView>(shared_from_this());
    // The click is reported before the dismissal starts and the dismissal after dismissAnimated
    // returns. The delegate is locked anew for the second call, since it may have gone away during
    // the first. The index is passed on unchecked.
    if (auto delegate = delegate_.lock())
        delegate->alertViewClickedButtonAtIndex(self, index);
    dismissAnimated(animated);
    if (auto delegate = delegate_.lock())
        delegate->alertViewDidDismissWithButtonIndex(self, index);
}

void PWAlertView::setHearthAlertDisplayingOverApplicationAlert(bool flag)
{
    hearthAlertOverApplicationAlert = flag;
}

bool PWAlertView::isHearthAlertDisplayingOverApplicationAlert()
{
    return hearthAlertOverApplicationAlert;
}

double PWAlertView::panelWidth() const
{
    // A screen 320 wide gives 270, one 280 wide gives 280 - 32 = 248.
    return std::min(kMaximumWidth, PWScreen::mainScreen()->bounds().size.width - 2 * kMargin);
}

PWAlertView::Layout PWAlertView::layoutForWidth(double width) const
{
    // y runs down the panel as parts are placed, so the order of the blocks below is the order on
    // screen. With no texts, fields or accessory, the padding is 20 + 20, and two stacked buttons
    // make the height 40 + 88 = 128.
    Layout layout;
    layout.width = width;
    const double textWidth = width - 2 * kMargin;
    double y = kMargin + 4;
    const double titleHeight = titleHeightForWidth(textWidth);
    layout.title = FNRect::make(kMargin, y, textWidth, titleHeight);
    y += titleHeight + (titleHeight > 0 ? 4 : 0);
    const double subtitleHeight = heightOfLines(subtitle_, kSubtitleFont, textWidth, 0);
    layout.subtitle = FNRect::make(kMargin, y, textWidth, subtitleHeight);
    y += subtitleHeight + (subtitleHeight > 0 ? 2 : 0);
    // Above the message the accessory gets 4 on either side. Below it gets 8 before and nothing
    // after, as a field or the bottom padding brings its own gap.
    const auto placeAccessory = [&] {
        if (!accessoryView_)
            return;
        const FNSize size = accessoryView_->bounds().size;
        y += accessoryViewAboveMessage_ ? 4 : 8;
        // Centred on a whole point: a view 200 wide in a panel of 270 starts at 35.
        layout.accessory = FNRect::make(std::floor((width - size.width) / 2), y, size.width, size.height);
        y += size.height + (accessoryViewAboveMessage_ ? 4 : 0);
    };
    if (accessoryViewAboveMessage_)
        placeAccessory();
    const double messageHeight = heightOfLines(message_, kMessageFont, textWidth, numberOfLinesInMessage_);
    layout.message = FNRect::make(kMargin, y, textWidth, messageHeight);
    y += messageHeight;
    if (!accessoryViewAboveMessage_)
        placeAccessory();
    for (std::size_t field = 0; field < textFields_.size(); ++field) {
        if (textFields_[field]->isHidden()) {
            // An empty rectangle keeps layout.fields in step with textFields_, which redraw walks
            // with one index. Its zero height also makes the next field start a new group.
            layout.fields.push_back({});
            continue;
        }
        // A grouped field shares its upper edge with the one above.
        const bool adjoins = groupsTextFields_ && !layout.fields.empty() && layout.fields.back().size.height > 0;
        // A field at 100 ends at 128. A grouped one follows at 127, so the two borders overlap
        // into one line, while a separate one follows at 136.
        y += adjoins ? -1 : 8;
        layout.fields.push_back(FNRect::make(kMargin, y, textWidth, kFieldHeight));
        y += kFieldHeight;
    }
    y += kMargin + 4;
    // Two buttons whose titles fit half the width each lie side by side; otherwise they stack.
    const auto fitsHalf = [&](const std::string& title) {
        // Measured in the bold face because either button may be drawn bold. In a panel of 270 a
        // title may be 135 - 32 = 103 wide.
        return GXTextLayout(title, {kBoldButtonFont}).sizeForWidth(0).width <= width / 2 - 2 * kMargin;
    };
    if (numberOfRows_ > 0 && buttons_.size() == 2 && fitsHalf(buttons_[0]) && fitsHalf(buttons_[1])) {
        const double half = std::floor(width / 2);
        layout.buttons.push_back(FNRect::make(0, y, half, kButtonHeight));
        // The second button takes what rounding left over: a width of 255 splits into 127 and 128,
        // with no gap between.
        layout.buttons.push_back(FNRect::make(half, y, width - half, kButtonHeight));
        y += kButtonHeight;
    } else {
        for (std::size_t button = 0; button < buttons_.size(); ++button) {
            layout.buttons.push_back(FNRect::make(0, y, width, kButtonHeight));
            y += kButtonHeight;
        }
    }
    layout.height = y;
    return layout;
}

FNSize PWAlertView::panelSizeForScreenSize(FNSize) const
{
    const Layout layout = layoutForWidth(panelWidth());
    return {layout.width, layout.height};
}

FNRect PWAlertView::rectForButtonAtIndex(long index) const
{
    // redraw sets the bounds to the drawn panel, so their width gives the layout on screen; before
    // the first drawing the panel width stands in.
    const Layout layout = layoutForWidth(bounds().size.width > 0 ? bounds().size.width : panelWidth());
    if (index < 0 || index >= long(layout.buttons.size()))
        return {};
    return layout.buttons[std::size_t(index)];
}

long PWAlertView::buttonIndexAtPoint(FNPoint point) const
{
    for (long index = 0; index < numberOfButtons(); ++index)
        if (rectForButtonAtIndex(index).containsPoint(point))
            return index;
    // -1 doubles as the value of pressedButton_ for no press.
    return -1;
}

void PWAlertView::willShow()
{
    // Redraws asked for before the alert came up returned early, so what was set until then has to
    // be drawn now.
    redraw();
}

void PWAlertView::show()
{
    auto self = std::static_pointer_cast<PWAlertView>(shared_from_this());
    if (auto delegate = this->delegate())
        delegate->willPresentAlertView(self);
    // Set before popping up, so that didShow finds it even if it is called during
    // popupAlertAnimated.
    presentingToDelegate_ = true;
    popupAlertAnimated(true);
}

void PWAlertView::didShow()
{
    // Answers a show() with one didPresentAlertView. An alert brought up through
    // popupAlertAnimated directly, as PWAlertController does, never sets the flag and reports
    // neither willPresent nor didPresent.
    if (!presentingToDelegate_)
        return;
    presentingToDelegate_ = false;
    if (auto delegate = this->delegate())
        delegate->didPresentAlertView(std::static_pointer_cast<PWAlertView>(shared_from_this()));
}

void PWAlertView::redraw()
{
    // Spares measuring and painting while an alert is still being filled in; willShow catches up.
    if (!isPoppedUp() && !isVisible())
        return;
    const Layout layout = layoutForWidth(panelWidth());
    // The bounds follow the layout before the image is made, so the image fits the layer without
    // scaling.
    setBounds(FNRect::make(0, 0, layout.width, layout.height));
    GXContext context({layout.width, layout.height}, PWScreen::mainScreen()->scale());
    context.fillRoundedRect(FNRect::make(0, 0, layout.width, layout.height), kCornerRadius, kPanelColor);
    if (attributedTitle_)
        GXTextLayout(attributedTitle_->string(), attributedTitleAttributes(*attributedTitle_, numberOfLinesInTitle_))
            .drawInRect(context, layout.title);
    else
        drawCentredLines(context, title_, kTitleFont, kTextColor, layout.title, numberOfLinesInTitle_);
    drawCentredLines(context, subtitle_, kSubtitleFont, kTextColor, layout.subtitle, 0);
    drawCentredLines(context, message_, kMessageFont, kTextColor, layout.message, numberOfLinesInMessage_);
    if (accessoryView_)
        accessoryView_->setFrame(layout.accessory);
    for (std::size_t index = 0; index < layout.fields.size(); ++index) {
        const FNRect& rect = layout.fields[index];
        const auto& field = textFields_[index];
        if (field->isHidden())
            continue;
        // The grey box with a white one inset by 1 on top leaves a border one point wide.
        context.fillRect(rect, kSeparatorColor);
        context.fillRect(FNRect::make(rect.origin.x + 1, rect.origin.y + 1, rect.size.width - 2, rect.size.height - 2),
                         {1, 1, 1, 1});
        // The real field is moved over its painted box so that touches and editing land there;
        // addTextFieldWithValueLabel has hidden its own text.
        field->setFrame(rect);
        field->layoutIfNeeded();
        // The text stops before a right view, as in the field itself.
        const double textEnd = field->textRectForBounds(field->bounds()).maxX();
        const bool placeholder = field->text().empty();
        GXTextLayout text(placeholder ? field->placeholder() : field->displayedText(),
                          {kMessageFont, placeholder ? kPlaceholderColor : kTextColor, 0, 0, GXLineBreak::TruncateTail});
        // textEnd is measured from the field's left edge, so it compares with the width directly.
        // The text keeps 6 points free on both sides: an end at 200 leaves 188.
        text.drawInRect(context, FNRect::make(rect.origin.x + 6, rect.origin.y + (kFieldHeight - kMessageFont.lineHeight()) / 2,
                                              std::min(rect.size.width, textEnd) - 12, kMessageFont.lineHeight()));
    }
    for (std::size_t index = 0; index < layout.buttons.size(); ++index) {
        const FNRect& rect = layout.buttons[index];
        if (long(index) == pressedButton_)
            context.fillRect(rect, kPressedColor);
        context.fillRect(FNRect::make(rect.origin.x, rect.origin.y, rect.size.width, 0.5), kSeparatorColor);
        // Stacked buttons start at x 0, so the upright line appears just between two side by side.
        if (rect.origin.x > 0)
            context.fillRect(FNRect::make(rect.origin.x, rect.origin.y, 0.5, rect.size.height), kSeparatorColor);
        // The undo style draws cancel and default buttons in the plain face like the others.
        const bool bold = !usesUndoStyle_ && (long(index) == cancelButtonIndex_ || long(index) == defaultButtonIndex_);
        const GXFont& font = bold ? kBoldButtonFont : kButtonFont;
        drawCentredLines(context, buttons_[index], font, kButtonColor,
                         FNRect::make(rect.origin.x + kMargin, rect.origin.y + (kButtonHeight - font.lineHeight()) / 2,
                                      rect.size.width - 2 * kMargin, font.lineHeight()));
    }
    layer()->setContents(context.image());
}

void PWAlertView::touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>&)
{
    if (touches.empty())
        return;
    // A press that misses the buttons stores -1, which touchesEnded takes as nothing pressed.
    pressedButton_ = buttonIndexAtPoint(touches.front()->locationInView(this));
    redraw();
}

void PWAlertView::touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>&)
{
    // Cleared before the redraws below, so that the pressed look is gone whichever way the touch
    // ends.
    const long pressed = std::exchange(pressedButton_, -1);
    if (touches.empty() || pressed < 0)
        return;
    // Sliding off the button before lifting the finger takes the press back; the alert stays up
    // and the delegate hears nothing.
    if (buttonIndexAtPoint(touches.front()->locationInView(this)) != pressed) {
        redraw();
        return;
    }
    // Drawn before dismissing, so that the panel doesn't leave the screen with the button still
    // highlighted.
    redraw();
    dismissWithClickedButtonIndexAnimated(pressed, true);
}

void PWAlertView::touchesCancelled(const Touches&, const std::shared_ptr<PWEvent>&)
{
    // A cancelled touch drops the press without choosing, so a later touchesEnded can't act on it.
    pressedButton_ = -1;
    redraw();
}
