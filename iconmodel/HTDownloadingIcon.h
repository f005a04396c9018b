#pragma once

#include "iconmodel/HTLeafIcon.h"

#include <memory>
#include <string>

class HTApplicationPlaceholder;

// The icon of an application being downloaded or installed, with the application's placeholder as
// data source. Its leaf identifier is derived from the bundle identifier so it never equals the
// application's icon; it remembers whether the user deleted it during the download.
class HTDownloadingIcon : public HTLeafIcon {
public:
    explicit HTDownloadingIcon(const std::shared_ptr<HTApplicationPlaceholder>& placeholder);
    static std::shared_ptr<HTDownloadingIcon> withApplicationPlaceholder(const std::shared_ptr<HTApplicationPlaceholder>& placeholder);
    // "com.varnel.downloadingicon-<bundle identifier>"
    static std::string leafIdentifierForApplicationPlaceholderBundleID(const std::string& bundleIdentifier);

    void setApplicationPlaceholder(const std::shared_ptr<HTApplicationPlaceholder>& placeholder);
    std::shared_ptr<HTApplicationPlaceholder> appPlaceholder() const override { return appPlaceholder_; }
    bool isDownloadingIcon() const override { return true; }
    std::shared_ptr<HTLeafIcon> copy() const override;
    std::string description() const override;
    // The base grid cell darkened: opaque pixels at half brightness, transparent corners kept.
    std::shared_ptr<PWImage> gridCellImage() override;
    std::shared_ptr<PWImage> homescreenIconImage();
    std::string realDisplayName() const;
    void reloadForStatusChange();
    bool uninstalledByUser() const { return wasUninstalledByUser_; }
    void setUninstalledByUser(bool flag) { wasUninstalledByUser_ = flag; }
    void cancelDownload();
    void completeUninstall() override;
    std::optional<std::string> uninstallAlertBody() override;

    static std::shared_ptr<PWImage> _darkenedIconImageForImage(const std::shared_ptr<PWImage>& image);

private:
    bool wasUninstalledByUser_ = false;
    std::shared_ptr<HTApplicationPlaceholder> appPlaceholder_;
};
