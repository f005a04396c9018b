/*
 * Carries one process's requests to the system service's delegate. Each request is packed into a
 * block for the main queue, where the sender and the delegate are looked up and either the
 * delegate is called or a fallback is answered. Answers make a further trip through the main
 * queue, so a requester is not called back from inside its own request or from inside the
 * delegate.
 */
#include "stagehand/SHSystemServiceClient.h"

#include "foundation/FNQueue.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessHandle.h"
#include "stagehand/SHSystemService.h"
#include "stagehand/SHSystemServiceDelegate.h"

namespace {

// The reply travels back as a message: the requester hears it on a later main-queue turn.
template <typename Value> std::function<void(Value)> replyLater(std::function<void(Value)> result)
{
    // An empty callback stays empty, so that later tests of the reply still work. Wrapped, it
    // would look callable and throw std::bad_function_call when run.
    if (!result)
        return {};
    return [result = std::move(result)](Value value) { FNQueue::main()->async([result, value] { result(value); }); };
}

// Delivers the request to the delegate with the sender's handle, or answers the fallback.
template <typename Value, typename Body>
void deliver(const std::weak_ptr<SHApplicationProcess>& weakProcess, std::function<void(Value)> result,
             std::optional<Value> fallback, Body body)
{
    auto reply = replyLater(std::move(result));
    // The process is captured weakly, so a waiting request does not keep it alive.
    FNQueue::main()->async([weakProcess, reply, fallback, body = std::move(body)] {
        auto process = weakProcess.lock();
        auto service = SHSystemService::sharedInstance();
        auto delegate = service->delegate();
        // Checked at delivery rather than at sending: a process that stops running while its
        // request waits gets the fallback, and the delegate never sees the request.
        if (!process || !process->isRunning() || !delegate) {
            // Without a fallback value the requester hears nothing, so it must not wait for an
            // answer without a limit.
            if (reply && fallback)
                reply(*fallback);
            return;
        }
        // The handle is built from the process's own audit token, so the caller of a request
        // method cannot name another origin. The local shared pointer keeps the delegate alive
        // during the call.
        body(*delegate, service, SHProcessHandle::processHandleForAuditToken(process->auditToken()), reply);
    });
}

} // namespace

SHSystemServiceClient::SHSystemServiceClient(const std::shared_ptr<SHApplicationProcess>& process) : process_(process) {}

void SHSystemServiceClient::openApplication(std::optional<std::string> bundleIdentifier, FNValue options,
                                            std::function<void(int)> result)
{
    // The value type is spelled out because it could not be deduced from a plain 1 passed for an
    // optional. The arguments move into the block, since this method returns before the delegate
    // is called.
    deliver<int>(process_, std::move(result), 1,
                 [bundleIdentifier = std::move(bundleIdentifier), options = std::move(options)](
                     SHSystemServiceDelegate& delegate, const std::shared_ptr<SHSystemService>& service,
                     const std::shared_ptr<SHProcessHandle>& origin, std::function<void(int)> reply) {
                     delegate.systemServiceHandleOpenApplicationRequestOptionsOriginWithResult(service, bundleIdentifier,
                                                                                               options, origin, reply);
                 });
}

void SHSystemServiceClient::openURL(std::string url, std::optional<std::string> bundleIdentifier, FNValue options,
                                    std::function<void(int)> result)
{
    deliver<int>(process_, std::move(result), 1,
                 [url = std::move(url), bundleIdentifier = std::move(bundleIdentifier), options = std::move(options)](
                     SHSystemServiceDelegate& delegate, const std::shared_ptr<SHSystemService>& service,
                     const std::shared_ptr<SHProcessHandle>& origin, std::function<void(int)> reply) {
                     // The delegate receives references to values held by the queued block. They
                     // are good for this call, and a delegate that answers later must copy what it
                     // needs.
                     delegate.systemServiceHandleOpenURLRequestApplicationOptionsOriginWithResult(
                         service, url, bundleIdentifier, options, origin, reply);
                 });
}

void SHSystemServiceClient::canActivateApplication(std::optional<std::string> bundleIdentifier,
                                                   std::function<void(int)> result)
{
    // The origin is left unnamed here because the delegate's method takes none: it learns which
    // application is meant but not who asks.
    deliver<int>(process_, std::move(result), 1,
                 [bundleIdentifier = std::move(bundleIdentifier)](
                     SHSystemServiceDelegate& delegate, const std::shared_ptr<SHSystemService>& service,
                     const std::shared_ptr<SHProcessHandle>&, std::function<void(int)> reply) {
                     delegate.systemServiceCanActivateApplicationWithResult(service, bundleIdentifier, reply);
                 });
}

void SHSystemServiceClient::isPasscodeLockedOrBlocked(std::function<void(bool)> result)
{
    // No fallback is given, because either true or false would be a statement about the lock that
    // nobody has made.
    deliver<bool>(process_, std::move(result), std::nullopt,
                  [](SHSystemServiceDelegate& delegate, const std::shared_ptr<SHSystemService>& service,
                     const std::shared_ptr<SHProcessHandle>&, std::function<void(bool)> reply) {
                      delegate.systemServiceIsPasscodeLockedOrBlockedWithResult(service, reply);
                  });
}

void SHSystemServiceClient::handleActions(std::vector<std::shared_ptr<PWAction>> actions, std::function<void(bool)> result)
{
    // The fallback false says that the actions were not handled. The block shares ownership of the
    // actions until it has run.
    deliver<bool>(process_, std::move(result), false,
                  [actions = std::move(actions)](SHSystemServiceDelegate& delegate,
                                                 const std::shared_ptr<SHSystemService>& service,
                                                 const std::shared_ptr<SHProcessHandle>& origin,
                                                 std::function<void(bool)> reply) {
                      delegate.systemServiceHandleActionsOriginWithResult(service, actions, origin, reply);
                  });
}

std::string SHSystemServiceClient::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    // The pid appears as long as the process object exists, whether or not the process is still
    // running.
    if (auto process = process_.lock())
        builder->appendInt(process->pid(), "pid");
    return builder->build();
}
