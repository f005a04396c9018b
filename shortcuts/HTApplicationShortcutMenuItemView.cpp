/*
 * Builds and lays out one row of the shortcut menu from a shortcut item. The static factory is the
 * way in: it resolves the icon, works out the title and subtitle, and creates the subviews from
 * those results. Which subviews exist then steers the layout, which tests the icon box and the
 * subtitle label for null instead of going back to the item. Menu position decides the side of the
 * icon, and orientation the font sizes and spacing; both are fixed at construction. Once in a
 * superview the row listens for text size changes and refreshes its fonts and layout until it is
 * destroyed.
 */
#include "shortcuts/HTApplicationShortcutMenuItemView.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationInfo.h"
#include "compositing/GXImage.h"
#include "compositing/GXSymbolGlyph.h"
#include "contacts/CQMonogrammer.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthservices/HTSApplicationService.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

// Indexed by the numeric icon type, so the order is part of the contract: type 0 is "ComposeNew",
// type 3 is "Add", type 28 is "Update". Each word is also the name the glyph is looked up by.
constexpr std::array<const char*, 29> kShortcutMenuItemSystemIconWords = {
    "ComposeNew", "Play", "Pause", "Add", "Location", "Search", "Share", "Prohibit", "Contact", "Home",
    "MarkLocation", "Favorite", "Love", "Cloud", "Invitation", "Confirmation", "Mail", "Message", "Date", "Time",
    "CapturePhoto", "CaptureVideo", "Task", "TaskCompleted", "Alarm", "Bookmark", "Shuffle", "Audio", "Update"};
// Width of the box that holds the icon. With the inset and the gap below, text beside a left-hand
// icon starts at 12 + 36 + 11 = 59 points.
constexpr double kShortcutMenuItemIconWidth = 36;
// The system icons' symbols are drawn this many points square.
constexpr double kShortcutMenuItemSystemIconSize = 30;
constexpr double kShortcutMenuItemIconInset = 12;
constexpr double kShortcutMenuItemTextInset = 15.5;
constexpr double kShortcutMenuItemIconTextGap = 11;
// Pictures of other processes stay small: a row shows them 39 points high.
constexpr double kShortcutMenuItemMaximumPixels = 1024.0 * 1024.0;

// Rounds a length in points to a whole number of screen pixels: at scale 2, 10.3 becomes
// round(20.6) / 2 = 10.5. Without a main screen it rounds to whole points.
double shortcutMenuItemRound(double value)
{
    const double scale = PWScreen::mainScreen() ? PWScreen::mainScreen()->scale() : 1;
    return std::round(value * scale) / scale;
}

} // namespace

std::string HTSApplicationShortcutSystemIconImageName(long type)
{
    // The type is a plain number, so both ends are checked before it indexes the table; -1 and 29
    // both give an empty name.
    if (type < 0 || type >= static_cast<long>(kShortcutMenuItemSystemIconWords.size()))
        return {};
    return FNFormat("HTSApplicationShortcutSystemIcon_%@-KnollHW", std::string(kShortcutMenuItemSystemIconWords[type]));
}

// Goes through the full image name and cuts the word back out of it, so the range check on the
// type lives in one place.
std::shared_ptr<PWImage> HTSApplicationShortcutSystemIconImage(long type)
{
    // The shell's images of these names are its drawn symbols, named by the type's word.
    constexpr std::string_view kPrefix = "HTSApplicationShortcutSystemIcon_", kSuffix = "-KnollHW";
    const std::string name = HTSApplicationShortcutSystemIconImageName(type);
    // An empty name from an out-of-range type stops here. Further on, substr would throw for a
    // start past the end, and the unsigned length would wrap round.
    if (name.size() <= kPrefix.size() + kSuffix.size())
        return nullptr;
    const auto glyph =
        GXSymbolGlyphNamed(std::string_view(name).substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()));
    if (!glyph)
        return nullptr;
    const double scale = PWScreen::mainScreen() ? PWScreen::mainScreen()->scale() : 1;
    return PWImage::imageWithBitmap(
        GXSymbolGlyphImage(*glyph, {kShortcutMenuItemSystemIconSize, kShortcutMenuItemSystemIconSize}, scale, GXColor{0, 0, 0, 1}));
}

// Stores the values and creates no views. The layout reads titleLabel_ and textContainer_ without
// a null check, so a row must come from make before it is laid out. The application is not kept;
// make uses it while building.
HTApplicationShortcutMenuItemView::HTApplicationShortcutMenuItemView(std::shared_ptr<HTSApplicationShortcutItem> shortcutItem,
                                                                     long menuPosition, long orientation,
                                                                     const std::shared_ptr<HTApplication>&,
                                                                     unsigned options)
    : PWView(FNRect()), shortcutItem_(std::move(shortcutItem)), menuPosition_(menuPosition), orientation_(orientation),
      options_(options)
{
}

std::shared_ptr<HTApplicationShortcutMenuItemView> HTApplicationShortcutMenuItemView::make(
    std::shared_ptr<HTSApplicationShortcutItem> shortcutItem, long menuPosition, long orientation,
    const std::shared_ptr<HTApplication>& application, unsigned options, const MonogrammerProvider& monogrammerProvider)
{
    auto row = std::make_shared<HTApplicationShortcutMenuItemView>(std::move(shortcutItem), menuPosition, orientation,
                                                                   application, options);
    // The item is read back from the row because the parameter was moved into it just above.
    const ResolvedImage resolved = _imageForShortcutItemApplication(row->shortcutItem_, application, monogrammerProvider);
    const auto& item = row->shortcutItem_;
    std::string title = item ? item->localizedTitle() : std::string();
    // The photo album publishes its items' titles as keys of its own strings table.
    const auto info = application ? application->_appInfo() : nullptr;
    if (!title.empty() && application && application->bundleIdentifier() == "com.varnel.photoalbum" && info &&
        !info->bundleURL().empty())
        if (auto bundle = FNBundle::bundleWithPath(info->bundleURL()))
            title = bundle->localizedStringForKeyValueTable(title, title, "InfoPlist");
    // A missing subtitle and an empty one end up the same: the setup creates no subtitle label,
    // and the title may then take two lines.
    const std::string subtitle = item ? item->localizedSubtitle().value_or("") : std::string();
    row->_setupViewsWithIconTitleSubtitle(resolved.image, resolved.tinted, title, subtitle);
    if (resolved.image)
        row->setIconMaxHeight(resolved.maxHeight);
    return row;
}

HTApplicationShortcutMenuItemView::~HTApplicationShortcutMenuItemView()
{
    // Null when the row never reached didMoveToSuperview.
    if (sizeCategoryObservation_)
        sizeCategoryObservation_->invalidate();
}

void HTApplicationShortcutMenuItemView::didMoveToSuperview()
{
    // A row moved more than once keeps its first observation instead of adding a second.
    if (sizeCategoryObservation_)
        return;
    // Observed once the row is owned, so the guard can hold it weakly.
    std::weak_ptr<HTApplicationShortcutMenuItemView> weakSelf =
        std::static_pointer_cast<HTApplicationShortcutMenuItemView>(shared_from_this());
    sizeCategoryObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWContentSizeCategoryDidChangeNotification, nullptr, nullptr, [weakSelf](const auto&) {
            if (auto row = weakSelf.lock()) {
                // New fonts change the heights the labels ask for, so the layout has to follow. In
                // landscape the title size is fixed, and this leaves it at 19.
                row->_updateLabelFonts();
                row->setNeedsLayout();
            }
        });
}

// Picks the branch by the icon's dynamic type. Template and system icons are marked for tinting,
// while custom and contact pictures keep their colours. Any other icon, a null icon or a null item
// falls through all the branches and gives no image.
HTApplicationShortcutMenuItemView::ResolvedImage
HTApplicationShortcutMenuItemView::_imageForShortcutItemApplication(const std::shared_ptr<HTSApplicationShortcutItem>& item,
                                                                     const std::shared_ptr<HTApplication>& application,
                                                                     const MonogrammerProvider& monogrammerProvider)
{
    ResolvedImage resolved;
    const auto icon = item ? item->icon() : nullptr;
    if (auto templateIcon = std::dynamic_pointer_cast<HTSApplicationShortcutTemplateIcon>(icon)) {
        // The name comes from the application: it may name a picture of its bundle, never a path.
        const std::string& name = templateIcon->templateImageName();
        const auto info = application ? application->_appInfo() : nullptr;
        // The name must be a bare one: "star" leads to star.png in the bundle, while "icons/star"
        // and even "a..b" are refused because of the slash and the double dot. A refused name
        // gives a row without an icon, not an error.
        if (!name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos && info &&
            !info->bundleURL().empty()) {
            const std::string path = FNPathByAppendingComponent(info->bundleURL(), name + ".png");
            if (auto bitmap = GXImage::imageWithContentsOfFile(path, 1, nullptr, kShortcutMenuItemMaximumPixels))
                resolved.image = PWImage::imageWithBitmap(bitmap);
        }
        resolved.tinted = true;
        resolved.maxHeight = 35;
    } else if (auto systemIcon = std::dynamic_pointer_cast<HTSApplicationShortcutSystemIcon>(icon)) {
        // No height limit is set for these, so only the 36-point box width can shrink them, and
        // the 30-point symbols fit inside it.
        resolved.image = HTSApplicationShortcutSystemIconImage(static_cast<long>(systemIcon->type()));
        resolved.tinted = true;
    } else if (auto customIcon = std::dynamic_pointer_cast<HTSApplicationShortcutCustomImageIcon>(icon)) {
        const double scale = PWScreen::mainScreen() ? PWScreen::mainScreen()->scale() : 1;
        if (!customIcon->imageData().empty()) {
            if (auto bitmap = GXImage::imageWithData(customIcon->imageData(), scale, nullptr, kShortcutMenuItemMaximumPixels))
                resolved.image = PWImage::imageWithBitmap(bitmap);
            resolved.maxHeight = 39;
        }
    } else if (auto contactIcon = std::dynamic_pointer_cast<HTSApplicationShortcutContactIcon>(icon)) {
        // The monogrammer draws the card's picture, else its initials, else a silhouette.
        if (const auto monogrammer = monogrammerProvider ? monogrammerProvider() : nullptr) {
            const CTContact contact{contactIcon->firstName(), contactIcon->lastName(), ""};
            const auto& picture = contactIcon->imageData();
            if (auto monogram = monogrammer->monogramForContact(contact, picture ? &*picture : nullptr))
                resolved.image = PWImage::imageWithBitmap(monogram);
        }
    }
    // The template and custom branches set their limit even when the picture could not be loaded.
    // Resetting it here means that a result without an image reads as having no limit.
    if (!resolved.image)
        resolved.maxHeight = -1;
    return resolved;
}

// Creates the icon box only when there is an icon and the menu's options allow one. Otherwise
// iconContainer_ stays null, and the layout gives the text the room from inset to inset.
void HTApplicationShortcutMenuItemView::_setupViewsWithIconTitleSubtitle(const std::shared_ptr<PWImage>& icon, bool tinted,
                                                                         const std::string& title, const std::string& subtitle)
{
    const bool noIcons = options_ & kOptionNoItemHasIcon;
    // Positions 3 and 6 put the icon at the row's right edge. The layout makes the same test, and
    // the two must agree or right-aligned text and icon placement would drift apart.
    const bool rightSide = menuPosition_ == 3 || menuPosition_ == 6;
    if (icon && !noIcons) {
        iconContainer_ = std::make_shared<PWView>(FNRect());
        iconContainer_->setClipsToBounds(true);
        addSubview(iconContainer_);
        iconView_ = std::make_shared<PWImageView>(FNRect());
        // Tinting needs a bitmap to flatten; a tinted icon without one is shown as it is.
        iconView_->setImage(tinted && icon->bitmap() ? icon->_flatImageWithColor(PWColor::blackColor()) : icon);
        iconContainer_->addSubview(iconView_);
    }
    textContainer_ = std::make_shared<PWView>(FNRect());
    addSubview(textContainer_);
    // Without icons in the whole menu the texts lean towards the pressed icon's side.
    const PWLabel::Alignment alignment =
        noIcons && rightSide ? PWLabel::Alignment::Right : PWLabel::Alignment::Left;
    const bool hasSubtitle = !subtitle.empty();
    titleLabel_ = std::make_shared<PWLabel>(FNRect());
    titleLabel_->setText(title);
    titleLabel_->setNumberOfLines(hasSubtitle ? 1 : 2);
    titleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(0.15, 1));
    titleLabel_->setTextAlignment(alignment);
    titleLabel_->setLineBreakMode(PWLineBreakByTruncatingTail);
    textContainer_->addSubview(titleLabel_);
    if (hasSubtitle) {
        subtitleLabel_ = std::make_shared<PWLabel>(FNRect());
        subtitleLabel_->setText(subtitle);
        subtitleLabel_->setNumberOfLines(1);
        subtitleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(0.15, 0.45));
        subtitleLabel_->setTextAlignment(alignment);
        subtitleLabel_->setLineBreakMode(PWLineBreakByTruncatingTail);
        textContainer_->addSubview(subtitleLabel_);
    }
    // Comes last because it uses titleLabel_ unchecked and sets the subtitle's font only if that
    // label already exists.
    _updateLabelFonts();
}

// In portrait the four categories up to Large share 18 points, then come 22 and 23; whatever is
// left, including a category not named here, gets 24. The subtitle is 4 points smaller, so 18 goes
// with 14.
double HTApplicationShortcutMenuItemView::_titleFontSize() const
{
    if (_isLandscape())
        return 19;
    const std::string category = PWPreferredContentSizeCategory();
    if (category == PWContentSizeCategoryExtraSmall || category == PWContentSizeCategorySmall ||
        category == PWContentSizeCategoryMedium || category == PWContentSizeCategoryLarge)
        return 18;
    if (category == PWContentSizeCategoryExtraLarge)
        return 22;
    if (category == PWContentSizeCategoryExtraExtraLarge)
        return 23;
    return 24;
}

void HTApplicationShortcutMenuItemView::_updateLabelFonts()
{
    titleLabel_->setFont(PWFont::systemFontOfSize(_titleFontSize()));
    if (subtitleLabel_)
        subtitleLabel_->setFont(PWFont::systemFontOfSize(_subtitleFontSize()));
}

void HTApplicationShortcutMenuItemView::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    setBackgroundColor(highlighted ? PWColor::colorWithWhiteAlpha(1, 0.5) : PWColor::clearColor());
}

void HTApplicationShortcutMenuItemView::setIconMaxHeight(double height)
{
    // An unchanged height asks for no new layout.
    if (height == iconMaxHeight_)
        return;
    iconMaxHeight_ = height;
    setNeedsLayout();
}

// Places the icon box first, then gives the text what remains, then centres title and subtitle as
// one block. In a row 250 wide, a left icon takes 12 to 48 and the text 59 to 234.5; a right icon
// takes 202 to 238 and the text 15.5 to 191. The text is 175.5 wide either way.
void HTApplicationShortcutMenuItemView::layoutSubviews()
{
    const FNRect bounds = this->bounds();
    const bool rightSide = menuPosition_ == 3 || menuPosition_ == 6;
    double textMinX = kShortcutMenuItemTextInset;
    double textMaxX = bounds.size.width - kShortcutMenuItemTextInset;
    if (iconContainer_) {
        const double iconX = rightSide ? bounds.size.width - kShortcutMenuItemIconInset - kShortcutMenuItemIconWidth
                                       : kShortcutMenuItemIconInset;
        iconContainer_->setFrame(FNRect::make(iconX, 0, kShortcutMenuItemIconWidth, bounds.size.height));
        if (rightSide)
            textMaxX = iconX - kShortcutMenuItemIconTextGap;
        else
            textMinX = iconX + kShortcutMenuItemIconWidth + kShortcutMenuItemIconTextGap;
        // Its own size, no higher than the limit and no wider than the box, keeping its proportions.
        const FNSize size = iconView_->image() ? iconView_->image()->size() : FNSize{};
        double height = size.height;
        // The value -1 means no limit, so only positive limits apply. A picture smaller than the
        // limit is not enlarged.
        if (iconMaxHeight_ > 0)
            height = std::min(height, iconMaxHeight_);
        // For a 60 by 40 picture limited to 35 high, the width is 35 * 60 / 40 = 52.5. That
        // exceeds 36, so the height becomes 35 * 36 / 52.5 = 24 and the width 36. A picture of
        // zero height gets zero width instead of a division by zero.
        double width = size.height > 0 ? height * size.width / size.height : 0;
        if (width > kShortcutMenuItemIconWidth) {
            height *= kShortcutMenuItemIconWidth / width;
            width = kShortcutMenuItemIconWidth;
        }
        iconView_->setFrame(FNRect::make((kShortcutMenuItemIconWidth - width) / 2, (bounds.size.height - height) / 2, width, height));
    }
    // A row too narrow for its insets would give a negative width: 60 points with a left icon
    // leaves 44.5 - 59. It is held at 0.
    const double textWidth = std::max(0.0, textMaxX - textMinX);
    // The huge height leaves the label's own line limit to decide how tall the title gets.
    const FNSize titleSize = titleLabel_->sizeThatFits({textWidth, 1e6});
    const bool hasSubtitle = subtitleLabel_ != nullptr;
    // Comes to 2.5 points in portrait and 0.5 in landscape.
    const double gap = hasSubtitle ? (_isLandscape() ? 4.5 : 6.5) - 4 : 0;
    const double subtitleHeight = hasSubtitle ? subtitleLabel_->sizeThatFits({textWidth, 1e6}).height : 0;
    const double textHeight = titleSize.height + gap + subtitleHeight;
    // Shifts the block slightly off the middle: up when there are two labels, down when the title
    // stands alone.
    const double offset = hasSubtitle ? (_isLandscape() ? -2.0 / 3 : -1) : (_isLandscape() ? 1.0 / 3 : 0.5);
    const double centreY = shortcutMenuItemRound(bounds.size.height / 2 + offset);
    // Only the centre is rounded to pixels, so the top may fall between them. In a portrait row 60
    // high with a subtitle the centre is 29; a block 41.5 high then starts at 29 - 20.75 = 8.25.
    textContainer_->setFrame(FNRect::make(shortcutMenuItemRound(textMinX), centreY - textHeight / 2, textWidth, textHeight));
    titleLabel_->setFrame(FNRect::make(0, 0, textWidth, titleSize.height));
    if (hasSubtitle)
        subtitleLabel_->setFrame(FNRect::make(0, titleSize.height + gap, textWidth, subtitleHeight));
}
