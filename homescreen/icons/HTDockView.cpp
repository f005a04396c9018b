/*
 * Draws the plate behind the dock's icons as a live wallpaper effect or as a still picture, a
 * choice the constructor makes once. The factory then stacks the views and registers the
 * observers, which need a shared pointer to the finished object. Fading, stretching and layout go
 * through forEachBackground, so they reach the chosen background and, while it exists, the grey
 * one for increased contrast. Switching contrast swaps the grey view with the chosen background,
 * which stays owned by the dock while it is out of the tree.
 */
#include "homescreen/icons/HTDockView.h"

#include "core/HTCommon.h"
#include "foundation/FNNotificationCenter.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/icons/HTHighlightView.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperEffectSnapshotCache.h"
#include "wallpaper/HTWallpaperEffectView.h"

namespace {
// The live view, the still picture and the observer registration all use this variant; if they
// differed, the still picture would miss changes to its own wallpaper.
constexpr int kDockWallpaperVariant = 1;
constexpr int kDockWallpaperStyle = 12;
constexpr float kDockHighlightAlpha = 0.05f;

std::shared_ptr<PWImage> dockImageOf(const std::shared_ptr<GXImage>& bitmap)
{
    return bitmap ? PWImage::imageWithBitmap(bitmap) : nullptr;
}
} // namespace

HTDockView::HTDockView(std::shared_ptr<HTDockIconListView> listView, bool forSnapshot)
    : iconListView_(std::move(listView)), forSnapshot_(forSnapshot)
{
    // On a screen with scale 2 the half point is exactly one pixel.
    const float highlightHeight = HTScreenScale() > 1 ? 0.5f : 1.0f;
    highlightView_ = HTHighlightView::withFrameHighlightAlphaHighlightHeight(FNRect{}, kDockHighlightAlpha, highlightHeight);
    // Exactly one of the two backgrounds is made, and the other pointer stays null for the view's
    // lifetime. background() and the wallpaper handling depend on this.
    if (!forSnapshot_ && PWMotionEffectsAreSupported()) {
        backgroundView_ = HTWallpaperEffectView::withWallpaperVariant(kDockWallpaperVariant);
        backgroundView_->setClipsToBounds(true);
        backgroundView_->setStyle(kDockWallpaperStyle);
    } else {
        backgroundImageView_ = std::make_shared<PWImageView>(dockImageOf(_newBackgroundImage()));
    }
}

std::shared_ptr<HTDockView> HTDockView::withDockListViewForSnapshot(std::shared_ptr<HTDockIconListView> listView,
                                                                   bool forSnapshot)
{
    auto view = std::make_shared<HTDockView>(std::move(listView), forSnapshot);
    if (view->iconListView_)
        view->addSubview(view->iconListView_);
    view->addSubview(view->highlightView_);
    // Index 0 puts the background under the icon list and the highlight, although it is added
    // last.
    view->insertSubviewAtIndex(view->background(), 0);
    // Only the still picture has to be fetched again when the wallpaper changes, so a dock with
    // the live view does not register.
    if (view->backgroundImageView_)
        HTWallpaperController::sharedInstance()->addObserverForVariant(view, kDockWallpaperVariant);
    // The notification reports later changes only, so the present setting is applied by hand. The
    // background must already be in the tree, since the grey view takes its place there.
    view->_backgroundContrastDidChange();
    // The block holds the view weakly, so the registration does not keep the dock alive.
    std::weak_ptr<HTDockView> weak = view;
    FNNotificationCenter::defaultCenter()->addObserverForName(
        weak, PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->_backgroundContrastDidChange();
        });
    return view;
}

HTDockView::~HTDockView()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

double HTDockView::defaultHeight()
{
    return HTDockIconListView::defaultHeight(HTIconListDeviceFacts::current());
}

void HTDockView::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    // The first test covers the same object and null replacing null; the second covers distinct
    // objects with equal contents.
    if (settings == legibilitySettings_ || (settings && legibilitySettings_ && settings->isEqual(legibilitySettings_.get())))
        return;
    legibilitySettings_ = settings;
}

void HTDockView::setDockEdge(std::uint32_t edge)
{
    if (edge == dockEdge_)
        return;
    // The edge decides to which side the background overhangs, so a new one needs a layout pass.
    dockEdge_ = edge;
    setNeedsLayout();
}

std::shared_ptr<PWView> HTDockView::background() const
{
    if (backgroundView_)
        return backgroundView_;
    return backgroundImageView_;
}

// Null entries are skipped. A background taken out of the tree by the contrast setting is still
// visited, so its alpha, transform and place are current when it returns.
void HTDockView::forEachBackground(const std::function<void(PWView&)>& apply) const
{
    // The views themselves, not owning copies: a zoom fades and stretches them at every step.
    for (PWView* view : {static_cast<PWView*>(backgroundView_.get()), static_cast<PWView*>(backgroundImageView_.get()),
                         accessibilityBackgroundView_.get()})
        if (view)
            apply(*view);
}

void HTDockView::setBackgroundAlpha(double alpha)
{
    highlightView_->setAlpha(alpha);
    forEachBackground([alpha](PWView& view) { view.setAlpha(alpha); });
}

void HTDockView::setVerticalBackgroundStretch(double stretch)
{
    // An empty dock has no height to divide by below.
    const double height = bounds().size.height;
    if (height <= 0)
        return;
    // The factor makes the background taller by the given stretch: height 96 and stretch 24 give
    // 120 / 96 = 1.25. Scaling about the centre moves each edge by half of that, so the highlight
    // moves up 12 to stay on the top edge.
    const auto scale = FNAffineTransform::scale(1, (stretch + height) / height);
    forEachBackground([&scale](PWView& view) { view.setTransform(scale); });
    highlightView_->setTransform(FNAffineTransform::translation(0, -stretch * 0.5));
}

void HTDockView::layoutSubviews()
{
    const FNRect b = bounds();
    // A dock taller than it is wide stands at the side of the screen; a square one is laid out as
    // horizontal.
    const bool vertical = b.size.width < b.size.height;
    if (iconListView_)
        iconListView_->setFrame(b);

    // The strip begins one point outside the dock's edge: with a highlight of 0.5 it is 2.5 thick
    // and runs from -1 to 1.5.
    const double thickness = highlightView_->highlightHeight() + 2;
    FNRect highlight = vertical ? FNRect::make(b.origin.x - 1, b.origin.y, thickness, b.size.height)
                                : FNRect::make(b.origin.x, b.origin.y - 1, b.size.width, thickness);
    // Bounds and position, not frame, so a transform on it stays in effect.
    auto place = [](PWView& view, const FNRect& rect) {
        view.setBounds(FNRect{{0, 0}, rect.size});
        view.setCenter({rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2});
    };
    place(*highlightView_, highlight);

    // The background grows by the overhang away from the icons. A bottom dock 96 high gets 126,
    // running down past the screen; for edge 1 the origin also moves to -30, so the extra lies
    // above instead.
    FNRect backgroundRect = b;
    if (vertical) {
        backgroundRect.size.width += kBackgroundOverhang;
        if (dockEdge_ == 2)
            backgroundRect.origin.x -= kBackgroundOverhang;
    } else {
        backgroundRect.size.height += kBackgroundOverhang;
        if (dockEdge_ == 1)
            backgroundRect.origin.y -= kBackgroundOverhang;
    }
    forEachBackground([&](PWView& view) { place(view, backgroundRect); });
}

// The incoming view is inserted above the outgoing one before that one is removed, because the
// outgoing view marks the place in the stack. The grey view's pointer doubles as the record of
// which state is shown, so a repeated call changes nothing.
void HTDockView::_backgroundContrastDidChange()
{
    const bool enhanced = PWAccessibilityIsEnhanceBackgroundContrastEnabled();
    auto current = background();
    if (enhanced && !accessibilityBackgroundView_) {
        accessibilityBackgroundView_ = std::make_shared<PWView>(current ? current->frame() : FNRect{});
        accessibilityBackgroundView_->setBackgroundColor(PWColor::systemGrayColor());
        if (current) {
            insertSubviewAboveSubview(accessibilityBackgroundView_, current);
            current->removeFromSuperview();
        } else {
            insertSubviewAtIndex(accessibilityBackgroundView_, 0);
        }
    } else if (!enhanced && accessibilityBackgroundView_) {
        if (current)
            insertSubviewAboveSubview(current, accessibilityBackgroundView_);
        accessibilityBackgroundView_->removeFromSuperview();
        accessibilityBackgroundView_.reset();
    }
}

std::shared_ptr<GXImage> HTDockView::_newBackgroundImage() const
{
    const bool forSnapshot = forSnapshot_;
    return HTWallpaperEffectSnapshotCache::sharedInstance()->snapshotForKeyWithGenerationBlockIfNecessary(
        "dock", [forSnapshot]() {
            // The cut is the bottom strip of the screen, as high as the dock plus its overhang.
            // With a screen height of 568 and a dock of 96 it is 126 high and starts at 442.
            const double a = HTDockIconListView::defaultHeight(HTIconListDeviceFacts::current()) + kBackgroundOverhang;
            auto screen = PWScreen::mainScreen();
            const FNSize size = forSnapshot ? screen->_referenceBounds().size : screen->bounds().size;
            return HTWallpaperEffectView::imageInRectForVariantWithStyleZoomFactorMaskMasksBlurMasksTint(
                FNRect::make(0, size.height - a, size.width, a), kDockWallpaperVariant, kDockWallpaperStyle, 1.0,
                nullptr, false, false);
        });
}

// The variant is not checked, since the factory registers for the dock's own variant only.
void HTDockView::wallpaperDidChangeForVariant(int)
{
    if (backgroundImageView_)
        backgroundImageView_->setImage(dockImageOf(_newBackgroundImage()));
}
