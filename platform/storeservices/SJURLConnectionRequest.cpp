#include "storeservices/SJURLConnectionRequest.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNString.h"

namespace {

const FNProcessStateReset kResetRecord([] { SJURLConnectionRequest::recorder().clear(); });

} // namespace

bool SJIsStoreServicesURL(const std::string& url)
{
    const std::string lowered = FNLowercasedASCIIString(url);
    return lowered.starts_with("store:") || lowered.starts_with("stores:");
}

void SJURLConnectionRequest::start()
{
    recorder().record("start", {FNValue(url_)});
}

FNCallRecorder& SJURLConnectionRequest::recorder()
{
    static FNCallRecorder recorder;
    return recorder;
}
