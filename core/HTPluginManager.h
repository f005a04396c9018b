#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// What a plug-in bundle's principal class offers the shell: its name, and the class operation that
// makes the bundle's root view controller (absent when the class has none).
struct HTPluginPrincipalClass {
    std::string name;
    std::function<std::shared_ptr<FNObject>()> rootViewController;
};

// Turns a plug-in bundle's file name into its principal class. The shell's plug-ins are compiled
// in: each registers its principal class under its bundle file name. Main thread.
class HTPluginManager : public FNObject {
public:
    static std::shared_ptr<HTPluginManager> sharedInstance();

    // Every "/" is dropped from the name; an unknown bundle gives nullptr.
    std::shared_ptr<const HTPluginPrincipalClass> loadPluginNamed(const std::string& fileName) const;
    void registerCompiledInPlugin(const std::string& fileName, std::shared_ptr<const HTPluginPrincipalClass> principalClass);

private:
    std::map<std::string, std::shared_ptr<const HTPluginPrincipalClass>> compiledIn_;
};

// Runs the block, containing what it throws with a log line naming the context and the class;
// answers whether it ran through.
bool HTPluginPerformBlockCatchingExceptions(const std::string& context, const HTPluginPrincipalClass& principalClass,
                                           const std::function<void()>& block);
