/*
 * Switches a folder's title between a reading look and an edit look by cross-fading three parts:
 * the legibility view, the edit background and the clear button. The legibility view is installed
 * lazily, once the field is owned by a shared pointer, and is fed an image rendered from the text
 * label. Text changes refresh that image in the reading look; during the edit look they don't, and
 * leaving it renders the image afresh. The text rectangle depends on whether editing is allowed,
 * so it reserves room for the clear button even before the edit look appears.
 */
#include "homescreen/folders/HTFolderTitleTextField.h"

#include "core/HTCommon.h"
#include "foundation/FNBundle.h"
#include "foundation/FNProcessState.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/HTIconListView.h"
#include "settings/HTLegibilitySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "toolkit/_PWLegibilityView.h"

#include <cmath>
#include "toolkit/PWApplication.h"

namespace {

constexpr const char* kFolderTitleEditBackgroundName = "FolderTitleEditBG";
constexpr const char* kFolderTitleClearButtonName = "FolderTitleClearButton";
constexpr double kFolderTitleMinimumFontSize = 20;
constexpr long kFolderTitleReturnKeyDone = 9;
constexpr long kFolderTitleKeyboardDark = 1;

struct HTFolderTitleImages {
    std::shared_ptr<PWImage> editBackground;
    std::shared_ptr<PWImage> clearButton;
};

HTFolderTitleImages folderTitleImages()
{
    // Loaded once per process, the first time a field or the warm-up asks.
    static FNProcessFact<HTFolderTitleImages> images([] {
        return HTFolderTitleImages{PWImage::imageNamedInBundle(kFolderTitleEditBackgroundName, FNBundle::mainBundle()),
                                   PWImage::imageNamedInBundle(kFolderTitleClearButtonName, FNBundle::mainBundle())};
    });
    return images.get();
}

double folderTitleRoundToPixels(double value)
{
    // Snaps to the screen's pixel grid: at scale 2, 10.3 becomes round(20.6) / 2 = 10.5.
    const double scale = HTScreenScaleOrOne();
    return std::round(value * scale) / scale;
}

} // namespace

HTFolderTitleTextField::HTFolderTitleTextField(const FNRect& frame) : PWTextField(frame)
{
    setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    setClearButtonMode(PWTextFieldViewModeNever);
    setTextAlignment(PWTextAlignmentCenter);
    setReturnKeyType(kFolderTitleReturnKeyDone);
    setAdjustsFontSizeToFitWidth(true);
    setMinimumFontSize(kFolderTitleMinimumFontSize);
    setKeyboardAppearance(kFolderTitleKeyboardDark);
}

void HTFolderTitleTextField::warmupIfNecessary() { folderTitleImages(); }

std::shared_ptr<PWImage> HTFolderTitleTextField::_editBackgroundImage() { return folderTitleImages().editBackground; }

std::shared_ptr<PWImage> HTFolderTitleTextField::_clearButtonImage() { return folderTitleImages().clearButton; }

void HTFolderTitleTextField::installLegibilityViewIfNeeded()
{
    // The parts exist once the field is shared; the legibility view goes just under the text.
    if (legibilityView_ || !weak_from_this().lock())
        return;
    legibilityView_ = std::make_shared<_PWLegibilityView>(legibilitySettings_, _legibilityStrength());
    legibilityView_->setUserInteractionEnabled(false);
    legibilityView_->setHidesImage(true);
    insertSubviewBelowSubview(legibilityView_, _textLabelView());
    // Must follow the assignment of legibilityView_, because the update returns before setting
    // strength and settings when the view is null.
    _updateLegibility();
    // The field starts in the reading look, so the two edit parts begin transparent and
    // setShowsEditUIAnimated fades them in.
    _backgroundView()->setAlpha(0);
    _clearButton()->setAlpha(0);
}

double HTFolderTitleTextField::_legibilityStrength() const
{
    // Without settings the strength is looked up for style 0.
    const long style = legibilitySettings_ ? legibilitySettings_->style() : 0;
    return HTPrototypeController::sharedInstance()->rootSettings()->legibilitySettings()->folderTitleStrengthForStyle(
        int(style));
}

void HTFolderTitleTextField::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    if (HTEqualObjects(settings, legibilitySettings_))
        return;
    legibilitySettings_ = settings;
    _updateLegibility();
}

void HTFolderTitleTextField::_updateLegibility()
{
    // Without a primary colour the text keeps the colour it had, at first the white set by the
    // constructor.
    if (legibilitySettings_ && legibilitySettings_->primaryColor())
        setTextColor(legibilitySettings_->primaryColor());
    setBackground(_backgroundImage());
    _clearButton()->setImageForState(_instanceClearButtonImage(), PWControlStateNormal);
    if (!legibilityView_)
        return;
    legibilityView_->setStrength(_legibilityStrength());
    legibilityView_->updateForChangedSettings(legibilitySettings_);
}

std::shared_ptr<PWImage> HTFolderTitleTextField::_backgroundImage() const
{
    auto image = HTResizableImageWithCenterCaps(_editBackgroundImage());
    // Style 2 gets a white version of the background. Flattening gives a new image, so the cap
    // insets are copied over from the old one; without them the corners would stretch with the
    // middle. If flattening fails, the original is kept.
    if (image && legibilitySettings_ && legibilitySettings_->style() == 2)
        if (auto white = image->_flatImageWithColor(PWColor::colorWithWhiteAlpha(1, 1)))
            image = white->resizableImageWithCapInsets(image->capInsets());
    return image;
}

std::shared_ptr<PWImage> HTFolderTitleTextField::_instanceClearButtonImage() const
{
    auto glyph = _clearButtonImage();
    if (!glyph)
        return nullptr;
    double white = 1, red = 1, green = 1, blue = 1, alpha = 1;
    // Half-transparent white is the fallback when there is no primary colour or neither conversion
    // below succeeds.
    std::shared_ptr<PWColor> colour = PWColor::colorWithWhiteAlpha(1, 0.5);
    if (legibilitySettings_ && legibilitySettings_->primaryColor()) {
        const auto& primary = legibilitySettings_->primaryColor();
        // Takes the primary colour's components but not its alpha: a white of 0.2 at alpha 1 gives
        // 0.2 at 0.5. Colours that can't be expressed as white and alpha are tried as red, green
        // and blue.
        if (primary->getWhiteAlpha(&white, &alpha))
            colour = PWColor::colorWithWhiteAlpha(white, 0.5);
        else if (primary->getRedGreenBlueAlpha(&red, &green, &blue, &alpha))
            colour = PWColor::colorWithRedGreenBlueAlpha(red, green, blue, 0.5);
    }
    auto flat = glyph->_flatImageWithColor(colour);
    return flat ? flat : glyph;
}

// Renders the text label to an image and hands it to the legibility view. With an empty text
// rectangle there is nothing to render, and the previous image stays.
void HTFolderTitleTextField::_updateLegibilityView()
{
    installLegibilityViewIfNeeded();
    const FNRect rect = textRectForBounds(bounds());
    if (!legibilityView_ || rect.size.width == 0 || rect.size.height == 0)
        return;
    const auto& label = _textLabelView();
    // The label must have its final frame before it is rendered, or the image would show the text
    // at an outdated size.
    label->setFrame(rect);
    auto rendered = PWViewRenderImage(label, HTScreenScaleOrOne());
    legibilityView_->setImageShadowImage(rendered ? PWImage::imageWithBitmap(rendered) : nullptr, nullptr);
}

void HTFolderTitleTextField::setText(const std::string& text)
{
    PWTextField::setText(text);
    // In the edit look the legibility view is transparent, so the rendering can wait;
    // setShowsEditUIAnimated does it on the way out.
    if (!showingEditUI_)
        _updateLegibilityView();
}

void HTFolderTitleTextField::setAllowsEditing(bool flag)
{
    allowsEditing_ = flag;
    // The flag changes the margins computed in _textRectForBounds, so the label has to be placed
    // again.
    setNeedsLayout();
}

void HTFolderTitleTextField::setShowsEditUIAnimated(bool flag, bool animated)
{
    if (flag == showingEditUI_)
        return;
    // The animation blocks below use the legibility view without a null test. The field must
    // therefore already be owned by a shared pointer, or this call installs nothing.
    installLegibilityViewIfNeeded();
    const double duration = animated ? kEditLookDuration : 0;
    auto background = _backgroundView();
    auto clear = _clearButton();
    auto legibility = legibilityView_;
    if (flag) {
        // The toolkit has to show the button before it can fade in, so the mode changes first and
        // the alpha starts from 0.
        setClearButtonMode(PWTextFieldViewModeAlways);
        clear->setAlpha(0);
        PWView::animateWithDurationAnimations(duration, [background, clear, legibility] {
            background->setAlpha(1);
            clear->setAlpha(1);
            legibility->setAlpha(0);
        });
    } else {
        // Brings the image up to date with text set during editing, before it becomes visible
        // again.
        _updateLegibilityView();
        std::weak_ptr<HTFolderTitleTextField> weak =
            std::static_pointer_cast<HTFolderTitleTextField>(shared_from_this());
        PWView::animateWithDurationAnimationsCompletion(
            duration,
            [background, clear, legibility] {
                legibility->setAlpha(1);
                background->setAlpha(0);
                clear->setAlpha(0);
            },
            [weak](bool) {
                // Runs after the fade, because switching the mode off earlier would remove the
                // button at once. The field is held weakly, as it may be gone by then.
                if (auto field = weak.lock())
                    field->setClearButtonMode(PWTextFieldViewModeNever);
            });
    }
    showingEditUI_ = flag;
}

double HTFolderTitleTextField::fontSize() const { return font()->pointSize(); }

void HTFolderTitleTextField::setFontSize(double size) { setFont(PWFont::lightSystemFontOfSize(size)); }

void HTFolderTitleTextField::layoutSubviews()
{
    installLegibilityViewIfNeeded();
    // The toolkit's layout places the label, so the legibility view can copy its frame only
    // afterwards.
    PWTextField::layoutSubviews();
    if (legibilityView_)
        legibilityView_->setFrame(_textLabelView()->frame());
}

FNSize HTFolderTitleTextField::sizeThatFits(FNSize size) const
{
    FNSize fitting = PWTextField::sizeThatFits(size);
    const HTIconListDeviceFacts facts = HTIconListDeviceFacts::current();
    // Adds height to the toolkit's fitting size by device: a fitting height of 30 becomes 45 on
    // tablets, 43 on phones taller than 480 points and 35 elsewhere. The width is left alone.
    if (facts.isTabletClass())
        fitting.height += 15;
    else if (facts.isPhoneClass() && facts.referenceHeight > 480)
        fitting.height += 13;
    else
        fitting.height += 5;
    return fitting;
}

FNRect HTFolderTitleTextField::clearButtonRectForBounds(const FNRect& bounds) const
{
    const FNRect toolkit = PWTextField::clearButtonRectForBounds(bounds);
    const FNSize size = toolkit.size;
    // Layout direction 1 puts the button at the left edge, otherwise it sits at the right: in a
    // 320-wide field a 19-wide button starts at 16 or at 320 - 19 - 16 = 285.
    const double x = PWApplication::userInterfaceLayoutDirection() == 1 ? kClearButtonInset
                                                                         : bounds.maxX() - size.width - kClearButtonInset;
    const double y = folderTitleRoundToPixels(bounds.origin.y + (bounds.size.height - size.height) / 2);
    return {{x, y}, size};
}

FNRect HTFolderTitleTextField::textRectForBounds(const FNRect& bounds) const { return _textRectForBounds(bounds); }

// Editing uses the same rectangle as display, so the text doesn't shift when editing begins.
FNRect HTFolderTitleTextField::editingRectForBounds(const FNRect& bounds) const { return _textRectForBounds(bounds); }

FNRect HTFolderTitleTextField::_textRectForBounds(const FNRect& bounds) const
{
    FNRect rect = PWTextField::textRectForBounds(bounds);
    if (!allowsEditing_)
        return rect;
    // Margins as wide as the clear button's reserve on both sides keep the text centred.
    const FNRect clear = clearButtonRectForBounds(bounds);
    // For bounds starting at 0, 320 wide, with a 19-wide button: on the right it starts at 285, so
    // the text starts at 320 - 285 = 35 and is 285 - 35 = 250 wide. Mirrored, the button ends at
    // 35 and the width is 320 - 70 = 250 again.
    if (PWApplication::userInterfaceLayoutDirection() == 1) {
        rect.origin.x = clear.maxX();
        rect.size.width = bounds.size.width - 2 * clear.maxX();
    } else {
        rect.origin.x = bounds.size.width - clear.minX();
        rect.size.width = clear.minX() - rect.origin.x;
    }
    return rect;
}
