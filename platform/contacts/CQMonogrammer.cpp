#include "contacts/CQMonogrammer.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"

#include <algorithm>

namespace {

// Initials a little under half the circle high, as a monogram's letters sit.
constexpr double kInitialsToDiameter = 0.43;
// Beyond this the monogram is no picture a screen shows; refusing it bounds the memory it takes.
constexpr double kMaximumDiameter = 2048;

} // namespace

CQMonogrammer::CQMonogrammer(int style, double diameter, double scale)
    : style_(style), diameter_(std::clamp(diameter, 0.0, kMaximumDiameter)), scale_(scale > 0 ? scale : 1)
{
}

std::shared_ptr<GXImage> CQMonogrammer::monogramForContact(const CTContact& contact) const
{
    if (diameter_ * scale_ < 1)
        return nullptr;
    const bool dark = style_ == kDarkStyle;
    const double shade = dark ? 0.0 : 1.0;
    GXContext context({diameter_, diameter_}, scale_);
    const double radius = diameter_ / 2;
    context.fillCircle({radius, radius}, radius, GXColor{shade, shade, shade, 0.25});
    const std::string initials = CTMonogramInitials(contact);
    if (!initials.empty()) {
        const GXTextLayout layout(initials, GXTextAttributes{GXFont::systemFont(diameter_ * kInitialsToDiameter), {shade, shade, shade, 0.9}});
        const FNSize size = layout.sizeForWidth(0);
        layout.drawInRect(context, {{(diameter_ - size.width) / 2, (diameter_ - size.height) / 2}, size});
    }
    return context.takeImage();
}
