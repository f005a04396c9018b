#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A picture twice as wide as high: red on its left half, blue on its right.
std::shared_ptr<PWImage> redBlueImage()
{
    GXContext context({20, 10}, 1);
    context.fillRect(FNRect::make(0, 0, 10, 10), {1, 0, 0, 1});
    context.fillRect(FNRect::make(10, 0, 10, 10), {0, 0, 1, 1});
    return PWImage::imageWithBitmap(context.takeImage());
}

// What a pixel shows: r(ed), b(lue) or . (nothing).
char shown(const std::shared_ptr<GXImage>& image, int x, int y)
{
    const auto pixel = image->pixelAt(x, y);
    if (pixel.alpha < 0.5)
        return '.';
    return pixel.red > pixel.blue ? 'r' : 'b';
}

} // namespace

// Each content mode puts the picture where it says in a square view: stretched to fill, fitted
// or filled keeping its shape, or at its own size centred or against a side or corner. The rows
// read the view's pixels at the corners and the centre: top left, top right, centre, bottom
// left, bottom right, and the left and right of the middle row.
TEST(PWImageView, ContentModesPlaceThePicture)
{
    const struct {
        PWViewContentMode mode;
        const char* pixels;
    } cases[] = {
        {PWViewContentMode::ScaleToFill, "rbbrbrb"},
        {PWViewContentMode::Redraw, "rbbrbrb"},
        {PWViewContentMode::ScaleAspectFit, "..b..rb"},
        {PWViewContentMode::ScaleAspectFill, "rbbrbrb"},
        {PWViewContentMode::Center, "..b...."},
        {PWViewContentMode::Top, "......."},
        {PWViewContentMode::TopLeft, "r......"},
        {PWViewContentMode::TopRight, ".b....."},
        {PWViewContentMode::BottomLeft, "...r..."},
        {PWViewContentMode::BottomRight, "....b.."},
        {PWViewContentMode::Left, ".....r."},
        {PWViewContentMode::Right, "..r...b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto view = std::make_shared<PWImageView>(FNRect::make(0, 0, 40, 40));
        view->setImage(redBlueImage());
        view->setContentMode(c.mode);
        auto image = PWViewRenderImage(view, 1);
        const std::string pixels = {shown(image, 1, 1),  shown(image, 38, 1),  shown(image, 20, 20), shown(image, 1, 38),
                                    shown(image, 38, 38), shown(image, 1, 20), shown(image, 38, 20)};
        EXPECT_EQ(pixels, c.pixels);
    }
}

// An aspect fill reaches past the view's bounds unless the view clips: in a wider superview, the
// picture's left end shows left of the view only without clipping, and the inner view shows the
// picture's middle whatever.
TEST(PWImageView, AspectFillReachesPastUnclippedBounds)
{
    for (bool clips : {false, true}) {
        SCOPED_TRACE(clips);
        auto container = std::make_shared<PWView>(FNRect::make(0, 0, 80, 40));
        auto view = std::make_shared<PWImageView>(FNRect::make(20, 0, 40, 40));
        view->setImage(redBlueImage());
        view->setContentMode(PWViewContentMode::ScaleAspectFill);
        view->setClipsToBounds(clips);
        container->addSubview(view);
        auto image = PWViewRenderImage(container, 1);
        EXPECT_EQ(shown(image, 5, 20), clips ? '.' : 'r');
        EXPECT_EQ(shown(image, 75, 20), clips ? '.' : 'b');
        EXPECT_EQ(shown(image, 38, 20), 'r');
        EXPECT_EQ(shown(image, 41, 20), 'b');
    }
}
