/*
 * Declares a provider that holds one view and hands its rendered image either to the caller
 * directly or to a block.
 */
#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class GXImage;
class PWView;

// Renders a view into a picture by placing it briefly in a snapshot window below everything.
class HTViewSnapshotProvider : public FNObject {
public:
    using ImageBlock = std::function<void(const std::shared_ptr<GXImage>&)>;

    explicit HTViewSnapshotProvider(std::shared_ptr<PWView> view) : view_(std::move(view)) {}

    std::shared_ptr<GXImage> snapshot();
    void snapshotWithImageBlock(ImageBlock block) { snapshotAsynchronouslyWithImageBlock(true, std::move(block)); }
    // The image block runs first, then the view leaves the window, and the completion block runs
    // last. The view is not returned to an earlier superview.
    void snapshotAsynchronouslyWithImageBlock(bool asynchronously, ImageBlock block);

    const std::function<void()>& completionBlock() const { return completionBlock_; }
    // Affects later snapshots only, since each call copies the block when it starts.
    void setCompletionBlock(std::function<void()> block) { completionBlock_ = std::move(block); }

private:
    std::shared_ptr<PWView> view_;
    std::function<void()> completionBlock_;
};
