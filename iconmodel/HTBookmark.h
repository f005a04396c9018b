#pragma once

#include "foundation/FNObject.h"
#include "iconmodel/HTLeafIconDataSource.h"

#include <memory>
#include <optional>
#include <string>

class FNNotificationObservation;
class PWWebClip;

// The web browser application that opens web clips not shown full screen.
inline constexpr const char* kHTWebBrowserBundleIdentifier = "com.varnel.trekker";

// A web clip as the data source of its icon: its title and artwork, removal, and a tap that opens
// it in a web-application host (full screen) or in the web browser.
class HTBookmark : public FNObject, public HTLeafIconDataSource {
public:
    explicit HTBookmark(std::shared_ptr<PWWebClip> webClip);
    ~HTBookmark() override;
    // Observes the first unlock, after which every icon showing the clip refreshes.
    static std::shared_ptr<HTBookmark> bookmarkWithWebClip(std::shared_ptr<PWWebClip> webClip);

    const std::shared_ptr<PWWebClip>& webClip() const { return webClip_; }
    const std::string& identifier() const;
    // "webapp:<identifier>"; nothing for an empty identifier.
    std::optional<std::string> launchURL() const;
    bool isUninstallSupported() const;

    // HTLeafIconDataSource
    unsigned iconPriority(const std::shared_ptr<HTLeafIcon>& icon) const override;
    std::shared_ptr<PWImage> iconImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) override;
    std::shared_ptr<PWImage> iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) override;
    std::optional<std::string> iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>& icon, int location) const override;
    bool iconCanEllipsizeLabel(const std::shared_ptr<HTLeafIcon>& icon) const override { (void)icon; return true; }
    bool iconCanTightenLabel(const std::shared_ptr<HTLeafIcon>& icon) const override { (void)icon; return true; }
    int iconProgressState(const std::shared_ptr<HTLeafIcon>& icon) const override { (void)icon; return 0; }
    float iconProgressPercent(const std::shared_ptr<HTLeafIcon>& icon) const override { (void)icon; return 0; }
    bool iconProgressIsPaused(const std::shared_ptr<HTLeafIcon>& icon) const override { (void)icon; return false; }
    FNValue iconBadgeNumberOrString(const std::shared_ptr<HTLeafIcon>& icon) const override { (void)icon; return {}; }
    std::optional<std::string> iconFormattedAccessoryString(const std::shared_ptr<HTLeafIcon>& icon) const override
    {
        (void)icon;
        return std::nullopt;
    }
    int iconAccessoryType(const std::shared_ptr<HTLeafIcon>& icon) const override { (void)icon; return 0; }
    bool iconIsRecentlyUpdated(const std::shared_ptr<HTLeafIcon>& icon) const override { (void)icon; return false; }
    bool iconIsBeta(const std::shared_ptr<HTLeafIcon>& icon) const override { (void)icon; return false; }
    bool iconSupportsUninstall(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconCompleteUninstall(const std::shared_ptr<HTLeafIcon>& icon) override;
    bool iconAllowsLaunch(const std::shared_ptr<HTLeafIcon>& icon) const override { (void)icon; return true; }
    bool iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>& icon, int location, const FNValue& context) override;

private:
    const std::shared_ptr<PWWebClip> webClip_;
    std::shared_ptr<FNNotificationObservation> unlockObservation_;
};
