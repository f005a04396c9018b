#include "SHStagehandTestSupport.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTemporaryDevice.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHSimulatedClientPicture.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "stagehand/SHSceneSnapshotView.h"
#include "stagehand/SHWindowContextManager.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

using Lines = std::vector<std::string>;

namespace {

// Counts the tracking changes of a window-context manager.
class SHTrackingCounter : public SHWindowContextManagerObserver {
public:
    void windowContextManagerWillStartTrackingContexts(SHWindowContextManager& manager) override
    {
        log.push_back(FNFormat("start %d", static_cast<int>(manager.contexts().size())));
    }
    void windowContextManagerDidStopTrackingContexts(SHWindowContextManager&) override { log.push_back("stop"); }
    Lines log;
};

class SHSceneHostingTest : public SHStagehandTest {
protected:
    // The notes client's scene at the frame, turned as given, once it committed its creation.
    std::shared_ptr<SHScene> notesSceneAt(const FNRect& frame, int orientation)
    {
        auto client = launch("com.example.notes");
        settings_ = std::make_shared<SHSceneSettings>();
        settings_->setFrame(frame);
        settings_->setInterfaceOrientation(orientation);
        auto scene = scenes_->createSceneWithIdentifierDisplayClientProcessSettings("notes", nullptr, client, settings_);
        runUntilIdle();
        return scene;
    }
    // The client hides its bar; the host's next update has it drawn so.
    bool hideClientsBar(const std::shared_ptr<SHScene>& scene)
    {
        auto hidden = scene->clientSettings()->copy();
        hidden->setStatusBarHidden(true);
        if (!scenes_->simulateClientSettingsUpdateForSceneTransitionContext(scene, hidden, nullptr))
            return false;
        scenes_->updateSceneWithSettingsTransitionContextCompletion(scene, settings_->copy(), nullptr);
        runUntilIdle();
        return true;
    }
    // A clientless scene of 40 x 60 points showing one layer of the frame.
    std::shared_ptr<SHScene> sceneShowingLayer(const std::string& identifier, std::shared_ptr<TZBitmap> layer,
                                               const FNRect& layerFrame)
    {
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setFrame(FNRect::make(0, 0, 40, 60));
        auto scene = scenes_->createSceneWithIdentifier(identifier, settings);
        scene->layerManager()->simulateContentsForContextID(1, layerFrame, std::move(layer));
        return scene;
    }
    static std::shared_ptr<TZBitmap> filledBitmap(std::size_t width, std::size_t height, std::uint32_t rgba)
    {
        auto bitmap = TZBitmap::create(width, height);
        bitmap->fillRect(FNRect::make(0, 0, double(width), double(height)), rgba);
        return bitmap;
    }
    static std::shared_ptr<PWWindow> windowOnScreen(const FNRect& frame)
    {
        auto window = std::make_shared<PWWindow>();
        window->setFrame(frame);
        window->makeKeyAndVisible();
        return window;
    }
    std::shared_ptr<SHSceneSettings> settings_;
};

} // namespace

// A client orders in its first window once it committed the creation; a clientless scene never
// does. Observers hear only the first context in (before it counts) and the last one out.
TEST_F(SHSceneHostingTest, ClientsOrderInAWindowAfterTheirFirstCommit)
{
    auto client = launch("com.example.notes");
    auto drawn = scenes_->createSceneWithIdentifierDisplayClientProcessSettings("notes", nullptr, client, nullptr);
    auto shell = scenes_->createSceneWithIdentifier("shell", nullptr);
    auto counter = std::make_shared<SHTrackingCounter>();
    drawn->contextManager()->addObserver(counter);
    EXPECT_TRUE(drawn->isWaitingForResponse());
    runUntilIdle();
    EXPECT_FALSE(drawn->isWaitingForResponse());
    // Its picture's window and its status bar's.
    EXPECT_EQ(drawn->contextManager()->contexts().size(), 2u);
    EXPECT_FALSE(shell->contextManager()->hasContexts());

    const auto first = drawn->contextManager()->contexts();
    drawn->contextManager()->orderInContext(77);
    drawn->contextManager()->orderInContext(77);
    for (std::uint32_t context : first)
        drawn->contextManager()->orderOutContext(context);
    drawn->contextManager()->orderOutContext(77);
    drawn->contextManager()->orderOutContext(77);
    EXPECT_EQ(counter->log, (Lines{"start 0", "stop"}));
}

// A simulated client draws its picture the way its interface is turned: the frame is in the
// display's fixed space, so a landscape client's picture is as tall as the frame is wide. A turn
// alone draws it again.
TEST_F(SHSceneHostingTest, LandscapeClientsDrawTurned)
{
    auto scene = notesSceneAt(FNRect::make(0, 0, 100, 30), 3);
    const auto& settings = settings_;
    ASSERT_EQ(scene->layerManager()->layers().size(), 2u);
    const auto picture = [&] { return scene->layerManager()->layers().front()->contents(); };
    ASSERT_TRUE(picture());
    EXPECT_EQ(picture()->width(), 30u);
    EXPECT_EQ(picture()->height(), 100u);
    EXPECT_EQ(scene->layerManager()->layers().front()->frame(), FNRect::make(0, 0, 100, 30));
    // Its bar is turned with it: drawn over the whole window the way its interface stands.
    const auto bar = scene->layerManager()->layers().back();
    ASSERT_TRUE(bar->contents());
    EXPECT_EQ(bar->contents()->width(), 30u);
    EXPECT_EQ(bar->contents()->height(), 100u);
    EXPECT_EQ(bar->frame(), FNRect::make(0, 0, 100, 30));

    auto upright = settings->copy();
    upright->setInterfaceOrientation(1);
    scenes_->updateSceneWithSettingsTransitionContextCompletion(scene, upright, nullptr);
    runUntilIdle();
    ASSERT_TRUE(picture());
    EXPECT_EQ(picture()->width(), 100u);
    EXPECT_EQ(picture()->height(), 30u);
}

// A client's bar is drawn when it is first looked at, which may be by a snapshot captured on a
// queue of its own: the snapshot shows the bar, and the bar shown afterwards is that same drawing.
TEST_F(SHSceneHostingTest, ABarFirstLookedAtByASnapshotOnAQueueIsTheBarShown)
{
    auto scene = notesSceneAt(FNRect::make(0, 0, 320, 480), 1);
    PWStatusBarData data{};
    data.itemIsEnabled[0] = true;
    std::snprintf(data.timeString, sizeof data.timeString, "%s", "9:41");
    PWStatusBarServer::postStatusBarDataWithActions(data, 0);
    runUntilIdle();
    ASSERT_EQ(scene->layerManager()->layers().size(), 2u);
    const auto bar = scene->layerManager()->layers().back();
    ASSERT_TRUE(bar->hasContents());

    auto context = std::make_shared<SHSceneSnapshotContext>(scene->identifier(), settings_->copy());
    context->setFrame(FNRect::make(0, 0, 320, 480));
    context->setScale(1);
    auto withBar = scene->createSnapshotWithContext(context);
    context->setLayersToExclude({bar});
    auto withoutBar = scene->createSnapshotWithContext(context);
    ASSERT_TRUE(withBar && withoutBar);
    FNQueue::serial("capture")->sync([&] { EXPECT_TRUE(withBar->capture() && withoutBar->capture()); });
    // The time's digits in the middle of the band.
    std::size_t differing = 0;
    for (std::size_t y = 0; y < std::size_t(PWStatusBar::kHeight); ++y)
        for (std::size_t x = 120; x < 200; ++x)
            differing += withBar->surface()->pixelAt(x, y) != withoutBar->surface()->pixelAt(x, y);
    EXPECT_GT(differing, 0u);
    const auto drawn = bar->contents();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(bar->contents(), drawn);
}

// An application's client draws its own status bar: a window of its own over its picture, told
// in its client settings, drawn from the bar server's record in the client's style, drawn again at
// each post, and empty while the client hides its bar.
TEST_F(SHSceneHostingTest, ApplicationsDrawTheirOwnStatusBar)
{
    auto scene = notesSceneAt(FNRect::make(0, 0, 320, 480), 1);
    ASSERT_TRUE(scene->clientSettings());
    const std::uint32_t barContext = scene->clientSettings()->statusBarContextIdentifier();
    ASSERT_NE(barContext, 0u);
    EXPECT_EQ(scene->contextManager()->contexts().size(), 2u);
    ASSERT_EQ(scene->layerManager()->layers().size(), 2u);
    auto bar = scene->layerManager()->layers().back();
    EXPECT_EQ(bar->contextID(), barContext);
    EXPECT_EQ(bar->frame(), FNRect::make(0, 0, 320, PWStatusBar::kHeight));

    // Where the time stands: the pixels of the bar's middle that are not clear.
    const auto timeInk = [&] {
        const auto& pixels = bar->contents();
        std::size_t ink = 0;
        if (!pixels)
            return ink;
        for (std::size_t y = 0; y < pixels->height(); ++y)
            for (std::size_t x = pixels->width() / 3; x < 2 * pixels->width() / 3; ++x)
                ink += (pixels->pixelAt(x, y) & 0xff) != 0;
        return ink;
    };
    PWStatusBarData data{};
    data.itemIsEnabled[0] = true;
    std::snprintf(data.timeString, sizeof data.timeString, "%s", "9:41");
    PWStatusBarServer::postStatusBarDataWithActions(data, 0);
    const auto morning = bar->contents();
    ASSERT_TRUE(morning);
    EXPECT_GT(timeInk(), 0u);
    std::snprintf(data.timeString, sizeof data.timeString, "%s", "21:07");
    PWStatusBarServer::postStatusBarDataWithActions(data, 0);
    EXPECT_NE(bar->contents(), morning);

    // Hiding its bar leaves the window empty; a commit alone draws nothing new.
    ASSERT_TRUE(hideClientsBar(scene));
    EXPECT_FALSE(bar->contents());
    EXPECT_EQ(scene->clientSettings()->statusBarContextIdentifier(), barContext);

    // A scene without a client draws no bar.
    auto shell = scenes_->createSceneWithIdentifier("shell", nullptr);
    runUntilIdle();
    EXPECT_FALSE(shell->clientSettings() && shell->clientSettings()->statusBarContextIdentifier());
}

// A finger over the scene reaches its client's bar where the bar stands in the client's turned
// interface: a tap on it brings the content to the top; a finger elsewhere, one that strays, a
// second finger, or a bar the client hides takes none.
TEST_F(SHSceneHostingTest, TheClientsBarTakesTapsWhereItsInterfaceStands)
{
    using Phase = SHScene::TouchPhase;
    const FNSize size{320, 480};
    struct Case {
        int orientation;
        FNPoint inInterface;
        bool tap;
    };
    const Case cases[] = {{1, {100, 10}, true}, {1, {100, 60}, false}, {3, {240, 10}, true},
                          {3, {10, 160}, false}, {4, {240, 10}, true},  {2, {160, 10}, true}};
    auto scene = notesSceneAt(FNRect::make(0, 0, size.width, size.height), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.orientation << " " << c.inInterface.x << "," << c.inInterface.y);
        auto turned = settings_->copy();
        turned->setInterfaceOrientation(c.orientation);
        scenes_->updateSceneWithSettingsTransitionContextCompletion(scene, turned, nullptr);
        runUntilIdle();
        const std::size_t before = scene->clientScrollsToTop();
        const FNPoint at = PWWindowConvertPointFromOrientationToOrientation(c.inInterface, c.orientation, 1, size);
        int finger = 0;
        scene->sendTouchToClient(Phase::Began, &finger, at);
        scene->sendTouchToClient(Phase::Ended, &finger, at);
        EXPECT_EQ(scene->clientScrollsToTop() - before, c.tap ? 1u : 0u);
    }
    scenes_->updateSceneWithSettingsTransitionContextCompletion(scene, settings_->copy(), nullptr);
    runUntilIdle();

    const std::size_t taps = scene->clientScrollsToTop();
    int first = 0, second = 0;
    scene->sendTouchToClient(Phase::Began, &first, {100, 10});
    scene->sendTouchToClient(Phase::Moved, &first, {130, 10});
    scene->sendTouchToClient(Phase::Ended, &first, {130, 10});
    scene->sendTouchToClient(Phase::Began, &first, {100, 10});
    scene->sendTouchToClient(Phase::Began, &second, {200, 10});
    scene->sendTouchToClient(Phase::Ended, &first, {100, 10});
    scene->sendTouchToClient(Phase::Ended, &second, {200, 10});
    scene->sendTouchToClient(Phase::Began, &first, {100, 10});
    scene->sendTouchToClient(Phase::Cancelled, &first, {100, 10});
    scene->sendTouchToClient(Phase::Ended, &first, {100, 10});
    EXPECT_EQ(scene->clientScrollsToTop(), taps);

    ASSERT_TRUE(hideClientsBar(scene));
    scene->sendTouchToClient(Phase::Began, &first, {100, 10});
    scene->sendTouchToClient(Phase::Ended, &first, {100, 10});
    EXPECT_EQ(scene->clientScrollsToTop(), taps);
}

// The bar of a scene that is gone serves the next client's scene: it shows there what a new bar
// shows (the record posted since, the new client's style) and takes that scene's taps, not the old's.
TEST_F(SHSceneHostingTest, ABarKeptFromAGoneSceneShowsAndTakesWhatANewBarWould)
{
    const auto post = [](const char* time) {
        PWStatusBarData data{};
        data.itemIsEnabled[0] = true;
        data.itemIsEnabled[8] = true;
        data.batteryCapacity = 50;
        std::snprintf(data.timeString, sizeof data.timeString, "%s", time);
        PWStatusBarServer::postStatusBarDataWithActions(data, 0);
    };
    const FNRect frame = FNRect::make(0, 0, 320, 480);
    const auto sceneNamed = [&](const std::string& identifier, int style) {
        settings_ = std::make_shared<SHSceneSettings>();
        settings_->setFrame(frame);
        settings_->setInterfaceOrientation(1);
        auto scene = scenes_->createSceneWithIdentifierDisplayClientProcessSettings(identifier, nullptr,
                                                                                    launch("com.example.notes"), settings_);
        runUntilIdle();
        if (style) {
            auto styled = scene->clientSettings()->copy();
            styled->setStatusBarStyle(style);
            EXPECT_TRUE(scenes_->simulateClientSettingsUpdateForSceneTransitionContext(scene, styled, nullptr));
            scenes_->updateSceneWithSettingsTransitionContextCompletion(scene, settings_->copy(), nullptr);
            runUntilIdle();
        }
        return scene;
    };
    const auto barPixels = [](const std::shared_ptr<SHScene>& scene) {
        std::vector<std::uint32_t> pixels;
        const auto& layers = scene->layerManager()->layers();
        const auto bitmap = layers.size() == 2 ? layers.back()->contents() : nullptr;
        for (std::size_t y = 0; bitmap && y < bitmap->height(); ++y)
            for (std::size_t x = 0; x < bitmap->width(); ++x)
                pixels.push_back(bitmap->pixelAt(x, y));
        return pixels;
    };

    post("9:41");
    auto gone = sceneNamed("gone", 0);
    const auto morning = barPixels(gone);
    ASSERT_FALSE(morning.empty());
    scenes_->destroyScene(gone);
    post("21:07");
    auto next = sceneNamed("next", 1);
    // No bar is kept now: this one is new.
    auto fresh = sceneNamed("fresh", 1);
    const auto evening = barPixels(fresh);
    ASSERT_FALSE(evening.empty());
    EXPECT_NE(evening, morning);
    EXPECT_EQ(barPixels(next), evening);

    using Phase = SHScene::TouchPhase;
    int finger = 0;
    const std::size_t goneTaps = gone->clientScrollsToTop();
    next->sendTouchToClient(Phase::Began, &finger, {100, 10});
    next->sendTouchToClient(Phase::Ended, &finger, {100, 10});
    EXPECT_EQ(next->clientScrollsToTop(), 1u);
    EXPECT_EQ(gone->clientScrollsToTop(), goneTaps);

    // Posts reach the bar taken again, as any client's.
    post("21:08");
    EXPECT_EQ(barPixels(next), barPixels(fresh));
    EXPECT_NE(barPixels(next), evening);
}

// A simulated client keeps the picture it drew while nothing it is drawn from changed, and draws a
// new one for another size or scale, a new name, or a new icon written over the old icon's file.
TEST_F(SHSceneHostingTest, ClientPicturesFollowWhatTheyAreDrawnFrom)
{
    FNTemporaryDevice device;
    SHApplicationLibrary::resetSharedInstanceForTesting();
    const std::string id = "com.example.tint";
    const auto install = [&](const char* name, GXColor icon) {
        GXContext context(FNSize{8, 8}, 1, true);
        context.fill(icon);
        std::filesystem::create_directories(device.host("/Applications/Tint.app"));
        ASSERT_TRUE(context.image()->writePNGToFile("/Applications/Tint.app/Icon.png"));
        SHApplicationLibrary::sharedInstance()->installApplicationBundle(
            "Tint", FNValue::dictionary({{"FCBundleIdentifier", id},
                                         {"FCBundleDisplayName", name},
                                         {"FCBundleIconFiles", FNValue::array({"Icon.png"})}}));
    };
    const auto picture = [&](FNSize size, double scale) { return SHSimulatedClientPictureForApplication(id, size, scale); };
    const auto samePixels = [](const TZBitmap& a, const TZBitmap& b) {
        return a.width() == b.width() && a.height() == b.height() && std::memcmp(a.data(), b.data(), a.byteCount()) == 0;
    };

    install("Tint", {1, 0, 0, 1});
    const auto first = picture({60, 40}, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelAt(0, 0), 0xff0000ffu);
    EXPECT_EQ(picture({60, 40}, 1), first);
    const struct {
        FNSize size;
        double scale;
        std::size_t width, height;
    } sizes[] = {{{40, 60}, 1, 40, 60}, {{60, 40}, 2, 120, 80}};
    for (const auto& each : sizes) {
        const auto other = picture(each.size, each.scale);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->width(), each.width);
        EXPECT_EQ(other->height(), each.height);
    }

    install("Tinted", {1, 0, 0, 1});
    const auto renamed = picture({60, 40}, 1);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->pixelAt(0, 0), 0xff0000ffu);
    EXPECT_FALSE(samePixels(*renamed, *first));

    install("Tinted", {0, 0, 1, 1});
    const auto repainted = picture({60, 40}, 1);
    ASSERT_TRUE(repainted);
    EXPECT_EQ(repainted->pixelAt(0, 0), 0x0000ffffu);
    SHApplicationLibrary::resetSharedInstanceForTesting();
}

// The highest priority hosts, the latest among equals; each change of host is recorded once.
TEST_F(SHSceneHostingTest, HighestPriorityRequesterHosts)
{
    SHSceneContextHostManager manager;
    // The owner hears each change of host once, after it is made.
    Lines heard;
    manager.setHostingDidChangeHandler([&] { heard.push_back(manager.hostingRequester().value_or("none")); });
    const struct {
        const char* requester;
        int priority; // below 0: disable
        const char* host;
    } steps[] = {
        {"layout", 2, "layout"}, {"appView", 3, "appView"},   {"switcher", 3, "switcher"},  {"animation", 0, "switcher"},
        {"switcher", -1, "appView"}, {"layout", 5, "layout"}, {"unknown", -1, "layout"},   {"layout", -1, "appView"},
        {"appView", -1, "animation"}, {"animation", -1, "none"},
    };
    for (const auto& step : steps) {
        if (step.priority < 0)
            manager.disableHostingForRequester(step.requester);
        else
            manager.enableHostingForRequesterPriority(step.requester, step.priority);
        EXPECT_EQ(manager.hostingRequester().value_or("none"), step.host) << step.requester;
    }
    EXPECT_EQ(manager.recordForTesting(), (Lines{"host layout", "host appView", "host switcher", "host appView", "host layout",
                                                 "host appView", "host animation", "host none"}));
    EXPECT_EQ(heard, (Lines{"layout", "appView", "switcher", "appView", "layout", "appView", "animation", "none"}));
}

// A requester whose view is hidden, or in no window, is passed over while another's view is on
// screen: a card over a hidden app view shows the scene, not black. What is on screen is looked
// at again when a host view is drawn or leaves a window.
TEST_F(SHSceneHostingTest, RequestersOffScreenArePassedOver)
{
    auto scene = sceneShowingLayer("hosted", filledBitmap(40, 60, 0xff0000ff), FNRect::make(0, 0, 40, 60));
    const auto manager = scene->contextHostManager();

    auto window = windowOnScreen(FNRect::make(0, 0, 100, 60));
    auto layoutContainer = std::make_shared<PWView>(FNRect::make(0, 0, 40, 60));
    window->addSubview(layoutContainer);
    manager->enableHostingForRequesterPriority("layout", 2);
    auto layoutView = manager->hostViewForRequester("layout");
    layoutContainer->addSubview(layoutView);
    manager->enableHostingForRequesterPriority("card", 1);
    auto cardView = manager->hostViewForRequester("card");
    cardView->setFrame(FNRect::make(50, 0, 40, 60));
    manager->enableHostingForRequesterPriority("elsewhere", 3);
    manager->hostViewForRequester("elsewhere"); // in no window
    manager->enableHostingForRequesterPriority("hiddenSelf", 4);
    manager->hostViewForRequester("hiddenSelf")->setHidden(true);
    window->addSubview(manager->hostViewForRequester("hiddenSelf"));

    const auto shows = [](const std::shared_ptr<PWView>& view) { return view->layer()->contents() != nullptr; };
    const auto drawn = [&] { return PWViewRenderImage(window, 1); };
    EXPECT_EQ(manager->hostingRequester(), "layout");

    // The layout's view hides under the card as the card comes in.
    layoutContainer->setHidden(true);
    window->addSubview(cardView);
    EXPECT_EQ(manager->hostingRequester(), "card");
    auto picture = drawn();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(shows(cardView));
    EXPECT_FALSE(shows(layoutView));
    EXPECT_EQ(picture->pixelAt(60, 30), (GXColor{1, 0, 0, 1})) << "the card shows the scene";

    layoutContainer->setHidden(false);
    drawn();
    EXPECT_TRUE(shows(layoutView));
    EXPECT_FALSE(shows(cardView));

    // Leaving the window is heard without a drawing.
    layoutView->removeFromSuperview();
    EXPECT_TRUE(shows(cardView));

    // With no view on screen the highest priority hosts.
    cardView->removeFromSuperview();
    EXPECT_EQ(manager->hostingRequester(), "hiddenSelf");
    EXPECT_EQ(manager->recordForTesting(),
              (Lines{"host layout", "host card", "host layout", "host card", "host hiddenSelf"}));
}

// A scene's picture taken over black is known to be opaque, even where its layers let through
// (the renderer then paints nothing it hides); one taken with a clear context is not, and a
// context changed after the picture was taken changes nothing of what the picture is.
TEST_F(SHSceneHostingTest, ScenePicturesOverBlackAreKnownOpaque)
{
    // A layer half the width of the scene, half see-through.
    auto scene = sceneShowingLayer("hosted", filledBitmap(20, 60, 0x80000080), FNRect::make(0, 0, 20, 60));
    const auto manager = scene->contextHostManager();

    auto window = windowOnScreen(FNRect::make(0, 0, 40, 60));
    manager->enableHostingForRequesterPriority("layout", 1);
    auto hostView = manager->hostViewForRequester("layout");
    window->addSubview(hostView);
    const auto& hosted = hostView->layer()->contents();
    ASSERT_TRUE(hosted);
    EXPECT_TRUE(hosted->isOpaque());
    EXPECT_EQ(hosted->pixelAt(70, 60), (GXColor{0, 0, 0, 1})) << "where no layer lies, black";

    auto context = manager->snapshotContextForRequester(std::nullopt);
    ASSERT_TRUE(context && context->isOpaque());
    auto overBlack = scene->createSnapshotWithContext(context);
    context->setOpaque(false);
    auto clear = scene->createSnapshotWithContext(context);
    ASSERT_TRUE(overBlack && clear);
    EXPECT_FALSE(overBlack->isOpaque()) << "not captured yet";
    ASSERT_TRUE(overBlack->capture() && clear->capture());
    EXPECT_FALSE(overBlack->isOpaque()) << "the context was clear when the pixels were put together";
    EXPECT_FALSE(clear->isOpaque());
    EXPECT_EQ(clear->surface()->pixelAt(70, 60), 0x00000000u);
    context->setOpaque(true);
    auto again = scene->createSnapshotWithContext(context);
    ASSERT_TRUE(again && again->capture());
    EXPECT_TRUE(again->isOpaque());
    context->setOpaque(false);
    EXPECT_TRUE(again->isOpaque());
    EXPECT_EQ(again->surface()->pixelAt(70, 60), 0x000000ffu);
}

// A scene's picture over black holds the bytes of a black fill with its layer drawn over, whether
// the layer covers the scene with see-through pixels or leaves part of it to the fill.
TEST_F(SHSceneHostingTest, APictureOverBlackHoldsTheFillWithTheLayerDrawnOver)
{
    const std::uint32_t kinds[] = {0x80000080u, 0x00000000u, 0x336699ffu, 0xf0e0d040u};
    const FNRect frames[] = {FNRect::make(0, 0, 40, 60), FNRect::make(5, 10, 20, 30)};
    for (const FNRect& frame : frames) {
        auto layer = TZBitmap::create(std::size_t(frame.width()), std::size_t(frame.height()));
        for (std::size_t y = 0; y < layer->height(); ++y)
            for (std::size_t x = 0; x < layer->width(); ++x)
                layer->setPixel(x, y, kinds[(x / 3 + y) % std::size(kinds)]);
        auto scene = sceneShowingLayer(FNFormat("layer %d", int(frame.minX())), layer, frame);
        auto context = scene->contextHostManager()->snapshotContextForRequester(std::nullopt);
        ASSERT_TRUE(context && context->isOpaque());
        auto snapshot = scene->createSnapshotWithContext(context);
        ASSERT_TRUE(snapshot && snapshot->capture());
        const auto& picture = snapshot->surface();
        const double scale = context->scale();
        auto expected = TZBitmap::create(picture->width(), picture->height());
        expected->fillRect(FNRect::make(0, 0, double(picture->width()), double(picture->height())), 0x000000ff);
        expected->drawBitmapInRect(*layer, FNRect::make(frame.minX() * scale, frame.minY() * scale, frame.width() * scale,
                                                        frame.height() * scale));
        ASSERT_EQ(picture->byteCount(), expected->byteCount());
        EXPECT_EQ(std::memcmp(picture->data(), expected->data(), picture->byteCount()), 0) << frame.minX();
        EXPECT_EQ(picture->pixelAt(0, 0), frame.minX() > 0 ? 0x000000ffu : 0x800000ffu);
    }
}

// A picture let go leaves its storage to the next of its size: a clear picture made on the storage
// of an opaque one shows nothing of it where no layer lies, and an opaque one made on a clear
// one's is black there.
TEST_F(SHSceneHostingTest, APictureOnStorageAnotherLetGoShowsNothingOfIt)
{
    auto covered = sceneShowingLayer("covered", filledBitmap(40, 60, 0xff0000ffu), FNRect::make(0, 0, 40, 60));
    auto half = sceneShowingLayer("half", filledBitmap(20, 60, 0x80000080u), FNRect::make(0, 0, 20, 60));
    const auto pictureOf = [](const std::shared_ptr<SHScene>& scene, bool opaque) {
        auto context = scene->contextHostManager()->snapshotContextForRequester(std::nullopt);
        context->setOpaque(opaque);
        auto snapshot = scene->createSnapshotWithContext(context);
        EXPECT_TRUE(snapshot && snapshot->capture());
        return snapshot ? snapshot->surface() : nullptr;
    };
    // The two latest pictures are held for a swap: two more have it let go of for good.
    int others = 0;
    const auto letGo = [&](std::shared_ptr<TZBitmap>& picture) {
        const std::uint8_t* storage = picture->data();
        for (int more = 0; more < 2; ++more)
            EXPECT_TRUE(pictureOf(sceneShowingLayer(FNFormat("other %d", others++), filledBitmap(4, 4, 0x00ff00ffu),
                                                    FNRect::make(0, 0, 4, 4)),
                                  true));
        picture.reset();
        return storage;
    };

    auto red = pictureOf(covered, true);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->pixelAt(70, 60), 0xff0000ffu);
    const std::uint8_t* redStorage = letGo(red);
    auto clear = pictureOf(half, false);
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->data(), redStorage) << "the storage let go is used again";
    EXPECT_EQ(clear->pixelAt(10, 60), 0x80000080u);
    EXPECT_EQ(clear->pixelAt(70, 60), 0x00000000u);
    EXPECT_EQ(clear->pixelAt(79, 119), 0x00000000u);

    const std::uint8_t* clearStorage = letGo(clear);
    auto overBlack = pictureOf(half, true);
    ASSERT_TRUE(overBlack);
    EXPECT_EQ(overBlack->data(), clearStorage);
    EXPECT_EQ(overBlack->pixelAt(10, 60), 0x800000ffu);
    EXPECT_EQ(overBlack->pixelAt(70, 60), 0x000000ffu);
}

// A picture of a scene shows its layers back to front within the context's frame, over black
// when opaque; excluded layers are left out; a scene that is gone or an empty frame gives none.
TEST_F(SHSceneHostingTest, ScenePicturesShowTheLayersAsDrawn)
{
    auto settings = std::make_shared<SHSceneSettings>();
    settings->setFrame(FNRect::make(0, 0, 40, 60));
    settings->setInterfaceOrientation(3);
    auto scene = scenes_->createSceneWithIdentifier("pictured", settings);
    auto red = TZBitmap::create(40, 60);
    red->fillRect(FNRect::make(0, 0, 40, 60), 0xff0000ff);
    auto blue = TZBitmap::create(40, 10);
    blue->fillRect(FNRect::make(0, 0, 40, 10), 0x0000ffff);
    scene->layerManager()->simulateContentsForContextID(1, FNRect::make(10, 0, 30, 60), red);
    auto bar = scene->layerManager()->simulateContentsForContextID(2, FNRect::make(0, 0, 40, 10), blue);

    auto context = scene->contextHostManager()->snapshotContextForRequester(std::nullopt);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->sceneID(), "pictured");
    EXPECT_EQ(context->frame(), FNRect::make(0, 0, 40, 60));
    EXPECT_EQ(context->settings()->interfaceOrientation(), 3);
    context->setScale(1);
    auto view = scene->contextHostManager()->snapshotViewWithContext(context);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->bounds().size, (FNSize{40, 60}));
    const auto& surface = view->sceneSnapshot()->surface();
    EXPECT_EQ(surface->pixelAt(5, 5), 0x0000ffffu);
    EXPECT_EQ(surface->pixelAt(5, 30), 0x000000ffu);
    EXPECT_EQ(surface->pixelAt(20, 30), 0xff0000ffu);

    context->setLayersToExclude({bar});
    context->setOpaque(false);
    context->setFrame(FNRect::make(0, 0, 20, 20));
    auto cut = scene->createSnapshotWithContext(context);
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->isCaptured());
    EXPECT_FALSE(cut->surface());
    ASSERT_TRUE(cut->capture());
    EXPECT_EQ(cut->surface()->width(), 20u);
    EXPECT_EQ(cut->surface()->pixelAt(5, 5), 0x00000000u);
    EXPECT_EQ(cut->surface()->pixelAt(15, 5), 0xff0000ffu);

    // The picture taken again, while the last is still held, follows new pixels and moved layers.
    auto green = TZBitmap::create(40, 60);
    green->fillRect(FNRect::make(0, 0, 40, 60), 0x00ff00ffu);
    scene->layerManager()->simulateContentsForContextID(1, FNRect::make(10, 0, 30, 60), green);
    auto again = scene->createSnapshotWithContext(context);
    ASSERT_TRUE(again && again->capture());
    EXPECT_EQ(again->surface()->pixelAt(15, 5), 0x00ff00ffu);
    EXPECT_EQ(cut->surface()->pixelAt(15, 5), 0xff0000ffu);
    scene->layerManager()->simulateContentsForContextID(1, FNRect::make(0, 0, 30, 60), green);
    auto moved = scene->createSnapshotWithContext(context);
    ASSERT_TRUE(moved && moved->capture());
    EXPECT_EQ(moved->surface()->pixelAt(5, 5), 0x00ff00ffu);
    EXPECT_EQ(again->surface()->pixelAt(5, 5), 0x00000000u);

    // Captured later on a queue of its own, a picture shows the layers of the moment it was made.
    auto early = scene->createSnapshotWithContext(context);
    scene->layerManager()->simulateContentsForContextID(1, FNRect::make(0, 0, 30, 60), red);
    FNQueue::serial("capture")->sync([&] { EXPECT_TRUE(early->capture()); });
    EXPECT_EQ(early->surface()->pixelAt(5, 5), 0x00ff00ffu);

    context->setFrame(FNRect{});
    EXPECT_FALSE(scene->createSnapshotWithContext(context));
    auto manager = scene->contextHostManager();
    scenes_->destroyScene(scene);
    EXPECT_FALSE(manager->snapshotContextForRequester(std::nullopt));
}

// A picture taken again after only some layers' pixels changed (a status bar band's minute) is
// the very picture a fresh one would be, at a scale that puts layer edges between pixels, with
// translucent and scaled layers; the picture shown before keeps its pixels.
TEST_F(SHSceneHostingTest, APictureRedrawnWhereABandChangedIsThePictureDrawnWhole)
{
    const auto filled = [](std::size_t width, std::size_t height, std::uint32_t rgba, std::uint32_t spot) {
        auto bitmap = TZBitmap::create(width, height);
        bitmap->fillRect(FNRect::make(0, 0, double(width), double(height)), rgba);
        bitmap->fillRect(FNRect::make(1, 1, 3, 2), spot);
        return bitmap;
    };
    const auto sceneWith = [&](const std::string& identifier, const std::shared_ptr<TZBitmap>& band) {
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setFrame(FNRect::make(0, 0, 40, 60));
        auto scene = scenes_->createSceneWithIdentifier(identifier, settings);
        scene->layerManager()->simulateContentsForContextID(1, FNRect::make(0, 2.2, 40, 57.8), filled(17, 23, 0xc08040ffu, 0x204060ffu));
        scene->layerManager()->simulateContentsForContextID(2, FNRect::make(3.3, 20.7, 11.1, 9.9), filled(5, 7, 0x80000080u, 0x00400040u));
        scene->layerManager()->simulateContentsForContextID(3, FNRect::make(0, 0.4, 40, 7.3), band);
        return scene;
    };
    const auto pictureOf = [](const std::shared_ptr<SHScene>& scene) {
        auto context = scene->contextHostManager()->snapshotContextForRequester(std::nullopt);
        context->setScale(2.5);
        auto snapshot = scene->createSnapshotWithContext(context);
        EXPECT_TRUE(snapshot && snapshot->capture());
        return snapshot ? snapshot->surface() : nullptr;
    };
    const auto bytes = [](const std::shared_ptr<TZBitmap>& bitmap) {
        return std::vector<std::uint8_t>(bitmap->data(), bitmap->data() + bitmap->byteCount());
    };

    auto scene = sceneWith("kept", filled(40, 7, 0x10101080u, 0xffffffffu));
    const auto before = pictureOf(scene);
    ASSERT_TRUE(before);
    const auto shownBefore = bytes(before);
    EXPECT_EQ(pictureOf(scene), before);

    auto minute = filled(40, 7, 0x20202090u, 0x000000ffu);
    scene->layerManager()->simulateContentsForContextID(3, FNRect::make(0, 0.4, 40, 7.3), minute);
    const auto after = pictureOf(scene);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(bytes(before), shownBefore);
    EXPECT_NE(bytes(after), shownBefore);

    const auto whole = pictureOf(sceneWith("fresh", minute));
    ASSERT_TRUE(whole);
    EXPECT_EQ(bytes(after), bytes(whole));
}

namespace {

// Records when a scene's layer manager starts and stops tracking layers.
class SHLayerTrackingLog : public SHSceneLayerManagerObserver {
public:
    void sceneLayerManagerWillStartTrackingLayers(SHSceneLayerManager& manager) override
    {
        log.push_back(FNFormat("start %d", static_cast<int>(manager.layers().size())));
    }
    void sceneLayerManagerDidStopTrackingLayers(SHSceneLayerManager& manager) override
    {
        log.push_back(FNFormat("stop %d", static_cast<int>(manager.layers().size())));
    }
    Lines log;
};

} // namespace

// Tracking starts before the first layer joins and stops after the last one leaves; layers in
// between, new pixels and unknown contexts change nothing.
TEST(SHSceneLayerManagerTest, TrackingFollowsTheFirstAndLastLayer)
{
    auto manager = std::make_shared<SHSceneLayerManager>();
    auto observer = std::make_shared<SHLayerTrackingLog>();
    manager->addObserver(observer);
    manager->simulateContentsForContextID(1, FNRect::make(0, 0, 10, 10), nullptr);
    manager->simulateContentsForContextID(2, FNRect::make(0, 0, 10, 10), nullptr);
    manager->simulateContentsForContextID(1, FNRect::make(0, 0, 20, 20), nullptr);
    manager->removeLayerWithContextID(9);
    manager->removeLayerWithContextID(1);
    EXPECT_EQ(observer->log, (Lines{"start 0"}));
    EXPECT_TRUE(manager->isTrackingLayers());
    manager->removeLayerWithContextID(2);
    EXPECT_EQ(observer->log, (Lines{"start 0", "stop 0"}));
    EXPECT_FALSE(manager->isTrackingLayers());
}
