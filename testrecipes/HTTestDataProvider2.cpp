#include "testrecipes/HTTestDataProvider2.h"

#include "core/Hearth.h"
#include "foundation/FNDate.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "postwall/POBulletinRequest.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/POSectionInfo.h"

#include <atomic>
#include <string>

namespace {

std::atomic<unsigned long> htTestDataProvider2Published{0};
std::atomic<unsigned long> htTestDataProvider2HandedOut{0};
const FNProcessStateReset kHTTestDataProvider2ResetCounters([] {
    htTestDataProvider2Published = 0;
    htTestDataProvider2HandedOut = 0;
});

} // namespace

HTTestDataProvider2::HTTestDataProvider2() = default;

std::shared_ptr<HTTestDataProvider2> HTTestDataProvider2::sharedInstance()
{
    static FNProcessWide<HTTestDataProvider2> shared([] {
        auto provider = std::make_shared<HTTestDataProvider2>();
        provider->_init();
        return provider;
    });
    return shared.get();
}

void HTTestDataProvider2::_init()
{
    FNLog("%s", "-[HTTestDataProvider2 init]");
    auto shell = Hearth::sharedApplicationIfExists();
    connection_ = shell ? shell->postwallConnection() : nullptr;
    if (connection_)
        proxy_ = connection_->addDataProvider(std::static_pointer_cast<HTTestDataProvider2>(shared_from_this()));
}

std::shared_ptr<POBulletinRequest> HTTestDataProvider2::_newBulletinWithIdentifier(const std::string& identifier) const
{
    auto bulletin = std::make_shared<POBulletinRequest>();
    bulletin->setTitle("Remote Notification!");
    bulletin->setMessage("Hello there.");
    bulletin->setSectionID(kSectionIdentifier);
    bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate);
    bulletin->setPublisherBulletinID(identifier);
    return bulletin;
}

void HTTestDataProvider2::publish()
{
    auto bulletin = _newBulletinWithIdentifier(std::to_string(++htTestDataProvider2Published));
    bulletin->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock("com.varnel.Preferences", nullptr));
    if (proxy_)
        proxy_->addBulletinInterrupt(bulletin, true);
}

std::optional<PORemoteDataProvider::Bulletins> HTTestDataProvider2::bulletinsFilteredByCountLastCleared(std::uint32_t, std::uint32_t,
                                                                                                       const FNValue&)
{
    FNLog("%s", "-[HTTestDataProvider2 bulletinsFilteredBy:count:lastCleared:]");
    return Bulletins{_newBulletinWithIdentifier(std::to_string(++htTestDataProvider2HandedOut))};
}

FNValue HTTestDataProvider2::clearedInfoForBulletinsLastClearedInfo(const std::vector<std::shared_ptr<POBulletin>>& bulletins,
                                                                    const FNValue&)
{
    FNLog("%s %@", "-[HTTestDataProvider2 clearedInfoForBulletins:lastClearedInfo:]", POBulletinsDescription(bulletins));
    return FNValue(FNDate::now());
}

void HTTestDataProvider2::dataProviderDidLoad()
{
    FNLog("%s", "-[HTTestDataProvider2 dataProviderDidLoad]");
}

void HTTestDataProvider2::receiveMessageWithNameUserInfo(const std::string& name, const FNValue& userInfo)
{
    FNLog("%s %@ %@", "-[HTTestDataProvider2 receiveMessageWithName:userInfo:]", name, userInfo);
}

FNValue HTTestDataProvider2::attachmentPNGDataForRecordIDSizeConstraints(const std::string&, const FNValue&)
{
    FNLog("%s", "-[HTTestDataProvider2 attachmentPNGDataForRecordID:sizeConstraints:]");
    return FNValue();
}

double HTTestDataProvider2::attachmentAspectRatioForRecordID(const std::string&)
{
    FNLog("%s", "-[HTTestDataProvider2 attachmentAspectRatioForRecordID:]");
    return 0;
}

void HTTestDataProvider2::noteSectionInfoDidChange(const std::shared_ptr<POSectionInfo>& info)
{
    FNLog("%s %@", "-[HTTestDataProvider2 noteSectionInfoDidChange:]", info);
}
