#pragma once

#include "foundation/FNObject.h"

#include <memory>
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

private:
    std::vector<std::string> results_;
};
