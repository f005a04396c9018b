/*
 * Builds the extra icon views that stand in for one grid cell during a rotation, fades from the
 * old one to the new one and hands them back to the icon view map. The factory constructs the
 * container first and sets up its views afterwards. When the same non-folder icon stays in the
 * cell, both view pointers hold one view, and that equality tells the fade methods to leave it
 * alone. The owner hides the end view before the animation and runs the crossfade inside it.
 */
#include "homescreen/HTIconRotationContainer.h"

#include "homescreen/HTFolderIconView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"

HTIconRotationContainer::HTIconRotationContainer(const FNRect& frame, std::shared_ptr<HTIconViewMap> viewMap,
                                                 HTIconCoordinate coordinate, int location)
    : PWView(frame), coordinate_(coordinate), viewMap_(std::move(viewMap)), location_(location)
{
}

std::shared_ptr<HTIconRotationContainer>
HTIconRotationContainer::withFrame(const FNRect& frame, const std::shared_ptr<HTIcon>& startIcon,
                                   const std::shared_ptr<HTIcon>& endIcon, std::shared_ptr<HTIconViewMap> viewMap,
                                   HTIconCoordinate coordinate, int location)
{
    auto container = std::make_shared<HTIconRotationContainer>(frame, std::move(viewMap), coordinate, location);
    container->_setUpViews(startIcon, endIcon);
    return container;
}

void HTIconRotationContainer::_setUpViews(const std::shared_ptr<HTIcon>& startIcon, const std::shared_ptr<HTIcon>& endIcon)
{
    endView_ = _extraViewLike(endIcon);
    // The end view takes over the start icon's wallpaper centre, because the cell still stands
    // where the old icon was. Without a mapped start view the centre keeps its default.
    if (const auto mappedStart = viewMap_->mappedIconViewForIcon(startIcon))
        wallpaperRelativeImageCenter_ = mappedStart->wallpaperRelativeImageCenter();
    if (endView_) {
        endView_->setWallpaperRelativeImageCenter(wallpaperRelativeImageCenter_);
        addSubview(endView_);
    }
    // A folder's image shows pages of the grid, which may change with the rotation.
    if (startIcon != endIcon || std::dynamic_pointer_cast<HTFolderIconView>(endView_)) {
        startView_ = _extraViewLike(startIcon);
        if (startView_) {
            if (const auto mappedStart = viewMap_->mappedIconViewForIcon(startIcon))
                startView_->setWallpaperRelativeImageCenter(mappedStart->wallpaperRelativeImageCenter());
            addSubview(startView_);
        }
    } else {
        startView_ = endView_;
    }
}

HTIconRotationContainer::~HTIconRotationContainer() { recycleViews(); }

std::shared_ptr<HTIconView> HTIconRotationContainer::_extraViewLike(const std::shared_ptr<HTIcon>& icon) const
{
    std::shared_ptr<HTIconView> view = viewMap_->extraIconViewForIcon(icon);
    if (!view)
        return nullptr;
    view->setLocation(location_);
    // The extra view copies the editing state of the icon's mapped view without animation, so the
    // two match from the first frame.
    if (const auto mapped = viewMap_->mappedIconViewForIcon(icon))
        view->setIsEditingAnimated(mapped->isEditing(), false);
    view->layoutIfNeeded();
    return view;
}

std::shared_ptr<HTIcon> HTIconRotationContainer::endIcon() const { return endView_ ? endView_->icon() : nullptr; }

FNPoint HTIconRotationContainer::iconImageCenter() const
{
    const std::shared_ptr<HTIconView>& view = endView_ ? endView_ : startView_;
    const FNPoint center = view ? view->center() : FNPoint{};
    return {center.x + frame().origin.x, center.y + frame().origin.y};
}

void HTIconRotationContainer::setWallpaperRelativeImageCenter(FNPoint center)
{
    if (center == wallpaperRelativeImageCenter_)
        return;
    wallpaperRelativeImageCenter_ = center;
    if (endView_)
        endView_->setWallpaperRelativeImageCenter(center);
}

void HTIconRotationContainer::prepareToCrossfade()
{
    // A shared view stays visible: the crossfade returns early for it and would never bring its
    // alpha back.
    if (endView_ && endView_ != startView_)
        endView_->setAlpha(0);
}

void HTIconRotationContainer::crossfadeWithDuration(double duration)
{
    if (startView_ == endView_)
        return;
    // These alpha changes have no animation of their own; they take the timing of the block the
    // caller runs them in.
    if (endView_) {
        if (startView_)
            startView_->setAlpha(0);
        endView_->setAlpha(1);
        return;
    }
    // Nothing takes the cell: the old icon is gone by half-way.
    if (const std::shared_ptr<HTIconView> start = startView_)
        PWView::animateWithDurationAnimations(duration * 0.5, [start] { start->setAlpha(0); });
}

void HTIconRotationContainer::recycleViews()
{
    // A shared view goes back once, as the end view. Clearing both pointers afterwards makes a
    // second call, such as the destructor's after an explicit one, do nothing.
    if (startView_ && startView_ != endView_)
        viewMap_->recycleIconView(startView_);
    if (endView_)
        viewMap_->recycleIconView(endView_);
    startView_.reset();
    endView_.reset();
}
