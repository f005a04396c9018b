#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNString.h"
#include "foundation/FNWeakCollection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class FNNotificationObservation;
class HTApplication;
class HTApplicationRestrictionController;

// Tags always visible or hidden beside the device's.
inline constexpr const char* HTInternalAppTag = "HTInternalAppTag";
inline constexpr const char* HTNonDefaultSystemAppTag = "HTNonDefaultSystemAppTag";

// What the restriction controller asks of the registry.
class HTApplicationRestrictionDataSource {
public:
    virtual ~HTApplicationRestrictionDataSource() = default;
    virtual std::shared_ptr<HTApplication> applicationWithBundleIdentifier(const std::string& bundleIdentifier) = 0;
    virtual std::vector<std::shared_ptr<HTApplication>> allApplications() = 0;
    virtual std::vector<std::string> allBundleIdentifiers() = 0;
    virtual void noteNeedsToRefreshVisiblityOverrides() = 0;
    virtual std::set<std::string> bundleIdentifiersWithVisibilityOverrideHidden() = 0;
};

// Told of the visible and hidden icon tags (bundle identifiers among the hidden ones).
class HTApplicationRestrictionObserver {
public:
    virtual ~HTApplicationRestrictionObserver() = default;
    virtual void applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(HTApplicationRestrictionController& controller,
                                                                              const std::set<std::string>& visibleTags,
                                                                              const std::set<std::string>& hiddenTags) = 0;
};

// Decides which installed applications are restricted (profiles' restricted identifiers, their
// allow-list and maximum rating, the carrier's disabled applications) and which icon tags are
// visible or hidden (device-property questions answered true), tells its observers, and ends
// running applications that become restricted. Main thread.
class HTApplicationRestrictionController : public FNObject {
public:
    explicit HTApplicationRestrictionController(std::shared_ptr<HTApplicationRestrictionDataSource> dataSource = nullptr);
    ~HTApplicationRestrictionController() override;

    // An observer not yet present is told the state at once (once posting has begun).
    void addObserver(const std::shared_ptr<HTApplicationRestrictionObserver>& observer);
    void removeObserver(const HTApplicationRestrictionObserver* observer);
    bool isApplicationIdentifierRestricted(const std::string& bundleIdentifier) const;

    void noteApplicationIdentifiersDidChangeWithAddedModifiedRemoved(const std::set<std::string>& added,
                                                                    const std::set<std::string>& modified,
                                                                    const std::set<std::string>& removed);
    void noteVisibilityOverridesDidChange() { _postState(); }
    // Once the shell has finished launching.
    void beginPostingChanges();
    void updateRestrictions() { _updateRestrictionsForce(false); }
    void updateVisibilityPreferences();
    const std::set<std::string>& enabledTags() const { return enabledTags_; }

private:
    void _updateRestrictionsForce(bool force);
    void _postState();
    void _tagAnswerDidChange(const std::string& tag);
    bool isValidTag(const std::string& tag);

    std::weak_ptr<HTApplicationRestrictionDataSource> dataSource_;
    FNWeakCollection<HTApplicationRestrictionObserver> observers_;
    std::map<std::string, bool> tagValidity_;
    std::map<std::string, std::vector<std::string>> validTagsByIdentifier_;
    int tagsNotificationToken_ = 0;
    std::set<std::string> enabledTags_;
    // Every non-system application has one, asked for at each install: hashed.
    std::unordered_map<std::string, std::int64_t, FNTransparentStringHash, std::equal_to<>> ratingRanksByIdentifier_;
    std::optional<std::set<std::string>> restrictedIdentifiers_;
    bool showInternalApplications_ = false;
    bool hasHideNonDefaultApplicationsCapability_ = false;
    bool showAllSystemApplications_ = true;
    bool canPostRestrictionState_ = false;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
