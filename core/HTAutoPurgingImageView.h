#pragma once

#include "toolkit/PWImageView.h"

#include <functional>
#include <memory>

// An image view that holds its picture only while it is in a window: the block makes it anew
// each time the view goes into one, and it is dropped when the view leaves.
class HTAutoPurgingImageView : public PWImageView {
public:
    using ImageGenerationBlock = std::function<std::shared_ptr<PWImage>()>;
    explicit HTAutoPurgingImageView(ImageGenerationBlock block);

    // Only the view itself sets its image.
    void setImage(std::shared_ptr<PWImage>) {}

    // PWView
    void didMoveToWindow() override;

private:
    ImageGenerationBlock block_;
};
