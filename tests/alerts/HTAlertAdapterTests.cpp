#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertAdapter.h"
#include "alerts/HTImageAlertView.h"
#include "compositing/GXContext.h"
#include "foundation/FNAssert.h"
#include "support/HTTestImages.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A picture of the size in points at the screen's scale, a blue field with a yellow square in its
// middle.
std::shared_ptr<PWImage> adapterTestPicture(FNSize size)
{
    GXContext context(size, 2, true);
    context.fill({0.15, 0.35, 0.8, 1});
    context.fillRect(FNRect::make(size.width / 4, size.height / 4, size.width / 2, size.height / 2), {1, 0.85, 0.1, 1});
    return PWImage::imageWithBitmap(context.image());
}

struct ImageAlertFitCase {
    FNSize size;
    FNSize target;
    double lost;
};

// The picture's drawn size and lost share follow the width, the height and their ratio.
TEST(HTImageAlertViewFitTest, SizesAndLosses)
{
    const ImageAlertFitCase cases[] = {
        {{150, 124}, {150, 124}, 0},          {{100, 80}, {100, 80}, 0},
        {{100, 400}, {82, 124}, 0.625},       {{150, 150}, {124, 124}, 0},
        {{80, 300}, {80, 124}, (300.0 - 124) / 300}, {{300, 124}, {186, 124}, (300.0 - 186) / 300},
        {{400, 200}, {186, 124}, (248.0 - 186) / 248}, {{130, 200}, {82, 124}, (200 * 82.666664 / 130 - 124) / (200 * 82.666664 / 130)},
    };
    for (const auto& c : cases) {
        const auto fit = HTImageAlertView::fitForImageSize(c.size);
        EXPECT_EQ(fit.target.width, c.target.width) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(fit.target.height, c.target.height) << c.size.width << "x" << c.size.height;
        EXPECT_NEAR(fit.lostFraction, c.lost, 1e-4) << c.size.width << "x" << c.size.height;
    }
}

class HTImageAlertViewTest : public HTUnlockedShellTestCase {};

// A square picture is shown framed at 124 by 124, none at all with more than two buttons, and
// a picture over the limits is drawn from its thumbnail. The shown alert is drawn.
TEST_F(HTImageAlertViewTest, ShowsOnlyWhatFits)
{
    auto none = std::make_shared<HTImageAlertView>();
    none->setImage(nullptr);
    EXPECT_FALSE(none->isShowingImage());
    EXPECT_EQ(none->accessoryView(), nullptr);

    auto alert = std::make_shared<HTImageAlertView>();
    alert->setTitle("New Photo");
    alert->setMessage("A friend shared a picture with you.");
    alert->addButtonWithTitle("Close");
    alert->addButtonWithTitle("View");
    alert->setImage(adapterTestPicture({150, 150}));
    ASSERT_TRUE(alert->isShowingImage());
    EXPECT_EQ(alert->imageView()->frame(), FNRect::make(1, 1, 124, 124));
    EXPECT_EQ(alert->bevelView()->frame().size, (FNSize{126, 127}));
    alert->popupAlertAnimated(false);
    runUntilIdle();
    EXPECT_EQ(alert->accessoryView(), alert->bevelView());
    EXPECT_EQ(alert->numberOfLinesInMessage(), 2);
    auto picture = HTRenderScreenToTestImage("ImageAlertView", 1);
    ASSERT_TRUE(picture);
    // The picture's yellow middle is on the screen, inside the alert.
    const FNRect frame = alert->frame();
    const FNRect bevel = alert->bevelView()->frame();
    const GXColor middle = picture->pixelAt(int(frame.origin.x + bevel.origin.x + bevel.size.width / 2),
                                            int(frame.origin.y + bevel.origin.y + bevel.size.height / 2));
    EXPECT_GT(middle.red, 0.8);
    EXPECT_LT(middle.blue, 0.3);
    alert->dismissAnimated(false);

    auto crowded = std::make_shared<HTImageAlertView>();
    for (const char* title : {"One", "Two", "Three"})
        crowded->addButtonWithTitle(title);
    crowded->setImage(adapterTestPicture({150, 150}));
    crowded->popupAlertAnimated(false);
    runUntilIdle();
    EXPECT_EQ(crowded->accessoryView(), nullptr);
    crowded->dismissAnimated(false);
    // A title of several lines takes a line from the message in portrait; the picture stays, at
    // most three title lines are drawn.
    auto titled = std::make_shared<HTImageAlertView>();
    titled->setTitle("A picture from the photo stream of a friend who shares it with you and the whole family");
    titled->setMessage("Tap View to see it in full, or Close to see it later in the shared albums.");
    titled->addButtonWithTitle("Close");
    titled->setImage(adapterTestPicture({150, 150}));
    titled->popupAlertAnimated(false);
    runUntilIdle();
    EXPECT_EQ(titled->accessoryView(), titled->bevelView());
    EXPECT_EQ(titled->numberOfLinesInMessage(), 1);
    EXPECT_EQ(titled->numberOfTitleLinesForWidth(titled->panelWidth()), 3);
    ASSERT_TRUE(HTRenderScreenToTestImage("ImageAlertViewLongTitle", 1));
    titled->dismissAnimated(false);
    // A picture above the limits is drawn from its thumbnail (its longer side fitted into 186).
    auto wide = std::make_shared<HTImageAlertView>();
    wide->setImage(adapterTestPicture({400, 100}));
    ASSERT_TRUE(wide->isShowingImage());
    EXPECT_EQ(wide->imageView()->frame().size, (FNSize{186, 46}));
}

struct AdapterHostedController : PWViewController, HTAlertAdapterHostedContent {
    bool autorotates = false;
    std::vector<FNRect> heard;
    bool shouldAutorotate() const override { return autorotates; }
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override { return PWInterfaceOrientationMaskPortrait; }
    void windowWillAnimateFromContentFrameToContentFrame(const std::shared_ptr<PWWindow>&, const FNRect& from,
                                                         const FNRect& to) override
    {
        heard.push_back(from);
        heard.push_back(to);
    }
};

// An adapter hosts its controller as its child, once, asks it the rotation questions and hands
// it its window's content-frame changes; its display is an adapter view of the asked size.
TEST(HTAlertAdapterTest, HostsItsViewController)
{
    auto hosted = std::make_shared<AdapterHostedController>();
    auto adapter = std::make_shared<HTAlertAdapter>(hosted);
    EXPECT_EQ(adapter->effectiveViewController(), hosted);
    EXPECT_FALSE(adapter->shouldAutorotate());
    EXPECT_EQ(adapter->supportedInterfaceOrientations(), PWInterfaceOrientationMaskPortrait);
    auto display = adapter->alertDisplayViewWithSize({320, 480});
    ASSERT_TRUE(std::dynamic_pointer_cast<HTAlertViewAdapter>(display));
    EXPECT_EQ(display->frame(), FNRect::make(0, 0, 320, 480));
    auto view = adapter->view();
    view->setFrame(FNRect::make(0, 0, 320, 480));
    EXPECT_EQ(hosted->parentViewController(), adapter);
    EXPECT_EQ(hosted->view()->superview(), view);
    adapter->loadView();
    EXPECT_EQ(adapter->childViewControllers().size(), 1u);
    adapter->setDisplay(display);
    EXPECT_EQ(display->alert(), adapter);
    display->alertWindowViewControllerResizedFromContentFrameToContentFrame(FNRect::make(0, 0, 320, 480),
                                                                           FNRect::make(0, 20, 320, 460));
    EXPECT_EQ(hosted->heard, (std::vector<FNRect>{FNRect::make(0, 0, 320, 480), FNRect::make(0, 20, 320, 460)}));
}

// The adapter's rules are programming errors with their own texts.
TEST(HTAlertAdapterTest, RefusesWrongParts)
{
    const auto raisesWith = [](const std::function<void()>& make, const std::string& text) {
        try {
            make();
        } catch (const FNInternalInconsistencyException& error) {
            EXPECT_EQ(std::string(error.what()), text);
            return;
        }
        ADD_FAILURE() << "no assertion: " << text;
    };
    raisesWith([] { HTAlertAdapter adapter(nullptr); }, "cannot make an adapter without a viewController");
    auto adapter = std::make_shared<HTAlertAdapter>(std::make_shared<PWViewController>());
    raisesWith([&] { adapter->setDisplay(std::make_shared<HTAlertView>()); }, "display must be an alertViewAdapter");
    auto view = std::make_shared<HTAlertViewAdapter>(FNRect{});
    raisesWith([&] { view->setAlert(std::make_shared<HTAlert>()); }, "alert must be an alertAdapter");
    adapter->setDisplay(nullptr);
    view->setAlert(nullptr);
}

} // namespace
