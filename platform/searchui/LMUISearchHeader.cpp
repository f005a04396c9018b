/*
 * Sets up a translucent rounded strip and makes its text field on the first call to searchField().
 * Layout goes through the same call, so a header that has been laid out has its field.
 */
#include "searchui/LMUISearchHeader.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWTextField.h"

#include <algorithm>

namespace {

constexpr const char* kLMUISearchPlaceholder = "Search";
constexpr double kLMUISearchFieldTextInset = 12;

} // namespace

LMUISearchHeader::LMUISearchHeader(const FNRect& frame) : PWView(frame)
{
    setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 0.3));
    layer()->setCornerRadius(10);
}

const std::shared_ptr<PWTextField>& LMUISearchHeader::searchField()
{
    if (!searchField_) {
        searchField_ = std::make_shared<PWTextField>(FNRect{});
        searchField_->setFont(PWFont::systemFontOfSize(17));
        searchField_->setTextColor(PWColor::colorWithWhiteAlpha(1, 0.8));
        addSubview(searchField_);
        // Must follow the assignment of searchField_: updatePlaceholder() calls searchField()
        // again, and the filled pointer ends the recursion.
        updatePlaceholder();
    }
    return searchField_;
}

void LMUISearchHeader::updatePlaceholder()
{
    searchField()->setPlaceholder(kLMUISearchPlaceholder);
}

void LMUISearchHeader::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect bounds = this->bounds();
    // A strip 200 wide leaves 176 for the text; one narrower than 24 gives zero, not a negative
    // width.
    const double width = std::max(0.0, bounds.width() - 2 * kLMUISearchFieldTextInset);
    // The text line sits in the middle of the strip.
    const double height = std::min(bounds.height(), searchField()->sizeThatFits({width, bounds.height()}).height);
    searchField()->setFrame(FNRect::make(kLMUISearchFieldTextInset, (bounds.height() - height) / 2, width, height));
}
