#include "toolkit/PWRemoteApplication.h"

#include "foundation/FNBoundedRecord.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"

#include <map>

namespace {

// Bounded per process, so a long session's record stays small.
constexpr std::size_t kKeptMessages = 256;

std::map<std::int32_t, std::vector<std::string>>& received()
{
    static std::map<std::int32_t, std::vector<std::string>> all;
    return all;
}

const FNProcessStateReset kResetReceived([] { received().clear(); });

} // namespace

std::shared_ptr<PWRemoteApplication> PWRemoteApplication::forProcessIdentifier(std::int32_t pid)
{
    return pid > 0 ? std::make_shared<PWRemoteApplication>(pid) : nullptr;
}

void PWRemoteApplication::sheetWithRemoteViewIdentifierDidDismiss(const std::string& identifier)
{
    send(FNFormat("sheetWithRemoteViewIdentifierDidDismiss: %@", identifier));
}

void PWRemoteApplication::statusBarWillChangeOrientationDuration(int orientation, double duration)
{
    send(FNFormat("statusBarWillChangeOrientation:duration: %d %g", orientation, duration));
}

void PWRemoteApplication::wakeTimerFired() { send("wakeTimerFired"); }

// What a process was sent is there for tests to read; nothing is kept while none asked, so the
// processes a long session started and ended leave nothing behind.
void PWRemoteApplication::send(std::string line) const
{
    if (!FNRecordRequest::isAnyLive())
        return;
    auto& lines = received()[pid_];
    if (lines.size() == kKeptMessages)
        lines.erase(lines.begin());
    lines.push_back(std::move(line));
}

std::vector<std::string> PWRemoteApplication::receivedMessagesForProcessIdentifier(std::int32_t pid)
{
    auto found = received().find(pid);
    return found == received().end() ? std::vector<std::string>() : found->second;
}
