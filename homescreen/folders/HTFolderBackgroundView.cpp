/*
 * Draws the plate in one of two ways, chosen at construction by whether motion effects are
 * supported: a live wallpaper effect view, or an image view with a cached snapshot. Changes of
 * contrast, legibility settings and wallpaper lead to the private refresh methods, which pass over
 * a plate that doesn't exist. For an animation the mask gives way to a corner radius, so
 * willAnimate has to be followed by didAnimate to get the mask back.
 */
#include "homescreen/folders/HTFolderBackgroundView.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNBundle.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "settings/HTFolderSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperEffectSnapshotCache.h"
#include "wallpaper/HTWallpaperEffectView.h"

#include <cmath>

namespace {

constexpr int kFolderBackgroundVariant = 1;
constexpr int kFolderBackgroundLightStyle = 12;
constexpr int kFolderBackgroundDarkStyle = 14;

bool folderBackgroundIsLargeTablet()
{
    return HTDeviceIsTablet() && PWScreen::mainScreen()->_referenceBounds().size.height > 1024;
}

std::shared_ptr<PWImage> folderBackgroundSnapshot(bool dark)
{
    const std::shared_ptr<PWImage> mask = HTFolderBackgroundView::folderMaskImage();
    // Light and dark have separate cache keys because the style is baked into the drawing. With a
    // single key, the first style drawn would be served for both.
    const std::shared_ptr<GXImage> bitmap = HTWallpaperEffectSnapshotCache::sharedInstance()->snapshotForKeyWithGenerationBlockIfNecessary(
        dark ? "folderBackgroundDark" : "folderBackground", [mask, dark]() -> std::shared_ptr<GXImage> {
            const FNSize size = mask ? mask->size() : FNSize{};
            const FNRect screen = PWScreen::mainScreen()->bounds();
            // Centres the mask's rectangle on the screen and rounds its origin to whole points: a
            // 270-wide mask on a 375-wide screen starts at round(187.5 - 135) = 53. Without a mask
            // the rectangle is empty.
            const FNRect rect = FNRect::make(std::round(screen.midX() - size.width / 2), std::round(screen.midY() - size.height / 2),
                                             size.width, size.height);
            return HTWallpaperEffectView::imageInRectForVariantWithStyleZoomFactorMaskMasksBlurMasksTint(
                rect, kFolderBackgroundVariant, dark ? kFolderBackgroundDarkStyle : kFolderBackgroundLightStyle, 1.2, mask, true,
                true);
        });
    return bitmap ? PWImage::imageWithBitmap(bitmap) : nullptr;
}

} // namespace

HTFolderBackgroundView::HTFolderBackgroundView(const FNRect& frame) : PWView(frame)
{
    folderSettings_ = HTPrototypeController::sharedInstance()->rootSettings()->folderSettings();
    // Just one of the two plates is created, and the choice isn't revisited later, so the other
    // pointer stays null for the view's life and has to be tested before use.
    if (PWMotionEffectsAreSupported())
        backdropView_ = HTWallpaperEffectView::withWallpaperVariant(kFolderBackgroundVariant);
    else
        backgroundImageView_ = std::make_shared<PWImageView>(folderBackgroundSnapshot(false));
}

std::shared_ptr<HTFolderBackgroundView> HTFolderBackgroundView::withFrame(const FNRect& frame)
{
    // The observations need a shared pointer to the view, which isn't available inside the
    // constructor, so they start here once the view is owned.
    auto view = std::make_shared<HTFolderBackgroundView>(frame);
    if (view->folderSettings_)
        view->folderSettings_->addKeyObserver(view);
    // The snapshot is a still of the wallpaper and goes stale when the wallpaper changes, hence
    // the registration for the snapshot plate.
    if (view->backgroundImageView_)
        HTWallpaperController::sharedInstance()->addObserverForVariant(view, kFolderBackgroundVariant);
    if (view->backdropView_)
        view->insertSubviewAtIndex(view->backdropView_, 0);
    else
        view->insertSubviewAtIndex(view->backgroundImageView_, 0);
    view->_configureAccessibilityBackground();
    view->setNeedsLayout();
    // The block holds the view weakly. A strong capture would keep the view alive for as long as
    // the block is registered, and the destructor that unregisters it would not run.
    const std::weak_ptr<HTFolderBackgroundView> weak = view;
    FNNotificationCenter::defaultCenter()->addObserverForName(
        weak, PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->_backgroundContrastDidChange();
        });
    return view;
}

HTFolderBackgroundView::~HTFolderBackgroundView()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<PWImage> HTFolderBackgroundView::folderMaskImage()
{
    static FNProcessFact<std::shared_ptr<PWImage>> mask([] {
        auto image = PWImage::imageNamedInBundle(folderBackgroundIsLargeTablet() ? "FolderMask-RFB" : "FolderMask", FNBundle::mainBundle());
        // Kept for the process's life and only ever read for its coverage: a quarter of the memory.
        if (image && image->bitmap())
            if (auto coverage = image->bitmap()->alphaOnlyImage())
                return PWImage::imageWithBitmap(std::move(coverage));
        // Reached when there is no bitmap or no coverage image could be made; the result is the
        // image as loaded and may be null.
        return image;
    });
    return mask.get();
}

void HTFolderBackgroundView::warmupIfNecessary()
{
    folderMaskImage();
    if (!PWMotionEffectsAreSupported())
        folderBackgroundSnapshot(false);
}

FNSize HTFolderBackgroundView::folderBackgroundSize()
{
    const std::shared_ptr<PWImage> mask = folderMaskImage();
    return mask ? mask->size() : FNSize{};
}

double HTFolderBackgroundView::_baseCornerRadius()
{
    if (HTDeviceIsTablet())
        return folderBackgroundIsLargeTablet() ? 77 : 53;
    return 35;
}

double HTFolderBackgroundView::cornerRadiusToInsetContent()
{
    return _baseCornerRadius() + (HTDeviceIsTablet() ? 2 : 3);
}

void HTFolderBackgroundView::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    // Compares the pointers, not the contents: handing in the same object again does nothing.
    if (settings == legibilitySettings_)
        return;
    legibilitySettings_ = settings;
    _configureAccessibilityBackground();
    _updateBackgroundImageView();
}

bool HTFolderBackgroundView::_shouldUseDarkBackground() const
{
    // Dark needs both increased contrast and legibility style 1. With contrast on but no settings
    // yet, the plate stays light.
    return PWAccessibilityIsEnhanceBackgroundContrastEnabled() && legibilitySettings_ && legibilitySettings_->style() == 1;
}

void HTFolderBackgroundView::willAnimate()
{
    if (!backdropView_)
        return;
    // The mask has to go first, as it would go on cutting its own fixed outline while the radius
    // changes. The snapshot plate takes no part, because its image already has the shape.
    backdropView_->setMaskImageMasksBlurMasksTint(nullptr, false, false);
    setBackgroundColor(nullptr);
    layer()->setMask(nullptr);
    backdropView_->layer()->setCornerRadius(_baseCornerRadius());
    backdropView_->layer()->setMasksToBounds(true);
}

void HTFolderBackgroundView::adjustCornerRadiusForMagnificationFraction(double fraction)
{
    // At fraction 0 the radius is the full one and at 1 the corners are square: on a phone, 0.25
    // gives 0.75 * 35 = 26.25.
    if (backdropView_)
        backdropView_->layer()->setCornerRadius((1 - fraction) * _baseCornerRadius());
}

void HTFolderBackgroundView::didAnimate()
{
    if (backdropView_) {
        // Undoes the animation's rounding before the call below puts the mask back; otherwise both
        // would cut the plate.
        backdropView_->layer()->setCornerRadius(0);
        backdropView_->layer()->setMasksToBounds(false);
    }
    _configureAccessibilityBackground();
}

void HTFolderBackgroundView::layoutSubviews()
{
    PWView::layoutSubviews();
    for (const std::shared_ptr<PWView>& part :
         {std::static_pointer_cast<PWView>(backdropView_), std::static_pointer_cast<PWView>(backgroundImageView_),
          accessibilityBackgroundView_})
        if (part)
            part->setFrame(bounds());
}

// The variant can be ignored because withFrame registers for a single one.
void HTFolderBackgroundView::wallpaperDidChangeForVariant(int) { _updateBackgroundImageView(); }

// Brings the subviews in line with the contrast setting and can be called repeatedly: the grey
// plate is added if it is wanted and absent, and removed if it is present and unwanted.
void HTFolderBackgroundView::_configureAccessibilityBackground()
{
    if (!PWAccessibilityIsEnhanceBackgroundContrastEnabled()) {
        if (accessibilityBackgroundView_) {
            accessibilityBackgroundView_->removeFromSuperview();
            accessibilityBackgroundView_.reset();
            if (backdropView_)
                backdropView_->setHidden(false);
        }
    } else if (!accessibilityBackgroundView_) {
        accessibilityBackgroundView_ = std::make_shared<PWView>(bounds());
        accessibilityBackgroundView_->setBackgroundColor(PWColor::systemGrayColor());
        accessibilityBackgroundView_->layer()->setCornerRadius(_baseCornerRadius());
        accessibilityBackgroundView_->layer()->setMasksToBounds(true);
        addSubview(accessibilityBackgroundView_);
        // The live backdrop is hidden under the grey plate and shown again when the plate goes. A
        // snapshot image stays in place and is merely covered.
        if (backdropView_)
            backdropView_->setHidden(true);
    }
    if (backdropView_) {
        // Reapplied on each call, since willAnimate strips the mask and new legibility settings
        // may change the style.
        backdropView_->setMaskImageMasksBlurMasksTint(folderMaskImage(), true, true);
        backdropView_->setStyle(_shouldUseDarkBackground() ? kFolderBackgroundDarkStyle : kFolderBackgroundLightStyle);
    }
    setBackgroundColor(nullptr);
    layer()->setMask(nullptr);
}

void HTFolderBackgroundView::_updateBackgroundImageView()
{
    if (backgroundImageView_)
        backgroundImageView_->setImage(folderBackgroundSnapshot(_shouldUseDarkBackground()));
}

void HTFolderBackgroundView::_backgroundContrastDidChange()
{
    // Both refreshes are needed: the first handles the grey plate and the live backdrop, the
    // second fetches the snapshot in the style that now applies.
    _configureAccessibilityBackground();
    _updateBackgroundImageView();
}
