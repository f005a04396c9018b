#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PWAction;
class SHApplicationProcess;

// The system-service connection of one process: what that process asks of the shell (tests and
// simulated peers send its requests). Like every message to the scene server, a request reaches
// the service's delegate on a later main-queue turn, stamped with the sending process's audit
// token; the answer comes back on the main queue. A request whose process has gone, or that
// finds no delegate, is answered as not supported (1) or, for the lock question, not at all.
class SHSystemServiceClient : public FNObject {
public:
    explicit SHSystemServiceClient(const std::shared_ptr<SHApplicationProcess>& process);

    std::shared_ptr<SHApplicationProcess> process() const { return process_.lock(); }

    void openApplication(std::optional<std::string> bundleIdentifier, FNValue options, std::function<void(int)> result);
    void openURL(std::string url, std::optional<std::string> bundleIdentifier, FNValue options,
                 std::function<void(int)> result);
    void canActivateApplication(std::optional<std::string> bundleIdentifier, std::function<void(int)> result);
    void isPasscodeLockedOrBlocked(std::function<void(bool)> result);
    void handleActions(std::vector<std::shared_ptr<PWAction>> actions, std::function<void(bool)> result);

    std::string description() const override;

private:
    const std::weak_ptr<SHApplicationProcess> process_;
};
