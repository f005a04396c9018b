#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <vector>

class PWAction;
class SHProcessHandle;

// Takes the actions other processes send the shell through the system service. No kind of
// action has a handler in the shell yet, so each is logged and the requester hears NO.
class HTActionHandler : public FNObject {
public:
    static std::shared_ptr<HTActionHandler> sharedInstance();

    void handleActionsOriginWithResult(const std::vector<std::shared_ptr<PWAction>>& actions,
                                       const std::shared_ptr<SHProcessHandle>& origin, std::function<void(bool)> result);
};
