/*
 * Fills and lays out the goodbye screen of a logout: a greeting, a monogram above the middle, and
 * up to three lines at the bottom about documents still being saved. The factory makes the
 * subviews; afterwards the setters store new input and rerun the update methods that derive texts,
 * colours and visibility from it. A change of text marks the layout as stale, and the layout pass
 * combines the current bounds with offsets stored earlier for the device and orientation. Lines
 * are placed by baseline, so their heights may differ without upsetting the spacing.
 */
#include "login/HTLogoutProgressAlertView.h"

#include "login/HTUserMonogramView.h"

#include "applications/HTApplication.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconModel.h"
#include "toolkit/PWActivityIndicatorView.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>
#include <regex>

namespace {

constexpr double kHTLogoutAvatarDiameter = 256;
// Measured from baseline to baseline, not between frames.
constexpr double kHTLogoutRowSpacing = 36;
constexpr double kHTLogoutRowGap = 8;
constexpr double kHTLogoutBlameIconSize = 29;

// Without a main bundle the key itself comes back, so a label then shows the key instead of
// staying blank.
std::string logoutLocalized(const std::string& key, const std::string& table = "Hearth")
{
    auto bundle = FNBundle::mainBundle();
    return bundle ? bundle->localizedStringForKeyValueTable(key, std::nullopt, table) : key;
}

std::shared_ptr<PWLabel> logoutRowLabel()
{
    auto label = std::make_shared<PWLabel>();
    label->setFont(PWFont::systemFontOfSize(20));
    label->setTextAlignment(PWLabel::Alignment::Center);
    return label;
}

} // namespace

std::shared_ptr<HTLogoutProgressAlertView> HTLogoutProgressAlertView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<HTLogoutProgressAlertView>(frame);
    view->_setUpSubviews();
    return view;
}

// The setters and the layout pass dereference the subviews made here without a check, so a view
// has to come from withFrame before anything else is called on it. For the same reason the update
// calls stand last: each writes to labels or containers created above.
void HTLogoutProgressAlertView::_setUpSubviews()
{
    userAvatarView_ = HTUserMonogramView::withDiameter(kHTLogoutAvatarDiameter);
    addSubview(userAvatarView_);

    goodbyeLabel_ = std::make_shared<PWLabel>();
    goodbyeLabel_->setFont(PWFont::thinSystemFontOfSize(48));
    // Lets a long name shrink the text from 48 down to 38.4 points before it no longer fits the
    // width.
    goodbyeLabel_->setAdjustsFontSizeToFitWidth(true);
    goodbyeLabel_->setMinimumScaleFactor(0.8);
    goodbyeLabel_->setTextAlignment(PWLabel::Alignment::Center);
    addSubview(goodbyeLabel_);

    savingRowView_ = std::make_shared<PWView>();
    savingDocumentsActivityIndicator_ = std::make_shared<PWActivityIndicatorView>(1);
    savingDocumentsActivityIndicator_->startAnimating();
    savingDocumentsLabel_ = logoutRowLabel();
    savingRowView_->addSubview(savingDocumentsActivityIndicator_);
    savingRowView_->addSubview(savingDocumentsLabel_);
    addSubview(savingRowView_);

    blameContainerView_ = std::make_shared<PWView>();
    blameAppIconView_ = std::make_shared<PWImageView>();
    blameAppNameLabel_ = logoutRowLabel();
    blameContainerView_->addSubview(blameAppIconView_);
    blameContainerView_->addSubview(blameAppNameLabel_);
    addSubview(blameContainerView_);

    savingDocumentsMoreLabel_ = logoutRowLabel();
    addSubview(savingDocumentsMoreLabel_);

    _updateGoodbye();
    _updateUserAvatar();
    _updateBlame();
    _updateColors();
}

HTLogoutProgressAlertLayoutOffsets HTLogoutProgressAlertView::offsetsFor(bool largeTablet, int orientation)
{
    // Values 3 and 4 are landscape; any other value, 0 included, gets the portrait offsets.
    const bool landscape = orientation == 3 || orientation == 4;
    if (largeTablet)
        return landscape ? HTLogoutProgressAlertLayoutOffsets{184, -124.5, -20} : HTLogoutProgressAlertLayoutOffsets{315, -212, -20};
    return landscape ? HTLogoutProgressAlertLayoutOffsets{138, -78.5, 0} : HTLogoutProgressAlertLayoutOffsets{184, -128, -20};
}

void HTLogoutProgressAlertView::setUserContact(std::optional<CTContact> contact)
{
    userContact_ = std::move(contact);
    _updateGoodbye();
    _updateUserAvatar();
    _updateBlame();
}

void HTLogoutProgressAlertView::setPendingApplications(std::vector<std::shared_ptr<HTApplication>> applications)
{
    pendingApplications_ = std::move(applications);
    _updateGoodbye();
    _updateUserAvatar();
    _updateBlame();
}

void HTLogoutProgressAlertView::setLegibilitySettings(std::shared_ptr<_PWLegibilitySettings> settings)
{
    // Compares pointers, not contents: a new object with equal colours still recolours, while an
    // object changed in place and passed again does not.
    if (settings == legibilitySettings_)
        return;
    legibilitySettings_ = std::move(settings);
    _updateColors();
}

void HTLogoutProgressAlertView::setProgressVisible(bool visible)
{
    progressVisible_ = visible;
    // Hides only the spinner and its label; the application row and the count below keep their
    // state. Frames don't depend on visibility, so no new layout is needed.
    savingRowView_->setHidden(!visible);
}

void HTLogoutProgressAlertView::_updateGoodbye()
{
    // Kept in a local because the match holds iterators into this string; it must outlive the uses
    // of prefix and suffix below.
    const std::string format = logoutLocalized("LOGOUT_GOODBYE_USER_NAME_FORMAT");
    std::optional<std::string> name;
    std::smatch match;
    const std::regex token("<[a-z]+>");
    if (userContact_ && std::regex_search(format, match, token)) {
        const std::string found = match.str();
        const CTContact& contact = *userContact_;
        std::optional<std::string> replacement;
        // The localized format chooses which part of the name to use. Only its first token is
        // replaced: "<firstname>" with the given name Ana yields "Ana", and text around the token
        // is kept. An unknown token or a missing part leaves no replacement, and the full name
        // needs both parts, so the greeting falls back to the one without a name.
        if (found == "<firstname>" && !contact.givenName.empty())
            replacement = contact.givenName;
        else if (found == "<surname>" && !contact.familyName.empty())
            replacement = contact.familyName;
        else if (found == "<fullname>" && !contact.givenName.empty() && !contact.familyName.empty())
            replacement = CTContactFormatter::stringFromContactStyle(contact, CTContactFormatterStyleFullName);
        if (replacement && !replacement->empty())
            name = match.prefix().str() + *replacement + match.suffix().str();
    }
    goodbyeLabel_->setText(name ? FNFormat(logoutLocalized("LOGOUT_GOODBYE_USER"), *name)
                                : logoutLocalized("LOGOUT_GOODBYE_USER_NO_NAME"));
    setNeedsLayout();
}

void HTLogoutProgressAlertView::_updateUserAvatar()
{
    const long style = legibilitySettings_ ? legibilitySettings_->style() : 0;
    // Without settings the style counts as 0. Styles 0 and 1 select monogram style 3, which the
    // monogram draws in black; others select 2, drawn in white.
    userAvatarView_->setMonogramStyle(style == 0 || style == 1 ? 3 : 2);
    userAvatarView_->setContact(userContact_);
}

// Chooses between three states: nothing pending shows the general saving text alone, one
// application adds its icon and name, and more add a count line. Each path sets the visibility of
// both lower lines, so the list can grow or shrink between calls without leaving an old line
// behind.
void HTLogoutProgressAlertView::_updateBlame()
{
    const std::size_t count = pendingApplications_.size();
    if (count == 0) {
        savingDocumentsLabel_->setText(logoutLocalized("LOGOUT_SAVING_DOCUMENTS"));
        blameContainerView_->setHidden(true);
        savingDocumentsMoreLabel_->setHidden(true);
        setNeedsLayout();
        return;
    }
    savingDocumentsLabel_->setText(logoutLocalized("LOGOUT_SAVING_DOCUMENTS_FROM"));
    const auto& first = pendingApplications_.front();
    blameAppNameLabel_->setText(first->displayName());
    // Stays null when there is no icon controller or no icon for the bundle identifier, and is set
    // all the same, so the row doesn't keep the icon of the application named before.
    std::shared_ptr<PWImage> image;
    if (auto icons = HTIconController::sharedInstance())
        if (auto icon = icons->model()->applicationIconForBundleIdentifier(first->bundleIdentifier()))
            image = icon->getIconImage(0);
    blameAppIconView_->setImage(image);
    blameContainerView_->setHidden(false);
    if (count == 1) {
        savingDocumentsMoreLabel_->setHidden(true);
    } else {
        // The named application is left out of the count: with three pending, one is named and the
        // text is given 2.
        savingDocumentsMoreLabel_->setText(
            FNFormat(logoutLocalized("LOGOUT_SAVING_DOCUMENTS_MORE_COUNT", "HearthPlurals"), static_cast<int>(count - 1)));
        savingDocumentsMoreLabel_->setHidden(false);
    }
    setNeedsLayout();
}

void HTLogoutProgressAlertView::_updateColors()
{
    // White is the fallback both for missing settings and for settings without a primary colour.
    auto color = legibilitySettings_ && legibilitySettings_->primaryColor() ? legibilitySettings_->primaryColor()
                                                                            : PWColor::colorWithWhiteAlpha(1, 1);
    for (const auto& label : {goodbyeLabel_, savingDocumentsLabel_, savingDocumentsMoreLabel_, blameAppNameLabel_})
        label->setTextColor(color);
    // The monogram's style comes from the same settings, so it has to follow each change of
    // colour.
    _updateUserAvatar();
}

void HTLogoutProgressAlertView::layoutForInterfaceOrientation(int orientation)
{
    HTAlertView::layoutForInterfaceOrientation(orientation);
    const auto screen = PWScreen::mainScreen();
    const bool largeTablet = HTDeviceIsTablet() && screen && screen->_referenceBounds().size.height > 1024;
    // Offsets are chosen here only; a change of frame alone lays out again with the previous ones.
    offsets_ = offsetsFor(largeTablet, orientation);
    setNeedsLayout();
}

void HTLogoutProgressAlertView::placeLabelAtBaseline(PWLabel& label, double centreX, double baseline, double maxWidth)
{
    FNSize size = label.sizeThatFits(FNSize{maxWidth, 1000});
    // The measured width may exceed the limit; cutting it back keeps the label inside its margins
    // and makes the shrinking of the goodbye text take effect.
    size.width = std::min(size.width, maxWidth);
    // The frame needs a top edge, so the baseline is converted: a label 24 high with its baseline
    // 6 above the bottom has it 18 below the top, and a baseline of 184 puts the top at 166.
    const double baselineFromTop = size.height - label._baselineOffsetFromBottom();
    label.setFrame(FNRect::make(centreX - size.width / 2, baseline - baselineFromTop, size.width, size.height));
}

void HTLogoutProgressAlertView::layoutSubviews()
{
    const FNRect bounds = this->bounds();
    const double centreX = bounds.size.width / 2;
    // The 72 points leave at least 36 free on either side.
    placeLabelAtBaseline(*goodbyeLabel_, centreX, offsets_.goodbyeBaselineFromTop, bounds.size.width - 72);
    userAvatarView_->setCenter(FNPoint{centreX, bounds.size.height / 2 + offsets_.avatarCentreFromViewCentre});

    // The lines are stacked upwards from the bottom edge. With a height of 1024 and an offset of
    // -20 the baselines fall at 1004, 968 and 932. A hidden line keeps its place, so the others
    // don't move when it appears.
    const double moreBaseline = bounds.size.height + offsets_.moreDocumentsBaselineFromBottom;
    const double blameBaseline = moreBaseline - kHTLogoutRowSpacing;
    const double savingBaseline = blameBaseline - kHTLogoutRowSpacing;
    placeLabelAtBaseline(*savingDocumentsMoreLabel_, centreX, moreBaseline, bounds.size.width);

    // A row: its leading view, 8 points, its label; centred as a whole, the label's baseline given.
    const auto layOutRow = [&](PWView& row, PWView& leading, FNSize leadingSize, PWLabel& label, double baseline) {
        const FNSize labelSize = label.sizeThatFits(FNSize{bounds.size.width, 1000});
        const double height = std::max(labelSize.height, leadingSize.height);
        const double width = leadingSize.width + kHTLogoutRowGap + labelSize.width;
        const double labelTop = (height - labelSize.height) / 2;
        // The taller of the two views sets the row's height and the other is centred in it, so the
        // label's baseline depends on both. A 29-point icon beside a label 24 high, baseline 6
        // above its bottom, puts the label 2.5 down and its baseline at 20.5; for a baseline of
        // 968 the row starts at 947.5.
        const double baselineInRow = labelTop + labelSize.height - label._baselineOffsetFromBottom();
        row.setFrame(FNRect::make(centreX - width / 2, baseline - baselineInRow, width, height));
        leading.setFrame(FNRect::make(0, (height - leadingSize.height) / 2, leadingSize.width, leadingSize.height));
        label.setFrame(FNRect::make(leadingSize.width + kHTLogoutRowGap, labelTop, labelSize.width, labelSize.height));
    };
    layOutRow(*savingRowView_, *savingDocumentsActivityIndicator_, FNSize{20, 20}, *savingDocumentsLabel_, savingBaseline);
    layOutRow(*blameContainerView_, *blameAppIconView_, FNSize{kHTLogoutBlameIconSize, kHTLogoutBlameIconSize},
              *blameAppNameLabel_, blameBaseline);
}
