#include "contacts/CQMonogrammer.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXTextLayout.h"

#include <algorithm>

namespace {

// Initials a little under half the circle high, as a monogram's letters sit.
constexpr double kInitialsToDiameter = 0.43;
// Beyond this the monogram is no picture a screen shows; refusing it bounds the memory it takes.
constexpr double kMaximumDiameter = 2048;
// A card's picture comes from whoever wrote the card: a larger one is refused before it is decoded.
constexpr double kMaximumPicturePixels = 2048.0 * 2048.0;

// A head and shoulders, as a card without a name is shown.
void drawSilhouette(GXContext& context, double diameter, const GXColor& color)
{
    const double radius = diameter / 2;
    context.save();
    context.clipToCircle({radius, radius}, radius);
    context.fillCircle({radius, diameter * 0.38}, diameter * 0.18, color);
    context.fillEllipse({{diameter * 0.18, diameter * 0.62}, {diameter * 0.64, diameter * 0.6}}, color);
    context.restore();
}

// The picture scaled to fill the circle, its middle kept.
bool drawPicture(GXContext& context, double diameter, double scale, const FNData& data)
{
    const auto picture = GXImage::imageWithData(data, scale, nullptr, kMaximumPicturePixels);
    if (!picture || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0)
        return false;
    const double aspect = static_cast<double>(picture->pixelWidth()) / picture->pixelHeight();
    const FNSize size = aspect >= 1 ? FNSize{diameter * aspect, diameter} : FNSize{diameter, diameter / aspect};
    const double radius = diameter / 2;
    context.save();
    context.clipToCircle({radius, radius}, radius);
    context.drawImage(*picture, {{(diameter - size.width) / 2, (diameter - size.height) / 2}, size});
    context.restore();
    return true;
}

} // namespace

CQMonogrammer::CQMonogrammer(int style, double diameter, double scale)
    : style_(style), diameter_(std::clamp(diameter, 0.0, kMaximumDiameter)), scale_(scale > 0 ? scale : 1)
{
}

std::shared_ptr<GXImage> CQMonogrammer::monogramForContact(const CTContact& contact, const FNData* picture) const
{
    if (diameter_ * scale_ < 1)
        return nullptr;
    const bool dark = style_ == kDarkStyle;
    const double shade = dark ? 0.0 : 1.0;
    GXContext context({diameter_, diameter_}, scale_);
    const double radius = diameter_ / 2;
    if (picture && drawPicture(context, diameter_, scale_, *picture))
        return context.takeImage();
    context.fillCircle({radius, radius}, radius, GXColor{shade, shade, shade, 0.25});
    const std::string initials = CTMonogramInitials(contact);
    if (initials.empty()) {
        drawSilhouette(context, diameter_, GXColor{shade, shade, shade, 0.9});
    } else {
        const GXTextLayout layout(initials, GXTextAttributes{GXFont::systemFont(diameter_ * kInitialsToDiameter), {shade, shade, shade, 0.9}});
        const FNSize size = layout.sizeForWidth(0);
        layout.drawInRect(context, {{(diameter_ - size.width) / 2, (diameter_ - size.height) / 2}, size});
    }
    return context.takeImage();
}
