/*
 * Turns an icon, a location, legibility settings and an optional view into label image parameters.
 * The setters gather the inputs and their order matters: setIcon reads the display name for the
 * location held at that moment, and setIconView replaces metrics and a delegate set before it.
 * buildParameters then derives everything in one pass without changing the builder, asking the
 * metrics functions, the delegate and the icon at that time.
 */
#include "homescreen/icons/HTIconLabelImageParametersBuilder.h"

#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "core/HTStringAdditions.h"
#include "foundation/FNProcessState.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconViewDelegate.h"
#include "homescreen/icons/HTMutableIconLabelImageParameters.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <array>

namespace {

// The size of a label accessory (update dot).
constexpr double kLabelAccessoryViewWidth = 8;

// The four label fonts, by location group, made once for the device.
struct LabelFontSizes {
    double switcher;
    double switcherLandscape;
    double car;
    double list;
};

LabelFontSizes labelFontSizes()
{
    static FNProcessFact<LabelFontSizes> sizes([] {
        if (!HTDeviceIsTablet())
            return LabelFontSizes{13, 11, 14, 12};
        // The comparison is strict: a reference height of exactly 1024 gives list labels 13
        // points, anything above it 15. The other three tablet sizes do not depend on height.
        const bool tall = PWScreen::mainScreen()->_referenceBounds().size.height > 1024;
        return LabelFontSizes{17, 17, 14, tall ? 15.0 : 13.0};
    });
    return sizes.get();
}

double labelFontSize(int location)
{
    const LabelFontSizes sizes = labelFontSizes();
    switch (location) {
    case HTIconLocationSwitcherCardTitle:
    case HTIconLocationIconSwitcher:
        return sizes.switcher;
    case HTIconLocationIconSwitcherAlternate:
        return sizes.switcherLandscape;
    case HTIconLocationCarDisplay:
        return sizes.car;
    default:
        return sizes.list;
    }
}

std::shared_ptr<PWFont> labelFont(int location, const std::string& text)
{
    double size = labelFontSize(location);
    // Only these locations enlarge by script: a base size of 12 becomes 14 for entirely Arabic
    // text and 13 for entirely Hebrew text. Other text, mixed text included, keeps the base size.
    if (location >= 1 && location <= 5) {
        if (ht_isEntirelyArabicCharacters(text))
            size += 2;
        else if (ht_isEntirelyHebrewCharacters(text))
            size += 1;
    }
    return PWFont::systemFontOfSize(size);
}

bool isSwitcherLocation(int location)
{
    return location == HTIconLocationSwitcherCardTitle || location == HTIconLocationIconSwitcher ||
           location == HTIconLocationIconSwitcherAlternate;
}

} // namespace

void HTIconLabelImageParametersBuilder::setIcon(const std::shared_ptr<HTIcon>& icon)
{
    // Setting the icon already held leaves text_ alone, so a text given through setText survives.
    // Icons are compared by pointer.
    if (icon == icon_)
        return;
    icon_ = icon;
    // A missing icon or display name becomes an empty text, which makes buildParameters return
    // nothing.
    text_ = icon ? icon->displayNameForLocation(iconLocation_).value_or(std::string()) : std::string();
}

void HTIconLabelImageParametersBuilder::setIconForLocation(const std::shared_ptr<HTIcon>& icon, int location)
{
    // The location goes first because setIcon looks the name up with it; the other way round, a
    // new icon would get its name for the previous location.
    iconLocation_ = location;
    setIcon(icon);
}

void HTIconLabelImageParametersBuilder::setIconView(const std::shared_ptr<HTIconView>& view)
{
    if (view == iconView_)
        return;
    iconView_ = view;
    // A null view clears just the view: the metrics and delegate from an earlier view or setter
    // stay in force.
    if (view) {
        iconViewClass_ = HTIconViewClassLabelMetrics{view->classMetrics().maxLabelSize, view->classMetrics().labelAccessoryViewRightMargin};
        iconViewDelegate_ = view->delegate();
    }
}

std::shared_ptr<HTMutableIconLabelImageParameters> HTIconLabelImageParametersBuilder::buildParameters() const
{
    if (!icon_ || text_.empty())
        return nullptr;
    const int location = iconLocation_;
    // Locked once, so the delegate stays alive for the whole build; if it is already gone, the
    // defaults below apply.
    const std::shared_ptr<HTIconViewDelegate> delegate = iconViewDelegate_.lock();
    auto parameters = std::make_shared<HTMutableIconLabelImageParameters>();
    parameters->setText(text_);
    parameters->setContainsNonLatinLikeCharacters(ht_containsNonLatinLikeCharacters(text_));
    parameters->setContainsEmoji(ht_containsEmoji(text_));
    // Bold text lets the card title and alternate switcher locations ellipsize even when the icon
    // itself does not allow it.
    const bool canEllipsize = icon_->canEllipsizeLabel() ||
                              ((location == HTIconLocationSwitcherCardTitle ||
                                location == HTIconLocationIconSwitcherAlternate) &&
                               PWAccessibilityIsBoldTextEnabled());
    parameters->setCanEllipsize(canEllipsize);
    // Ellipsizing implies tightening, so a label is never ellipsizable without also being
    // tightenable.
    const bool canTighten = icon_->canTightenLabel() || canEllipsize;
    parameters->setCanTighten(canTighten);

    FNSize maxSize = iconViewClass_ ? iconViewClass_->maxLabelSize() : FNSize{};
    if (isSwitcherLocation(location)) {
        // The delegate replaces the width alone; the height still comes from the view class.
        if (std::optional<double> width = delegate ? delegate->iconLabelWidth() : std::nullopt)
            maxSize.width = *width;
    } else if (iconView_ && iconView_->shouldShowLabelAccessoryView()) {
        // Room for the dot and its margin is taken twice: with a margin of 2, a width of 80
        // shrinks by 2 * (8 + 2) to 60.
        const double margin = iconViewClass_ ? iconViewClass_->labelAccessoryViewRightMargin() : 0;
        maxSize.width -= 2 * (kLabelAccessoryViewWidth + margin);
    }
    parameters->setMaxSize(maxSize);
    const std::shared_ptr<PWFont> font = labelFont(location, text_);
    parameters->setFont(font);
    parameters->setStyle(settings_ ? static_cast<int>(settings_->style()) : 0);
    if (location == HTIconLocationCarDisplay) {
        std::optional<double> scale = delegate ? delegate->scale() : std::nullopt;
        parameters->setScale(static_cast<float>(scale.value_or(2.0)));
    } else {
        parameters->setScale(HTScreenScale());
    }
    // Pool slots are sized at HTScreenScale(), while car labels take their scale from the delegate
    // or 2.0, so they stay out of the pools.
    parameters->setCanUseMemoryPool(location != HTIconLocationCarDisplay);
    parameters->setAccessibilityIncreaseContrastEnabled(accessibilityIncreaseContrastEnabled_);
    // Must come before the text colour is chosen below, which reads the highlight back: black text
    // with a highlight, white without.
    if (location == HTIconLocationCarDisplay && wantsFocusHighlight_)
        parameters->setFocusHighlightColor(PWColor::externalDisplayTealColor());
    parameters->setIconLocation(location);

    if (location == HTIconLocationCarDisplay) {
        parameters->setTextColor(parameters->focusHighlightColor() ? PWColor::colorWithWhiteAlpha(0, 1)
                                                                   : PWColor::colorWithWhiteAlpha(1, 1));
        parameters->setTextInsets({2, 5, 2, 5});
    } else {
        parameters->setTextInsets(canEllipsize || canTighten ? FNEdgeInsets{0, 6, 0, 6} : FNEdgeInsets{});
        if (!parameters->containsEmoji()) {
            // A grey mask the label view recolours through the legibility filters.
            parameters->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
        } else if (accessibilityIncreaseContrastEnabled_ &&
                   (location == HTIconLocationDock || location == HTIconLocationFolder || parameters->style() == 2)) {
            parameters->setTextColor(PWColor::colorWithWhiteAlpha(0, 1));
        } else {
            parameters->setTextColor(settings_ ? settings_->contentColor() : PWColor::colorWithWhiteAlpha(1, 1));
        }
    }
    // The text engine has no language-aware outsets for the fixed face: the insets stay zero.
    parameters->setFontLanguageInsets({});
    return parameters;
}
