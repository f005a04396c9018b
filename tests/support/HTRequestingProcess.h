#pragma once

#include "foundation/FNValue.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSystemServiceClient.h"

#include <memory>
#include <optional>
#include <string>

// Another program on the device asking the shell through the system service: a daemon started
// with the entitlements given, or a running application's process. Each request answers a slot
// that holds the shell's result once it has come back (run the main queue).
class HTRequestingProcess {
public:
    static HTRequestingProcess daemon(const std::string& bundleIdentifier, const FNValue& entitlements = FNValue::dictionary())
    {
        auto manager = SHProcessManager::sharedInstance();
        manager->setEntitlementsForBundleIdentifier(bundleIdentifier, entitlements);
        return HTRequestingProcess(manager->startDaemonProcessForBundleIdentifier(bundleIdentifier));
    }
    explicit HTRequestingProcess(std::shared_ptr<SHApplicationProcess> process)
        : process_(std::move(process)), client_(std::make_shared<SHSystemServiceClient>(process_))
    {
    }

    using Slot = std::shared_ptr<std::optional<int>>;
    Slot openApplication(std::optional<std::string> bundleIdentifier, FNValue options = FNValue::dictionary())
    {
        auto slot = std::make_shared<std::optional<int>>();
        client_->openApplication(std::move(bundleIdentifier), std::move(options), [slot](int code) { *slot = code; });
        return slot;
    }
    Slot openURL(std::string url, std::optional<std::string> bundleIdentifier = std::nullopt,
                 FNValue options = FNValue::dictionary())
    {
        auto slot = std::make_shared<std::optional<int>>();
        client_->openURL(std::move(url), std::move(bundleIdentifier), std::move(options), [slot](int code) { *slot = code; });
        return slot;
    }
    Slot canActivateApplication(std::optional<std::string> bundleIdentifier)
    {
        auto slot = std::make_shared<std::optional<int>>();
        client_->canActivateApplication(std::move(bundleIdentifier), [slot](int code) { *slot = code; });
        return slot;
    }

    const std::shared_ptr<SHApplicationProcess>& process() const { return process_; }
    const std::shared_ptr<SHSystemServiceClient>& client() const { return client_; }

private:
    std::shared_ptr<SHApplicationProcess> process_;
    std::shared_ptr<SHSystemServiceClient> client_;
};
