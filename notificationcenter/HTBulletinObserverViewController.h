#pragma once

#include "notificationcenter/HTNCColumnViewController.h"
#include "postwall/POObserver.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <functional>

class GWSerialQueue;
class GWSerializedRequestQueue;
class HTBulletinListSection;
class HTPOBulletinInfo;
class HTPOSectionInfo;
class POBulletin;
class POSectionInfo;

// The notification-centre column fed by a bulletin-server observer of its own: it learns which
// sections exist, in which order and with which parameters, keeps one list section per enabled
// section with its bulletins sorted, decides which sections show and in which order, and turns
// every change into a commit to its table. Server events become requests on two serialised
// queues (sections, bulletins), run one at a time on the main queue; bulletin requests wait until
// every active section is loaded. Subclasses override the commits to arrange rows otherwise.
class HTBulletinObserverViewController : public HTNCColumnViewController, public POObserverDelegate {
public:
    static constexpr const char* kQueueIsValidTag = "_HTBulletinObserverViewControllerQueueIsValidTag";
    static constexpr int kMaximumDisabledCount = 20;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit HTBulletinObserverViewController(std::uint32_t feed);
    ~HTBulletinObserverViewController() override;
    void init() override;

    const std::shared_ptr<POObserver>& observer() const { return observer_; }
    std::uint32_t feed() const { return feed_; }
    const std::shared_ptr<GWSerializedRequestQueue>& sectionRequestQueue() const { return sectionRequestQueue_; }
    const std::shared_ptr<GWSerializedRequestQueue>& bulletinRequestQueue() const { return bulletinRequestQueue_; }

    // Handling switches (nested, 0 to 20 deep).
    void setBulletinHandlingEnabled(bool enabled);
    bool isBulletinHandlingEnabled() const;
    void setSectionHandlingEnabled(bool enabled);
    bool isSectionHandlingEnabled() const;
    void setRequestHandlingEnabled(bool enabled) override;
    bool isRequestHandlingEnabled() const override;
    int bulletinHandlingDisabledCount() const { return bulletinHandlingDisabledCount_; }
    int sectionHandlingDisabledCount() const { return sectionHandlingDisabledCount_; }

    // Sections.
    std::shared_ptr<HTPOSectionInfo> sectionWithIdentifier(const std::string& identifier) const;
    std::size_t indexOfSectionWithIdentifier(const std::string& identifier) const;
    std::shared_ptr<HTPOSectionInfo> firstSection() const;
    std::shared_ptr<HTPOSectionInfo> sectionAfterSection(const std::shared_ptr<HTPOSectionInfo>& section) const;
    int sectionOrderRule() const { return sectionOrderRule_; }
    const std::vector<std::string>& visibleSectionIDs() const { return visibleSectionIDs_; }
    const std::optional<std::vector<std::string>>& makeshiftSectionOrder() const { return makeshiftSectionOrder_; }
    void removeSection(const std::shared_ptr<HTPOSectionInfo>& section);
    void removeAndDisableSection(const std::shared_ptr<HTPOSectionInfo>& section);
    virtual void clearSection(const std::shared_ptr<HTPOSectionInfo>& section);
    void sortVisibleSections();
    void pushUpdatesAgainForFeeds(std::uint32_t feeds);
    void pushUpdatesAgainForSectionWithIdentifierFeeds(const std::string& identifier, std::uint32_t feeds);
    bool isRePushingUpdates() const { return rePushingUpdates_; }
    // The feed bits recorded for a bulletin (0x1, 0x20, 0x40, 0x8).
    std::uint32_t _feedsForBulletinID(const std::string& bulletinID) const;

    // Info factories.
    virtual std::shared_ptr<HTPOBulletinInfo> infoForBulletinInSectionForFeed(const std::shared_ptr<POBulletin>& bulletin,
                                                                              const std::shared_ptr<HTPOSectionInfo>& section, std::uint32_t feed);
    virtual std::shared_ptr<HTPOSectionInfo> infoForBulletinSection(const std::shared_ptr<HTBulletinListSection>& section);
    std::shared_ptr<HTPOSectionInfo> infoForSection(const std::shared_ptr<HTBulletinListSection>& section)
    {
        return infoForBulletinSection(section);
    }

    // Hooks.
    virtual void willAssociateBulletinWithSectionForFeed(const std::shared_ptr<HTPOBulletinInfo>&, const std::shared_ptr<HTPOSectionInfo>&,
                                                         std::uint32_t)
    {
    }
    virtual void didAssociateBulletinWithSectionForFeed(const std::shared_ptr<HTPOBulletinInfo>&, const std::shared_ptr<HTPOSectionInfo>&,
                                                        std::uint32_t)
    {
    }
    virtual void willDisassociateBulletinFromSection(const std::shared_ptr<HTPOBulletinInfo>&, const std::shared_ptr<HTPOSectionInfo>&) {}

    // Commits.
    virtual void commitInsertionOfSectionBeforeSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                                       const std::shared_ptr<HTPOSectionInfo>& before);
    virtual void commitRemovalOfSection(const std::shared_ptr<HTPOSectionInfo>& section);
    virtual void commitMoveOfSectionBeforeSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                                  const std::shared_ptr<HTPOSectionInfo>& before);
    virtual void commitReplacementWithSectionOfSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                                       const std::shared_ptr<HTPOSectionInfo>& old);
    virtual void commitReorderOfSections(const std::vector<std::shared_ptr<HTPOSectionInfo>>& sections);
    virtual void commitInsertionOfBulletinBeforeBulletinInSectionForFeed(const std::shared_ptr<HTPOBulletinInfo>& bulletin,
                                                                         const std::shared_ptr<HTPOBulletinInfo>& before,
                                                                         const std::shared_ptr<HTPOSectionInfo>& section, std::uint32_t feed);
    virtual void commitRemovalOfBulletinFromSection(const std::shared_ptr<HTPOBulletinInfo>& bulletin,
                                                    const std::shared_ptr<HTPOSectionInfo>& section);
    virtual void commitReplacementWithBulletinOfBulletinInSection(const std::shared_ptr<HTPOBulletinInfo>& bulletin,
                                                                  const std::shared_ptr<HTPOBulletinInfo>& old,
                                                                  const std::shared_ptr<HTPOSectionInfo>& section);

    // Section model updates.
    virtual void updateSectionWithInfo(const std::shared_ptr<HTPOSectionInfo>& section, const std::shared_ptr<POSectionInfo>& info);
    virtual void updateSectionWithParameters(const std::shared_ptr<HTPOSectionInfo>& section, const POSectionParameters& parameters);

    // POObserverDelegate
    void observerAddBulletinForFeed(POObserver&, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed) override;
    void observerModifyBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerRemoveBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerNoteInvalidatedBulletinIDs(POObserver&, const std::set<std::string>& bulletinIDs) override;
    void observerUpdateSectionOrderRule(POObserver&, int rule) override;
    void observerUpdateSectionOrder(POObserver&, const std::vector<std::string>& order) override;
    void observerUpdateSectionInfo(POObserver&, const std::shared_ptr<POSectionInfo>& info) override;
    void observerNoteSectionParametersChangedForSectionID(POObserver&, const POSectionParameters& parameters,
                                                          const std::string& sectionID) override;
    void observerNoteServerConnectionStateChanged(POObserver&, bool connected) override;
    // Rows' pictures are made before delivery while the column shows; else only their size, the
    // picture fetched when a row needs it.
    bool observerShouldFetchAttachmentImageBeforeBulletinDelivery(POObserver&) override { return isViewLoaded(); }
    bool observerShouldFetchAttachmentSizeBeforeBulletinDelivery(POObserver&) override { return true; }
    std::optional<POThumbnailSizeConstraints> observerThumbnailSizeConstraintsForAttachmentType(POObserver&, int type) override;
    std::shared_ptr<FNObject> observerComposedAttachmentImageForTypeThumbnailDataKey(POObserver&, int type, const FNData& data,
                                                                                   const std::string& key) override;
    FNSize observerComposedAttachmentSizeForTypeThumbnailWidthHeightKey(POObserver&, int type, double width, double height,
                                                                        const std::string& key) override;
    // HTNCTableViewControllerDelegate
    bool notificationCenterTableViewControllerShouldHighlightRowInSection(HTNCTableViewController&, const std::shared_ptr<HTRowInfo>& row,
                                                                          const std::shared_ptr<HTSectionInfo>&) override;
    bool notificationCenterTableViewControllerDidSelectRowInSection(HTNCTableViewController& table, const std::shared_ptr<HTRowInfo>& row,
                                                                    const std::shared_ptr<HTSectionInfo>& section) override;
    bool notificationCenterTableViewControllerDidSelectActionForRowInSection(HTNCTableViewController&, const std::shared_ptr<POAction>& action,
                                                                             const std::shared_ptr<HTRowInfo>& row,
                                                                             const std::shared_ptr<HTSectionInfo>&) override;

private:
    using Request = std::function<void()>;

    std::shared_ptr<HTBulletinObserverViewController> self()
    {
        return std::static_pointer_cast<HTBulletinObserverViewController>(shared_from_this());
    }
    std::shared_ptr<GWSerializedRequestQueue> _makeQueueWithLabel(const std::string& label);
    void _setupRequestQueues();
    void _teardownRequestQueues();
    void _teardownRequestQueue(std::shared_ptr<GWSerializedRequestQueue>& queue);
    void _handlingQueue_setBulletinHandlingEnabled(bool enabled);
    void _handlingQueue_setSectionHandlingEnabled(bool enabled);
    void _enqueueSectionRequest(Request request);
    void _enqueueBulletinRequest(Request request);
    void _enqueueBulletinRequestForBulletinInfo(Request request, const std::shared_ptr<HTPOBulletinInfo>& info);

    void _addBulletinToSectionForFeed(const std::shared_ptr<HTPOBulletinInfo>& info, const std::shared_ptr<HTPOSectionInfo>& section,
                                      std::uint32_t feed);
    void _replaceBulletinInSection(const std::shared_ptr<HTPOBulletinInfo>& info, const std::shared_ptr<HTPOSectionInfo>& section);
    void _removeBulletinFromSection(const std::shared_ptr<HTPOBulletinInfo>& info, const std::shared_ptr<HTPOSectionInfo>& section);
    void _addBulletinIDToSetForFeeds(const std::string& bulletinID, std::uint32_t feeds);
    void _removeBulletinIDFromAllFeeds(const std::string& bulletinID);
    void _associateBulletinWithSectionForFeed(const std::shared_ptr<HTPOBulletinInfo>& info, const std::shared_ptr<HTPOSectionInfo>& section,
                                              std::uint32_t feed);
    bool _isBulletinAssociatedWithSectionForFeed(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                 const std::shared_ptr<HTPOSectionInfo>& section, std::uint32_t feed) const;
    std::shared_ptr<HTPOBulletinInfo> _reassociateBulletinWithSection(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                                      const std::shared_ptr<HTPOSectionInfo>& section);
    void _disassociateBulletinFromSection(const std::shared_ptr<HTPOBulletinInfo>& info, const std::shared_ptr<HTPOSectionInfo>& section);

    void _updateSectionCompletion(const std::shared_ptr<POSectionInfo>& info, const std::function<void()>& completion);
    std::shared_ptr<HTPOSectionInfo> _addSection(const std::shared_ptr<POSectionInfo>& info);
    void _setSectionEnabled(const std::shared_ptr<HTPOSectionInfo>& section, bool enabled);
    void _loadSection(const std::shared_ptr<HTPOSectionInfo>& section);
    bool _isSectionVisible(const std::string& identifier) const;
    void _setSectionVisible(const std::shared_ptr<HTPOSectionInfo>& section, bool visible);
    void _insertSectionIfNecessaryCommit(const std::shared_ptr<HTPOSectionInfo>& section, bool commit);
    void _updateMakeshiftSectionOrderIfNecessary(const std::string& identifier);
    int _compareSectionIdentifiers(const std::string& first, const std::string& second) const;
    void _sortAndCommitReloadOfSections();
    void _setSectionOrderRule(int rule);
    void _setSectionOrderAndSortSections(const std::vector<std::string>& order, bool sort);

    std::shared_ptr<HTPOBulletinInfo> _bulletinWithIdentifierInSection(const std::string& bulletinID,
                                                                       const std::shared_ptr<HTPOSectionInfo>& section);
    std::shared_ptr<HTPOBulletinInfo> _bulletinAtIndexInSection(std::size_t index, const std::shared_ptr<HTPOSectionInfo>& section);
    std::shared_ptr<HTPOBulletinInfo> _bulletinAfterBulletinInSection(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                                      const std::shared_ptr<HTPOSectionInfo>& section);

    std::shared_ptr<POObserver> observer_;
    const std::uint32_t feed_;
    std::shared_ptr<GWSerializedRequestQueue> sectionRequestQueue_;
    std::shared_ptr<GWSerializedRequestQueue> bulletinRequestQueue_;
    std::shared_ptr<GWSerialQueue> handlingControlQueue_;
    std::optional<std::map<std::string, std::shared_ptr<HTPOSectionInfo>>> enabledSectionInfosByID_;
    std::vector<std::string> visibleSectionIDs_;
    bool haveVisibleSectionIDs_ = false;
    std::optional<std::map<std::uint32_t, std::set<std::string>>> bulletinIDsByFeed_;
    int sectionOrderRule_ = 1;
    std::optional<std::vector<std::string>> sectionOrder_;
    std::optional<std::vector<std::string>> makeshiftSectionOrder_;
    int bulletinHandlingDisabledCount_ = 0;
    int sectionHandlingDisabledCount_ = 0;
    bool rePushingUpdates_ = false;
};
