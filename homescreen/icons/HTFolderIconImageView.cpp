/*
 * Shows a folder icon's pages as small grids that slide inside a clipping container. Each rebuild
 * makes one element per grid image plus a blank one, and at rest the left wrapper shows the
 * current page. A slide loads the two pages into the wrappers, moves the container's bounds from
 * one wrapper to the other, then rebuilds so that the new page sits on the left again. The current
 * page index and each element's visible row carry the scroll position across rebuilds. The views
 * are attached on the first layout or icon change, when a shared pointer to this view exists.
 */
#include "homescreen/icons/HTFolderIconImageView.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "homescreen/HTFloatyFolderView.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTIconGridImage.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/icons/HTFolderIconBackgroundView.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFolderIconImageScrollDuration = 0.4;

// Rounds to the nearest whole pixel: at scale 2, 10.3 is 20.6 pixels, rounded to 21, which gives
// 10.5.
double folderIconImageRoundToPixels(double value)
{
    const double scale = HTScreenScaleOrOne();
    return std::round(value * scale) / scale;
}

} // namespace

// Page elements.

std::size_t _HTFolderPageElement::firstVisibleMiniIconIndex() const
{
    // With three columns, a visible row of 2 makes 6 the first index. An element without a grid
    // image has nothing to skip.
    return gridImage ? visibleRow * HTIconGridImage::numberOfColumns() : 0;
}

std::size_t _HTFolderPageElement::firstVisibleRowForGap() const
{
    auto icon = folderIcon.lock();
    if (!icon || !gridImage)
        return 0;
    // This is the first free slot of the whole folder, not of this element's page, so the answer
    // has meaning only for the page that holds the slot. The scroll methods check that before they
    // ask.
    const FNIndexPathRef slot = icon->folder()->indexPathForFirstFreeSlotAvoidingFirstList(false);
    const std::size_t iconIndex = slot ? HTIconIndexPathIconIndex(slot) : kHTIconIndexNotFound;
    const std::size_t cell = icon->gridCellIndexForIconIndex(iconIndex);
    const std::size_t columns = HTIconGridImage::numberOfColumns();
    std::size_t row = columns == 0 ? 0 : cell / columns;
    // A cell past the end of the grid counts as lying in the last row.
    row = std::min(row, gridImage->numberOfRows() - 1);
    const std::size_t visible = HTFolderIconImageView::visibleRows();
    // The gap's row goes to the bottom of the window, and no further down than needed. With three
    // visible rows, row 4 gives 4 - 2 = 2, showing rows 2 to 4, while row 1 gives 0.
    return row < visible ? 0 : row - (visible - 1);
}

// Wrapper views.

_HTIconGridWrapperView::_HTIconGridWrapperView()
{
    setUserInteractionEnabled(false);
}

// Elements are compared by pointer, so a new grid image inside the same element goes unnoticed. To
// show one, the caller has to set null first and then the element again.
void _HTIconGridWrapperView::setElement(const std::shared_ptr<_HTFolderPageElement>& element)
{
    if (element == element_)
        return;
    element_ = element;
    setImage(element_ && element_->gridImage ? element_->gridImage->image() : nullptr);
    reposition();
}

// The wrapper holds the picture of the whole page and shows a window of it through the layer's
// contents rectangle, so scrolling by rows needs no redrawing.
void _HTIconGridWrapperView::reposition()
{
    if (!element_)
        return;
    const std::shared_ptr<HTIconGridImage>& grid = element_->gridImage;
    // An element without a grid is measured as a single cell, which keeps the sizes below defined.
    const std::size_t cells = grid ? grid->numberOfCells() : 1;
    const double height = HTIconGridImage::sizeForNumberOfRows(HTIconGridImage::numberOfRowsForNumberOfCells(cells)).height;
    const double top = HTIconGridImage::rectAtIndexMaxCount(element_->firstVisibleMiniIconIndex(), cells).minY();
    const double visible = HTIconGridImage::sizeForNumberOfRows(HTFolderIconImageView::visibleRows()).height;
    // The contents rectangle is in fractions of the picture. A page 60 high, with its first
    // visible row at 15 and a window of 45, gives y = 0.25 and h = 0.75. A page shorter than the
    // window is clamped to its full height.
    const double y = height > 0 ? std::clamp(top / height, 0.0, 1.0) : 0;
    const double h = height > 0 ? std::clamp(visible / height, 0.0, 1.0) : 1;
    layer()->setContentsRect(FNRect::make(0, y, 1, h));
}

void _HTIconGridWrapperView::positionAtRow(std::size_t row)
{
    // The row is stored in the element, not in the wrapper, so it outlives the wrapper's use of
    // that element and the next rebuild can copy it.
    if (element_)
        element_->visibleRow = row;
    reposition();
}

// The image view.

std::size_t HTFolderIconImageView::visibleRows()
{
    // The container's clip size, the gap scrolling and the mini icon count all depend on this
    // number.
    return HTIconListDeviceFacts::current().isTabletClass() ? 4 : 3;
}

HTFolderIconImageView::HTFolderIconImageView()
{
    backgroundView_ = HTFolderIconBackgroundView::withDefaultSize();
    backgroundView_->setUserInteractionEnabled(false);
    pageGridContainer_ = std::make_shared<PWView>();
    pageGridContainer_->setClipsToBounds(true);
    pageGridContainer_->setUserInteractionEnabled(false);
    leftWrapperView_ = std::make_shared<_HTIconGridWrapperView>();
    rightWrapperView_ = std::make_shared<_HTIconGridWrapperView>();
}

HTFolderIconImageView::~HTFolderIconImageView()
{
    // The observer is removed by raw pointer, since no shared pointer to this object can be had
    // during destruction.
    if (auto icon = observedFolderIcon_.lock())
        icon->removeFolderIconObserver(this);
    backgroundView_->setObserver(nullptr);
}

void HTFolderIconImageView::_installPartsIfNeeded()
{
    // Views join their superview once this view is shared.
    if (partsInstalled_)
        return;
    // Without a shared owner the method returns with the flag still false, so a later call tries
    // again.
    auto self = std::static_pointer_cast<HTFolderIconImageView>(weak_from_this().lock());
    if (!self)
        return;
    // The flag has to be set before the contrast update at the end, which does not make the grey
    // plate while the parts are missing.
    partsInstalled_ = true;
    // The plate lies at the bottom with the pages above it. The grey plate and an opening folder's
    // view are later inserted between the two.
    insertSubviewAtIndex(backgroundView_, 0);
    insertSubviewAboveSubview(pageGridContainer_, backgroundView_);
    pageGridContainer_->addSubview(leftWrapperView_);
    pageGridContainer_->addSubview(rightWrapperView_);
    backgroundView_->setObserver(self);
    // This view owns the observation, so a strong capture in its block would keep the view alive
    // for good.
    std::weak_ptr<HTFolderIconImageView> weakSelf = self;
    contrastObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification, nullptr, nullptr, [weakSelf](const auto&) {
            if (auto strong = weakSelf.lock())
                strong->_updateAccessibilityBackgroundContrast();
        });
    _updateAccessibilityBackgroundContrast();
}

void HTFolderIconImageView::setIconLocationAnimated(const std::shared_ptr<HTIcon>& icon, int location, bool animated)
{
    _installPartsIfNeeded();
    // An icon that is not a folder, or null, becomes null here, which ends the observation of the
    // previous folder.
    auto folderIcon = std::dynamic_pointer_cast<HTFolderIcon>(icon);
    auto previous = observedFolderIcon_.lock();
    // Setting the same folder again leaves its registration alone, so the view is not added as an
    // observer twice.
    if (previous != folderIcon) {
        if (previous)
            previous->removeFolderIconObserver(this);
        if (folderIcon)
            folderIcon->addFolderIconObserver(std::static_pointer_cast<HTFolderIconImageView>(shared_from_this()));
        observedFolderIcon_ = folderIcon;
    }
    HTIconImageView::setIconLocationAnimated(icon, location, animated);
    // Where the icon sits (dock or not) picks the plate's grey; it settles once the icon view has
    // taken its place.
    std::weak_ptr<HTFolderIconImageView> weakSelf = std::static_pointer_cast<HTFolderIconImageView>(shared_from_this());
    FNQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock())
            self->_updateAccessibilityBackgroundContrast();
    });
}

void HTFolderIconImageView::updateImageAnimated(bool)
{
    // The pages are drawn by the wrappers, so this view's own layer must hold no picture beneath
    // them.
    layer()->setContents(nullptr);
    std::vector<std::shared_ptr<_HTFolderPageElement>> elements;
    auto icon = folderIcon();
    if (icon) {
        const std::vector<std::shared_ptr<HTIconGridImage>>& grids = icon->gridImages();
        for (std::size_t index = 0; index < grids.size(); ++index) {
            auto element = std::make_shared<_HTFolderPageElement>();
            element->gridImage = grids[index];
            element->folderIcon = icon;
            element->pageIndex = index;
            // The row is carried over by page index, so a rebuild does not throw a scrolled page
            // back to its top. Pages that are new start at row 0.
            element->visibleRow = index < pageElements_.size() ? pageElements_[index]->visibleRow : 0;
            elements.push_back(std::move(element));
        }
    }
    // The trailing element has no grid image and makes one blank page past the last a valid
    // target: two grids give pages 0 and 1 and the blank page 2.
    elements.push_back(std::make_shared<_HTFolderPageElement>());
    _setPageElements(std::move(elements));
}

void HTFolderIconImageView::_setPageElements(std::vector<std::shared_ptr<_HTFolderPageElement>> elements)
{
    // This compares pointers, so newly built elements count as a change even when they show the
    // same pages.
    if (elements == pageElements_)
        return;
    pageElements_ = std::move(elements);
    _setupGridViewsInDefaultConfiguration();
    setNeedsLayout();
}

void HTFolderIconImageView::_setupGridViewsInDefaultConfiguration()
{
    // After pages have gone, the index falls back to the last element: index 4 with three elements
    // becomes 2. The empty case is separate because size() - 1 would wrap around.
    currentPageIndex_ = pageElements_.empty() ? 0 : std::min(currentPageIndex_, pageElements_.size() - 1);
    leftWrapperView_->setElement(_elementAt(currentPageIndex_));
    // At rest only the left wrapper holds a page; the right one is filled for a slide.
    rightWrapperView_->setElement(nullptr);
    _showLeftMinigrid();
}

std::shared_ptr<_HTFolderPageElement> HTFolderIconImageView::_elementAt(std::size_t index) const
{
    return index < pageElements_.size() ? pageElements_[index] : nullptr;
}

FNSize HTFolderIconImageView::_interiorGridSizeClipRect() const
{
    return HTIconGridImage::sizeForNumberOfRows(visibleRows());
}

void HTFolderIconImageView::layoutSubviews()
{
    _installPartsIfNeeded();
    HTIconImageView::layoutSubviews();
    const FNPoint middle{bounds().midX(), bounds().midY()};
    // The plates and the folder's view are placed by their centre, because they can carry a scale
    // transform, under which setting a frame would not give the intended size.
    backgroundView_->setCenter(middle);
    if (accessibilityBackgroundView_)
        accessibilityBackgroundView_->setCenter(middle);
    if (crossfadeScalingView_)
        crossfadeScalingView_->setCenter(middle);
    const FNSize clip = _interiorGridSizeClipRect();
    const FNSize spacing = HTIconGridImage::cellSpacing();
    leftWrapperView_->setFrame(FNRect{{0, 0}, clip});
    // The right wrapper starts past the left one with two cell spacings between them: a clip width
    // of 45 and a spacing of 3 put it at 51. The slide covers this same distance.
    rightWrapperView_->setFrame(FNRect::make(clip.width + 2 * spacing.width, 0, clip.width, clip.height));
    // The container is centred and then moved to whole pixels, which keeps the small pictures
    // sharp.
    const FNRect container = FNRect::make(folderIconImageRoundToPixels(middle.x - clip.width / 2),
                                          folderIconImageRoundToPixels(middle.y - clip.height / 2), clip.width, clip.height);
    // Only the frame's origin and size move: the container's bounds say which wrapper shows.
    const FNRect shown = pageGridContainer_->bounds();
    pageGridContainer_->setFrame(container);
    pageGridContainer_->setBounds(FNRect{shown.origin, clip});
}

// The pages are switched by moving the container's bounds origin, as in a scroll view; the
// wrappers themselves stay where they are.
void HTFolderIconImageView::_showLeftMinigrid()
{
    const FNRect frame = leftWrapperView_->frame();
    pageGridContainer_->setBounds(FNRect::make(frame.minX(), 0, frame.size.width, frame.size.height));
}

void HTFolderIconImageView::_showRightMinigrid()
{
    const FNRect frame = rightWrapperView_->frame();
    pageGridContainer_->setBounds(FNRect::make(frame.minX(), 0, frame.size.width, frame.size.height));
}

// Scrolling.

std::size_t HTFolderIconImageView::_firstFreeSlotPage() const
{
    auto icon = folderIcon();
    const FNIndexPathRef slot = icon ? icon->folder()->indexPathForFirstFreeSlotAvoidingFirstList(false) : nullptr;
    // A folder with no free slot reports not-found, which the callers treat as no gap.
    return slot ? HTIconIndexPathListIndex(slot) : kHTIconIndexNotFound;
}

void HTFolderIconImageView::scrollToTopOfPageAnimated(std::size_t page, bool animated)
{
    // Pages past the trailing element do not exist.
    if (page >= pageElements_.size())
        return;
    // Already there, so the rebuild that even an unanimated scroll ends with is avoided.
    if (page == currentPageIndex_ && pageElements_[currentPageIndex_]->visibleRow == 0)
        return;
    _scrollToPageAnimated(page, 0, true, animated);
}

void HTFolderIconImageView::scrollToFirstGapAnimated(bool animated)
{
    // A folder without a gap stays where it is, unlike in scrollToGapOrTopIfFullOfPageAnimated,
    // which goes to the top of a page without one.
    const std::size_t page = _firstFreeSlotPage();
    if (pageElements_.empty() || page == kHTIconIndexNotFound || page >= pageElements_.size())
        return;
    const std::size_t row = pageElements_[page]->firstVisibleRowForGap();
    if (page == currentPageIndex_ && pageElements_[page]->visibleRow == row)
        return;
    _scrollToPageAnimated(page, row, true, animated);
}

void HTFolderIconImageView::scrollToGapOrTopIfFullOfPageAnimated(std::size_t page, bool animated)
{
    if (pageElements_.empty() || page >= pageElements_.size())
        return;
    const std::size_t row = page == _firstFreeSlotPage() ? pageElements_[page]->firstVisibleRowForGap() : 0;
    if (page == currentPageIndex_ && pageElements_[page]->visibleRow == row)
        return;
    // The layout direction is left out here, so an earlier page comes in from the left even in
    // right-to-left layouts.
    _scrollToPageAnimated(page, row, false, animated);
}

void HTFolderIconImageView::_scrollToPageAnimated(std::size_t target, std::size_t row, bool followLayoutDirection,
                                                   bool animated)
{
    const std::size_t current = currentPageIndex_;
    auto targetElement = _elementAt(target);
    auto currentElement = _elementAt(current);
    // On the same page only the rows move, so the page stays in the left wrapper and the right one
    // is emptied.
    if (target == current) {
        _performScrolling(false, false, target, row, currentElement, nullptr, animated);
        return;
    }
    // Left to right, the earlier page lies on the left; mirrored layouts swap the sides.
    const bool earlier = target < current;
    const bool mirrored = followLayoutDirection && PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    // The side flips when exactly one of the two holds. Going from page 2 to page 1 brings the
    // target in from the left; with a mirrored layout it comes from the right.
    const bool targetOnLeft = earlier != mirrored;
    if (targetOnLeft)
        _performScrolling(true, false, target, row, targetElement, currentElement, animated);
    else
        _performScrolling(false, true, target, row, currentElement, targetElement, animated);
}

void HTFolderIconImageView::_performScrolling(bool movingToLeft, bool movingToRight, std::size_t targetPage,
                                              std::size_t targetRow, const std::shared_ptr<_HTFolderPageElement>& left,
                                              const std::shared_ptr<_HTFolderPageElement>& right, bool animated)
{
    leftWrapperView_->setElement(left);
    rightWrapperView_->setElement(right);
    // The container is first put on the wrapper that now holds the current page, and the target
    // page gets its row before the movement starts. Only the sideways slide is then animated.
    if (movingToRight) {
        _showLeftMinigrid();
        rightWrapperView_->positionAtRow(targetRow);
    } else if (movingToLeft) {
        _showRightMinigrid();
        leftWrapperView_->positionAtRow(targetRow);
    }
    const double duration = animated ? kFolderIconImageScrollDuration : 0;
    bool animates = false;
    std::weak_ptr<HTFolderIconImageView> weakSelf = std::static_pointer_cast<HTFolderIconImageView>(shared_from_this());
    auto finish = [weakSelf](bool finished) {
        auto self = weakSelf.lock();
        // A cut-short slide leaves the elements until the next rebuild.
        if (!self || !finished)
            return;
        // The rebuild moves the page reached into the left wrapper and the container back to it.
        // Both show the same page at the same row, so the swap is not seen.
        self->updateImageAnimated(false);
        self->animating_ = false;
    };
    if (movingToLeft || movingToRight) {
        animates = animated;
        if (animated) {
            animating_ = true;
            PWView::animateWithDurationDelayOptionsAnimationsCompletion(
                duration, 0, PWViewAnimationOptionAllowUserInteraction,
                [&] { movingToRight ? _showRightMinigrid() : _showLeftMinigrid(); }, finish);
        } else {
            movingToRight ? _showRightMinigrid() : _showLeftMinigrid();
        }
    } else {
        auto element = _elementAt(currentPageIndex_);
        // A request for the row already shown starts no animation and goes straight to the rebuild
        // below.
        if (element && element->visibleRow != targetRow) {
            animates = animated;
            if (animated) {
                animating_ = true;
                PWView::animateWithDurationDelayOptionsAnimationsCompletion(
                    duration, 0, PWViewAnimationOptionAllowUserInteraction,
                    [&] { leftWrapperView_->positionAtRow(targetRow); }, finish);
            } else {
                leftWrapperView_->positionAtRow(targetRow);
            }
        }
    }
    // The index changes at once, not when the slide ends, so questions asked during the slide are
    // answered for the target page. The rebuild below also needs it to pick the page for the left
    // wrapper.
    currentPageIndex_ = targetPage;
    // Without an animation no completion block runs, so the return to the resting arrangement
    // happens here.
    if (!animates)
        updateImageAnimated(false);
}

// Mini icons.

std::size_t HTFolderIconImageView::visibleMiniIconCount() const
{
    return HTIconGridImage::numberOfColumns() * visibleRows();
}

std::size_t HTFolderIconImageView::firstVisibleMiniIconIndex() const
{
    auto element = _elementAt(currentPageIndex_);
    return element ? element->firstVisibleMiniIconIndex() : 0;
}

FNRect HTFolderIconImageView::frameForMiniIconAtIndexPath(const FNIndexPathRef& path)
{
    // Pending layout is done first, because the conversion at the end depends on the wrapper's and
    // the container's current places.
    layoutIfNeeded();
    const std::size_t list = path ? HTIconIndexPathListIndex(path) : kHTIconIndexNotFound;
    // A list index without an element gives an empty rectangle.
    if (list >= pageElements_.size())
        return FNRect{};
    const std::shared_ptr<_HTFolderPageElement>& element = pageElements_[list];
    auto icon = folderIcon();
    // The blank page has no grid to ask, so its cells are placed as on a page of the greatest
    // size.
    const std::size_t cells = element->gridImage ? element->gridImage->numberOfCells()
                                                 : (icon ? HTFolderIcon::_maxIconsInGridImage() : 1);
    const std::size_t first = firstVisibleMiniIconIndex();
    const std::size_t iconIndex = HTIconIndexPathIconIndex(path);
    const std::size_t cell = icon ? icon->gridCellIndexForIconIndex(iconIndex) : iconIndex;
    FNRect rect = HTIconGridImage::rectAtIndexMaxCount(cell, cells);
    // The rectangle is measured from the top of the page, so the part scrolled away is taken off.
    // With rows 15 apart, a cell in row 3 and row 1 shown first, y is 45 - 15 = 30.
    rect.origin.y -= HTIconGridImage::rectAtIndexMaxCount(first, cells).minY();
    return convertRectFromView(rect, leftWrapperView_.get());
}

FNRect HTFolderIconImageView::frameForMiniIconAtIndex(std::size_t index)
{
    // The index counts icons on the current page, which during a slide is already the target.
    return frameForMiniIconAtIndexPath(HTIconIndex::indexPathWithIconIndexListIndex(index, currentPageIndex_));
}

FNRect HTFolderIconImageView::visibleImageRelativeFrameForMiniIconAtIndex(std::size_t index)
{
    FNRect frame = frameForMiniIconAtIndex(index);
    // Shifts the frame from this view's coordinates to those of the visible image: x = 20 with a
    // visible origin of 5 gives 15.
    const FNPoint origin = visibleBounds().origin;
    frame.origin.x -= origin.x;
    frame.origin.y -= origin.y;
    return frame;
}

// Alphas and background.

void HTFolderIconImageView::setIconGridImageAlpha(double alpha)
{
    gridImageAlpha_ = alpha;
    // Both wrappers get the same alpha, so a page sliding in matches the one sliding out.
    leftWrapperView_->setAlpha(alpha);
    rightWrapperView_->setAlpha(alpha);
}

void HTFolderIconImageView::setBackgroundAndIconGridImageAlpha(double alpha)
{
    backgroundView_->setAlpha(alpha);
    setIconGridImageAlpha(alpha);
}

void HTFolderIconImageView::setBackgroundScale(double scale)
{
    backgroundScale_ = scale;
    const FNAffineTransform transform = FNAffineTransform::scale(scale, scale);
    // Layout on geometry changes is off only while the transforms are set. It has to be switched
    // on again before leaving, or later size changes would go without layout.
    layer()->setNeedsLayoutOnGeometryChange(false);
    backgroundView_->setTransform(transform);
    if (accessibilityBackgroundView_)
        accessibilityBackgroundView_->setTransform(transform);
    layer()->setNeedsLayoutOnGeometryChange(true);
}

void HTFolderIconImageView::setWallpaperRelativeCenter(FNPoint center)
{
    backgroundView_->setWallpaperRelativeCenter(center);
}

void HTFolderIconImageView::setSuppressesBlurryBackgroundChanges(bool flag)
{
    backgroundView_->setSuppressesExternalUpdates(flag);
}

// Runs after installation, on each change of the setting and once the icon has settled in its
// place. The grey plate is made only if absent, while its colour is chosen again on every run with
// the setting on.
void HTFolderIconImageView::_updateAccessibilityBackgroundContrast()
{
    if (!PWAccessibilityIsEnhanceBackgroundContrastEnabled()) {
        if (accessibilityBackgroundView_) {
            accessibilityBackgroundView_->removeFromSuperview();
            accessibilityBackgroundView_.reset();
        }
        backgroundView_->setHidden(false);
        return;
    }
    // Until the plate is in the tree there is nothing to insert the grey one above; the
    // installation calls this method again at its end.
    if (!partsInstalled_)
        return;
    if (!accessibilityBackgroundView_) {
        accessibilityBackgroundView_ = std::make_shared<PWView>(backgroundView_->frame());
        accessibilityBackgroundView_->layer()->setCornerRadius(HTIconImageView::cornerRadius());
        accessibilityBackgroundView_->layer()->setMasksToBounds(true);
        accessibilityBackgroundView_->setClipsToBounds(true);
        accessibilityBackgroundView_->setUserInteractionEnabled(false);
        accessibilityBackgroundView_->setTransform(backgroundView_->transform());
        insertSubviewAboveSubview(accessibilityBackgroundView_, backgroundView_);
    }
    // The blurred plate is hidden, not removed, because it still marks the place above which other
    // views are inserted, and it is shown again when the setting goes off.
    backgroundView_->setHidden(true);
    // The home screen's view of the icon says whether it stands in the dock, wherever this view
    // is (a copy carried by a finger or a zoom takes the dock's grey too).
    const auto controller = HTIconController::sharedInstanceIfExists();
    const auto& map = controller ? controller->homescreenIconViewMap() : nullptr;
    const std::shared_ptr<HTIconView> shown = map && icon() ? map->mappedIconViewForIcon(icon()) : nullptr;
    // With no controller, no icon or no mapped view, the plate takes the system grey used outside
    // the dock.
    accessibilityBackgroundView_->setBackgroundColor(
        shown && shown->location() == HTIconLocationDock ? PWColor::colorWithRedGreenBlueAlpha(169 / 255.0, 169 / 255.0, 174 / 255.0, 1)
                                                         : PWColor::systemGrayColor());
}

std::shared_ptr<PWImage> HTFolderIconImageView::darkeningOverlayImage()
{
    // Drawn once on first use and then shared, so its scale is the one the screen had at that
    // moment.
    static FNProcessWide<PWImage> overlay([] {
        const FNSize size = HTIconImageSizeForFormat(kHTIconImageFormatHomeScreen);
        const double scale = HTScreenScaleOrOne();
        GXContext context(size, scale);
        // Black fully, then three quarters over it: an opaque icon-shaped plate.
        context.fillRoundedRect(HTIconImageVisibleBoundsForFormat(kHTIconImageFormatHomeScreen),
                                HTIconImageView::cornerRadius(), GXColor{0, 0, 0, 1});
        return PWImage::imageWithBitmap(context.image());
    });
    return overlay.get();
}

// Crossfade.

void HTFolderIconImageView::prepareToCrossfadeWithFloatyFolderViewAllowFolderInteraction(
    const std::shared_ptr<HTFloatyFolderView>& view, bool allowFolderInteraction)
{
    // The folder's view is inserted above the plate, so the plate has to be in the tree by now.
    _installPartsIfNeeded();
    animating_ = true;
    setUserInteractionEnabled(allowFolderInteraction);
    crossfadeFolderView_ = view;
    if (view) {
        // The open folder's pages and plate ride inside the icon, shrunk to its picture, so the
        // zoom that grows the icon to the folder's size shows them at their own size at its end.
        crossfadeScalingView_ = view->borrowScalingView();
        // This puts it above whichever plate is showing and below the container with the small
        // pages.
        insertSubviewAboveSubview(crossfadeScalingView_,
                                  accessibilityBackgroundView_ ? accessibilityBackgroundView_ : backgroundView_);
        const FNRect visible = visibleBounds();
        const FNSize size = crossfadeScalingView_->bounds().size;
        // Each axis is scaled on its own: a visible image 60 wide and a folder view 300 wide give
        // 0.2. A side of zero length keeps the scale 1, which avoids dividing by it.
        crossfadeScalingView_->setTransform(FNAffineTransform::scale(size.width > 0 ? visible.size.width / size.width : 1,
                                                                     size.height > 0 ? visible.size.height / size.height : 1));
    }
    // The fade starts with the icon's plate fully shown and the folder's background clear. Layout
    // then runs at once, so the borrowed view is centred before any zoom begins.
    setFloatyFolderCrossfadeFraction(0);
    setNeedsLayout();
    layoutIfNeeded();
}

void HTFolderIconImageView::setFloatyFolderCrossfadeFraction(float fraction)
{
    crossfadeFraction_ = fraction;
    backgroundView_->setAlpha(1 - fraction);
    setOverlayAlpha(1 - fraction);
    if (crossfadeFolderView_)
        crossfadeFolderView_->setBackgroundAlpha(fraction);
}

void HTFolderIconImageView::cleanupAfterFloatyFolderCrossfade()
{
    animating_ = false;
    setUserInteractionEnabled(false);
    backgroundView_->setAlpha(1);
    setOverlayAlpha(1);
    crossfadeFraction_ = 0;
    // The shrinking transform has to be undone before the view is handed back, or the open folder
    // would show its pages at icon size.
    if (crossfadeScalingView_)
        crossfadeScalingView_->setTransform(FNAffineTransform::identity());
    if (crossfadeFolderView_) {
        crossfadeFolderView_->setBackgroundAlpha(1);
        if (crossfadeScalingView_)
            crossfadeFolderView_->returnScalingView();
    }
    // Both pointers are dropped at the end, so a second call finds no folder and only sets the
    // resting values again.
    crossfadeScalingView_.reset();
    crossfadeFolderView_.reset();
}

// Grid updates.

void HTFolderIconImageView::folderIconDidUpdateGridImageForListIndexForContainedIconImageUpdate(
    const std::shared_ptr<HTFolderIcon>& icon, const std::shared_ptr<HTIconGridImage>& gridImage, std::size_t listIndex,
    const std::shared_ptr<HTIcon>& containedIcon)
{
    auto element = _elementAt(listIndex);
    if (!element || !icon)
        return;
    // A given grid image replaces the page's picture. With none given, the contained icon's cell
    // is patched into the present picture, and if that is not possible either, the picture stays.
    std::shared_ptr<HTIconGridImage> image = gridImage;
    if (!image && element->gridImage && containedIcon) {
        // The contained icon's place on the page the element shows, whichever page that is.
        const FNIndexPathRef path = icon->folder()->indexPathForIcon(containedIcon);
        // An icon that is no longer on this page gets the not-found index, so its picture is not
        // drawn into a cell that now belongs to another icon.
        const std::size_t iconIndex =
            path && HTIconIndexPathListIndex(path) == listIndex ? HTIconIndexPathIconIndex(path) : kHTIconIndexNotFound;
        const std::size_t cell = icon->gridCellIndexForIconIndex(iconIndex);
        image = element->gridImage;
        // Only a cell inside the grid is patched, and the block supplies a picture for that cell
        // alone.
        if (cell < element->gridImage->numberOfCells())
            image = element->gridImage->gridImageByPatchingWithCellImageProviderBlock(
                [&](std::size_t index) { return index == cell ? containedIcon->gridCellImage() : nullptr; });
    }
    if (!image)
        image = element->gridImage;
    element->gridImage = image;
    // Other pages need only the new image in their element; a wrapper picks it up when they are
    // scrolled to.
    if (listIndex == currentPageIndex_) {
        // The wrapper shows its element's image: set anew so the changed image shows.
        leftWrapperView_->setElement(nullptr);
        leftWrapperView_->setElement(element);
    }
}

// Reuse.

void HTFolderIconImageView::prepareForReuse()
{
    layer()->setShouldRasterize(false);
    // The scroll is done without animation, so no completion of its own is left to run after the
    // view has been handed to another icon.
    scrollToTopOfFirstPageAnimated(false);
    setBackgroundAndIconGridImageAlpha(1);
    setBackgroundScale(1);
    // Rebuilds copy visible rows from the old elements, so clearing them keeps the next icon from
    // inheriting this one's scroll position. The setup that follows resets the page index to 0 and
    // empties both wrappers.
    pageElements_.clear();
    _setupGridViewsInDefaultConfiguration();
    HTIconImageView::prepareForReuse();
}
