#include "iconmodel/HTApplicationIcon.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWIconImages.h"

HTApplicationIcon::HTApplicationIcon(const std::shared_ptr<HTApplication>& application)
    : HTLeafIcon(application->iconIdentifier(), application->bundleIdentifier()), application_(application)
{
}

std::shared_ptr<HTApplicationIcon> HTApplicationIcon::withApplication(const std::shared_ptr<HTApplication>& application)
{
    return _makeWithApplication<HTApplicationIcon>(application);
}

std::shared_ptr<HTApplication> HTApplicationIcon::application() const
{
    if (std::shared_ptr<HTApplication> application = application_.lock())
        return application;
    const std::optional<std::string> bundleID = applicationBundleID();
    std::shared_ptr<HTApplicationController> registry = HTApplicationController::sharedInstanceIfExists();
    return registry && bundleID ? registry->applicationWithBundleIdentifier(*bundleID) : nullptr;
}

std::shared_ptr<HTLeafIcon> HTApplicationIcon::copy() const
{
    const std::shared_ptr<HTApplication> application = this->application();
    if (!application)
        return HTLeafIcon::copy();
    auto copy = std::make_shared<HTApplicationIcon>(application);
    copyStateInto(*copy);
    copy->addIconDataSource(application);
    return copy;
}

std::set<std::string> HTApplicationIcon::tags() const
{
    const std::shared_ptr<HTApplication> application = this->application();
    return application ? application->tags() : std::set<std::string>();
}

std::string HTApplicationIcon::automationID() const
{
    return "BTN " + applicationBundleID().value_or("");
}

void HTApplicationIcon::setBadge(const FNValue& badge)
{
    if (const std::shared_ptr<HTApplication> application = this->application())
        application->setBadge(badge);
}

std::optional<std::vector<std::string>> HTApplicationIcon::folderTitleOptions() const
{
    const std::shared_ptr<HTApplication> application = this->application();
    if (!application)
        return std::nullopt;
    return application->folderNames();
}

std::optional<std::string> HTApplicationIcon::folderFallbackTitle() const
{
    const std::shared_ptr<HTApplication> application = this->application();
    if (!application)
        return std::nullopt;
    if (std::optional<std::string> fallback = application->fallbackFolderName())
        return fallback;
    const std::vector<std::string> names = application->folderNames();
    if (names.empty())
        return std::nullopt;
    return names.front();
}

std::shared_ptr<PWImage> HTApplicationIcon::generateIconImage(int format)
{
    return __loadIconImageForDataSourceFormat(activeDataSource(), format);
}

std::shared_ptr<PWImage> HTApplicationIcon::__loadIconImageForDataSourceFormat(
    const std::shared_ptr<HTLeafIconDataSource>& source, int format)
{
    return source ? source->iconImageWithFormat(sharedLeafIcon(), format) : nullptr;
}

std::shared_ptr<PWImage> HTApplicationIcon::__loadUnmaskedIconImageForFormat(int format) const
{
    const std::shared_ptr<HTApplication> application = this->application();
    if (!application || !application->_appInfo())
        return nullptr;
    double scale = HTIconMainScreenScale();
    const TZIconVariant variant = PWIconVariantForImageFormat(format, &scale);
    std::shared_ptr<TZBitmap> artwork = TZCreateBestImageForVariantFromBundle(application->_appInfo()->bundleURL(), variant);
    std::shared_ptr<TZBitmap> square = TZCreateIconFromImageForVariant(artwork, variant, kTZIconOptionSquareUnmasked);
    return PWBitmapImage::imageWithBitmap(std::move(square), scale, PWImageOrientationUp);
}

std::shared_ptr<PWImage> HTApplicationIcon::getUnmaskedIconImage(int format)
{
    if (!FNIsMainThread())
        FNRaiseInternalInconsistency("only valid on main thread; use __loadUnmaskedIconImageForFormat for background");
    if (format == kHTIconImageFormatHomeScreen && cachedSquareHomeScreenContentsImage_)
        return cachedSquareHomeScreenContentsImage_;
    return memoryMappedIconImageForIconImage(__loadUnmaskedIconImageForFormat(format));
}

void HTApplicationIcon::asynchronouslyRequestIconImageForFormatCompletionHandler(
    int format, std::function<void(std::shared_ptr<PWImage>)> completion)
{
    const std::shared_ptr<HTApplicationIcon> icon = std::static_pointer_cast<HTApplicationIcon>(sharedIcon());
    const std::shared_ptr<FNQueue> main = FNQueue::main();
    std::function<void()> job;
    if (std::shared_ptr<PWImage> cached = getCachedIconImage(format)) {
        if (!completion)
            return;
        job = [main, cached, completion] { main->async([cached, completion] { completion(cached); }); };
    } else if (const std::shared_ptr<HTLeafIconDataSource> source = activeDataSource()) {
        const bool cache = shouldCacheImageForFormat(format);
        job = [icon, source, format, cache, completion, main] {
            std::shared_ptr<PWImage> image = source->iconImageWithFormat(icon, format);
            if (std::shared_ptr<TZBitmap> bitmap = PWImageBitmap(image))
                bitmap->preheat();
            std::shared_ptr<PWImage> square;
            if (format == kHTIconImageFormatHomeScreen) {
                square = memoryMappedIconImageForIconImage(icon->__loadUnmaskedIconImageForFormat(format));
                if (std::shared_ptr<TZBitmap> bitmap = PWImageBitmap(square))
                    bitmap->preheat();
            }
            main->async([icon, image, square, format, cache, completion] {
                if (image && cache && icon->getCachedIconImage(format) != image)
                    icon->setCachedIconImage(format, image);
                if (square && icon->cachedSquareHomeScreenContentsImage_ != square)
                    icon->cachedSquareHomeScreenContentsImage_ = square;
                if (completion)
                    completion(image);
            });
        };
    } else if (completion) {
        job = [main, completion] { main->async([completion] { completion(nullptr); }); };
    } else {
        return;
    }
    HTIconGenerationSerialQueue()->async(std::move(job));
}

bool HTApplicationIcon::isSystemApplication() const
{
    const std::shared_ptr<HTApplication> application = this->application();
    return application && application->isSystemApplication();
}

std::string HTApplicationIcon::_localizedUninstallStringForKey(const std::string& key)
{
    if (!FNIsMainThread())
        FNRaiseInternalInconsistency("this call must be made on the main thread");
    if (!uninstallStringsLocalizationBlock_) {
        uninstallStringsLocalizationBlock_ = [](const std::string& key) { return HTIconLocalizedShellString(key); };
        const std::shared_ptr<HTApplication> application = this->application();
        const std::string bundlePath =
            application && application->_appInfo() ? application->_appInfo()->bundleURL() : std::string();
        if (application && application->isSystemApplication() && !bundlePath.empty()) {
            if (std::shared_ptr<FNBundle> bundle = FNBundle::bundleWithPath(bundlePath)) {
                const FNValue table = bundle->infoDictionary()["HTUninstallIconOverrideStringsFile"];
                if (std::optional<std::string_view> name = table.asString(); name && !name->empty()) {
                    uninstallStringsLocalizationBlock_ = [bundle, table = std::string(*name)](const std::string& key) {
                        return bundle->localizedStringForKeyValueTable(key, HTIconLocalizedShellString(key), table);
                    };
                }
            }
        }
    }
    return uninstallStringsLocalizationBlock_(key);
}

std::optional<std::string> HTApplicationIcon::uninstallAlertTitle()
{
    if (!isSystemApplication())
        return HTLeafIcon::uninstallAlertTitle();
    return FNFormat(_localizedUninstallStringForKey("UNINSTALL_ICON_TITLE_REMOVE_WITH_NAME"),
                    displayNameForLocation(HTIconLocationAlert).value_or(""));
}

std::optional<std::string> HTApplicationIcon::uninstallAlertTitleNotAllowed()
{
    return _localizedUninstallStringForKey("UNINSTALL_ICON_TITLE_NOT_ALLOWED");
}

std::optional<std::string> HTApplicationIcon::uninstallAlertBody()
{
    return _localizedUninstallStringForKey(isSystemApplication() ? "UNINSTALL_ICON_BODY_REMOVE_DATA"
                                                                 : "UNINSTALL_ICON_BODY_DELETE_DATA");
}

std::optional<std::string> HTApplicationIcon::uninstallAlertBodyNotAllowed()
{
    return _localizedUninstallStringForKey("UNINSTALL_ICON_BODY_NOT_ALLOWED");
}

std::optional<std::string> HTApplicationIcon::uninstallAlertBodyForAppWithDocumentsInCloud()
{
    return _localizedUninstallStringForKey(isSystemApplication()
                                               ? "UNINSTALL_ICON_BODY_REMOVE_DATA_LEAVES_DOCUMENTS_IN_CLOUD"
                                               : "UNINSTALL_ICON_BODY_DELETE_DATA_LEAVES_DOCUMENTS_IN_CLOUD");
}

std::optional<std::string> HTApplicationIcon::uninstallAlertBodyForAppWithDocumentUpdatesPending()
{
    return _localizedUninstallStringForKey(isSystemApplication()
                                               ? "UNINSTALL_ICON_BODY_REMOVE_DATA_LOSES_PENDING_UPDATES_TO_CLOUD"
                                               : "UNINSTALL_ICON_BODY_DELETE_DATA_LOSES_PENDING_UPDATES_TO_CLOUD");
}

std::optional<std::string> HTApplicationIcon::uninstallAlertConfirmTitle()
{
    if (!isSystemApplication())
        return HTLeafIcon::uninstallAlertConfirmTitle();
    return _localizedUninstallStringForKey("UNINSTALL_ICON_BUTTON_REMOVE");
}

std::optional<std::string> HTApplicationIcon::uninstallAlertCancelTitle()
{
    if (!isSystemApplication())
        return HTLeafIcon::uninstallAlertCancelTitle();
    return _localizedUninstallStringForKey("UNINSTALL_ICON_BUTTON_CANCEL");
}
