#include "toolkit/_PWBackdropView.h"

#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWVisualEffectView.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down each backdrop that told it of a change.
class _PWBackdropRecordingObserver : public _PWBackdropViewObserver {
public:
    void backdropViewDidChange(const std::shared_ptr<_PWBackdropView>& backdrop) override { told.push_back(backdrop); }
    std::vector<std::shared_ptr<_PWBackdropView>> told;
};

// On the demo phone: a window painted half white (top) and half black (bottom), and above it a
// window for the backdrops.
class _PWBackdropViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        below_ = std::make_shared<PWWindow>();
        const FNRect screen = below_->bounds();
        auto white = std::make_shared<PWView>(FNRect::make(0, 0, screen.width(), screen.height() / 2));
        white->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
        auto black = std::make_shared<PWView>(FNRect::make(0, screen.height() / 2, screen.width(), screen.height() / 2));
        black->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
        below_->addSubview(white);
        below_->addSubview(black);
        below_->setHidden(false);
        above_ = std::make_shared<PWWindow>();
        above_->setWindowLevel(PWWindowLevelNormal + 10);
        above_->setOpaque(false);
        above_->setBackgroundColor(nullptr);
        above_->setHidden(false);
    }
    void TearDown() override
    {
        above_->setHidden(true);
        below_->setHidden(true);
    }
    static std::shared_ptr<_PWBackdropView> backdrop(const FNRect& frame, const std::string& group)
    {
        auto made = std::make_shared<_PWBackdropView>(frame, _PWBackdropViewSettings::settingsForPrivateStyle(2060));
        made->setGroupName(group);
        return made;
    }
    double halfHeight() const { return below_->bounds().height() / 2; }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone"};
    std::shared_ptr<PWWindow> below_;
    std::shared_ptr<PWWindow> above_;
};

} // namespace

// A backdrop that comes on screen while observed has what lies below it measured: brightness 1
// over white, 0 over black; members of its group on screen share the one capture and each tells
// its observers once; a backdrop of no group, or of another group that nobody watches, is left
// alone.
TEST_F(_PWBackdropViewTest, GroupsShareOneCaptureOfWhatLiesBelow)
{
    const double width = below_->bounds().width();
    auto overWhite = backdrop(FNRect::make(0, 0, width, 100), "panel");
    auto alsoOverWhite = backdrop(FNRect::make(0, 120, width, 40), "panel");
    auto lone = backdrop(FNRect::make(0, 0, width, 100), "");
    auto other = backdrop(FNRect::make(0, 0, width, 100), "other");
    other->setComputesColorSettings(false);
    auto observer = std::make_shared<_PWBackdropRecordingObserver>();
    overWhite->addObserver(observer);
    alsoOverWhite->addObserver(observer);
    for (const auto& view : {overWhite, alsoOverWhite, lone, other})
        above_->addSubview(view);
    FNRunLoopTesting::runUntilIdleForTesting();

    ASSERT_EQ(observer->told.size(), 2u);
    for (const auto& member : {overWhite, alsoOverWhite}) {
        ASSERT_TRUE(member->inputSettings()->colorSettings());
        // The screen's last column of pixels is partly off it.
        EXPECT_NEAR(member->inputSettings()->colorSettings()->averageBrightness, 1, 0.01);
        EXPECT_NEAR(member->inputSettings()->colorSettings()->averageColor.green, 1, 0.01);
    }
    EXPECT_FALSE(lone->inputSettings()->colorSettings());
    EXPECT_FALSE(other->inputSettings()->colorSettings());

    // One member over white, one over black: both get the statistics of the one capture.
    observer->told.clear();
    alsoOverWhite->removeFromSuperview();
    auto overBlack = backdrop(FNRect::make(0, halfHeight(), width, 100), "panel");
    overBlack->addObserver(observer);
    above_->addSubview(overBlack);
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_EQ(observer->told.size(), 2u);
    EXPECT_TRUE(observer->told[0] == overWhite || observer->told[1] == overWhite);
    ASSERT_TRUE(overBlack->inputSettings()->colorSettings());
    EXPECT_EQ(*overBlack->inputSettings()->colorSettings(), *overWhite->inputSettings()->colorSettings());
    const double shared = overBlack->inputSettings()->colorSettings()->averageBrightness;
    EXPECT_GT(shared, 0);
    EXPECT_LT(shared, 1);
}

// Nothing is captured for a group whose members on screen neither adapt to it nor are watched;
// one that computes colour settings is captured without observers.
TEST_F(_PWBackdropViewTest, OnlyAWatchedOrAdaptingGroupIsCaptured)
{
    const double width = below_->bounds().width();
    auto unwatched = backdrop(FNRect::make(0, halfHeight(), width, 100), "quiet");
    unwatched->setComputesColorSettings(false);
    above_->addSubview(unwatched);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(unwatched->inputSettings()->colorSettings());

    unwatched->setComputesColorSettings(true);
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_TRUE(unwatched->inputSettings()->colorSettings());
    EXPECT_NEAR(unwatched->inputSettings()->colorSettings()->averageBrightness, 0, 0.01);
}

// On the screen a backdrop in an upper window shows the lower window blurred under its style's
// tint: the light style's grey at half over white, over black and between them at the seam; a
// dark blur effect view darkens what lies below it; a hidden backdrop shows nothing.
TEST_F(_PWBackdropViewTest, ShowsTheLowerWindowBlurredUnderItsTint)
{
    const double width = below_->bounds().width();
    auto light = std::make_shared<_PWBackdropView>(FNRect::make(0, halfHeight() - 100, width / 2, 200),
                                                   _PWBackdropViewSettings::settingsForStyle(2020));
    auto dark = PWVisualEffectView::make(PWBlurEffect::effectWithStyle(2));
    dark->setFrame(FNRect::make(width / 2, 0, width / 2, 100));
    auto hidden = std::make_shared<_PWBackdropView>(FNRect::make(width / 2, halfHeight() + 50, width / 2, 100),
                                                    _PWBackdropViewSettings::settingsForStyle(2020));
    hidden->setHidden(true);
    for (const std::shared_ptr<PWView>& view : std::vector<std::shared_ptr<PWView>>{light, dark, hidden})
        above_->addSubview(view);
    FNRunLoopTesting::runUntilIdleForTesting();
    const auto image = PWScreenRenderImage(1);
    ASSERT_TRUE(image);
    const auto grey = [&](double x, double y) { return image->pixelAt(int(x), int(y)).red; };
    EXPECT_NEAR(grey(20, halfHeight() - 80), 0.5 + 0.5 * 0.9, 0.02);
    EXPECT_NEAR(grey(20, halfHeight() + 80), 0.5 * 0.9, 0.02);
    EXPECT_GT(grey(20, halfHeight()), 0.5 * 0.9 + 0.1);
    EXPECT_LT(grey(20, halfHeight()), 0.95 - 0.1);
    EXPECT_NEAR(grey(width - 20, 50), 0.65, 0.02);
    EXPECT_NEAR(grey(width - 20, halfHeight() + 100), 0, 0.01);
}

// A backdrop whose settings ask for hard edges, its top on the seam over the black half, keeps the
// white above it from bleeding in over that side; without them the same backdrop lightens there.
TEST_F(_PWBackdropViewTest, HardEdgesKeepTheWhiteAboveOut)
{
    const double width = below_->bounds().width();
    for (const double edges : {0.0, 15.0}) {
        auto settings = _PWBackdropViewSettings::settingsForStyle(2020);
        settings->setBlurHardEdges(edges);
        auto shown = std::make_shared<_PWBackdropView>(FNRect::make(0, halfHeight(), width, 100), settings);
        above_->addSubview(shown);
        FNRunLoopTesting::runUntilIdleForTesting();
        const auto image = PWScreenRenderImage(1);
        ASSERT_TRUE(image);
        const double top = image->pixelAt(int(width / 2), int(std::ceil(halfHeight()))).red;
        if (edges > 0)
            EXPECT_NEAR(top, 0.5 * 0.9, 0.02) << "only the black below, under the style's grey";
        else
            EXPECT_GT(top, 0.5 * 0.9 + 0.1);
        shown->removeFromSuperview();
    }
}

// The capture takes what the screen paints below the group's first member: a plate its own window
// draws before it counts, the member and what comes after it do not.
TEST_F(_PWBackdropViewTest, CaptureTakesWhatItsOwnWindowDrawsBelow)
{
    const double width = below_->bounds().width();
    auto red = std::make_shared<PWView>(FNRect::make(0, 0, width, 100));
    red->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    auto member = backdrop(FNRect::make(0, 0, width, 100), "panel");
    member->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1));
    auto after = std::make_shared<PWView>(FNRect::make(0, 0, width, 100));
    after->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0, 1, 0, 1));
    for (const std::shared_ptr<PWView>& view : std::vector<std::shared_ptr<PWView>>{red, member, after})
        above_->addSubview(view);
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_TRUE(member->inputSettings()->colorSettings());
    const GXColor average = member->inputSettings()->colorSettings()->averageColor;
    EXPECT_NEAR(average.red, 1, 0.01);
    EXPECT_NEAR(average.green, 0, 0.01);
    EXPECT_NEAR(average.blue, 0, 0.01);
}

// Content through a vibrancy effect brightens the blur behind it instead of covering it: grey
// squares over the dark blur of the white half show the blur's grey dodged by theirs, where the
// same squares drawn plainly show their own grey.
TEST_F(_PWBackdropViewTest, VibrantContentBrightensTheBlurBehindIt)
{
    const double width = below_->bounds().width();
    const FNRect frame = FNRect::make(width / 2, 0, width / 2, 100);
    auto blur = PWVisualEffectView::make(PWBlurEffect::effectWithStyle(2));
    blur->setFrame(frame);
    above_->addSubview(blur);
    const struct {
        const char* name;
        std::shared_ptr<PWVisualEffect> effect;
    } cases[] = {
        {"plain", nullptr},
        {"vibrant", PWVibrancyEffect::effectForBlurEffect(PWBlurEffect::effectWithStyle(2))},
    };
    const double blurGrey = 0.65;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto content = PWVisualEffectView::make(c.effect);
        content->setFrame(frame);
        for (const double grey : {0.2, 0.5}) {
            auto square = std::make_shared<PWView>(FNRect::make(grey == 0.2 ? 10 : 60, 10, 40, 40));
            square->setBackgroundColor(PWColor::colorWithWhiteAlpha(grey, 1));
            content->contentView()->addSubview(square);
        }
        above_->addSubview(content);
        FNRunLoopTesting::runUntilIdleForTesting();
        const auto image = PWScreenRenderImage(1);
        ASSERT_TRUE(image);
        const auto shown = [&](double x) { return image->pixelAt(int(frame.minX() + x), 30).red; };
        EXPECT_NEAR(shown(150), blurGrey, 0.02) << "beside the squares the blur alone";
        if (c.effect) {
            EXPECT_NEAR(shown(30), blurGrey / (1 - 0.2), 0.03);
            EXPECT_NEAR(shown(80), 1, 0.01);
        } else {
            EXPECT_NEAR(shown(30), 0.2, 0.01);
            EXPECT_NEAR(shown(80), 0.5, 0.01);
        }
        content->removeFromSuperview();
    }
}
