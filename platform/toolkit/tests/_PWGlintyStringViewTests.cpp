#include "compositing/GXImage.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/_PWGlintyStringView.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace {

struct Ink {
    int pixels = 0;
    double strongest = 0; // the brightest (or darkest) inked pixel's channel, 0 to 1
};

// The ink inside a rectangle given in points: how many pixels hold some, and the strongest alpha.
Ink inkIn(const GXImage& image, const FNRect& rect, double scale)
{
    Ink ink;
    for (int y = int(rect.minY() * scale); y < int(rect.maxY() * scale) && y < image.pixelHeight(); ++y)
        for (int x = int(rect.minX() * scale); x < int(rect.maxX() * scale) && x < image.pixelWidth(); ++x) {
            const auto pixel = image.pixelAt(x, y);
            if (pixel.alpha > 0.3)
                ++ink.pixels;
            ink.strongest = std::max(ink.strongest, pixel.alpha);
        }
    return ink;
}

std::shared_ptr<_PWGlintyStringView> glinty()
{
    auto view = std::make_shared<_PWGlintyStringView>("slide to unlock", PWFont::systemFontOfSize(22));
    view->setFrame(FNRect::make(0, 0, 260, 40));
    return view;
}

} // namespace

// The text and the chevron are drawn where the view says they lie, softer at rest than highlighted;
// without a chevron the text alone shows.
TEST(_PWGlintyStringView, DrawsItsTextAndChevron)
{
    auto view = glinty();
    auto image = PWViewRenderImage(view, 2);
    ASSERT_TRUE(image);
    image->writePNGToHostPath(TSBinaryDirectory() + "/glinty-string.png");
    const Ink text = inkIn(*image, view->labelFrame(), 2);
    const Ink chevron = inkIn(*image, view->chevronFrame(), 2);
    EXPECT_GT(text.pixels, 300);
    EXPECT_GT(chevron.pixels, 10);
    EXPECT_LT(text.strongest, 0.9);
    // White ink.
    double red = 0, alpha = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            if (image->pixelAt(x, y).alpha > alpha) {
                alpha = image->pixelAt(x, y).alpha;
                red = image->pixelAt(x, y).red;
            }
    EXPECT_GT(red, 0.9);

    view->setHighlight(true);
    EXPECT_GT(inkIn(*PWViewRenderImage(view, 2), view->labelFrame(), 2).strongest, 0.95);

    view->setChevronStyle(0);
    auto plain = PWViewRenderImage(view, 2);
    EXPECT_EQ(view->chevronFrame().size.width, 0);
    EXPECT_GT(inkIn(*plain, view->labelFrame(), 2).pixels, 300);
}

// Over a light background the legibility settings' dark primary colour is used, and a white
// background view a caller adds stays under the text.
TEST(_PWGlintyStringView, FollowsLegibilityAndKeepsTextOverItsBackground)
{
    auto view = glinty();
    auto background = std::make_shared<PWView>(view->bounds());
    background->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    view->addSubview(background);
    view->setBackgroundView(background);
    view->setLegibilitySettings(std::make_shared<_PWLegibilitySettings>(1, PWColor::colorWithWhiteAlpha(0, 1)));
    auto image = PWViewRenderImage(view, 2);
    image->writePNGToHostPath(TSBinaryDirectory() + "/glinty-string-light.png");
    int dark = 0;
    const FNRect label = view->labelFrame();
    for (int y = int(label.minY() * 2); y < int(label.maxY() * 2); ++y)
        for (int x = int(label.minX() * 2); x < int(label.maxX() * 2); ++x)
            if (image->pixelAt(x, y).red < 0.5)
                ++dark;
    EXPECT_GT(dark, 300);
}

// A text too wide for the view shrinks to fit when asked to.
TEST(_PWGlintyStringView, ShrinksToFitItsWidth)
{
    auto view = std::make_shared<_PWGlintyStringView>("slide to unlock the phone", PWFont::systemFontOfSize(22));
    view->setAdjustsFontSizeToFitWidth(true);
    view->setFrame(FNRect::make(0, 0, 200, 40));
    EXPECT_LT(view->fontForDrawing()->pointSize(), 22);
    EXPECT_LE(view->fontForDrawing()->sizeOfString(view->text()).width, view->labelFrame().size.width + 1);
    EXPECT_LE(view->labelFrame().maxX(), 200);
}

// The chevron and the text are centred together in a wider view.
TEST(_PWGlintyStringView, CentresChevronAndTextTogether)
{
    auto view = glinty();
    view->setFrame(FNRect::make(0, 0, 400, 40));
    const double left = view->chevronFrame().minX(), right = 400 - view->labelFrame().maxX();
    EXPECT_GT(left, 50);
    EXPECT_NEAR(left, right, 1.5);
    EXPECT_LT(view->chevronFrame().maxX(), view->labelFrame().minX());
}

// Under the white text lies a soft dark blur that reaches past the glyphs, weaker at a lower blur
// alpha, and gone while a requester hides it.
TEST(_PWGlintyStringView, SoftBlurLiesUnderTheTextUntilHidden)
{
    auto view = glinty();
    // The blur's pixels: dark ones (the text's are white), and the strongest of them.
    const auto shadow = [&] {
        Ink ink;
        auto image = PWViewRenderImage(view, 2);
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = 0; x < image->pixelWidth(); ++x)
                if (const auto pixel = image->pixelAt(x, y); pixel.red < 0.2 && pixel.alpha > 0.02) {
                    ++ink.pixels;
                    ink.strongest = std::max(ink.strongest, pixel.alpha);
                }
        return ink;
    };
    const Ink shown = shadow();
    EXPECT_GT(shown.pixels, 1000);
    EXPECT_GT(shown.strongest, 0.1);
    EXPECT_LT(shown.strongest, 0.6);
    view->setBlurAlpha(0.5);
    EXPECT_LT(shadow().strongest, shown.strongest * 0.7);
    view->setBlurAlpha(1);
    view->setBlurHiddenForRequester(true, "test");
    EXPECT_EQ(shadow().pixels, 0);
    view->setBlurHiddenForRequester(false, "test");
    EXPECT_EQ(shadow().pixels, shown.pixels);
}

// The soft blur is drawn for what each view shows: a view drawn right after another that differs
// from it in one thing reads the same as when drawn after one that differs in everything.
TEST(_PWGlintyStringView, SoftBlurFollowsWhatEachViewShows)
{
    const auto render = [](const std::function<void(_PWGlintyStringView&)>& change) {
        auto view = glinty();
        change(*view);
        return PWViewRenderImage(view, 2);
    };
    const auto unlike = [](_PWGlintyStringView& view) {
        view.setText("press home to open");
        view.setFrame(FNRect::make(0, 0, 330, 52));
        view.setChevronStyle(0);
    };
    const std::vector<std::pair<const char*, std::function<void(_PWGlintyStringView&)>>> changes{
        {"text", [](_PWGlintyStringView& view) { view.setText("slide to open"); }},
        {"frame", [](_PWGlintyStringView& view) { view.setFrame(FNRect::make(0, 0, 300, 44)); }},
        {"chevron", [](_PWGlintyStringView& view) { view.setChevronStyle(0); }},
        {"legibility",
         [](_PWGlintyStringView& view) {
             view.setLegibilitySettings(std::make_shared<_PWLegibilitySettings>(1, PWColor::colorWithWhiteAlpha(0, 1)));
         }},
    };
    for (const auto& [what, change] : changes) {
        render([](_PWGlintyStringView&) {});
        const auto afterAlike = render(change);
        render(unlike);
        const auto afterUnlike = render(change);
        EXPECT_EQ(afterAlike->pixelDigest(), afterUnlike->pixelDigest()) << what;
    }
}

// While it animates, a band of the text at full strength sweeps across it from the chevron's
// side, over and over; stopped, the text is even again.
TEST(_PWGlintyStringView, GlintSweepsAcrossTheTextWhileAnimating)
{
    FNVirtualClockScope clock;
    auto view = glinty();
    const FNRect label = view->labelFrame();
    const FNRect left = FNRect::make(label.minX(), label.minY(), label.size.width / 3, label.size.height);
    const FNRect right = FNRect::make(label.maxX() - label.size.width / 3, label.minY(), label.size.width / 3, label.size.height);
    const auto strongestIn = [&](const FNRect& rect) { return inkIn(*PWViewRenderImage(view, 2), rect, 2).strongest; };
    const double resting = strongestIn(label);
    EXPECT_LT(resting, 0.9);

    view->startAnimating();
    // Early in a sweep the band lies over the left of the text, later over its right.
    FNRunLoopTesting::advanceTimeForTesting(_PWGlintyStringView::kGlintPeriod * 0.15);
    PWViewRenderImage(view, 2)->writePNGToHostPath(TSBinaryDirectory() + "/glinty-string-glint.png");
    EXPECT_GT(strongestIn(left), 0.95);
    EXPECT_LT(strongestIn(right), resting + 0.05);
    FNRunLoopTesting::advanceTimeForTesting(_PWGlintyStringView::kGlintPeriod * 0.3);
    EXPECT_LT(strongestIn(left), resting + 0.05);
    EXPECT_GT(strongestIn(right), 0.95);
    // At rest between sweeps, then the next sweep comes.
    FNRunLoopTesting::advanceTimeForTesting(_PWGlintyStringView::kGlintPeriod * 0.45);
    EXPECT_LT(strongestIn(label), resting + 0.05);
    FNRunLoopTesting::advanceTimeForTesting(_PWGlintyStringView::kGlintPeriod * 0.25);
    EXPECT_GT(strongestIn(left), 0.95);

    view->stopAnimating();
    EXPECT_LT(strongestIn(label), resting + 0.05);
}

// Off the text (at a sweep's start, before the chevron, and in the rest after it) the band masks
// all of the glint away: the glint is left out of the drawing, which reads as the resting text.
TEST(_PWGlintyStringView, GlintIsLeftOutWhileItsBandIsOffTheText)
{
    FNVirtualClockScope clock;
    auto view = glinty();
    const std::uint64_t resting = PWViewRenderImage(view, 2)->pixelDigest();
    // The glint is the one part drawn through a mask.
    const auto glintDrawn = [&] {
        const GXRenderNode node = PWViewRenderNode(view);
        return std::any_of(node.children.begin(), node.children.end(),
                           [](const GXRenderNode& child) { return child.mask && !child.hidden; });
    };
    view->startAnimating();
    EXPECT_FALSE(glintDrawn());
    EXPECT_EQ(PWViewRenderImage(view, 2)->pixelDigest(), resting);
    FNRunLoopTesting::advanceTimeForTesting(_PWGlintyStringView::kGlintPeriod * 0.15);
    EXPECT_TRUE(glintDrawn());
    EXPECT_NE(PWViewRenderImage(view, 2)->pixelDigest(), resting);
    FNRunLoopTesting::advanceTimeForTesting(_PWGlintyStringView::kGlintPeriod * 0.75);
    EXPECT_FALSE(glintDrawn());
    EXPECT_EQ(PWViewRenderImage(view, 2)->pixelDigest(), resting);
    FNRunLoopTesting::advanceTimeForTesting(_PWGlintyStringView::kGlintPeriod * 0.25);
    EXPECT_TRUE(glintDrawn());
}
