#pragma once

#include "foundation/FNObject.h"
#include "iconmodel/HTLeafIconDataSource.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class HTLeafIcon;

// The car display's icon controller. So far the data source of the car display's own icons (each
// named from the car string table and running an operation of its own when tapped) and the
// capacities the car screen's icon model asks: five pages, no dock.
class HTAurigaIconController : public FNObject, public HTLeafIconDataSource {
public:
    // The string table the car icons are named from.
    static constexpr const char* kStringTable = "CarDisplay";

    // A car icon under the leaf identifier, named by the key, that runs the operation when tapped.
    std::shared_ptr<HTLeafIcon> iconWithLeafIdentifierNameKeyOperation(const std::string& leafIdentifier,
                                                                      const std::string& nameKey,
                                                                      std::function<void()> operation);

    static std::uint32_t maxIconCountForDock() { return 0; }
    static std::uint32_t maxListCountForFolders() { return 5; }
    static bool supportsDock() { return false; }

    // HTLeafIconDataSource
    unsigned iconPriority(const std::shared_ptr<HTLeafIcon>& icon) const override;
    std::shared_ptr<PWImage> iconImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) override;
    std::shared_ptr<PWImage> iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) override;
    std::optional<std::string> iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>& icon, int location) const override;
    bool iconCanEllipsizeLabel(const std::shared_ptr<HTLeafIcon>&) const override { return true; }
    bool iconCanTightenLabel(const std::shared_ptr<HTLeafIcon>&) const override { return true; }
    int iconProgressState(const std::shared_ptr<HTLeafIcon>&) const override { return 0; }
    float iconProgressPercent(const std::shared_ptr<HTLeafIcon>&) const override { return 0; }
    bool iconProgressIsPaused(const std::shared_ptr<HTLeafIcon>&) const override { return false; }
    FNValue iconBadgeNumberOrString(const std::shared_ptr<HTLeafIcon>&) const override { return {}; }
    std::optional<std::string> iconFormattedAccessoryString(const std::shared_ptr<HTLeafIcon>&) const override
    {
        return std::nullopt;
    }
    int iconAccessoryType(const std::shared_ptr<HTLeafIcon>&) const override { return 0; }
    bool iconIsRecentlyUpdated(const std::shared_ptr<HTLeafIcon>&) const override { return false; }
    bool iconIsBeta(const std::shared_ptr<HTLeafIcon>&) const override { return false; }
    bool iconSupportsUninstall(const std::shared_ptr<HTLeafIcon>&) const override { return false; }
    bool iconCompleteUninstall(const std::shared_ptr<HTLeafIcon>&) override { return true; }
    bool iconAllowsLaunch(const std::shared_ptr<HTLeafIcon>&) const override { return true; }
    bool iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>& icon, int location, const FNValue& context) override;

private:
    struct CarIcon {
        std::string nameKey;
        std::function<void()> operation;
    };
    std::map<std::string, CarIcon> icons_;
};
