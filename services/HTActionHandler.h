#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class SHProcessHandle;

// Carries out actions other processes send through the scene server's system service: reports
// of insecure drawing and relaunch requests, each needing its own entitlement. Main thread.
class HTActionHandler : public FNObject {
public:
    static constexpr int kResultDone = 0;
    static constexpr int kResultEntitlementMissing = 3;

    static std::shared_ptr<HTActionHandler> sharedInstance();

    // Actions in order; the first whose entitlement the origin (the requesting process, as its
    // audit token names it) lacks ends the list with 3.
    void handleActionsOriginWithResult(const std::vector<std::shared_ptr<FNObject>>& actions,
                                       const std::shared_ptr<SHProcessHandle>& origin, const std::function<void(int)>& result);

    void _reportAndKillInsecureProcesses(const std::set<std::int32_t>& processIds);
};
