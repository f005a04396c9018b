#include "core/HTCommon.h"
#include "notificationcenter/HTBulletinObserverViewController.h"

#include "bulletins/HTBulletinAttachmentFactory.h"
#include "bulletins/HTBulletinBannerController.h"
#include "compositing/GXImage.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNDispatchGroup.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWSerialQueue.h"
#include "groundwork/GWSerializedRequestQueue.h"
#include "hearthfoundation/HTFLog.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTBulletinListSection.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTPOBulletinInfo.h"
#include "notificationcenter/HTPOSectionInfo.h"
#include "postwall/POBulletin.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

// The feed bits whose bulletins the column records, in the order it records them.
constexpr std::uint32_t kObserverRecordedFeeds[] = {0x1, 0x20, 0x40, 0x8};
constexpr std::uint32_t kObserverLoadingFeeds = 0x61;
// How long a row waits for its application's custom content before it shows without it.
constexpr double kPreparationTimeout = 2.0;

} // namespace

HTBulletinObserverViewController::HTBulletinObserverViewController(std::uint32_t feed) : feed_(feed) {}

HTBulletinObserverViewController::~HTBulletinObserverViewController()
{
    _teardownRequestQueues();
    if (observer_) {
        observer_->invalidate();
        observer_->setDelegate(nullptr);
    }
}

void HTBulletinObserverViewController::init()
{
    HTNCColumnViewController::init();
    sectionOrderRule_ = 1;
    observer_ = std::make_shared<POObserver>();
    observer_->setDelegate(self());
    handlingControlQueue_ = GWSerialQueue::queueWithLabel("com.varnel.hearth.HTBulletinObserverViewController.handlingControlQueue");
    // The feed is given once the connection is up.
    observer_->connect();
}

// A. Request queues and handling switches.

std::shared_ptr<GWSerializedRequestQueue> HTBulletinObserverViewController::_makeQueueWithLabel(const std::string& label)
{
    auto serial = GWSerialQueue::queueWithLabel(label);
    std::weak_ptr<GWSerialQueue> weakSerial = serial;
    auto queue = std::make_shared<GWSerializedRequestQueue>(serial, [weakSerial] {
        auto held = weakSerial.lock();
        return held && held->getSpecific(kQueueIsValidTag) == 1;
    });
    serial->setSpecificForKey(kQueueIsValidTag, 1);
    return queue;
}

void HTBulletinObserverViewController::_setupRequestQueues()
{
    handlingControlQueue_->sync([this] {
        if (sectionRequestQueue_ || bulletinRequestQueue_) {
            HTFLog("Attempt to setup request queues when at least one is not 'nil' (%@, %@)",
                   sectionRequestQueue_ ? sectionRequestQueue_->description() : std::string("(null)"),
                   bulletinRequestQueue_ ? bulletinRequestQueue_->description() : std::string("(null)"));
            return;
        }
        bulletinHandlingDisabledCount_ = 0;
        sectionHandlingDisabledCount_ = 0;
        sectionRequestQueue_ = _makeQueueWithLabel("com.varnel.notificationcenter.bulletinobservervc.sectionrequestqueue");
        bulletinRequestQueue_ = _makeQueueWithLabel("com.varnel.notificationcenter.bulletinobservervc.bulletinrequestqueue");
    });
}

void HTBulletinObserverViewController::_teardownRequestQueue(std::shared_ptr<GWSerializedRequestQueue>& queue)
{
    const auto serial = queue->serialQueue();
    serial->removeSpecificForKey(kQueueIsValidTag);
    serial->resume();
    queue = nullptr;
}

void HTBulletinObserverViewController::_teardownRequestQueues()
{
    if (!sectionRequestQueue_ || !bulletinRequestQueue_)
        return;
    // Each serial queue is then suspended by the switches exactly once, and resumed once below.
    setRequestHandlingEnabled(false);
    _teardownRequestQueue(sectionRequestQueue_);
    _teardownRequestQueue(bulletinRequestQueue_);
}

namespace {

// Moves a nesting count by one, within 0 to 20; answers whether it crossed zero (1 up, -1 down).
int observerMoveCount(int& count, bool enabling)
{
    const int before = count;
    count = std::clamp(count + (enabling ? -1 : 1), 0, HTBulletinObserverViewController::kMaximumDisabledCount);
    if (before == 0 && count != 0)
        return 1;
    return before != 0 && count == 0 ? -1 : 0;
}

void observerApplyCrossing(const std::shared_ptr<GWSerializedRequestQueue>& queue, int crossing)
{
    if (!queue || crossing == 0)
        return;
    if (crossing > 0)
        queue->serialQueue()->suspend();
    else
        queue->serialQueue()->resume();
}

} // namespace

void HTBulletinObserverViewController::_handlingQueue_setBulletinHandlingEnabled(bool enabled)
{
    observerApplyCrossing(bulletinRequestQueue_, observerMoveCount(bulletinHandlingDisabledCount_, enabled));
}

void HTBulletinObserverViewController::_handlingQueue_setSectionHandlingEnabled(bool enabled)
{
    observerApplyCrossing(sectionRequestQueue_, observerMoveCount(sectionHandlingDisabledCount_, enabled));
}

void HTBulletinObserverViewController::setBulletinHandlingEnabled(bool enabled)
{
    std::weak_ptr<HTBulletinObserverViewController> weak = self();
    handlingControlQueue_->async([weak, enabled] {
        if (auto column = weak.lock())
            column->_handlingQueue_setBulletinHandlingEnabled(enabled);
    });
}

bool HTBulletinObserverViewController::isBulletinHandlingEnabled() const
{
    bool enabled = false;
    handlingControlQueue_->sync([&] { enabled = bulletinHandlingDisabledCount_ == 0; });
    return enabled;
}

void HTBulletinObserverViewController::setSectionHandlingEnabled(bool enabled)
{
    std::weak_ptr<HTBulletinObserverViewController> weak = self();
    handlingControlQueue_->async([weak, enabled] {
        if (auto column = weak.lock())
            column->_handlingQueue_setSectionHandlingEnabled(enabled);
    });
}

bool HTBulletinObserverViewController::isSectionHandlingEnabled() const
{
    bool enabled = false;
    handlingControlQueue_->sync([&] { enabled = sectionHandlingDisabledCount_ == 0; });
    return enabled;
}

void HTBulletinObserverViewController::setRequestHandlingEnabled(bool enabled)
{
    handlingControlQueue_->sync([this, enabled] {
        _handlingQueue_setBulletinHandlingEnabled(enabled);
        _handlingQueue_setSectionHandlingEnabled(enabled);
    });
}

bool HTBulletinObserverViewController::isRequestHandlingEnabled() const
{
    bool enabled = false;
    handlingControlQueue_->sync([&] { enabled = bulletinHandlingDisabledCount_ == 0 && sectionHandlingDisabledCount_ == 0; });
    return enabled;
}

void HTBulletinObserverViewController::_enqueueSectionRequest(Request request)
{
    if (sectionRequestQueue_)
        sectionRequestQueue_->addRequest(std::move(request));
}

void HTBulletinObserverViewController::_enqueueBulletinRequest(Request request)
{
    if (bulletinRequestQueue_)
        bulletinRequestQueue_->addRequest(std::move(request));
}

void HTBulletinObserverViewController::_enqueueBulletinRequestForBulletinInfo(Request request, const std::shared_ptr<HTPOBulletinInfo>& info)
{
    if (!bulletinRequestQueue_)
        return;
    // An application's custom content may never come: the column waits for it only so long.
    bulletinRequestQueue_->addAsyncRequest([info](const GWSerializedRequestQueue::Completion& completion) {
        if (!info) {
            completion();
            return;
        }
        auto done = std::make_shared<bool>(false);
        const auto finish = [done, completion] {
            if (!std::exchange(*done, true))
                completion();
        };
        const auto bulletin = info->representedBulletin();
        const auto timeout = FNQueue::main()->asyncAfter(kPreparationTimeout, [finish, bulletinID = bulletin ? bulletin->bulletinID() : ""] {
            FNLogDebug("HTBulletinObserverViewController: showing %@ without its custom content, which did not come in time", bulletinID);
            finish();
        });
        info->prepareWithCompletion([finish, timeout] {
            timeout->cancel();
            finish();
        });
    });
    bulletinRequestQueue_->addRequest(std::move(request));
}

// B. Server connection.

std::optional<POThumbnailSizeConstraints> HTBulletinObserverViewController::observerThumbnailSizeConstraintsForAttachmentType(POObserver&,
                                                                                                                      int type)
{
    return HTBulletinAttachmentFactory::listThumbnailConstraintsForAttachmentType(type);
}

std::shared_ptr<FNObject> HTBulletinObserverViewController::observerComposedAttachmentImageForTypeThumbnailDataKey(POObserver&, int type,
                                                                                                                 const FNData& data,
                                                                                                                 const std::string&)
{
    return HTBulletinAttachmentFactory::listImageForAttachmentTypeThumbnailData(type, data);
}

FNSize HTBulletinObserverViewController::observerComposedAttachmentSizeForTypeThumbnailWidthHeightKey(POObserver&, int type, double width,
                                                                                                     double height, const std::string&)
{
    return HTBulletinAttachmentFactory::listImageSizeForAttachmentTypeThumbnailWidthHeight(type, width, height);
}

void HTBulletinObserverViewController::observerNoteServerConnectionStateChanged(POObserver& observer, bool connected)
{
    _teardownRequestQueues();
    _setupRequestQueues();
    if (!connected) {
        for (const auto& identifier : std::vector<std::string>(visibleSectionIDs_)) {
            std::weak_ptr<HTBulletinObserverViewController> weak = self();
            _enqueueSectionRequest([weak, identifier] {
                if (auto column = weak.lock())
                    column->removeAndDisableSection(column->sectionWithIdentifier(identifier));
            });
        }
        std::weak_ptr<HTBulletinObserverViewController> weak = self();
        _enqueueSectionRequest([weak] {
            auto column = weak.lock();
            if (!column)
                return;
            column->enabledSectionInfosByID_.reset();
            column->visibleSectionIDs_.clear();
            column->haveVisibleSectionIDs_ = false;
            column->bulletinIDsByFeed_.reset();
            // The queue running this request goes with the others; done on the next turn so that
            // the request finishes first.
            FNQueue::main()->async([weak] {
                if (auto held = weak.lock())
                    held->_teardownRequestQueues();
            });
        });
        return;
    }

    // Bulletin requests wait until every active section is loaded.
    setBulletinHandlingEnabled(false);
    observer.setObserverFeed(feed_);
    if (!enabledSectionInfosByID_)
        enabledSectionInfosByID_.emplace();
    haveVisibleSectionIDs_ = true;
    if (!bulletinIDsByFeed_)
        bulletinIDsByFeed_.emplace();

    auto group = std::make_shared<FNDispatchGroup>();
    group->enter();
    std::weak_ptr<HTBulletinObserverViewController> weak = self();
    std::weak_ptr<POObserver> weakObserver = observer_;
    observer.getSectionOrderRuleWithCompletion([weak, weakObserver, group](int rule) {
        auto column = weak.lock();
        auto held = weakObserver.lock();
        if (!column || !held) {
            group->leave();
            return;
        }
        column->_enqueueSectionRequest([weak, rule] {
            if (auto strong = weak.lock())
                strong->_setSectionOrderRule(rule);
        });
        group->enter();
        held->getSectionInfoForActiveSectionsWithCompletion([weak, group](std::vector<std::shared_ptr<POSectionInfo>> infos) {
            auto strong = weak.lock();
            if (strong) {
                if (!strong->sectionOrder_) {
                    std::vector<std::string> order;
                    for (const auto& info : infos)
                        if (info && !info->sectionID().empty())
                            order.push_back(info->sectionID());
                    strong->_setSectionOrderAndSortSections(order, false);
                }
                for (const auto& info : infos) {
                    group->enter();
                    strong->_enqueueSectionRequest([weak, info, group] {
                        auto column = weak.lock();
                        if (!column) {
                            group->leave();
                            return;
                        }
                        column->_updateSectionCompletion(info, [group] { group->leave(); });
                    });
                }
            }
            group->leave();
        });
        group->leave();
    });
    group->notify(FNQueue::main(), [weak] {
        if (auto column = weak.lock())
            column->setBulletinHandlingEnabled(true);
    });
}

// C. Bulletin events.

void HTBulletinObserverViewController::observerAddBulletinForFeed(POObserver&, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed)
{
    if (!bulletin || !(feed & feed_))
        return;
    auto section = sectionWithIdentifier(bulletin->sectionID());
    auto info = infoForBulletinInSectionForFeed(bulletin, section, feed);
    std::weak_ptr<HTBulletinObserverViewController> weak = self();
    _enqueueBulletinRequestForBulletinInfo(
        [weak, info, section, feed] {
            if (auto column = weak.lock())
                column->_addBulletinToSectionForFeed(info, section, feed);
        },
        info);
}

void HTBulletinObserverViewController::observerModifyBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    // The server tells a modification to the feeds that hold the bulletin; the column's own are asked.
    const std::uint32_t feeds = POServer::sharedInstance()->feedsOfBulletinWithID(bulletin->bulletinID());
    if (feeds && !(feeds & feed_))
        return;
    auto section = sectionWithIdentifier(bulletin->sectionID());
    auto info = infoForBulletinInSectionForFeed(bulletin, section, feeds & feed_);
    std::weak_ptr<HTBulletinObserverViewController> weak = self();
    _enqueueBulletinRequestForBulletinInfo(
        [weak, info, section] {
            if (auto column = weak.lock())
                column->_replaceBulletinInSection(info, section);
        },
        info);
}

void HTBulletinObserverViewController::observerRemoveBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    std::weak_ptr<HTBulletinObserverViewController> weak = self();
    _enqueueBulletinRequest([weak, bulletin] {
        auto column = weak.lock();
        if (!column)
            return;
        auto section = column->sectionWithIdentifier(bulletin->sectionID());
        column->_removeBulletinFromSection(column->infoForBulletinInSectionForFeed(bulletin, section, 0), section);
    });
}

void HTBulletinObserverViewController::observerNoteInvalidatedBulletinIDs(POObserver&, const std::set<std::string>& bulletinIDs)
{
    std::weak_ptr<HTBulletinObserverViewController> weak = self();
    for (const auto& identifier : visibleSectionIDs_)
        for (const auto& bulletinID : bulletinIDs)
            _enqueueBulletinRequest([weak, identifier, bulletinID] {
                auto column = weak.lock();
                if (!column)
                    return;
                auto section = column->sectionWithIdentifier(identifier);
                column->_removeBulletinFromSection(column->_bulletinWithIdentifierInSection(bulletinID, section), section);
            });
}

void HTBulletinObserverViewController::_addBulletinToSectionForFeed(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                                    const std::shared_ptr<HTPOSectionInfo>& section, std::uint32_t feed)
{
    if (!info || !section)
        return;
    auto list = section->representedListSection();
    if (_isBulletinAssociatedWithSectionForFeed(info, section, feed)) {
        const std::size_t index = list->indexOfBulletinID(info->identifier());
        commitReplacementWithBulletinOfBulletinInSection(info, _bulletinAtIndexInSection(index, section), section);
        return;
    }
    _associateBulletinWithSectionForFeed(info, section, feed);
    _insertSectionIfNecessaryCommit(section, true);
    commitInsertionOfBulletinBeforeBulletinInSectionForFeed(info, _bulletinAfterBulletinInSection(info, section), section, feed);
}

void HTBulletinObserverViewController::_replaceBulletinInSection(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                                 const std::shared_ptr<HTPOSectionInfo>& section)
{
    if (!info || !section || !_isBulletinAssociatedWithSectionForFeed(info, section, 0))
        return;
    auto old = _reassociateBulletinWithSection(info, section);
    commitReplacementWithBulletinOfBulletinInSection(info, old, section);
}

void HTBulletinObserverViewController::_removeBulletinFromSection(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                                  const std::shared_ptr<HTPOSectionInfo>& section)
{
    if (info && section && _isBulletinAssociatedWithSectionForFeed(info, section, 0)) {
        HTFLog("[%@]: Removing bulletin %@ from section: %@", className(), info->description(), section->description());
        _disassociateBulletinFromSection(info, section);
        commitRemovalOfBulletinFromSection(info, section);
        if (section->representedListSection()->bulletinCount() == 0)
            removeSection(section);
        return;
    }
    HTFLog("[%@]: Received unknown bulletin %@ for section: %@", className(), info ? info->description() : std::string("(null)"),
           section ? section->description() : std::string("(null)"));
}

// D. Association bookkeeping.

void HTBulletinObserverViewController::_addBulletinIDToSetForFeeds(const std::string& bulletinID, std::uint32_t feeds)
{
    if (bulletinID.empty() || feeds == 0)
        return;
    if (!bulletinIDsByFeed_)
        bulletinIDsByFeed_.emplace();
    for (const std::uint32_t bit : kObserverRecordedFeeds)
        if (feeds & bit)
            (*bulletinIDsByFeed_)[bit].insert(bulletinID);
}

std::uint32_t HTBulletinObserverViewController::_feedsForBulletinID(const std::string& bulletinID) const
{
    std::uint32_t feeds = 0;
    if (bulletinID.empty() || !bulletinIDsByFeed_)
        return 0;
    for (const auto& [bit, identifiers] : *bulletinIDsByFeed_)
        if (identifiers.count(bulletinID))
            feeds |= bit;
    return feeds;
}

void HTBulletinObserverViewController::_removeBulletinIDFromAllFeeds(const std::string& bulletinID)
{
    if (bulletinID.empty() || !bulletinIDsByFeed_)
        return;
    for (auto& [bit, identifiers] : *bulletinIDsByFeed_)
        identifiers.erase(bulletinID);
}

void HTBulletinObserverViewController::_associateBulletinWithSectionForFeed(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                                            const std::shared_ptr<HTPOSectionInfo>& section, std::uint32_t feed)
{
    willAssociateBulletinWithSectionForFeed(info, section, feed);
    auto list = section->representedListSection();
    if (list && !list->hasBulletinWithID(info->identifier()))
        list->addBulletin(info->representedBulletin());
    _addBulletinIDToSetForFeeds(info->identifier(), feed);
    didAssociateBulletinWithSectionForFeed(info, section, feed);
}

bool HTBulletinObserverViewController::_isBulletinAssociatedWithSectionForFeed(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                                               const std::shared_ptr<HTPOSectionInfo>& section,
                                                                               std::uint32_t feed) const
{
    auto list = section ? section->representedListSection() : nullptr;
    if (!info || !info->representedBulletin() || !list || !list->hasBulletinWithID(info->identifier()))
        return false;
    return feed == 0 || _feedsForBulletinID(info->identifier()) == feed;
}

std::shared_ptr<HTPOBulletinInfo> HTBulletinObserverViewController::_reassociateBulletinWithSection(
    const std::shared_ptr<HTPOBulletinInfo>& info, const std::shared_ptr<HTPOSectionInfo>& section)
{
    auto list = section->representedListSection();
    auto stored = list->bulletinWithBulletinID(info->identifier());
    list->replaceBulletinWithBulletin(stored, info->representedBulletin());
    return infoForBulletinInSectionForFeed(stored, section, 0);
}

void HTBulletinObserverViewController::_disassociateBulletinFromSection(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                                        const std::shared_ptr<HTPOSectionInfo>& section)
{
    willDisassociateBulletinFromSection(info, section);
    _removeBulletinIDFromAllFeeds(info->identifier());
    auto list = section->representedListSection();
    list->removeBulletin(list->bulletinWithBulletinID(info->identifier()));
}

// E. Sections.

void HTBulletinObserverViewController::observerUpdateSectionOrderRule(POObserver&, int rule)
{
    std::weak_ptr<HTBulletinObserverViewController> weak = self();
    _enqueueSectionRequest([weak, rule] {
        if (auto column = weak.lock())
            column->_setSectionOrderRule(rule);
    });
}

void HTBulletinObserverViewController::observerUpdateSectionOrder(POObserver&, const std::vector<std::string>& order)
{
    std::weak_ptr<HTBulletinObserverViewController> weak = self();
    _enqueueSectionRequest([weak, order] {
        if (auto column = weak.lock())
            column->_setSectionOrderAndSortSections(order, true);
    });
}

void HTBulletinObserverViewController::observerUpdateSectionInfo(POObserver&, const std::shared_ptr<POSectionInfo>& info)
{
    std::weak_ptr<HTBulletinObserverViewController> weak = self();
    _enqueueSectionRequest([weak, info] {
        if (auto column = weak.lock())
            column->_updateSectionCompletion(info, nullptr);
    });
}

void HTBulletinObserverViewController::observerNoteSectionParametersChangedForSectionID(POObserver&, const POSectionParameters& parameters,
                                                                                       const std::string& sectionID)
{
    std::weak_ptr<HTBulletinObserverViewController> weak = self();
    _enqueueSectionRequest([weak, parameters, sectionID] {
        if (auto column = weak.lock())
            if (auto section = column->sectionWithIdentifier(sectionID))
                column->updateSectionWithParameters(section, parameters);
    });
}

void HTBulletinObserverViewController::_updateSectionCompletion(const std::shared_ptr<POSectionInfo>& info,
                                                                const std::function<void()>& completion)
{
    if (!info) {
        if (completion)
            completion();
        return;
    }
    auto section = sectionWithIdentifier(info->sectionID());
    if (info->enabled() && !section) {
        section = _addSection(info);
        updateSectionWithInfo(section, info);
        std::weak_ptr<HTBulletinObserverViewController> weak = self();
        std::weak_ptr<GWSerializedRequestQueue> weakQueue = sectionRequestQueue_;
        observer_->getParametersForSectionIDWithCompletion(section->identifier(), [weak, weakQueue, section, completion](POSectionParameters parameters) {
            auto queue = weakQueue.lock();
            if (!queue || !weak.lock())
                return;
            queue->addRequest([weak, section, parameters, completion] {
                auto column = weak.lock();
                if (!column)
                    return;
                column->updateSectionWithParameters(section, parameters);
                column->_loadSection(section);
                if (completion)
                    completion();
            });
        });
        return;
    }
    if (info->enabled())
        updateSectionWithInfo(section, info);
    else if (section)
        removeAndDisableSection(section);
    if (completion)
        completion();
}

std::shared_ptr<HTPOSectionInfo> HTBulletinObserverViewController::_addSection(const std::shared_ptr<POSectionInfo>& info)
{
    auto section = infoForSection(std::make_shared<HTBulletinListSection>(info));
    _setSectionEnabled(section, true);
    return section;
}

void HTBulletinObserverViewController::_setSectionEnabled(const std::shared_ptr<HTPOSectionInfo>& section, bool enabled)
{
    if (!section)
        return;
    if (!enabledSectionInfosByID_)
        enabledSectionInfosByID_.emplace();
    const std::string identifier = section->identifier();
    const bool known = enabledSectionInfosByID_->count(identifier) != 0;
    if (enabled == known)
        HTFLog("Attempt to %@ a section (%@) that %@.", std::string(enabled ? "enable" : "disable"), section->description(),
               std::string(enabled ? "already exists" : "doesn't exist"));
    if (enabled)
        (*enabledSectionInfosByID_)[identifier] = section;
    else
        enabledSectionInfosByID_->erase(identifier);
}

void HTBulletinObserverViewController::_loadSection(const std::shared_ptr<HTPOSectionInfo>& section)
{
    auto list = section ? section->representedListSection() : nullptr;
    if (!list || !(feed_ & kObserverLoadingFeeds))
        return;
    std::weak_ptr<HTBulletinObserverViewController> weak = self();
    const std::string sectionID = list->sectionID();
    observer_->getSortDescriptorsForSectionIDWithCompletion(sectionID, [weak, list, sectionID](auto descriptors) {
        auto column = weak.lock();
        if (!column)
            return;
        list->setSortDescriptors(descriptors);
        if (column->feed_ & 0x1)
            column->observer_->requestListBulletinsForSectionID(sectionID);
        if (column->feed_ & 0x20)
            column->observer_->requestTodayBulletinsForSectionID(sectionID);
        if (column->feed_ & 0x40)
            column->observer_->requestFutureBulletinsForSectionID(sectionID);
    });
}

void HTBulletinObserverViewController::updateSectionWithInfo(const std::shared_ptr<HTPOSectionInfo>& section,
                                                             const std::shared_ptr<POSectionInfo>& info)
{
    if (auto list = section ? section->representedListSection() : nullptr)
        list->updateWithSectionInfo(info);
}

void HTBulletinObserverViewController::updateSectionWithParameters(const std::shared_ptr<HTPOSectionInfo>& section,
                                                                   const POSectionParameters& parameters)
{
    if (auto list = section ? section->representedListSection() : nullptr)
        list->setMessageNumberOfLines(parameters.messageNumberOfLines);
}

bool HTBulletinObserverViewController::_isSectionVisible(const std::string& identifier) const
{
    return std::find(visibleSectionIDs_.begin(), visibleSectionIDs_.end(), identifier) != visibleSectionIDs_.end();
}

void HTBulletinObserverViewController::_setSectionVisible(const std::shared_ptr<HTPOSectionInfo>& section, bool visible)
{
    const std::string identifier = section->identifier();
    if (visible && !_isSectionVisible(identifier))
        visibleSectionIDs_.push_back(identifier);
    else if (!visible)
        std::erase(visibleSectionIDs_, identifier);
    sortVisibleSections();
}

void HTBulletinObserverViewController::_insertSectionIfNecessaryCommit(const std::shared_ptr<HTPOSectionInfo>& section, bool commit)
{
    if (_isSectionVisible(section->identifier()))
        return;
    _setSectionVisible(section, true);
    _updateMakeshiftSectionOrderIfNecessary(section->identifier());
    sortVisibleSections();
    if (commit)
        commitInsertionOfSectionBeforeSection(section, sectionAfterSection(section));
}

void HTBulletinObserverViewController::_updateMakeshiftSectionOrderIfNecessary(const std::string& identifier)
{
    if (sectionOrder_)
        return;
    if (!makeshiftSectionOrder_)
        makeshiftSectionOrder_.emplace();
    if (std::find(makeshiftSectionOrder_->begin(), makeshiftSectionOrder_->end(), identifier) == makeshiftSectionOrder_->end())
        makeshiftSectionOrder_->push_back(identifier);
}

void HTBulletinObserverViewController::removeSection(const std::shared_ptr<HTPOSectionInfo>& section)
{
    if (!section || !_isSectionVisible(section->identifier()))
        return;
    auto list = section->representedListSection();
    if (list && list->bulletinCount() > 0) {
        auto info = _bulletinAtIndexInSection(0, section);
        while (info) {
            auto next = _bulletinAfterBulletinInSection(info, section);
            _removeBulletinFromSection(info, section);
            info = next;
        }
        return;
    }
    commitRemovalOfSection(section);
    _setSectionVisible(section, false);
}

void HTBulletinObserverViewController::removeAndDisableSection(const std::shared_ptr<HTPOSectionInfo>& section)
{
    if (!section)
        return;
    removeSection(section);
    _setSectionEnabled(section, false);
}

void HTBulletinObserverViewController::clearSection(const std::shared_ptr<HTPOSectionInfo>& section)
{
    if (!section)
        return;
    if (auto list = section->representedListSection()) {
        std::string bulletins;
        for (const auto& bulletin : list->bulletins())
            bulletins += (bulletins.empty() ? "" : ", ") + bulletin->bulletinID();
        HTFLog("[%@]: Clearing section: %@ with bulletins: %@", className(), section->identifier(), "(" + bulletins + ")");
    }
    observer_->clearSection(section->identifier());
}

// F. Ordering of the visible sections.

int HTBulletinObserverViewController::_compareSectionIdentifiers(const std::string& first, const std::string& second) const
{
    if (first == second)
        return 0;
    auto firstInfo = sectionWithIdentifier(first);
    auto secondInfo = sectionWithIdentifier(second);
    auto firstList = firstInfo ? firstInfo->representedListSection() : nullptr;
    auto secondList = secondInfo ? secondInfo->representedListSection() : nullptr;
    if (firstList && secondList)
        if (const int result = firstList->compareSectionForOrder(*secondList, sectionOrderRule_))
            return result;
    const auto& order = sectionOrder_ ? sectionOrder_ : makeshiftSectionOrder_;
    if (!order)
        return 0;
    for (const auto& identifier : *order) {
        if (identifier == first)
            return -1;
        if (identifier == second)
            return 1;
    }
    return 0;
}

void HTBulletinObserverViewController::sortVisibleSections()
{
    if (sectionOrderRule_ == 2)
        return;
    setRequestHandlingEnabled(false);
    if (!visibleSectionIDs_.empty())
        std::stable_sort(visibleSectionIDs_.begin(), visibleSectionIDs_.end(),
                         [this](const auto& first, const auto& second) { return _compareSectionIdentifiers(first, second) < 0; });
    setRequestHandlingEnabled(true);
}

void HTBulletinObserverViewController::_sortAndCommitReloadOfSections()
{
    sortVisibleSections();
    std::vector<std::shared_ptr<HTPOSectionInfo>> sections;
    for (const auto& identifier : visibleSectionIDs_) {
        if (auto section = sectionWithIdentifier(identifier))
            sections.push_back(section);
        else
            HTFLog("Section with identifier '%@' expected in store, but wasn't found", identifier);
    }
    commitReorderOfSections(sections);
}

void HTBulletinObserverViewController::_setSectionOrderRule(int rule)
{
    if (rule == sectionOrderRule_)
        return;
    sectionOrderRule_ = rule;
    _sortAndCommitReloadOfSections();
}

void HTBulletinObserverViewController::_setSectionOrderAndSortSections(const std::vector<std::string>& order, bool sort)
{
    if (sectionOrder_ && *sectionOrder_ == order)
        return;
    sectionOrder_ = order;
    makeshiftSectionOrder_.reset();
    if (sort)
        _sortAndCommitReloadOfSections();
}

// G. Lookups.

std::shared_ptr<HTPOSectionInfo> HTBulletinObserverViewController::sectionWithIdentifier(const std::string& identifier) const
{
    if (!enabledSectionInfosByID_)
        return nullptr;
    const auto found = enabledSectionInfosByID_->find(identifier);
    return found == enabledSectionInfosByID_->end() ? nullptr : found->second;
}

std::size_t HTBulletinObserverViewController::indexOfSectionWithIdentifier(const std::string& identifier) const
{
    const auto found = std::find(visibleSectionIDs_.begin(), visibleSectionIDs_.end(), identifier);
    return found == visibleSectionIDs_.end() ? npos : static_cast<std::size_t>(found - visibleSectionIDs_.begin());
}

std::shared_ptr<HTPOSectionInfo> HTBulletinObserverViewController::firstSection() const
{
    return visibleSectionIDs_.empty() ? nullptr : sectionWithIdentifier(visibleSectionIDs_.front());
}

std::shared_ptr<HTPOSectionInfo> HTBulletinObserverViewController::sectionAfterSection(const std::shared_ptr<HTPOSectionInfo>& section) const
{
    const std::size_t index = section ? indexOfSectionWithIdentifier(section->identifier()) : npos;
    if (index == npos || index + 1 >= visibleSectionIDs_.size())
        return nullptr;
    return sectionWithIdentifier(visibleSectionIDs_[index + 1]);
}

std::shared_ptr<HTPOBulletinInfo> HTBulletinObserverViewController::_bulletinWithIdentifierInSection(const std::string& bulletinID,
                                                                                                     const std::shared_ptr<HTPOSectionInfo>& section)
{
    auto list = section ? section->representedListSection() : nullptr;
    return infoForBulletinInSectionForFeed(list ? list->bulletinWithBulletinID(bulletinID) : nullptr, section, 0);
}

std::shared_ptr<HTPOBulletinInfo> HTBulletinObserverViewController::_bulletinAtIndexInSection(std::size_t index,
                                                                                              const std::shared_ptr<HTPOSectionInfo>& section)
{
    auto list = section ? section->representedListSection() : nullptr;
    auto bulletin = list ? list->bulletinAtIndex(index) : nullptr;
    return bulletin ? infoForBulletinInSectionForFeed(bulletin, section, 0) : nullptr;
}

std::shared_ptr<HTPOBulletinInfo> HTBulletinObserverViewController::_bulletinAfterBulletinInSection(
    const std::shared_ptr<HTPOBulletinInfo>& info, const std::shared_ptr<HTPOSectionInfo>& section)
{
    auto list = section ? section->representedListSection() : nullptr;
    if (!list || !info)
        return nullptr;
    const std::size_t index = list->indexOfBulletinID(info->identifier());
    return index == HTBulletinListSection::npos ? nullptr : _bulletinAtIndexInSection(index + 1, section);
}

// H. Pushing updates again.

void HTBulletinObserverViewController::pushUpdatesAgainForSectionWithIdentifierFeeds(const std::string& identifier, std::uint32_t feeds)
{
    if (feeds == 0)
        return;
    setRequestHandlingEnabled(false);
    rePushingUpdates_ = true;
    auto section = sectionWithIdentifier(identifier);
    auto list = section ? section->representedListSection() : nullptr;
    if (list && _isSectionVisible(identifier) && list->bulletinCount() > 0) {
        std::shared_ptr<HTPOBulletinInfo> committed;
        for (std::size_t index = list->bulletinCount(); index-- > 0;) {
            auto info = _bulletinAtIndexInSection(index, section);
            if (!(_feedsForBulletinID(info->identifier()) & feeds))
                continue;
            commitInsertionOfBulletinBeforeBulletinInSectionForFeed(info, committed, section, feeds);
            committed = info;
        }
    }
    rePushingUpdates_ = false;
    setRequestHandlingEnabled(true);
}

void HTBulletinObserverViewController::pushUpdatesAgainForFeeds(std::uint32_t feeds)
{
    if (feeds == 0)
        return;
    setRequestHandlingEnabled(false);
    for (const auto& identifier : std::vector<std::string>(visibleSectionIDs_))
        pushUpdatesAgainForSectionWithIdentifierFeeds(identifier, feeds);
    setRequestHandlingEnabled(true);
}

// Info factories and commits.

std::shared_ptr<HTPOBulletinInfo> HTBulletinObserverViewController::infoForBulletinInSectionForFeed(const std::shared_ptr<POBulletin>& bulletin,
                                                                                                    const std::shared_ptr<HTPOSectionInfo>&,
                                                                                                    std::uint32_t)
{
    return std::make_shared<HTPOBulletinInfo>(bulletin);
}

std::shared_ptr<HTPOSectionInfo> HTBulletinObserverViewController::infoForBulletinSection(const std::shared_ptr<HTBulletinListSection>& section)
{
    return std::make_shared<HTPOSectionInfo>(section);
}

void HTBulletinObserverViewController::commitInsertionOfSectionBeforeSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                                                             const std::shared_ptr<HTPOSectionInfo>& before)
{
    ncTableViewController()->insertSectionBeforeSection(section, before);
}

void HTBulletinObserverViewController::commitRemovalOfSection(const std::shared_ptr<HTPOSectionInfo>& section)
{
    ncTableViewController()->removeSection(section);
}

void HTBulletinObserverViewController::commitMoveOfSectionBeforeSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                                                        const std::shared_ptr<HTPOSectionInfo>& before)
{
    ncTableViewController()->moveSectionBeforeSection(section, before);
}

void HTBulletinObserverViewController::commitReplacementWithSectionOfSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                                                             const std::shared_ptr<HTPOSectionInfo>& old)
{
    ncTableViewController()->replaceWithSectionSection(section, old);
}

void HTBulletinObserverViewController::commitReorderOfSections(const std::vector<std::shared_ptr<HTPOSectionInfo>>& sections)
{
    ncTableViewController()->reorderSections({sections.begin(), sections.end()});
}

void HTBulletinObserverViewController::commitInsertionOfBulletinBeforeBulletinInSectionForFeed(const std::shared_ptr<HTPOBulletinInfo>& bulletin,
                                                                                               const std::shared_ptr<HTPOBulletinInfo>& before,
                                                                                               const std::shared_ptr<HTPOSectionInfo>& section,
                                                                                               std::uint32_t)
{
    ncTableViewController()->insertRowBeforeRowInSection(bulletin, before, section);
    if (ncTableViewController()->hasContent())
        transitionToBulletinViewControllerViewIfNecessary();
}

void HTBulletinObserverViewController::commitRemovalOfBulletinFromSection(const std::shared_ptr<HTPOBulletinInfo>& bulletin,
                                                                          const std::shared_ptr<HTPOSectionInfo>& section)
{
    ncTableViewController()->removeRowInSection(bulletin, section);
    if (!ncTableViewController()->hasContent())
        transitionToContentUnavailableViewIfNecessary();
}

void HTBulletinObserverViewController::commitReplacementWithBulletinOfBulletinInSection(const std::shared_ptr<HTPOBulletinInfo>& bulletin,
                                                                                        const std::shared_ptr<HTPOBulletinInfo>& old,
                                                                                        const std::shared_ptr<HTPOSectionInfo>& section)
{
    ncTableViewController()->replaceWithRowRowInSection(bulletin, old, section);
}

// Table delegate: selection and actions.

bool HTBulletinObserverViewController::notificationCenterTableViewControllerShouldHighlightRowInSection(HTNCTableViewController&,
                                                                                                       const std::shared_ptr<HTRowInfo>& row,
                                                                                                       const std::shared_ptr<HTSectionInfo>&)
{
    auto info = std::dynamic_pointer_cast<HTPOBulletinInfo>(row);
    auto bulletin = info ? info->representedBulletin() : nullptr;
    return bulletin && bulletin->defaultAction();
}

bool HTBulletinObserverViewController::notificationCenterTableViewControllerDidSelectRowInSection(HTNCTableViewController& table,
                                                                                                 const std::shared_ptr<HTRowInfo>& row,
                                                                                                 const std::shared_ptr<HTSectionInfo>& section)
{
    auto info = std::dynamic_pointer_cast<HTPOBulletinInfo>(row);
    auto bulletin = info ? info->representedBulletin() : nullptr;
    if (!bulletin)
        return false;
    return notificationCenterTableViewControllerDidSelectActionForRowInSection(table, bulletin->ht_nonPluginDefaultAction(), row, section);
}

bool HTBulletinObserverViewController::notificationCenterTableViewControllerDidSelectActionForRowInSection(
    HTNCTableViewController&, const std::shared_ptr<POAction>& action, const std::shared_ptr<HTRowInfo>& row,
    const std::shared_ptr<HTSectionInfo>&)
{
    auto info = std::dynamic_pointer_cast<HTPOBulletinInfo>(row);
    auto bulletin = info ? info->representedBulletin() : nullptr;
    if (!action || !bulletin)
        return false;
    std::weak_ptr<POObserver> weakObserver = observer_;
    auto dismiss = [weakObserver, action, bulletin] {
        auto observer = weakObserver.lock();
        if (observer && action->shouldDismissBulletin() && bulletin->clearable())
            observer->clearBulletinsInSection({bulletin->bulletinID()}, bulletin->sectionID());
    };
    const bool local = !(action->remoteServiceBundleIdentifier() && action->remoteViewControllerClassName());
    if (local && action->behavior() == 0) {
        auto handler = bulletinActionHandler();
        return handler && handler->handleActionForBulletinWithCompletion(action, bulletin, dismiss);
    }
    auto present = [action, bulletin, dismiss](bool authenticated) {
        if (!authenticated)
            return;
        HTBulletinBannerController::sharedInstance()->modallyPresentBannerForBulletinAction(bulletin, action);
        dismiss();
    };
    const bool passcodeLocked = HTLockStateAggregator::sharedInstance()->lockState() & HTAggregateLockStatePasscodeLocked;
    if (passcodeLocked && (action->isAuthenticationRequired() || action->activationMode() == POActionActivationModeForeground)) {
        if (auto centre = HTNotificationCenterController::sharedInstanceIfExists())
            centre->dismissAnimated(false);
        // The lock screen asks for the passcode; a refusal drops the action.
        if (auto manager = HTLockScreenManager::sharedInstanceIfExists())
            if (auto lockScreen = HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController()))
                lockScreen->authenticateForNotificationActionWithCompletion(present);
        return false;
    }
    present(true);
    return true;
}
