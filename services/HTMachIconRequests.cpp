#include "services/HTMachIconRequests.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationLibraryObserver.h"
#include "compositing/GXImage.h"
#include "applications/HTWebApplication.h"
#include "core/Hearth.h"
#include "core/HTCommon.h"
#include "foundation/FNError.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/HTIconView.h"
#include "hearthfoundation/HTFLog.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTRootFolder.h"
#include "ports/MPServerTable.h"
#include "services/HTMachServiceSupport.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWebClip.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

constexpr char kIconStateEntitlement[] = "com.varnel.hearth.iconState";
constexpr char kBadgeStringEntitlement[] = "com.varnel.hearth.setbadgestring";
constexpr int kIconLocationHomeScreen = 1;

std::shared_ptr<HTApplication> applicationWithBundleIdentifier(const std::optional<std::string>& bundleIdentifier)
{
    auto controller = HTApplicationController::sharedInstanceIfExists();
    return controller && bundleIdentifier ? controller->applicationWithBundleIdentifier(*bundleIdentifier) : nullptr;
}

std::shared_ptr<HTIconModel> iconModel()
{
    return HTIconController::sharedInstance()->model();
}

// A web clip's identifier names a directory of its own: nothing that could name another.
bool isUsableWebClipIdentifier(const std::optional<std::string>& identifier)
{
    return identifier && !identifier->empty() && *identifier != "." && *identifier != ".." &&
           identifier->find('/') == std::string::npos && identifier->find('\0') == std::string::npos;
}

} // namespace

int _HTXXSetApplicationBadgeNumber(MPServerCall& call)
{
    return HTMachAuthenticateSystemClient(call.token(), "_HTXXSetApplicationBadgeNumber", [&] {
        if (auto application = applicationWithBundleIdentifier(call.string(0)))
            application->setBadge(FNValue(call.int32(1)));
        return kHTMachResultSuccess;
    });
}

int _HTXXSetApplicationBadgeString(MPServerCall& call)
{
    if (!HTMachCheckEntitlement(call.token(), kBadgeStringEntitlement, "_HTXXSetApplicationBadgeString", false))
        return kHTMachResultFailure;
    if (auto application = applicationWithBundleIdentifier(call.string(0))) {
        const std::optional<std::string> badge = call.string(1);
        application->setBadge(badge && !badge->empty() ? FNValue(*badge) : FNValue());
    }
    return kHTMachResultSuccess;
}

int _HTXXCanAddIcon(MPServerCall& call)
{
    call.setUInt8(0, iconModel()->rootFolder()->canAddIcon());
    return kHTMachResultSuccess;
}

// The clip's first picture, stored where its web application's launch looks for a snapshot.
// Best effort: without it the launch shows no picture, and the icon goes in all the same.
static void writeWebClipLaunchImage(const PWWebClip& webClip)
{
    auto image = webClip.initialLaunchImage();
    if (!image || !image->bitmap())
        return;
    auto screen = PWScreen::mainScreen();
    const std::string directory =
        HTWebApplication::_snapshotDirectory() + "/" + HTWebApplication::_webAppIdentifierFromWebClipIdentifier(webClip.identifier());
    const std::string path = directory + "/Main/Default" + HTScaleSuffixForScale(screen ? float(screen->scale()) : 1.0f) + ".png";
    FNError error;
    if (!FNFileManager::defaultManager()->createDirectoryAtPath(directory + "/Main", true, &error)) {
        FNLog("Cannot make the folder of web clip %@'s launch image: %@", webClip.identifier(), error.description);
        return;
    }
    std::string failure;
    if (!FNDataWriteToFile(image->bitmap()->pngData(), path, &failure))
        FNLog("Cannot store web clip %@'s launch image: %@", webClip.identifier(), failure);
}

int _HTXXAddWebClip(MPServerCall& call)
{
    auto controller = HTIconController::sharedInstance();
    auto model = controller->model();
    model->clearDesiredIconState();
    const std::optional<std::string> identifier = call.string(0);
    if (!isUsableWebClipIdentifier(identifier))
        return kHTMachResultSuccess;
    auto webClip = PWWebClip::webClipWithIdentifier(*identifier);
    if (webClip)
        writeWebClipLaunchImage(*webClip);
    auto icon = webClip ? model->addBookmarkIconForWebClip(webClip) : nullptr;
    if (!icon)
        return kHTMachResultSuccess;
    if (HTWorkspaceIsShowingHomeScreen()) {
        controller->addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, false, false, true);
    } else {
        controller->setIconToRevealRevealingPrevious(icon, true);
        controller->scrollToIconToRevealAnimated(false);
    }
    return kHTMachResultSuccess;
}

int _HTXXRemoveWebClip(MPServerCall& call)
{
    const std::optional<std::string> identifier = call.string(0);
    auto controller = HTIconController::sharedInstance();
    auto icon = isUsableWebClipIdentifier(identifier) ? controller->model()->bookmarkIconForWebClipIdentifier(*identifier) : nullptr;
    if (icon)
        controller->uninstallIconAnimate(icon, true);
    else
        HTFLog("Unable to find icon with webclip identifier [%@] for removal.", identifier.value_or(std::string()));
    return kHTMachResultSuccess;
}

int _HTXXCancelDownloadingIconForDisplayIdentifier(MPServerCall& call)
{
    const std::optional<std::string> bundleIdentifier = call.string(0);
    if (!bundleIdentifier || bundleIdentifier->empty())
        return kHTMachResultSuccess;
    const std::string leafIdentifier = HTDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(*bundleIdentifier);
    FNLogDebug("_HTXXCancelDownloadingIconForDisplayIdentifier: uniqueID=%@", *bundleIdentifier);
    auto controller = HTIconController::sharedInstance();
    auto model = controller->model();
    if (controller->iconToReveal() && controller->iconToReveal()->leafIdentifier() == leafIdentifier)
        controller->setIconToRevealRevealingPrevious(nullptr, false);
    else if (!model->leafIconForIdentifier(leafIdentifier))
        return kHTMachResultSuccess;
    HTApplicationLibraryObserver::sharedInstance()->notePlaceholderCancelled(*bundleIdentifier);
    model->clearDesiredIconState();
    return kHTMachResultSuccess;
}

int _HTXXReloadIconForIdentifier(MPServerCall& call)
{
    if (auto icon = iconModel()->leafIconForIdentifier(call.string(0)))
        icon->reloadIconImage();
    return kHTMachResultSuccess;
}

int _HTXXScrollToIconWithDisplayIdentifier(MPServerCall& call)
{
    return HTMachAuthenticateSystemClient(call.token(), "_HTXXScrollToIconWithDisplayIdentifier", [&] {
        const std::optional<std::string> bundleIdentifier = call.string(0);
        auto controller = HTIconController::sharedInstance();
        std::shared_ptr<HTLeafIcon> icon = controller->model()->downloadingIconForBundleIdentifier(bundleIdentifier);
        if (!icon)
            icon = controller->model()->leafIconForIdentifier(bundleIdentifier);
        if (!icon)
            return kHTMachResultFailure;
        controller->setIconToRevealRevealingPrevious(icon, true);
        const bool homeScreenVisible = !HTWorkspaceActiveAlert() && !HTWorkspaceTopApplication();
        if (homeScreenVisible || !call.uint8(1))
            controller->scrollToIconToRevealAnimated(homeScreenVisible);
        else
            HTWorkspaceActivateHearth();
        return kHTMachResultSuccess;
    });
}

int _HTXXGetHomeScreenMetrics(MPServerCall& call)
{
    auto controller = HTIconController::sharedInstance();
    const auto screen = PWScreen::mainScreen();
    const FNRect bounds = screen ? screen->_referenceBounds() : FNRect{};
    const FNSize iconSize = HTIconView::defaultVisibleIconImageSize();
    const HTIconListDeviceFacts facts = HTIconListDeviceFacts::current();
    const auto folderPages = std::int32_t(controller->maxListCountForFolders());
    call.setDouble(0, bounds.size.width);
    call.setDouble(1, bounds.size.height);
    call.setDouble(2, iconSize.width);
    call.setDouble(3, iconSize.height);
    call.setInt32(4, std::int32_t(controller->maxRowCountForListInRootFolderWithInterfaceOrientation(1)));
    call.setInt32(5, std::int32_t(controller->maxColCountForListInRootFolderWithInterfaceOrientation(1)));
    call.setInt32(6, std::int32_t(controller->maxIconCountForDock()));
    call.setInt32(7, folderPages);
    call.setInt32(8, HTFolderIconListView::visibleRowsForDevice(facts));
    call.setInt32(9, HTFolderIconListView::columnsForDevice(facts));
    call.setInt32(10, folderPages);
    return kHTMachResultSuccess;
}

int _HTXXGetIconState(MPServerCall& call)
{
    return HTMachAuthenticateEntitlement(call.token(), kIconStateEntitlement, "_HTXXGetIconState", [&] {
        return HTMachReplyWithPropertyList(call, iconModel()->exportState(call.uint8(0)));
    });
}

int _HTXXGetPendingIconState(MPServerCall& call)
{
    return HTMachAuthenticateEntitlement(call.token(), kIconStateEntitlement, "_HTXXGetPendingIconState", [&] {
        return HTMachReplyWithPropertyList(call, iconModel()->exportPendingStateIncludeMissingIcons(call.uint8(0), true));
    });
}

int _HTXXGetFlattenedIconState(MPServerCall& call)
{
    return HTMachAuthenticateEntitlement(call.token(), kIconStateEntitlement, "_HTXXGetFlattenedIconState", [&] {
        const bool flag = call.uint8(0);
        return HTMachReplyWithPropertyList(call, iconModel()->exportFlattenedStateIncludeMissingIcons(flag, flag));
    });
}

int _HTXXSetIconState(MPServerCall& call)
{
    return HTMachAuthenticateEntitlement(call.token(), kIconStateEntitlement, "_HTXXSetIconState", [&] {
        const auto state = HTMachPropertyListFromRequest(call.bytes(0), HTMachPropertyListKind::Any);
        if (!state)
            return kHTMachResultFailure;
        return HTIconController::sharedInstance()->importIconState(*state) ? kHTMachResultSuccess : kHTMachResultFailure;
    });
}

int _HTXXGetDisplayIdentifiers(MPServerCall& call)
{
    return HTMachAuthenticateSystemClient(call.token(), "_HTXXGetDisplayIdentifiers", [&] {
        // The registry and the icon controller belong to the main thread.
        FNValue identifiers = FNValue::array();
        FNQueue::main()->sync([&] {
            auto shell = Hearth::sharedApplicationIfExists();
            if (!shell || !shell->hasFinishedLaunching())
                return;
            for (const std::string& identifier : HTIconController::sharedInstance()->visibleIconStateDisplayIdentifiers().value_or(
                     std::set<std::string>{}))
                identifiers.append(identifier);
        });
        return HTMachReplyWithPropertyList(call, identifiers);
    });
}

int HTIconPNGDataForIdentifier(const std::string& identifier, FNData& bytes)
{
    std::shared_ptr<PWImage> image;
    FNQueue::main()->sync([&] {
        auto controller = HTIconController::sharedInstance();
        auto model = controller->model();
        auto icon = model->leafIconForIdentifier(identifier);
        if (icon) {
            image = icon->getStandardIconImageForLocation(kIconLocationHomeScreen);
            // A query leaves no images cached for icons nobody sees.
            if (!controller->isIconVisiblyRepresented(icon))
                icon->purgeCachedImages();
        } else if (auto downloading = model->downloadingIconForBundleIdentifier(identifier)) {
            image = downloading->homescreenIconImage();
        }
    });
    if (!image || !image->bitmap())
        return kHTMachResultFailure;
    bytes = image->bitmap()->pngData();
    return bytes.empty() ? kHTMachResultFailure : kHTMachResultSuccess;
}

int _HTXXGetIconPNGData(MPServerCall& call)
{
    return HTMachAuthenticateEntitlement(call.token(), kIconStateEntitlement, "_HTXXGetIconPNGData", [&] {
        const std::optional<std::string> identifier = call.string(0);
        FNData bytes;
        if (!identifier || HTIconPNGDataForIdentifier(*identifier, bytes) != kHTMachResultSuccess)
            return kHTMachResultFailure;
        call.setBytes(0, std::move(bytes));
        return kHTMachResultSuccess;
    });
}
