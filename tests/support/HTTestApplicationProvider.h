#pragma once

#include "core/Hearth.h"
#include "foundation/FNDate.h"
#include "foundation/FNRunLoopTesting.h"
#include "postwall/POAction.h"
#include "postwall/POBulletinRequest.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/PORemoteDataProvider.h"
#include "postwall/POSectionInfo.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// An application's data provider, as an application registers one with the shell's bulletin
// server through the shell's data-provider connection: it declares its section (its alert style
// and preview switch as the test gives them) and publishes through the proxy the connection hands
// back, as any provider does. It remembers the responses the server passes on.
class HTTestApplicationProvider : public PORemoteDataProvider, public std::enable_shared_from_this<HTTestApplicationProvider> {
public:
    struct Section {
        std::string identifier;
        int alertType = POSectionAlertTypeBanner;
        bool showsMessagePreview = true;
        bool showsInLockScreen = true;
    };

    static std::shared_ptr<HTTestApplicationProvider> registered(Hearth& shell, Section section)
    {
        auto made = std::make_shared<HTTestApplicationProvider>(std::move(section));
        made->proxy_ = shell.postwallConnection()->addDataProvider(made);
        FNRunLoopTesting::runUntilIdleForTesting();
        return made;
    }

    explicit HTTestApplicationProvider(Section section) : section_(std::move(section)) {}

    // A bulletin of the section under the publisher identifier, dated now; its default action
    // names the application alone, as most providers' do.
    std::shared_ptr<POBulletinRequest> request(const std::string& identifier, const std::string& title, const std::string& message) const
    {
        auto made = std::make_shared<POBulletinRequest>();
        made->setPublisherBulletinID(identifier);
        made->setTitle(title);
        made->setMessage(message);
        made->setTopic("1 new message");
        made->setDate(FNDate::now().timeIntervalSinceReferenceDate);
        auto open = POAction::action();
        open->setLaunchBundleID(section_.identifier);
        made->setDefaultAction(open);
        return made;
    }
    // Publishes as an application that wants to interrupt (or only to be listed), and lets the
    // server take it.
    std::shared_ptr<POBulletinRequest> post(const std::shared_ptr<POBulletinRequest>& bulletin, bool interrupt = true)
    {
        proxy_->addBulletinInterrupt(bulletin, interrupt);
        FNRunLoopTesting::runUntilIdleForTesting();
        return bulletin;
    }
    std::shared_ptr<POBulletinRequest> post(const std::string& identifier, const std::string& title, const std::string& message)
    {
        return post(request(identifier, title, message));
    }
    const std::shared_ptr<PODataProviderProxy>& proxy() const { return proxy_; }
    std::vector<std::string> responses() const
    {
        std::lock_guard lock(mutex_);
        return responses_;
    }

    // PORemoteDataProvider
    std::string sectionIdentifier() override { return section_.identifier; }
    std::shared_ptr<POSectionInfo> defaultSectionInfo() override
    {
        auto info = POSectionInfo::defaultSectionInfoForType(0);
        info->setSectionID(section_.identifier);
        info->setAlertType(section_.alertType);
        info->setShowsMessagePreview(section_.showsMessagePreview);
        info->setShowsInLockScreen(section_.showsInLockScreen);
        return info;
    }
    void handleBulletinActionResponse(const POBulletinResponse& response) override
    {
        std::lock_guard lock(mutex_);
        responses_.push_back(response.actionID);
    }

private:
    const Section section_;
    std::shared_ptr<PODataProviderProxy> proxy_;
    mutable std::mutex mutex_;
    std::vector<std::string> responses_;
};
