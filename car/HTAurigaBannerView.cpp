/*
 * Builds one car banner and lays it out: glyph, title, optional subtitle, optional date and one of
 * two buttons. The constructor only resolves the item; _build() makes the subviews afterwards,
 * because observing the item needs shared_from_this(). Item reloads and date changes update
 * contents and ask for layout, and layoutSubviews() then works out the frames, mirrored for right
 * to left. The date label is borrowed from a shared factory and handed back when the date goes or
 * the view is destroyed.
 */
#include "car/HTAurigaBannerView.h"

#include "car/HTAurigaBannerViewButton.h"
#include "car/HTAurigaSessionConfiguring.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNTimeZone.h"
#include "hearthui/HTUIBannerContext.h"
#include "notificationui/NZNotificationDateLabel.h"
#include "notificationui/NZNotificationDateLabelFactory.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The trailing inset of the content, the glyph's insets, and the gaps of the text block.
static constexpr double kHTAurigaBannerViewContentRightInset = 12;
// Also the space kept above and below the glyph, which limits its height.
static constexpr double kHTAurigaBannerViewGlyphInset = 12;
static constexpr double kHTAurigaBannerViewGap = 10;
static constexpr double kHTAurigaBannerViewDateGap = 6;
static constexpr double kHTAurigaBannerViewDateLineHeight = 12;

static FNRect HTAurigaBannerViewIntegral(FNRect rect)
{
    const double minX = std::floor(rect.minX()), minY = std::floor(rect.minY());
    return FNRect::make(minX, minY, std::ceil(rect.maxX()) - minX, std::ceil(rect.maxY()) - minY);
}

std::shared_ptr<HTAurigaBannerView> HTAurigaBannerView::viewWithConfigurationContext(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                                                                                     std::shared_ptr<HTUIBannerContext> context)
{
    auto view = std::make_shared<HTAurigaBannerView>(std::move(configuration), std::move(context));
    view->_build();
    return view;
}

HTAurigaBannerView::HTAurigaBannerView(std::shared_ptr<HTAurigaSessionConfiguring> configuration, std::shared_ptr<HTUIBannerContext> context)
    : configuration_(std::move(configuration)), context_(std::move(context))
{
    // An item of another kind leaves this null. _build() and layoutSubviews() use bannerItem_
    // without a test, so a context with an HTAurigaBannerItem is a precondition.
    bannerItem_ = context_ ? std::dynamic_pointer_cast<HTAurigaBannerItem>(context_->item()) : nullptr;
    FN_ASSERT(bannerItem_ != nullptr, "expected item to be subclass of HTAurigaBannerItem");
}

HTAurigaBannerView::~HTAurigaBannerView()
{
    if (bannerItem_)
        bannerItem_->removeObserver(this);
    // Passing no date returns the borrowed label to the factory; that branch does not need
    // shared_from_this(), which is unavailable here.
    _setRelevanceDate(std::nullopt);
}

void HTAurigaBannerView::_build()
{
    // Brightness is read once, at build time; neither a reload nor a layout picks the colours
    // again.
    const bool night = configuration_ && configuration_->isAmbientBrightnessNighttime();
    textColor_ = night ? PWColor::colorWithWhiteAlpha(1, 1) : PWColor::blackColor();
    tintColor_ = night ? PWColor::externalDisplayTealColor() : PWColor::systemBlueColor();
    bannerItem_->addObserver(std::static_pointer_cast<HTAurigaBannerView>(FNObject::shared_from_this()));

    categoryImageView_ = std::make_shared<PWImageView>();
    categoryImageView_->setClipsToBounds(true);
    titleLabel_ = std::make_shared<PWLabel>();
    titleLabel_->setFont(PWFont::systemFontOfSize(16));
    titleLabel_->setTextColor(textColor_);
    // The ascenders are kept because layout places title and subtitle by baseline when both are
    // shown.
    titleAscender_ = static_cast<float>(PWFont::systemFontOfSize(16)->gxFont().ascender());
    subTitleLabel_ = std::make_shared<PWLabel>();
    subTitleLabel_->setFont(PWFont::systemFontOfSize(12));
    subTitleLabel_->setTextColor(textColor_);
    subTitleAscender_ = static_cast<float>(PWFont::systemFontOfSize(12)->gxFont().ascender());

    // When there is a date, this call creates the label and adds it before the other subviews. The
    // reload at the end of the method then finds it and only updates it.
    _setRelevanceDate(bannerItem_->sourceDate());

    auto bundle = FNBundle::mainBundle();
    okButton_ = std::make_shared<HTAurigaBannerViewButton>();
    auto okLabel = std::make_shared<PWLabel>();
    okLabel->setText(bundle ? bundle->localizedStringForKeyValueTable("BANNER_OKAY", std::nullopt, "CarDisplay") : "BANNER_OKAY");
    okLabel->setFont(PWFont::boldSystemFontOfSize(16));
    okLabel->setTextAlignment(PWLabel::Alignment::Center);
    okLabel->sizeToFit();
    // Layout takes the button's size from its frame, so this is where it is decided: a label 38
    // wide gives a button of 48 by 28.
    const FNSize okSize{okLabel->frame().size.width + 10, 28};
    okLabel->setFrame(FNRect::make(0, 0, okSize.width, okSize.height));
    okButton_->setTextLabel(okLabel);
    okButton_->setFrame(FNRect::make(0, 0, okSize.width, okSize.height));
    okButton_->setHighlightColor(tintColor_);
    okButton_->setUnselectedTextColor(tintColor_);

    actionButton_ = std::make_shared<HTAurigaBannerViewButton>();
    // Without the image the button simply stays blank; its size and colours are still set.
    if (auto chevron = PWImage::imageNamedInBundle("CarDisplayChevronBanner", bundle)) {
        actionButton_->setUnselectedImage(chevron->_flatImageWithColor(tintColor_));
        actionButton_->setSelectedImage(chevron->_flatImageWithColor(PWColor::colorWithWhiteAlpha(1, 1)));
    }
    actionButton_->setFrame(FNRect::make(0, 0, 43, 28));
    actionButton_->setHighlightColor(tintColor_);
    actionButton_->setUnselectedTextColor(tintColor_);

    // On a knob-driven car the focus starts on the banner's button.
    const bool knob = configuration_ && (configuration_->interactionAffordances() & HTAurigaInteractionAffordanceKnob);
    // Both buttons get the same state because only layoutSubviews() decides which of them is
    // visible.
    okButton_->setSelected(knob);
    actionButton_->setSelected(knob);

    for (const std::shared_ptr<PWView>& view : std::initializer_list<std::shared_ptr<PWView>>{
             categoryImageView_, titleLabel_, subTitleLabel_, okButton_, actionButton_})
        addSubview(view);
    // The first fill uses the same path as later reloads. It has to follow the creation of the
    // subviews, since it writes to them.
    aurigaBannerItemDidReloadDisplayProperties(bannerItem_);
}

bool HTAurigaBannerView::_hasSubtitle() const { return subTitleLabel_->text() && !subTitleLabel_->text()->empty(); }

void HTAurigaBannerView::aurigaBannerItemDidReloadDisplayProperties(const std::shared_ptr<HTAurigaBannerItem>& item)
{
    if (item != bannerItem_)
        return;
    auto glyph = item->categoryImage();
    if (!glyph)
        glyph = PWImage::imageNamedInBundle("CarBannerAlertGlyph.png", FNBundle::mainBundle());
    categoryImageView_->setImage(glyph);
    titleLabel_->setText(item->title());
    subTitleLabel_->setText(item->subTitle());
    _setRelevanceDate(item->sourceDate());
    // The title may take a second line only when there is no subtitle. _hasSubtitle() reads the
    // label, so the subtitle text must be set first.
    titleLabel_->setNumberOfLines(_hasSubtitle() ? 1 : 2);
    setNeedsLayout();
}

// No date gives the label back, a date with a label at hand updates it in place, and otherwise a
// label is taken from the factory. Labels are recycled, so font, paragraph style, colour and
// delegate are set on each one taken.
void HTAurigaBannerView::_setRelevanceDate(std::optional<double> date)
{
    if (!date) {
        // The shared factory takes it back for the next banner or row.
        if (auto label = std::exchange(relevanceDateLabel_, nullptr))
            NZNotificationDateLabelFactory::sharedInstance()->recycleLabel(label);
        return;
    }
    const FNDate when{*date};
    if (relevanceDateLabel_) {
        relevanceDateLabel_->setStartDateWithTimeZone(when, FNTimeZone::systemTimeZone());
        relevanceDateLabel_->setEndDateWithTimeZone(when, FNTimeZone::systemTimeZone());
        relevanceDateLabel_->updateText();
        return;
    }
    // The same instant serves as start and end, here as in the update above.
    relevanceDateLabel_ = NZNotificationDateLabelFactory::sharedInstance()->startLabelWithStartDateEndDateTimeZoneAllDayForStyle(
        when, when, FNTimeZone::systemTimeZone(), false, 1);
    relevanceDateLabel_->setFont(PWFont::systemFontOfSize(12));
    // Its line exactly as high as its type.
    relevanceDateLabel_->setParagraphStyle(PWParagraphStyle{.maximumLineHeight = kHTAurigaBannerViewDateLineHeight});
    relevanceDateLabel_->setTextColor(PWColor::colorWithRedGreenBlueAlpha(142.0 / 255, 142.0 / 255, 142.0 / 255, 1));
    relevanceDateLabel_->setDelegate(std::dynamic_pointer_cast<HTDateLabelDelegate>(shared_from_this()));
    addSubview(relevanceDateLabel_);
}

void HTAurigaBannerView::dateLabelDidChange(const std::shared_ptr<PWLabel>&)
{
    // A new date text may have another width, which changes the room left for the title.
    setNeedsLayout();
}

void HTAurigaBannerView::layoutSubviews()
{
    const FNRect bounds = this->bounds();
    const double width = bounds.size.width, height = bounds.size.height;
    const double contentWidth = width - kHTAurigaBannerViewContentRightInset;
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    const bool subtitled = _hasSubtitle();
    // The font has to be settled before the title is measured below, as bold and regular text
    // differ in width.
    titleLabel_->setFont(subtitled ? PWFont::boldSystemFontOfSize(16) : PWFont::systemFontOfSize(16));
    titleLabel_->setTextAlignment(rightToLeft ? PWLabel::Alignment::Right : PWLabel::Alignment::Left);
    subTitleLabel_->setTextAlignment(rightToLeft ? PWLabel::Alignment::Right : PWLabel::Alignment::Left);

    // Exactly one button is shown, and its width decides how much room the text gets.
    const bool acknowledges = bannerItem_->effectiveDefaultActionType() == HTAurigaBannerActionTypeDismiss;
    okButton_->setHidden(!acknowledges);
    actionButton_->setHidden(acknowledges);
    const auto& button = acknowledges ? okButton_ : actionButton_;
    const FNSize buttonSize = button->frame().size;
    // For a width of 300, contentWidth is 288 and the 43-wide action button starts at 245; right
    // to left it starts at 10.
    const double buttonX = rightToLeft ? kHTAurigaBannerViewGap : contentWidth - buttonSize.width;
    button->setFrame(HTAurigaBannerViewIntegral(
        FNRect::make(buttonX, std::ceil((height - buttonSize.height) / 2), buttonSize.width, buttonSize.height)));
    const double textBudget = contentWidth - (buttonSize.width + kHTAurigaBannerViewGap);

    FNSize glyphSize = categoryImageView_->image() ? categoryImageView_->image()->size() : FNSize{0, 0};
    // A glyph taller than the banner between its top and bottom insets is drawn smaller, in proportion.
    const double glyphRoom = std::max(0.0, height - 2 * kHTAurigaBannerViewGlyphInset);
    // At a height of 64 the room is 40, so a 60 by 50 glyph becomes 48 by 40. Smaller glyphs are
    // not enlarged, and a banner no higher than 24 leaves no room at all.
    if (glyphSize.height > glyphRoom && glyphSize.height > 0)
        glyphSize = FNSize{std::round(glyphSize.width * glyphRoom / glyphSize.height), glyphRoom};
    const double glyphX = rightToLeft ? width - kHTAurigaBannerViewGlyphInset - glyphSize.width : kHTAurigaBannerViewGlyphInset;
    categoryImageView_->setFrame(HTAurigaBannerViewIntegral(FNRect::make(glyphX, kHTAurigaBannerViewGlyphInset, glyphSize.width, glyphSize.height)));

    const double textStart = kHTAurigaBannerViewGlyphInset + glyphSize.width + kHTAurigaBannerViewGap;
    // This width serves both directions. With width 300, the 43-wide button and a glyph 40 wide,
    // textBudget is 235 and textStart 62, which leaves 173; a date 30 wide reserves 36 of it, so
    // the title gets 137.
    const double budget = textBudget - textStart;
    FNSize dateSize{0, 0};
    double reserve = 0;
    if (relevanceDateLabel_) {
        dateSize = relevanceDateLabel_->sizeThatFits(FNSize{width, height});
        reserve = dateSize.width + kHTAurigaBannerViewDateGap;
    }
    // The text block's trailing edge, right to left: 10 before the glyph.
    const double rightToLeftEnd = glyphX - kHTAurigaBannerViewGap;
    // Fits a label into the available width, then anchors it at the glyph's side. Continuing the
    // example, a title 90 wide starts at 62, or right to left ends at 238 and so starts at 148.
    auto place = [&](const std::shared_ptr<PWLabel>& label, double available, double y) {
        const FNSize fitted = label->sizeThatFits(FNSize{available, height});
        const double w = std::min(available, fitted.width), h = std::min(height, fitted.height);
        const double x = rightToLeft ? rightToLeftEnd - w : textStart;
        label->setFrame(HTAurigaBannerViewIntegral(FNRect::make(x, y, w, h)));
    };
    const FNSize titleFit = titleLabel_->sizeThatFits(FNSize{budget - reserve, height});
    // With a subtitle the baselines lie at 25 and 40 from the top, hence the subtracted ascenders.
    // A title alone is centred: 38 high in 64 gives 13.
    const double titleY = subtitled ? 25 - titleAscender_ : std::floor((height - std::min(height, titleFit.height)) / 2);
    place(titleLabel_, budget - reserve, titleY);
    // The subtitle gets the whole budget because the date stands only on the title's line.
    if (subtitled)
        place(subTitleLabel_, budget, 40 - subTitleAscender_);
    subTitleLabel_->setHidden(!subtitled);
    // The date follows the title's final frame, so it must come after place(). In the example it
    // starts at 158, or at 112 right to left.
    if (relevanceDateLabel_) {
        const FNRect title = titleLabel_->frame();
        const double x = rightToLeft ? title.minX() - kHTAurigaBannerViewDateGap - dateSize.width : title.maxX() + kHTAurigaBannerViewDateGap;
        relevanceDateLabel_->setFrame(HTAurigaBannerViewIntegral(FNRect::make(x, title.origin.y + 4, dateSize.width, dateSize.height)));
    }
}
