#pragma once

#include "homescreen/icons/HTIconBlurryBackgroundView.h"
#include "homescreen/icons/HTIconImageView.h"
#include "iconmodel/HTFolderIcon.h"
#include "toolkit/PWImageView.h"

#include <cstddef>
#include <memory>
#include <vector>

class FNNotificationObservation;
class HTFloatyFolderView;
class HTFolderIconBackgroundView;
class HTIconGridImage;

// One page of a folder icon's mini grid: the page's grid image and the first grid row shown. The
// trailing element has no image and stands for a page that does not exist yet.
class _HTFolderPageElement : public FNObject {
public:
    std::shared_ptr<HTIconGridImage> gridImage;
    std::size_t visibleRow = 0;
    std::size_t pageIndex = 0;
    std::weak_ptr<HTFolderIcon> folderIcon;

    std::size_t firstVisibleMiniIconIndex() const;
    // The first row to show so that the folder's first free slot lies in the last visible row.
    std::size_t firstVisibleRowForGap() const;
};

// Shows the band of visible rows of one page element's grid image.
class _HTIconGridWrapperView : public PWImageView {
public:
    _HTIconGridWrapperView();
    const std::shared_ptr<_HTFolderPageElement>& element() const { return element_; }
    void setElement(const std::shared_ptr<_HTFolderPageElement>& element);
    void reposition();
    void positionAtRow(std::size_t row);

private:
    std::shared_ptr<_HTFolderPageElement> element_;
};

// The picture of a folder icon: a rounded wallpaper-coloured background with, in a clipping
// container, one page of mini icons. It has no picture of its own. Pages slide sideways and rows
// scroll by moving a container's bounds and a contents rect, never by redrawing; a grey plate
// replaces the background while increase contrast is on; while the folder opens or closes its
// background crossfades into the floating folder's plate, whose scaling view it carries. Main thread
// only.
class HTFolderIconImageView : public HTIconImageView,
                              public HTFolderIconObserver,
                              public HTIconBlurryBackgroundViewObserver {
public:
    HTFolderIconImageView();
    ~HTFolderIconImageView() override;

    // Rows of mini icons shown at once: 4 on a tablet, 3 elsewhere.
    static std::size_t visibleRows();

    std::shared_ptr<HTFolderIcon> folderIcon() const { return std::dynamic_pointer_cast<HTFolderIcon>(icon()); }

    // HTIconImageView
    void setIconLocationAnimated(const std::shared_ptr<HTIcon>& icon, int location, bool animated) override;
    void updateImageAnimated(bool animated) override;
    std::shared_ptr<PWImage> contentsImage() override { return nullptr; }
    std::shared_ptr<PWImage> snapshot() override { return nullptr; }
    std::shared_ptr<PWImage> darkeningOverlayImage() override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    // Scrolling of the mini grid.
    void scrollToTopOfFirstPageAnimated(bool animated) { scrollToTopOfPageAnimated(0, animated); }
    void scrollToTopOfPageAnimated(std::size_t page, bool animated);
    void scrollToFirstGapAnimated(bool animated);
    void scrollToGapOrTopIfFullOfPageAnimated(std::size_t page, bool animated);
    bool isAnimating() const { return animating_; }

    // Mini icons.
    std::size_t visibleMiniIconCount() const;
    std::size_t visibleMiniIconListIndex() const { return currentPageIndex_; }
    std::size_t firstVisibleMiniIconIndex() const;
    std::size_t centerVisibleMiniIconIndex() const { return firstVisibleMiniIconIndex() + 4; }
    std::size_t lastVisibleMiniIconIndex() const { return firstVisibleMiniIconIndex() + visibleMiniIconCount() - 1; }
    FNRect frameForMiniIconAtIndex(std::size_t index);
    FNRect frameForMiniIconAtIndexPath(const FNIndexPathRef& path);
    FNRect visibleImageRelativeFrameForMiniIconAtIndex(std::size_t index);

    // Alphas and background.
    double iconGridImageAlpha() const { return gridImageAlpha_; }
    void setIconGridImageAlpha(double alpha);
    void setBackgroundAndIconGridImageAlpha(double alpha);
    const std::shared_ptr<HTFolderIconBackgroundView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<PWView>& accessibilityBackgroundView() const { return accessibilityBackgroundView_; }
    double backgroundScale() const { return backgroundScale_; }
    void setBackgroundScale(double scale);
    void setWallpaperRelativeCenter(FNPoint center);
    void setSuppressesBlurryBackgroundChanges(bool flag);

    // Crossfade with the floating folder.
    void prepareToCrossfadeWithFloatyFolderViewAllowFolderInteraction(const std::shared_ptr<HTFloatyFolderView>& view,
                                                                      bool allowFolderInteraction);
    void setFloatyFolderCrossfadeFraction(float fraction);
    void cleanupAfterFloatyFolderCrossfade();
    double floatyFolderCrossfadeFraction() const { return crossfadeFraction_; }
    const std::shared_ptr<HTFloatyFolderView>& crossfadeFolderView() const { return crossfadeFolderView_; }
    // The floating folder's scaling view while it is lent to the crossfade.
    const std::shared_ptr<PWView>& crossfadeScalingView() const { return crossfadeScalingView_; }

    // What the mini grid shows now.
    const std::vector<std::shared_ptr<_HTFolderPageElement>>& pageElements() const { return pageElements_; }
    const std::shared_ptr<_HTIconGridWrapperView>& leftWrapperView() const { return leftWrapperView_; }
    const std::shared_ptr<_HTIconGridWrapperView>& rightWrapperView() const { return rightWrapperView_; }
    const std::shared_ptr<PWView>& pageGridContainer() const { return pageGridContainer_; }

    // HTFolderIconObserver
    void folderIconDidUpdateGridImageForListIndexForContainedIconImageUpdate(
        const std::shared_ptr<HTFolderIcon>& folderIcon, const std::shared_ptr<HTIconGridImage>& gridImage,
        std::size_t listIndex, const std::shared_ptr<HTIcon>& icon) override;
    // HTIconBlurryBackgroundViewObserver: nothing shows whether the background blurs.
    void blurryBackgroundViewDidChangeWhetherBlurring(HTIconBlurryBackgroundView&) override {}

protected:
    std::shared_ptr<PWImage> _generateSquareContentsImage() override { return nullptr; }

private:
    void _setPageElements(std::vector<std::shared_ptr<_HTFolderPageElement>> elements);
    void _setupGridViewsInDefaultConfiguration();
    void _showLeftMinigrid();
    void _showRightMinigrid();
    FNSize _interiorGridSizeClipRect() const;
    std::shared_ptr<_HTFolderPageElement> _elementAt(std::size_t index) const;
    // The page of the folder's first free slot, or not found.
    std::size_t _firstFreeSlotPage() const;
    void _scrollToPageAnimated(std::size_t page, std::size_t row, bool followLayoutDirection, bool animated);
    void _performScrolling(bool movingToLeft, bool movingToRight, std::size_t targetPage, std::size_t targetRow,
                           const std::shared_ptr<_HTFolderPageElement>& left,
                           const std::shared_ptr<_HTFolderPageElement>& right, bool animated);
    void _updateAccessibilityBackgroundContrast();
    void _installPartsIfNeeded();

    std::shared_ptr<HTFolderIconBackgroundView> backgroundView_;
    std::shared_ptr<PWView> accessibilityBackgroundView_;
    std::shared_ptr<PWView> pageGridContainer_;
    std::shared_ptr<_HTIconGridWrapperView> leftWrapperView_;
    std::shared_ptr<_HTIconGridWrapperView> rightWrapperView_;
    std::vector<std::shared_ptr<_HTFolderPageElement>> pageElements_;
    std::size_t currentPageIndex_ = 0;
    std::shared_ptr<HTFloatyFolderView> crossfadeFolderView_;
    std::shared_ptr<PWView> crossfadeScalingView_;
    bool animating_ = false;
    bool partsInstalled_ = false;
    double gridImageAlpha_ = 1;
    double backgroundScale_ = 1;
    float crossfadeFraction_ = 0;
    std::weak_ptr<HTFolderIcon> observedFolderIcon_;
    std::shared_ptr<FNNotificationObservation> contrastObservation_;
};
