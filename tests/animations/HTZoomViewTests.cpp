/*
 * Checks how application snapshots, clipped pictures and fake status bars are laid out when an
 * application zooms. Most tests walk a table of cases, call a static helper or build a view, then
 * compare frames, transforms or layer settings with numbers worked out by hand. Orientations are
 * plain integers throughout: 1 and 2 are upright and upside down, 3 and 4 the two quarter turns.
 * The snapshots are mostly small bitmaps made in memory; the last test alone writes image files
 * and loads them back by name.
 */
#include "animations/HTAnimationTestCase.h"

#include "animations/HTClippedZoomView.h"
#include "animations/HTFullscreenZoomView.h"
#include "compositing/LYLayer.h"
#include "core/HTUIController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNValue.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "framekeep/FKStatusBarSettings.h"
#include "statusbar/HTAppViewStatusBarDescriptor.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using HTZoomViewTest = HTAnimationTestCase;

std::shared_ptr<PWStatusBarStyleRequest> request(std::int64_t style = 0)
{
    return std::make_shared<PWStatusBarStyleRequest>(style, false);
}

// A snapshot of the given size whose pixels are all of one alpha.
std::shared_ptr<FKApplicationSnapshot> snapshot(int orientation, std::uint8_t alpha = 0xff)
{
    auto made = std::make_shared<FKApplicationSnapshot>(FNSize{320, 568}, orientation, 1.0);
    // The bitmap is far smaller than the 320 by 568 snapshot, which is fine here because the tests
    // using it compare view frames and layer flags, not pixels.
    auto bitmap = TZBitmap::create(32, 56);
    // Pixels take four bytes with alpha last, so the loop touches bytes 3, 7, 11 and so on and
    // leaves the colour bytes alone.
    for (std::size_t i = 3; i < bitmap->byteCount(); i += 4)
        bitmap->data()[i] = alpha;
    // The image is stored under the same orientation the snapshot was made with.
    made->setImageForInterfaceOrientation(bitmap, orientation);
    return made;
}

// The status bar's slice at the edge of each orientation, and what is left.
TEST_F(HTZoomViewTest, StatusBarFrameTable)
{
    // Slice and remainder must tile this frame without a gap. For orientation 3 the bar takes the
    // right edge: 320 - 20 = 300, so the slice starts at x 300 and the rest is 300 wide. Style 202
    // makes the bar 40 high instead of 20, and a hidden bar still yields a slice, of height 0.
    const FNRect frame = FNRect::make(0, 0, 320, 568);
    struct Case {
        int orientation;
        std::int64_t style;
        bool hidden;
        FNRect slice, rest;
    } cases[] = {
        {1, 0, false, FNRect::make(0, 0, 320, 20), FNRect::make(0, 20, 320, 548)},
        {2, 0, false, FNRect::make(0, 548, 320, 20), FNRect::make(0, 0, 320, 548)},
        {4, 0, false, FNRect::make(0, 0, 20, 568), FNRect::make(20, 0, 300, 568)},
        {3, 0, false, FNRect::make(300, 0, 20, 568), FNRect::make(0, 0, 300, 568)},
        {1, 202, false, FNRect::make(0, 0, 320, 40), FNRect::make(0, 40, 320, 528)},
        {1, 0, true, FNRect::make(0, 0, 320, 0), FNRect::make(0, 0, 320, 568)},
    };
    for (const auto& c : cases) {
        // Orientation 1 with style 202 is traced as 1202. The shown and the hidden case of style 0
        // both read 1000, so tell those two apart by their rectangles.
        SCOPED_TRACE(c.orientation * 1000 + c.style);
        // An out parameter: the call fills it in, so it can be compared only afterwards.
        FNRect rest;
        EXPECT_EQ(HTUIController::statusBarFrameForSnapshotFrameRemainderFrameOrientationStatusBarStyleRequestHidden(
                      frame, &rest, c.orientation, request(c.style), c.hidden),
                  c.slice);
        EXPECT_EQ(rest, c.rest);
    }
}

// The status bar turned into each orientation, scaled by a factor other than 1.
TEST_F(HTZoomViewTest, StatusBarTransformTable)
{
    // The expected values are a, b, c, d, then the two translations. Orientation 3 is a quarter
    // turn with b = 1 and c = -1, orientation 4 the opposite one, and the factor multiplies all
    // four: 0.5 gives 0.5 and -0.5.
    struct Case {
        int orientation;
        double factor;
        FNAffineTransform expected;
    } cases[] = {{1, 1, {1, 0, 0, 1, 0, 0}},  {2, 1, {-1, 0, 0, -1, 0, 0}}, {3, 1, {0, 1, -1, 0, 0, 0}},
                 {4, 1, {0, -1, 1, 0, 0, 0}}, {1, 2, {2, 0, 0, 2, 0, 0}},   {3, 0.5, {0, 0.5, -0.5, 0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation * 10 + c.factor);
        const auto t = HTUIController::_transformForStatusBarWithOrientationScaleFactor(c.orientation, c.factor);
        // A tolerance is needed because a quarter turn worked out with sine and cosine leaves
        // about 6e-17 where the table says 0.
        EXPECT_NEAR(t.a, c.expected.a, 1e-12);
        EXPECT_NEAR(t.b, c.expected.b, 1e-12);
        EXPECT_NEAR(t.c, c.expected.c, 1e-12);
        EXPECT_NEAR(t.d, c.expected.d, 1e-12);
    }
}

// A launch image's host view in a jail: frame and turn per orientation.
TEST_F(HTZoomViewTest, LaunchImageHostTransformTable)
{
    const FNRect jail = FNRect::make(10, 20, 300, 500);
    // s is the bar height, and t comes to (500 - 300 - 20) * 0.5 = 90. Orientation 3 is therefore
    // moved by (90, 110) and orientation 4 by (-90, -90).
    const double s = 20, t = (500 - 300 - 20) * 0.5;
    // Upright, the bar's 20 points come off the top, so y goes from 20 to 40; upside down they
    // come off the bottom and y stays 20. In landscape the sides swap: the width is the jail's
    // height, 500, and the height is 300 - 20 = 280.
    struct Case {
        int orientation;
        FNRect frame;
        FNAffineTransform expected;
    } cases[] = {
        {1, FNRect::make(10, 40, 300, 480), {1, 0, 0, 1, 0, 0}},
        {2, FNRect::make(10, 20, 300, 480), {-1, 0, 0, -1, 0, 0}},
        {3, FNRect::make(10, 40, 500, 280), {0, 1, -1, 0, t, s + t}},
        {4, FNRect::make(10, 40, 500, 280), {0, -1, 1, 0, -t, -t}},
        {7, FNRect::make(1, 2, 3, 4), {1, 0, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        // Starts with recognisable values so that the case with orientation 7 can show that an
        // unknown orientation leaves the frame untouched and returns the identity.
        FNRect frame = FNRect::make(1, 2, 3, 4);
        const auto transform =
            HTUIController::_transformAndFrameForLaunchImageContextHostViewWithOrientationStatusBarHeightInJailRect(
                &frame, c.orientation, s, jail);
        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(transform, c.expected);
    }
}

// A portrait snapshot taken with a normal bar, shown under a double-height bar on a phone, is split
// by the bar's lower half; in landscape, with the split prevented, with an empty bar or when the
// snapshot itself had the double-height bar, it is not.
TEST_F(HTZoomViewTest, SplitTable)
{
    const FNRect content = FNRect::make(0, 0, 320, 568);
    const FNRect bar = FNRect::make(0, 0, 320, 40);
    auto normal = snapshot(1);
    // A separate object, so that giving it the double-height style 202 does not change the normal
    // snapshot.
    auto doubled = snapshot(1);
    doubled->setStatusBarSettings(std::make_shared<FKStatusBarSettings>(202, false));
    // Where a split happens it is half of the bar's 40 points, hence 20. The rows with 0 each
    // change one condition of the first row, so a failure points at that condition.
    struct Case {
        std::shared_ptr<FKApplicationSnapshot> snapshot;
        int orientation;
        bool doubleHeight, prevent;
        FNRect bar;
        double split;
    } cases[] = {
        {normal, 1, true, false, bar, 20},       {normal, 2, true, false, bar, 20},
        {normal, 3, true, false, bar, 0},        {normal, 1, false, false, bar, 0},
        {normal, 1, true, true, bar, 0},         {doubled, 1, true, false, bar, 0},
        {normal, 1, true, false, FNRect{}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HTFullscreenZoomView::_splitHeightForSnapshot(content, c.bar, c.snapshot, c.orientation, c.doubleHeight,
                                                                c.prevent),
                  c.split);
    }
}

// The split picture: the top half of the image moved down by the split, the bottom half in place.
TEST_F(HTZoomViewTest, SplitPictureShowsTwoClippedHalves)
{
    // The flags after the orientation are, in order: double-height bar on, split not prevented,
    // zoom filter on, no asynchronous decoding, not for a jail. The first two bring about the
    // split and the third the nearest filter checked below.
    auto view = HTFullscreenZoomView::
        withContainingBoundsContentFrameStatusBarFrameSnapshotSnapshotOrientationDoubleHeightStatusBarPreventSplitNeedsZoomFilterAsyncDecodeImageForJail(
            FNRect::make(0, 0, 320, 568), FNRect::make(0, 0, 320, 568), FNRect::make(0, 0, 320, 40), snapshot(1), 1,
            true, false, true, false, false);
    // The size checks are assertions because the lines after them index into the lists.
    ASSERT_EQ(view->subviews().size(), 1u);
    const auto& parts = view->subviews()[0]->subviews();
    ASSERT_EQ(parts.size(), 2u);
    // With a split of 20, each half is (568 - 20) / 2 = 274 high: the upper one covers 20 to 294,
    // the lower one 294 to 568.
    EXPECT_EQ(parts[0]->frame(), FNRect::make(0, 20, 320, 274));
    EXPECT_EQ(parts[1]->frame(), FNRect::make(0, 294, 320, 274));
    EXPECT_TRUE(parts[0]->clipsToBounds());
    EXPECT_EQ(parts[0]->subviews()[0]->frame(), FNRect::make(0, 0, 320, 568));
    // Both halves hold the full-size image. Shifted up by 294 inside a part that itself starts at
    // 294, the lower image shows its rows 294 to 568 where they belong. The upper part shows rows
    // 0 to 274, so rows 274 to 294 appear in neither.
    EXPECT_EQ(parts[1]->subviews()[0]->frame(), FNRect::make(0, 274 - 568, 320, 568));
    EXPECT_EQ(parts[1]->subviews()[0]->layer()->magnificationFilter(), "nearest");
    EXPECT_FALSE(view->hasBlackBackground());
    EXPECT_EQ(view->layer()->name(), "zoomView");
    EXPECT_FALSE(view->layer()->shouldRasterize());
}

// Black backgrounds: for a jail, without an image, and for an image with alpha in a snapshot that
// claims to be opaque; the layer is rasterized exactly then.
TEST_F(HTZoomViewTest, BlackBackgroundTable)
{
    // Nothing sets the opaque flag here, so the snapshot keeps its default claim of being opaque
    // while its pixels have alpha 0x80.
    auto translucentButOpaque = snapshot(1, 0x80);
    auto translucent = snapshot(1, 0x80);
    // Same pixels, but the snapshot now admits to being translucent, which is why no black
    // background is expected.
    translucent->setImageOpaque(false);
    auto imageless = std::make_shared<FKApplicationSnapshot>(FNSize{320, 568}, 1, 1.0);
    struct Case {
        std::shared_ptr<FKApplicationSnapshot> snapshot;
        bool jail, black;
    } cases[] = {{snapshot(1), false, false},   {snapshot(1), true, true}, {imageless, false, true},
                 {translucentButOpaque, false, true}, {translucent, false, false}};
    for (const auto& c : cases) {
        // The bar is empty and all flags but the last are off, so the background depends on the
        // snapshot and the jail flag alone.
        auto view = HTFullscreenZoomView::
            withContainingBoundsContentFrameStatusBarFrameSnapshotSnapshotOrientationDoubleHeightStatusBarPreventSplitNeedsZoomFilterAsyncDecodeImageForJail(
                FNRect::make(0, 0, 320, 568), FNRect::make(0, 0, 320, 568), FNRect{}, c.snapshot, 1, false, false,
                false, false, c.jail);
        EXPECT_EQ(view->hasBlackBackground(), c.black);
        EXPECT_EQ(view->layer()->shouldRasterize(), c.black);
    }
}

// Only the clipping rectangle of the picture shows, at its own place; a missing picture is a
// programming error.
TEST_F(HTZoomViewTest, ClippedZoomView)
{
    auto host = std::make_shared<PWView>(FNRect::make(0, 0, 320, 568));
    // This picture comes from a host view instead of a snapshot, and no screen is given.
    auto full = HTFullscreenZoomView::withContextHostViewScreen(host, nullptr);
    full->setFrame(FNRect::make(0, 0, 320, 568));
    auto clipped = HTClippedZoomView::withClippingFrameFullscreenZoomView(FNRect::make(0, 20, 320, 548), full);
    EXPECT_EQ(clipped->frame(), FNRect::make(0, 0, 320, 568));
    EXPECT_EQ(clipped->clippingView()->frame(), FNRect::make(0, 20, 320, 548));
    // Moving the picture up by the clipping rectangle's y of 20 cancels the clipping view's own
    // offset. The point (5, 25) becomes (5, 5) in the clipping view and (5, 25) again in the outer
    // view, so the content does not shift.
    EXPECT_EQ(full->frame(), FNRect::make(0, -20, 320, 568));
    EXPECT_EQ(full->convertPointToView({5, 25}, clipped.get()), (FNPoint{5, 25}));
    EXPECT_FALSE(clipped->isUserInteractionEnabled());
    EXPECT_THROW(HTClippedZoomView::withClippingFrameFullscreenZoomView(FNRect{}, nullptr), FNInternalInconsistencyException);
}

// The fake bar is drawn at the destination, turned with the orientation, with the breadcrumb
// styles when a breadcrumb shows.
TEST_F(HTZoomViewTest, FakeStatusBarTable)
{
    // With a breadcrumb, style 0 is drawn as 2000 and styles 1 and 2 both as 2001; style 5 has no
    // such counterpart and stays as it is.
    struct Case {
        std::int64_t style;
        bool breadcrumb;
        std::int64_t drawn;
    } cases[] = {{0, false, 0}, {0, true, 2000}, {1, true, 2001}, {2, true, 2001}, {5, true, 5}};
    for (const auto& c : cases) {
        auto view = std::make_shared<PWView>(FNRect::make(0, 0, 568, 320));
        auto descriptor = HTAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(false);
        // Setting a title is all that makes the breadcrumb show; the force-hidden flag stays off
        // in every case.
        if (c.breadcrumb)
            descriptor->setBreadcrumbTitle("Back");
        HTUIController::
            addStatusBarToViewWithSizeDestinationFrameInterfaceOrientationScaleFactorStyleRequestStatusBarDescriptorHidden(
                view, {568, 20}, FNRect::make(548, 0, 20, 320), 3, 1.0, request(c.style), descriptor, false);
        ASSERT_EQ(view->subviews().size(), 1u);
        const auto& container = view->subviews()[0];
        // The size passed in is 568 by 20, and for this quarter turn the container's bounds have
        // the two sides swapped.
        EXPECT_EQ(container->bounds().size, (FNSize{20, 568}));
        // The container is centred on the destination: 548 + 20 / 2 = 558 and 320 / 2 = 160. Its
        // length of 568 exceeds the destination's 320, so the centre is what ties the two
        // together.
        EXPECT_EQ(container->center(), (FNPoint{558, 160}));
        // The cast gives null if the first subview is another kind of view, and the assertion then
        // stops before it is used.
        auto bar = std::dynamic_pointer_cast<HTFakeStatusBarView>(container->subviews()[0]);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->styleRequest()->style(), c.drawn);
        EXPECT_EQ(bar->orientation(), 3);
        EXPECT_FALSE(bar->persistentAnimationsEnabled());
        EXPECT_EQ(bar->overrideBreadcrumbTitle(), c.breadcrumb ? "Back" : "");
    }
}

// Snapshots are real images in the device's snapshot folder; a damaged one is refused with a log
// line, and a name cannot reach outside the application's folder.
TEST_F(HTZoomViewTest, SnapshotsFromTheDevice)
{
    // Declared first so that it outlives every write and load in the test.
    FNTemporaryDevice device;
    const std::string folder = FKApplicationSnapshotManifest::snapshotsPathForBundleIdentifier("com.example.app");
    ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath(folder, true));
    // Read by its path on the host, from the source tree; the assertion on the next line guards
    // the dereference that follows.
    auto png = FNDataWithContentsOfFileAtHostPath(std::string(HEARTH_SOURCE_DIR) +
                                                  "/devices/demo-phone/Applications/Pacewell.app/Icon-60@2x.png");
    ASSERT_TRUE(png);
    ASSERT_TRUE(FNDataWriteToFile(*png, FNPathByAppendingComponent(folder, "HTSuspendSnapshot.png")));
    // The name and ending fit but the content is no image, so the refusal has to come from reading
    // the file, not from failing to find it.
    ASSERT_TRUE(FNDataWriteToFile(FNData{0x6e, 0x6f, 0x74, 0x20, 0x61, 0x20, 0x70, 0x6e, 0x67}, FNPathByAppendingComponent(folder, "Broken.png")));

    // The name is given without its ending, although the file was written with .png.
    auto loaded = FKApplicationSnapshot::snapshotWithNameForBundleIdentifier("HTSuspendSnapshot", "com.example.app",
                                                                             {320, 568}, 1, 2.0);
    ASSERT_TRUE(loaded);
    // An image loaded for orientation 1 is also handed out when orientation 3 is asked for.
    ASSERT_TRUE(loaded->imageForInterfaceOrientation(3));
    // The width is that of the image file in pixels, not derived from the 320 by 568 size or the
    // scale passed in.
    EXPECT_EQ(loaded->imageForInterfaceOrientation(1)->width(), 120u);
    EXPECT_FALSE(FKApplicationSnapshot::snapshotWithNameForBundleIdentifier("Broken", "com.example.app", {320, 568}, 1, 2));
    EXPECT_TRUE(log_.contains("Broken.png"));
    // The name steps up and back down into the folder of the image that loaded above, but on
    // behalf of another application, so it has to be refused even though a good image exists
    // there.
    EXPECT_FALSE(FKApplicationSnapshot::snapshotWithNameForBundleIdentifier("../com.example.app/HTSuspendSnapshot",
                                                                            "com.other", {320, 568}, 1, 2));
}

} // namespace
