#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <string>

class HTAwayViewPluginController;
struct HTPluginPrincipalClass;

// Turns a plug-in's bundle name into a new plug-in controller, trying the bundle kinds a
// lock-screen plug-in may come in. Main thread.
class HTLockScreenPluginLoader : public FNObject {
public:
    std::shared_ptr<HTAwayViewPluginController> pluginControllerForNameActivationContext(const std::string& name,
                                                                                          const FNValue& context);

private:
    static std::shared_ptr<const HTPluginPrincipalClass> _principalClassFromBundleWithName(const std::string& name);
    static bool _verifyPrincipalClassFromBundleWithName(const HTPluginPrincipalClass* principalClass, const std::string& name);
    static std::shared_ptr<HTAwayViewPluginController> _pluginControllerFromPrincipalClass(const HTPluginPrincipalClass& principalClass);
};
