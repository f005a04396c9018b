#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/_HTOrientationTransformedContentView.h"

#include <gtest/gtest.h>

namespace {

// Counts the frames it is given, to see how often the wrapper lays it out.
class CountingView : public PWView {
public:
    void setFrame(const FNRect& frame) override
    {
        ++frames;
        PWView::setFrame(frame);
    }
    int frames = 0;
};

} // namespace

// Content is turned by its angle minus the container's, and sized with the sides exchanged when
// exactly one of the two orientations is landscape.
TEST(HTOrientationTransformWrapperViewTest, TransformsPerOrientationPair)
{
    struct Case {
        int container, content;
        FNAffineTransform transform;
        FNSize contentSize;
    };
    const Case cases[] = {
        {1, 4, {0, -1, 1, 0, 0, 0}, {200, 100}},  // -90 degrees
        {1, 3, {0, 1, -1, 0, 0, 0}, {200, 100}},  // 90 degrees
        {1, 2, {-1, 0, 0, -1, 0, 0}, {100, 200}}, // 180 degrees
        {4, 3, {-1, 0, 0, -1, 0, 0}, {100, 200}}, // 180 degrees, both landscape
        {3, 1, {0, -1, 1, 0, 0, 0}, {200, 100}},  // -90 degrees
        {2, 2, FNAffineTransform::identity(), {100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.container << " holding " << c.content);
        auto wrapper = std::make_shared<HTOrientationTransformWrapperView>(FNRect::make(0, 0, 100, 200));
        auto content = std::make_shared<PWView>();
        wrapper->addContentView(content);
        wrapper->setContainerOrientation(c.container);
        wrapper->setContentOrientation(c.content);
        const auto& inner = wrapper->_transformedView();
        EXPECT_EQ(inner->transform(), c.transform);
        EXPECT_EQ(inner->contentOrientation(), c.content);
        EXPECT_EQ(inner->bounds().size, c.contentSize);
        EXPECT_EQ(inner->frame(), FNRect::make(0, 0, 100, 200));
        EXPECT_EQ(content->frame(), FNRect::make(0, 0, c.contentSize.width, c.contentSize.height));
        EXPECT_EQ(wrapper->sizeThatFits({}), (FNSize{100, 200}));
    }
}

// A content orientation set again changes nothing; a new frame lays the content out again.
TEST(HTOrientationTransformWrapperViewTest, GeometryUpdatesOnlyOnChange)
{
    auto wrapper = std::make_shared<HTOrientationTransformWrapperView>(FNRect::make(0, 0, 100, 200));
    auto content = std::make_shared<CountingView>();
    wrapper->addContentView(content);
    const int afterAdding = content->frames;
    wrapper->setContentOrientation(3);
    wrapper->setContentOrientation(3);
    EXPECT_EQ(content->frames, afterAdding + 1);
    wrapper->setFrame(FNRect::make(0, 0, 300, 400));
    EXPECT_EQ(content->frames, afterAdding + 2);
    EXPECT_EQ(content->frame(), FNRect::make(0, 0, 400, 300));
}
