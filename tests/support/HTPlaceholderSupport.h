#pragma once

#include "applications/HTApplicationPlaceholder.h"
#include "foundation/FNRunLoopTesting.h"
#include "stagehand/SHApplicationPlaceholder.h"

#include <cstdint>
#include <memory>
#include <string>

// The shell's placeholder over an installer placeholder that no download drives: tests set its
// progress and state through placeholderProxy() and run the main queue to see them.
inline std::shared_ptr<HTApplicationPlaceholder> placeholderFor(
    const std::string& bundleIdentifier, const std::string& displayName,
    std::uint32_t installType = SHApplicationPlaceholderInstallTypeStore)
{
    return HTApplicationPlaceholder::withPlaceholderProxy(
        std::make_shared<SHApplicationPlaceholder>(bundleIdentifier, displayName, installType));
}

// Moves the installer's placeholder on and lets the shell's one hear of it.
inline void setProgress(const std::shared_ptr<HTApplicationPlaceholder>& placeholder, double fraction)
{
    placeholder->placeholderProxy()->setPercentComplete(fraction);
    FNRunLoopTesting::runUntilIdleForTesting();
}
