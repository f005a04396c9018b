#include "postwall/POObserver.h"

#include "foundation/FNQueue.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "postwall/POSettingsGateway.h"

POObserver::POObserver() : server_(POServer::sharedInstance()) { POServer::sharedInstance()->_addObserver(this); }

POObserver::~POObserver()
{
    if (auto server = server_.lock())
        server->_removeObserver(this);
}

void POObserver::getSectionInfoWithCompletion(
    const std::function<void(std::vector<std::shared_ptr<POSectionInfo>>)>& completion) const
{
    if (completion)
        completion(POServer::sharedInstance()->_sectionInfos());
}

void POObserver::getAlertBehaviorOverridesWithCompletion(const std::function<void(std::uint32_t)>& completion) const
{
    POTakeKeptBehaviorSettings();
    if (completion)
        completion(POServer::sharedInstance()->alertBehaviorOverrides());
}

void POObserver::getAlertBehaviorOverrideStateWithCompletion(const std::function<void(unsigned)>& completion) const
{
    POTakeKeptBehaviorSettings();
    if (completion)
        completion(POServer::sharedInstance()->alertBehaviorOverrideState());
}

void POObserver::removeBulletinsInSectionFromFeed(const std::set<std::string>& bulletinIDs, const std::string& sectionID,
                                                  std::uint32_t feed)
{
    POServer::sharedInstance()->_removeBulletinsFromFeed(bulletinIDs, sectionID, feed);
}

void POObserver::clearBulletinsInSection(const std::set<std::string>& bulletinIDs, const std::string& sectionID)
{
    POServer::sharedInstance()->_removeBulletinsFromFeed(bulletinIDs, sectionID, ~0u);
}

void POObserver::sendResponseForBulletinAction(const std::shared_ptr<POBulletin>& bulletin, const std::string& actionID)
{
    POServer::sharedInstance()->_receiveResponse(bulletin, actionID);
}

void POObserver::setSectionInfoForTesting(const std::shared_ptr<POSectionInfo>& info)
{
    POServer::sharedInstance()->setSectionInfo(info);
}

void POObserver::noteServerConnectionStateChangedForTesting(bool connected)
{
    POServer::sharedInstance()->noteConnectionStateChanged(connected);
}

void POObserver::connect()
{
    if (connected_)
        return;
    std::weak_ptr<POObserver> weak = std::static_pointer_cast<POObserver>(shared_from_this());
    FNQueue::main()->async([weak] {
        auto observer = weak.lock();
        if (!observer || observer->connected_ || observer->invalidated_)
            return;
        observer->connected_ = true;
        if (auto delegate = observer->delegate())
            delegate->observerNoteServerConnectionStateChanged(*observer, true);
    });
}

void POObserver::getSectionOrderRuleWithCompletion(const std::function<void(int)>& completion) const
{
    if (completion)
        completion(POServer::sharedInstance()->sectionOrderRule());
}

void POObserver::getSectionInfoForActiveSectionsWithCompletion(
    const std::function<void(std::vector<std::shared_ptr<POSectionInfo>>)>& completion) const
{
    if (completion)
        completion(POServer::sharedInstance()->_activeSectionInfos());
}

void POObserver::getParametersForSectionIDWithCompletion(const std::string& sectionID,
                                                         const std::function<void(POSectionParameters)>& completion) const
{
    if (completion)
        completion(POServer::sharedInstance()->parametersForSectionID(sectionID));
}

void POObserver::getSortDescriptorsForSectionIDWithCompletion(
    const std::string& sectionID, const std::function<void(std::vector<std::shared_ptr<POSortDescriptor>>)>& completion) const
{
    if (completion)
        completion(POServer::sharedInstance()->sortDescriptorsForSectionID(sectionID));
}

void POObserver::_requestBulletins(const std::string& sectionID, std::uint32_t feed)
{
    auto delegate = this->delegate();
    if (!delegate || invalidated_ || !(feed_ & feed))
        return;
    for (const auto& bulletin : POServer::sharedInstance()->_bulletinsInSectionOnFeed(sectionID, feed)) {
        _composeAttachmentImagesForBulletin(bulletin);
        delegate->observerAddBulletinForFeed(*this, bulletin, feed);
    }
}

void POObserver::getBulletinsForPublisherMatchIDsSectionIDWithCompletion(
    const std::set<std::string>& matchIDs, const std::string& sectionID,
    std::function<void(std::vector<std::shared_ptr<POBulletin>>)> completion) const
{
    if (!completion)
        return;
    std::vector<std::shared_ptr<POBulletin>> found;
    if (!invalidated_)
        for (const auto& bulletin : POServer::sharedInstance()->_bulletinsInSectionOnFeed(sectionID, ~0u))
            if (matchIDs.contains(bulletin->publisherBulletinID()))
                found.push_back(bulletin);
    FNQueue::main()->async([completion = std::move(completion), found = std::move(found)] { completion(found); });
}

void POObserver::clearSection(const std::string& sectionID)
{
    std::set<std::string> identifiers;
    for (const auto& bulletin : POServer::sharedInstance()->_bulletinsInSectionOnFeed(sectionID, ~0u))
        if (bulletin->clearable())
            identifiers.insert(bulletin->bulletinID());
    clearBulletinsInSection(identifiers, sectionID);
}

void POObserver::clearBulletinsFromDateToDateInSections(double from, double to, const std::set<std::string>& sectionIDs)
{
    for (const auto& sectionID : sectionIDs) {
        std::set<std::string> identifiers;
        for (const auto& bulletin : POServer::sharedInstance()->_bulletinsInSectionOnFeed(sectionID, ~0u)) {
            const auto& date = bulletin->recencyDate() ? bulletin->recencyDate() : bulletin->date();
            if (bulletin->clearable() && date && *date >= from && *date < to)
                identifiers.insert(bulletin->bulletinID());
        }
        if (!identifiers.empty())
            clearBulletinsInSection(identifiers, sectionID);
    }
}
