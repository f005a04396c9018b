/*
 * Shows the home screen as a switcher card: the home view, live or as a still picture, over a
 * wallpaper that fades in and out. The factory builds two stacked containers and subscribes to the
 * switcher's notices, which then drive the card. When presentation starts the wallpaper appears;
 * once it ends a picture may replace the live view; dismissal brings the live view back. Setters
 * store state and request layout, and the layout pass derives size and rotation by comparing the
 * card's orientation with the picture's.
 */
#include "switcher/HTAppSwitcherHomePageCellView.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "core/Hearth.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTFOrientation.h"
#include "homescreen/HTIconController.h"
#include "switcher/HTAppSwitcherController.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperEffectSnapshotCache.h"
#include "wallpaper/HTWallpaperEffectView.h"

namespace {

constexpr int kHomeCellWallpaperVariant = 1;
constexpr int kHomeCellWallpaperStyle = 21;

// Values other than 3 and 4, including 0 for unset, count as portrait.
bool homeCellIsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}

// Zero means a home screen that never turns, and is also the answer when there is no application
// object.
int homeCellRotationStyle()
{
    auto hearth = Hearth::sharedApplicationIfExists();
    return hearth ? hearth->homeScreenRotationStyle() : 0;
}

// The screen's reference bounds are taken as portrait and swapped for landscape: 400 by 800
// becomes 800 by 400 for orientation 3. Without a screen the size is zero.
FNSize homeCellReferenceSize(int orientation)
{
    auto screen = PWScreen::mainScreen();
    const FNSize size = screen ? screen->_referenceBounds().size : FNSize{};
    return homeCellIsLandscape(orientation) ? FNSize{size.height, size.width} : size;
}

double homeCellWallpaperScale()
{
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    return wallpaper ? wallpaper->homescreenWallpaperScale() : 1;
}

// Expects the parent's bounds to start at zero and have this same size, as layoutSubviews arranges
// for the rotated container. Null is accepted because any of the views laid out may be absent.
void homeCellCenterInSize(const std::shared_ptr<PWView>& view, FNSize size)
{
    if (!view)
        return;
    view->setBounds({{0, 0}, size});
    view->setCenter({size.width / 2, size.height / 2});
}

} // namespace

HTAppSwitcherHomePageCellView::HTAppSwitcherHomePageCellView(const FNRect& frame) : PWView(frame) {}

// The set-up happens here and not in the constructor because the weak handle given to the
// observers needs a cell already owned by a shared pointer. The containers are made here too, and
// layout dereferences them, so a cell must come from this factory.
std::shared_ptr<HTAppSwitcherHomePageCellView>
HTAppSwitcherHomePageCellView::withFrameStatusBarCache(const FNRect& frame, const std::shared_ptr<FNObject>&)
{
    auto cell = std::make_shared<HTAppSwitcherHomePageCellView>(frame);
    for (auto* container : {&cell->possiblyRotatedContainer_, &cell->nonRotatedContainer_}) {
        *container = std::make_shared<PWView>(frame);
        (*container)->setBackgroundColor(nullptr);
        // The rotated container goes in first and so lies behind the other. The wallpaper lives in
        // it, which keeps it behind the home view whichever container that view uses.
        cell->addSubview(*container);
    }
    // A frame wider than tall starts as landscape 4; a square one counts as portrait.
    cell->snapshotOrientation_ = frame.width() > frame.height() ? 4 : 1;
    cell->usesSnapshots_ = HTAppSwitcherController::shouldProvideHomeSnapshotIfPossible();
    // This choice fixes the wallpaper view's type for the cell's life. Only the still image needs
    // the change observer, since _updateWallpaperView does nothing for the live effect view.
    if (cell->usesSnapshots_) {
        if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists()) {
            wallpaper->addObserverForVariant(cell, kHomeCellWallpaperVariant);
            cell->observesWallpaper_ = true;
        }
        auto picture = wallpaperSnapshotForZoomFactorOrientation(homeCellWallpaperScale(), cell->snapshotOrientation_);
        cell->wallpaperView_ = std::make_shared<PWImageView>(picture ? PWImage::imageWithBitmap(picture) : nullptr);
    } else {
        auto live = HTWallpaperEffectView::withWallpaperVariant(kHomeCellWallpaperVariant);
        live->setStyle(kHomeCellWallpaperStyle);
        cell->wallpaperView_ = live;
    }
    cell->wallpaperView_->setAlpha(0);
    cell->possiblyRotatedContainer_->addSubview(cell->wallpaperView_);

    // A strong capture would let the registrations keep the cell alive, and the destructor that
    // removes them would not run.
    const std::weak_ptr<HTAppSwitcherHomePageCellView> weak = cell;
    auto center = FNNotificationCenter::defaultCenter();
    const std::pair<const char*, void (HTAppSwitcherHomePageCellView::*)()> notices[] = {
        {HTAppSwitcherAnimatePresentationNotification, &HTAppSwitcherHomePageCellView::_viewPresenting},
        {HTAppSwitcherAnimateDismissalNotification, &HTAppSwitcherHomePageCellView::_viewDismissing},
        {HTAppSwitcherDidAnimatePresentationNotification, &HTAppSwitcherHomePageCellView::_viewDidAnimatePresentation},
        {HTApplicationStatusBarStyleOverridesDidChangeNotification, &HTAppSwitcherHomePageCellView::_statusBarStyleOverridesDidChange},
    };
    for (const auto& notice : notices) {
        // Copied out so the block holds its own value; the table it comes from is gone once the
        // factory returns.
        const auto handler = notice.second;
        center->addObserverForName(weak, notice.first, nullptr, nullptr, [weak, handler](const auto&) {
            if (auto self = weak.lock())
                ((*self).*handler)();
        });
    }
    return cell;
}

HTAppSwitcherHomePageCellView::~HTAppSwitcherHomePageCellView()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<GXImage> HTAppSwitcherHomePageCellView::wallpaperSnapshotForZoomFactorOrientation(double zoom, int orientation)
{
    // A home screen that never turns keeps a portrait wallpaper.
    const bool landscape = homeCellIsLandscape(orientation) && homeCellRotationStyle() != 0;
    // Both landscape orientations share one key, and the picture is drawn with orientation 3 for
    // either. With rotation style 0, orientation 4 yields the Portrait key and a portrait-sized
    // picture.
    const std::string key = FNFormat("appSwitcherHomePageCell-%f-%@", zoom, landscape ? "Landscape" : "Portrait");
    return HTWallpaperEffectSnapshotCache::sharedInstance()->snapshotForKeyWithGenerationBlockIfNecessary(key, [zoom, landscape] {
        const FNSize size = homeCellReferenceSize(landscape ? 3 : 1);
        return HTWallpaperEffectView::imageInRectForVariantWithStyleZoomFactorMaskMasksBlurMasksTint(
            {{0, 0}, size}, kHomeCellWallpaperVariant, kHomeCellWallpaperStyle, zoom, nullptr, false, false);
    });
}

void HTAppSwitcherHomePageCellView::setHomeScreenView(const std::shared_ptr<PWView>& view)
{
    if (view == homeScreenView_)
        return;
    if (homeScreenView_)
        homeScreenView_->removeFromSuperview();
    homeScreenView_ = view;
    if (!view)
        return;
    // A picture stands in for it until the switcher goes.
    if (homeSnapshot_)
        view->removeFromSuperview();
    else
        _addHomeScreenViewAsSubview(view);
}

void HTAppSwitcherHomePageCellView::setHomeSnapshotInOrientation(const std::shared_ptr<PWView>& snapshot, int orientation)
{
    if (snapshot == homeSnapshot_)
        return;
    if (homeSnapshot_)
        homeSnapshot_->removeFromSuperview();
    homeSnapshot_ = snapshot;
    if (snapshot) {
        possiblyRotatedContainer_->addSubview(snapshot);
    }
    // Must be stored before the wallpaper update, which picks its picture by this value.
    snapshotOrientation_ = orientation;
    _updateWallpaperView();
    setNeedsLayout();
}

void HTAppSwitcherHomePageCellView::setOrientation(int orientation)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    _updateWallpaperView();
    setNeedsLayout();
}

void HTAppSwitcherHomePageCellView::setCornerRadius(double radius)
{
    layer()->setCornerRadius(radius);
}

double HTAppSwitcherHomePageCellView::cornerRadius() const
{
    return layer()->cornerRadius();
}

// The variant can be ignored because the cell registers for just one.
void HTAppSwitcherHomePageCellView::wallpaperDidChangeForVariant(int)
{
    _updateWallpaperView();
}

// The offered size is ignored: the card's natural size is the whole screen in its current
// orientation.
FNSize HTAppSwitcherHomePageCellView::sizeThatFits(FNSize) const
{
    return homeCellReferenceSize(orientation_);
}

void HTAppSwitcherHomePageCellView::_addHomeScreenViewAsSubview(const std::shared_ptr<PWView>& view)
{
    // A home screen that turns by itself is shown upright; one that never turns is turned here.
    (homeCellRotationStyle() == 0 ? possiblyRotatedContainer_ : nonRotatedContainer_)->addSubview(view);
    setNeedsLayout();
}

void HTAppSwitcherHomePageCellView::_updateWallpaperView()
{
    auto picture = std::dynamic_pointer_cast<PWImageView>(wallpaperView_);
    if (!picture)
        return;
    auto image = wallpaperSnapshotForZoomFactorOrientation(homeCellWallpaperScale(), snapshotOrientation_);
    picture->setImage(image ? PWImage::imageWithBitmap(image) : nullptr);
}

// Size and angle are settled together, so that the turned content covers the card. On a 400 by 800
// screen with rotation style 0, a card in orientation 3 keeps its content at 400 by 800 and turns
// it sideways, covering 800 by 400. With another style, a portrait picture in a landscape card is
// treated likewise, its angle being measured from the orientation it was taken in.
void HTAppSwitcherHomePageCellView::layoutSubviews()
{
    PWView::layoutSubviews();
    const int card = orientation_;
    // Without a picture the content follows the card, so the two can't be crossed and only
    // rotation style 0 leads to a turn.
    const int content = homeSnapshot_ ? snapshotOrientation_ : card;
    const int rotation = homeCellRotationStyle();
    const bool crossed = usesSnapshots_ && HTFOrientationIsOrthogonalToOrientation(card, content);
    FNSize size = bounds().size;
    if (rotation == 0)
        size = homeCellReferenceSize(1);
    else if (crossed)
        size = homeCellReferenceSize(content);

    double angle = 0;
    if (homeCellIsLandscape(card) && rotation == 0)
        angle = HTFOrientationAngle(HTFOppositeInterfaceOrientation(card));
    else if (crossed)
        angle = HTFOrientationAngle(HTFOppositeInterfaceOrientation(card)) - HTFOrientationAngle(content);

    const FNRect box = bounds();
    nonRotatedContainer_->setFrame(box);
    possiblyRotatedContainer_->setTransform(FNAffineTransform::identity());
    possiblyRotatedContainer_->setBounds({{0, 0}, size});
    // Centring on the card's middle makes the rotation below pivot there, so the content stays
    // centred at any angle.
    possiblyRotatedContainer_->setCenter({box.midX(), box.midY()});
    possiblyRotatedContainer_->setTransform(FNAffineTransform::rotation(angle));
    for (const auto& view : {homeScreenView_, wallpaperView_, homeSnapshot_})
        homeCellCenterInSize(view, size);
}

void HTAppSwitcherHomePageCellView::_viewPresenting()
{
    // Animated when the switcher posts inside its zoom.
    wallpaperView_->setAlpha(1);
    if (!homeSnapshot_)
        return;
    // The notice may arrive inside the zoom's animation, so the swap from live view to picture is
    // kept out of it; otherwise the two would fade through each other. A picture exists here only
    // if an earlier call supplied one.
    PWView::performWithoutAnimation([this] {
        homeSnapshot_->setAlpha(1);
        if (homeScreenView_) {
            homeScreenView_->setAlpha(0);
            homeScreenView_->setHidden(true);
        }
    });
}

void HTAppSwitcherHomePageCellView::_viewDismissing()
{
    wallpaperView_->setAlpha(0);
    if (!homeSnapshot_)
        return;
    PWView::performWithoutAnimation([this] {
        if (!homeScreenView_)
            return;
        // Added again because setHomeScreenView leaves a view out of the hierarchy while a picture
        // is set.
        _addHomeScreenViewAsSubview(homeScreenView_);
        homeScreenView_->setHidden(false);
        homeScreenView_->setAlpha(1);
    });
    // Left outside the block above so that it can follow the switcher's animation, as the
    // wallpaper does. The picture is only made transparent, not dropped, and the next presentation
    // shows it again.
    homeSnapshot_->setAlpha(0);
}

void HTAppSwitcherHomePageCellView::_statusBarStyleOverridesDidChange()
{
    // The card carries no fake bar of its own, so its style always changes: the home screen's
    // rows make room for the bar's new height along the bar's default change.
    const auto parameters = std::make_shared<PWStatusBarStyleAnimationParameters>();
    if (auto icons = HTIconController::sharedInstanceIfExists())
        icons->updateNumberOfRowsWithDuration(parameters->duration());
}

void HTAppSwitcherHomePageCellView::_viewDidAnimatePresentation()
{
    // Taken once per card, on the devices that prefer pictures.
    if (homeSnapshot_ || !HTAppSwitcherController::shouldProvideHomeSnapshotIfPossible() || !homeScreenView_)
        return;
    auto screen = PWScreen::mainScreen();
    // Rendered while the home view is still opaque; it is made transparent only at the end. The
    // wallpaper is a separate view and doesn't enter the picture.
    auto bitmap = PWViewRenderImage(homeScreenView_, screen ? screen->scale() : 1);
    // A failed render leaves the live view showing, and with no picture stored the next
    // presentation tries again.
    if (!bitmap)
        return;
    auto picture = std::make_shared<PWImageView>(PWImage::imageWithBitmap(bitmap));
    auto ui = HTUIController::sharedInstanceIfExists();
    // Records how the window stood when the picture was taken, so layout can turn it if the card
    // later differs. Portrait is assumed without a window.
    const int orientation = ui && ui->window() ? ui->window()->interfaceOrientation() : 1;
    setHomeSnapshotInOrientation(picture, orientation);
    homeScreenView_->setAlpha(0);
}
