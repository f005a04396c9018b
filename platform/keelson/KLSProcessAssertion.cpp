/*
 * Grants, refuses and revokes process assertions through a simulated server that works on one
 * serial queue. A request made by acquire is decided there from the bundle identifier and the
 * refusal counts, and _answer then moves a waiting assertion to Held or Refused and calls its
 * acquisition handler. A held assertion ends by _revoke, which calls the invalidation handler, or
 * by invalidate, which does not. The server's tables and each assertion's fields have separate
 * mutexes, and handlers run with neither held.
 */
#include "keelson/KLSProcessAssertion.h"

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <map>

namespace {

// The server's side: one thread that answers every request, the refusals asked for, and the
// assertions granted.
struct KLSProcessAssertionServer {
    std::mutex mutex;
    // How many more requests to refuse, by bundle identifier.
    std::map<std::string, int> refusals;
    // Weak, so being listed keeps no assertion alive. Ended ones may remain here until they are
    // destroyed, so readers must check valid() as well.
    std::vector<std::weak_ptr<KLSProcessAssertion>> granted;
    std::shared_ptr<FNQueue> queue = FNQueue::serial("com.varnel.keelson.processassertions");
};

KLSProcessAssertionServer& klsProcessAssertionServer()
{
    static KLSProcessAssertionServer* server = [] {
        auto* made = new KLSProcessAssertionServer();
        // A new world (a test's new shell) starts with nothing granted and nothing to refuse; an
        // assertion the old world still holds is not this one's.
        FNProcessState::addReset([made] {
            std::lock_guard lock(made->mutex);
            made->refusals.clear();
            made->granted.clear();
        });
        return made;
    }();
    return *server;
}

} // namespace

KLSProcessAssertion::KLSProcessAssertion(std::string bundleIdentifier, std::uint32_t flags, std::int32_t reason,
                                         std::string name, AcquisitionHandler acquisitionHandler)
    : bundleIdentifier_(std::move(bundleIdentifier)), reason_(reason), flags_(flags), name_(std::move(name)),
      acquisitionHandler_(std::move(acquisitionHandler)),
      holdSource_(FNHoldRegistry::addSource("KLSProcessAssertion", [this](FNHoldReport& report) {
          std::lock_guard lock(mutex_);
          // A request that is waiting, refused or ended holds nothing and is not reported.
          if (state_ == State::Held)
              report.add("process assertion", name_, bundleIdentifier_);
      }))
{
}

KLSProcessAssertion::~KLSProcessAssertion() = default;

void KLSProcessAssertion::acquire()
{
    // The queued request does not keep the assertion alive: one released before its turn gets no
    // answer and uses up no refusal.
    std::weak_ptr<KLSProcessAssertion> weakSelf = std::static_pointer_cast<KLSProcessAssertion>(shared_from_this());
    auto& server = klsProcessAssertionServer();
    server.queue->async([weakSelf, &server] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // An empty bundle identifier is refused whatever the counts say.
        bool granted = !self->bundleIdentifier_.empty();
        {
            std::lock_guard lock(server.mutex);
            auto refusal = server.refusals.find(self->bundleIdentifier_);
            // A count of 2 refuses two requests, going to 1 and then being erased, and the third
            // is granted. A count of zero or less refuses nothing.
            if (refusal != server.refusals.end() && refusal->second > 0) {
                granted = false;
                if (--refusal->second == 0)
                    server.refusals.erase(refusal);
            }
            // Listed while its state is not yet Held; heldAssertions leaves it out until _answer
            // has run.
            if (granted)
                server.granted.push_back(self);
        }
        // Called after the server's lock is released, because the acquisition handler may call
        // heldAssertions, which takes that lock.
        self->_answer(granted);
    });
}

void KLSProcessAssertion::_answer(bool granted)
{
    AcquisitionHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::Waiting)
            state_ = granted ? State::Held : State::Refused;
        else
            granted = false; // given back before the answer came
        // Taken under the lock but called after it, so the handler can use valid() or
        // invalidate(), which lock the same mutex. It still runs, with false, if the assertion was
        // given back first.
        handler = std::move(acquisitionHandler_);
    }
    if (handler)
        handler(granted);
}

void KLSProcessAssertion::_revoke()
{
    InvalidationHandler handler;
    {
        std::lock_guard lock(mutex_);
        // Makes a second revocation, or one after invalidate, do nothing.
        if (state_ != State::Held)
            return;
        state_ = State::Ended;
        handler = std::move(invalidationHandler_);
    }
    if (handler)
        handler();
}

std::uint32_t KLSProcessAssertion::flags() const
{
    std::lock_guard lock(mutex_);
    return flags_;
}

void KLSProcessAssertion::setFlags(std::uint32_t flags)
{
    std::lock_guard lock(mutex_);
    flags_ = flags;
}

std::string KLSProcessAssertion::name() const
{
    std::lock_guard lock(mutex_);
    return name_;
}

void KLSProcessAssertion::setName(std::string name)
{
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
}

bool KLSProcessAssertion::valid() const
{
    std::lock_guard lock(mutex_);
    return state_ == State::Held;
}

void KLSProcessAssertion::setInvalidationHandler(InvalidationHandler handler)
{
    std::lock_guard lock(mutex_);
    invalidationHandler_ = std::move(handler);
}

void KLSProcessAssertion::invalidate()
{
    std::lock_guard lock(mutex_);
    // Ends the assertion from any state. An answer still to come then finds it no longer waiting
    // and reports false.
    state_ = State::Ended;
    invalidationHandler_ = nullptr;
}

std::string KLSProcessAssertion::description() const
{
    std::lock_guard lock(mutex_);
    return FNFormat("<%@: %p; %@ reason: %d flags: %d name: %@>", className(), static_cast<const void*>(this),
                    bundleIdentifier_, reason_, static_cast<std::int64_t>(flags_), name_);
}

std::vector<std::shared_ptr<KLSProcessAssertion>> KLSProcessAssertion::heldAssertions(const std::string& bundleIdentifier)
{
    auto& server = klsProcessAssertionServer();
    std::vector<std::shared_ptr<KLSProcessAssertion>> held;
    // The server's mutex is taken first and each assertion's own inside valid(), so nothing that
    // holds an assertion's mutex may call this.
    std::lock_guard lock(server.mutex);
    std::erase_if(server.granted, [](const std::weak_ptr<KLSProcessAssertion>& weak) { return weak.expired(); });
    // An empty bundle identifier matches the held assertions of every application.
    for (const auto& weak : server.granted)
        if (auto assertion = weak.lock();
            assertion && assertion->valid() && (bundleIdentifier.empty() || assertion->bundleIdentifier() == bundleIdentifier))
            held.push_back(assertion);
    return held;
}

void KLSProcessAssertionSimulation::refuseNextAssertionsForBundleIdentifier(const std::string& bundleIdentifier, int count)
{
    auto& server = klsProcessAssertionServer();
    std::lock_guard lock(server.mutex);
    // Replaces any count still left instead of adding to it.
    server.refusals[bundleIdentifier] = count;
}

void KLSProcessAssertionSimulation::revokeAssertionsForBundleIdentifier(const std::string& bundleIdentifier)
{
    auto& server = klsProcessAssertionServer();
    // Queued behind earlier requests, so an assertion acquired just before this call is granted
    // first and then revoked. The list is made when the block runs, not now.
    server.queue->async([bundleIdentifier] {
        for (const auto& assertion : KLSProcessAssertion::heldAssertions(bundleIdentifier))
            assertion->_revoke();
    });
}

void KLSProcessAssertionSimulation::waitUntilAnswered()
{
    // The queue is serial, so this empty block runs only after the requests and revocations queued
    // before it, handlers included.
    klsProcessAssertionServer().queue->sync([] {});
}

void KLSProcessAssertionSimulation::reset()
{
    auto& server = klsProcessAssertionServer();
    std::lock_guard lock(server.mutex);
    // Drops the refusals only; granted assertions stay listed, unlike after a process-state reset.
    server.refusals.clear();
}
