/*
 * Renders a view into an image in a later main-queue block and delivers it on the caller's queue,
 * or on the main queue if none is given. The second function builds on the first and wraps the
 * image in a new view.
 */
#include "layout/PWView+HTAsynchronousSnapshot.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"

void PWView_ht_generateSnapshotAsynchronouslyOnQueueCompletionHandler(
    const std::shared_ptr<PWView>& view, const std::shared_ptr<FNQueue>& queue,
    std::function<void(std::shared_ptr<GXImage> image, double scale)> completion)
{
    const auto target = queue ? queue : FNQueue::main();
    // A missing or windowless view still gets its completion, asynchronously, with a null image
    // and scale 0.
    if (!view || !view->window()) {
        target->async([completion = std::move(completion)] { completion(nullptr, 0); });
        return;
    }
    const auto screen = PWScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1.0;
    // Held weakly, so a pending snapshot does not keep the view alive; if it goes first, the image
    // is null.
    std::weak_ptr<PWView> weak = view;
    FNQueue::main()->async([weak, scale, target, completion = std::move(completion)]() mutable {
        auto view = weak.lock();
        std::shared_ptr<GXImage> image = view ? PWViewRenderImage(view, scale) : nullptr;
        target->async([image, scale, completion = std::move(completion)] { completion(image, image ? scale : 0); });
    });
}

void PWView_ht_generateSnapshotViewAsynchronouslyOnQueueCompletionHandler(
    const std::shared_ptr<PWView>& view, const std::shared_ptr<FNQueue>& queue,
    std::function<void(std::shared_ptr<PWView> snapshot)> completion)
{
    const FNRect frame = view ? view->bounds() : FNRect{};
    PWView_ht_generateSnapshotAsynchronouslyOnQueueCompletionHandler(
        view, queue, [frame, completion = std::move(completion)](std::shared_ptr<GXImage> image, double) {
            // The completion runs on the main queue whatever queue was passed, and receives a view
            // even when the image is null.
            FNQueue::main()->async([frame, image, completion] {
                auto snapshot = std::make_shared<PWView>(frame);
                snapshot->layer()->setContents(image);
                completion(snapshot);
            });
        });
}
