#include "applications/HTWebApplication.h"

std::string HTWebApplication::_webAppIdentifierFromWebClipIdentifier(const std::string& webClipIdentifier)
{
    return std::string(kWebApplicationIdentifierPrefix) + "-" + webClipIdentifier;
}

std::optional<std::string> HTWebApplication::_webClipIdentifierFromWebAppIdentifier(const std::string& identifier)
{
    const std::string prefix = _webAppIdentifierFromWebClipIdentifier("");
    if (identifier.size() <= prefix.size() || identifier.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return identifier.substr(prefix.size());
}
