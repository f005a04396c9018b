#pragma once

#include <memory>

class SHSystemService;

// What the system service asks of the system application's workspace before the shell ends:
// it exits (relaunching or not, or because it was told to end) or the device shuts down.
class SHSystemServiceDelegate {
public:
    virtual ~SHSystemServiceDelegate() = default;

    virtual void systemServicePrepareForExitAndRelaunch(const std::shared_ptr<SHSystemService>&, bool /*relaunch*/) {}
    virtual void systemServicePrepareForShutdownAndReboot(const std::shared_ptr<SHSystemService>&, bool /*reboot*/) {}
};
