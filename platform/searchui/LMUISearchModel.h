#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Posted (the model as object) whenever the results change.
inline constexpr const char* LMUISearchModelDidChangeNotification = "LMUISearchModelDidChangeNotification";

// The results the system search shows, shared by its interface: the identifiers of the
// applications found for the last query, in order. Clearing drops them, so an application that
// went away is no longer offered. One per process. Main thread.
class LMUISearchModel : public FNObject {
public:
    static std::shared_ptr<LMUISearchModel> sharedInstance();

    const std::vector<std::string>& resultIdentifiers() const { return results_; }
    void setResultIdentifiers(std::vector<std::string> identifiers);
    void clear() { setResultIdentifiers({}); }

    // The kinds of result searched, in the order they show; none puts back the system's order
    // (installed applications only, the one kind this search finds).
    const std::vector<std::string>& searchDomains() const { return domains_; }
    void setSearchDomains(const std::optional<std::vector<std::string>>& domains);
    static const std::vector<std::string>& defaultSearchDomains();

private:
    std::vector<std::string> results_;
    std::vector<std::string> domains_ = defaultSearchDomains();
};
