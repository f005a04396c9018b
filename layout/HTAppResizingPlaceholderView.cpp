#include "layout/HTAppResizingPlaceholderView.h"

#include "applications/HTApplication.h"
#include "compositing/LYLayer.h"
#include "compositing/LYTransaction.h"
#include "foundation/FNQueue.h"
#include "layout/HTAppBackdropViewSettings.h"
#include "layout/HTAppResizingBlurContainerView.h"
#include "layout/HTAppView.h"
#include "layout/HTSceneViewAppIconView.h"
#include "layout/PWView+HTAsynchronousSnapshot.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "wallpaper/HTWallpaperEffectView.h"

namespace {


// A plain view showing what the snapshot view shows, so the placeholder keeps the picture when
// the app view drops its snapshot.
std::shared_ptr<PWView> pictureOfView(const std::shared_ptr<PWView>& view)
{
    auto picture = std::make_shared<PWView>();
    if (!view)
        return picture;
    // Sharing the layer contents needs no drawing. A view whose layer has none is rendered into a
    // new image at the main screen's scale, or at 1.0 without a screen.
    if (view->layer()->contents()) {
        picture->layer()->setContents(view->layer()->contents());
    } else {
        const auto screen = PWScreen::mainScreen();
        picture->layer()->setContents(PWViewRenderImage(view, screen ? screen->scale() : 1.0));
    }
    return picture;
}

} // namespace

HTAppResizingPlaceholderView::HTAppResizingPlaceholderView(const FNRect& frame) : PWView(frame) {}

std::shared_ptr<HTAppResizingPlaceholderView> HTAppResizingPlaceholderView::withAppView(const std::shared_ptr<HTAppView>& appView)
{
    auto view = std::make_shared<HTAppResizingPlaceholderView>(appView ? appView->frame() : FNRect{});
    view->_buildWithAppView(appView);
    return view;
}

std::shared_ptr<HTAppResizingPlaceholderView> HTAppResizingPlaceholderView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<HTAppResizingPlaceholderView>(frame);
    view->_buildWithAppView(nullptr);
    return view;
}

void HTAppResizingPlaceholderView::_buildWithAppView(const std::shared_ptr<HTAppView>& appView)
{
    const FNRect all = bounds();
    blurContainerView_ = std::make_shared<HTAppResizingBlurContainerView>(all);
    const auto& application = appView ? appView->application() : nullptr;
    // Only a translucent application with a nonzero wallpaper style gets a wallpaper. It is added
    // first because later subviews lie above it.
    if (application && application->isTranslucent() && application->wallpaperStyle() != 0) {
        auto wallpaper = HTWallpaperEffectView::withWallpaperVariant(HTFWallpaperVariantHomeScreen);
        wallpaper->setFrame(all);
        wallpaper->setStyle(application->wallpaperStyle());
        blurContainerView_->addSubview(wallpaper);
        blurContainerView_->setWallpaperEffectView(wallpaper);
    }
    if (appView) {
        // A scene snapshot is copied into a new view, since adding the original here would take it
        // out of the app view. Without one the live snapshot view is used, and an empty view if
        // that is null too.
        auto picture = appView->sceneSnapshotView() ? pictureOfView(appView->sceneSnapshotView()) : appView->liveSnapshotView();
        if (!picture)
            picture = std::make_shared<PWView>();
        picture->setFrame(all);
        blurContainerView_->addSubview(picture);
        blurContainerView_->setAppSnapshotView(picture);
    }
    auto blur = std::make_shared<_PWBackdropView>(all, HTAppBackdropViewSettings::settingsWithDefaultValues());
    blurContainerView_->addSubview(blur);
    blurContainerView_->setBlurView(blur);
    addSubview(blurContainerView_);
}

void HTAppResizingPlaceholderView::setAppIconView(const std::shared_ptr<HTSceneViewAppIconView>& view)
{
    if (view == appIconView_)
        return;
    if (appIconView_)
        appIconView_->removeFromSuperview();
    appIconView_ = view;
    if (view) {
        view->setAlpha(1.0);
        addSubview(view);
    }
    setNeedsLayout();
}

void HTAppResizingPlaceholderView::generateBlurredAppSnapshotWithCompletionHandler(Completion completion)
{
    // Covers a finished picture and one still being made; in the second case the completion runs
    // before any flat picture exists.
    if (blurredAppSnapshotView_ || creatingBlur_) {
        if (completion)
            completion();
        return;
    }
    creatingBlur_ = true;
    // The callbacks hold the placeholder weakly, so a pending request does not keep a discarded
    // one alive. The completion is still called then.
    std::weak_ptr<HTAppResizingPlaceholderView> weak = std::static_pointer_cast<HTAppResizingPlaceholderView>(shared_from_this());
    LYTransaction::setCompletionBlock([weak, completion = std::move(completion)] {
        auto placeholder = weak.lock();
        if (!placeholder || !placeholder->blurContainerView_) {
            if (completion)
                completion();
            return;
        }
        PWView_ht_generateSnapshotViewAsynchronouslyOnQueueCompletionHandler(
            placeholder->blurContainerView_, FNQueue::global(), [weak, completion](std::shared_ptr<PWView> snapshot) {
                if (auto placeholder = weak.lock()) {
                    placeholder->blurredAppSnapshotView_ = snapshot;
                    // The flat picture goes below the icon, which it would otherwise cover.
                    if (placeholder->appIconView_)
                        placeholder->insertSubviewBelowSubview(snapshot, placeholder->appIconView_);
                    else
                        placeholder->addSubview(snapshot);
                    // The container leaves only after its replacement was inserted, so the live
                    // blur stays in the hierarchy until then.
                    if (placeholder->blurContainerView_)
                        placeholder->blurContainerView_->removeFromSuperview();
                    placeholder->blurContainerView_ = nullptr;
                    placeholder->creatingBlur_ = false;
                    placeholder->setNeedsLayout();
                }
                if (completion)
                    completion();
            });
    });
}

void HTAppResizingPlaceholderView::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect all = bounds();
    if (blurContainerView_)
        blurContainerView_->setFrame(all);
    if (blurredAppSnapshotView_)
        blurredAppSnapshotView_->setFrame(all);
    if (appIconView_) {
        const FNSize size = appIconView_->sizeThatFits(all.size);
        // Centres the icon at its fitted size: in bounds of 400 by 300 at the origin, a 100 by 80
        // icon lands at x 150, y 110.
        appIconView_->setFrame(FNRect::make(all.midX() - size.width / 2, all.midY() - size.height / 2, size.width, size.height));
    }
}
