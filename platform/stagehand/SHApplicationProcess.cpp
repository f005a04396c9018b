#include "stagehand/SHApplicationProcess.h"

#include "groundwork/GWDescriptionBuilder.h"

SHApplicationProcess::SHApplicationProcess(std::string bundleIdentifier, std::int32_t pid, FNValue environment)
    : bundleIdentifier_(std::move(bundleIdentifier)), pid_(pid),
      environment_(environment.isDictionary() ? std::move(environment) : FNValue::dictionary()),
      state_(std::make_shared<SHProcessState>(pid, SHProcessTaskStateRunning, SHProcessVisibilityBackground))
{
}

std::shared_ptr<SHProcessState> SHApplicationProcess::state() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

void SHApplicationProcess::setState(std::shared_ptr<SHProcessState> state)
{
    std::lock_guard lock(mutex_);
    state_ = std::move(state);
}

std::string SHApplicationProcess::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(bundleIdentifier_, "bundleIdentifier");
    builder->appendInt(pid_, "pid");
    return builder->build();
}
