#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class HTApplication;
class HTStatusBarStyleOverridesAssertion;

// An override bit's holders, held weakly: the application holds its assertions itself.
using HTStatusBarStyleOverridesTable =
    std::map<std::uint32_t, std::vector<std::weak_ptr<HTStatusBarStyleOverridesAssertion>>>;
// Files the assertion under each of its override bits (a bit gets its set on first use).
void HTStatusBarStyleOverridesTableAddAssertion(HTStatusBarStyleOverridesTable& table,
                                                const std::shared_ptr<HTStatusBarStyleOverridesAssertion>& assertion);
// Takes it out from under each of its bits; a bit left with no holder goes.
void HTStatusBarStyleOverridesTableRemoveAssertion(HTStatusBarStyleOverridesTable& table,
                                                   const std::shared_ptr<HTStatusBarStyleOverridesAssertion>& assertion);

// The shell's style-override service as far as applications need it: it hands client processes'
// assertions to their applications and tells the status-bar server which overrides are held by
// applications that are still holding them. Main thread.
class HTStatusBarStyleOverridesAssertionManager : public FNObject {
public:
    static std::shared_ptr<HTStatusBarStyleOverridesAssertionManager> sharedInstance();

    void addStatusBarStyleOverridesAssertionForApplication(const std::shared_ptr<HTStatusBarStyleOverridesAssertion>& assertion,
                                                           const std::shared_ptr<HTApplication>& application);
    void removeStatusBarStyleOverridesAssertion(const std::shared_ptr<HTStatusBarStyleOverridesAssertion>& assertion);
    // Ends the assertions (an application exited holding them): they are released and invalid.
    void invalidateStatusBarStyleOverridesAssertions(const std::set<std::shared_ptr<HTStatusBarStyleOverridesAssertion>>& assertions);

private:
    void postStyleOverrides() const;

    std::map<std::shared_ptr<HTStatusBarStyleOverridesAssertion>, std::weak_ptr<HTApplication>> holders_;
};
