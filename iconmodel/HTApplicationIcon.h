#pragma once

#include "foundation/FNAssert.h"
#include "iconmodel/HTLeafIcon.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTApplication;
class PWImage;

// The leaf icon of an installed application, with the application as its data source. Adds what
// only applications have: tags, badges written back to the application, folder names from its
// information, uninstall texts a system application may override from its own bundle, the square
// unmasked artwork, and images made in the background on the icon generation queue.
class HTApplicationIcon : public HTLeafIcon {
public:
    // Use withApplication: the application is attached as data source once the icon is shared.
    explicit HTApplicationIcon(const std::shared_ptr<HTApplication>& application);
    static std::shared_ptr<HTApplicationIcon> withApplication(const std::shared_ptr<HTApplication>& application);

    // The application, found again in the registry by bundle identifier when it went away.
    std::shared_ptr<HTApplication> application() const override;
    std::shared_ptr<HTLeafIcon> copy() const override;
    bool isApplicationIcon() const override { return true; }
    std::set<std::string> tags() const override;
    std::string automationID() const override;
    void setBadge(const FNValue& badge) override;
    std::optional<std::vector<std::string>> folderTitleOptions() const override;
    std::optional<std::string> folderFallbackTitle() const override;

    std::shared_ptr<PWImage> generateIconImage(int format) override;
    // The square, unmasked artwork of the format, made now. Any thread.
    std::shared_ptr<PWImage> __loadUnmaskedIconImageForFormat(int format) const;
    // Main thread only: the cached square image for format 2, else a pooled copy made now.
    std::shared_ptr<PWImage> getUnmaskedIconImage(int format) override;
    // Makes the image on the icon generation queue and hands it to the completion on the main queue.
    void asynchronouslyRequestIconImageForFormatCompletionHandler(int format,
                                                                 std::function<void(std::shared_ptr<PWImage>)> completion);
    const std::shared_ptr<PWImage>& cachedSquareHomeScreenContentsImage() const { return cachedSquareHomeScreenContentsImage_; }

    std::optional<std::string> uninstallAlertTitle() override;
    std::optional<std::string> uninstallAlertTitleNotAllowed() override;
    std::optional<std::string> uninstallAlertBody() override;
    std::optional<std::string> uninstallAlertBodyNotAllowed() override;
    std::optional<std::string> uninstallAlertBodyForAppWithDocumentsInCloud() override;
    std::optional<std::string> uninstallAlertBodyForAppWithDocumentUpdatesPending() override;
    std::optional<std::string> uninstallAlertConfirmTitle() override;
    std::optional<std::string> uninstallAlertCancelTitle() override;

protected:
    // A new icon of the class with the application attached as its data source; the application's
    // header must be seen where this is used.
    template <typename Icon>
    static std::shared_ptr<Icon> _makeWithApplication(const std::shared_ptr<HTApplication>& application)
    {
        FN_PARAMETER_ASSERT(application != nullptr);
        auto icon = std::make_shared<Icon>(application);
        icon->addIconDataSource(application);
        return icon;
    }

private:
    std::shared_ptr<PWImage> __loadIconImageForDataSourceFormat(const std::shared_ptr<HTLeafIconDataSource>& source,
                                                                int format);
    std::string _localizedUninstallStringForKey(const std::string& key);
    bool isSystemApplication() const;

    std::shared_ptr<PWImage> cachedSquareHomeScreenContentsImage_;
    std::function<std::string(const std::string& key)> uninstallStringsLocalizationBlock_;
    const std::weak_ptr<HTApplication> application_;
};
