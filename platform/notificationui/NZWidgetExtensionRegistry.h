#pragma once

#include "foundation/FNObject.h"
#include "stagehand/SHApplicationLibraryObserver.h"

#include <map>
#include <memory>
#include <string>

class FNExtension;
class FNKeptState;
class NZWidgetDataSource;

inline constexpr const char* kNZWidgetExtensionPointIdentifier = "com.varnel.widget-extension";
inline constexpr const char* kNZInstalledWidgetsDataSourceIdentifier = "com.varnel.notificationcenter.installed-widgets";
// What a simulated widget's process draws, in its extension's information: a dictionary with the
// height it asks for ("SHPreferredHeight", points) and its layer archive ("SHLayerArchive", a file
// of the extension's bundle).
inline constexpr const char* kNZSimulatedWidgetKey = "SHSimulatedWidget";

// The registry of the widget extensions installed on the device: every extension of the widget
// point that an installed application carries is published, as a widget datum of one data source,
// through the device's data-source manager, and withdrawn when its application goes. It follows
// the application library (installs, updates, removals) and keeps which widgets the user opted in
// to across boots. Made and told on the main thread.
class NZWidgetExtensionRegistry : public FNObject, public SHApplicationLibraryObserver {
public:
    // The process's registry, started on first use; it publishes the installed widgets on the main
    // queue's next turn.
    static std::shared_ptr<NZWidgetExtensionRegistry> sharedInstance();
    ~NZWidgetExtensionRegistry() override;

    // The extension published for the identifier, none when no installed application has it.
    std::shared_ptr<FNExtension> extensionWithIdentifier(const std::string& identifier) const;
    // Reads the installed extensions again and publishes what changed.
    void reload();

    // SHApplicationLibraryObserver (on the library's queue)
    void applicationLibraryDidAddApplications(SHApplicationLibrary&, const Infos&) override;
    void applicationLibraryDidReplaceApplicationsWithApplications(SHApplicationLibrary&, const Infos&, const Infos&) override;
    void applicationLibraryDidRemoveApplications(SHApplicationLibrary&, const Infos&) override;
    void applicationLibraryDidDemoteApplications(SHApplicationLibrary&, const Infos&) override;

private:
    void _start();
    void _reloadOnMainQueue();

    struct Published {
        std::shared_ptr<FNExtension> extension;
        std::string bundlePath;
    };
    std::shared_ptr<NZWidgetDataSource> dataSource_;
    std::shared_ptr<FNKeptState> optIns_;
    std::map<std::string, Published> published_;
};
