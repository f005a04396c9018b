// Feeds any bytes, read as a property list, to the style-override service's decoding of a
// message: each decodes into a call on the server or is refused, never half-read.
#include "foundation/FNObject.h"
#include "foundation/FNPropertyListSerialization.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertionData.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertionInterfaces.h"
#include "ports/FNIPCInterface.h"

#include <cstdint>
#include <span>

namespace {

// Receives the calls that decoding produces; only the activation checks its arguments, while the
// other two take whatever arrives and do nothing.
class Server : public FNObject, public HTStatusBarStyleOverridesAssertionServer {
public:
    void activateStatusBarStyleOverridesAssertionsReply(
        const std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>& assertions,
        std::function<void(const std::map<std::string, bool>&)> reply) override
    {
        // An empty list passes, but a null entry or an empty identifier traps, so a message
        // decoded that far wrong ends the run as a crash.
        for (const auto& assertion : assertions)
            if (!assertion || assertion->uniqueIdentifier().empty())
                __builtin_trap();
        // Answers before returning, with an empty map, so the reply function handed in runs too.
        reply({});
    }
    void deactivateStatusBarStyleOverridesAssertionsWithIdentifiers(const std::set<std::string>&) override {}
    void setStatusStringForAssertionWithIdentifier(const std::optional<std::string>&, const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and kept for later ones.
    static const auto interface = HTStatusBarStyleOverridesAssertionServerInterface();
    auto value = FNPropertyListSerialization::propertyListWithData(std::span<const std::uint8_t>(data, size));
    if (!value || !value->isDictionary())
        return 0;
    const FNValue& arguments = (*value)["arguments"];
    // The array pointer is tested as well because it is dereferenced below.
    if (!arguments.isArray() || !arguments.asArray())
        return 0;
    Server server;
    // The name goes in unchecked, so names the interface does not know are tried too; the reply's
    // value is ignored.
    interface->handleMessage(server, (*value)["name"].stringValue(), *arguments.asArray(), [](const FNValue&) {});
    return 0;
}
