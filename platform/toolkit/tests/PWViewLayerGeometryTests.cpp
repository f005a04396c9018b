#include "toolkit/PWView.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <cmath>

// The view's centre and transform are its layer's position and transform: what the layer is
// told moves the view, its frame and where fingers hit it.
TEST(PWViewLayerGeometryTest, LayerPositionAndTransformAreTheViewsGeometry)
{
    auto view = std::make_shared<PWView>(FNRect::make(0, 0, 100, 50));
    view->layer()->setPosition({200, 100});
    EXPECT_EQ(view->center(), (FNPoint{200, 100}));
    EXPECT_EQ(view->frame(), FNRect::make(150, 75, 100, 50));

    view->layer()->setTransform(LYTransform3D::scale(2, 2));
    EXPECT_EQ(view->transform(), FNAffineTransform::scale(2, 2));
    EXPECT_EQ(view->frame(), FNRect::make(100, 50, 200, 100));

    view->setTransform(FNAffineTransform::identity());
    EXPECT_TRUE(view->layer()->transform().isIdentity());
    view->setCenter({10, 10});
    EXPECT_EQ(view->layer()->position(), (FNPoint{10, 10}));
}

// The anchor point is where the position lies in the bounds and what the transform turns about;
// hit testing follows.
TEST(PWViewLayerGeometryTest, AnchorPointPlacesAndTurnsTheView)
{
    auto window = std::make_shared<PWWindow>();
    window->setFrame(FNRect::make(0, 0, 320, 568));
    window->setHidden(false);
    auto view = std::make_shared<PWView>(FNRect::make(0, 0, 100, 20));
    window->addSubview(view);
    view->layer()->setAnchorPoint({0, 0});
    view->setCenter({100, 100});
    EXPECT_EQ(view->frame(), FNRect::make(100, 100, 100, 20));
    EXPECT_EQ(window->hitTestWithEvent({150, 110}, nullptr), view);

    // A quarter turn about the top left corner swings the view down and to the left of it.
    view->setTransform(FNAffineTransform::rotation(M_PI / 2));
    const FNRect frame = view->frame();
    EXPECT_NEAR(frame.origin.x, 80, 1e-9);
    EXPECT_NEAR(frame.origin.y, 100, 1e-9);
    EXPECT_NEAR(frame.size.width, 20, 1e-9);
    EXPECT_NEAR(frame.size.height, 100, 1e-9);
    EXPECT_EQ(window->hitTestWithEvent({90, 150}, nullptr), view);
    EXPECT_EQ(window->hitTestWithEvent({150, 110}, nullptr), window);
}
