#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FNIPCInterface;
class HTSStatusBarStyleOverridesAssertionData;

inline constexpr char kHTSStatusBarStyleOverridesServiceName[] = "com.varnel.hearth.statusbarservices";
inline constexpr char kHTSStatusBarStyleOverridesEntitlement[] = "com.varnel.hearth.statusbarstyleoverrides";

// What the shell's style-override service answers.
class HTStatusBarStyleOverridesAssertionServer {
public:
    virtual ~HTStatusBarStyleOverridesAssertionServer() = default;
    // The reply maps each identifier taken up to whether it is active.
    virtual void activateStatusBarStyleOverridesAssertionsReply(
        const std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>& assertions,
        std::function<void(const std::map<std::string, bool>&)> reply) = 0;
    virtual void deactivateStatusBarStyleOverridesAssertionsWithIdentifiers(const std::set<std::string>& identifiers) = 0;
    virtual void setStatusStringForAssertionWithIdentifier(const std::optional<std::string>& statusString,
                                                           const std::string& identifier) = 0;
};

// What a client of the service answers: the shell ended these of its assertions.
class HTSStatusBarStyleOverridesAssertionClient {
public:
    virtual ~HTSStatusBarStyleOverridesAssertionClient() = default;
    virtual void invalidateStatusBarStyleOverridesAssertionsWithIdentifiers(const std::set<std::string>& identifiers) = 0;
};

// The interfaces both ends set on their connections; the exported object must implement the
// protocol. Arguments that do not decode are dropped, never answered.
std::shared_ptr<FNIPCInterface> HTStatusBarStyleOverridesAssertionServerInterface();
std::shared_ptr<FNIPCInterface> HTSStatusBarStyleOverridesAssertionClientInterface();
