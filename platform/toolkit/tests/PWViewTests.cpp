#include "toolkit/PWView.h"
#include "compositing/LYLayer.h"

#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A view that records the tree messages it hears as "name message".
class RecordingView : public PWView {
public:
    RecordingView(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void willMoveToSuperview(const std::shared_ptr<PWView>& superview) override
    {
        log_->push_back(name_ + (superview ? " willMoveToSuperview" : " willMoveToSuperview(null)"));
    }
    void didMoveToSuperview() override { log_->push_back(name_ + " didMoveToSuperview"); }
    void didAddSubview(const std::shared_ptr<PWView>&) override { log_->push_back(name_ + " didAddSubview"); }
    void willRemoveSubview(const std::shared_ptr<PWView>&) override { log_->push_back(name_ + " willRemoveSubview"); }
    void layoutSubviews() override
    {
        log_->push_back(name_ + " layoutSubviews");
        if (onLayout)
            onLayout();
    }
    std::function<void()> onLayout;

private:
    const std::string name_;
    std::vector<std::string>* log_;
};

std::shared_ptr<PWView> viewAt(double x, double y, double width, double height)
{
    return std::make_shared<PWView>(FNRect::make(x, y, width, height));
}

} // namespace

// The frame is the bounds turned about the centre: quarter turns exchange the sides, translations
// move it, and setting a frame under the transform gives that frame back.
TEST(PWView, FrameFollowsTheTransformAboutTheCentre)
{
    struct Case {
        FNAffineTransform transform;
        FNRect frame;
    };
    const Case cases[] = {
        {FNAffineTransform::identity(), FNRect::make(10, 20, 100, 50)},
        {PWIntegralTransform(FNAffineTransform::rotation(std::numbers::pi / 2)), FNRect::make(35, -5, 50, 100)},
        {FNAffineTransform::translation(0, 400), FNRect::make(10, 420, 100, 50)},
        {FNAffineTransform::scale(2, 0.5), FNRect::make(-40, 32.5, 200, 25)},
    };
    for (const Case& c : cases) {
        auto view = viewAt(10, 20, 100, 50);
        view->setTransform(c.transform);
        EXPECT_EQ(view->frame(), c.frame);
        EXPECT_EQ(view->bounds(), FNRect::make(0, 0, 100, 50));
        EXPECT_EQ(view->center(), (FNPoint{60, 45}));
        view->setFrame(FNRect::make(0, 0, 300, 200));
        EXPECT_EQ(view->frame(), FNRect::make(0, 0, 300, 200));
    }
}

// Integral transforms snap the near-zero and near-one components of turns and round translations.
// A transform applies about the layer's anchor point, which the centre stands on: a scale about
// the top-left corner keeps that corner in place, and a frame set afterwards comes out as given.
TEST(PWView, TransformAppliesAboutTheAnchorPoint)
{
    auto view = std::make_shared<PWView>(FNRect::make(10, 20, 100, 50));
    const FNRect frame = view->frame();
    view->layer()->setAnchorPoint({0, 0});
    view->setFrame(frame);
    EXPECT_EQ(view->frame(), frame);
    EXPECT_EQ(view->center(), (FNPoint{10, 20}));
    view->setTransform(FNAffineTransform::scale(2, 2));
    EXPECT_EQ(view->frame(), FNRect::make(10, 20, 200, 100));
    EXPECT_EQ(view->convertPointToView({50, 25}, nullptr), (FNPoint{110, 70}));
    view->setFrame(FNRect::make(0, 0, 40, 40));
    EXPECT_EQ(view->frame(), FNRect::make(0, 0, 40, 40));
    EXPECT_EQ(view->bounds().size, (FNSize{20, 20}));
}

TEST(PWView, IntegralTransformSnapsQuarterTurns)
{
    EXPECT_EQ(PWIntegralTransform(FNAffineTransform::rotation(std::numbers::pi)), (FNAffineTransform{-1, 0, 0, -1, 0, 0}));
    EXPECT_EQ(PWIntegralTransform(FNAffineTransform::rotation(-std::numbers::pi / 2)),
              (FNAffineTransform{0, -1, 1, 0, 0, 0}));
    EXPECT_EQ(PWIntegralTransform({0.5, 0, 0, 0.5, 1.4, -2.6}), (FNAffineTransform{0.5, 0, 0, 0.5, 1, -3}));
}

// Each way of placing a subview gives the order it names, back to front.
TEST(PWView, SubviewOrder)
{
    struct Case {
        const char* name;
        std::function<void(PWView& parent, const std::vector<std::shared_ptr<PWView>>& v)> act;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"add again brings to front", [](PWView& p, auto& v) { p.addSubview(v[0]); }, {1, 2, 0}},
        {"insert at 0", [](PWView& p, auto& v) { p.insertSubviewAtIndex(v[2], 0); }, {2, 0, 1}},
        {"insert at 1 moving back", [](PWView& p, auto& v) { p.insertSubviewAtIndex(v[2], 1); }, {0, 2, 1}},
        {"insert past end", [](PWView& p, auto& v) { p.insertSubviewAtIndex(v[0], 99); }, {1, 2, 0}},
        {"above", [](PWView& p, auto& v) { p.insertSubviewAboveSubview(v[0], v[1]); }, {1, 0, 2}},
        {"below", [](PWView& p, auto& v) { p.insertSubviewBelowSubview(v[2], v[1]); }, {0, 2, 1}},
        {"below the back one", [](PWView& p, auto& v) { p.insertSubviewBelowSubview(v[2], v[0]); }, {2, 0, 1}},
        {"to front", [](PWView& p, auto& v) { p.bringSubviewToFront(v[1]); }, {0, 2, 1}},
        {"to back", [](PWView& p, auto& v) { p.sendSubviewToBack(v[2]); }, {2, 0, 1}},
        {"remove", [](PWView&, auto& v) { v[1]->removeFromSuperview(); }, {0, 2}},
        {"to front of another's subview does nothing",
         [](PWView& p, auto& v) { p.bringSubviewToFront(std::make_shared<PWView>()); (void)v; }, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        auto parent = std::make_shared<PWView>();
        std::vector<std::shared_ptr<PWView>> views;
        for (int i = 0; i < 3; ++i) {
            views.push_back(std::make_shared<PWView>());
            parent->addSubview(views.back());
        }
        c.act(*parent, views);
        std::vector<int> order;
        for (const auto& subview : parent->subviews())
            order.push_back(static_cast<int>(std::find(views.begin(), views.end(), subview) - views.begin()));
        EXPECT_EQ(order, c.order) << c.name;
        for (const auto& subview : parent->subviews())
            EXPECT_EQ(subview->superview(), parent) << c.name;
    }
}

// Moving a view to another superview tells both superviews and the view, in order, and a view
// cannot go into its own subtree.
TEST(PWView, MovingBetweenSuperviewsTellsEveryone)
{
    std::vector<std::string> log;
    auto first = std::make_shared<RecordingView>("first", &log);
    auto second = std::make_shared<RecordingView>("second", &log);
    auto child = std::make_shared<RecordingView>("child", &log);
    first->addSubview(child);
    log.clear();
    second->addSubview(child);
    EXPECT_EQ(log, (std::vector<std::string>{"child willMoveToSuperview", "first willRemoveSubview",
                                             "child didMoveToSuperview", "second didAddSubview"}));
    EXPECT_TRUE(first->subviews().empty());
    log.clear();
    child->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{"second willRemoveSubview", "child willMoveToSuperview(null)",
                                             "child didMoveToSuperview"}));
    EXPECT_EQ(child->superview(), nullptr);

    first->addSubview(child);
    EXPECT_THROW(child->addSubview(first), FNInternalInconsistencyException);
    EXPECT_THROW(child->addSubview(child), FNInternalInconsistencyException);
}

// A view marked for layout is laid out on the next turn, superview before subview, once; a
// resize marks it; layoutIfNeeded lays out at once and only what is marked.
TEST(PWView, LayoutRunsOnceOnTheNextTurnTopDown)
{
    FNVirtualClockScope clock;
    std::vector<std::string> log;
    auto parent = std::make_shared<RecordingView>("parent", &log);
    auto child = std::make_shared<RecordingView>("child", &log);
    parent->addSubview(child);
    log.clear();
    child->setNeedsLayout();
    parent->setNeedsLayout();
    parent->setNeedsLayout();
    EXPECT_TRUE(log.empty());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(log, (std::vector<std::string>{"parent layoutSubviews", "child layoutSubviews"}));

    log.clear();
    child->setFrame(FNRect::make(0, 0, 10, 10));
    child->setCenter({50, 50});
    parent->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"child layoutSubviews"}));
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(log.size(), 1u);

    log.clear();
    parent->layoutBelowIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"parent layoutSubviews", "child layoutSubviews"}));
}

// A walk from the top passes over trees with nothing marked, yet reaches a marked view however it
// came to be marked or to stand where it is: marked before it joined, carried along with a moved
// view, or marked (or added) by the layout of its superview or of a view the walk saw earlier.
TEST(PWView, LayoutReachesAMarkedViewHoweverItGotThere)
{
    struct Tree {
        std::shared_ptr<RecordingView> root, left, leaf, right, far;
    };
    struct Case {
        const char* name;
        std::function<void(Tree&, std::vector<std::string>*)> arrange;
        std::vector<std::string> laidOut;
    };
    const Case cases[] = {
        {"marked before joining",
         [](Tree& t, std::vector<std::string>* log) {
             auto late = std::make_shared<RecordingView>("late", log);
             late->setNeedsLayout();
             t.leaf->addSubview(late);
         },
         {"late layoutSubviews"}},
        {"below a moved view",
         [](Tree& t, std::vector<std::string>*) {
             t.leaf->setNeedsLayout();
             t.far->addSubview(t.left);
         },
         {"leaf layoutSubviews"}},
        {"marked by its superview's layout",
         [](Tree& t, std::vector<std::string>*) {
             t.right->onLayout = [far = t.far] { far->setNeedsLayout(); };
             t.right->setNeedsLayout();
         },
         {"right layoutSubviews", "far layoutSubviews"}},
        {"marked and added by its superview's layout",
         [](Tree& t, std::vector<std::string>* log) {
             t.right->onLayout = [right = t.right.get(), log] {
                 auto late = std::make_shared<RecordingView>("late", log);
                 late->setNeedsLayout();
                 right->addSubview(late);
             };
             t.right->setNeedsLayout();
         },
         {"right layoutSubviews", "late willMoveToSuperview", "late didMoveToSuperview", "right didAddSubview",
          "late layoutSubviews"}},
        {"marked by an earlier view's layout",
         [](Tree& t, std::vector<std::string>*) {
             t.leaf->onLayout = [far = t.far] { far->setNeedsLayout(); };
             t.leaf->setNeedsLayout();
         },
         {"leaf layoutSubviews", "far layoutSubviews"}},
    };
    for (const Case& c : cases) {
        FNVirtualClockScope clock;
        std::vector<std::string> log;
        Tree t{std::make_shared<RecordingView>("root", &log), std::make_shared<RecordingView>("left", &log),
               std::make_shared<RecordingView>("leaf", &log), std::make_shared<RecordingView>("right", &log),
               std::make_shared<RecordingView>("far", &log)};
        t.root->addSubview(t.left);
        t.left->addSubview(t.leaf);
        t.root->addSubview(t.right);
        t.right->addSubview(t.far);
        t.root->layoutBelowIfNeeded();
        c.arrange(t, &log);
        log.clear();
        // The second walk finds what the first left marked.
        t.root->layoutIfNeeded();
        t.root->layoutIfNeeded();
        EXPECT_EQ(log, c.laidOut) << c.name;
    }
}

// Points convert through every transform on the way, both ways, and hit testing finds the
// front-most shown, interactive view under the point.
TEST(PWView, ConversionAndHitTesting)
{
    auto root = viewAt(0, 0, 400, 400);
    auto turned = viewAt(100, 100, 200, 100);
    turned->setTransform(PWIntegralTransform(FNAffineTransform::rotation(std::numbers::pi / 2)));
    root->addSubview(turned);
    auto inner = viewAt(0, 0, 50, 50);
    turned->addSubview(inner);

    const FNPoint corner = inner->convertPointToView({0, 0}, root.get());
    EXPECT_EQ(corner, (FNPoint{250, 50}));
    EXPECT_EQ(inner->convertPointFromView(corner, root.get()), (FNPoint{0, 0}));
    EXPECT_EQ(inner->convertRectToView(inner->bounds(), root.get()), FNRect::make(200, 50, 50, 50));

    EXPECT_EQ(root->hitTestWithEvent({225, 75}, nullptr), inner);
    EXPECT_EQ(root->hitTestWithEvent({225, 200}, nullptr), turned);
    EXPECT_EQ(root->hitTestWithEvent({10, 10}, nullptr), root);
    EXPECT_EQ(root->hitTestWithEvent({-1, 10}, nullptr), nullptr);
    inner->setHidden(true);
    EXPECT_EQ(root->hitTestWithEvent({225, 75}, nullptr), turned);
    turned->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTestWithEvent({225, 75}, nullptr), root);
}

// A point converted between any two views lands where it lands through the root's space: between
// cousins, up, down, within one view and across two trees, under turned and scaled views.
TEST(PWView, ConversionBetweenAnyTwoViewsGoesThroughTheirSharedSpace)
{
    auto root = viewAt(10, 20, 400, 400);
    auto turned = viewAt(100, 100, 200, 100);
    turned->setTransform(PWIntegralTransform(FNAffineTransform::rotation(std::numbers::pi / 2)));
    root->addSubview(turned);
    auto inTurned = viewAt(30, 10, 50, 50);
    turned->addSubview(inTurned);
    auto scaled = viewAt(0, 200, 100, 100);
    scaled->setTransform(FNAffineTransform::scale(0.5, 2));
    root->addSubview(scaled);
    auto inScaled = viewAt(5, 5, 20, 20);
    scaled->addSubview(inScaled);
    auto apart = viewAt(-40, 7, 60, 60);
    apart->setTransform(FNAffineTransform::scale(3, 3));
    auto inApart = viewAt(1, 2, 10, 10);
    apart->addSubview(inApart);

    const struct {
        const char* name;
        PWView* from;
        PWView* to;
    } cases[] = {
        {"cousins", inTurned.get(), inScaled.get()},
        {"cousins back", inScaled.get(), inTurned.get()},
        {"up two", inTurned.get(), root.get()},
        {"down two", root.get(), inScaled.get()},
        {"down one", turned.get(), inTurned.get()},
        {"siblings", turned.get(), scaled.get()},
        {"itself", inScaled.get(), inScaled.get()},
        {"other tree", inApart.get(), inTurned.get()},
        {"other tree back", inScaled.get(), apart.get()},
    };
    const FNPoint point{3, 4};
    for (const auto& c : cases) {
        const FNPoint expected = c.to->convertPointFromView(c.from->convertPointToView(point, nullptr), nullptr);
        const FNPoint there = c.from->convertPointToView(point, c.to);
        EXPECT_NEAR(there.x, expected.x, 1e-9) << c.name;
        EXPECT_NEAR(there.y, expected.y, 1e-9) << c.name;
        const FNPoint pulled = c.to->convertPointFromView(point, c.from);
        EXPECT_NEAR(pulled.x, expected.x, 1e-9) << c.name;
        EXPECT_NEAR(pulled.y, expected.y, 1e-9) << c.name;
        const FNPoint back = c.from->convertPointFromView(there, c.to);
        EXPECT_NEAR(back.x, point.x, 1e-9) << c.name;
        EXPECT_NEAR(back.y, point.y, 1e-9) << c.name;
    }
}
