#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class HTApplication;
class HTSStatusBarStyleOverridesAssertion;

// "Status Bar Style Overrides Assertions": each volume up takes one more status-bar style
// override assertion for a foreground application, as the tunable settings describe it; volume
// down drops that application's newest one. The server may end one at any time.
class HTStatusBarStyleOverridesAssertionTestRecipe : public FNObject, public HTTestRecipe {
public:
    using Assertions = std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertion>>;
    static std::string title() { return "Status Bar Style Overrides Assertions"; }

    // Newest last, per application.
    const std::map<std::shared_ptr<HTApplication>, Assertions>& assertionsByApp() const { return assertionsByApp_; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    void _removeAssertionOfApplication(const HTSStatusBarStyleOverridesAssertion* assertion,
                                       const std::shared_ptr<HTApplication>& application);

    std::map<std::shared_ptr<HTApplication>, Assertions> assertionsByApp_;
};
