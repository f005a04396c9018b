/*
 * Finds plug-in bundles in one system directory, loads their shared objects and hands back the
 * principal class each one offers. A request turns a file name or directory entry into a bundle,
 * then passes the cache and the capability test before it reaches the code loader, which checks
 * the exported interface before it asks for the classes. A class's awakening hook runs inside a
 * wrapper, so that a throw undoes the load's bookkeeping instead of reaching the shell. The maps
 * that remember results have no lock, so all calls must come from one thread.
 */
#include "core/HTPluginManager.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNSharedCode.h"
#include "foundation/FNThread.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <typeinfo>
#include <utility>

namespace {

constexpr const char* kHTPluginSystemLibraryDirectory = "/System/Library";
constexpr const char* kHTPluginDirectoryName = "HearthPlugins";
constexpr const char* kHTPluginLaunchExtension = "serviceBundle";
constexpr const char* kHTPluginRequiredCapabilitiesKey = "PWRequiredDeviceCapabilities";

// The text after the last dot, without the dot: "Clock.serviceBundle" gives "serviceBundle", while
// "Clock" and "Clock." both give an empty string.
std::string HTPluginPathExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool HTPluginEqualsIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes must be compared first: this form of std::equal reads as many characters from b as
    // a has, and would run past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 127 can be, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A path without a slash comes back whole; one that ends in a slash gives an empty string.
std::string HTPluginLastPathComponent(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string HTPluginExecutableName(const FNBundle& bundle)
{
    const FNValue value = bundle.objectForInfoDictionaryKey(kFCBundleExecutableKey);
    // An entry that is empty or not a text counts as missing, so the name is then taken from the
    // bundle's own path.
    if (auto executable = value.asString(); executable && !executable->empty())
        return std::string(*executable);
    std::string name = HTPluginLastPathComponent(bundle.bundlePath());
    // Only the last extension goes: ".../My.Clock.serviceBundle" gives "My.Clock".
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

std::shared_ptr<HTPluginCode> HTPluginCode::sharedInstance()
{
    static FNProcessWide<HTPluginCode> shared;
    return shared.get();
}

std::variant<HTPluginClassList, std::string> HTPluginCode::_classesOfExecutable(const FNBundle& bundle, const std::string& executable)
{
    // The name comes from the bundle's info dictionary and is joined to its path below, so it must
    // name a direct child; a separator or a dot name would lead to something outside the bundle or
    // to a directory.
    if (executable.find('/') != std::string::npos || executable == "." || executable == "..")
        return FNFormat("The bundle's executable \"%@\" is not a file of the bundle.", executable);
    auto loaded = FNSharedCode::loadFromPath(bundle.bundlePath() + "/" + executable);
    if (auto* error = std::get_if<std::string>(&loaded))
        return std::move(*error);
    const auto& code = std::get<std::shared_ptr<FNSharedCode>>(loaded);
    // The symbol is the address of the plug-in's constant, not its value, so it may be read only
    // after the null check below.
    const auto* version = static_cast<const unsigned*>(code->symbol(kHTPluginInterfaceVersionSymbol));
    const auto copyClasses = reinterpret_cast<HTPluginCopyPrincipalClassesFunction>(code->symbol(kHTPluginClassesSymbol));
    if (!version || !copyClasses)
        return FNFormat("The executable \"%@\" is not a Hearth plug-in.", code->path());
    // The version has to match before the listing function is called, because that call passes C++
    // types whose layout both sides must share.
    if (*version != kHTPluginInterfaceVersion)
        return FNFormat("The executable \"%@\" was built for plug-in interface %u, not %u.", code->path(), *version,
                        kHTPluginInterfaceVersion);
    HTPluginClassList classes;
    // The listing function is the plug-in's own code; whatever it throws becomes an error text, so
    // a failed listing looks to the caller like any other failed load.
    try {
        copyClasses(&classes);
    } catch (const std::exception& exception) {
        return FNFormat("The executable \"%@\" failed listing its classes: %s", code->path(), exception.what());
    } catch (...) {
        return FNFormat("The executable \"%@\" failed listing its classes.", code->path());
    }
    // Without this, load() would dereference null entries when it compares names, and front()
    // might not be a real class.
    std::erase(classes, nullptr);
    return classes;
}

std::variant<std::shared_ptr<const HTPluginPrincipalClass>, std::string> HTPluginCode::load(const FNBundle& bundle)
{
    auto listed = _classesOfExecutable(bundle, HTPluginExecutableName(bundle));
    if (auto* error = std::get_if<std::string>(&listed))
        return std::move(*error);
    const auto& classes = std::get<HTPluginClassList>(listed);
    // The caller's bundle is only borrowed for this call, so the records share a bundle object of
    // their own, made from the same path.
    auto held = std::make_shared<FNBundle>(bundle.bundlePath());
    loaded_[bundle.bundlePath()] = held;
    // Counted once the classes are listed, even if no principal class is found below; unload()
    // does not lower it.
    ++loadCounts_[bundle.bundlePath()];
    for (const auto& principalClass : classes)
        classBundles_[principalClass.get()] = held;
    const FNValue named = bundle.objectForInfoDictionaryKey(kFCBundlePrincipalClassKey);
    // A name given in the info dictionary is binding: if the code lists A and B and the dictionary
    // names C, the answer is null and not A.
    if (const auto name = named.asString()) {
        for (const auto& principalClass : classes)
            if (principalClass->name == *name)
                return principalClass;
        return std::shared_ptr<const HTPluginPrincipalClass>();
    }
    return classes.empty() ? nullptr : classes.front();
}

void HTPluginCode::unload(const FNBundle& bundle)
{
    loaded_.erase(bundle.bundlePath());
    // Entries are matched by path and not by pointer, since each load of the same path makes a new
    // bundle object. The load count stays.
    std::erase_if(classBundles_, [&](const auto& entry) { return entry.second->bundlePath() == bundle.bundlePath(); });
}

bool HTPluginCode::isLoaded(const FNBundle& bundle) const
{
    return loaded_.contains(bundle.bundlePath());
}

std::shared_ptr<FNBundle> HTPluginCode::bundleForClass(const HTPluginPrincipalClass* principalClass) const
{
    const auto found = classBundles_.find(principalClass);
    return found == classBundles_.end() ? nullptr : found->second;
}

unsigned HTPluginCode::loadCount(const std::string& bundlePath) const
{
    // find() is used because operator[] would insert a zero entry, and cannot be called in a const
    // method.
    const auto found = loadCounts_.find(bundlePath);
    return found == loadCounts_.end() ? 0 : found->second;
}

std::shared_ptr<HTPluginManager> HTPluginManager::sharedInstance()
{
    static FNProcessWide<HTPluginManager> shared;
    return shared.get();
}

std::string HTPluginManager::hearthPluginsDirectory()
{
    // Built on the first call as "/System/Library/HearthPlugins" and kept from then on.
    if (!pluginsDirectory_)
        pluginsDirectory_ = FNFormat("%@/%@", kHTPluginSystemLibraryDirectory, kHTPluginDirectoryName);
    return *pluginsDirectory_;
}

void HTPluginManager::loadAllLaunchPlugins()
{
    const std::string directory = hearthPluginsDirectory();
    // A directory that cannot be listed is treated like one with no plug-ins, without a log entry.
    const auto entries = FNFileManager::defaultManager()->contentsOfDirectoryAtPath(directory);
    if (!entries)
        return;
    for (const std::string& entry : *entries) {
        if (!HTPluginEqualsIgnoringCase(HTPluginPathExtension(entry), kHTPluginLaunchExtension))
            continue;
        const std::string path = directory + "/" + entry;
        auto bundle = FNBundle::bundleWithPath(path);
        if (!bundle)
            FNLog("Unable to load plugin bundle at path: '%@'", path);
        // A null bundle is turned away by the callee, so one unreadable entry does not stop the
        // loop. The result can be dropped because the callee remembers it.
        loadPluginBundle(bundle);
    }
}

std::shared_ptr<const HTPluginPrincipalClass> HTPluginManager::loadPluginNamed(const std::string& name)
{
    std::string fileName = name;
    // Separators go before the name is tested, since removal can produce a forbidden name: "/.."
    // becomes ".." and is refused, while "../x" becomes "..x" and is looked up as a plain file
    // name.
    std::erase(fileName, '/');
    // Without separators these would name the directory itself or the one above it.
    if (fileName.empty() || fileName == "." || fileName == "..") {
        FNLog("%s Not a plug-in name: '%@'", "-[HTPluginManager loadPluginNamed:]", name);
        return nullptr;
    }
    const std::string path = hearthPluginsDirectory() + "/" + fileName;
    std::shared_ptr<FNBundle> bundle;
    if (!FNFileManager::defaultManager()->fileExistsAtPath(path)) {
        // A missing file is noted in the debug log only; one that exists but yields no bundle goes
        // to the ordinary log. Both end as null.
        FNLogDebug("%s No file exists at path: '%@'", "-[HTPluginManager loadPluginNamed:]", path);
    } else {
        bundle = FNBundle::bundleWithPath(path);
        if (!bundle)
            FNLog("Unable to load plugin bundle at path: '%@'", path);
    }
    return loadPluginBundle(bundle);
}

bool HTPluginManager::bundlePassesCapabilityTest(const FNBundle& bundle)
{
    const FNValue listed = bundle.objectForInfoDictionaryKey(kHTPluginRequiredCapabilitiesKey);
    std::vector<std::string> required;
    if (!listed.isArray()) {
        FNLogDebug("Badly formed required capabilities in bundle (%@) -> %@", bundle, listed);
    } else {
        for (std::size_t index = 0; index < listed.count(); ++index) {
            if (const auto capability = listed[index].asString())
                required.emplace_back(*capability);
            else
                FNLogDebug("Badly formed required capabilities in bundle (%@) -> %@", bundle, listed);
        }
        // An element that is not a text makes the whole list read as empty.
        if (required.size() != listed.count())
            required.clear();
    }
    // Nothing required means the bundle passes, which covers a missing list as well as an empty
    // one.
    if (required.empty())
        return true;
    return std::all_of(required.begin(), required.end(), [](const std::string& capability) {
        const FNValue answer = DQCopyAnswer(capability);
        // The type is tested too, so an absent answer or a text counts as no.
        return answer.isBoolean() && answer.boolValue();
    });
}

std::shared_ptr<const HTPluginPrincipalClass> HTPluginManager::loadPluginBundle(const std::shared_ptr<FNBundle>& bundle)
{
    if (!bundle)
        return nullptr;
    const std::string key = bundle->bundleIdentifier().value_or(bundle->bundlePath());
    // A hit is returned even if it holds null, so a bundle that failed for good is not loaded
    // again and a class is not awakened twice.
    if (const auto cached = plugins_.find(key); cached != plugins_.end())
        return cached->second;
    if (!bundlePassesCapabilityTest(*bundle))
        return nullptr;
    auto code = HTPluginCode::sharedInstance();
    auto loaded = code->load(*bundle);
    if (const auto* error = std::get_if<std::string>(&loaded)) {
        FNLog("Unable to load plugin bundle %@: %@", *bundle, *error);
        return nullptr;
    }
    auto principalClass = std::get<std::shared_ptr<const HTPluginPrincipalClass>>(loaded);
    if (!principalClass) {
        // The code did load and stays recorded as loaded; only the lack of a principal class is
        // remembered.
        plugins_[key] = nullptr;
        FNLogDebug("No conforming principal class found in %@", *bundle);
        return nullptr;
    }
    // Stored before the hook runs, so that a request for the same bundle made from inside
    // awakeFromBundle finds the class instead of starting a second load.
    plugins_[key] = principalClass;
    if (principalClass->conformsToBundleController) {
        const bool awoke = HTPluginPerformBlockCatchingExceptions("-[HTPluginManager loadPluginBundle:]", principalClass.get(), bundle, [&] {
            if (principalClass->awakeFromBundle)
                principalClass->awakeFromBundle();
        });
        if (!awoke) {
            // The entry made above is replaced by null instead of erased, which keeps later
            // requests from running the failed hook again.
            plugins_[key] = nullptr;
            code->unload(*bundle);
            return nullptr;
        }
    } else {
        // A class that does not conform is still cached and returned; it just gets no awakening
        // call.
        FNLogDebug("No conforming principal class found in %@", *bundle);
    }
    return principalClass;
}

bool HTPluginPerformBlockCatchingExceptions(const std::string& context, const HTPluginPrincipalClass* principalClass,
                                           const std::shared_ptr<FNBundle>& bundle, const std::function<void()>& block)
{
    if (!block)
        return true;
    // The copy keeps the callable alive while it runs, even if the plug-in's code replaces or
    // destroys the caller's function object.
    const std::function<void()> held = block;
    try {
        held();
        return true;
    } catch (...) {
        std::shared_ptr<FNBundle> named = bundle;
        if (!named && principalClass)
            named = HTPluginCode::sharedInstance()->bundleForClass(principalClass);
        std::string thrownClass = "unknown";
        std::string thrown = "(unknown)";
        std::string stack;
        try {
            // Throws the current exception again so that the handlers below can sort it by type;
            // they are tried in order, the most specific first.
            throw;
        } catch (const FNInternalInconsistencyException& exception) {
            thrownClass = "FNInternalInconsistencyException";
            thrown = exception.what();
            // The thrower's frames are gone by now; the stack that ran the plug-in's code is kept.
            std::string symbols;
            for (const auto& symbol : FNThreadCallStackSymbols())
                symbols += (symbols.empty() ? "" : "\n") + symbol;
            stack = FNFormat("\nCall stack: %@", symbols);
        } catch (const std::exception& exception) {
            thrownClass = typeid(exception).name();
            thrown = exception.what();
        } catch (...) {
        }
        // The finished message is passed as an argument to "%@", so percent signs in a plug-in's
        // own text are not read as format directives.
        FNLog("%@", FNFormat("%s ERROR while loading Hearth plugin.\nClass: %@\nBundleID: %@\nPath: %@\nException: (%@) %@", context,
                             principalClass ? principalClass->name : std::string("(null)"),
                             named ? named->bundleIdentifier().value_or("(null)") : std::string("(null)"),
                             named ? named->bundlePath() : std::string("(null)"), thrownClass, thrown) +
                        stack);
        return false;
    }
}
