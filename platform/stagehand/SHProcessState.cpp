/*
 * Renders a process state for logs and debugging, with task state and visibility as raw integers,
 * not names.
 */
#include "stagehand/SHProcessState.h"

#include "groundwork/GWDescriptionBuilder.h"

std::string SHProcessState::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendInt(pid_, "pid");
    builder->appendInt(taskState_, "taskState");
    builder->appendInt(visibility_, "visibility");
    return builder->build();
}
