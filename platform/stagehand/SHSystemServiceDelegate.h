#pragma once

#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PWAction;
class SHProcessHandle;
class SHSystemService;

// What the system service asks of the system application's workspace: requests of other
// processes (open an application or a URL, may an application be activated, is the device
// locked, deliver actions), each with the requester's handle, and preparation before the shell
// ends (it exits, relaunching or not, or because it was told to end, or the device shuts down).
// An operation the delegate does not take answers as not supported.
class SHSystemServiceDelegate {
public:
    using ResultBlock = std::function<void(int code)>;

    virtual ~SHSystemServiceDelegate() = default;

    virtual void systemServiceHandleOpenApplicationRequestOptionsOriginWithResult(
        const std::shared_ptr<SHSystemService>&, const std::optional<std::string>& /*bundleIdentifier*/,
        const FNValue& /*options*/, const std::shared_ptr<SHProcessHandle>& /*origin*/, ResultBlock result)
    {
        if (result)
            result(1);
    }
    virtual void systemServiceHandleOpenURLRequestApplicationOptionsOriginWithResult(
        const std::shared_ptr<SHSystemService>&, const std::string& /*url*/,
        const std::optional<std::string>& /*bundleIdentifier*/, const FNValue& /*options*/,
        const std::shared_ptr<SHProcessHandle>& /*origin*/, ResultBlock result)
    {
        if (result)
            result(1);
    }
    virtual void systemServiceCanActivateApplicationWithResult(const std::shared_ptr<SHSystemService>&,
                                                               const std::optional<std::string>& /*bundleIdentifier*/,
                                                               ResultBlock result)
    {
        if (result)
            result(1);
    }
    virtual void systemServiceIsPasscodeLockedOrBlockedWithResult(const std::shared_ptr<SHSystemService>&,
                                                                  std::function<void(bool)>)
    {
    }
    virtual void systemServiceHandleActionsOriginWithResult(const std::shared_ptr<SHSystemService>&,
                                                            const std::vector<std::shared_ptr<PWAction>>& /*actions*/,
                                                            const std::shared_ptr<SHProcessHandle>& /*origin*/,
                                                            std::function<void(bool handled)> result)
    {
        if (result)
            result(false);
    }

    virtual void systemServicePrepareForExitAndRelaunch(const std::shared_ptr<SHSystemService>&, bool /*relaunch*/) {}
    virtual void systemServicePrepareForShutdownAndReboot(const std::shared_ptr<SHSystemService>&, bool /*reboot*/) {}
};
