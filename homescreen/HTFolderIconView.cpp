/*
 * Puts a folder's behaviour on top of the general icon view by handing nearly all of it to the
 * folder image view. That image view is found again by a cast on each call, so a changed icon is
 * picked up without any cached pointer. Without one, queries answer with a fallback and commands
 * to it do nothing. A crossfade runs in three steps, prepare, fraction and cleanup, and the drop
 * glow is the same image view's background at a larger scale.
 */
#include "homescreen/HTFolderIconView.h"

#include "homescreen/HTFloatyFolderView.h"
#include "compositing/LYLayer.h"
#include "foundation/FNFormat.h"
#include "homescreen/icons/HTFolderIconBackgroundView.h"
#include "homescreen/icons/HTFolderIconImageView.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"

#include <stdexcept>

std::shared_ptr<HTFolderIcon> HTFolderIconView::folderIcon() const
{
    return std::dynamic_pointer_cast<HTFolderIcon>(icon());
}

std::shared_ptr<HTFolder> HTFolderIconView::folder() const
{
    auto icon = folderIcon();
    return icon ? icon->folder() : nullptr;
}

// Reaches the layer through the general image view, so this works whatever kind of image view is
// in place.
void HTFolderIconView::setShouldRasterizeImageView(bool flag)
{
    if (const std::shared_ptr<HTIconImageView>& imageView = iconImageView())
        imageView->layer()->setShouldRasterize(flag);
}

std::string HTFolderIconView::description() const
{
    return FNFormat("%@ Folder: %@", HTIconView::description(), folder());
}

void HTFolderIconView::_setIconAnimated(const std::shared_ptr<HTIcon>& icon, bool animated)
{
    // Null passes, since a view may show no icon. Any other kind of icon throws before the base
    // class is called, so the view keeps the icon it had.
    if (icon && !std::dynamic_pointer_cast<HTFolderIcon>(icon))
        throw std::invalid_argument("HTFolderIconView's icon must be an HTFolderIcon");
    HTIconView::_setIconAnimated(icon, animated);
    // A new image view takes the place over the wallpaper the view already knows.
    if (auto view = _folderIconImageView())
        view->setWallpaperRelativeCenter(wallpaperRelativeImageCenter());
}

void HTFolderIconView::_applyEditingStateAnimated(bool animated)
{
    // The base class goes first, then the mini grid is scrolled: to the first gap when editing,
    // back to the top of the first page when not.
    HTIconView::_applyEditingStateAnimated(animated);
    if (isEditing())
        scrollToFirstGapAnimated(animated);
    else
        scrollToTopOfFirstPageAnimated(animated);
}

std::shared_ptr<HTFolderIconImageView> HTFolderIconView::_folderIconImageView() const
{
    return std::dynamic_pointer_cast<HTFolderIconImageView>(iconImageView());
}

// Answer is deduced from the fallback, so callers write std::size_t{0}: a plain 0 would make it
// int and narrow the result. The template is defined only in this source file, so other files
// cannot instantiate it.
template <typename Answer, typename Question>
Answer HTFolderIconView::askImageView(Answer fallback, Question question) const
{
    const std::shared_ptr<HTFolderIconImageView> view = _folderIconImageView();
    return view ? question(*view) : fallback;
}

std::size_t HTFolderIconView::visibleMiniIconCount() const
{
    return askImageView(std::size_t{0}, [](HTFolderIconImageView& view) { return view.visibleMiniIconCount(); });
}

// Zero is both a real index and the answer without an image view, here and in the three index
// queries below. A caller that must tell them apart can check visibleMiniIconCount first.
std::size_t HTFolderIconView::visibleMiniIconListIndex() const
{
    return askImageView(std::size_t{0}, [](HTFolderIconImageView& view) { return view.visibleMiniIconListIndex(); });
}

std::size_t HTFolderIconView::firstVisibleMiniIconIndex() const
{
    return askImageView(std::size_t{0}, [](HTFolderIconImageView& view) { return view.firstVisibleMiniIconIndex(); });
}

std::size_t HTFolderIconView::centerVisibleMiniIconIndex() const
{
    return askImageView(std::size_t{0}, [](HTFolderIconImageView& view) { return view.centerVisibleMiniIconIndex(); });
}

std::size_t HTFolderIconView::lastVisibleMiniIconIndex() const
{
    return askImageView(std::size_t{0}, [](HTFolderIconImageView& view) { return view.lastVisibleMiniIconIndex(); });
}

FNRect HTFolderIconView::frameForMiniIconAtIndex(std::size_t index) const
{
    auto view = _folderIconImageView();
    // The image view answers in its own coordinates, so the rect is converted into this view's
    // space.
    return view ? convertRectFromView(view->frameForMiniIconAtIndex(index), view.get()) : FNRect{};
}

FNRect HTFolderIconView::visibleImageRelativeFrameForMiniIconAtIndex(std::size_t index) const
{
    auto view = _folderIconImageView();
    // Not converted, unlike frameForMiniIconAtIndex: the rect stays relative to the visible image,
    // so the two results must not be mixed.
    return view ? view->visibleImageRelativeFrameForMiniIconAtIndex(index) : FNRect{};
}

double HTFolderIconView::iconGridImageAlpha() const
{
    auto view = _folderIconImageView();
    // Falls back to 1, fully opaque, whereas the setter drops its value without an image view; a
    // value set then cannot be read back.
    return view ? view->iconGridImageAlpha() : 1;
}

void HTFolderIconView::setIconGridImageAlpha(double alpha)
{
    if (auto view = _folderIconImageView())
        view->setIconGridImageAlpha(alpha);
}

void HTFolderIconView::setBackgroundAndIconGridImageAlpha(double alpha)
{
    if (auto view = _folderIconImageView())
        view->setBackgroundAndIconGridImageAlpha(alpha);
}

void HTFolderIconView::prepareToCrossfadeWithFloatyFolderViewAllowFolderInteraction(
    const std::shared_ptr<HTFloatyFolderView>& floaty, bool allowFolderInteraction)
{
    // Jitter is turned off even without an image view, so each prepare needs a matching
    // cleanupAfterFloatyFolderCrossfade to turn it on again.
    setAllowsJitter(false);
    if (auto view = _folderIconImageView())
        view->prepareToCrossfadeWithFloatyFolderViewAllowFolderInteraction(floaty, allowFolderInteraction);
}

// At fraction 0 the icon's label and accessory are fully shown, at 1 they are gone; 0.25 leaves
// both at alpha 0.75. They change here because they are not part of the image view, which gets the
// fraction in single precision.
void HTFolderIconView::setFloatyFolderCrossfadeFraction(double fraction)
{
    if (auto view = _folderIconImageView())
        view->setFloatyFolderCrossfadeFraction(float(fraction));
    setIconAccessoryAlpha(1 - fraction);
    setIconLabelAlpha(1 - fraction);
}

void HTFolderIconView::cleanupAfterFloatyFolderCrossfade()
{
    setAllowsJitter(true);
    // Going back to 0 restores label and accessory to full alpha, and is done before the image
    // view's own cleanup.
    setFloatyFolderCrossfadeFraction(0);
    if (auto view = _folderIconImageView())
        view->cleanupAfterFloatyFolderCrossfade();
}

double HTFolderIconView::floatyFolderCrossfadeFraction() const
{
    auto view = _folderIconImageView();
    return view ? view->floatyFolderCrossfadeFraction() : 0;
}

std::shared_ptr<HTFloatyFolderView> HTFolderIconView::floatyFolderView() const
{
    auto view = _folderIconImageView();
    return view ? view->crossfadeFolderView() : nullptr;
}

bool HTFolderIconView::allowsFolderInteraction() const
{
    auto view = _folderIconImageView();
    return view && view->isUserInteractionEnabled();
}

void HTFolderIconView::scrollToTopOfPageAnimated(std::size_t page, bool animated)
{
    if (auto view = _folderIconImageView())
        view->scrollToTopOfPageAnimated(page, animated);
}

void HTFolderIconView::scrollToGapOrTopIfFullOfPageAnimated(std::size_t page, bool animated)
{
    if (auto view = _folderIconImageView())
        view->scrollToGapOrTopIfFullOfPageAnimated(page, animated);
}

void HTFolderIconView::scrollToTopOfFirstPageAnimated(bool animated)
{
    if (auto view = _folderIconImageView())
        view->scrollToTopOfFirstPageAnimated(animated);
}

void HTFolderIconView::scrollToFirstGapAnimated(bool animated)
{
    if (auto view = _folderIconImageView())
        view->scrollToFirstGapAnimated(animated);
}

std::shared_ptr<HTFolderIconBackgroundView> HTFolderIconView::dropGlow() const
{
    auto view = _folderIconImageView();
    return view ? view->backgroundView() : nullptr;
}

// Puts this view behind its siblings, so that the background, once grown, does not cover
// neighbouring icons. Neither showDropGlow nor removeDropGlow changes the order back.
void HTFolderIconView::prepareDropGlow()
{
    if (auto parent = superview())
        parent->sendSubviewToBack(std::static_pointer_cast<PWView>(shared_from_this()));
}

void HTFolderIconView::showDropGlow(bool show)
{
    if (auto view = _folderIconImageView())
        view->setBackgroundScale(show ? 1.2 : 1.0);
}

void HTFolderIconView::removeDropGlow()
{
    if (auto view = _folderIconImageView())
        view->setBackgroundScale(1.0);
}

void HTFolderIconView::setWallpaperRelativeImageCenter(FNPoint center)
{
    HTIconView::setWallpaperRelativeImageCenter(center);
    // Reads the centre back from the base class instead of passing the argument on, so the image
    // view gets the same value that _setIconAnimated gives a new one.
    if (auto view = _folderIconImageView())
        view->setWallpaperRelativeCenter(wallpaperRelativeImageCenter());
}

void HTFolderIconView::setSuppressesBlurryBackgroundChanges(bool flag)
{
    HTIconView::setSuppressesBlurryBackgroundChanges(flag);
    if (auto view = _folderIconImageView())
        view->setSuppressesBlurryBackgroundChanges(flag);
}
