#include "services/HTMachServiceSupport.h"

#include "compositing/LYTransaction.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "core/HTCommon.h"
#include "ports/MPPort.h"
#include "ports/MPServerTable.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHServiceClientAuthenticator.h"

#include <map>

std::string HTMachCallerBundleIdentifier(const std::shared_ptr<GWAuditToken>& token)
{
    if (token)
        if (auto identity = SHProcessManager::sharedInstance()->identityForPID(token->pid()))
            if (!identity->bundleIdentifier.empty())
                return identity->bundleIdentifier;
    return "unknown";
}

int HTMachAuthenticate(const std::shared_ptr<SHServiceClientAuthenticator>& authenticator,
                       const std::shared_ptr<GWAuditToken>& token, std::string_view handler, const std::function<int()>& work)
{
    int result = kHTMachResultFailure;
    authenticator->authenticateAuditTokenWithResult(token, [&](bool authenticated, const std::string& account) {
        if (!authenticated) {
            FNLog("Authentication failure: %@ is not permitted to call %@", account, std::string(handler));
            return;
        }
        result = work();
    });
    return result;
}

int HTMachAuthenticateSystemClient(const std::shared_ptr<GWAuditToken>& token, std::string_view handler,
                                   const std::function<int()>& work)
{
    return HTMachAuthenticate(SHServiceClientAuthenticator::sharedSystemClientAuthenticator(), token, handler, work);
}

int HTMachAuthenticateApplicationClient(const std::shared_ptr<GWAuditToken>& token, std::string_view handler,
                                        const std::function<int()>& work)
{
    return HTMachAuthenticate(SHServiceClientAuthenticator::sharedUIAppClientAuthenticator(), token, handler, work);
}

int HTMachAuthenticateEntitlement(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement,
                                  std::string_view handler, const std::function<int()>& work)
{
    int result = kHTMachResultFailure;
    SHServiceClientAuthenticator::sharedSystemClientAuthenticator()->authenticateAuditTokenForEntitlementWithResult(
        token, entitlement, [&](bool authenticated, const std::string& account) {
            if (!authenticated) {
                FNLog("Authentication failure: %@ is not permitted to call %@", account, std::string(handler));
                return;
            }
            result = work();
        });
    return result;
}

bool HTMachCheckEntitlement(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement,
                            std::string_view signature, bool logRefusal)
{
    if (HTAuditTokenHasEntitlement(token, entitlement))
        return true;
    if (logRefusal)
        FNLog("Entitlement %@ required to use %s", std::string(entitlement), std::string(signature));
    return false;
}

int HTSerializePropertyListForReply(const std::optional<FNValue>& object, FNData& bytes)
{
    bytes.clear();
    if (!object)
        return kHTMachResultSuccess;
    auto data = FNPropertyListSerialization::dataWithPropertyList(*object, FNPropertyListFormat::Binary);
    if (!data) {
        FNLog("Unable to serialize object: %@", *object);
        return kHTMachResultFailure;
    }
    bytes = std::move(*data);
    return kHTMachResultSuccess;
}

int HTMachReplyWithPropertyList(MPServerCall& call, const FNValue& value)
{
    FNData bytes;
    const int result = HTSerializePropertyListForReply(value, bytes);
    if (result == kHTMachResultSuccess)
        call.setBytes(0, std::move(bytes));
    return result;
}

std::optional<FNValue> HTMachPropertyListFromRequest(std::span<const std::uint8_t> bytes, HTMachPropertyListKind kind)
{
    if (bytes.empty())
        return std::nullopt;
    auto value = FNPropertyListSerialization::propertyListWithData(bytes);
    if (!value)
        return std::nullopt;
    if ((kind == HTMachPropertyListKind::Dictionary && !value->isDictionary()) ||
        (kind == HTMachPropertyListKind::Array && !value->isArray()))
        return std::nullopt;
    return value;
}

std::shared_ptr<MPDeadNameNotice> HTMachWatchClientPort(std::shared_ptr<MPSendRight> right, std::function<void()> undo)
{
    if (!right)
        return nullptr;
    auto held = std::make_shared<std::shared_ptr<MPSendRight>>(right);
    // Told on the global queue; the undo goes to the main queue, then the right is let go.
    return right->requestDeadNameNotice(FNQueue::global(), [held, undo = std::move(undo)]() mutable {
        FNQueue::main()->async(std::move(undo));
        held->reset();
    });
}

namespace {

// The watches of states held for a client's life, each until its port dies (main thread).
std::map<const MPDeadNameNotice*, std::shared_ptr<MPDeadNameNotice>>& heldClientPortWatches()
{
    static std::map<const MPDeadNameNotice*, std::shared_ptr<MPDeadNameNotice>> watches;
    return watches;
}

const FNProcessStateReset kResetHeldClientPortWatches([] { heldClientPortWatches().clear(); });

} // namespace

bool HTMachClientPortCanHoldState(const std::shared_ptr<MPSendRight>& right, std::string_view handler)
{
    if (right && !right->isDead())
        return true;
    FNLog("%@ refused: the client port is %s", std::string(handler), right ? "dead" : "null");
    return false;
}

int HTMachHoldWhileClientPortLives(std::shared_ptr<MPSendRight> right, std::string_view handler, const std::function<void()>& start,
                                   std::function<void()> undo)
{
    if (!HTMachClientPortCanHoldState(right, handler))
        return kHTMachResultFailure;
    if (start)
        start();
    auto key = std::make_shared<const MPDeadNameNotice*>(nullptr);
    auto watch = HTMachWatchClientPort(std::move(right), [undo = std::move(undo), key] {
        if (undo)
            undo();
        heldClientPortWatches().erase(*key);
    });
    if (watch) {
        *key = watch.get();
        heldClientPortWatches()[watch.get()] = std::move(watch);
    }
    return kHTMachResultSuccess;
}

void HTMachRunFenceStep(std::shared_ptr<MPSendRight> fence)
{
    if (fence && !fence->isDead())
        LYTransaction::flush();
}
