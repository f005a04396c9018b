/*
 * Keeps the published widgets in step with the widget extensions that installed applications
 * carry. A library change queues a reload on the main queue, which compares the whole plugin list
 * with published_, publishes what is new or changed and withdraws what is gone. Opt-in answers
 * take their own path: a handler on each extension writes them to the kept state, and a later
 * reload that makes an extension for the same identifier reads them back.
 */
#include "notificationui/NZWidgetExtensionRegistry.h"

#include "applicationregistry/ARPluginHubProxy.h"
#include "foundation/FNExtension.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNKeptState.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNString.h"
#include "notificationui/NZDataSourceManager.h"
#include "notificationui/NZWidgetDatum.h"
#include "stagehand/SHApplicationLibrary.h"
#include "toolkit/_PWLYPackageView.h"

#include <set>

namespace {

constexpr const char* kNZWidgetOptInsDomain = "com.varnel.notificationcenter.widgetextensions";
constexpr double kNZMaximumWidgetHeight = 1024;

} // namespace

std::shared_ptr<NZWidgetExtensionRegistry> NZWidgetExtensionRegistry::sharedInstance()
{
    // _start calls shared_from_this, which needs an owning shared_ptr, so it runs after
    // make_shared and not in the constructor.
    static FNProcessWide<NZWidgetExtensionRegistry> shared([] {
        auto made = std::make_shared<NZWidgetExtensionRegistry>();
        made->_start();
        return made;
    });
    return shared.get();
}

NZWidgetExtensionRegistry::~NZWidgetExtensionRegistry()
{
    // The published datums hold the extensions too, so these can outlive the registry.
    for (auto& [identifier, published] : published_)
        published.extension->setOptInHandler(nullptr);
}

void NZWidgetExtensionRegistry::_start()
{
    optIns_ = std::make_shared<FNKeptState>(kNZWidgetOptInsDomain);
    dataSource_ = std::make_shared<NZWidgetDataSource>(kNZInstalledWidgetsDataSourceIdentifier);
    NZDataSourceManager::sharedManager()->registerWidgetDataSource(dataSource_);
    SHApplicationLibrary::sharedInstance()->addObserver(std::static_pointer_cast<NZWidgetExtensionRegistry>(shared_from_this()));
    // Made at boot, where it would look into every application's bundle before the first frame;
    // no widget is on screen then, so the bundles are looked into once the main queue is free.
    _reloadOnMainQueue();
}

std::shared_ptr<FNExtension> NZWidgetExtensionRegistry::extensionWithIdentifier(const std::string& identifier) const
{
    const auto found = published_.find(identifier);
    return found == published_.end() ? nullptr : found->second.extension;
}

void NZWidgetExtensionRegistry::reload()
{
    auto manager = NZDataSourceManager::sharedManager();
    std::set<std::string> installed;
    for (const auto& plugin : ARPluginHubProxy::pluginsForExtensionPoint(kNZWidgetExtensionPointIdentifier)) {
        const std::string& identifier = plugin->identifier();
        // The first plugin listed wins. Without the skip, a second one from another bundle path
        // would replace it, and each reload would swap the two again.
        if (!installed.insert(identifier).second) {
            FNLog("Widget %@ is carried by more than one application; %@ is left out", identifier, plugin->bundlePath());
            continue;
        }
        const auto held = published_.find(identifier);
        // Path and information must both match; the extension object that others already hold then
        // stays in use.
        if (held != published_.end() && held->second.bundlePath == plugin->bundlePath() &&
            held->second.extension->infoDictionary() == plugin->infoDictionary())
            continue;
        auto extension = std::make_shared<FNExtension>(identifier, plugin->simulatedScript(kNZSimulatedWidgetKey, kNZMaximumWidgetHeight, _PWLYPackageView::kMaximumArchiveBytes), plugin->infoDictionary());
        // A kept answer wins, even a kept no. Without one, a replaced widget takes over its old
        // extension's state and a new widget starts opted out.
        const std::optional<bool> kept = optIns_->boolForKey(identifier);
        extension->setOptedInState(kept.value_or(held != published_.end() && held->second.extension->optedIn()));
        std::weak_ptr<FNKeptState> weakOptIns = optIns_;
        // Attached after the state is set, so setting it cannot be written back as an answer of
        // the user.
        extension->setOptInHandler([weakOptIns, identifier](bool optedIn) {
            if (auto optIns = weakOptIns.lock())
                optIns->setObjectForKey(FNValue(optedIn), identifier);
        });
        // Must precede the assignment below, which overwrites the entry that held points to;
        // afterwards this would clear the new extension's handler.
        if (held != published_.end())
            held->second.extension->setOptInHandler(nullptr);
        published_[identifier] = {extension, plugin->bundlePath()};
        manager->publishWidgetDatum(dataSource_->dataSourceIdentifier(), std::make_shared<NZWidgetDatum>(identifier, extension));
    }
    for (auto held = published_.begin(); held != published_.end();) {
        if (installed.contains(held->first)) {
            ++held;
            continue;
        }
        // The kept opt-in is not erased here, so a widget installed again gets it back.
        held->second.extension->setOptInHandler(nullptr);
        manager->withdrawWidgetDatum(dataSource_->dataSourceIdentifier(), held->first);
        held = published_.erase(held);
    }
}

// Observer calls come on the library's queue and published_ has no lock, hence the hop. Several
// queued reloads do no harm: a later one skips whatever is unchanged.
void NZWidgetExtensionRegistry::_reloadOnMainQueue()
{
    std::weak_ptr<NZWidgetExtensionRegistry> weak = std::static_pointer_cast<NZWidgetExtensionRegistry>(shared_from_this());
    FNQueue::main()->async([weak] {
        if (auto registry = weak.lock())
            registry->reload();
    });
}

void NZWidgetExtensionRegistry::applicationLibraryDidAddApplications(SHApplicationLibrary&, const Infos&) { _reloadOnMainQueue(); }

void NZWidgetExtensionRegistry::applicationLibraryDidReplaceApplicationsWithApplications(SHApplicationLibrary&, const Infos&, const Infos&)
{
    _reloadOnMainQueue();
}

void NZWidgetExtensionRegistry::applicationLibraryDidRemoveApplications(SHApplicationLibrary&, const Infos&) { _reloadOnMainQueue(); }

void NZWidgetExtensionRegistry::applicationLibraryDidDemoteApplications(SHApplicationLibrary&, const Infos&) { _reloadOnMainQueue(); }
