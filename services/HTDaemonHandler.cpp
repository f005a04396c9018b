#include "services/HTDaemonHandler.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHProcessExitSource.h"

#include <vector>

namespace {

struct DaemonTable {
    std::shared_ptr<FNQueue> queue = FNQueue::serial("com.varnel.hearthservices.daemonqueue");
    std::map<std::int32_t, std::shared_ptr<HTDaemonContext>> contexts; // on the queue only
};

std::shared_ptr<DaemonTable> daemonTable()
{
    static FNProcessWide<DaemonTable> table;
    return table.get();
}

} // namespace

std::shared_ptr<HTDaemonRequest> HTDaemonRequest::requestWithEnablerDisabler(std::function<void()> enabler,
                                                                            std::function<void()> disabler)
{
    return std::make_shared<HTDaemonRequest>(std::move(enabler), std::move(disabler));
}

void HTDaemonRequest::dispatchEnablerOnQueue(const std::shared_ptr<FNQueue>& queue) const
{
    if (enabler_)
        queue->async(enabler_);
}

void HTDaemonRequest::dispatchDisablerOnQueue(const std::shared_ptr<FNQueue>& queue) const
{
    if (disabler_)
        queue->async(disabler_);
}

std::shared_ptr<HTDaemonContext> HTDaemonContext::withPidQueue(std::int32_t pid, const std::shared_ptr<FNQueue>& queue)
{
    if (pid == 0) {
        FNLog("Invalid daemon pid %d", pid);
        return nullptr;
    }
    auto context = std::make_shared<HTDaemonContext>(pid);
    std::weak_ptr<HTDaemonContext> weakContext = context;
    context->dispatchSource_ = SHProcessExitSource::sourceForPID(
        pid, queue,
        [weakContext] {
            if (auto context = weakContext.lock())
                if (context->dispatchSource_)
                    context->dispatchSource_->cancel();
        },
        [weakContext] {
            if (auto context = weakContext.lock())
                context->_handleCancelation();
        });
    if (!context->dispatchSource_) {
        FNLog("Unable to create dispatch source for pid %d", pid);
        return nullptr;
    }
    return context;
}

void HTDaemonContext::addRequestForKey(const std::shared_ptr<HTDaemonRequest>& request, const std::string& key)
{
    if (!request || daemonRequests_.count(key))
        return;
    daemonRequests_[key] = request;
    request->dispatchEnablerOnQueue(FNQueue::main());
}

void HTDaemonContext::removeRequestForKey(const std::string& key)
{
    auto found = daemonRequests_.find(key);
    if (found == daemonRequests_.end())
        return;
    auto request = found->second;
    daemonRequests_.erase(found);
    request->dispatchDisablerOnQueue(FNQueue::main());
    if (daemonRequests_.empty() && dispatchSource_)
        dispatchSource_->cancel();
}

void HTDaemonContext::_handleCancelation()
{
    for (const auto& [key, request] : daemonRequests_)
        request->dispatchDisablerOnQueue(FNQueue::main());
    daemonRequests_.clear();
    dispatchSource_ = nullptr;
    HTDaemonHandler::noteDaemonCanceled(std::static_pointer_cast<HTDaemonContext>(shared_from_this()));
}

std::string HTDaemonContext::description() const
{
    std::string text = FNFormat("%@[%i]:", className(), pid_);
    for (const auto& [key, request] : daemonRequests_)
        text += FNFormat(" %@", key);
    return text;
}

bool HTDaemonHandler::addRequestForKeyForDaemonPid(const std::shared_ptr<HTDaemonRequest>& request, const std::string& key,
                                                  std::int32_t pid)
{
    auto table = daemonTable();
    bool added = false;
    table->queue->sync([&] {
        auto& context = table->contexts[pid];
        if (!context)
            context = HTDaemonContext::withPidQueue(pid, table->queue);
        if (!context) {
            table->contexts.erase(pid);
            return;
        }
        context->addRequestForKey(request, key);
        added = true;
    });
    return added;
}

void HTDaemonHandler::removeRequestForKeyForDaemonPid(const std::string& key, std::int32_t pid)
{
    auto table = daemonTable();
    table->queue->sync([&] {
        auto found = table->contexts.find(pid);
        if (found != table->contexts.end())
            found->second->removeRequestForKey(key);
    });
}

void HTDaemonHandler::noteDaemonCanceled(const std::shared_ptr<HTDaemonContext>& context)
{
    auto table = daemonTable();
    auto found = table->contexts.find(context->pid());
    if (found != table->contexts.end() && found->second == context)
        table->contexts.erase(found);
}

std::string HTDaemonHandler::stateDescription()
{
    auto table = daemonTable();
    std::vector<std::string> descriptions;
    table->queue->sync([&] {
        for (const auto& [pid, context] : table->contexts)
            descriptions.push_back(context->description());
    });
    FNValue array = FNValue::array();
    for (const auto& description : descriptions)
        array.append(description);
    return FNFormat("HTDaemonHandler state -> %@", array);
}
