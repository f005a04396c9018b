#include "toolkit/PWImage.h"

#include <gtest/gtest.h>

// The resizable form is a new image of the same size and scale with the caps; the original
// keeps stretching whole.
TEST(PWImage, ResizableFormKeepsTheImageAndAddsCaps)
{
    auto image = PWImage::imageWithSizeScale({29, 15}, 2);
    auto resizable = image->resizableImageWithCapInsets({7, 14, 7, 14});
    EXPECT_NE(resizable, image);
    EXPECT_EQ(resizable->size(), (FNSize{29, 15}));
    EXPECT_EQ(resizable->scale(), 2);
    EXPECT_EQ(resizable->capInsets(), (FNEdgeInsets{7, 14, 7, 14}));
    EXPECT_EQ(image->capInsets(), FNEdgeInsets{});
}
