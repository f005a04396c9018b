#pragma once

#include "toolkit/PWImageView.h"

#include <memory>
#include <string>

// An application's icon as a monochrome, overlay-blended shape, so that it takes its colour from
// the blur or vibrant background it sits on.
class HTSaturatedIconView : public PWImageView {
public:
    explicit HTSaturatedIconView(std::shared_ptr<PWImage> image);
    // The home screen's icon image of the application in the format; an identifier without an
    // application icon gives a view without image.
    static std::shared_ptr<HTSaturatedIconView> withApplicationIconFormat(const std::string& bundleIdentifier, int format);

    // The image's size whatever is offered (zero without an image).
    FNSize sizeThatFits(FNSize size) const override;
};
