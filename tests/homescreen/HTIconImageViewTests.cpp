#include "applications/HTApplication.h"
#include "car/HTAurigaIconImageView.h"
#include "compositing/LYLayer.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTNotifications.h"
#include "core/HTWindow.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNUserDefaults.h"
#include "hearthuiservices/HTUICommon.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "homescreen/icons/HTIconImageView.h"
#include "homescreen/icons/HTLiveIconImageView.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWIconImages.h"
#include "toolkit/PWImageView.h"

#include "homescreen/HTIconImageTestSupport.h"
#include "support/HTApplicationScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const GXColor kIconRed{0.9, 0.1, 0.1, 1};

// An icon whose picture is a plain red square, cut to the icon shape unless asked square.
class HTRedSquareIcon : public HTIcon {
public:
    std::shared_ptr<PWImage> generateIconImage(int format) override { return picture(format, 0); }
    std::shared_ptr<PWImage> getUnmaskedIconImage(int format) override
    {
        return picture(format, kTZIconOptionSquareUnmasked);
    }
    int generated = 0;

private:
    std::shared_ptr<PWImage> picture(int format, unsigned options)
    {
        ++generated;
        double scale = 1;
        const TZIconVariant variant = PWIconVariantForImageFormat(format, &scale);
        auto red = TZBitmap::create(variant.pixelSize(), variant.pixelSize());
        red->fillRect(FNRect::make(0, 0, double(red->width()), double(red->height())), 0xE61A1AFF);
        return PWBitmapImage::imageWithBitmap(TZCreateIconFromImageForVariant(red, variant, options), scale);
    }
};

class HTIconImageViewTest : public testing::Test {
protected:
    HTIconImageViewTest() { view_->setIconLocationAnimated(icon_, HTIconLocationHomeScreen, false); }
    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }
    std::shared_ptr<GXImage> render(const std::string& name)
    {
        view_->layoutIfNeeded();
        return renderedForInspection(view_, name);
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<HTRedSquareIcon> icon_ = std::make_shared<HTRedSquareIcon>();
    std::shared_ptr<HTIconImageView> view_ = std::make_shared<HTIconImageView>();
};

// The view takes the format's size and shows the icon's picture with its rounded corners.
TEST_F(HTIconImageViewTest, ShowsTheIconPictureWithRoundedCorners)
{
    EXPECT_EQ(view_->bounds().size, HTIconImageSizeForFormat(kHTIconImageFormatHomeScreen));
    auto image = render("icon-image-plain");
    expectPixel(*image, {30, 30}, kIconRed);
    expectPixel(*image, {1, 1}, {0, 0, 0, 0});
    expectPixel(*image, {58, 58}, {0, 0, 0, 0});
}

// A darkened icon is darker in its shape only; the corners stay clear.
TEST_F(HTIconImageViewTest, BrightnessDarkensTheIconShape)
{
    view_->setBrightness(0.4f);
    auto image = render("icon-image-darkened");
    expectPixel(*image, {30, 30}, {kIconRed.red * 0.4, kIconRed.green * 0.4, kIconRed.blue * 0.4, 1});
    expectPixel(*image, {1, 1}, {0, 0, 0, 0});
}

// The overlay is made once, goes with full brightness, and its opacity is the darkening times
// the overlay alpha.
TEST_F(HTIconImageViewTest, OverlayFollowsBrightnessAndOverlayAlpha)
{
    view_->setBrightness(0.4f);
    auto overlay = view_->overlayView();
    ASSERT_NE(overlay, nullptr);
    view_->setBrightness(0.4f);
    EXPECT_EQ(view_->overlayView(), overlay);
    EXPECT_NEAR(overlay->alpha(), 0.6, 1e-6);

    view_->setBrightness(1.0f);
    EXPECT_EQ(view_->overlayView(), nullptr);
    EXPECT_EQ(overlay->superview(), nullptr);

    view_->setBrightness(0.5f);
    view_->setOverlayAlpha(0.5f);
    EXPECT_NEAR(view_->overlayView()->alpha(), 0.25, 1e-6);
}

// Square corners show the unmasked picture, and the darkening then covers the corners too.
TEST_F(HTIconImageViewTest, SquareCornersShowAndDarkenTheWholeSquare)
{
    view_->setShowsSquareCorners(true);
    auto image = render("icon-image-square");
    expectPixel(*image, {1, 1}, kIconRed);
    expectPixel(*image, {58, 1}, kIconRed);

    view_->setBrightness(0.5f);
    image = render("icon-image-square-darkened");
    expectPixel(*image, {1, 1}, {kIconRed.red * 0.5, kIconRed.green * 0.5, kIconRed.blue * 0.5, 1});

    view_->setShowsSquareCorners(false);
    image = render("icon-image-rounded-darkened");
    expectPixel(*image, {1, 1}, {0, 0, 0, 0});
    expectPixel(*image, {30, 30}, {kIconRed.red * 0.5, kIconRed.green * 0.5, kIconRed.blue * 0.5, 1});
}

// The same icon and location again leave the layer alone; no icon keeps the last picture.
TEST_F(HTIconImageViewTest, UnchangedIconLeavesTheLayerAndNoIconKeepsThePicture)
{
    const auto shown = view_->layer()->contents();
    const int generated = icon_->generated;
    view_->setIconLocationAnimated(icon_, HTIconLocationHomeScreen, false);
    EXPECT_EQ(view_->layer()->contents(), shown);
    EXPECT_EQ(icon_->generated, generated);

    view_->setIconLocationAnimated(nullptr, HTIconLocationHomeScreen, false);
    EXPECT_EQ(view_->layer()->contents(), shown);
    EXPECT_FALSE(icon_->hasObserver(view_.get()));
}

// A new image of the icon replaces the picture.
TEST_F(HTIconImageViewTest, IconImageChangeUpdatesThePicture)
{
    const auto shown = view_->layer()->contents();
    icon_->reloadIconImage();
    EXPECT_NE(view_->layer()->contents(), shown);
    EXPECT_NE(view_->layer()->contents(), nullptr);
}

// Progress: none makes no progress view; loading puts one under the darkening overlay, and it
// leaves once it has shown none.
TEST_F(HTIconImageViewTest, ProgressViewComesAndGoes)
{
    view_->setProgressStatePausedPercentAnimated(0, false, 0, false);
    EXPECT_EQ(view_->progressView(), nullptr);

    view_->setBrightness(0.5f);
    view_->setProgressStatePausedPercentAnimated(2, false, 0.5f, false);
    auto progress = view_->progressView();
    ASSERT_NE(progress, nullptr);
    const auto& subviews = view_->subviews();
    ASSERT_EQ(subviews.size(), 2u);
    EXPECT_EQ(subviews[0], progress);
    EXPECT_EQ(subviews[1], view_->overlayView());
    EXPECT_EQ(progress->overlayImage(), view_->darkeningOverlayImage());

    view_->setBrightness(1.0f);
    auto image = render("icon-image-progress-half");
    // The loaded half of the pie tints the icon light, the rest lies under the dark veil.
    expectPixel(*image, {30 + 8, 30 + 8}, {0.2 + 0.8 * kIconRed.red, 0.2 + 0.8 * kIconRed.green, 0.2 + 0.8 * kIconRed.blue, 1});
    expectPixel(*image, {30 - 8, 30 + 8}, {kIconRed.red * 0.3, kIconRed.green * 0.3, kIconRed.blue * 0.3, 1});

    view_->setProgressStatePausedPercentAnimated(2, false, 0.5f, true);
    view_->setProgressStatePausedPercentAnimated(0, false, 0.5f, true);
    advance(3);
    EXPECT_EQ(view_->progressView(), nullptr);
    EXPECT_EQ(progress->superview(), nullptr);
}

// A paused image view keeps its progress from animating.
TEST_F(HTIconImageViewTest, PausedViewStopsProgressAnimation)
{
    view_->setPaused(true);
    view_->setProgressStatePausedPercentAnimated(2, false, 0.5f, true);
    ASSERT_NE(view_->progressView(), nullptr);
    EXPECT_FALSE(view_->progressView()->canAnimate());
    EXPECT_EQ(view_->progressView()->displayedState(), 2);
    view_->setPaused(false);
    EXPECT_TRUE(view_->progressView()->canAnimate());
}

// Reuse resets the view: no icon, full brightness, round corners, no progress.
TEST_F(HTIconImageViewTest, PoolResetsAndHandsBackTheView)
{
    view_->setBrightness(0.3f);
    view_->setShowsSquareCorners(true);
    view_->setProgressStatePausedPercentAnimated(1, false, 0, false);
    HTIconImageView::recycleIconImageView(view_);
    EXPECT_EQ(view_->icon(), nullptr);
    EXPECT_EQ(view_->brightness(), 1.0f);
    EXPECT_FALSE(view_->showsSquareCorners());
    EXPECT_EQ(view_->progressView(), nullptr);
    EXPECT_EQ(HTIconImageView::dequeueRecycledIconImageViewOfClass(HTViewClass::of<HTIconImageView>()), view_);
    EXPECT_NE(HTIconImageView::dequeueRecycledIconImageViewOfClass(HTViewClass::of<HTIconImageView>()), view_);
}

// The class an icon's picture uses per location.
TEST_F(HTIconImageViewTest, ImageViewClassPerLocation)
{
    EXPECT_EQ(icon_->iconImageViewClassForLocation(HTIconLocationCarDisplay).type, typeid(HTAurigaIconImageView));
    for (int location : {HTIconLocationHomeScreen, HTIconLocationDock, HTIconLocationFolder})
        EXPECT_EQ(icon_->iconImageViewClassForLocation(location).type, typeid(HTIconImageView));
    auto car = std::dynamic_pointer_cast<HTAurigaIconImageView>(
        HTIconImageView::dequeueRecycledIconImageViewOfClass(icon_->iconImageViewClassForLocation(2)));
    ASSERT_NE(car, nullptr);
    car->setIconLocationAnimated(icon_, HTIconLocationCarDisplay, false);
    EXPECT_EQ(car->iconImageFormat(), kHTIconImageFormatCarDisplay);
}

// Format geometry comes from the icon library; formats out of range are zero.
TEST(HTIconImageFormatsTest, GeometryFromTheIconLibrary)
{
    double scale = 1;
    const TZIconVariant variant = PWIconVariantForImageFormat(kHTIconImageFormatHomeScreen, &scale);
    EXPECT_EQ(HTIconImageSizeForFormat(kHTIconImageFormatHomeScreen), (FNSize{variant.pointSize, variant.pointSize}));
    EXPECT_EQ(HTIconImageVisibleBoundsForFormat(kHTIconImageFormatHomeScreen), TZVisibleImageBoundsForVariant(variant));
    EXPECT_EQ(HTIconImageSizeForFormat(14), FNSize{});
    EXPECT_EQ(HTIconImageVisibleBoundsForFormat(14), FNRect{});
    EXPECT_EQ(HTIconImageSizeForFormat(-1), FNSize{});
}

// The two overlays of the home-screen format are made once and shared.
TEST(HTIconImageOverlayTest, HomeScreenOverlaysAreShared)
{
    EXPECT_EQ(HTIconImageView::_iconBasicOverlayImage(2), HTIconImageView::_iconBasicOverlayImage(2));
    EXPECT_EQ(HTIconImageView::_iconSquareOverlayImage(2), HTIconImageView::_iconSquareOverlayImage(2));
    EXPECT_NE(HTIconImageView::_iconBasicOverlayImage(8), HTIconImageView::_iconBasicOverlayImage(8));
}

// A live icon image view on a device that reduces effects.
class HTLiveIconImageViewTest : public testing::Test {
protected:
    HTLiveIconImageViewTest() { HTUIServicesDefaults()->setObjectForKey(50, kHTUIGraphicsQualityKey); }
    ~HTLiveIconImageViewTest() override { HTUIServicesDefaults()->removeObjectForKey(kHTUIGraphicsQualityKey); }
    void post(const char* name, FNValue userInfo = FNValue())
    {
        FNNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, std::move(userInfo));
    }

    // What pauses the view is read from the lock screen, which is made for the application object.
    HTApplicationScope application_;
    std::shared_ptr<HTRedSquareIcon> icon_ = std::make_shared<HTRedSquareIcon>();
    std::shared_ptr<HTLiveIconImageView> view_ = std::make_shared<HTLiveIconImageView>();
};

// A new view is windowless and recycled; the description names its causes in bit order.
TEST_F(HTLiveIconImageViewTest, DescriptionNamesCauses)
{
    EXPECT_NE(view_->description().find("; pause causes: windowless, recycled (no icon)>"), std::string::npos)
        << view_->description();
    view_->setIconLocationAnimated(icon_, HTIconLocationHomeScreen, false);
    auto windowed = std::make_shared<HTWindow>(nullptr, "live");
    windowed->addSubview(view_);
    EXPECT_TRUE(view_->isAnimationAllowed());
    EXPECT_NE(view_->description().find("; pause causes: none>"), std::string::npos) << view_->description();

    view_->setIconLocationAnimated(nullptr, HTIconLocationHomeScreen, false);
    EXPECT_TRUE(view_->_isPausedForCause(HTLiveIconPauseCauseRecycled));
}

// The application display in front pauses every live icon; another display's deactivation keeps
// it, its own clears it.
TEST_F(HTLiveIconImageViewTest, ActiveApplicationDisplayPauses)
{
    post(HTDisplayWillActivateNotification, FNValue::dictionary({{kHTNotificationKeyDisplayIdentifier, "com.example.mail"},
                                                                 {kHTNotificationKeyDisplaySuspended, false}}));
    EXPECT_TRUE(view_->_isPausedForCause(HTLiveIconPauseCauseAppLaunch));
    post(HTDisplayDidDeactivateNotification, FNValue::dictionary({{kHTNotificationKeyDisplayIdentifier, "com.example.notes"}}));
    EXPECT_EQ(HTLiveIconImageView::activeDisplayIdentifier(), std::optional<std::string>("com.example.mail"));
    EXPECT_TRUE(view_->_isPausedForCause(HTLiveIconPauseCauseAppLaunch));
    post(HTDisplayDidDeactivateNotification, FNValue::dictionary({{kHTNotificationKeyDisplayIdentifier, "com.example.mail"}}));
    EXPECT_FALSE(view_->_isPausedForCause(HTLiveIconPauseCauseAppLaunch));

    post(HTDisplayWillActivateNotification, FNValue::dictionary({{kHTNotificationKeyDisplayIdentifier, "com.example.mail"},
                                                                 {kHTNotificationKeyDisplaySuspended, true}}));
    EXPECT_FALSE(view_->_isPausedForCause(HTLiveIconPauseCauseAppLaunch));
}

// A live icon that counts its catch-up redraws.
class HTCountingLiveIconImageView : public HTLiveIconImageView {
public:
    void updateUnanimated() override
    {
        ++catchUps;
        pausedAtCatchUp = !isAnimationAllowed();
    }
    int catchUps = 0;
    bool pausedAtCatchUp = false;
};

// A live icon in a folder that starts scrolling while already paused is brought up to date first,
// then paused for scrolling too; the end of scrolling clears only that cause.
TEST_F(HTLiveIconImageViewTest, FolderScrollingPausesAfterCatchingUp)
{
    auto live = std::make_shared<HTCountingLiveIconImageView>();
    live->setIconLocationAnimated(icon_, HTIconLocationHomeScreen, false);
    auto folderView = std::make_shared<HTFolderView>(nullptr, 1, nullptr);
    auto iconView = std::make_shared<HTIconView>();
    iconView->setIcon(icon_);
    folderView->addSubview(iconView);
    iconView->addSubview(live);
    live->setPaused(true);
    const int before = live->catchUps;

    FNNotificationCenter::defaultCenter()->postNotificationName(HTFolderViewWillBeginScrollingNotification, folderView);
    EXPECT_EQ(live->catchUps, before + 1);
    EXPECT_TRUE(live->_isPausedForCause(HTLiveIconPauseCauseScrolling));

    FNNotificationCenter::defaultCenter()->postNotificationName(HTFolderViewDidEndScrollingNotification,
                                                                std::make_shared<HTFolderView>(nullptr, 1, nullptr));
    EXPECT_TRUE(live->_isPausedForCause(HTLiveIconPauseCauseScrolling));
    FNNotificationCenter::defaultCenter()->postNotificationName(HTFolderViewDidEndScrollingNotification, folderView);
    EXPECT_FALSE(live->_isPausedForCause(HTLiveIconPauseCauseScrolling));
    EXPECT_TRUE(live->_isPausedForCause(HTLiveIconPauseCauseIconInstructed));
}

// Control-centre transitions and significant animations pause the movement while they run.
TEST_F(HTLiveIconImageViewTest, ControlCenterAndSignificantAnimationsPause)
{
    view_->setIconLocationAnimated(icon_, HTIconLocationHomeScreen, false);
    HTNoteSignificantAnimationWillBegin();
    EXPECT_TRUE(view_->_isPausedForCause(HTLiveIconPauseCauseSignificantAnimation));
    HTNoteSignificantAnimationDidEnd();
    EXPECT_FALSE(view_->_isPausedForCause(HTLiveIconPauseCauseSignificantAnimation));

    view_->controlCenterWillBeginTransition();
    EXPECT_TRUE(view_->_isPausedForCause(HTLiveIconPauseCauseControlCenter));
    view_->controlCenterDidFinishTransition();
    EXPECT_FALSE(view_->_isPausedForCause(HTLiveIconPauseCauseControlCenter));
}

// The control centre's presentation and dismissal hold the movement still until their animations end.
TEST_F(HTLiveIconImageViewTest, ControlCenterDismissalHoldsUntilItEnds)
{
    FNVirtualClockScope clock;
    view_->setIconLocationAnimated(icon_, HTIconLocationHomeScreen, false);
    auto controlCenter = HTControlCenterController::sharedInstance();
    controlCenter->presentAnimated(true);
    EXPECT_TRUE(view_->_isPausedForCause(HTLiveIconPauseCauseControlCenter));
    FNRunLoopTesting::advanceTimeForTesting(0.5);
    EXPECT_FALSE(view_->_isPausedForCause(HTLiveIconPauseCauseControlCenter));
    controlCenter->dismissAnimated(true);
    EXPECT_TRUE(view_->_isPausedForCause(HTLiveIconPauseCauseControlCenter));
    FNRunLoopTesting::advanceTimeForTesting(0.5);
    EXPECT_FALSE(view_->_isPausedForCause(HTLiveIconPauseCauseControlCenter));
}

} // namespace
