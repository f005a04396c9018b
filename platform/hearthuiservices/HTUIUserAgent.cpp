#include "hearthuiservices/HTUIUserAgent.h"

#include "foundation/FNProcessState.h"

#include <utility>

namespace {

std::shared_ptr<HTUIUserAgent>& installedAgent()
{
    static std::shared_ptr<HTUIUserAgent> agent;
    return agent;
}

const FNProcessStateReset kResetAgent([] { FNProcessState::retire(std::exchange(installedAgent(), nullptr)); });

} // namespace

void HTUISetUserAgent(const std::shared_ptr<HTUIUserAgent>& agent)
{
    installedAgent() = agent;
}

std::shared_ptr<HTUIUserAgent> HTUIGetUserAgent()
{
    return installedAgent();
}
