#include "lockscreen/HTSlideToUnlockTriangleView.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "lockscreen/HTSlideToUnlockFailureRecognizer.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"

#include <cmath>
#include <numbers>

namespace {

constexpr GXColor kYellow{1, 1, 0, 1};

FNRect triangleFrame(int style, const HTSlideToUnlockFailureRecognizer& recognizer, FNPoint point, const PWView* view,
                     bool rightToLeft)
{
    const double width = view ? view->bounds().size.width : 0;
    const double w = std::max(0.0, rightToLeft ? point.x : width - point.x);
    const double angle = style == 0 ? recognizer.effectiveTopAngle() : recognizer.effectiveBottomAngle();
    const double h = w * std::tan(angle * std::numbers::pi / 180);
    const double offset = static_cast<double>(recognizer.maxAllowableVerticalOffset());
    const double y = style == 1 ? point.y + offset : point.y - offset - h;
    return FNRect::make(rightToLeft ? 0 : point.x, y, w, h);
}

} // namespace

HTSlideToUnlockTriangleView::HTSlideToUnlockTriangleView(int style, const HTSlideToUnlockFailureRecognizer& recognizer,
                                                         FNPoint point, const std::shared_ptr<PWView>& view)
    : PWView(triangleFrame(style, recognizer, point, view.get(), PWApplication::userInterfaceLayoutDirectionIsRightToLeft())),
      style_(style), rightToLeft_(PWApplication::userInterfaceLayoutDirectionIsRightToLeft())
{
    setOpaque(false);
    setBackgroundColor(PWColor::clearColor());
    const FNSize size = bounds().size;
    if (size.width <= 0 || size.height <= 0)
        return;
    GXContext context(size, HTScreenScaleOrOne());
    drawRect(context);
    layer()->setContents(context.image());
}

void HTSlideToUnlockTriangleView::drawRect(GXContext& context) const
{
    const FNSize size = bounds().size;
    const double w = size.width;
    const double h = size.height;
    // The lower wedge, left to right: from the corner at the point and the band to the far
    // corner away from it; mirrored for the other direction and for the upper wedge.
    std::vector<FNPoint> corners = {{0, 0}, {w, h}, {w, 0}};
    for (FNPoint& corner : corners) {
        if (rightToLeft_)
            corner.x = w - corner.x;
        if (style_ == 0)
            corner.y = h - corner.y;
    }
    context.fillPolygon(corners, kYellow);
}
