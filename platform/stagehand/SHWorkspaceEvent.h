#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>

// A named change of what a display shows, run by the workspace event queue one at a time.
class SHWorkspaceEvent : public FNObject {
public:
    SHWorkspaceEvent(std::string name, std::function<void()> handler);
    static std::shared_ptr<SHWorkspaceEvent> eventWithNameHandler(const std::string& name, std::function<void()> handler)
    {
        return std::make_shared<SHWorkspaceEvent>(name, std::move(handler));
    }

    const std::string& name() const { return name_; }
    // Runs the handler at once, outside the queue.
    void execute();
    std::string description() const override;

private:
    std::string name_;
    std::function<void()> handler_;
};
