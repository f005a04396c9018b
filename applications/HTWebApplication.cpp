#include "applications/HTWebApplication.h"

std::optional<std::string> HTWebApplication::_webClipIdentifierFromWebAppIdentifier(const std::string& identifier)
{
    const std::string prefix = std::string(kWebApplicationIdentifierPrefix) + "-";
    if (identifier.size() <= prefix.size() || identifier.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return identifier.substr(prefix.size());
}
