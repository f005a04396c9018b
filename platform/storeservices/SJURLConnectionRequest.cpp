/*
 * Recognises store URLs by scheme and notes started requests in one recorder shared by all
 * instances, which the registered reset empties.
 */
#include "storeservices/SJURLConnectionRequest.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNURLScheme.h"

namespace {

const FNProcessStateReset kResetRecord([] { SJURLConnectionRequest::recorder().clear(); });

} // namespace

bool SJIsStoreServicesURL(const std::string& url)
{
    const std::string scheme = FNLowercasedURLScheme(url);
    // The scheme is already lowercased, so "STORE" matches too, while "https" does not.
    return scheme == "store" || scheme == "stores";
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
