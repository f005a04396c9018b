#include "services/HTMachServicesTestCase.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "compositing/LYLayerHost.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/Hearth.h"
#include "keelson/KLSEventFocusManager.h"
#include "keelson/KLSServerSimulation.h"
#include "stagehand/SHSystemApp.h"
#include "workspace/HTWorkspaceRequests.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLog.h"
#include "services/HTMachServices.h"
#include "services/HTProxyRemoteView.h"
#include "services/HTRemoteViewsController.h"
#include "services/HTSheetController.h"
#include "services/HTSheetView.h"
#include "support/HTTestImages.h"
#include "toolkit/PWRemoteApplication.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr const char* kSheetNotes = "com.varnel.notes";
constexpr const char* kSheetCalculator = "com.varnel.calculator";
const GXColor kSheetColor{0.95, 0.55, 0.1, 1};

// An application that draws a view in its own process and shows it through the shell as a sheet.
class HTRemoteSheetsTest : public HTMachServicesTestCase {
protected:
    void SetUp() override
    {
        HTMachServicesTestCase::SetUp();
        launch(kSheetNotes);
        screen = PWScreen::mainScreen()->bounds();
    }
    // What the application drew: a coloured panel with a bar across its top.
    std::uint32_t drawContext(const GXColor& color = kSheetColor)
    {
        GXContext context(screen.size, 2, true);
        context.fill(color);
        context.fillRoundedRect(FNRect::make(16, 60, screen.size.width - 32, 56), 12, GXColor{1, 1, 1, 1});
        context.fillRoundedRect(FNRect::make(16, 140, screen.size.width - 32, 240), 12, GXColor{1, 1, 1, 0.6});
        return LYRemoteContextRegistry::createContextWithContents(context.image());
    }
    std::shared_ptr<GWAuditToken> token(const std::string& bundleIdentifier = kSheetNotes) { return process(bundleIdentifier)->auditToken(); }
    int send(MPRequestBuilder request, const std::string& from = kSheetNotes)
    {
        auto reply = call(kHTMainServiceName, request.build(), token(from));
        EXPECT_TRUE(reply);
        return reply ? reply->result() : -1;
    }
    int registerView(const std::string& identifier, std::uint32_t contextID, const std::string& from = kSheetNotes)
    {
        return send(MPRequestBuilder(2000060).string(identifier).uint32(contextID).uint8(1).float32(float(screen.size.width)).float32(float(screen.size.height)), from);
    }
    int present(const std::string& identifier, bool requireTop, bool animated, const std::string& from = kSheetNotes)
    {
        return send(MPRequestBuilder(2000062).string(identifier).uint8(requireTop).uint8(animated), from);
    }
    int dismiss(const std::string& identifier, bool animated, const std::string& from = kSheetNotes)
    {
        return send(MPRequestBuilder(2000063).string(identifier).uint8(animated), from);
    }
    static std::uint64_t sheetActive() { return FCNotifyCenter::sharedInstance()->stateForName(HTRemoteSheetActiveNotifyName); }
    std::vector<std::string> heard(const std::string& bundleIdentifier = kSheetNotes)
    {
        return PWRemoteApplication::receivedMessagesForProcessIdentifier(process(bundleIdentifier)->pid());
    }
    static std::shared_ptr<HTSheetView> topSheet()
    {
        auto window = HTSheetController::sharedInstance()->presentationWindow();
        if (!window || window->subviews().empty())
            return nullptr;
        const auto& sheets = window->subviews().front()->subviews();
        return sheets.empty() ? nullptr : std::dynamic_pointer_cast<HTSheetView>(sheets.back());
    }
    FNRect screen;
};

// A registered view slides up as a sheet over 0.5 s, shows what the application drew, slides out
// on dismissal and goes back to the holding window; presenting it again reuses the proxy view.
TEST_F(HTRemoteSheetsTest, RegisteredViewSlidesUpAsASheetAndComesBack)
{
    ASSERT_EQ(registerView("compose", drawContext()), 0);
    auto views = HTRemoteViewsController::sharedInstance();
    EXPECT_TRUE(views->isIdleForTesting("compose"));
    ASSERT_EQ(present("compose", true, true), 0);
    EXPECT_EQ(sheetActive(), 1u);
    auto sheet = topSheet();
    ASSERT_TRUE(sheet);
    auto proxy = sheet->remoteProxyView();
    EXPECT_FALSE(proxy->isHidden());
    EXPECT_TRUE(views->isHandedOutForTesting("compose"));
    EXPECT_EQ(HTSheetController::sharedInstance()->applicationForTopSheet()->bundleIdentifier(), kSheetNotes);

    advance(0.25);
    EXPECT_NEAR(sheet->presentationTransform().ty, screen.size.height / 2, screen.size.height * 0.2);
    auto halfway = HTRenderScreenToTestImage("remote-sheet-halfway", 1);
    ASSERT_TRUE(halfway);
    advance(0.3);
    runUntilIdle();
    auto presented = HTRenderScreenToTestImage("remote-sheet-presented", 1);
    ASSERT_TRUE(presented);
    const GXColor middle = presented->pixelAt(int(screen.size.width / 2), int(screen.size.height - 40));
    EXPECT_NEAR(middle.red, kSheetColor.red, 0.02);
    EXPECT_NEAR(middle.green, kSheetColor.green, 0.02);

    ASSERT_EQ(dismiss("compose", true), 0);
    advance(0.6);
    runUntilIdle();
    EXPECT_EQ(heard(), std::vector<std::string>{"sheetWithRemoteViewIdentifierDidDismiss: compose"});
    EXPECT_EQ(sheetActive(), 0u);
    EXPECT_FALSE(HTSheetController::sharedInstance()->presentationWindow());
    EXPECT_TRUE(proxy->isHidden());
    EXPECT_EQ(proxy->superview(), HTUIController::sharedInstance()->window());
    EXPECT_TRUE(views->isIdleForTesting("compose"));

    FNLogCapture log;
    ASSERT_EQ(present("compose", false, false), 0);
    ASSERT_TRUE(topSheet());
    EXPECT_EQ(topSheet()->remoteProxyView(), proxy);
    EXPECT_FALSE(log.contains("Proxy view already exists"));
}

// An identifier no application registered shows a hidden, unconnected proxy until the
// registration connects it; a second holder of a held identifier is a fault that moves the view.
TEST_F(HTRemoteSheetsTest, UnregisteredIdentifierWaitsForItsRegistration)
{
    ASSERT_EQ(present("later", false, false), 0);
    auto sheet = topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->remoteProxyView()->isHidden());
    EXPECT_EQ(sheet->remoteProxyView()->contextID(), 0u);
    const std::uint32_t context = drawContext();
    ASSERT_EQ(registerView("later", context), 0);
    EXPECT_EQ(sheet->remoteProxyView()->contextID(), context);
    EXPECT_FALSE(sheet->remoteProxyView()->isHidden());
    EXPECT_TRUE(sheet->remoteProxyView()->layer()->contents());

    FNLogCapture log;
    ASSERT_EQ(present("later", false, false), 0);
    EXPECT_TRUE(log.contains("Proxy view already exists"));
    EXPECT_NE(topSheet(), sheet);
    EXPECT_EQ(topSheet()->remoteProxyView(), sheet->remoteProxyView());
    // One dismissal by identifier takes both sheets, newest first.
    ASSERT_EQ(dismiss("later", false), 0);
    EXPECT_FALSE(HTSheetController::sharedInstance()->isShowingSheets());
    EXPECT_EQ(heard(), (std::vector<std::string>{"sheetWithRemoteViewIdentifierDidDismiss: later",
                                                 "sheetWithRemoteViewIdentifierDidDismiss: later"}));
}

// With the home screen in front a presentation that needs a top application is refused and the
// application hears it as a dismissal; without a caller application nothing is presented.
TEST_F(HTRemoteSheetsTest, RequireTopApplicationAtHomeRefuses)
{
    ASSERT_EQ(registerView("compose", drawContext()), 0);
    HTWorkspaceActivateHearth();
    runTransitions();
    ASSERT_FALSE(HTWorkspaceTopApplication());
    EXPECT_EQ(present("compose", true, true), 5);
    EXPECT_EQ(heard(), std::vector<std::string>{"sheetWithRemoteViewIdentifierDidDismiss: compose"});
    EXPECT_FALSE(HTSheetController::sharedInstance()->isShowingSheets());
    EXPECT_EQ(sheetActive(), 0u);
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000062).string("compose").uint8(0).uint8(0).build(), daemon("com.varnel.peer"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 5);
}

// A sheet starts one screen away on the side the interface's bottom is: below in portrait, above
// upside down, to the left in landscape right and to the right in landscape left.
TEST_F(HTRemoteSheetsTest, SheetStartsOffScreenByOrientation)
{
    ASSERT_EQ(registerView("compose", drawContext()), 0);
    struct Case {
        int orientation;
        double x, y;
    };
    const double w = screen.size.width, h = screen.size.height;
    for (const Case& each : {Case{1, 0, h}, Case{2, 0, -h}, Case{3, -w, 0}, Case{4, w, 0}}) {
        hearth()->pushTransientActiveInterfaceOrientationForReason(each.orientation, "sheet test");
        ASSERT_EQ(present("compose", false, true), 0) << each.orientation;
        auto sheet = topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_NEAR(sheet->presentationTransform().tx, each.x, 1) << each.orientation;
        EXPECT_NEAR(sheet->presentationTransform().ty, each.y, 1) << each.orientation;
        if (each.orientation == 3) {
            advance(0.25);
            HTRenderScreenToTestImage("remote-sheet-landscape-right-halfway", 1);
        }
        ASSERT_EQ(dismiss("compose", false), 0);
        hearth()->popTransientActiveInterfaceOrientationForReason("sheet test");
        runUntilIdle();
    }
}

// The remote-sheet state stays up while another application still shows a sheet; an application
// that exits loses its own sheets, its views held by others are disconnected and its idle records stay.
TEST_F(HTRemoteSheetsTest, SheetStateFollowsEveryApplicationAndExitsDisconnect)
{
    ASSERT_EQ(registerView("compose", drawContext()), 0);
    ASSERT_EQ(registerView("idle", drawContext(GXColor{0.2, 0.4, 0.9, 1})), 0);
    ASSERT_EQ(registerView("own", drawContext(GXColor{0.6, 0.2, 0.6, 1})), 0);
    ASSERT_EQ(present("own", false, false), 0);
    launch(kSheetCalculator);
    ASSERT_EQ(present("compose", false, false, kSheetCalculator), 0);
    auto held = topSheet()->remoteProxyView();
    ASSERT_EQ(registerView("tape", drawContext(GXColor{0.2, 0.7, 0.3, 1}), kSheetCalculator), 0);
    ASSERT_EQ(present("tape", false, false, kSheetCalculator), 0);
    ASSERT_EQ(dismiss("tape", false, kSheetCalculator), 0);
    EXPECT_EQ(sheetActive(), 1u) << "other sheets still show";
    EXPECT_EQ(dismiss("none", false), 0);
    EXPECT_EQ(sheetActive(), 1u);

    ASSERT_NE(held->contextID(), 0u);
    SHProcessManager::sharedInstance()->simulateCrashOfProcess(process(kSheetNotes));
    runUntilIdle();
    EXPECT_EQ(held->contextID(), 0u);
    EXPECT_TRUE(held->superview()) << "the holder keeps it";
    EXPECT_TRUE(HTRemoteViewsController::sharedInstance()->isIdleForTesting("idle"));
    EXPECT_FALSE(HTSheetController::sharedInstance()->isShowingSheetsForApplication(app(kSheetNotes)));
    EXPECT_TRUE(HTSheetController::sharedInstance()->isShowingSheetsForApplication(app(kSheetCalculator)));
    EXPECT_EQ(sheetActive(), 1u);
}

// An application's sheet keeps the main display's events with the shell, which passes them on to
// the application; when the sheet goes the pass-on ends once and the events go back. Anything of
// the shell's own over the applications keeps the events with the shell.
TEST_F(HTRemoteSheetsTest, SheetOnTopPassesTheEventsToItsApplication)
{
    auto focus = KLSEventFocusManager::sharedInstance();
    auto server = KLSServerSimulation::sharedInstance();
    const KLSEventFocusDeferralProperties shell(kSHSystemApplicationBundleIdentifier, ::getpid(), "", 0);
    EXPECT_FALSE(focus->systemAppControlsFocusOnMainDisplay());

    ASSERT_EQ(registerView("compose", drawContext()), 0);
    ASSERT_EQ(present("compose", false, false), 0);
    EXPECT_TRUE(focus->systemAppControlsFocusOnMainDisplay());
    auto target = focus->deferralTargetForSource(shell);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->description(), KLSEventFocusDeferralProperties(kSheetNotes, process(kSheetNotes)->pid(), "", 0).description());

    server->clearCallsForTesting();
    ASSERT_EQ(dismiss("compose", false), 0);
    HTWorkspaceUpdateFrontmostApplicationEventPort();
    EXPECT_FALSE(focus->systemAppControlsFocusOnMainDisplay());
    EXPECT_FALSE(focus->deferralTargetForSource(shell));
    auto ends = server->callsNamedForTesting("KLSEventFocusDeferEvents");
    ASSERT_EQ(ends.size(), 1u) << "ended once";
    EXPECT_EQ(ends[0].arguments[1].stringValue(), "");
    EXPECT_EQ(ends[0].arguments[2].integerValue(), 10);

    HTControlCenterController::sharedInstance()->presentAnimated(false);
    runUntilIdle();
    EXPECT_TRUE(focus->systemAppControlsFocusOnMainDisplay()) << "the control centre covers the application";
}

} // namespace
