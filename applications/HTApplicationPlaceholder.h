#pragma once

#include "foundation/FNObject.h"
#include "iconmodel/HTLeafIconDataSource.h"

#include <memory>
#include <optional>
#include <string>

// Posted by the placeholder controller (as object) when placeholders came, changed or went; the
// user info lists each non-empty kind under its key.
inline constexpr const char* HTApplicationPlaceholdersDidChangeNotification = "HTApplicationPlaceholdersDidChangeNotification";
inline constexpr const char* HTApplicationPlaceholdersAddedKey = "__placeholdersAdded";
inline constexpr const char* HTApplicationPlaceholdersModifiedKey = "__placeholdersModified";
inline constexpr const char* HTApplicationPlaceholdersRemovedKey = "__placeholdersRemoved";

// The stand-in of an application being downloaded or installed, and the data source of its
// downloading icon: the status label, the progress and what a tap does (pause or resume).
class HTApplicationPlaceholder : public FNObject, public HTLeafIconDataSource {
public:
    enum class State { Waiting, Downloading, Paused, Installing, Failed };

    HTApplicationPlaceholder(std::string applicationBundleID, std::string applicationDisplayName);

    const std::string& applicationBundleID() const { return applicationBundleID_; }
    const std::string& applicationDisplayName() const { return applicationDisplayName_; }
    State state() const { return state_; }
    double fraction() const { return fraction_; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isCancelled() const { return cancelled_; }

    // Progress of the download; each change tells the icons showing it.
    void setFractionCompleted(double fraction);
    void setState(State state);
    // The placeholder's artwork for the format; nothing while it has none.
    std::shared_ptr<PWImage> fetchIconImageWithFormat(int format) const;
    // Cancels the download; the placeholder is finished and every icon detaches it.
    void cancel();

    // HTLeafIconDataSource
    unsigned iconPriority(const std::shared_ptr<HTLeafIcon>& icon) const override;
    std::shared_ptr<PWImage> iconImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) override;
    std::shared_ptr<PWImage> iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) override;
    std::optional<std::string> iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>& icon, int location) const override;
    bool iconCanEllipsizeLabel(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconCanTightenLabel(const std::shared_ptr<HTLeafIcon>& icon) const override;
    int iconProgressState(const std::shared_ptr<HTLeafIcon>& icon) const override;
    float iconProgressPercent(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconProgressIsPaused(const std::shared_ptr<HTLeafIcon>& icon) const override;
    FNValue iconBadgeNumberOrString(const std::shared_ptr<HTLeafIcon>& icon) const override;
    std::optional<std::string> iconFormattedAccessoryString(const std::shared_ptr<HTLeafIcon>& icon) const override;
    int iconAccessoryType(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconIsRecentlyUpdated(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconIsBeta(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconSupportsUninstall(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconCompleteUninstall(const std::shared_ptr<HTLeafIcon>& icon) override;
    bool iconAllowsLaunch(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>& icon, int location, const FNValue& context) override;

    std::string description() const override;

private:
    void postChange();

    const std::string applicationBundleID_;
    const std::string applicationDisplayName_;
    State state_ = State::Waiting;
    double fraction_ = 0;
    bool cancelled_ = false;
};
