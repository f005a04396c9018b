#include "postwall/POObserver.h"

#include "postwall/POServer.h"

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
    if (completion)
        completion(POServer::sharedInstance()->alertBehaviorOverrides());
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
