#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Decides which of the views asking to show a scene live gets its layers: each requester
// registers under a name with a priority, and the one with the highest priority hosts (the
// latest registered among equals), passing over those whose view is not on screen (hidden, or
// in no window) while another's is; with none on screen the highest hosts. What is on screen is
// looked at again whenever a host view is drawn or moves to or from a window. Each change of
// host is recorded. Main thread only.
class PWView;
class SHScene;
class SHSceneSnapshotContext;
class SHSceneSnapshot;
class SHSceneSnapshotView;

class SHSceneContextHostManager : public FNObject {
public:
    // Registering again changes the requester's priority and counts as its latest registration.
    void enableHostingForRequesterPriority(const std::string& requester, std::int64_t priority);
    // Unknown requesters are ignored.
    void disableHostingForRequester(const std::string& requester);

    // The view in which the requester shows the scene, made on first ask, registered or not. It
    // shows the scene's layers only while its requester hosts (a requester that registers later
    // shows them in the view it was given).
    std::shared_ptr<PWView> hostViewForRequester(const std::string& requester);
    // With orderFront, registers the requester above every other first, so that it hosts.
    std::shared_ptr<PWView> hostViewForRequesterEnableAndOrderFront(const std::string& requester, bool orderFront);

    // None while nobody asks. As the screen stands now (a view hidden since the last drawing
    // counts as hidden already).
    std::optional<std::string> hostingRequester() const;
    bool isHostingForRequester(const std::string& requester) const { return hostingRequester() == requester; }
    // The requesters, in the order they would host.
    std::vector<std::string> requesters() const;
    // The requester's host view; the appearance style is the scene server's and changes nothing here.
    std::shared_ptr<PWView> hostViewForRequesterAppearanceStyle(const std::string& requester, int appearanceStyle)
    {
        (void)appearanceStyle;
        return hostViewForRequester(requester);
    }
    // Hides or shows one of the scene's contexts (the status bar's, say) in that requester's view.
    void setContextIdHiddenForRequester(std::uint32_t contextID, bool hidden, const std::string& requester);
    bool isContextIdHiddenForRequester(std::uint32_t contextID, const std::string& requester) const;

    // A context for a picture of the whole scene as its settings are now (the requester is only
    // the server's bookkeeping); none once the scene is gone.
    std::shared_ptr<SHSceneSnapshotContext> snapshotContextForRequester(const std::optional<std::string>& requester) const;
    // A view showing a picture of the scene taken now; none when none can be taken.
    std::shared_ptr<SHSceneSnapshotView> snapshotViewWithContext(const std::shared_ptr<SHSceneSnapshotContext>& context) const;
    // A view of a snapshot, captured here if it is not yet; none when it holds no picture.
    std::shared_ptr<SHSceneSnapshotView> snapshotViewForSnapshot(const std::shared_ptr<SHSceneSnapshot>& snapshot) const;
    // The scene it hosts, told by the scene's manager when it makes the scene.
    void _setScene(const std::shared_ptr<SHScene>& scene);
    // Shows the scene's layers as they are now in the hosting requester's view, nothing in the others.
    void _updateHostViews();

    // Which kinds of the scene's layers its host views show unless a requester asks otherwise: a
    // bit set, all (-1) at creation.
    std::int64_t defaultHostedLayerTypes() const { return defaultHostedLayerTypes_; }
    void setDefaultHostedLayerTypes(std::int64_t types) { defaultHostedLayerTypes_ = types; }

    // Told after each change of host; for the owner of a scene the shell draws itself, which
    // shows that scene's windows on the display only while nobody hosts it.
    void setHostingDidChangeHandler(std::function<void()> handler) { hostingDidChange_ = std::move(handler); }

    // One line per change of host: "host <requester>" or "host none".
    const std::vector<std::string>& recordForTesting() const { return record_; }

    std::string description() const override;

private:
    struct Registration {
        std::string requester;
        std::int64_t priority;
    };

    class HostView;

    // Gives the layers to the requester that hosts now, when that is not the one showing them.
    void refreshHost();
    void updateHostView(const std::string& requester, const std::shared_ptr<PWView>& view) const;
    void _reportHolds(FNHoldReport& report) const;

    std::weak_ptr<SHScene> scene_;
    std::vector<Registration> registrations_; // in the order they would host
    std::optional<std::string> shownHost_;    // the requester whose view shows the layers
    std::map<std::string, std::shared_ptr<PWView>> hostViews_;
    std::vector<std::string> record_;
    std::int64_t defaultHostedLayerTypes_ = -1;
    std::function<void()> hostingDidChange_;
    std::map<std::string, std::vector<std::uint32_t>> hiddenContexts_;
    // Host views outlive their manager in the view tree; they ask it nothing once it is gone.
    const std::shared_ptr<int> lifetime_ = std::make_shared<int>();
    const std::shared_ptr<FNHoldSource> holdSource_ =
        FNHoldRegistry::addSource("SHSceneContextHostManager", [this](FNHoldReport& report) { _reportHolds(report); });
};
