/*
 * Hosts the view in a temporary window, renders it to an image, then takes both down again. The
 * synchronous and queued routes share one closure and differ only in when it runs.
 */
#include "wallpaper/HTViewSnapshotProvider.h"

#include "compositing/GXImage.h"
#include "compositing/LYTransaction.h"
#include "core/HTCommon.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTSnapshotWindow.h"

std::shared_ptr<GXImage> HTViewSnapshotProvider::snapshot()
{
    std::shared_ptr<GXImage> result;
    // Capturing result by reference works only because passing false runs the block before this
    // call returns.
    snapshotAsynchronouslyWithImageBlock(false, [&](const std::shared_ptr<GXImage>& image) { result = image; });
    return result;
}

void HTViewSnapshotProvider::snapshotAsynchronouslyWithImageBlock(bool asynchronously, ImageBlock block)
{
    // Here neither the image block nor the completion block runs, and snapshot() returns null.
    if (!block || !view_)
        return;
    auto window = std::make_shared<HTSnapshotWindow>();
    window->setFrame(HTMainScreenBoundsForInterfaceOrientation(1));
    window->setWindowLevel(PWWindowLevelNormal - 4);
    window->setHidden(false);
    window->addSubview(view_);
    // Owning copies keep the window and view alive until a queued render, even if the provider has
    // gone by then. The completion block is the one set at the time of the call.
    auto render = [window, view = view_, block, completion = completionBlock_] {
        view->layoutBelowIfNeeded();
        block(PWViewRenderImage(view, HTScreenScale() > 0 ? HTScreenScale() : 1));
        view->removeFromSuperview();
        window->setHidden(true);
        if (completion)
            completion();
    };
    if (asynchronously) {
        FNQueue::main()->async(render);
        return;
    }
    // The direct route has no later turn of the main queue to wait for, so pending layer changes
    // and drawing are pushed through first.
    LYTransaction::flush();
    PWWindow::_synchronizeDrawing();
    render();
}
