/*
 * Exercises image, view and layer helpers by drawing small scenes with known numbers and reading
 * back pixels, sizes, object identity and log text. Two fixtures built on the same shell test case
 * share its captured log, main screen and hand-driven clock, so animation tests step time with
 * advance() and then let pending work run. Most drawing tests follow one path: build a view or
 * bitmap, set its properties, render it at a chosen scale, then sample points picked a little to
 * each side of an expected edge. Some renders are also written out as named test images. Where a
 * helper promises to reuse or renew an object, the tests compare shared pointers rather than
 * contents.
 */
#include "support/HTShellTestCase.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMultiplyColorFilter.h"
#include "core/HTAutoPurgingImageView.h"
#include "core/HTBackdropContainerView.h"
#include "core/HTCancelableBlockOperation.h"
#include "core/HTDistanceFieldView.h"
#include "core/HTImageHelpers.h"
#include "core/HTPieChartView.h"
#include "core/HTShapeView.h"
#include "core/HTSharesurfFunctions.h"
#include "core/HTTintedImageProvider.h"
#include "core/HTViewUtilities.h"
#include "foundation/FNInvalidArgumentException.h"
#include "support/HTTestImages.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBezierPath.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWBackdropView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The corner patch is a fixed 10 by 10 square whatever the size of the image, so a sample at (2,
// 2) tells whether a crop kept the top-left corner, and one at (150, 150) lands in the base
// colour.
std::shared_ptr<PWImage> filledImage(FNSize size, double scale, GXColor topLeft, GXColor rest)
{
    GXContext context(size, scale);
    // The base goes down first; filling it after the patch would paint the patch over.
    context.fill(rest);
    context.fillRect(FNRect::make(0, 0, 10, 10), topLeft);
    return PWImage::imageWithBitmap(context.image());
}

// The demo phone's files, not booted: the shell's bundle and main screen.
class HTImageHelpersTest : public HTShellTestCase {};

} // namespace

// Surfaces scale on the processor (and say so); a factor of 0 or less gives none.
TEST_F(HTImageHelpersTest, ScaledSurfaces)
{
    auto surface = TZBitmap::create(1000, 750);
    ASSERT_TRUE(surface);
    auto half = HTCreateScaledSharesurf(surface, 0.5f);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width(), 500u);
    EXPECT_EQ(half->height(), 375u);
    // Checked before the refused calls below, so the message must come from the scaling that
    // succeeded.
    EXPECT_TRUE(log_.contains("falling back to CPU scaling"));
    EXPECT_FALSE(HTCreateScaledSharesurf(surface, 0));
    EXPECT_FALSE(HTCreateScaledSharesurf(surface, -1));
    EXPECT_FALSE(HTCreateScaledSharesurf(nullptr, 0.5f));
}

// The square is the top-left of the shorter side; a square image is itself. Thumbnails fit the
// longer side into the size in the screen's pixels.
TEST_F(HTImageHelpersTest, SquaresAndThumbnails)
{
    // Cropping 300 by 200 gives 200 by 200. A centred crop would start at x = 50 and show blue at
    // (2, 2), so red there proves the crop starts at the left edge.
    const GXColor red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    auto wide = filledImage({300, 200}, 1, red, blue);
    auto square = PWImage_htg_squareImage(wide);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->size(), (FNSize{200, 200}));
    EXPECT_EQ(square->bitmap()->pixelAt(2, 2), red);
    EXPECT_EQ(square->bitmap()->pixelAt(150, 150), blue);
    auto already = filledImage({200, 200}, 1, red, blue);
    // This compares pointers: the same image object must come back, not an equal copy.
    EXPECT_EQ(PWImage_htg_squareImage(already), already);

    // Both colours in this image are opaque, yet the answer is true, so the check does not depend
    // on finding a see-through pixel.
    EXPECT_TRUE(PWImage_hts_hasAlpha(*wide));
    EXPECT_EQ(PWImage_pixelSize(*wide), (FNSize{300, 200}));
    // An image made from just a size and a scale reports an empty pixel size, not 20 by 20. The
    // thumbnail helper gives null for the same kind of image at the end of this test.
    EXPECT_EQ(PWImage_pixelSize(*PWImage::imageWithSizeScale({10, 10}, 2)), (FNSize{}));

    // The expected size is built from the real screen scale, so the test holds on any screen. 300
    // by 200 fits 60 by 40 by the same factor, 0.2, on both sides; at a scale of 2 the thumbnail
    // would be 120 by 80 pixels.
    const double scale = PWScreen::mainScreen()->scale();
    auto thumbnail = PWImage_htg_thumbnailFitToSize(*wide, {60, 40});
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(PWImage_pixelSize(*thumbnail), (FNSize{60 * scale, 40 * scale}));
    EXPECT_EQ(thumbnail->scale(), scale);
    EXPECT_FALSE(PWImage_htg_thumbnailFitToSize(*PWImage::imageWithSizeScale({10, 10}, 2), {5, 5}));
}

TEST_F(HTImageHelpersTest, NamesAndResources)
{
    // Orientations 0 and 5 lie just outside the named range of 1 to 4 and must give an empty
    // suffix instead of failing.
    const struct {
        long orientation;
        const char* suffix;
    } suffixes[] = {{1, "-Portrait"}, {2, "-PortraitUpsideDown"}, {3, "-LandscapeRight"}, {4, "-LandscapeLeft"}, {0, ""}, {5, ""}};
    for (const auto& c : suffixes)
        EXPECT_EQ(HTInterfaceOrientationSuffix(c.orientation), c.suffix) << c.orientation;
    // Each side is printed with six decimals, so text compared with this output must carry them
    // too.
    EXPECT_EQ(HTStringFromSize(320, 568), "{320.000000,568.000000}");

    // The caller passes the bare name. The scale of 2 and the "@2x" in the error logged for the
    // absent image show that the helper picks the file for the scale itself.
    auto locked = HTCreateResourceImageWithoutCaching("locked");
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->scale(), 2);
    EXPECT_FALSE(HTCreateResourceImageWithoutCaching("no-such-image"));
    EXPECT_TRUE(log_.contains("ERROR: Could not open image \"no-such-image@2x\" in the Hearth bundle."));
}

// A snapshot below a window shows the windows at or under its level, itself only when asked.
TEST_F(HTImageHelpersTest, SnapshotBelowAWindow)
{
    // Each window gets its own opaque colour and starts out covering the whole screen, so one
    // sampled pixel names the frontmost window that was drawn.
    auto window = [](PWWindowLevel level, double red, double green, double blue) {
        auto made = std::make_shared<PWWindow>();
        made->setFrame(PWScreen::mainScreen()->bounds());
        made->setWindowLevel(level);
        made->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(red, green, blue, 1));
        made->setHidden(false);
        return made;
    };
    auto bottom = window(0, 1, 0, 0);
    auto middle = window(10, 0, 1, 0);
    // Made smaller than the screen so that the size of the snapshot shows it is cut to this
    // window's frame. The origin stays at zero, which keeps (20, 20) inside all three windows.
    middle->setFrame(FNRect::make(0, 0, 160, 284));
    auto top = window(20, 0, 0, 1);
    auto below = HTSnapshotImageOfWindowsBelowWindow(middle, false);
    ASSERT_TRUE(below);
    EXPECT_EQ(below->size(), (FNSize{160, 284}));
    // Red means that just the bottom window was drawn: green would mean the middle window had
    // slipped in, blue the one above it at level 20.
    EXPECT_EQ(below->bitmap()->pixelAt(20, 20), (GXColor{1, 0, 0, 1}));
    auto with = HTSnapshotImageOfWindowsBelowWindow(middle, true);
    EXPECT_EQ(with->bitmap()->pixelAt(20, 20), (GXColor{0, 1, 0, 1}));
    HTWriteTestImage(below->bitmap(), "snapshot-below-window");
    HTWriteTestImage(with->bitmap(), "snapshot-with-window");
    // The whole-screen snapshot has no window as its limit, so the blue window at the highest
    // level covers the others.
    auto screen = HTScreenSnapshotImage();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->bitmap()->pixelAt(20, 20), (GXColor{0, 0, 1, 1}));
}

namespace {

// The demo phone's files, not booted: the main screen the views draw for.
class HTViewUtilitiesTest : public HTShellTestCase {
protected:
    // The limit is strict and applies to each channel by itself: an expected 0.5 accepts values
    // above 0.45 and below 0.55. That leaves room for rounding and smoothed edges, while a wrong
    // colour still fails.
    static bool near(const GXColor& color, const GXColor& expected)
    {
        return std::abs(color.red - expected.red) < 0.05 && std::abs(color.green - expected.green) < 0.05 &&
               std::abs(color.blue - expected.blue) < 0.05 && std::abs(color.alpha - expected.alpha) < 0.05;
    }
    // Takes points, not pixels: (75, 25) in an image of scale 2 reads pixel (150, 50), with
    // fractions cut off. The image is dereferenced without a check, so it must not be null.
    static GXColor pixel(const std::shared_ptr<GXImage>& image, double x, double y)
    {
        return image->pixelAt(int(x * image->scale()), int(y * image->scale()));
    }
    static constexpr GXColor kRed{1, 0, 0, 1};
    static constexpr GXColor kBlue{0, 0, 1, 1};
    static constexpr GXColor kClear{0, 0, 0, 0};
};

} // namespace

// Queues: nothing to take from an empty one, nothing added for nothing, first in first out.
TEST_F(HTViewUtilitiesTest, ArrayQueue)
{
    // The queue is a plain vector with its oldest item at the front; enqueue and safeAddObject
    // both append at the back, and peek leaves the item in place.
    std::vector<std::shared_ptr<PWView>> queue;
    EXPECT_EQ(FNMutableArray__ht_dequeue(queue), nullptr);
    EXPECT_EQ(FNMutableArray__ht_peek(queue), nullptr);
    FNMutableArray__ht_safeAddObject(queue, std::shared_ptr<PWView>());
    EXPECT_TRUE(queue.empty());
    auto first = std::make_shared<PWView>();
    auto second = std::make_shared<PWView>();
    FNMutableArray__ht_enqueue(queue, first);
    FNMutableArray__ht_safeAddObject(queue, second);
    EXPECT_EQ(FNMutableArray__ht_peek(queue), first);
    EXPECT_EQ(queue.size(), 2u);
    EXPECT_EQ(FNMutableArray__ht_dequeue(queue), first);
    EXPECT_EQ(FNMutableArray__ht_dequeue(queue), second);
    EXPECT_TRUE(queue.empty());
}

// Appear states by name, anything else invalid.
TEST_F(HTViewUtilitiesTest, AppearStateNames)
{
    // The values 4 and -1 sit just past each end of the valid range 0 to 3.
    const std::vector<std::pair<int, std::string>> cases = {{0, "PWViewControllerDisappeared"},
                                                            {1, "PWViewControllerAppearing"},
                                                            {2, "PWViewControllerAppeared"},
                                                            {3, "PWViewControllerDisappearing"},
                                                            {4, "[Invalid]"},
                                                            {-1, "[Invalid]"}};
    for (const auto& [state, name] : cases)
        EXPECT_EQ(HTStringForAppearState(state), name) << state;
}

// A hand-managed child begins appearing once however often asked, ends only mid-transition, and
// an unloaded child is left alone.
TEST_F(HTViewUtilitiesTest, ChildAppearanceTransitions)
{
    auto child = std::make_shared<PWViewController>();
    // The first flag chooses between appearing (true) and disappearing (false). The result says
    // whether a transition was really begun or ended, so a caller can tell when nothing happened.
    EXPECT_FALSE(PWViewController_ht_childViewControllerBeginAppearanceTransitionIfNecessaryAnimated(child, true, false));
    EXPECT_FALSE(PWViewController_ht_childViewControllerEndAppearanceTransitionIfNecessary(child));
    // Asking for the view loads it. Without this step the calls below would go on returning false,
    // as the two above do.
    child->view();
    EXPECT_TRUE(PWViewController_ht_childViewControllerBeginAppearanceTransitionIfNecessaryAnimated(child, true, false));
    EXPECT_EQ(child->_appearanceState(), PWAppearanceState::Appearing);
    EXPECT_FALSE(PWViewController_ht_childViewControllerBeginAppearanceTransitionIfNecessaryAnimated(child, true, false));
    EXPECT_TRUE(PWViewController_ht_childViewControllerEndAppearanceTransitionIfNecessary(child));
    EXPECT_EQ(child->_appearanceState(), PWAppearanceState::Appeared);
    EXPECT_FALSE(PWViewController_ht_childViewControllerEndAppearanceTransitionIfNecessary(child));
    // The child has already appeared, so a request to appear is refused, while the opposite
    // request on the next line starts a transition.
    EXPECT_FALSE(PWViewController_ht_childViewControllerBeginAppearanceTransitionIfNecessaryAnimated(child, true, false));
    EXPECT_TRUE(PWViewController_ht_childViewControllerBeginAppearanceTransitionIfNecessaryAnimated(child, false, false));
    EXPECT_EQ(child->_appearanceState(), PWAppearanceState::Disappearing);
}

// The search goes level by level, tests the start first, and finds nothing past the last level.
TEST_F(HTViewUtilitiesTest, BreadthFirstSearch)
{
    auto root = std::make_shared<PWView>();
    auto left = std::make_shared<PWView>();
    auto right = std::make_shared<PWView>();
    auto deepLabel = std::make_shared<PWLabel>();
    auto shallowLabel = std::make_shared<PWLabel>();
    root->addSubview(left);
    root->addSubview(right);
    left->addSubview(deepLabel);
    right->addSubview(shallowLabel);
    auto grandchild = std::make_shared<PWView>();
    deepLabel->addSubview(grandchild);
    // Both labels are on the second level; the first in order wins, before the level below.
    EXPECT_EQ(PWView_ht_firstDescendantOfClass<PWLabel>(root), deepLabel);
    EXPECT_EQ(PWView_ht_firstDescendantOfClassNamed(root, "PWLabel"), deepLabel);
    // A test that accepts everything returns the root itself, which shows that the start view is a
    // candidate too and not just its descendants.
    EXPECT_EQ(PWView_ht_firstDescendantPassingTest(root, [](const auto&) { return true; }), root);
    EXPECT_EQ(PWView_ht_firstDescendantOfClass<HTShapeView>(root), nullptr);
    // With several start views, their order in the list decides ties. Neither right nor left
    // passes, so the search moves to their children, and right's label comes first although left
    // was added to the root earlier.
    EXPECT_EQ(PWView_ht_firstDescendantOfViewsPassingTest({right, left}, [&](const auto& view) {
                  return view == shallowLabel || view == deepLabel;
              }),
              shallowLabel);
}

// Views added to the container go into the backdrop's content view, once; the layout puts the
// backdrop beneath everything.
TEST_F(HTViewUtilitiesTest, BackdropContainerRedirectsSubviews)
{
    // The backdrop starts with an empty frame; it is the container's layout that sizes it.
    auto backdrop = std::make_shared<_PWBackdropView>(FNRect{}, _PWBackdropViewSettings::settingsForPrivateStyle(2030));
    auto container = std::make_shared<HTBackdropContainerView>(FNRect::make(0, 0, 100, 80), backdrop);
    auto first = std::make_shared<PWView>();
    auto second = std::make_shared<PWView>();
    container->addSubview(first);
    container->addSubview(second);
    // Adding a view again neither duplicates it nor moves it to the end: the order stays first,
    // second.
    container->addSubview(first);
    EXPECT_EQ(container->contentView()->subviews(), (std::vector<std::shared_ptr<PWView>>{first, second}));
    auto third = std::make_shared<PWView>();
    // The index counts within the content view, so 0 means ahead of the views added earlier, not
    // beneath the backdrop.
    container->insertSubviewAtIndex(third, 0);
    EXPECT_EQ(container->contentView()->subviews().front(), third);
    // Layout is run by hand here, since the checks on order and frames below depend on it.
    container->layoutSubviews();
    ASSERT_FALSE(container->subviews().empty());
    EXPECT_EQ(container->subviews().front(), backdrop);
    EXPECT_EQ(backdrop->frame(), FNRect::make(0, 0, 100, 80));
    EXPECT_EQ(container->contentView()->frame(), FNRect::make(0, 0, 100, 80));
}

// Slices of 1 and 3 fill a quarter from the top, clockwise, then the other three quarters.
TEST_F(HTViewUtilitiesTest, PieChartSlicesFromTheTopClockwise)
{
    auto chart = std::make_shared<HTPieChartView>(FNRect::make(0, 0, 100, 100));
    // The total is 1 + 3 = 4, so the first slice takes 1/4 of the circle, 90 degrees from twelve
    // to three o'clock. With y growing downwards that is the upper right quarter, where (75, 25)
    // lies.
    chart->setSlices({HTPieChartSlice::sliceWithValueFillColor(1, PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1)),
                      HTPieChartSlice::sliceWithValueFillColor(3, PWColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1))});
    EXPECT_EQ(chart->valueTotal(), 4.f);
    auto image = HTRenderViewToTestImage(chart, "pie-chart-quarter", 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(chart->radius(), 50.f);
    EXPECT_TRUE(near(pixel(image, 75, 25), kRed));
    EXPECT_TRUE(near(pixel(image, 25, 25), kBlue));
    EXPECT_TRUE(near(pixel(image, 75, 75), kBlue));
    EXPECT_TRUE(near(pixel(image, 25, 75), kBlue));
    // Outside the circle stays clear.
    EXPECT_TRUE(near(pixel(image, 2, 2), kClear));
}

// An even-odd shape leaves its inner rectangle uncovered.
TEST_F(HTViewUtilitiesTest, ShapeViewEvenOddHole)
{
    auto shape = std::make_shared<HTShapeView>(FNRect::make(0, 0, 60, 60));
    auto path = PWBezierPath::bezierPathWithRect(FNRect::make(0, 0, 60, 60));
    // The inner outline is a circle of radius 10 about (30, 30), wholly inside the square, so its
    // centre is enclosed by two outlines.
    path->appendPath(PWBezierPath::bezierPathWithOvalInRect(FNRect::make(20, 20, 20, 20)));
    shape->setPath(path);
    shape->setFillColor(PWColor::blackColor());
    // Rule 1 is even-odd: a line from (30, 30) outwards crosses two outlines, an even count, so
    // the centre is left clear. At (5, 5) it crosses one, which is filled.
    shape->setFillRule(1);
    auto image = PWViewRenderImage(shape, 2);
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(pixel(image, 5, 5), {0, 0, 0, 1}));
    EXPECT_TRUE(near(pixel(image, 30, 30), kClear));
    // Under rule 0 the windings are added up. Both outlines turn the same way, so the centre has a
    // sum that is not zero and is filled; a circle running the other way would cancel out and
    // leave the hole.
    shape->setFillRule(0);
    EXPECT_TRUE(near(pixel(PWViewRenderImage(shape, 2), 30, 30), {0, 0, 0, 1}));
}

// A block operation stops after the block during which it was cancelled; one cancelled before
// it starts runs nothing; blocks added late are refused.
TEST_F(HTViewUtilitiesTest, CancelableBlockOperation)
{
    std::vector<int> ran;
    auto operation = std::make_shared<HTCancelableBlockOperation>();
    operation->addBlock([&] { ran.push_back(1); });
    operation->addBlock([&] {
        ran.push_back(2);
        // The operation is captured by reference, so the block it stores does not keep it alive in
        // a cycle. That works because start() runs the blocks while this local variable still
        // exists.
        operation->cancel();
    });
    operation->addBlock([&] { ran.push_back(3); });
    operation->start();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // An operation that was cancelled on the way still ends up finished, so anything waiting for
    // the end is not left hanging.
    EXPECT_TRUE(operation->isFinished());
    try {
        operation->addBlock([] {});
        ADD_FAILURE() << "a late block was taken";
    } catch (const FNInvalidArgumentException& error) {
        EXPECT_STREQ(error.what(), "Block added after operation started or finished.");
    }
    // The count covers all three accepted blocks, including the one that never ran, and shows that
    // the refused block was not stored before the exception.
    EXPECT_EQ(operation->blockCount(), 3u);

    auto cancelled = std::make_shared<HTCancelableBlockOperation>();
    cancelled->addBlock([&] { ran.push_back(4); });
    cancelled->cancel();
    cancelled->start();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// The image mode makes a new flat image per read in the tint; the layer mode makes its white
// picture once and tints through its filter.
TEST_F(HTViewUtilitiesTest, TintedImageProvider)
{
    GXContext context({10, 10}, 1);
    // A greenish disc on a clear ground: (5, 5) is inside it and (0, 0) outside. The tint keeps
    // the shape and drops the colour, so the middle comes back pure red instead of a mix with
    // green.
    context.fillCircle({5, 5}, 4, {0.2, 0.6, 0.2, 1});
    auto source = PWImage::imageWithBitmap(context.image());
    auto provider = std::make_shared<HTTintedImageProvider>();
    provider->setOriginalImage(source);
    provider->setTintColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    auto first = provider->tintedImage();
    ASSERT_TRUE(first);
    // Each read hands out a new object, so a caller who needs a stable image must keep the one it
    // got.
    EXPECT_NE(provider->tintedImage(), first);
    EXPECT_TRUE(near(first->bitmap()->pixelAt(5, 5), kRed));
    EXPECT_TRUE(near(first->bitmap()->pixelAt(0, 0), kClear));

    provider->setWantsTintedLayer(true);
    auto layer = provider->tintedLayer();
    ASSERT_TRUE(layer);
    // The size is asserted first, because front() on an empty list would be undefined.
    ASSERT_EQ(layer->filters().size(), 1u);
    EXPECT_EQ(layer->filters().front()->type(), kLYFilterMultiplyColor);
    ASSERT_EQ(layer->filters().front(), provider->tintFilter());
    EXPECT_EQ(provider->tintFilter()->inputColor(), kRed);
    auto contents = layer->contents();
    ASSERT_TRUE(contents);
    // The picture has to be white for the filter to work: white multiplied by the tint gives
    // exactly the tint, whereas the original green would darken it.
    EXPECT_TRUE(near(contents->pixelAt(5, 5), {1, 1, 1, 1}));
    // Once the layer exists, a new tint reaches it through the filter's input colour alone.
    // Setting another original image does not rebuild the layer or its contents, so both pointers
    // stay the same.
    provider->setTintColor(PWColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1));
    provider->setOriginalImage(PWImage::imageWithBitmap(context.image()));
    EXPECT_EQ(provider->tintedLayer(), layer);
    EXPECT_EQ(layer->contents(), contents);
    EXPECT_EQ(provider->tintFilter()->inputColor(), kBlue);
}

// The image is made each time the view goes into a window and dropped when it leaves; nobody
// else sets it.
TEST_F(HTViewUtilitiesTest, AutoPurgingImageView)
{
    int made = 0;
    auto view = std::make_shared<HTAutoPurgingImageView>([&] {
        ++made;
        return PWImage::imageWithSizeScale({4, 4}, 1);
    });
    EXPECT_EQ(view->frame(), FNRect{});
    // The view is in no window yet, and an image set from outside is ignored rather than kept for
    // later.
    view->setImage(PWImage::imageWithSizeScale({2, 2}, 1));
    EXPECT_EQ(view->image(), nullptr);
    auto window = std::make_shared<PWWindow>();
    window->addSubview(view);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(view->image());
    view->removeFromSuperview();
    EXPECT_EQ(view->image(), nullptr);
    // Going back into a window calls the maker a second time, so the block must be able to run
    // more than once and what it captures must outlive the view's use of it.
    window->addSubview(view);
    EXPECT_EQ(made, 2);
}

// Removing animations by key tells the update of the keys that ran; subviews' go too when asked.
TEST_F(HTViewUtilitiesTest, RemovingAnimations)
{
    auto parent = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    auto child = std::make_shared<PWView>(FNRect::make(0, 0, 5, 5));
    parent->addSubview(child);
    // Changing alpha in the block puts an animation under the layer key "opacity" on both the
    // parent and the child.
    PWView::animateWithDurationAnimations(1, [&] {
        parent->setAlpha(0.5);
        child->setAlpha(0.5);
    });
    std::vector<std::string> told;
    int updates = 0;
    // Two keys are asked for, but nothing animates "bounds", so the update is told of "opacity"
    // alone.
    PWView_ht_removeAnimationsForKeysUpdate(parent, {"opacity", "bounds"}, [&](const std::vector<std::string>& keys) {
        told = keys;
        ++updates;
    });
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(told, std::vector<std::string>{"opacity"});
    // The animation is already gone, so the update is not called at all, and the counter stays at
    // 1.
    PWView_ht_removeAnimationsForKeysUpdate(parent, {"opacity"}, [&](const auto&) { ++updates; });
    EXPECT_EQ(updates, 1);
    // Removal by key touches just the view it is given; the child's animation is still running
    // until the call that includes subviews.
    EXPECT_FALSE(child->layer()->animationKeys().empty());
    PWView_ht_removeAnimationsIncludingSubviewsPredicate(parent, true, [](const auto&) { return true; });
    EXPECT_TRUE(child->layer()->animationKeys().empty());
}

// Changed inside an animation block, a shape's outline moves element by element on the clock: a
// bar widening from 20 to 100 points is 60 wide half-way; an outline of other elements shows the
// old one until the end.
TEST_F(HTViewUtilitiesTest, ShapeViewPathAnimates)
{
    auto shape = std::make_shared<HTShapeView>(FNRect::make(0, 0, 100, 100));
    shape->setFillColor(PWColor::blackColor());
    shape->setPath(PWBezierPath::bezierPathWithRect(FNRect::make(0, 0, 20, 100)));
    // The linear curve makes progress equal to elapsed time: after 0.5 of 1 second the width is 20
    // + 0.5 × 80 = 60, so x = 55 is covered and x = 65 is not. An easing curve would not tie time
    // to width so simply.
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, PWViewAnimationOptionCurveLinear, [&] {
        shape->setPath(PWBezierPath::bezierPathWithRect(FNRect::make(0, 0, 100, 100)));
    }, nullptr);
    EXPECT_EQ(shape->path().bounds(), FNRect::make(0, 0, 100, 100)) << "the model takes the new outline at once";
    EXPECT_TRUE(shape->layer()->hasActionAnimationForKeyPath("path"));
    const auto black = GXColor{0, 0, 0, 1};
    // No time has passed yet, so the drawing still shows the 20-point bar although the model
    // already holds the new path. Rendering follows the animated value, not the model.
    auto image = PWViewRenderImage(shape, 2);
    EXPECT_TRUE(near(pixel(image, 10, 50), black));
    EXPECT_TRUE(near(pixel(image, 30, 50), kClear));
    advance(0.5);
    image = HTRenderViewToTestImage(shape, "shape-path-half-way", 2);
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(pixel(image, 55, 50), black));
    EXPECT_TRUE(near(pixel(image, 65, 50), kClear));
    // This brings the clock to 1.1 seconds, past the duration of 1, and pending work is run before
    // checking that the animation has been removed.
    advance(0.6);
    runUntilIdle();
    EXPECT_FALSE(shape->layer()->hasActionAnimationForKeyPath("path"));
    EXPECT_TRUE(near(pixel(PWViewRenderImage(shape, 2), 95, 50), black));

    PWView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, PWViewAnimationOptionCurveLinear, [&] {
        // A rectangle is made of straight lines and an oval of curves, so their elements cannot be
        // paired. Half-way, the old square still covers (5, 5); after the end the circle of radius
        // 10 about (50, 50) leaves that corner clear.
        shape->setPath(PWBezierPath::bezierPathWithOvalInRect(FNRect::make(40, 40, 20, 20)));
    }, nullptr);
    advance(0.5);
    EXPECT_TRUE(near(pixel(PWViewRenderImage(shape, 2), 5, 5), black)) << "no blend between unlike outlines";
    advance(0.6);
    runUntilIdle();
    image = PWViewRenderImage(shape, 2);
    EXPECT_TRUE(near(pixel(image, 5, 5), kClear));
    EXPECT_TRUE(near(pixel(image, 50, 50), black));
}

namespace {

// A round field 120 points across: its edge 30 points from the centre, alpha 0.5 there.
std::shared_ptr<GXImage> roundDistanceField()
{
    GXContext context({120, 120}, 1);
    // Discs are drawn from the largest to the smallest, so each one overwrites the middle of the
    // last and leaves a ring one point wide with its own alpha. The other order would cover
    // everything with the outermost value.
    for (int radius = 60; radius > 0; --radius) {
        // Alpha is 0.5 at radius 30, rises to 1 at kDistanceFieldRange points inside the edge and
        // falls to 0 as far outside it; the clamp holds it there beyond that.
        const double alpha = std::clamp(0.5 + (30.0 - radius) / (2 * GXImage::kDistanceFieldRange), 0.0, 1.0);
        // Copy replaces what lies beneath. Ordinary blending would pile up the alphas of the
        // larger discs and spoil the distances.
        context.fillCircle({60, 60}, radius, GXColor{0, 0, 0, alpha}, GXBlendMode::Copy);
    }
    return context.image();
}

// The view is 120 points across like the field, so one field pixel covers one point and distances
// can be read straight off. The field holds black with varying alpha; the red that is drawn comes
// from the foreground colour.
std::shared_ptr<HTDistanceFieldView> distanceFieldView(const std::shared_ptr<GXImage>& field, FNPoint origin)
{
    auto view = std::make_shared<HTDistanceFieldView>(FNRect{origin, {120, 120}});
    view->layer()->setContents(field);
    view->setForegroundColor(GXColor{1, 0, 0, 1});
    return view;
}

} // namespace

// The layer's contents read as a distance field: filled, its edge moved out, inverted, stroked
// and softened, as a table of views side by side (PNG); sharpness, offset and colour animate.
TEST_F(HTViewUtilitiesTest, DistanceFieldViewShadesItsField)
{
    const auto field = roundDistanceField();
    struct Case {
        const char* name;
        std::function<void(HTDistanceFieldView&)> configure;
        // Distances from the centre and whether each shows the colour.
        std::vector<std::pair<double, bool>> shown;
    };
    // The samples lie close on both sides of each edge. Filled ends at 30, so 27 shows and 33 does
    // not; an offset of 8 moves the edge to 38, between 36 and 41; a stroke of width 6 covers 27
    // to 33, so 25 and 35 are bare and 30 is coloured.
    const std::vector<Case> cases = {
        {"filled", [](HTDistanceFieldView&) {}, {{0, true}, {27, true}, {33, false}}},
        {"grown", [](HTDistanceFieldView& view) { view.setOffset(8); }, {{0, true}, {36, true}, {41, false}}},
        {"inverted", [](HTDistanceFieldView& view) { view.setInvertsShape(true); }, {{0, false}, {27, false}, {40, true}}},
        {"stroked",
         [](HTDistanceFieldView& view) {
             view.setRenderMode("stroke");
             view.setLineWidth(6);
         },
         {{0, false}, {25, false}, {30, true}, {35, false}}},
    };
    // One 120-point cell for each case and one more for the soft view added after the loop: (4 +
    // 1) × 120 = 600 points.
    auto row = std::make_shared<PWView>(FNRect::make(0, 0, 120 * double(cases.size() + 1), 120));
    row->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto view = distanceFieldView(field, {120.0 * double(i), 0});
        cases[i].configure(*view);
        row->addSubview(view);
        // Each view is rendered by itself, so its coordinates start at its own corner wherever it
        // sits in the row, and the row's white background does not mix into the samples.
        const auto image = PWViewRenderImage(view, 1);
        ASSERT_TRUE(image) << cases[i].name;
        for (const auto& [distance, coloured] : cases[i].shown)
            EXPECT_EQ(near(pixel(image, 60 + distance, 60), {1, 0, 0, 1}), coloured) << cases[i].name << " at " << distance;
    }
    // Soft: the edge fades over 4 points about the edge, part strength on it.
    auto soft = distanceFieldView(field, {120.0 * double(cases.size()), 0});
    // A sharpness of 0.25 gives a fade 1 / 0.25 = 4 points wide, from radius 28 to 32. The samples
    // at x = 85, 90 and 95 are at radii 25, 30 and 35: full, partial and clear.
    soft->setSharpness(0.25);
    row->addSubview(soft);
    const auto softImage = PWViewRenderImage(soft, 1);
    EXPECT_GT(pixel(softImage, 85, 60).alpha, 0.95);
    EXPECT_GT(pixel(softImage, 90, 60).alpha, 0.15);
    EXPECT_LT(pixel(softImage, 90, 60).alpha, 0.85);
    EXPECT_LT(pixel(softImage, 95, 60).alpha, 0.05);
    HTRenderViewToTestImage(row, "distance-field-views", 2);

    auto moving = distanceFieldView(field, {0, 0});
    EXPECT_EQ(moving->renderMode(), "fill");
    // Offset and colour run together: half-way the offset is 5, putting the edge at 35, and red to
    // blue gives (0.5, 0, 0.5). So 33 points out is purple and 38 is clear; at the end the edge is
    // at 40 and the same 38 is blue.
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, PWViewAnimationOptionCurveLinear, [&] {
        moving->setOffset(10);
        moving->setForegroundColor(GXColor{0, 0, 1, 1});
    }, nullptr);
    EXPECT_EQ(moving->offset(), 10);
    advance(0.5);
    const auto halfWay = PWViewRenderImage(moving, 1);
    EXPECT_TRUE(near(pixel(halfWay, 0 + 60, 60), {0.5, 0, 0.5, 1}));
    EXPECT_TRUE(near(pixel(halfWay, 60 + 33, 60), {0.5, 0, 0.5, 1})) << "the edge half-way out";
    EXPECT_TRUE(near(pixel(halfWay, 60 + 38, 60), kClear));
    advance(0.6);
    runUntilIdle();
    EXPECT_TRUE(near(pixel(PWViewRenderImage(moving, 1), 60 + 38, 60), {0, 0, 1, 1}));
}
