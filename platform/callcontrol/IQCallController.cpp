#include "callcontrol/IQCallController.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>

std::shared_ptr<IQCallController> IQCallController::sharedInstance()
{
    static std::shared_ptr<IQCallController> shared;
    static const FNProcessStateReset kResetCallController([] { shared = nullptr; });
    if (!shared)
        shared = std::make_shared<IQCallController>();
    return shared;
}

void IQCallController::addDelegateQueue(const std::shared_ptr<IQCallControllerDelegate>& delegate,
                                        std::shared_ptr<FNQueue> queue)
{
    removeDelegate(delegate);
    if (delegate)
        delegates_.emplace_back(delegate, std::move(queue));
}

void IQCallController::removeDelegate(const std::shared_ptr<IQCallControllerDelegate>& delegate)
{
    std::erase_if(delegates_, [&delegate](const auto& entry) {
        auto kept = entry.first.lock();
        return !kept || kept == delegate;
    });
}

std::vector<std::pair<std::shared_ptr<IQCallControllerDelegate>, std::shared_ptr<FNQueue>>> IQCallController::delegates() const
{
    std::vector<std::pair<std::shared_ptr<IQCallControllerDelegate>, std::shared_ptr<FNQueue>>> live;
    for (const auto& [weak, queue] : delegates_)
        if (auto delegate = weak.lock())
            live.emplace_back(delegate, queue);
    return live;
}
