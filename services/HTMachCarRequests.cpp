#include "services/HTMachCarRequests.h"

#include "car/HTAurigaIconController.h"
#include "car/HTAurigaIconModelApplicationDataSource.h"
#include "car/HTAurigaIconViews.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTStateSettings.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "core/HTCommon.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "groundwork/GWSettingFlag.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "ports/MPServerTable.h"
#include "services/HTMachServiceSupport.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWImage.h"

#include <cmath>

namespace {

constexpr char kCarHideStatusBarEntitlement[] = "com.varnel.hearth.auriga.hideStatusBar";
constexpr char kCarIconOrderEntitlement[] = "com.varnel.hearth.setAutocastIconOrder";
constexpr char kCarStatusBarChangeSignature[] =
    "kern_return_t _HTXXWorkspaceCarStatusBarChange(mach_port_t, uint8_t, int32_t, double, mach_port_t, audit_token_t)";
// The car icon image of the two launcher icons, and the size the accessory side expects them at.
constexpr int kCarIconRequestFormat = 8;
constexpr int kCarIconReplyFormat = 0;
constexpr long kCarIconRequestOrientation = 3;

std::shared_ptr<HTAurigaScreenController> carRequestsCurrentScreenController()
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    return manager ? manager->currentScreenController() : nullptr;
}

// The launcher icon's car image at the size of a plain icon, for the accessory side to show.
std::shared_ptr<GXImage> carRequestsLauncherIconBitmap(const std::shared_ptr<HTIcon>& icon)
{
    auto image = icon->getIconImage(kCarIconRequestFormat);
    auto bitmap = image ? PWImageDisplayBitmap(image) : nullptr;
    if (!bitmap)
        return nullptr;
    const FNSize expected = HTIconImageSizeForFormat(kCarIconReplyFormat);
    if (image->size() == expected)
        return bitmap;
    const double scale = HTScreenScaleOrOne();
    GXContext context(expected, scale);
    context.drawImage(*bitmap, FNRect::make(0, 0, expected.width, expected.height));
    return context.takeImage();
}

FNValue carRequestsDisplayedAppEntry(const std::shared_ptr<HTIcon>& icon, const std::string& bundleIdentifier)
{
    FNValue entry = FNValue::dictionary({{"bundleIdentifier", bundleIdentifier}});
    if (bundleIdentifier == kHTAurigaNowPlayingIconIdentifier || bundleIdentifier == kHTAurigaOEMIconIdentifier) {
        auto bundle = FNBundle::mainBundle();
        const std::string name = bundle ? bundle->localizedStringForKeyValueTable("LAUNCHER_NAME-" + bundleIdentifier, std::nullopt,
                                                                                   HTAurigaIconController::kStringTable)
                                        : std::string();
        if (!name.empty())
            entry.set("displayName", name);
        if (auto bitmap = carRequestsLauncherIconBitmap(icon)) {
            FNData png = bitmap->pngData();
            if (!png.empty()) {
                entry.set("iconData", FNValue(std::move(png)));
                entry.set("iconScale", bitmap->scale());
            }
        }
        return entry;
    }
    auto registry = HTApplicationController::sharedInstanceIfExists();
    if (auto application = registry ? registry->applicationWithBundleIdentifier(bundleIdentifier) : nullptr)
        entry.set("displayName", application->displayName());
    return entry;
}

} // namespace

int _HTXXWorkspaceCarStatusBarChange(MPServerCall& call)
{
    auto fence = call.takeRight(3);
    auto application = HTApplicationForAuditToken(call.token());
    auto controller = carRequestsCurrentScreenController();
    if (!application || !controller || !application->supportsAurigaFullScreenForConfiguration(controller->sessionConfiguration().get())) {
        FNLog("Couldn't find app for token or app isn't aurigaCapable -> %s", std::string(kCarStatusBarChangeSignature));
        return kHTMachResultSuccess;
    }
    bool hidden = call.uint8(0) != 0;
    if (hidden && !HTMachCheckEntitlement(call.token(), kCarHideStatusBarEntitlement, "", false)) {
        FNLog("Entitlement %@ required to hide the car statusBar", std::string(kCarHideStatusBarEntitlement));
        hidden = false;
    }
    application->setFlagForStateSetting(GWSettingFlagForBool(hidden), HTStateSettingAurigaStatusBarHidden);
    application->setObjectForStateSetting(FNValue(std::int64_t(call.int32(1))), HTStateSettingAurigaStatusBarStyle);
    if (controller->effectiveTopDisplay() == application) {
        const double duration = call.float64(2);
        controller->updateStatusBarStateForDisplayWithAnimationFactory(
            application, duration > 0 ? GWUIAnimationFactory::factoryWithDuration(duration) : nullptr);
        HTMachRunFenceStep(std::move(fence));
    }
    return kHTMachResultSuccess;
}

int _HTXXCarHandleUnhandledBack(MPServerCall& call)
{
    auto controller = carRequestsCurrentScreenController();
    if (!controller)
        return kHTMachResultSuccess;
    // Only an application may go back on the car screen, unless its now-playing screen shows.
    if (controller->isShowingNowPlaying() || HTApplicationForAuditToken(call.token()))
        controller->handleUnhandledBack();
    return kHTMachResultSuccess;
}

int _HTXXGetAurigaDisplayedAppInfo(MPServerCall& call)
{
    if (!HTMachCheckEntitlement(call.token(), kCarIconOrderEntitlement, "_HTXXGetAurigaDisplayedAppInfo"))
        return kHTMachResultFailure;
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    auto active = manager ? manager->activeScreenController() : nullptr;
    std::shared_ptr<HTAurigaIconController> icons = active ? active->iconController() : nullptr;
    std::shared_ptr<HTAurigaIconController> temporary;
    if (!icons || !icons->isLoaded()) {
        temporary = HTAurigaIconController::withConfigurationDelegate(HTAurigaSessionConfiguration::configurationForSettingsLayout(), nullptr);
        temporary->relayout();
        icons = temporary;
    }
    FNValue::Array order;
    std::int64_t rows = 0;
    std::int64_t columns = 0;
    if (icons->isLoaded()) {
        icons->rootFolder()->enumerateAllIconsUsingBlock([&order](const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef&, bool&) {
            if (auto bundleIdentifier = icon->applicationBundleID(); bundleIdentifier && !bundleIdentifier->empty())
                order.push_back(carRequestsDisplayedAppEntry(icon, *bundleIdentifier));
        });
        if (auto page = icons->rootFolderView() ? icons->rootFolderView()->currentIconListView() : nullptr) {
            rows = page->iconRowsForInterfaceOrientation(kCarIconRequestOrientation);
            columns = page->iconColumnsForInterfaceOrientation(kCarIconRequestOrientation);
        }
    }
    if (temporary)
        temporary->invalidate();
    FNValue info = FNValue::dictionary({{"iconOrder", FNValue(std::move(order))}, {"maxIconRowCount", rows}, {"maxIconColumnCount", columns}});
    FNData bytes;
    const int result = HTSerializePropertyListForReply(info, bytes);
    if (result == kHTMachResultSuccess)
        call.setBytes(0, std::move(bytes));
    return result;
}

int _HTXXSetAurigaDisplayedAppIdentifierOrder(MPServerCall& call)
{
    if (!HTMachCheckEntitlement(call.token(), kCarIconOrderEntitlement, "_HTXXSetAurigaDisplayedAppIdentifierOrder"))
        return kHTMachResultFailure;
    // A list is an order of the identifiers in it (whatever else the peer put there is left out);
    // anything else clears the stored one.
    std::optional<std::vector<std::string>> order;
    if (auto list = HTMachPropertyListFromRequest(call.bytes(0), HTMachPropertyListKind::Array)) {
        order.emplace();
        std::size_t dropped = 0;
        for (const FNValue& each : *list->asArray()) {
            if (each.isString())
                order->push_back(each.stringValue());
            else
                ++dropped;
        }
        if (dropped)
            FNLogError("_HTXXSetAurigaDisplayedAppIdentifierOrder: %@ elements of the car icon order are no identifiers and are left out",
                       std::to_string(dropped));
    }
    HTAurigaIconModelApplicationDataSource::setCustomIconOrder(order);
    return kHTMachResultSuccess;
}
