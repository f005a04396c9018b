/*
 * Pairs a name with a handler that execute() calls directly on the caller's thread; an empty
 * handler makes it do nothing.
 */
#include "stagehand/SHWorkspaceEvent.h"

#include "foundation/FNFormat.h"

SHWorkspaceEvent::SHWorkspaceEvent(std::string name, std::function<void()> handler)
    : name_(std::move(name)), handler_(std::move(handler))
{
}

void SHWorkspaceEvent::execute()
{
    if (handler_)
        handler_();
}

std::string SHWorkspaceEvent::description() const
{
    return FNFormat("<%@: %p; name = %@>", className(), static_cast<const void*>(this), name_);
}
