#include "services/HTMachServicesTestCase.h"

#include "car/HTAurigaIconController.h"
#include "car/HTAurigaIconModelApplicationDataSource.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaStatusBarViewController.h"

#include "applications/HTStateSettings.h"
#include "assistant/HTAssistantController.h"
#include "compositing/GXImage.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "groundwork/GWSettingFlag.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTRootFolder.h"
#include "ports/MPPort.h"
#include "services/HTMachServices.h"
#include "support/HTTestCarScreen.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kCarRequestsMaps = "com.varnel.Maps";
constexpr const char* kCarRequestsMusic = "com.varnel.Music";
constexpr const char* kCarRequestsNotes = "com.varnel.notes";
constexpr const char* kCarRequestsCalculator = "com.varnel.calculator";
constexpr const char* kCarRequestsHideEntitlement = "com.varnel.hearth.auriga.hideStatusBar";
constexpr const char* kCarRequestsOrderEntitlement = "com.varnel.hearth.setAutocastIconOrder";

// The demo phone at rest with the demo car's accessory, Maps and Notes able to fill the car
// screen and Music playing in the car; the car's display is plugged in by the test.
class HTMachCarRequestsTest : public HTMachServicesTestCase {
protected:
    void SetUp() override
    {
        HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
        for (const char* name : {"Maps", "Notes"})
            writePlist(std::string("/Applications/") + name + ".app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
        writePlist("/Applications/Music.app/Entitlements.plist",
                   FNValue::dictionary({{"com.varnel.developer.playable-content", true}}));
        HTMachServicesTestCase::SetUp();
    }
    void plugIn()
    {
        HTPlugInCarDisplay();
        runTransitions();
        ASSERT_TRUE(car());
    }
    static std::shared_ptr<HTAurigaScreenController> car()
    {
        return HTAurigaScreenManager::sharedInstance()->currentScreenController();
    }
    int statusBarChange(bool hidden, std::int32_t style, const std::shared_ptr<GWAuditToken>& from)
    {
        auto fence = MPPort::make();
        auto reply = call(kHTMainServiceName,
                          MPRequestBuilder(2000008).uint8(hidden).int32(style).float64(0).port(fence->makeSendRight()).build(), from);
        EXPECT_TRUE(reply);
        return reply ? reply->result() : -1;
    }
    int unhandledBack(const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000009).build(), from);
        EXPECT_TRUE(reply);
        return reply ? reply->result() : -1;
    }
    // The result and the reply's dictionary.
    std::pair<int, FNValue> displayedAppInfo(const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000109).build(), from);
        EXPECT_TRUE(reply);
        if (!reply || reply->result() != 0)
            return {reply ? reply->result() : -1, FNValue()};
        auto info = FNPropertyListSerialization::propertyListWithData(reply->data());
        EXPECT_TRUE(info);
        return {0, info.value_or(FNValue())};
    }
    int setOrder(const FNValue& order, const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000110).propertyList(order).build(), from);
        EXPECT_TRUE(reply);
        return reply ? reply->result() : -1;
    }
    static std::vector<std::string> carFirstPage()
    {
        std::vector<std::string> page;
        for (const auto& icon : car()->iconController()->rootFolder()->lists().front()->icons())
            page.push_back(icon->leafIdentifier().value_or("?"));
        return page;
    }
    static const FNValue* entryFor(const FNValue& info, const std::string& bundleIdentifier)
    {
        for (const FNValue& entry : *info["iconOrder"].asArray())
            if (entry["bundleIdentifier"].stringValue() == bundleIdentifier)
                return &entry;
        return nullptr;
    }
    // The reply with each launcher image's pixels left out (each screen draws them at its own
    // scale), its presence kept.
    static FNValue withoutIconPixels(FNValue info)
    {
        FNValue::Array entries;
        for (FNValue entry : *info["iconOrder"].asArray()) {
            if (entry["iconData"].isData())
                entry.set("iconData", true);
            entries.push_back(std::move(entry));
        }
        info.set("iconOrder", FNValue(std::move(entries)));
        return info;
    }
};

} // namespace

// An application that can fill the car screen sets its car status bar: without the entitlement a
// hide is stored as shown and only the style applies; with it the bar hides. An application that
// cannot fill the car screen, and a daemon, change nothing and are still answered 0.
TEST_F(HTMachCarRequestsTest, StatusBarOfTheApplicationOnTheCar)
{
    plugIn();
    SHProcessManager::sharedInstance()->setEntitlementsForBundleIdentifier(kCarRequestsMaps,
                                                                           FNValue::dictionary({{kCarRequestsHideEntitlement, true}}));
    launch(kCarRequestsCalculator);
    launch(kCarRequestsMaps);
    launch(kCarRequestsNotes);
    auto notes = app(kCarRequestsNotes);
    // What a car transaction does once Notes comes to the car screen.
    car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(notes, false, nullptr);
    auto statusBar = car()->statusBarController();
    ASSERT_TRUE(statusBar);

    FNLogCapture log;
    EXPECT_EQ(statusBarChange(true, HTAurigaStatusBarViewController::kNavigationStyle, process(kCarRequestsNotes)->auditToken()), 0);
    EXPECT_TRUE(log.contains("Entitlement com.varnel.hearth.auriga.hideStatusBar required to hide the car statusBar"));
    EXPECT_EQ(notes->flagForStateSetting(HTStateSettingAurigaStatusBarHidden), GWSettingFlagNo);
    EXPECT_EQ(notes->objectForStateSetting(HTStateSettingAurigaStatusBarStyle), FNValue(HTAurigaStatusBarViewController::kNavigationStyle));
    EXPECT_FALSE(statusBar->_isStatusBarHidden());
    EXPECT_EQ(statusBar->requestedStyle(), HTAurigaStatusBarViewController::kNavigationStyle);

    for (const auto& token : {process(kCarRequestsCalculator)->auditToken(), daemon("com.varnel.carkitd")}) {
        FNLogCapture refused;
        EXPECT_EQ(statusBarChange(true, HTAurigaStatusBarViewController::kDefaultStyle, token), 0);
        EXPECT_TRUE(refused.contains("Couldn't find app for token or app isn't aurigaCapable -> "));
        EXPECT_EQ(statusBar->requestedStyle(), HTAurigaStatusBarViewController::kNavigationStyle);
        EXPECT_FALSE(statusBar->_isStatusBarHidden());
    }
    EXPECT_EQ(app(kCarRequestsCalculator)->flagForStateSetting(HTStateSettingAurigaStatusBarHidden), GWSettingFlagNotSet);

    // Entitled, Maps's hide is stored; the bar hides only once Maps is the car's top display.
    EXPECT_EQ(statusBarChange(true, HTAurigaStatusBarViewController::kDefaultStyle, process(kCarRequestsMaps)->auditToken()), 0);
    EXPECT_EQ(app(kCarRequestsMaps)->flagForStateSetting(HTStateSettingAurigaStatusBarHidden), GWSettingFlagYes);
    EXPECT_FALSE(statusBar->_isStatusBarHidden());
    car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(app(kCarRequestsMaps), false, nullptr);
    EXPECT_TRUE(statusBar->_isStatusBarHidden());
}

// The car's unhandled back from an application leaves the application in front; from a daemon
// it does nothing while the car shows no now-playing screen.
TEST_F(HTMachCarRequestsTest, UnhandledBackOnlyFromAnApplication)
{
    plugIn();
    launch(kCarRequestsMaps);
    ASSERT_TRUE(app(kCarRequestsMaps)->isRunning());
    EXPECT_EQ(unhandledBack(daemon("com.varnel.carkitd")), 0);
    runTransitions();
    EXPECT_TRUE(HTWorkspaceHasForegroundApplicationScenes());
    EXPECT_EQ(unhandledBack(process(kCarRequestsMaps)->auditToken()), 0);
    runTransitions();
    EXPECT_FALSE(HTWorkspaceHasForegroundApplicationScenes());
}

// The accessory side reads the car home screen: one entry per application icon in the car's
// order, the two launcher icons with their names and images at the plain icon size, and the page
// of 2 rows of 4; without a car the same comes from a home screen made for the question. An
// unentitled caller is refused.
TEST_F(HTMachCarRequestsTest, DisplayedApplications)
{
    FNLogCapture log;
    EXPECT_EQ(displayedAppInfo(daemon("com.varnel.plain")).first, 5);
    EXPECT_TRUE(log.contains("Entitlement com.varnel.hearth.setAutocastIconOrder required to use _HTXXGetAurigaDisplayedAppInfo"));

    auto peer = daemon("com.varnel.carkitd", {kCarRequestsOrderEntitlement});
    auto [unpluggedResult, unplugged] = displayedAppInfo(peer);
    ASSERT_EQ(unpluggedResult, 0);
    plugIn();
    auto [result, info] = displayedAppInfo(peer);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(withoutIconPixels(info), withoutIconPixels(unplugged)) << "the car's home screen and the one made for the question agree";
    EXPECT_EQ(info["maxIconRowCount"], FNValue(std::int64_t(2)));
    EXPECT_EQ(info["maxIconColumnCount"], FNValue(std::int64_t(4)));

    std::vector<std::string> order;
    for (const FNValue& entry : *info["iconOrder"].asArray())
        order.push_back(entry["bundleIdentifier"].stringValue());
    std::vector<std::string> shown;
    car()->iconController()->rootFolder()->enumerateAllIconsUsingBlock([&](const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef&, bool&) {
        shown.push_back(icon->applicationBundleID().value_or(""));
    });
    EXPECT_EQ(order, shown);

    const FNValue* maps = entryFor(info, kCarRequestsMaps);
    ASSERT_TRUE(maps);
    EXPECT_EQ((*maps)["displayName"], FNValue("Maps"));
    EXPECT_TRUE((*maps)["iconData"].isNull());
    for (const char* launcher : {kHTAurigaNowPlayingIconIdentifier, kHTAurigaOEMIconIdentifier}) {
        SCOPED_TRACE(launcher);
        const FNValue* entry = entryFor(info, launcher);
        ASSERT_TRUE(entry);
        EXPECT_FALSE((*entry)["displayName"].stringValue().empty());
        const double scale = (*entry)["iconScale"].doubleValue();
        ASSERT_TRUE((*entry)["iconData"].isData());
        auto image = GXImage::imageWithData(*(*entry)["iconData"].asData(), scale);
        ASSERT_TRUE(image);
        const FNSize plain = HTIconImageSizeForFormat(0);
        EXPECT_EQ(image->pixelWidth(), int(std::lround(plain.width * scale)));
        EXPECT_EQ(image->pixelHeight(), int(std::lround(plain.height * scale)));
    }
}

// A list stores the car order and the car home screen takes it at once; anything else clears the
// stored order; an unentitled caller changes nothing.
TEST_F(HTMachCarRequestsTest, IconOrder)
{
    plugIn();
    auto peer = daemon("com.varnel.carkitd", {kCarRequestsOrderEntitlement});
    const std::string path = HTAurigaIconModelApplicationDataSource::customOrderPath();
    EXPECT_EQ(setOrder(FNValue::array({kCarRequestsMusic, kCarRequestsMaps}), peer), 0);
    runUntilIdle();
    ASSERT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath(path));
    auto page = carFirstPage();
    ASSERT_GE(page.size(), 2u);
    EXPECT_EQ(page[0], kCarRequestsMusic);
    EXPECT_EQ(page[1], kCarRequestsMaps);

    FNLogCapture log;
    EXPECT_EQ(setOrder(FNValue::array({kCarRequestsMaps}), daemon("com.varnel.plain")), 5);
    EXPECT_TRUE(log.contains("Entitlement com.varnel.hearth.setAutocastIconOrder required to use _HTXXSetAurigaDisplayedAppIdentifierOrder"));
    EXPECT_EQ(carFirstPage(), page);

    // Elements that are no identifiers are left out of the stored order, the rest keeps its place.
    {
        FNLogCapture dropped;
        EXPECT_EQ(setOrder(FNValue::array({7, kCarRequestsMaps, FNValue(FNValue::Array{}), kCarRequestsMusic}), peer), 0);
        runUntilIdle();
        EXPECT_TRUE(dropped.contains("2 elements of the car icon order are no identifiers"));
        auto stored = FNPropertyListSerialization::propertyListWithContentsOfFile(path, nullptr, nullptr);
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, FNValue::dictionary({{"iconOrder", FNValue::array({kCarRequestsMaps, kCarRequestsMusic})}}));
        page = carFirstPage();
        ASSERT_GE(page.size(), 2u);
        EXPECT_EQ(page[0], kCarRequestsMaps);
        EXPECT_EQ(page[1], kCarRequestsMusic);
    }

    EXPECT_EQ(setOrder(FNValue::array({kCarRequestsMusic, kCarRequestsMaps}), peer), 0);
    EXPECT_EQ(setOrder(FNValue::dictionary({{"iconOrder", FNValue::array({kCarRequestsMaps})}}), peer), 0);
    runUntilIdle();
    EXPECT_FALSE(FNFileManager::defaultManager()->fileExistsAtPath(path));
}

// With the car's screen in use, the assistant activated for a car application hears event 9 and
// whether that application fills the car screen.
TEST_F(HTMachCarRequestsTest, AssistantForACarApplication)
{
    plugIn();
    auto plugins = std::dynamic_pointer_cast<HTUIScriptedPluginController>(HTAssistantController::sharedInstance()->pluginController());
    ASSERT_TRUE(plugins);
    auto peer = daemon("com.varnel.carkitd", {"com.varnel.hearth.activateassistant"});
    auto reply = call(kHTMainServiceName,
                      MPRequestBuilder(2000092)
                          .uint32(1)
                          .propertyList(FNValue::dictionary({{"HTSAssistantActivationContextBundleIDKey", kCarRequestsMaps}}))
                          .build(),
                      peer);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    advance(0.5);
    runUntilIdle();
    ASSERT_EQ(plugins->handledEvents().size(), 1u);
    EXPECT_EQ(plugins->handledEvents()[0].event, 9);
    EXPECT_EQ(plugins->handledEvents()[0].context,
              FNValue::dictionary({{"HTUIPluginContextOptionBundleId", kCarRequestsMaps}, {"HTUIPluginContextOptionSupportsCarFullScreen", true}}));
}
