#pragma once

#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNValue.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"

#include <memory>
#include <string>
#include <vector>

// A running daemon of the scene server holding each of the entitlements (true), as a peer of the
// shell's services.
inline std::shared_ptr<SHApplicationProcess> HTStartEntitledDaemon(const std::string& bundleIdentifier,
                                                                   const std::vector<std::string>& entitlements = {})
{
    FNValue granted = FNValue::dictionary();
    for (const std::string& entitlement : entitlements)
        granted.set(entitlement, true);
    auto manager = SHProcessManager::sharedInstance();
    manager->setEntitlementsForBundleIdentifier(bundleIdentifier, granted);
    auto process = manager->startDaemonProcessForBundleIdentifier(bundleIdentifier);
    FNRunLoopTesting::runUntilIdleForTesting();
    return process;
}
