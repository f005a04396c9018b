/*
 * Represents an application that is still on its way, drawing its image and name from a
 * placeholder registered as icon data source. Both creation paths, the factory and copy, construct
 * the icon first and then attach the placeholder through the setter, since the constructor takes
 * only identifiers from it. Uninstalling depends on a flag that has to be set beforehand.
 */
#include "iconmodel/HTDownloadingIcon.h"

#include "applications/HTApplicationController.h"
#include "applications/HTApplicationPlaceholder.h"
#include "foundation/FNFormat.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "stagehand/SHApplicationLibrary.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"

// The placeholder must not be null, as its bundle identifier is read for both base arguments. It
// is not stored here, so an icon built directly has no placeholder until setApplicationPlaceholder
// is called.
HTDownloadingIcon::HTDownloadingIcon(const std::shared_ptr<HTApplicationPlaceholder>& placeholder)
    : HTLeafIcon(leafIdentifierForApplicationPlaceholderBundleID(placeholder->applicationBundleID()),
                 placeholder->applicationBundleID())
{
}

std::shared_ptr<HTDownloadingIcon> HTDownloadingIcon::withApplicationPlaceholder(
    const std::shared_ptr<HTApplicationPlaceholder>& placeholder)
{
    auto icon = std::make_shared<HTDownloadingIcon>(placeholder);
    icon->setApplicationPlaceholder(placeholder);
    return icon;
}

std::string HTDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(const std::string& bundleIdentifier)
{
    return FNFormat("com.varnel.downloadingicon-%@", bundleIdentifier);
}

void HTDownloadingIcon::setApplicationPlaceholder(const std::shared_ptr<HTApplicationPlaceholder>& placeholder)
{
    // Setting the current placeholder again does nothing, which keeps it from being registered
    // twice as data source.
    if (placeholder == appPlaceholder_)
        return;
    if (appPlaceholder_)
        removeIconDataSource(appPlaceholder_);
    addIconDataSource(placeholder);
    appPlaceholder_ = placeholder;
    getIconImage(iconFormatForLocation(HTIconLocationHomeScreen));
}

std::shared_ptr<HTLeafIcon> HTDownloadingIcon::copy() const
{
    auto copy = std::make_shared<HTDownloadingIcon>(appPlaceholder_);
    copyStateInto(*copy);
    copy->wasUninstalledByUser_ = wasUninstalledByUser_;
    // The setter, rather than a plain assignment, is what registers the placeholder as a data
    // source of the copy.
    copy->setApplicationPlaceholder(appPlaceholder_);
    return copy;
}

std::string HTDownloadingIcon::description() const
{
    return FNFormat("%@ Associated bundle ID: %@ ", HTLeafIcon::description(), applicationBundleID().value_or(""));
}

std::shared_ptr<PWImage> HTDownloadingIcon::_darkenedIconImageForImage(const std::shared_ptr<PWImage>& image)
{
    if (!image)
        return nullptr;
    return HTFCreateImageFromBitmapContext(image->size(), image->scale(), 0, nullptr, [&](HTFBitmapContext& context) {
        context.drawImageInRect(image, FNRect{{0, 0}, image->size()});
        // Black at half alpha, source-atop: colours halve, coverage stays.
        TZBitmap& bitmap = *context.bitmap();
        // A pixel is four bytes; the first three are halved by integer division and the fourth,
        // the coverage, is skipped. Bytes 200, 101, 0, 255 become 100, 50, 0, 255.
        for (std::size_t offset = 0; offset < bitmap.byteCount(); offset += 4)
            for (std::size_t channel = 0; channel < 3; ++channel)
                bitmap.data()[offset + channel] = std::uint8_t(bitmap.data()[offset + channel] / 2);
    });
}

std::shared_ptr<PWImage> HTDownloadingIcon::gridCellImage()
{
    return _darkenedIconImageForImage(HTLeafIcon::gridCellImage());
}

std::shared_ptr<PWImage> HTDownloadingIcon::homescreenIconImage()
{
    const int format = iconFormatForLocation(HTIconLocationHomeScreen);
    // The generic image stands in both when there is no placeholder and when the placeholder has
    // no image for the format.
    if (appPlaceholder_)
        if (std::shared_ptr<PWImage> image = appPlaceholder_->fetchIconImageWithFormat(format))
            return image;
    return HTIcon::getGenericIconImage(format);
}

std::string HTDownloadingIcon::realDisplayName() const
{
    return appPlaceholder_ ? appPlaceholder_->applicationDisplayName() : std::string();
}

void HTDownloadingIcon::reloadForStatusChange()
{
    _notifyAccessoriesDidUpdate();
    _notifyLaunchEnabledDidChange();
}

void HTDownloadingIcon::cancelDownload()
{
    if (appPlaceholder_)
        appPlaceholder_->cancel();
}

void HTDownloadingIcon::completeUninstall()
{
    // Unless setUninstalledByUser(true) came first, the whole call is a no-op, the base class's
    // part included.
    if (!wasUninstalledByUser_)
        return;
    HTLeafIcon::completeUninstall();
    const std::optional<std::string> bundleID = applicationBundleID();
    if (!bundleID)
        return;
    auto registry = HTApplicationController::sharedInstance();
    // The application may not be registered under this identifier; then there is nothing further
    // to uninstall.
    if (auto application = registry->applicationWithBundleIdentifier(*bundleID))
        registry->uninstallApplication(application);
}

std::optional<std::string> HTDownloadingIcon::uninstallAlertBody()
{
    return HTIconLocalizedShellString("UNINSTALL_ICON_BODY_DELETE_DATA");
}
