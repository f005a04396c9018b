#include "accounts/ACAccountStore.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNURLScheme.h"

namespace {

const FNProcessStateReset kResetRecord([] { ACAccountStore::recorder().clear(); });

} // namespace

bool ACIsAccountURL(const std::string& url)
{
    return FNLowercasedURLScheme(url) == "accounts";
}

void ACAccountStore::handleURL(const std::string& url)
{
    recorder().record("handleURL", {FNValue(url)});
}

FNCallRecorder& ACAccountStore::recorder()
{
    static FNCallRecorder recorder;
    return recorder;
}
