#pragma once

#include "iconmodel/HTIcon.h"
#include "iconmodel/HTLeafIconDataSource.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

class FNNotification;
class FNNotificationObservation;

// An icon that stands for one launchable thing (an application, a web clip, a download, a car
// display icon). It keeps its identity, its leaf identifier, and takes everything else from the
// highest-priority data source attached to it, whose change, image and invalidate notifications
// it follows. Equal to every leaf icon with the same leaf identifier.
class HTLeafIcon : public HTIcon {
public:
    HTLeafIcon(std::string leafIdentifier, std::optional<std::string> applicationBundleID);
    ~HTLeafIcon() override;

    static std::shared_ptr<HTLeafIcon> withLeafIdentifierApplicationBundleID(std::string leafIdentifier,
                                                                             std::optional<std::string> applicationBundleID);

    std::optional<std::string> leafIdentifier() const override { return leafIdentifierText(); }
    std::optional<std::string> applicationBundleID() const override { return applicationBundleID_; }
    HTIconNodeIdentifier nodeIdentifier() const override { return nodeIdentifier_; }

    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    // A new icon of the same class with the same identity, uninstalled state and data sources.
    virtual std::shared_ptr<HTLeafIcon> copy() const;
    std::string description() const override;

    void addIconDataSource(const std::shared_ptr<HTLeafIconDataSource>& source);
    // The same for a source of a class known to be an object: a boot attaches one to every
    // application's icon, and finding the object of a bare source takes a cross-cast.
    template <typename Source>
        requires std::derived_from<Source, FNObject> && std::derived_from<Source, HTLeafIconDataSource>
    void addIconDataSource(const std::shared_ptr<Source>& source)
    {
        attachIconDataSource(source, source);
    }
    void removeIconDataSource(const std::shared_ptr<HTLeafIconDataSource>& source);
    // Every attached source that is a T or derives from it.
    template <typename T> void removeIconDataSourcesOfClass()
    {
        removeIconDataSourcesMatching([](const HTLeafIconDataSource* source) { return dynamic_cast<const T*>(source) != nullptr; });
    }
    void removeIconDataSourcesMatching(const std::function<bool(const HTLeafIconDataSource*)>& matches);
    const std::shared_ptr<HTLeafIconDataSource>& activeDataSource() const { return activeDataSource_; }
    std::vector<std::shared_ptr<HTLeafIconDataSource>> dataSources() const;

    // Forwarded to the active data source.
    std::shared_ptr<PWImage> generateIconImage(int format) override;
    std::shared_ptr<PWImage> getGenericIconImage(int format) override;
    std::optional<std::string> displayNameForLocation(int location) const override;
    bool canEllipsizeLabel() const override;
    bool canTightenLabel() const override;
    int progressState() const override;
    float progressPercent() const override;
    bool progressIsPaused() const override;
    FNValue badgeNumberOrString() const override;
    std::optional<std::string> accessoryTextForLocation(int location) const override;
    int accessoryTypeForLocation(int location) const override;
    bool isRecentlyUpdated() const override;
    bool isBeta() const override;
    bool isUninstallSupported() const override;
    bool launchEnabled() const override;
    void launchFromLocationContext(int location, const FNValue& context) override;

    void setUninstalled() override;
    void completeUninstall() override;
    const std::shared_ptr<HTLeafIconDataSource>& dataSourceAtUninstallation() const { return dataSourceAtUninstallation_; }

protected:
    std::shared_ptr<HTLeafIcon> sharedLeafIcon() const { return std::static_pointer_cast<HTLeafIcon>(sharedIcon()); }
    // Carries the uninstalled state and data sources over to a copy made by a subclass.
    void copyStateInto(HTLeafIcon& copy) const;

private:
    // A source attached to the icon. The observation made when it was attached hears its
    // invalidation, and its change and image notices while it has been active ever since; a source
    // that becomes active later is heard through an observation made then, so that the icon hears
    // it in its place among the other observers from then on.
    struct AttachedDataSource {
        std::shared_ptr<HTLeafIconDataSource> source;
        std::shared_ptr<FNNotificationObservation> observation;
        bool observationHearsActiveNotices = false;
        std::shared_ptr<FNNotificationObservation> activeObservation;
    };

    AttachedDataSource* attached(const HTLeafIconDataSource* source);
    // The source's notifications carry the object.
    void attachIconDataSource(const std::shared_ptr<HTLeafIconDataSource>& source, const FNObjectRef& object);
    // The source just attached, if any, is heard through its own observation when it takes over.
    void _updateActiveDataSource(AttachedDataSource* justAttached = nullptr);
    void attachedDataSourceDidPost(const std::shared_ptr<HTLeafIconDataSource>& source, const FNNotification& notification);
    std::shared_ptr<FNNotificationObservation> observeActiveDataSource();
    void activeDataSourceDidPost(const FNNotification& notification);
    void activeDataSourceDidChange();
    void activeDataSourceDidGenerateImage(const FNValue& userInfo);

    // The leaf identifier is kept only in the node identifier.
    const std::string& leafIdentifierText() const { return *nodeIdentifier_.string(); }

    // Made once: the indexes ask for it at every insertion.
    const HTIconNodeIdentifier nodeIdentifier_;
    const std::optional<std::string> applicationBundleID_;
    // In the order they were attached.
    std::vector<AttachedDataSource> dataSources_;
    std::shared_ptr<HTLeafIconDataSource> activeDataSource_;
    std::shared_ptr<HTLeafIconDataSource> dataSourceAtUninstallation_;
};

// The data source's object, which its notifications carry.
FNObjectRef HTLeafIconDataSourceObject(const std::shared_ptr<HTLeafIconDataSource>& source);
