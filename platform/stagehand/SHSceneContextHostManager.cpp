/*
 * Keeps the list of requesters in hosting order and fills the view of the one that hosts with the
 * scene's layers. Registrations, drawing and window moves lead to refreshHost, which compares the
 * requester that should host now with the one recorded as shown and, on a difference, refills the
 * views and tells the handler. Layer changes refill the views without choosing a host again.
 * Touches on the shown view go back the other way, scaled to the scene's frame and sent to its
 * client.
 */
#include "stagehand/SHSceneContextHostManager.h"

#include "foundation/FNBoundedRecord.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "compositing/LYLayer.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "stagehand/SHSceneSnapshotView.h"
#include "toolkit/PWDrawTimeContentView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "tessera/TZBitmap.h"

#include <algorithm>
#include <functional>
#include <iterator>

// A requester's view: before it is drawn, and as it comes to or leaves a window, its manager looks
// again at which requester's view is on screen.
class SHSceneContextHostManager::HostView : public PWDrawTimeContentView {
public:
    HostView(const FNRect& frame, SHSceneContextHostManager& manager, std::string requester)
        : PWDrawTimeContentView(frame), manager_(&manager), requester_(std::move(requester)), lifetime_(manager.lifetime_)
    {
    }

    void willBeDrawn() override { refresh(); }
    void didMoveToWindow() override { refresh(); }

    // Fingers on the scene's live layers are its client's; a view that shows nothing passes them on.
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override
    {
        if (!sendToClient(SHScene::TouchPhase::Began, touches))
            PWDrawTimeContentView::touchesBegan(touches, event);
    }
    void touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event) override
    {
        if (!sendToClient(SHScene::TouchPhase::Moved, touches))
            PWDrawTimeContentView::touchesMoved(touches, event);
    }
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override
    {
        if (!sendToClient(SHScene::TouchPhase::Ended, touches))
            PWDrawTimeContentView::touchesEnded(touches, event);
    }
    void touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event) override
    {
        if (!sendToClient(SHScene::TouchPhase::Cancelled, touches))
            PWDrawTimeContentView::touchesCancelled(touches, event);
    }

private:
    // The view can be held elsewhere after its manager is destroyed, so the raw pointer is used
    // only while the lifetime token lives.
    void refresh() const
    {
        if (!lifetime_.expired())
            manager_->refreshHost();
    }

    // Returns false when this view is not the one showing the layers or the scene is gone or
    // invalid; the caller then hands the touches to the base class. True means they were passed to
    // the scene, whether or not its client reacts.
    bool sendToClient(SHScene::TouchPhase phase, const Touches& touches) const
    {
        if (lifetime_.expired() || manager_->shownHost_ != requester_)
            return false;
        auto scene = manager_->scene_.lock();
        if (!scene || !scene->isValid())
            return false;
        // The view may be laid out at another size than the scene's frame: its bounds stand for the frame.
        const FNSize frame = scene->settings()->frame().size;
        const FNRect shown = bounds();
        // A 320 by 480 frame shown in 160 by 240 bounds gives factors of 2, so a touch at (40, 60)
        // reaches the client at (80, 120). An empty side uses 1, which avoids dividing by zero.
        const double sx = shown.size.width > 0 ? frame.width / shown.size.width : 1;
        const double sy = shown.size.height > 0 ? frame.height / shown.size.height : 1;
        for (const auto& touch : touches) {
            const FNPoint at = touch->locationInView(this);
            // The bounds' origin is taken off before scaling, so the view's visible corner maps to
            // (0, 0) of the frame.
            scene->sendTouchToClient(phase, touch.get(), {(at.x - shown.origin.x) * sx, (at.y - shown.origin.y) * sy});
        }
        return true;
    }

    SHSceneContextHostManager* manager_;
    const std::string requester_;
    // Expires with the manager's token, which is destroyed before its map of host views, so a view
    // torn down along with the manager no longer calls into it.
    std::weak_ptr<int> lifetime_;
};

namespace {

// Drawn on the screen as the tree stands: in a window, with neither it nor anything above it hidden.
bool isOnScreen(const PWView& view)
{
    if (!view.window())
        return false;
    for (const PWView* shown = &view; shown; shown = shown->superview().get())
        if (shown->presentationIsHidden())
            return false;
    return true;
}

} // namespace

// Keeps registrations_ sorted from highest to lowest priority, the newest first among equals;
// hostingRequester relies on that order.
void SHSceneContextHostManager::enableHostingForRequesterPriority(const std::string& requester, std::int64_t priority)
{
    // Already the latest of its priority: registering again leaves the order as it is.
    const auto registered = std::find_if(registrations_.begin(), registrations_.end(),
                                         [&requester](const Registration& registration) { return registration.requester == requester; });
    // The entry is already first among its equals when it heads the list or the one before it has
    // a strictly higher priority.
    if (registered != registrations_.end() && registered->priority == priority &&
        (registered == registrations_.begin() || std::prev(registered)->priority > priority))
        return;
    // The old entry goes before the place is searched, since erasing would invalidate the iterator
    // and a requester may appear only once.
    std::erase_if(registrations_, [&requester](const Registration& registration) { return registration.requester == requester; });
    // Before the first one of a lower or equal priority, so the latest wins a tie.
    auto place = std::find_if(registrations_.begin(), registrations_.end(),
                              [priority](const Registration& registration) { return registration.priority <= priority; });
    // With A at 5 and B at 3, adding C at 3 gives A, C, B.
    registrations_.insert(place, {requester, priority});
    refreshHost();
}

// Drops the view and the hidden contexts along with the registration, so asking for the view later
// makes a new one with nothing hidden. The host is chosen again last, from the shortened list.
void SHSceneContextHostManager::disableHostingForRequester(const std::string& requester)
{
    std::erase_if(registrations_, [&requester](const Registration& registration) { return registration.requester == requester; });
    hostViews_.erase(requester);
    hiddenContexts_.erase(requester);
    refreshHost();
}

std::shared_ptr<PWView> SHSceneContextHostManager::hostViewForRequester(const std::string& requester)
{
    auto& view = hostViews_[requester];
    if (!view) {
        // A host view takes the size of the scene it shows, as its hosted layers are laid out.
        auto scene = scene_.lock();
        view = std::make_shared<HostView>(scene ? FNRect{{0, 0}, scene->settings()->frame().size} : FNRect{}, *this, requester);
        // A new view is in no window yet, so it cannot change who hosts; only its own contents
        // need filling.
        updateHostView(requester, view);
    }
    return view;
}

std::shared_ptr<PWView> SHSceneContextHostManager::hostViewForRequesterEnableAndOrderFront(const std::string& requester,
                                                                                         bool orderFront)
{
    if (orderFront) {
        std::int64_t top = 0;
        // The requester's own entry is left out, so repeated calls do not push its priority up.
        // Others at 2 and 5 give 6 each time; with no others, or only negative ones, it is 0.
        for (const auto& registration : registrations_)
            if (registration.requester != requester)
                top = std::max(top, registration.priority + 1);
        enableHostingForRequesterPriority(requester, top);
    }
    return hostViewForRequester(requester);
}

// Works from the view tree at each call, so the answer can differ from shownHost_ until
// refreshHost runs. With A at 5 hidden and B at 3 on screen it gives B; with neither on screen it
// gives A. A requester that has no view yet is passed over like a hidden one.
std::optional<std::string> SHSceneContextHostManager::hostingRequester() const
{
    if (registrations_.empty())
        return std::nullopt;
    for (const auto& registration : registrations_)
        if (auto view = hostViews_.find(registration.requester); view != hostViews_.end() && isOnScreen(*view->second))
            return registration.requester;
    return registrations_.front().requester;
}

std::vector<std::string> SHSceneContextHostManager::requesters() const
{
    std::vector<std::string> names;
    for (const auto& registration : registrations_)
        names.push_back(registration.requester);
    return names;
}

void SHSceneContextHostManager::refreshHost()
{
    auto current = hostingRequester();
    if (current == shownHost_)
        return;
    // Stored before the views are filled, because updateHostView compares against it, and before
    // the handler runs, so a nested refresh that finds the same host stops at once.
    shownHost_ = std::move(current);
    FNAppendBounded(record_, "host " + shownHost_.value_or("none"));
    _updateHostViews();
    if (hostingDidChange_) {
        // Called through a copy, so the handler may replace itself while it runs.
        auto handler = hostingDidChange_;
        handler();
    }
}

void SHSceneContextHostManager::_setScene(const std::shared_ptr<SHScene>& scene)
{
    scene_ = scene;
    if (!scene)
        return;
    // The layer manager keeps this handler, so it holds the host manager weakly and does nothing
    // once that is gone.
    std::weak_ptr<SHSceneContextHostManager> weakSelf = std::static_pointer_cast<SHSceneContextHostManager>(shared_from_this());
    scene->layerManager()->setLayersDidChangeHandler([weakSelf] {
        if (auto self = weakSelf.lock())
            self->_updateHostViews();
    });
}

void SHSceneContextHostManager::_updateHostViews()
{
    for (const auto& [requester, view] : hostViews_)
        updateHostView(requester, view);
}

// Gives the view a contents maker if its requester is the shown host, and clears it otherwise. The
// contents are also cleared when the scene is gone or invalid, or when it offers no snapshot
// maker.
void SHSceneContextHostManager::updateHostView(const std::string& requester, const std::shared_ptr<PWView>& view) const
{
    std::function<std::shared_ptr<SHSceneSnapshot>()> snapshot;
    std::shared_ptr<SHSceneSnapshotContext> context;
    if (shownHost_ == requester) {
        context = snapshotContextForRequester(requester);
        auto scene = scene_.lock();
        if (context && scene) {
            auto excluded = context->layersToExclude();
            // Hidden contexts are kept as identifiers and looked up at each update. One without a
            // layer now is skipped, but is excluded once its layer exists and the views are
            // refilled.
            if (auto hidden = hiddenContexts_.find(requester); hidden != hiddenContexts_.end())
                for (std::uint32_t contextID : hidden->second)
                    if (auto layer = scene->layerManager()->layerWithContextID(contextID))
                        excluded.insert(layer);
            context->setLayersToExclude(std::move(excluded));
            snapshot = scene->snapshotMakerWithContext(context);
        }
    }
    if (!snapshot) {
        view->layer()->setContents(nullptr);
        return;
    }
    // The hosted layers are the compositor's to draw: their pixels are put together only when the
    // view is drawn, never on the way to a commit.
    view->layer()->setContentsMaker([snapshot = std::move(snapshot), scale = context->scale()]() -> std::shared_ptr<GXImage> {
        const auto made = snapshot();
        // A snapshot that comes back empty or without a surface gives no image.
        return made && made->surface() ? made->surface()->sharedImage(scale, made->isOpaque()) : nullptr;
    });
}

std::shared_ptr<SHSceneSnapshotContext>
SHSceneContextHostManager::snapshotContextForRequester(const std::optional<std::string>& requester) const
{
    (void)requester;
    auto scene = scene_.lock();
    if (!scene || !scene->isValid())
        return nullptr;
    // Built on a copy of the settings, so later changes to the scene's own do not alter a context
    // already handed out.
    auto context = std::make_shared<SHSceneSnapshotContext>(scene->identifier(), scene->settings()->copy());
    context->setFrame(scene->settings()->frame());
    auto screen = PWScreen::mainScreen();
    // Without a main screen the picture is made at scale 1.
    context->setScale(screen ? screen->scale() : 1.0);
    return context;
}

std::shared_ptr<SHSceneSnapshotView>
SHSceneContextHostManager::snapshotViewWithContext(const std::shared_ptr<SHSceneSnapshotContext>& context) const
{
    auto scene = scene_.lock();
    return snapshotViewForSnapshot(scene ? scene->createSnapshotWithContext(context) : nullptr);
}

std::shared_ptr<SHSceneSnapshotView>
SHSceneContextHostManager::snapshotViewForSnapshot(const std::shared_ptr<SHSceneSnapshot>& snapshot) const
{
    // Capturing happens here, so a snapshot whose capture fails gives no view instead of an empty
    // one.
    return snapshot && snapshot->capture() ? SHSceneSnapshotView::withSceneSnapshot(snapshot) : nullptr;
}

std::string SHSceneContextHostManager::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(hostingRequester().value_or("none"), "host");
    builder->appendUnsignedInteger(registrations_.size(), "requesters");
    return builder->build();
}

// The requester needs neither a registration nor a view: the choice is remembered and applied when
// its view is made. Hiding twice stores the identifier once, so a single call to show undoes it.
void SHSceneContextHostManager::setContextIdHiddenForRequester(std::uint32_t contextID, bool hidden, const std::string& requester)
{
    auto& hiddenContexts = hiddenContexts_[requester];
    auto at = std::find(hiddenContexts.begin(), hiddenContexts.end(), contextID);
    if (hidden && at == hiddenContexts.end())
        hiddenContexts.push_back(contextID);
    else if (!hidden && at != hiddenContexts.end())
        hiddenContexts.erase(at);
    // Only this requester's view is refilled, as the other views have their own hidden lists.
    if (auto view = hostViews_.find(requester); view != hostViews_.end())
        updateHostView(requester, view->second);
}

bool SHSceneContextHostManager::isContextIdHiddenForRequester(std::uint32_t contextID, const std::string& requester) const
{
    // Looks up without inserting, so asking about an unknown requester adds no entry.
    auto found = hiddenContexts_.find(requester);
    return found != hiddenContexts_.end() &&
           std::find(found->second.begin(), found->second.end(), contextID) != found->second.end();
}

// Lists each registration and each hidden context as a separate hold, for instance "panel context
// 7" for context 7 hidden by panel. Holds are still listed after the scene is gone, under a
// placeholder name.
void SHSceneContextHostManager::_reportHolds(FNHoldReport& report) const
{
    const auto scene = scene_.lock();
    const std::string holder = "SHSceneContextHostManager " + (scene ? scene->identifier() : std::string("(no scene)"));
    for (const Registration& registration : registrations_)
        report.add("scene hosting requested", registration.requester, holder);
    for (const auto& [requester, contexts] : hiddenContexts_)
        for (const std::uint32_t contextID : contexts)
            report.add("scene context hidden", requester + " context " + std::to_string(contextID), holder);
}
