/*
 * Tests how a widget's view controller is chosen and hosted, how it answers requests for height
 * and content, and how the broken-widget view follows the contrast setting. The fixture registers
 * the test widget classes by name, and a test writes a bundle's Info.plist that names them, so the
 * path runs from plist string to class registry to embedded controller. Handlers record what they
 * receive in locals, which the test then compares. Answers given during the call are checked
 * straight away, while delegate calls and contrast changes need runUntilIdle() first.
 */
#include "compositing/LYLayer.h"
#include "foundation/FNClassRegistry.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthuiservices/_HTUIWidgetViewController.h"
#include "notificationcenter/HTWidgetViewController.h"
#include "notificationcenter/_HTBrokenWidgetView.h"
#include "notificationcenter/_HTWidgetViewControllerInProcess.h"
#include "notificationcenter/_HTWidgetViewControllerOutOfProcess.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Two compiled-in widgets a bundle may name, and a class that makes no view controller.
class HTTestClockWidget : public _HTUIWidgetViewController {};
// The constructor sets the preferred size, so the height of 120 exists as soon as the widget is
// made. The hosting test expects that number back, which also tells this widget from the clock
// one, as that sets no size.
class HTTestWeatherWidget : public _HTUIWidgetViewController {
public:
    HTTestWeatherWidget() { setPreferredViewSize({320, 120}); }
};
// The description is overridden because the text of error 2 ends with it, so the test can compare
// the whole message.
class HTTestNotAViewController : public FNObject {
public:
    std::string description() const override { return "<HTTestNotAViewController>"; }
};

// Writes down the heights it hears.
class WidgetHeightDelegate : public FNObject, public HTWidgetViewControllerDelegate {
public:
    // Heights in the order heard. A -1 stands for the completion being run, which keeps both kinds
    // of call in one ordered list.
    std::vector<float> heights;
    std::function<void()> widgetDidUpdatePreferredHeightCompletion(const std::shared_ptr<HTWidgetViewController>&, float height,
                                                                    std::function<void()>) override
    {
        heights.push_back(height);
        // The returned block holds a plain pointer to the delegate, so the delegate must live
        // until the block has run. The hosting test keeps it in a local across runUntilIdle().
        return [this] { heights.push_back(-1); };
    }
};

// Being under this directory is what makes a bundle count as in-process here; a path under
// /Applications gets the out-of-process controller.
constexpr const char* kWidgetDirectory = "/System/Library/HearthUIServices/Widgets";

class HTWidgetViewControllerTest : public HTShellTestCase {
protected:
    // Bundles and local requests refer to classes by string, so each name must be registered
    // before a widget is asked for. "NoSuchClass" is left out on purpose of the error 1 case.
    void SetUp() override
    {
        FNClassRegistry::registerClass("HTTestClockWidget", [] { return std::make_shared<HTTestClockWidget>(); });
        FNClassRegistry::registerClass("HTTestWeatherWidget", [] { return std::make_shared<HTTestWeatherWidget>(); });
        FNClassRegistry::registerClass("HTTestNotAViewController", [] { return std::make_shared<HTTestNotAViewController>(); });
        HTFSetLogEnabledForTesting(true);
    }
    void TearDown() override
    {
        HTFSetLogEnabledForTesting(false);
        // The contrast test sets this key in the global domain and does not remove it itself, so
        // it is cleared here for whichever test runs next.
        FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityEnhanceBackgroundContrastKey);
    }
    // A widget bundle in the in-process directory, naming the classes under its keys.
    std::string writeBundle(const std::string& name, const FNValue& classes)
    {
        // The name "Weather" gives /System/Library/HearthUIServices/Widgets/Weather.bundle. The
        // same string is returned, since the log messages are expected to quote it exactly.
        const std::string path = std::string(kWidgetDirectory) + "/" + name + ".bundle";
        writePlist(path + "/Info.plist", FNValue::dictionary({{HTUIWidgetViewControllersKey, classes},
                                                              {"AppBundleID", FNValue(std::string("com.varnel.weather"))}}));
        return path;
    }
    // Returns the failure, or nullopt on success, and hands the controller out through made when
    // the caller passes one. The handler writes to locals by reference, so it has to run before
    // this function returns; the check on called fails the test if it has not.
    static std::optional<FNError> requestError(const std::optional<std::string>& className, std::shared_ptr<PWViewController>* made = nullptr)
    {
        std::optional<FNError> error;
        bool called = false;
        HTWidgetViewController::_requestLocalViewControllerOfClassContextHandler(
            className, nullptr, [&](const std::shared_ptr<PWViewController>& controller, const std::optional<FNError>& failure) {
                called = true;
                error = failure;
                if (made)
                    *made = controller;
            });
        EXPECT_TRUE(called);
        return error;
    }
};

} // namespace

// Without a bundle path, or with one that is not an in-process bundle, a widget is hosted out of
// process; a listed bundle embeds the last class its dictionary names, takes its application
// from the bundle, and answers the widget's height at once and to the delegate afterwards.
TEST_F(HTWidgetViewControllerTest, HostingFollowsTheBundle)
{
    // Key order and written order agree here, so the weather widget is the last entry either way.
    // Expecting it below shows that the clock entry did not win.
    const std::string bundle =
        writeBundle("Weather", FNValue::dictionary({{"a-first", FNValue(std::string("HTTestClockWidget"))},
                                                    {"b-last", FNValue(std::string("HTTestWeatherWidget"))}}));
    boot();
    EXPECT_NE(std::dynamic_pointer_cast<_HTWidgetViewControllerOutOfProcess>(
                  HTWidgetViewController::widgetViewControllerWithIdentifierBundlePath("com.example.widget", std::nullopt)),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<_HTWidgetViewControllerOutOfProcess>(
                  HTWidgetViewController::widgetViewControllerWithIdentifierBundlePath("com.example.widget", "/Applications/Other.bundle")),
              nullptr);

    auto widget = std::dynamic_pointer_cast<_HTWidgetViewControllerInProcess>(
        HTWidgetViewController::widgetViewControllerWithIdentifierBundlePath("com.varnel.weather.widget", bundle));
    // The lines below dereference the widget, so a null one has to end the test here and not
    // merely be recorded.
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<HTTestWeatherWidget>(widget->widgetViewController()), nullptr);
    // The embedded widget gets the identifier passed to the factory, ending in ".widget", while
    // appBundleID() comes from the plist's AppBundleID and lacks that ending.
    EXPECT_EQ(widget->widgetViewController()->widgetIdentifier(), "com.varnel.weather.widget");
    EXPECT_EQ(widget->widgetViewController()->parentViewController(), widget);
    EXPECT_EQ(widget->appBundleID(), "com.varnel.weather");
    EXPECT_TRUE(widget->isInternal());
    widget->view()->setFrame(FNRect::make(0, 0, 320, 120));
    EXPECT_EQ(widget->widgetViewController()->view()->superview(), widget->view());

    auto delegate = std::make_shared<WidgetHeightDelegate>();
    widget->setDelegate(delegate);
    // Starts at a height no widget here gives, so reading 120 right after the request proves the
    // handler ran before the request returned.
    float answered = -1;
    widget->requestPreferredViewHeightWithHandler([&](float height, const std::optional<FNError>& error) {
        answered = height;
        EXPECT_FALSE(error.has_value());
    });
    EXPECT_EQ(answered, 120);
    // The delegate must still have heard nothing at this point; its call arrives once the run loop
    // has turned.
    EXPECT_TRUE(delegate->heights.empty());
    runUntilIdle();
    // First the height, then the -1 written by the block the delegate returned: the caller must
    // run that block, once, after the height was delivered.
    EXPECT_EQ(delegate->heights, (std::vector<float>{120, -1}));
}

// A bundle naming no widget class, or one that is not a widget, leaves the controller empty and 0
// high, with the reason logged.
TEST_F(HTWidgetViewControllerTest, BundleWithoutAWidgetLeavesItEmpty)
{
    // This class is registered, so its name can be resolved; the bundle fails because the class
    // does not descend from _HTUIWidgetViewController.
    const std::string bundle = writeBundle("Broken", FNValue::dictionary({{"only", FNValue(std::string("HTTestNotAViewController"))}}));
    boot();
    HTFSetLogEnabledForTesting(true);
    // Cleared after boot() so that the messages found below come from making the widget.
    log_.clear();
    auto widget = std::dynamic_pointer_cast<_HTWidgetViewControllerInProcess>(
        HTWidgetViewController::widgetViewControllerWithIdentifierBundlePath("com.example.broken", bundle));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->widgetViewController(), nullptr);
    EXPECT_TRUE(log_.contains("No class descending from '_HTUIWidgetViewController' found in " + bundle));
    EXPECT_TRUE(log_.contains("Unloading bundle " + bundle + " with identifier 'com.example.broken' because no widget was created."));
    // With -1 as the start, a 0 means the handler was called with 0 and not that it was skipped.
    float answered = -1;
    widget->requestPreferredViewHeightWithHandler([&](float height, const std::optional<FNError>&) { answered = height; });
    EXPECT_EQ(answered, 0);
}

// Local view controllers by class name: none or an unknown name is error 1, a class that makes
// no view controller error 2 with its description; the base reports error 3 for heights and
// answers every other request with "not done".
TEST_F(HTWidgetViewControllerTest, LocalRequestsAndBaseAnswers)
{
    // A missing name and an unregistered one must be indistinguishable to the caller: same domain,
    // code and text.
    for (const auto& name : {std::optional<std::string>(), std::optional<std::string>("NoSuchClass")}) {
        const auto error = requestError(name);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->domain, HTWidgetErrorDomain);
        EXPECT_EQ(error->code, 1);
        EXPECT_EQ(error->description, "No requested class");
    }
    const auto wrong = requestError("HTTestNotAViewController");
    ASSERT_TRUE(wrong.has_value());
    EXPECT_EQ(wrong->code, 2);
    EXPECT_EQ(wrong->description, "Requested class is not a kind of PWViewController: <HTTestNotAViewController>");
    std::shared_ptr<PWViewController> made;
    EXPECT_FALSE(requestError("HTTestClockWidget", &made).has_value());
    EXPECT_NE(std::dynamic_pointer_cast<HTTestClockWidget>(made), nullptr);

    // Made directly, not through the factory, so that the base class's own answers are seen and
    // not a subclass's.
    auto base = std::make_shared<HTWidgetViewController>("com.example.plain", std::nullopt);
    EXPECT_FALSE(base->isInternal());
    EXPECT_TRUE(base->hasContent());
    std::optional<FNError> heightError;
    base->requestPreferredViewHeightWithHandler([&](float height, const std::optional<FNError>& error) {
        EXPECT_EQ(height, 0);
        heightError = error;
    });
    ASSERT_TRUE(heightError.has_value());
    EXPECT_EQ(heightError->code, 3);
    EXPECT_EQ(heightError->description, "Missing implementation of method '-[HTWidgetViewController requestPreferredViewHeightWithHandler:]'");
    std::vector<bool> answers;
    const auto note = [&](bool done) { answers.push_back(done); };
    base->connectRemoteViewControllerWithCompletionHandler(note);
    base->captureSnapshotWithCompletionHandler(note);
    base->insertSnapshotWithCompletionHandler(note);
    base->beginAppearanceTransitionAnimatedCompletion(true, false, note);
    // A null handler must be accepted. It adds nothing to the list, so five calls leave four
    // answers.
    base->connectRemoteViewControllerWithCompletionHandler(nullptr);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false}));
    base->performUpdateWithCompletionHandler([](int result, bool implements) {
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(implements);
    });
    EXPECT_EQ(HTStringFromWidgetRequestState(HTWidgetRequestStateInsertingSnapshot), "HTWidgetRequestStateInsertingSnapshot");
}

// The broken-widget line is centred on whole pixels, vibrant grey at full quality and opaque white
// once the user asks for more contrast.
TEST_F(HTWidgetViewControllerTest, BrokenWidgetViewFollowsTheContrast)
{
    boot();
    auto broken = _HTBrokenWidgetView::make(FNRect::make(0, 0, 320, 110));
    broken->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.25, 0.3, 0.4, 1));
    broken->layoutBelowIfNeeded();
    const auto& label = broken->label();
    EXPECT_EQ(label->text().value_or(""), "Unable to Load");
    // The centre of 320 by 110 is 160, 55. Moving the label onto whole pixels can shift its centre
    // slightly, hence the tolerance of half a point.
    EXPECT_NEAR(label->frame().midX(), 160, 0.5);
    EXPECT_NEAR(label->frame().midY(), 55, 0.5);
    EXPECT_EQ(label->layer()->compositingFilter(), kLYFilterColorDodgeBlendMode);
    EXPECT_FALSE(label->isOpaque());
    EXPECT_TRUE(label->textColor()->isEqual(PWColor::colorWithWhiteAlpha(163.0 / 255.0, 1).get()));
    HTRenderViewToTestImage(broken, "broken-widget-vibrant", 2);

    // The setting is stored before the notification goes out, so whoever reads it on hearing of
    // the change finds the new value.
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityEnhanceBackgroundContrastKey);
    FNNotificationCenter::defaultCenter()->postNotificationName(PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification);
    runUntilIdle();
    EXPECT_EQ(label->layer()->compositingFilter(), "");
    EXPECT_TRUE(label->isOpaque());
    EXPECT_TRUE(label->textColor()->isEqual(PWColor::colorWithWhiteAlpha(1, 1).get()));
    HTRenderViewToTestImage(broken, "broken-widget-contrast", 2);
}
