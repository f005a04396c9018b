#include "compositing/LYKeyframeAnimation.h"
#include "compositing/LYLayer.h"
#include "homescreen/HTFolderIconView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTCloseBoxView.h"
#include "homescreen/icons/HTFolderIconBackgroundView.h"
#include "homescreen/icons/HTIconBadgeView.h"
#include "homescreen/icons/HTIconImageView.h"
#include "homescreen/icons/HTIconLabelImage.h"
#include "homescreen/icons/HTIconLabelImageParameters.h"
#include "homescreen/icons/HTIconLabelView.h"
#include "homescreen/icons/HTIconViewDelegate.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "hearthfoundation/HTFParallaxSettings.h"
#include "settings/HTAppParallaxSettings.h"
#include "settings/HTIconColorSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTShellTestCase.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWLegibilitySettings.h"

#include "homescreen/HTIconImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

namespace {

// An application icon whose flags a test sets.
class HTIconViewTestIcon : public HTIcon {
public:
    explicit HTIconViewTestIcon(std::string name = "Notes") : name_(std::move(name)) {}
    std::optional<std::string> displayNameForLocation(int) const override { return name_; }
    std::optional<std::string> accessoryTextForLocation(int) const override { return badge; }
    int accessoryTypeForLocation(int) const override { return badge ? 1 : 0; }
    bool isBeta() const override { return beta; }
    bool isRecentlyUpdated() const override { return updated; }
    bool launchEnabled() const override { return enabled; }

    std::optional<std::string> badge;
    bool beta = false;
    bool updated = false;
    bool enabled = true;

private:
    std::string name_;
};

// Records what the icon view tells it, answering as the test sets.
class HTRecordingIconDelegate : public HTIconViewDelegate {
public:
    void iconTouchBegan(HTIconView&) override { events.push_back("began"); }
    void iconTouchEnded(HTIconView&, bool cancelled) override { events.push_back(cancelled ? "cancelled" : "ended"); }
    bool iconShouldAllowTap(HTIconView&) override { return allowTap; }
    void iconTapped(HTIconView&) override { events.push_back("tap"); }
    // As the icon controller does, a long press starts editing or grabs the icon, so the lift is
    // no tap.
    void iconHandleLongPress(HTIconView&) override
    {
        events.push_back("long");
        allowTap = false;
    }
    void iconCloseBoxTapped(HTIconView&) override { events.push_back("close"); }
    bool iconViewDisplaysCloseBox(HTIconView&) override { return closeBox; }

    bool allowTap = true;
    bool closeBox = true;
    std::vector<std::string> events;
};

class HTIconViewTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->setWindowLevel(100000);
        window_->setHidden(false);
    }

    std::shared_ptr<HTIconView> iconView(const std::shared_ptr<HTIcon>& icon, int location = 1, FNPoint origin = {40, 100})
    {
        auto view = std::make_shared<HTIconView>();
        view->setLocation(location);
        view->setDelegate(delegate_);
        view->setIcon(icon);
        view->setFrame(FNRect{origin, view->bounds().size});
        window_->addSubview(view);
        view->layoutIfNeeded();
        return view;
    }
    FNPoint imageCentre(const std::shared_ptr<HTIconView>& view) const
    {
        const FNRect frame = view->frame();
        const FNPoint centre = HTIconView::defaultIconImageCenter();
        return {frame.minX() + centre.x, frame.minY() + centre.y};
    }

    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<HTRecordingIconDelegate> delegate_ = std::make_shared<HTRecordingIconDelegate>();
    std::shared_ptr<HTIconViewTestIcon> icon_ = std::make_shared<HTIconViewTestIcon>();
    PWTouchInjector panel_;
};

// A full icon view holds image, label, label dot and badge, laid out from the visible image: the
// label under it, the dot left of the label, the badge at the image's corner; the layer pivots on
// the image centre.
TEST_F(HTIconViewTest, ShowsImageLabelDotAndBadge)
{
    icon_->badge = "3";
    icon_->updated = true;
    auto view = iconView(icon_);
    EXPECT_EQ(view->bounds().size, HTIconView::defaultIconSize());
    const FNRect visible = HTIconView::defaultIconImageFrame();
    EXPECT_NEAR(view->layer()->anchorPoint().y, visible.midY() / view->bounds().size.height, 1e-9);
    ASSERT_TRUE(view->iconImageView());
    EXPECT_EQ(view->iconImageView()->frame(), HTIconView::_rectForLayoutMetric(0));
    ASSERT_TRUE(view->labelView() && view->_labelImage());
    EXPECT_GE(view->labelView()->frame().minY(), visible.maxY());
    EXPECT_EQ(view->currentLabelAccessoryType(), 1);
    ASSERT_TRUE(view->labelAccessoryView());
    EXPECT_EQ(view->labelAccessoryView()->frame().size, (FNSize{8, 8}));
    EXPECT_LE(view->labelAccessoryView()->frame().maxX(), view->labelView()->frame().minX());
    ASSERT_TRUE(std::dynamic_pointer_cast<HTIconBadgeView>(view->accessoryView()));
    EXPECT_EQ(view->accessoryView()->superview(), view);

    // Beta wins over recently updated.
    icon_->beta = true;
    view->iconAccessoriesDidUpdate(icon_);
    EXPECT_EQ(view->currentLabelAccessoryType(), 2);

    const FNEdgeInsets insets = view->snapshotEdgeInsets();
    EXPECT_LT(insets.top, 0);  // the badge reaches above
    EXPECT_LT(insets.right, 0);
    EXPECT_LE(insets.left, 0);

    // The rendered picture shows the badge's red above the image and the label's ink below it.
    auto holder = std::make_shared<PWView>(FNRect::make(0, 0, 100, 110));
    view->removeFromSuperview();
    view->setFrame(FNRect{{20, 20}, view->bounds().size});
    holder->addSubview(view);
    view->layoutIfNeeded();
    auto pixels = renderedForInspection(holder, "icon-view-badge-label-dot", 2);
    const FNRect badge = view->convertRectToView(view->accessoryView()->frame(), holder.get());
    const GXColor red = pixels->pixelAt(int(badge.midX() * 2), int((badge.minY() + 4) * 2));
    EXPECT_GT(red.red, 0.8);
    EXPECT_LT(red.green, 0.4);
    const FNRect label = view->convertRectToView(view->labelView()->frame(), holder.get());
    double brightest = 0;
    for (int x = int(label.minX() * 2); x < int(label.maxX() * 2); ++x)
        brightest = std::max(brightest, pixels->pixelAt(x, int(label.midY() * 2)).alpha);
    EXPECT_GT(brightest, 0.7);
}

// Increase contrast: turning it on remakes the label with the setting; a dock label then takes the
// dark style with black ink, a page label over the wallpaper keeps the view's style.
TEST_F(HTIconViewTest, IncreaseContrastRemakesTheLabel)
{
    auto dock = iconView(icon_, 3);
    auto page = iconView(std::make_shared<HTIconViewTestIcon>(), 1);
    const auto before = dock->labelView();
    ASSERT_TRUE(before && before->imageParameters());
    EXPECT_FALSE(before->imageParameters()->accessibilityIncreaseContrastEnabled());
    EXPECT_EQ(before->settings()->style(), 1);

    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityEnhanceBackgroundContrastKey);
    FNNotificationCenter::defaultCenter()->postNotificationName(PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification);
    const auto after = dock->labelView();
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_FALSE(before->superview());
    EXPECT_EQ(after->superview(), dock);
    EXPECT_TRUE(after->imageParameters()->accessibilityIncreaseContrastEnabled());
    EXPECT_EQ(after->settings()->style(), 2);
    ASSERT_TRUE(after->settings()->primaryColor());
    EXPECT_TRUE(after->settings()->primaryColor()->isEqual(PWColor::colorWithWhiteAlpha(0, 1).get()));
    EXPECT_TRUE(page->labelView()->imageParameters()->accessibilityIncreaseContrastEnabled());
    EXPECT_EQ(page->labelView()->settings()->style(), 1);
}

// Brightness: launch-disabled 0.5 wins over highlighted 0.6; both clear is 1.0. Rendered pixels
// of the image darken by the same factor.
TEST_F(HTIconViewTest, BrightnessFollowsHighlightAndLaunchDisabled)
{
    auto view = iconView(icon_);
    const FNPoint probe = HTIconView::defaultIconImageCenter();
    const double plain = renderedForInspection(view, "icon-view-plain", 1)->pixelAt(int(probe.x), int(probe.y)).red +
                         renderedForInspection(view, "icon-view-plain", 1)->pixelAt(int(probe.x), int(probe.y)).green +
                         renderedForInspection(view, "icon-view-plain", 1)->pixelAt(int(probe.x), int(probe.y)).blue;
    view->setHighlighted(true);
    EXPECT_FLOAT_EQ(view->iconImageView()->brightness(), 0.6f);
    auto dim = renderedForInspection(view, "icon-view-highlighted", 1)->pixelAt(int(probe.x), int(probe.y));
    EXPECT_NEAR(dim.red + dim.green + dim.blue, plain * 0.6, 0.1);
    icon_->enabled = false;
    view->iconLaunchEnabledDidChange(icon_);
    EXPECT_TRUE(view->isLaunchDisabled());
    EXPECT_FLOAT_EQ(view->iconImageView()->brightness(), 0.5f);
    view->setHighlighted(false);
    EXPECT_FLOAT_EQ(view->iconImageView()->brightness(), 0.5f);
    icon_->enabled = true;
    view->iconLaunchEnabledDidChange(icon_);
    EXPECT_FLOAT_EQ(view->iconImageView()->brightness(), 1.0f);

    // The same icon again changes nothing; clearing it keeps the parts but clears launch-disabled.
    icon_->enabled = false;
    view->setIcon(icon_);
    EXPECT_FALSE(view->isLaunchDisabled());
    view->iconLaunchEnabledDidChange(icon_);
    EXPECT_TRUE(view->isLaunchDisabled());
    const auto image = view->iconImageView();
    view->setIcon(nullptr);
    EXPECT_FALSE(view->isLaunchDisabled());
    EXPECT_EQ(view->iconImageView(), image);
    EXPECT_TRUE(view->labelView());
}

// Without close box, badge or label the snapshot insets are zero; image-only views show no label.
TEST_F(HTIconViewTest, SnapshotInsetsAndImageOnlyViews)
{
    auto view = iconView(icon_);
    view->setLabelHidden(true);
    EXPECT_EQ(view->snapshotEdgeInsets(), FNEdgeInsets{});
    auto imageOnly = std::make_shared<HTIconView>(HTIconViewContentTypeImageOnly);
    icon_->updated = true;
    imageOnly->setIcon(icon_);
    EXPECT_EQ(imageOnly->bounds().size, HTIconView::defaultIconImageFrame().size);
    EXPECT_EQ(imageOnly->_labelImage(), nullptr);
    EXPECT_EQ(imageOnly->currentLabelAccessoryType(), 0);
    imageOnly->setLabelHidden(false);
    imageOnly->setLabelAccessoryViewHidden(false);
    EXPECT_NE(imageOnly->_labelImage(), nullptr);
    EXPECT_EQ(imageOnly->currentLabelAccessoryType(), 1);

    // Equal legibility settings keep the label view; other ones rebuild it.
    const auto label = view->labelView();
    view->setLegibilitySettings(std::make_shared<_PWLegibilitySettings>(
        1, _PWLegibilitySettings::sharedInstanceForStyle(1)->contentColor()));
    EXPECT_EQ(view->labelView(), label);
    view->setLegibilitySettings(_PWLegibilitySettings::sharedInstanceForStyle(2));
    EXPECT_NE(view->labelView(), label);
}

// Touch sequences on the virtual clock, through the screen: a tap lifted inside within 0.75 s, a
// long press at 0.75 s, the timer restarting when the finger comes back in, and the editing grab
// durations (0 in the dock, 0.1 s mid-screen, folders tapped while editing).
struct HTIconTouchCase {
    const char* name;
    bool editing;
    int location;
    bool folder;
    std::vector<PWTouchInjector::Step> steps; // relative to the image centre
    std::vector<std::string> expected;
};

class HTIconViewTouchTableTest : public HTIconViewTest {};

TEST_F(HTIconViewTouchTableTest, TouchSequences)
{
    using A = PWTouchInjector::Action;
    const std::vector<HTIconTouchCase> cases = {
        {"tap within 0.75 s", false, 1, false, {{0, A::Down, {0, 0}}, {0.5, A::Up, {0, 0}}}, {"began", "tap"}},
        {"long press at 0.75 s", false, 1, false, {{0, A::Down, {0, 0}}, {0.74, A::Move, {1, 0}}, {0.76, A::Up, {1, 0}}},
         {"began", "long"}},
        {"lift after a long press is no tap", false, 1, false, {{0, A::Down, {0, 0}}, {1.0, A::Up, {0, 0}}},
         {"began", "long"}},
        {"leave and re-enter restarts the timer", false, 1, false,
         {{0, A::Down, {0, 0}}, {0.3, A::Move, {0, 200}}, {0.6, A::Move, {0, 0}}, {1.3, A::Move, {1, 0}},
          {1.4, A::Move, {2, 0}}, {1.5, A::Up, {2, 0}}},
         {"began", "long"}},
        {"re-entered press not yet long at 0.7 s", false, 1, false,
         {{0, A::Down, {0, 0}}, {0.3, A::Move, {0, 200}}, {0.6, A::Move, {0, 0}}, {1.3, A::Up, {0, 0}}}, {"began", "tap"}},
        {"lifted outside is no tap", false, 1, false, {{0, A::Down, {0, 0}}, {0.2, A::Move, {0, 200}}, {0.3, A::Up, {0, 200}}},
         {"began"}},
        {"editing dock icon grabs at once", true, 3, false, {{0, A::Down, {0, 0}}, {0.01, A::Up, {0, 0}}}, {"began", "long"}},
        {"editing mid-screen needs 0.1 s", true, 1, false,
         {{0, A::Down, {0, 0}}, {0.09, A::Move, {0.5, 0}}, {0.11, A::Move, {1, 0}}, {0.2, A::Up, {1, 0}}}, {"began", "long"}},
        {"editing application tap is not delivered", true, 1, false, {{0, A::Down, {0, 0}}, {0.02, A::Up, {0, 0}}},
         {"began"}},
        {"editing folder tap is delivered", true, 1, true, {{0, A::Down, {0, 0}}, {0.02, A::Up, {0, 0}}}, {"began", "tap"}},
    };
    for (const HTIconTouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        delegate_->events.clear();
        delegate_->allowTap = true;
        std::shared_ptr<HTIcon> icon = icon_;
        if (c.folder)
            icon = std::make_shared<HTFolderIcon>(std::make_shared<HTFolder>());
        // Mid-screen: the image centre on the window's middle column.
        const FNPoint origin{160 - HTIconView::defaultIconImageCenter().x, 100};
        std::shared_ptr<HTIconView> view = c.folder ? std::make_shared<HTFolderIconView>() : std::make_shared<HTIconView>();
        view->setLocation(c.location);
        view->setDelegate(delegate_);
        view->setIcon(icon);
        view->setFrame(FNRect{origin, view->bounds().size});
        window_->addSubview(view);
        view->layoutIfNeeded();
        view->setIsEditing(c.editing);
        const FNPoint centre = imageCentre(view);
        std::vector<PWTouchInjector::Step> steps = c.steps;
        for (auto& step : steps)
            step.point = {centre.x + step.point.x, centre.y + step.point.y};
        panel_.perform(steps);
        runUntilIdle();
        EXPECT_EQ(delegate_->events, c.expected);
        EXPECT_FALSE(view->hasLongPressTimer());
        view->setIsEditing(false);
        view->removeFromSuperview();
    }
}

// The label is no part of the touch area; a close box reaches past the image; the slop of
// pointMostlyInside is 25 points; indirect touches never reach the delegate.
TEST_F(HTIconViewTest, HitTestingAndIndirectTouches)
{
    auto view = iconView(icon_);
    const FNRect visible = HTIconView::defaultIconImageFrame();
    EXPECT_TRUE(view->pointInsideWithEvent({visible.midX(), visible.midY()}, nullptr));
    EXPECT_FALSE(view->pointInsideWithEvent({visible.midX(), view->bounds().maxY() - 2}, nullptr));
    EXPECT_TRUE(view->pointMostlyInsideWithEvent({-24, -24}, nullptr));
    EXPECT_FALSE(view->pointMostlyInsideWithEvent({-26, 5}, nullptr));

    const FNPoint centre = imageCentre(view);
    const int finger = panel_.touchDownAtPoint(centre, PWTouchTypeIndirect);
    advance(1.0);
    panel_.liftTouch(finger);
    EXPECT_TRUE(delegate_->events.empty());

    view->setIsEditing(true);
    ASSERT_TRUE(view->isShowingCloseBox());
    const FNPoint boxCentre = view->closeBox()->center();
    EXPECT_TRUE(view->pointInsideWithEvent({boxCentre.x - 12 - 8, boxCentre.y}, nullptr));
    panel_.tapAtPoint(view->convertPointToView(boxCentre, window_.get()));
    EXPECT_EQ(delegate_->events.back(), "close");
}

// A grabbed icon follows the finger by the finger's moves (its position and its place over the
// wallpaper) and sets no long-press timer; a cancelled touch while editing tells the delegate.
TEST_F(HTIconViewTest, GrabbedIconFollowsTheFingerAndCancels)
{
    auto view = iconView(icon_);
    view->setIsEditing(true);
    view->setIsGrabbed(true);
    view->setWallpaperRelativeImageCenter({100, 100});
    const FNPoint start = view->layer()->position();
    const FNPoint centre = imageCentre(view);
    const int finger = panel_.touchDownAtPoint(centre);
    EXPECT_FALSE(view->hasLongPressTimer());
    panel_.moveTouchToPoint(finger, {centre.x + 15, centre.y - 5});
    EXPECT_EQ(view->layer()->position(), (FNPoint{start.x + 15, start.y - 5}));
    EXPECT_EQ(view->wallpaperRelativeImageCenter(), (FNPoint{115, 95}));
    panel_.cancelTouch(finger);
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"began", "cancelled"}));
}

// Removing the view from its window during a touch cancels it: touch-down, timer and highlight.
TEST_F(HTIconViewTest, LeavingTheWindowCancelsTheTouch)
{
    auto view = iconView(icon_);
    panel_.touchDownAtPoint(imageCentre(view));
    view->setHighlighted(true);
    EXPECT_TRUE(view->isTouchDownInIcon());
    EXPECT_TRUE(view->hasLongPressTimer());
    view->removeFromSuperview();
    EXPECT_FALSE(view->isTouchDownInIcon());
    EXPECT_FALSE(view->hasLongPressTimer());
    EXPECT_FALSE(view->isHighlighted());
    advance(1.0);
    EXPECT_EQ(delegate_->events, (std::vector<std::string>{"began"}));
}

// Jiggle: two additive endless keyframe animations with a random phase in 0.05 s steps; leaving
// editing restores the exact position; suppressJitter jiggles without animations.
TEST_F(HTIconViewTest, JiggleKeyframesAndPosition)
{
    std::set<double> phases;
    for (int i = 0; i < 40; ++i) {
        auto position = std::dynamic_pointer_cast<LYKeyframeAnimation>(HTIconView::_jitterPositionAnimation());
        ASSERT_TRUE(position);
        EXPECT_EQ(position->keyPath(), "position");
        EXPECT_TRUE(position->isAdditive());
        EXPECT_DOUBLE_EQ(position->duration(), 0.25);
        EXPECT_FALSE(position->isRemovedOnCompletion());
        EXPECT_DOUBLE_EQ(position->frameInterval(), 0.05);
        ASSERT_EQ(position->values().size(), 5u);
        EXPECT_EQ(std::get<FNPoint>(position->values().front()), std::get<FNPoint>(position->values().back()));
        for (const auto& value : position->values()) {
            const FNPoint p = std::get<FNPoint>(value);
            EXPECT_TRUE(p.x == 0 || p.x == -1);
            EXPECT_TRUE(p.y == 0 || p.y == -1);
        }
        const double phase = position->beginTime();
        EXPECT_GE(phase, 0.05 - 1e-9);
        EXPECT_LE(phase, 10.0 + 1e-9);
        EXPECT_NEAR(std::round(phase / 0.05) * 0.05, phase, 1e-9);
        phases.insert(phase);
    }
    EXPECT_GT(phases.size(), 10u);
    auto rotation = std::dynamic_pointer_cast<LYKeyframeAnimation>(HTIconView::_jitterTransformAnimation());
    EXPECT_EQ(rotation->valueFunction(), kLYValueFunctionRotateZ);
    ASSERT_EQ(rotation->values().size(), 3u);
    EXPECT_FLOAT_EQ(float(std::get<double>(rotation->values()[1])), 0.035255652f);
    EXPECT_FLOAT_EQ(float(std::get<double>(rotation->values()[0])), -0.035255652f);

    auto view = iconView(icon_);
    view->setIconPosition({111, 222});
    view->setIsEditing(true);
    EXPECT_TRUE(view->isJittering());
    EXPECT_TRUE(view->layer()->animationForKey("HTIconPosition"));
    EXPECT_TRUE(view->layer()->animationForKey("HTIconTransform"));
    view->layer()->setPosition({5, 5});
    view->setIsEditing(false);
    EXPECT_FALSE(view->isJittering());
    EXPECT_EQ(view->layer()->position(), (FNPoint{111, 222}));
    EXPECT_TRUE(view->layer()->animationKeys().empty());

    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->iconColorSettings();
    settings->setSuppressJitter(true);
    view->setIsEditing(true);
    EXPECT_TRUE(view->isJittering());
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    settings->setSuppressJitter(false);
    view->setIsEditing(false);
    view->setIsEditing(true);
    view->setPaused(true);
    EXPECT_FALSE(view->isJittering());
}

// Grabbed: alpha 0.75, scale 1.25; over a recipient it shows scale 1.0 with label and badge at 0
// but keeps its alpha. A recipient that is not grabbed shows its image at 0.5.
TEST_F(HTIconViewTest, GrabbedOverlappingAndDropLooks)
{
    icon_->badge = "1";
    auto grabbed = iconView(icon_);
    grabbed->setIsGrabbed(true);
    EXPECT_DOUBLE_EQ(grabbed->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(grabbed->transform().a, 1.25);
    EXPECT_DOUBLE_EQ(grabbed->transform().d, 1.25);
    grabbed->setIsOverlapping(true);
    EXPECT_DOUBLE_EQ(grabbed->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(grabbed->transform().a, 1.0);
    EXPECT_DOUBLE_EQ(grabbed->labelView()->alpha(), 0);
    EXPECT_DOUBLE_EQ(grabbed->accessoryView()->alpha(), 0);
    EXPECT_DOUBLE_EQ(grabbed->iconImageView()->alpha(), 1);
    grabbed->setIsOverlapping(false);
    EXPECT_DOUBLE_EQ(grabbed->transform().a, 1.25);
    EXPECT_DOUBLE_EQ(grabbed->labelView()->alpha(), 1);

    auto recipient = iconView(std::make_shared<HTIconViewTestIcon>("Mail"), 1, {150, 100});
    recipient->setIsOverlapping(true);
    EXPECT_DOUBLE_EQ(recipient->iconImageView()->alpha(), 0.5);
    recipient->setIsOverlapping(false);
    EXPECT_DOUBLE_EQ(recipient->iconImageView()->alpha(), 1);

    // No view takes a folder; a dock application takes nothing; a refusing view takes nothing.
    auto folder = iconView(std::make_shared<HTFolderIcon>(std::make_shared<HTFolder>()), 1, {40, 300});
    EXPECT_TRUE(recipient->canReceiveGrabbedIcon(grabbed));
    EXPECT_FALSE(recipient->canReceiveGrabbedIcon(folder));
    auto dock = iconView(std::make_shared<HTIconViewTestIcon>("Phone"), 3, {150, 300});
    EXPECT_FALSE(dock->canReceiveGrabbedIcon(grabbed));
    recipient->setRefusesRecipientStatus(true);
    EXPECT_FALSE(recipient->canReceiveGrabbedIcon(grabbed));

    recipient->prepareDropGlow();
    ASSERT_TRUE(recipient->dropGlow());
    EXPECT_DOUBLE_EQ(recipient->dropGlow()->alpha(), 0);
    recipient->showDropGlow(true);
    EXPECT_DOUBLE_EQ(recipient->dropGlow()->alpha(), 1);
    EXPECT_DOUBLE_EQ(recipient->dropGlow()->transform().a, 1.2);
    recipient->removeDropGlow();
    EXPECT_FALSE(recipient->dropGlow());
}

// The close box sits 10 points out from the image's top-left corner, appears with editing when the
// delegate wants one, and widens the snapshot insets.
TEST_F(HTIconViewTest, CloseBoxWhileEditing)
{
    auto view = iconView(icon_);
    view->setLabelHidden(true);
    delegate_->closeBox = false;
    view->setIsEditing(true);
    EXPECT_FALSE(view->isShowingCloseBox());
    delegate_->closeBox = true;
    view->setIsEditing(true);
    ASSERT_TRUE(view->isShowingCloseBox());
    const FNRect box = view->closeBox()->frame();
    EXPECT_DOUBLE_EQ(box.minX(), -10);
    EXPECT_DOUBLE_EQ(box.minY(), -10);
    EXPECT_EQ(view->snapshotEdgeInsets(), (FNEdgeInsets{-10, -10, 0, 0}));
    auto holder = std::make_shared<PWView>(FNRect::make(0, 0, 100, 110));
    view->removeFromSuperview();
    view->setFrame(FNRect{{20, 20}, view->bounds().size});
    holder->addSubview(view);
    auto pixels = renderedForInspection(holder, "icon-view-close-box", 2);
    // The close box's tinted disc shows out past the image's corner.
    EXPECT_GT(pixels->pixelAt(int((20 + box.midX() - 8) * 2), int((20 + box.midY()) * 2)).alpha, 0.3);
    window_->addSubview(view);
    // The close box slides with the tilt by the badge parallax tunables, and follows their changes.
    ASSERT_EQ(view->closeBox()->motionEffects().size(), 2u);
    auto parallax = HTPrototypeController::sharedInstance()->rootSettings()->parallaxSettings()->iconBadgeSettings();
    const auto before = view->closeBox()->motionEffects();
    parallax->setSlidePixelsX(12);
    EXPECT_NE(view->closeBox()->motionEffects(), before);
    EXPECT_EQ(view->closeBox()->motionEffects().size(), 2u);
    parallax->setSlidePixelsX(8);
    view->setIsEditingAnimated(false, true);
    advance(0.31);
    runUntilIdle();
    EXPECT_FALSE(view->isShowingCloseBox());
}

// A folder icon view shows folder icons only, and never a new-version or beta dot.
TEST_F(HTIconViewTest, FolderIconViewsShowOnlyFoldersWithoutDot)
{
    auto view = std::make_shared<HTFolderIconView>();
    icon_->updated = true;
    EXPECT_THROW(view->setIcon(icon_), std::invalid_argument);
    EXPECT_FALSE(view->icon());
    EXPECT_NO_THROW(view->setIcon(nullptr));
    auto folderIcon = std::make_shared<HTFolderIcon>(std::make_shared<HTFolder>());
    view->setIcon(folderIcon);
    EXPECT_EQ(view->icon(), folderIcon);
    window_->addSubview(view);
    view->layoutIfNeeded();
    EXPECT_FALSE(view->shouldShowLabelAccessoryView());
    EXPECT_FALSE(view->labelAccessoryView());
    EXPECT_FALSE(HTFolderIconView::canShowLabelAccessoryView());
    EXPECT_NE(view->description().find(" Folder: " + folderIcon->folder()->description()), std::string::npos)
        << view->description();
    ASSERT_TRUE(view->iconImageView());
    view->setShouldRasterizeImageView(true);
    EXPECT_TRUE(view->iconImageView()->layer()->shouldRasterize());
    view->setShouldRasterizeImageView(false);
    EXPECT_FALSE(view->iconImageView()->layer()->shouldRasterize());
}

// Editing turns the mini grid to the page of the folder's first gap; leaving it turns back to the
// first page.
TEST_F(HTIconViewTest, EditingShowsTheFolderMiniGridsFirstGap)
{
    auto folder = std::make_shared<HTFolder>(3, 2);
    std::vector<std::shared_ptr<HTIconViewTestIcon>> icons;
    for (int index = 0; index < 3; ++index) {
        icons.push_back(std::make_shared<HTIconViewTestIcon>("App " + std::to_string(index)));
        ASSERT_TRUE(folder->addIcon(icons.back()));
    }
    ASSERT_EQ(folder->listCount(), 2u);
    auto view = std::make_shared<HTFolderIconView>();
    view->setIcon(std::make_shared<HTFolderIcon>(folder));
    window_->addSubview(view);
    EXPECT_EQ(view->visibleMiniIconListIndex(), 0u);
    view->setIsEditing(true);
    EXPECT_EQ(view->visibleMiniIconListIndex(), 1u);
    view->setIsEditing(false);
    EXPECT_EQ(view->visibleMiniIconListIndex(), 0u);
}

} // namespace
