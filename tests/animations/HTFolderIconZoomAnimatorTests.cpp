/*
 * Exercises the zoom between a folder's icon and its open folder, opening and closing. The fixture
 * adds a folder of four icons to the base class's home screen, opens a controller for it and puts
 * that controller's view in the window; folderZoom then builds an animator over both controllers
 * and the icon. A test calls prepare before it reads the target icon view, poses the zoom with
 * setFraction, where 0 is closed and 1 is open, or animates and moves the clock, and finishes with
 * cleanup. Expected poses come from the mini image frames or from positions measured before the
 * zoom.
 */
#include "animations/HTIconAnimatorTestCase.h"

#include "animations/HTFolderIconZoomAnimator.h"
#include "animations/HTIconImageCrossfadeView.h"
#include "animations/_HTInnerFolderIconZoomAnimator.h"
#include "homescreen/HTFloatyFolderView.h"
#include "homescreen/HTFolderIconView.h"
#include "iconmodel/HTFolderIcon.h"
#include "settings/HTFolderCloseSettings.h"
#include "settings/HTFolderOpenSettings.h"
#include "support/HTTestImages.h"

#include <gtest/gtest.h>

namespace {

// A folder of four icons on the second page, and its open folder's controller.
class HTFolderIconZoomAnimatorTest : public HTIconAnimatorTestCase {
protected:
    HTFolderIconZoomAnimatorTest()
    {
        folder_ = HTFolder::create<HTFolder>(3, 9);
        for (int i = 0; i < 4; ++i)
            folder_->addIcon(icon("F" + std::to_string(i)));
        folderIcon_ = HTFolderIcon::withFolder(folder_);
        // The base constructor has already put three icons on page index 1, so the folder icon
        // becomes the fourth there.
        root_->listAtIndex(1)->addIcon(folderIcon_);
        inner_ = HTFolderController::controllerForFolder(folder_, context_);
        inner_->setOpen(true);
        window_->addSubview(inner_->contentView());
    }
    template <typename S> std::shared_ptr<HTFolderIconZoomAnimator> folderZoom()
    {
        auto animator = std::make_shared<HTFolderIconZoomAnimator>(controller_, inner_, folderIcon_);
        animator->setSettings(HTFolderZoomSettings::withDefaultValues<S>());
        return animator;
    }
    // Pairs the model's first list with whichever page the inner controller shows, so it is right
    // only while the open folder is on its first page. The index is not checked and must be 0 to
    // 3.
    std::shared_ptr<HTIconView> innerView(int index) const
    {
        return inner_->currentIconListView()->viewForIcon(folder_->listAtIndex(0)->icons()[std::size_t(index)]);
    }

    std::shared_ptr<HTFolder> folder_;
    std::shared_ptr<HTFolderIcon> folderIcon_;
    std::shared_ptr<HTFolderController> inner_;
};

// Opening: at fraction 0 the inner icons sit shrunk on their mini images and show them; at 1 they
// are in place; the completion runs once, after the outer zoom, the icon's crossfade and every
// inner animation.
TEST_F(HTFolderIconZoomAnimatorTest, OpeningPoses)
{
    auto animator = folderZoom<HTFolderOpenSettings>();
    // The fixture never turns the page itself, yet the outer controller must show the folder
    // icon's page as soon as the animator exists, before prepare.
    EXPECT_EQ(controller_->currentPageIndex(), 1);
    animator->prepare();
    auto iconView = std::dynamic_pointer_cast<HTFolderIconView>(animator->targetIconView());
    ASSERT_TRUE(iconView);
    EXPECT_EQ(iconView->iconGridImageAlpha(), 0);
    EXPECT_EQ(iconView->floatyFolderView(), inner_->contentView());
    EXPECT_TRUE(iconView->allowsFolderInteraction());
    const auto dimension = animator->zoomScaleDimension();
    EXPECT_FLOAT_EQ(dimension.x, float(HTFloatyFolderView::kPanelSide / HTIconView::defaultIconImageSize().width));

    animator->setFraction(0);
    auto first = innerView(0);
    ASSERT_TRUE(first->imageCrossfadeView());
    EXPECT_EQ(first->imageCrossfadeView()->crossfadeView()->alpha(), 1);
    FNPoint offset, scale;
    // Asks the inner animator for its pose at fraction 0; the loop further down interpolates from
    // this offset and scale to the identity.
    animator->innerZoomAnimator()->_calculateZoomedOffsetScaleForIconWithView(&offset, &scale, first->icon(), first);
    const FNRect mini = iconView->visibleImageRelativeFrameForMiniIconAtIndex(0);
    EXPECT_NEAR(scale.x, mini.size.width * dimension.x / first->iconImageVisibleSize().width, 1e-6);
    EXPECT_NEAR(first->transform().a, scale.x, 1e-6);
    EXPECT_NEAR(first->transform().tx, offset.x, 1e-6);
    auto floaty = std::dynamic_pointer_cast<HTFloatyFolderView>(inner_->contentView());
    EXPECT_EQ(floaty->pageControl()->alpha(), 0);

    for (float f : {0.25f, 1.0f}) {
        animator->setFraction(f);
        EXPECT_FLOAT_EQ(float(iconView->floatyFolderCrossfadeFraction()), f);
        // The scale runs linearly from scale.x to 1: with a scale.x of 0.5, fraction 0.25 gives 1
        // - 0.5 * 0.75 = 0.625, and fraction 1 gives exactly 1.
        EXPECT_NEAR(first->transform().a, 1 + (scale.x - 1) * (1 - f), 1e-6);
        EXPECT_FLOAT_EQ(float(first->imageCrossfadeView()->crossfadeView()->alpha()), 1 - f);
        EXPECT_FLOAT_EQ(float(floaty->pageControl()->alpha()), f);
    }

    // The loop left the zoom at 1, so it goes back to 0 to give the animation a distance to cover.
    animator->setFraction(0);
    int completions = 0;
    animator->animateToFractionAfterDelayWithCompletion(1, 0, [&](bool finished) {
        EXPECT_TRUE(finished);
        ++completions;
    });
    // This drains the queue without moving the clock, so the count must still be 0; only
    // runAnimations lets the animations reach their end.
    runUntilIdle();
    EXPECT_EQ(completions, 0);
    runAnimations();
    EXPECT_EQ(completions, 1);

    animator->cleanup();
    EXPECT_EQ(iconView->iconGridImageAlpha(), 1);
    EXPECT_FALSE(first->imageCrossfadeView());
    EXPECT_TRUE(first->transform().isIdentity());
    EXPECT_FALSE(animator->innerZoomAnimator());
}

// Closing runs the same animators from 1 to 0.
TEST_F(HTFolderIconZoomAnimatorTest, ClosingRunsBackwards)
{
    auto animator = folderZoom<HTFolderCloseSettings>();
    animator->prepare();
    animator->setFraction(1);
    EXPECT_TRUE(innerView(2)->transform().isIdentity());
    int completions = 0;
    animator->animateToFractionAfterDelayWithCompletion(0, 0, [&](bool) { ++completions; });
    // The transform takes its target value as soon as the animation is requested, before the clock
    // moves, so it has already left the identity here.
    EXPECT_FALSE(innerView(2)->transform().isIdentity());
    runAnimations();
    EXPECT_EQ(completions, 1);
    animator->cleanup();
}

// The inner icons get their own vertical scale only when the open folder is proportionally taller
// than the icon.
TEST_F(HTFolderIconZoomAnimatorTest, VerticalScaleOnlyForTallerFolders)
{
    auto outer = folderZoom<HTFolderOpenSettings>();
    outer->prepare();
    auto iconView = std::dynamic_pointer_cast<HTFolderIconView>(outer->targetIconView());
    auto view = innerView(1);
    // With a mini image of 12 by 12 and a visible image of 60 by 60, {2, 3} expects 0.4 across and
    // 0.6 down, while {3, 2} expects 0.6 for both because the vertical scale then follows the
    // horizontal one. Equal factors count as not taller.
    struct Case {
        float zx, zy;
        bool separate;
    } cases[] = {{2, 3, true}, {3, 2, false}, {2, 2, false}};
    for (const auto& c : cases) {
        auto inner = std::make_shared<_HTInnerFolderIconZoomAnimator>(inner_, iconView,
                                                                      _HTInnerFolderIconZoomAnimator::ScaleDimension{c.zx, c.zy});
        FNPoint scale;
        inner->_calculateZoomedOffsetScaleForIconWithView(nullptr, &scale, view->icon(), view);
        const FNRect mini = iconView->visibleImageRelativeFrameForMiniIconAtIndex(1);
        EXPECT_NEAR(scale.x, mini.size.width * c.zx / view->iconImageVisibleSize().width, 1e-6);
        EXPECT_NEAR(scale.y, c.separate ? mini.size.height * c.zy / view->iconImageVisibleSize().height : scale.x, 1e-6);
    }
    outer->cleanup();
}

} // namespace

namespace {

// Converts the middle of the bounds rather than the frame, so transforms on the view and its
// ancestors count in the result.
FNPoint centreInWindow(const std::shared_ptr<PWView>& view)
{
    const FNRect bounds = view->bounds();
    return view->convertPointToView({bounds.midX(), bounds.midY()}, nullptr);
}

} // namespace

// The open folder grows out of its icon: closed, each of its icons sits inside the folder icon and
// the folder's plate is the icon's size there; open, the pages stand where the
// open folder shows them; between, they move with the icon.
TEST_F(HTFolderIconZoomAnimatorTest, TheFolderGrowsOutOfItsIcon)
{
    auto floaty = std::dynamic_pointer_cast<HTFloatyFolderView>(inner_->contentView());
    ASSERT_TRUE(floaty);
    floaty->layoutIfNeeded();
    // Measured after layout and before an animator exists, so it records the untouched open
    // position that fraction 1 has to reproduce.
    const FNPoint restingCentre = centreInWindow(innerView(0));
    auto animator = folderZoom<HTFolderOpenSettings>();
    animator->prepare();
    auto iconView = std::dynamic_pointer_cast<HTFolderIconView>(animator->targetIconView());
    ASSERT_TRUE(iconView);

    animator->setFraction(0);
    HTRenderViewToTestImage(window_, "folder-zoom-closed", 2);
    const auto imageView = iconView->iconImageView();
    const FNRect iconInWindow = imageView->convertRectToView(imageView->bounds(), nullptr);
    const FNRect plateInWindow = floaty->scalingView()->convertRectToView(floaty->scalingView()->bounds(), nullptr);
    // The plate is measured in window units but visibleBounds in the image view's own, so this
    // comparison relies on the icon being unscaled at fraction 0.
    EXPECT_NEAR(plateInWindow.size.width, imageView->visibleBounds().size.width, 0.5);
    EXPECT_NEAR(plateInWindow.midX(), iconInWindow.midX(), 0.5);
    EXPECT_NEAR(plateInWindow.midY(), iconInWindow.midY(), 0.5);
    for (int index = 0; index < 4; ++index) {
        const auto view = innerView(index);
        // The picture's centre is used, not the view's, and converting it through the view
        // includes the zoom's shrink and shift.
        const FNPoint picture = view->convertPointToView(view->iconImageCenter(), nullptr);
        EXPECT_TRUE(iconInWindow.containsPoint(picture)) << index << ": " << picture.x << ", " << picture.y;
    }

    animator->setFraction(0.5);
    HTRenderViewToTestImage(window_, "folder-zoom-halfway", 2);
    animator->setFraction(1);
    const FNPoint open = centreInWindow(innerView(0));
    EXPECT_NEAR(open.x, restingCentre.x, 0.5);
    EXPECT_NEAR(open.y, restingCentre.y, 0.5);
    animator->cleanup();
    // Cleanup must leave the scaling view as a direct child of the floaty view, wherever the zoom
    // hosted it meanwhile.
    EXPECT_EQ(floaty->scalingView()->superview(), floaty);
}
