#include "dataaccess/DADConnection.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNURLScheme.h"

namespace {

const FNProcessStateReset kResetRecord([] { DADConnection::recorder().clear(); });

} // namespace

bool DADIsWebCalendarURL(const std::string& url)
{
    const std::string scheme = FNLowercasedURLScheme(url);
    return scheme == "webcalendar" || scheme == "webcalendars";
}

std::shared_ptr<DADConnection> DADConnection::sharedConnection()
{
    static FNProcessWide<DADConnection> shared;
    return shared.get();
}

void DADConnection::handleURL(const std::string& url)
{
    recorder().record("handleURL", {FNValue(url)});
}

FNCallRecorder& DADConnection::recorder()
{
    static FNCallRecorder recorder;
    return recorder;
}
