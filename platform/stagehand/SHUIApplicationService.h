#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class SHUIApplicationService;

// Does what other processes ask of an application by bundle identifier; every operation is
// optional, and an unknown application does nothing (an answer is null).
class SHUIApplicationServiceDelegate {
public:
    virtual ~SHUIApplicationServiceDelegate() = default;
    virtual void applicationServiceSetBadgeValueForBundleIdentifier(SHUIApplicationService&, const FNValue&,
                                                                    const std::string&)
    {
    }
    virtual void applicationServiceGetBadgeValueForBundleIdentifierWithCompletion(SHUIApplicationService&,
                                                                                  const std::string&,
                                                                                  std::function<void(FNValue)> completion)
    {
        if (completion)
            completion(FNValue());
    }
    virtual void applicationServiceDeleteAllSnapshotsForBundleIdentifier(SHUIApplicationService&, const std::string&) {}
    virtual void applicationServiceSetNextWakeDateForBundleIdentifier(SHUIApplicationService&, std::optional<FNDate>,
                                                                      const std::string&)
    {
    }
    virtual void applicationServiceSuspendApplicationWithBundleIdentifier(SHUIApplicationService&, const std::string&) {}
};

// The scene server's application service: badge values, snapshot deletion, wake dates and
// suspension that other processes ask for. Its request side is what the simulated peers call.
class SHUIApplicationService : public FNObject {
public:
    static std::shared_ptr<SHUIApplicationService> sharedInstance();

    void setDelegate(const std::shared_ptr<SHUIApplicationServiceDelegate>& delegate);
    std::shared_ptr<SHUIApplicationServiceDelegate> delegate() const;

    void setBadgeValue(const FNValue& value, const std::string& bundleIdentifier);
    // Null without a delegate.
    FNValue badgeValue(const std::string& bundleIdentifier);
    void deleteAllSnapshots(const std::string& bundleIdentifier);
    void setNextWakeDate(std::optional<FNDate> date, const std::string& bundleIdentifier);
    void suspendApplication(const std::string& bundleIdentifier);

private:
    mutable std::mutex mutex_;
    std::weak_ptr<SHUIApplicationServiceDelegate> delegate_;
};
