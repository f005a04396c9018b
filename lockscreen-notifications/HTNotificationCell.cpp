/*
 * Arranges one notification's icon, texts, dates, attachment and action button inside a table row.
 * The setters create a subview when its content arrives and take it away when the content goes, so
 * the layout reads a null pointer as an absent part. A setter only records the change and ends in
 * contentChanged; frames are worked out in layoutSubviews. That pass fixes the first line's
 * baseline, fills that line with button, date and title, then hangs the remaining texts below one
 * another. Date labels of the factory's type are handed back for recycling when they are replaced
 * or the cell goes.
 */
#include "lockscreen-notifications/HTNotificationCell.h"

#include "core/HTCommon.h"
#include "hearthuiservices/HTUICommon.h"
#include "lockscreen-notifications/HTNotificationTextMeasuring.h"
#include "notificationui/NZNotificationDateLabelFactory.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"

#include <algorithm>
#include <limits>

namespace {

// Stands for unlimited height when text is measured, so that only the width and the line limit
// bound the result.
constexpr double kLargestFloat = std::numeric_limits<float>::max();
constexpr double kIconSize = 20;
constexpr double kIconTop = 12;
// The text styles the cells are set in, at the default text size.
constexpr double kCalloutSize = 16;
constexpr double kCaption1Size = 12;

// Without a main screen the answer is false, and the margins fall back to the non-tablet values.
bool isTablet()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1;
}

// Takes the pointer by value, so the view stays alive until it has left its superview even when
// the caller has already cleared its own member.
void drop(std::shared_ptr<PWView> view)
{
    if (view)
        view->removeFromSuperview();
}

} // namespace

// The tablet margin wins over the layout mode. Elsewhere mode 1 gives 49 on a screen 667 high but
// 16 on one 568 high, since the comparison is strict; another mode gives 20 at 736 and 16 at 667.
// Without a screen the height counts as 0, which gives 16.
double HTNotificationListLeadingMargin(int layoutMode)
{
    if (isTablet())
        return 12;
    auto screen = PWScreen::mainScreen();
    const double height = screen ? screen->_referenceBounds().size.height : 0;
    if (layoutMode == 1 && height > 568)
        return 49;
    return height > 667 ? 20 : 16;
}

double HTNotificationListTextLeadingInset(int layoutMode)
{
    // The 32 covers the 20-point icon and a 12-point gap: with a margin of 16 the icon spans 16 to
    // 36 and the text starts at 48.
    return HTNotificationListLeadingMargin(layoutMode) + 32;
}

HTNotificationCell::HTNotificationCell(int style, std::optional<std::string> reuseIdentifier)
    : PWTableViewCell(style, std::move(reuseIdentifier)), realContentView_(std::make_shared<PWView>())
{
    realContentView_->setOpaque(false);
    // The parts are added to realContentView_, not to contentView directly; layoutSubviews
    // stretches it over the content bounds, so their frames share those coordinates.
    contentView()->addSubview(realContentView_);
    setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
    setOpaque(false);
    // Starts the separator level with the text instead of the icon.
    setSeparatorInset({0, HTNotificationListTextLeadingInset(layoutMode_), 0, 0});
}

HTNotificationCell::~HTNotificationCell()
{
    // The date labels may outlive the cell in the factory's pool, so they go through
    // dropDateLabel, which also clears their delegate.
    dropDateLabel(relevanceDateLabel_);
    dropDateLabel(eventDateLabel_);
    realContentView_->removeFromSuperview();
}

// Layout asks for the fonts again on each pass, but colours are applied only when a label is
// created or adopted. A different font therefore shows at the next layout, while a different
// colour does not reach a label that already exists.
std::shared_ptr<PWFont> HTNotificationCell::defaultFontForPrimaryText() const
{
    return PWFont::boldSystemFontOfSize(kCalloutSize);
}

std::shared_ptr<PWFont> HTNotificationCell::defaultFontForSubtitleText() const
{
    return PWFont::systemFontOfSize(kCalloutSize);
}

std::shared_ptr<PWFont> HTNotificationCell::defaultFontForSecondaryText() const
{
    return PWFont::systemFontOfSize(kCalloutSize);
}

std::shared_ptr<PWFont> HTNotificationCell::defaultFontForEventDate() const
{
    return PWFont::systemFontOfSize(kCalloutSize);
}

std::shared_ptr<PWFont> HTNotificationCell::defaultFontForRelevanceDate() const
{
    return PWFont::systemFontOfSize(kCaption1Size);
}

std::shared_ptr<PWColor> HTNotificationCell::defaultColorForPrimaryText() const
{
    return PWColor::colorWithWhiteAlpha(1, 1);
}

std::shared_ptr<PWColor> HTNotificationCell::defaultColorForSubtitleText() const
{
    return PWColor::colorWithWhiteAlpha(150.0 / 255, 1);
}

// Body and event date take the subtitle's colour, so a change there alters all three.
std::shared_ptr<PWColor> HTNotificationCell::defaultColorForSecondaryText() const
{
    return defaultColorForSubtitleText();
}

std::shared_ptr<PWColor> HTNotificationCell::defaultColorForEventDate() const
{
    return defaultColorForSubtitleText();
}

std::shared_ptr<PWColor> HTNotificationCell::defaultColorForRelevanceDate() const
{
    return PWColor::colorWithWhiteAlpha(128.0 / 255, 0.8);
}

double HTNotificationCell::firstLineBaselineOffsetFromTop() const
{
    // The title line centred on the icon.
    const GXFont font = defaultFontForPrimaryText()->gxFont();
    // Half the difference between icon and line height is the title's offset from the icon's top.
    // With a line height of 19 and an ascender of 15 the sum is 0.5 + 12 + 15 = 27.5 before
    // flooring.
    return HTFloatFloorForMainScreenScale((kIconSize - font.lineHeight()) * 0.5 + kIconTop + font.ascender());
}

double HTNotificationCell::firstLineBaselineOffsetFromTopNoIcon() const
{
    // Text sizes are fixed, so scaled values are the values themselves.
    return HTFloatFloorForMainScreenScale(28);
}

double HTNotificationCell::secondLineBaselineOffsetFromFirstLine() const
{
    return HTFloatFloorForMainScreenScale(defaultFontForSecondaryText()->lineHeight());
}

// Width left for text in a row. Zero insets are read as no attachment, and the leading margin is
// then repeated on the trailing side: a 320-point row with margin 16 leaves 320 - 48 - 16 = 256.
// With an attachment, its width and both its side insets take the place of that trailing margin.
double HTNotificationCell::contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(double rowWidth, FNSize attachmentSize,
                                                                                  int layoutMode)
{
    const FNEdgeInsets insets = HTAttachmentInsetsForSize(attachmentSize);
    const double textInset = HTNotificationListTextLeadingInset(layoutMode);
    if (insets == FNEdgeInsets{})
        return rowWidth - textInset - HTNotificationListLeadingMargin(layoutMode);
    return rowWidth - textInset - insets.left - attachmentSize.width - insets.right;
}

// Shared by the three text setters. Font, colour and line count are used only when the label is
// created; an existing label just gets the new text. A line count of 0 leaves the label's own
// setting alone.
void HTNotificationCell::updateLabel(std::shared_ptr<PWLabel>& label, const std::optional<std::string>& text,
                                     const std::shared_ptr<PWFont>& font, const std::shared_ptr<PWColor>& color, int lines)
{
    // An empty string removes the label just as no text does. An empty label left in place would
    // stop the row from being centred and would serve as the anchor for the text below it.
    if (!text || text->empty()) {
        drop(std::exchange(label, nullptr));
    } else {
        if (!label) {
            label = std::make_shared<PWLabel>();
            label->setFont(font);
            label->setTextColor(color);
            label->setOpaque(false);
            if (lines > 0)
                label->setNumberOfLines(lines);
            realContentView_->addSubview(label);
        }
        label->setText(text);
    }
    contentChanged();
}

void HTNotificationCell::setIcon(const std::shared_ptr<PWImage>& image)
{
    if (!image) {
        drop(std::exchange(iconImageView_, nullptr));
    } else {
        if (!iconImageView_) {
            iconImageView_ = std::make_shared<PWImageView>();
            realContentView_->addSubview(iconImageView_);
        }
        iconImageView_->setImage(image);
        iconImageView_->sizeToFit();
    }
    contentChanged();
}

// The label is the only store of the text, so text set to an empty string reads back as none.
std::optional<std::string> HTNotificationCell::primaryText() const
{
    return primaryLabel_ ? primaryLabel_->text() : std::nullopt;
}

void HTNotificationCell::setPrimaryText(const std::optional<std::string>& text)
{
    updateLabel(primaryLabel_, text, defaultFontForPrimaryText(), defaultColorForPrimaryText(), 1);
}

std::optional<std::string> HTNotificationCell::subtitleText() const
{
    return subtitleLabel_ ? subtitleLabel_->text() : std::nullopt;
}

void HTNotificationCell::setSubtitleText(const std::optional<std::string>& text)
{
    updateLabel(subtitleLabel_, text, defaultFontForSubtitleText(), defaultColorForSubtitleText(), 1);
}

std::optional<std::string> HTNotificationCell::secondaryText() const
{
    return secondaryLabel_ ? secondaryLabel_->text() : std::nullopt;
}

void HTNotificationCell::setSecondaryText(const std::optional<std::string>& text)
{
    // Its line count comes with the layout.
    updateLabel(secondaryLabel_, text, defaultFontForSecondaryText(), defaultColorForSecondaryText(), 0);
}

void HTNotificationCell::setSecondaryContentViewController(const std::shared_ptr<PWViewController>& controller)
{
    if (controller == secondaryContentViewController_)
        return;
    // The old view is removed only while it still sits in this cell, because another cell may have
    // taken it over in the meantime. Asking viewIfLoaded avoids loading a view merely to remove
    // it.
    if (secondaryContentViewController_ && secondaryContentViewController_->viewIfLoaded() &&
        secondaryContentViewController_->viewIfLoaded()->superview() == realContentView_)
        secondaryContentViewController_->viewIfLoaded()->removeFromSuperview();
    secondaryContentViewController_ = controller;
    if (controller)
        realContentView_->addSubview(controller->view());
    contentChanged();
}

void HTNotificationCell::setActionButton(const std::shared_ptr<PWButton>& button)
{
    if (button == actionButton_)
        return;
    drop(actionButton_);
    actionButton_ = button;
    if (button)
        realContentView_->addSubview(button);
    contentChanged();
}

void HTNotificationCell::dropDateLabel(const std::shared_ptr<PWLabel>& label)
{
    if (!label)
        return;
    // The delegate is cleared before the label is recycled, so that a label waiting for reuse, or
    // already in another row, no longer reports its changes to this cell. Labels of other types
    // are simply removed.
    if (auto dateLabel = std::dynamic_pointer_cast<NZNotificationDateLabel>(label)) {
        dateLabel->setDelegate(nullptr);
        NZNotificationDateLabelFactory::sharedInstance()->recycleLabel(label);
    }
    label->removeFromSuperview();
}

// Makes the cell hear when the label's text changes by itself, which leads to dateLabelDidChange.
// It relies on shared_from_this, so the cell must already be owned by a shared_ptr when a date
// label is set. A plain label gets no delegate.
void HTNotificationCell::adoptDateLabel(PWLabel& label)
{
    if (auto dateLabel = dynamic_cast<NZNotificationDateLabel*>(&label))
        dateLabel->setDelegate(std::dynamic_pointer_cast<HTDateLabelDelegate>(shared_from_this()));
}

void HTNotificationCell::setRelevanceDateLabel(const std::shared_ptr<PWLabel>& label)
{
    // Setting the same label again must stop here; going on would recycle the label that is about
    // to be shown.
    if (label == relevanceDateLabel_)
        return;
    dropDateLabel(relevanceDateLabel_);
    relevanceDateLabel_ = label;
    if (label) {
        adoptDateLabel(*label);
        label->setTextColor(defaultColorForRelevanceDate());
        label->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
        label->setFont(defaultFontForRelevanceDate());
        realContentView_->addSubview(label);
    }
    contentChanged();
}

void HTNotificationCell::setEventDateLabel(const std::shared_ptr<PWLabel>& label)
{
    if (label == eventDateLabel_)
        return;
    dropDateLabel(eventDateLabel_);
    eventDateLabel_ = label;
    if (label) {
        adoptDateLabel(*label);
        label->setTextColor(defaultColorForEventDate());
        label->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
        label->setFont(defaultFontForEventDate());
        realContentView_->addSubview(label);
    }
    contentChanged();
}

void HTNotificationCell::setAttachmentImage(const std::shared_ptr<PWImage>& image)
{
    if (!image) {
        // The size is reset along with the view because the text width is computed from the size
        // alone; a stale one would keep the texts narrow beside nothing.
        attachmentSize_ = {};
        drop(std::exchange(attachmentView_, nullptr));
    } else {
        if (!attachmentView_) {
            attachmentView_ = std::make_shared<PWImageView>();
            realContentView_->addSubview(attachmentView_);
        }
        attachmentSize_ = image->size();
        attachmentView_->setImage(image);
    }
    contentChanged();
}

// With upperBound false the body takes the height of exactly this many lines, however short its
// text; with true it takes only what the text needs, up to that many.
void HTNotificationCell::setSecondaryTextNumberOfLinesTreatAsUpperBound(unsigned lines, bool upperBound)
{
    secondaryTextNumberOfLines_ = lines;
    secondaryTextNumberOfLinesIsUpperBound_ = upperBound;
    contentChanged();
}

void HTNotificationCell::setLayoutMode(int mode)
{
    if (mode == layoutMode_)
        return;
    layoutMode_ = mode;
    contentChanged();
}

void HTNotificationCell::dateLabelDidChange(const std::shared_ptr<PWLabel>&)
{
    // A changed date can be wider or narrower, which moves the title's limit as well, so it counts
    // as a content change.
    contentChanged();
}

void HTNotificationCell::_setShouldHaveFullLengthTopSeparator(bool)
{
    // The argument is ignored: the device decides the top separator, and the bottom one below is
    // never full length.
    PWTableViewCell::_setShouldHaveFullLengthTopSeparator(isTablet());
}

void HTNotificationCell::_setShouldHaveFullLengthBottomSeparator(bool)
{
    PWTableViewCell::_setShouldHaveFullLengthBottomSeparator(false);
}

FNRect HTNotificationCell::contentBounds() const
{
    return contentView()->bounds();
}

bool HTNotificationCell::shouldVerticallyCenterContent() const
{
    // True for a title beside an attachment with neither subtitle nor body. The dates, the button
    // and the embedded controller do not count.
    return attachmentView_ && !subtitleLabel_ && !secondaryLabel_;
}

// The order matters: the button narrows W before date and title are placed, the date's width is
// needed to limit the title, and each lower text reads the finished frame of the one above.
void HTNotificationCell::layoutSubviews()
{
    PWTableViewCell::layoutSubviews();
    const FNRect B = contentBounds();
    const FNSize A = attachmentSize_;
    const int M = layoutMode_;
    const double margin = HTNotificationListLeadingMargin(M);
    const double T = HTNotificationListTextLeadingInset(M);
    const bool rtl = _shouldReverseLayoutDirection();
    const FNEdgeInsets I = HTAttachmentInsetsForSize(A);
    realContentView_->setFrame(B);
    const bool centred = shouldVerticallyCenterContent();
    // x of a text of width w that starts at the text inset.
    auto textX = [&](double width) { return rtl ? B.maxX() - T - width : T; };

    if (iconImageView_) {
        const double y = centred ? HTFloatFloorForMainScreenScale((bounds().size.height - kIconSize) / 2) : kIconTop;
        iconImageView_->setFrame(FNRect::make(rtl ? B.maxX() - margin - kIconSize : margin, y, kIconSize, kIconSize));
    }
    if (attachmentView_)
        attachmentView_->setFrame(FNRect::make(rtl ? I.left : B.size.width - I.right - A.width, I.top, A.width, A.height));

    double W = contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(B.size.width, A, M);
    double baseline = iconImageView_ ? firstLineBaselineOffsetFromTop() : firstLineBaselineOffsetFromTopNoIcon();
    // A lone title leaves the icon's line and moves to the row's middle. In a row 60 high, a line
    // height of 19 and a descender of -4 give (60 + 19 - 4) / 2 = 37.5 before flooring.
    if (centred) {
        const GXFont font = defaultFontForPrimaryText()->gxFont();
        baseline = HTFloatFloorForMainScreenScale((B.size.height + font.lineHeight() + font.descender()) / 2);
    }

    if (actionButton_) {
        actionButton_->sizeToFit();
        const FNRect F = actionButton_->frame();
        // Top of the title's text if its baseline is to meet the shared one; the button's own top
        // follows once its padding is known.
        double y0 = HTFloatRoundForMainScreenScale(B.minY() + baseline - (actionButton_->titleLabel()
                                                                              ? actionButton_->titleLabel()->font()->gxFont().ascender()
                                                                              : 0));
        double gap = 0;
        if (auto title = actionButton_->titleLabel()) {
            // The title's frame is valid only after the button has laid itself out. The space
            // below the title is then used as the space above it, which fits a title centred
            // vertically in the button.
            actionButton_->layoutIfNeeded();
            gap = actionButton_->bounds().size.height - title->frame().maxY();
        }
        const double p = HTScreenScaleOrOne() < 2 ? 1 : 0.5;
        const double x = rtl ? T + (attachmentView_ ? I.left + A.width + I.right : 0) : W + T - F.size.width;
        actionButton_->setFrame(FNRect::make(x, y0 - gap + p, F.size.width, F.size.height));
        // Only the first line gives way to the button; W is computed afresh before the subtitle.
        // With T at 48 and W at 256, a button 60 wide spans 244 to 304 and leaves 196 less the
        // padding.
        W -= F.size.width + actionButtonPaddingLeft();
    }

    double dateWidth = 0;
    if (relevanceDateLabel_) {
        auto font = defaultFontForRelevanceDate();
        relevanceDateLabel_->setFont(font);
        relevanceDateLabel_->sizeToFit();
        const FNSize size = relevanceDateLabel_->sizeThatFits({0, 0});
        dateWidth = size.width;
        const double y = ht_yPositionForLabelWithContainerBounds(*relevanceDateLabel_, B, baseline, font);
        // This x is provisional. When there is a title the date is moved next to it below; without
        // one it stays here.
        relevanceDateLabel_->setFrame(FNRect::make(rtl ? W + T - dateWidth : T, y, dateWidth, size.height));
    }

    if (primaryLabel_) {
        auto font = defaultFontForPrimaryText();
        primaryLabel_->setFont(font);
        const double padding = paddingBetweenTitleAndRelevanceDate();
        // The date keeps its full width and the title yields. With W at 256, a date 40 wide and a
        // padding of 6, the title gets at most 210; if it needs only 100, it ends at 148 and the
        // date starts at 154.
        const double space = relevanceDateLabel_ ? W - (dateWidth + padding) : W;
        const double reserve = relevanceDateLabel_ ? padding + dateWidth : 0;
        const FNSize text = primaryLabel_->textRectForBoundsLimitedToNumberOfLines(FNRect::make(0, 0, space, kLargestFloat),
                                                                                   primaryLabel_->numberOfLines())
                                .size;
        const double width = std::min(text.width, W - reserve);
        const double y = ht_yPositionForLabelWithContainerBounds(*primaryLabel_, B, baseline, font);
        primaryLabel_->setFrame(FNRect::make(rtl ? B.maxX() - T - text.width : T, y, width, text.height));
        if (relevanceDateLabel_) {
            const FNRect title = primaryLabel_->frame();
            FNRect date = relevanceDateLabel_->frame();
            date.origin.x = rtl ? title.minX() - padding - dateWidth : title.maxX() + padding;
            relevanceDateLabel_->setFrame(date);
        }
    }

    // Back to the full text width, since the lines below run underneath the button.
    W = contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(B.size.width, A, M);
    const double secondLine = secondLineBaselineOffsetFromFirstLine();

    if (subtitleLabel_) {
        subtitleLabel_->setFont(defaultFontForSubtitleText());
        const FNSize text =
            subtitleLabel_->textRectForBoundsLimitedToNumberOfLines(FNRect::make(0, 0, W, kLargestFloat), subtitleLabel_->numberOfLines())
                .size;
        const double y = ht_yPositionForLayoutAfterLabel(*subtitleLabel_, primaryLabel_.get(), secondLine);
        subtitleLabel_->setFrame(FNRect::make(textX(text.width), y, std::min(text.width, W), text.height));
    }
    // The body hangs from the subtitle if there is one, otherwise from the title; both may be
    // missing, so this can be null.
    const std::shared_ptr<PWLabel>& previous = subtitleLabel_ ? subtitleLabel_ : primaryLabel_;

    if (secondaryLabel_) {
        auto font = defaultFontForSecondaryText();
        secondaryLabel_->setFont(font);
        const unsigned n = secondaryTextNumberOfLines_;
        double height = 0;
        if (!secondaryTextNumberOfLinesIsUpperBound_) {
            // The full height is reserved even for shorter text: three lines of 19 take 57.
            height = font->lineHeight() * n;
            secondaryLabel_->setNumberOfLines(int(n));
        } else {
            // A height supplied beforehand spares the measuring; zero or less means there is none,
            // and the text is measured here.
            height = secondaryTextHeight_;
            if (height <= 0)
                height = HTHeightForStringWithFontAndLineLimit(secondaryLabel_->text(), font, {W, kLargestFloat}, n);
            // A count too large for int would not survive the conversion, so it becomes 0, which
            // the label takes as no limit.
            secondaryLabel_->setNumberOfLines(n >= unsigned(std::numeric_limits<std::int32_t>::max()) ? 0 : int(n));
        }
        secondaryLabel_->setLineBreakMode(PWLineBreakByTruncatingTail);
        const double y = ht_yPositionForLayoutAfterLabel(*secondaryLabel_, previous.get(), secondLine);
        // A body that would reach below the attachment ends level with it.
        if (attachmentView_)
            height -= std::max(0.0, y + height - attachmentView_->frame().maxY());
        // The cut above can go below zero when the body starts under the attachment: at y 90 with
        // height 57 and an attachment ending at 80, 57 - 67 gives -10, which becomes 0.
        secondaryLabel_->setFrame(FNRect::make(textX(W), y, W, std::max(0.0, height)));
    }

    if (secondaryContentViewController_) {
        // The application's content goes under the whole text, the message included.
        const double top = secondaryLabel_ ? secondaryLabel_->frame().maxY() : previous ? previous->frame().maxY() : 0;
        // The controller decides only its height, through its preferred size; the width is the
        // text column's.
        secondaryContentViewController_->view()->setFrame(
            FNRect::make(textX(W), top, W, secondaryContentViewController_->preferredContentSize().height));
    }

    if (eventDateLabel_) {
        auto font = defaultFontForEventDate();
        eventDateLabel_->setFont(font);
        const FNSize size = eventDateLabel_->sizeThatFits({0, 0});
        // A body limited to zero lines counts as absent, and the event date then hangs from the
        // title.
        const bool afterBody = secondaryLabel_ && secondaryTextNumberOfLines_ != 0;
        const PWLabel* anchor = afterBody ? secondaryLabel_.get() : primaryLabel_.get();
        const double y = ht_yPositionForLayoutAfterLabel(*eventDateLabel_, anchor, secondLine);
        eventDateLabel_->setFrame(FNRect::make(textX(size.width), y, size.width, size.height));
    }
}
