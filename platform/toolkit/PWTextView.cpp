/*
 * Shows wrapped text by laying out one multi-line label inside a scroll view. Setters pass text
 * and style to the label, and those that can change its size mark the layout stale; layoutSubviews
 * then measures the label, places it inside the insets and sets the content size. Both measuring
 * methods test text_ for emptiness, so it must change together with the label's text.
 */
#include "toolkit/PWTextView.h"

#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWMarkupReader.h"

#include <algorithm>
#include <cmath>

PWTextView::PWTextView(const FNRect& frame) : PWScrollView(frame), label_(std::make_shared<PWLabel>(FNRect{}))
{
    label_->setNumberOfLines(0);
    label_->setLineBreakMode(PWLineBreakByWordWrapping);
    label_->setFont(PWFont::systemFontOfSize(12));
}

void PWTextView::installLabel()
{
    // A view joins the tree only once it is shared, so the label goes in on first use after that.
    if (!label_->superview() && !weak_from_this().expired())
        addSubview(label_);
}

void PWTextView::setText(const std::string& text)
{
    text_ = text;
    label_->setText(text);
    installLabel();
    setNeedsLayout();
}

void PWTextView::setAttributedText(const PWAttributedString& text)
{
    text_ = text.string();
    label_->setAttributedText(text);
    installLabel();
    setNeedsLayout();
}

void PWTextView::setHTMLContent(const std::string& markup)
{
    setAttributedText(PWMarkupReader::attributedStringWithHTML(markup, font(), textColor()));
}

std::shared_ptr<PWFont> PWTextView::font() const { return label_->font(); }

void PWTextView::setFont(std::shared_ptr<PWFont> font)
{
    label_->setFont(std::move(font));
    setNeedsLayout();
}

std::shared_ptr<PWColor> PWTextView::textColor() const { return label_->textColor(); }

// Colour does not alter the measured size, so no layout is requested.
void PWTextView::setTextColor(std::shared_ptr<PWColor> color) { label_->setTextColor(std::move(color)); }

void PWTextView::setTextAlignment(long alignment)
{
    textAlignment_ = alignment;
    // Values other than 1 and 2 show as left, though textAlignment_ keeps the number given.
    label_->setTextAlignment(alignment == 1   ? PWLabel::Alignment::Center
                             : alignment == 2 ? PWLabel::Alignment::Right
                                              : PWLabel::Alignment::Left);
}

void PWTextView::setTextContainerInset(FNEdgeInsets inset)
{
    inset_ = inset;
    setNeedsLayout();
}

FNSize PWTextView::sizeThatFits(FNSize size) const
{
    const double width = std::max(0.0, size.width - inset_.left - inset_.right);
    // The 1e6 height leaves the label practically unbounded, so only the width limits it. A text
    // height of 14.2 with top and bottom insets of 8 gives 15 + 16 = 31.
    const FNSize text = text_.empty() ? FNSize{0, 0} : label_->sizeThatFits({width, 1e6});
    return {size.width, std::ceil(text.height) + inset_.top + inset_.bottom};
}

void PWTextView::layoutSubviews()
{
    PWScrollView::layoutSubviews();
    // Text set before the view was shared could not add the label then; this pass does.
    installLabel();
    const FNRect bounds = this->bounds();
    const double width = std::max(0.0, bounds.size.width - inset_.left - inset_.right);
    const double height = text_.empty() ? 0 : std::ceil(label_->sizeThatFits({width, 1e6}).height);
    label_->setFrame(FNRect::make(inset_.left, inset_.top, width, height));
    setContentSize({bounds.size.width, height + inset_.top + inset_.bottom});
}
