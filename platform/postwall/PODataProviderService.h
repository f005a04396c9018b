#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class FNRunLoopSource;
class GWAuditToken;
class MPPort;
class PODataProviderConnection;
class PODataProviderProxy;
class PORemoteDataProvider;

inline constexpr std::int32_t kPODataProviderRequest = 1;
inline constexpr std::int32_t kPODataProviderReply = 101;

// The data-provider connection reached from other processes: a named service (the connection's
// name) whose requests, one property-list dictionary each, post ("post"), update ("update") and
// withdraw ("withdraw") a bulletin of the caller's own section by the publisher's identifier
// ("identifier"; "title", "message", "interrupt"). The section is the one the resolver names for
// the sender's token, never one the request names; a sender it names none for is refused. Each
// section gets one provider on the connection, registered at its first post. Main thread.
class PODataProviderService : public FNObject {
public:
    using SectionResolver = std::function<std::optional<std::string>(const std::shared_ptr<GWAuditToken>&)>;

    // Registers the service on the main run loop; nil when the name is taken.
    static std::shared_ptr<PODataProviderService> start(std::shared_ptr<PODataProviderConnection> connection,
                                                        SectionResolver resolver);
    ~PODataProviderService() override;

private:
    PODataProviderService() = default;
    void serve();
    // The answer to one request: empty, or "error" with the reason.
    FNValue answer(const FNValue& request, const std::shared_ptr<GWAuditToken>& sender);

    std::shared_ptr<PODataProviderConnection> connection_;
    SectionResolver resolver_;
    std::shared_ptr<MPPort> port_;
    std::shared_ptr<FNRunLoopSource> source_;
    std::map<std::string, std::shared_ptr<PORemoteDataProvider>> providers_;
    std::map<std::string, std::shared_ptr<PODataProviderProxy>> proxies_;
};
