#pragma once

#include "foundation/FNObject.h"
#include "postwall/PORemoteDataProvider.h"

#include <memory>
#include <string>

class PODataProviderConnection;
class PODataProviderProxy;

// A second made-up data provider, of the section "com.varnel.test_provider2" ("Fake Remote
// DP"): each publication interrupts with one fixed bulletin, and asked for its bulletins it makes
// one more; it keeps nothing.
class HTTestDataProvider2 : public FNObject, public PORemoteDataProvider {
public:
    static constexpr const char* kSectionIdentifier = "com.varnel.test_provider2";

    HTTestDataProvider2();
    static std::shared_ptr<HTTestDataProvider2> sharedInstance();

    void publish();

    // PORemoteDataProvider
    std::string sectionIdentifier() override { return kSectionIdentifier; }
    std::optional<std::string> sectionDisplayName() override { return "Fake Remote DP"; }
    std::optional<Bulletins> bulletinsFilteredByCountLastCleared(std::uint32_t filter, std::uint32_t count,
                                                                const FNValue& lastCleared) override;
    FNValue clearedInfoForBulletinsLastClearedInfo(const std::vector<std::shared_ptr<POBulletin>>& bulletins,
                                                   const FNValue& lastCleared) override;
    void dataProviderDidLoad() override;
    void receiveMessageWithNameUserInfo(const std::string& name, const FNValue& userInfo) override;
    FNValue attachmentPNGDataForRecordIDSizeConstraints(const std::string& recordID, const FNValue& constraints) override;
    double attachmentAspectRatioForRecordID(const std::string& recordID) override;
    void noteSectionInfoDidChange(const std::shared_ptr<POSectionInfo>& info) override;

private:
    void _init();
    std::shared_ptr<POBulletinRequest> _newBulletinWithIdentifier(const std::string& identifier) const;

    std::shared_ptr<PODataProviderConnection> connection_;
    std::shared_ptr<PODataProviderProxy> proxy_;
};
