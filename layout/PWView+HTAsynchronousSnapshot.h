#pragma once

#include <functional>
#include <memory>

class FNQueue;
class GXImage;
class PWView;

// A picture of a view's layer tree, made after the caller's turn. The view tree belongs to the
// main thread, so the picture is drawn there; the queue receives the result. A view outside any
// window gives no image and scale 0.
void PWView_ht_generateSnapshotAsynchronouslyOnQueueCompletionHandler(
    const std::shared_ptr<PWView>& view, const std::shared_ptr<FNQueue>& queue,
    std::function<void(std::shared_ptr<GXImage> image, double scale)> completion);
// The same picture in a new view with the view's bounds (taken at the call) as frame, on the main
// queue; a view with empty contents when there was no image.
void PWView_ht_generateSnapshotViewAsynchronouslyOnQueueCompletionHandler(
    const std::shared_ptr<PWView>& view, const std::shared_ptr<FNQueue>& queue,
    std::function<void(std::shared_ptr<PWView> snapshot)> completion);
