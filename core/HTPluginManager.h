#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class FNBundle;

// A principal class of a plug-in bundle's code, as the shell can ask it: its name, whether it
// conforms to the bundle-controller protocol (whose one optional class operation is
// awakeFromBundle), the class operation that makes a lock-screen plug-in's root view controller,
// and making an instance (user-interface plug-ins). Absent operations are empty.
struct HTPluginPrincipalClass {
    std::string name;
    bool conformsToBundleController = false;
    std::function<void()> awakeFromBundle;
    std::function<std::shared_ptr<FNObject>()> rootViewController;
    std::function<std::shared_ptr<FNObject>()> makeInstance;
};

using HTPluginClassList = std::vector<std::shared_ptr<const HTPluginPrincipalClass>>;

// What a plug-in's shared object exports, with C linkage: the interface version it was built
// for, and the function that lists its classes.
inline constexpr unsigned kHTPluginInterfaceVersion = 1;
inline constexpr const char* kHTPluginInterfaceVersionSymbol = "HTPluginInterfaceVersion";
inline constexpr const char* kHTPluginClassesSymbol = "HTPluginCopyPrincipalClasses";
using HTPluginCopyPrincipalClassesFunction = void (*)(HTPluginClassList* classes);

// A principal class whose class operation makes a new T for the lock screen's root view
// controller, or whose instance is a new T (user-interface plug-ins).
template <typename T> std::shared_ptr<const HTPluginPrincipalClass> HTPluginRootViewControllerClass(std::string name)
{
    auto principal = std::make_shared<HTPluginPrincipalClass>();
    principal->name = std::move(name);
    principal->rootViewController = [] { return std::make_shared<T>(); };
    return principal;
}
template <typename T> std::shared_ptr<const HTPluginPrincipalClass> HTPluginInstanceClass(std::string name)
{
    auto principal = std::make_shared<HTPluginPrincipalClass>();
    principal->name = std::move(name);
    principal->makeInstance = [] { return std::make_shared<T>(); };
    return principal;
}

// Defined by each plug-in's code, never by the shell.
extern "C" {
extern const unsigned HTPluginInterfaceVersion;
void HTPluginCopyPrincipalClasses(HTPluginClassList* classes);
}

// The code of plug-in bundles: a bundle's executable (its "FCBundleExecutable", else its file name
// without the extension) is a shared object inside the bundle, loaded through the device, which
// lists the classes it holds. The principal class is the bundle's "FCPrincipalClass", else the
// code's first class; code may hold none. A file that is no plug-in of this machine and this
// interface is refused. Main thread.
class HTPluginCode : public FNObject {
public:
    static std::shared_ptr<HTPluginCode> sharedInstance();

    // The bundle's principal class once its code is loaded (nullptr: it has none); an error text
    // when the code cannot be loaded.
    std::variant<std::shared_ptr<const HTPluginPrincipalClass>, std::string> load(const FNBundle& bundle);
    // Forgets the bundle's code; its mapping stays, since objects it made may live on.
    void unload(const FNBundle& bundle);
    bool isLoaded(const FNBundle& bundle) const;
    // The bundle whose loaded code holds the class, or nullptr.
    std::shared_ptr<FNBundle> bundleForClass(const HTPluginPrincipalClass* principalClass) const;
    // How often each bundle's code was loaded.
    unsigned loadCount(const std::string& bundlePath) const;

private:
    std::variant<HTPluginClassList, std::string> _classesOfExecutable(const FNBundle& bundle, const std::string& executable);

    std::map<std::string, std::shared_ptr<FNBundle>> loaded_;
    std::map<const HTPluginPrincipalClass*, std::shared_ptr<FNBundle>> classBundles_;
    std::map<std::string, unsigned> loadCounts_;
};

// Loads the shell's plug-in bundles from "HearthPlugins" in the system library: all launch plug-ins
// (extension "serviceBundle", in any case) at once, or one by its file name. A bundle's required
// device capabilities are tested before any of its code runs; a loaded principal class, or a bundle
// that failed for good, is remembered by the bundle's identifier (its path without one). Refusals
// and code that did not load are not remembered, so a later request tries again. Main thread.
class HTPluginManager : public FNObject {
public:
    static std::shared_ptr<HTPluginManager> sharedInstance();

    std::string hearthPluginsDirectory();
    void loadAllLaunchPlugins();
    // The file name loses every "/"; "", "." and ".." name no bundle.
    std::shared_ptr<const HTPluginPrincipalClass> loadPluginNamed(const std::string& name);
    std::shared_ptr<const HTPluginPrincipalClass> loadPluginBundle(const std::shared_ptr<FNBundle>& bundle);

protected:
    // Whether every capability the bundle lists is answered a boolean true.
    static bool bundlePassesCapabilityTest(const FNBundle& bundle);

private:
    std::optional<std::string> pluginsDirectory_;
    // A class, or nullptr for a bundle that failed for good.
    std::map<std::string, std::shared_ptr<const HTPluginPrincipalClass>> plugins_;
};

// Runs plug-in code: a throw is contained, logged with the class, its bundle and what was thrown
// (with its call stack when it is the foundation's exception), and answered false. With a class
// and no bundle, the bundle holding the class's code is named.
bool HTPluginPerformBlockCatchingExceptions(const std::string& context, const HTPluginPrincipalClass* principalClass,
                                           const std::shared_ptr<FNBundle>& bundle, const std::function<void()>& block);
