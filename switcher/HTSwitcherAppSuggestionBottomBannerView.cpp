/*
 * Builds and lays out a banner for one suggested application: a background, an icon, a title and a
 * line saying why it is suggested. make constructs the banner and _build fills it, with the icon
 * and labels inside a content view that lies over the background. The style picks fonts, sizes,
 * icon and layout throughout, and the fake-blur flag picks the kind of background behind both
 * banner and icon. Texts are chosen once, when the banner is built; layoutSubviews then places
 * labels that are already sized.
 */
#include "switcher/HTSwitcherAppSuggestionBottomBannerView.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "compositing/LYLayer.h"
#include "contacts/CTContactStore.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDate.h"
#include "foundation/FNDayPeriod.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLocale.h"
#include "foundation/FNTimeZone.h"
#include "hearthfoundation/_HTFVibrantSettings.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTBestAppSuggestion.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWFontTextStyle.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWLabel.h"
#include "toolkit/_PWBackdropView.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperEffectView.h"

#include <algorithm>
#include <cmath>

namespace {

// Any other style value is treated as the two-line banner.
constexpr std::uint32_t kHTBannerStyleSingleLine = 0;
constexpr int kHTBannerWallpaperVariantHome = 1;
constexpr int kHTBannerWallpaperStyleLightTintedBlur = 27; // "SwitcherBackgroundLightTintedBlur"
// Taken off the banner's height to get the content's height: a banner 60 tall has 48.5 of content.
constexpr double kHTBannerCornerRadiusExtension = 11.5;
// The two-line banner's text style; its baselines scale with it.
constexpr PWFontTextStyle kHTBannerCaptionTextStyle = PWFontTextStyle::Caption1;

// Looks the key up in the "Hearth" table and gives an empty string when there is no main bundle.
std::string HTBannerLocalized(const std::string& key)
{
    auto bundle = FNBundle::mainBundle();
    return bundle ? bundle->localizedStringForKeyValueTable(key, std::nullopt, "Hearth") : std::string();
}

std::string HTBannerLocalizedFormat(const std::string& key, const std::string& argument)
{
    return FNFormat(HTBannerLocalized(key), argument);
}

// Maps a day period to the start of a greeting's key. Some periods share one, such as 2 and 8. A
// value not listed gives null, which the caller has to check before building a key from it.
const char* HTBannerDayPeriodKeyPrefix(int period)
{
    switch (period) {
    case 0:
    case 10:
        return "MORNING1";
    case 1:
        return "MORNING2";
    case 2:
    case 8:
        return "AFTERNOON1";
    case 3:
        return "AFTERNOON2";
    case 4:
        return "EVENING1";
    case 5:
        return "EVENING2";
    case 6:
    case 9:
        return "NIGHT1";
    case 7:
        return "NIGHT2";
    default:
        return nullptr;
    }
}

// Gives nothing both when there is no own contact card and when its short name is empty, so the
// caller has a single case for a greeting without a name.
std::optional<std::string> HTBannerMeCardShortName()
{
    // The formatter reads particular contact fields, so the fetch asks for exactly the keys this
    // style needs.
    const auto keys = CTContactFormatter::descriptorForRequiredKeysForStyle(CTContactFormatterStyleShortName);
    auto me = CTContactStore::sharedInstance()->meContactWithKeys(keys);
    if (!me)
        return std::nullopt;
    auto name = CTContactFormatter::stringFromContactStyle(*me, CTContactFormatterStyleShortName);
    if (name.empty())
        return std::nullopt;
    return name;
}

// A label's frame that puts its last baseline at the height, from its left edge.
FNRect HTBannerLabelFrameWithBaseline(const std::shared_ptr<PWLabel>& label, double x, double baseline)
{
    // Uses the label's present size, so it must have been sized to its text first. For a height of
    // 17 with the baseline 4 from the bottom, a baseline of 21 gives a top of 21 - 13 = 8.
    const FNSize size = label->bounds().size;
    const double top = baseline - (size.height - label->_baselineOffsetFromBottom());
    return FNRect::make(x, top, size.width, size.height);
}

} // namespace

HTSwitcherAppSuggestionBottomBannerView::HTSwitcherAppSuggestionBottomBannerView(const FNRect& frame,
                                                                                 std::shared_ptr<HTBestAppSuggestion> suggestion,
                                                                                 std::uint32_t style)
    : PWView(frame), style_(style), suggestion_(std::move(suggestion))
{
    settings_ = HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings();
}

// The way to get a usable banner: the constructor makes no views, and layoutSubviews uses the
// content view and both labels without checking that they exist.
std::shared_ptr<HTSwitcherAppSuggestionBottomBannerView> HTSwitcherAppSuggestionBottomBannerView::make(
    const FNRect& frame, std::shared_ptr<HTBestAppSuggestion> suggestion, std::uint32_t style)
{
    auto banner = std::make_shared<HTSwitcherAppSuggestionBottomBannerView>(frame, std::move(suggestion), style);
    banner->_build();
    return banner;
}

void HTSwitcherAppSuggestionBottomBannerView::_build()
{
    // Made before the background is configured, because that step also sets this view's colour,
    // and before the labels and icon, which are added to it.
    contentView_ = std::make_shared<PWView>(frame());
    _configureWallpaperView();
    addSubview(contentView_);
    appLabel_ = _createLabel(suggestion_ ? _appTitleForSuggestion(*suggestion_) : std::string());
    descriptionLabel_ = _createLabel(suggestion_ ? _descriptionStringForSuggestion(*suggestion_, style_) : std::string());
    // Vibrant: drawn through what lies behind with a colour dodge.
    descriptionLabel_->setTextColor(PWColor::colorWithWhiteAlpha(142.0 / 255.0, 0.72));
    const auto& layer = descriptionLabel_->layer();
    layer->setAllowsGroupOpacity(false);
    layer->setAllowsGroupBlending(false);
    layer->setCompositingFilter(kLYFilterColorDodgeBlendMode);
    descriptionLabel_->setOpaque(false);
    descriptionLabel_->setClipsToBounds(true);
    _createIconViewForSuggestion();
    setClipsToBounds(true);
    // Neither radius exceeds the strip that layoutSubviews keeps free of content at the bottom, so
    // the curve of the lower corners stays inside that strip.
    this->layer()->setCornerRadius(style_ == kHTBannerStyleSingleLine ? 8.5 : 11.5);
    setNeedsLayout();
}

// The single line has a fixed size, matching its fixed baseline. The two-line font follows the
// user's text size, as the baselines in layoutSubviews do.
std::shared_ptr<PWFont> HTSwitcherAppSuggestionBottomBannerView::_labelFont() const
{
    if (style_ == kHTBannerStyleSingleLine)
        return PWFont::systemFontOfSize(14);
    return PWFontPreferredFontForTextStyleAddingSymbolicTraits(kHTBannerCaptionTextStyle, 0);
}

std::shared_ptr<PWLabel> HTSwitcherAppSuggestionBottomBannerView::_createLabel(const std::string& text)
{
    auto label = std::make_shared<PWLabel>(FNRect());
    label->setText(text);
    label->setFont(_labelFont());
    label->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    label->setTextAlignment(PWLabel::Alignment::Left);
    label->setNumberOfLines(0);
    // Comes after text, font and line count, since all three decide the size. Layout keeps this
    // size and works out positions from it.
    label->sizeToFit();
    contentView_->addSubview(label);
    return label;
}

// Leaves iconView_ null when there is no suggestion, or when it is not a Vesper one and has no
// bundle identifier; layout then starts the labels at the margin. A Vesper suggestion uses its own
// image even if it has an identifier as well.
void HTSwitcherAppSuggestionBottomBannerView::_createIconViewForSuggestion()
{
    if (!suggestion_)
        return;
    const auto bundleIdentifier = suggestion_->bundleIdentifier();
    const bool vesper = suggestion_->isVesperSuggestion();
    if (!vesper && (!bundleIdentifier || bundleIdentifier->empty()))
        return;
    const bool singleLine = style_ == kHTBannerStyleSingleLine;
    iconView_ = std::make_shared<HTSlideUpAppGrabberView>(false, false);
    if (vesper) {
        auto image = PWImage::imageNamedInBundle(singleLine ? "vesper-suggestion-landscape" : "vesper-suggestion", FNBundle::mainBundle());
        iconView_->setAppStyleGrabberImage(image ? image->_flatImageWithColor(PWColor::colorWithWhiteAlpha(1, 1)) : nullptr);
    } else {
        iconView_->setGrabberImageFromApp(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(*bundleIdentifier),
                                          singleLine ? 5 : 0);
    }
    const double side = singleLine ? 20 : 29;
    // Layout reads the icon's size back from these bounds and changes its position alone.
    iconView_->setBounds(FNRect::make(0, 0, side, side));
    contentView_->addSubview(iconView_);
    _configureIconBackgroundView();
}

void HTSwitcherAppSuggestionBottomBannerView::_configureIconBackgroundView()
{
    if (!iconView_)
        return;
    // Uses the wallpaper controller only if it exists already; without one the icon's vibrant
    // settings are left as they were.
    if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
        iconView_->setVibrantSettings(std::make_shared<_HTFVibrantSettings>(wallpaper->averageColorForVariant(kHTBannerWallpaperVariantHome)));
    if (usesFakeBlur_) {
        auto background = HTWallpaperEffectView::withWallpaperVariant(kHTBannerWallpaperVariantHome);
        background->setStyle(kHTBannerWallpaperStyleLightTintedBlur);
        iconView_->setBackgroundView(background);
    } else {
        // Starts from the banner's own backdrop settings and lowers the blur to 1, so the icon
        // shares the tint and saturation of what surrounds it.
        auto settings = _backdropSettings();
        settings->setBlurRadius(1);
        iconView_->setBackgroundView(std::make_shared<_PWBackdropView>(iconView_->bounds(), settings));
    }
}

std::shared_ptr<_PWBackdropViewSettings> HTSwitcherAppSuggestionBottomBannerView::_backdropSettings() const
{
    auto settings = _PWBackdropViewSettings::settingsForPrivateStyle(2060);
    settings->setGrayscaleTintAlpha(0.4);
    settings->setSaturationDeltaFactor(1.6);
    // Follows the deck background's blur radius, or 0 when there are no settings.
    settings->setBlurRadius(settings_ ? settings_->deckSwitcherBackgroundBlurRadius() : 0);
    return settings;
}

// Brings the background into line with usesFakeBlur_: the view of the other kind is removed and
// the wanted one made if it is not there yet, so at most one of the two exists afterwards. Calling
// it again without a change just asks for another layout.
void HTSwitcherAppSuggestionBottomBannerView::_configureWallpaperView()
{
    if (usesFakeBlur_) {
        if (blurWallpaperView_) {
            blurWallpaperView_->removeFromSuperview();
            blurWallpaperView_ = nullptr;
        }
        if (!fakeWallpaperView_) {
            fakeWallpaperView_ = HTWallpaperEffectView::withWallpaperVariant(kHTBannerWallpaperVariantHome);
            fakeWallpaperView_->setStyle(kHTBannerWallpaperStyleLightTintedBlur);
            insertSubviewAtIndex(fakeWallpaperView_, 0);
            const double darkening = settings_ ? settings_->deckSwitcherBackgroundDarkeningFactor() : 0;
            // The fake background is darkened through the content view at half the deck's factor:
            // 0.4 gives black at alpha 0.2. The other branch clears this colour again, or it would
            // linger over the real blur.
            contentView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.5 * darkening));
        }
    } else {
        if (fakeWallpaperView_) {
            fakeWallpaperView_->removeFromSuperview();
            fakeWallpaperView_ = nullptr;
        }
        if (!blurWallpaperView_) {
            blurWallpaperView_ = std::make_shared<_PWBackdropView>(bounds(), _backdropSettings());
            insertSubviewAtIndex(blurWallpaperView_, 0);
            contentView_->setBackgroundColor(nullptr);
        }
    }
    setNeedsLayout();
}

// Switches the banner's background and the icon's together, so the two do not end up of different
// kinds. An unchanged value returns early and saves rebuilding the icon's background.
void HTSwitcherAppSuggestionBottomBannerView::setUsesFakeBlur(bool uses)
{
    if (uses == usesFakeBlur_)
        return;
    usesFakeBlur_ = uses;
    _configureWallpaperView();
    _configureIconBackgroundView();
}

void HTSwitcherAppSuggestionBottomBannerView::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect all = bounds();
    if (fakeWallpaperView_)
        fakeWallpaperView_->setFrame(all);
    if (blurWallpaperView_)
        blurWallpaperView_->setFrame(all);
    // The content fills the banner but for the part hidden below the screen's edge.
    const FNRect content = FNRect::make(0, 0, all.width(), std::max(0.0, all.height() - kHTBannerCornerRadiusExtension));
    contentView_->setFrame(content);
    const bool singleLine = style_ == kHTBannerStyleSingleLine;
    // The margin is used on both sides of the icon, so the labels start at 7 + 29 + 7 = 43 on two
    // lines and at 6 + 20 + 6 = 32 on one. Without an icon they start at the margin itself.
    const double iconMargin = singleLine ? 6 : 7;
    double labelX = iconMargin;
    if (iconView_) {
        const FNSize icon = iconView_->bounds().size;
        // Centred in the content and not in the whole banner, then rounded to a whole point: with
        // 48.5 of content and an icon of 29, 9.75 becomes 10.
        iconView_->setFrame(FNRect::make(iconMargin, std::round((content.height() - icon.height) / 2), icon.width, icon.height));
        labelX = iconView_->frame().maxX() + iconMargin;
    }
    if (singleLine) {
        appLabel_->setFrame(HTBannerLabelFrameWithBaseline(appLabel_, labelX, 21));
        // Both labels share a baseline, and the description begins where the title ends with no
        // gap added here. The title's frame must therefore be set first.
        descriptionLabel_->setFrame(HTBannerLabelFrameWithBaseline(descriptionLabel_, appLabel_->frame().maxX(), 21));
    } else {
        // At the unscaled text size the baselines are 19 and 33. Both values scale with the
        // caption style, so the lines move apart as the font grows.
        const double appBaseline = PWFontScaledValueForTextStyle(kHTBannerCaptionTextStyle, 19);
        const double lineStep = PWFontScaledValueForTextStyle(kHTBannerCaptionTextStyle, 14);
        appLabel_->setFrame(HTBannerLabelFrameWithBaseline(appLabel_, labelX, appBaseline));
        descriptionLabel_->setFrame(HTBannerLabelFrameWithBaseline(descriptionLabel_, labelX, appBaseline + lineStep));
    }
}

void HTSwitcherAppSuggestionBottomBannerView::touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    PWView::touchesBegan(touches, event);
    // The delegate is held weakly; a touch after it has gone is passed to the base class and goes
    // no further.
    if (auto delegate = delegate_.lock())
        delegate->touchesBeganInBottomBannerView(*this);
}

// A known application's name comes first, even for a Vesper suggestion. The Vesper title is used
// when no application is found, and anything else gives an empty title.
std::string HTSwitcherAppSuggestionBottomBannerView::_appTitleForSuggestion(const HTBestAppSuggestion& suggestion)
{
    auto applications = HTApplicationController::sharedInstanceIfExists();
    const auto bundleIdentifier = suggestion.bundleIdentifier();
    if (auto application = applications && bundleIdentifier ? applications->applicationWithBundleIdentifier(*bundleIdentifier) : nullptr)
        return application->displayName();
    if (suggestion.isVesperSuggestion())
        return HTBannerLocalized("VESPER");
    return std::string();
}

// The first matching case wins, so the order is part of the behaviour. Arrival and location come
// before device names, and a device's name comes before the general headphones and Bluetooth
// texts: a locally generated headphones prediction with a device name shows the name. A suggestion
// that matches nothing has an empty text.
std::string HTSwitcherAppSuggestionBottomBannerView::_descriptionStringForSuggestion(const HTBestAppSuggestion& suggestion,
                                                                                    std::uint32_t style)
{
    // A missing name and an empty one are treated alike, so neither reaches a format that expects
    // a name.
    const auto deviceName = suggestion.originatingDeviceName().value_or(std::string());
    std::string text;
    if (suggestion.isArrivedAtHomePrediction())
        text = HTBannerLocalized("ARRIVED_AT_HOME_SUGGESTION");
    else if (suggestion.isArrivedAtWorkPrediction())
        text = HTBannerLocalized("ARRIVED_AT_WORK_SUGGESTION");
    else if (suggestion.isLocationBasedSuggestion())
        text = HTBannerLocalized("CARRYOVER_LOCATION_BASED_SUGGESTION");
    else if (!suggestion.isLocallyGeneratedSuggestion() && !deviceName.empty())
        text = HTBannerLocalizedFormat("CARRYOVER_ORIGINATOR_NAME_FORMAT", deviceName);
    else if (suggestion.isPrediction() && suggestion.isFirstWakePrediction())
        text = _firstWakeGreetingString();
    else if (suggestion.isPrediction() && suggestion.isAutocastPrediction())
        text = HTBannerLocalized("AUTOCAST_CONNECTED_SUGGESTION");
    else if (suggestion.isPrediction() && !deviceName.empty())
        text = HTBannerLocalizedFormat("DEVICE_CONNECTED_SUGGESTION_NAME_FORMAT", deviceName);
    else if (suggestion.isPrediction() && suggestion.isHeadphonesPrediction())
        text = HTBannerLocalized("HEADPHONES_CONNECTED_SUGGESTION");
    else if (suggestion.isPrediction() && suggestion.isBluetoothPrediction())
        text = HTBannerLocalized("BLUETOOTH_DEVICE_CONNECTED_SUGGESTION");
    else if (suggestion.isPrediction())
        text = HTBannerLocalized("GENERIC_DEVICE_CONNECTED_SUGGESTION");
    // Applied after the choice, so it wraps whichever text was picked, an empty one included.
    if (style == kHTBannerStyleSingleLine)
        text = HTBannerLocalizedFormat("SINGLE_LINE_SUGGESTION_FORMAT", text);
    return text;
}

// Joins the day period's prefix with one of two endings, depending on whether a name is known:
// period 0 with a name gives "MORNING1_FIRST_WAKE_SUGGESTION_FORMAT". The period is taken from the
// current time, locale and system time zone, and one without a prefix gives an empty greeting.
std::string HTSwitcherAppSuggestionBottomBannerView::_firstWakeGreetingString()
{
    const auto name = HTBannerMeCardShortName();
    const int period = FNDayPeriodForDate(FNDate::now(), FNLocale::currentLocale(), FNTimeZone::systemTimeZone());
    const char* prefix = HTBannerDayPeriodKeyPrefix(period);
    if (!prefix)
        return std::string();
    if (name)
        return HTBannerLocalizedFormat(std::string(prefix) + "_FIRST_WAKE_SUGGESTION_FORMAT", *name);
    return HTBannerLocalized(std::string(prefix) + "_FIRST_WAKE_SUGGESTION_NONAME");
}
