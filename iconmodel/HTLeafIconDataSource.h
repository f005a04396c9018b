#pragma once

#include "foundation/FNValue.h"

#include <memory>
#include <optional>
#include <string>

class HTLeafIcon;
class PWImage;

// Posted by a data source (as object): something other than the image changed.
inline constexpr const char* HTLeafIconDataSourceDidChangeNotification = "HTLeafIconDataSourceDidChangeNotification";
// Posted by a data source: a new image exists, of the format under the key when it says which.
inline constexpr const char* HTLeafIconDataSourceDidGenerateImageNotification =
    "HTLeafIconDataSourceDidGenerateImageNotification";
inline constexpr const char* kHTLeafIconDataSourceDidGenerateImageFormatKey = "kHTLeafIconDataSourceDidGenerateImageFormatKey";
// Posted by a data source that is finished: every icon detaches it.
inline constexpr const char* HTLeafIconDataSourceDidInvalidateNotification = "HTLeafIconDataSourceDidInvalidateNotification";

// Priorities of the system's data sources: the higher one attached to an icon is the active one.
inline constexpr unsigned HTLeafIconDataSourcePriorityWebClip = 0;
inline constexpr unsigned HTLeafIconDataSourcePriorityApplication = 1;
inline constexpr unsigned HTLeafIconDataSourcePriorityPlaceholder = 2;

// Where a leaf icon takes everything but its identity from: image, name, label, progress, badge,
// marks, uninstall and launch. The icon is passed so one source can serve several icons. A source
// must be an FNObject: icons follow its notifications with it as object.
class HTLeafIconDataSource {
public:
    virtual ~HTLeafIconDataSource() = default;

    virtual unsigned iconPriority(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual std::shared_ptr<PWImage> iconImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) = 0;
    virtual std::shared_ptr<PWImage> iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) = 0;
    virtual std::optional<std::string> iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>& icon, int location) const = 0;
    virtual bool iconCanEllipsizeLabel(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual bool iconCanTightenLabel(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual int iconProgressState(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual float iconProgressPercent(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual bool iconProgressIsPaused(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual FNValue iconBadgeNumberOrString(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual std::optional<std::string> iconFormattedAccessoryString(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual int iconAccessoryType(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual bool iconIsRecentlyUpdated(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual bool iconIsBeta(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual bool iconSupportsUninstall(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual bool iconCompleteUninstall(const std::shared_ptr<HTLeafIcon>& icon) = 0;
    virtual bool iconAllowsLaunch(const std::shared_ptr<HTLeafIcon>& icon) const = 0;
    virtual bool iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>& icon, int location,
                                               const FNValue& context) = 0;
};
