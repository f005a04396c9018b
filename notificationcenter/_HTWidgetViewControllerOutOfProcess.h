#pragma once

#include "notificationcenter/HTWidgetViewController.h"
#include "notificationcenter/_HTWidgetRemoteViewController.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class FNCancellable;
class FNExtensionConnection;
class FNQueue;
class FNTimedSemaphore;
class PWView;
class _HTBrokenWidgetView;

// Calls a completion that may be none.
inline void _HTWidgetHostCall(const std::function<void(bool)>& completion, bool result)
{
    if (completion)
        completion(result);
}

// A serial queue of a widget host's requests. Every request is handed on to the main queue (where
// the host's state lives) as soon as the queue is not suspended, and learns when it runs whether the
// queue is still valid, so invalidating the queue turns every request still waiting in it into a
// refusal. Main thread only.
class _HTWidgetRequestQueue : public FNObject {
public:
    explicit _HTWidgetRequestQueue(std::string label) : label_(std::move(label)) {}

    const std::string& label() const { return label_; }
    bool isValid() const { return valid_; }
    void suspend() { ++suspensions_; }
    void resume();
    void validate();
    // A caller that holds the queue suspended already passes true; the queue is resumed either way.
    void invalidate(bool heldSuspended = false);
    void enqueue(std::function<void()> block);

    std::string description() const override { return label_; }

private:
    const std::string label_;
    bool valid_ = true;
    int suspensions_ = 0;
    std::deque<std::function<void()>> held_;
};

// The application that contains a widget's extension: the widget identifier without its last
// component ("com.example.weather.widget" is contained in "com.example.weather").
std::string _HTWidgetContainingBundleIdentifier(const std::string& widgetIdentifier);

// A widget whose code runs in its extension's process: it asks the extension for a remote view
// controller, keeps or coalesces the connection, forwards appearance, size and update requests to
// it as transactions the extension answers, and shows the live remote view, or the broken view
// after two unexpected ends within 8 s. Main thread only.
class _HTWidgetViewControllerOutOfProcess : public HTWidgetViewController, public _HTWidgetRemoteViewControllerHost {
public:
    using Request = std::function<void(bool valid)>;
    static constexpr double kDisconnectionCoalescingDelay = 1.0;
    static constexpr double kUnanticipatedDisconnectionInterval = 8.0;
    static constexpr double kViewWillAppearTimeout = 5.0;
    static constexpr double kUpdateTimeout = 10.0;
    static constexpr double kBottomMarginInset = 39.0;

    static constexpr std::int64_t kSnapshotErrorCode = 7279;
    // Reason bits of the shell's previous end after which stored snapshots are not trusted.
    static constexpr std::uint32_t kBadExitReasonMask = 0x02 | 0x08 | 0x40;

    _HTWidgetViewControllerOutOfProcess(std::string widgetIdentifier, std::optional<std::string> bundlePath);
    ~_HTWidgetViewControllerOutOfProcess() override;
    // Makes the host and deals with its stored snapshots (set aside after a bad end of the
    // previous run, else loaded and shown).
    static std::shared_ptr<_HTWidgetViewControllerOutOfProcess> make(const std::string& widgetIdentifier,
                                                                     const std::optional<std::string>& bundlePath);
    void _didMake();

    // Connection.
    void connectRemoteViewControllerWithCompletionHandler(const Completion& completion) override;
    void disconnectRemoteViewControllerWithCompletionHandler(const Completion& completion) override;
    void _disconnectRemoteViewControllerImmediatelyWithCompletionHandler(const Completion& completion) override;
    void setRequestState(int state) override;
    void _endRequestState(int state);
    void handleReconnectionRequest();
    std::shared_ptr<FNObject> _cancelTouches() override;
    bool implementsPerformUpdate() const override { return implementsPerformUpdate_; }
    void _setImplementsPerformUpdate(bool flag) { implementsPerformUpdate_ = flag; }
    std::string description() const override;

    const std::shared_ptr<_HTWidgetRemoteViewController>& remoteViewController() const { return remoteViewController_; }
    const std::shared_ptr<PWView>& contentProvidingView() const { return contentProvidingView_; }
    const std::shared_ptr<_HTBrokenWidgetView>& brokenView() const { return brokenView_; }
    bool isBlacklisted() const { return blacklisted_; }
    bool requestingRemoteViewController() const { return requestingRemoteViewController_; }
    bool hasPendingDisconnection() const { return disconnectionTimer_ != nullptr; }
    std::size_t openAppearanceTransactionCount() const { return openAppearanceTransactions_.size(); }

    // Appearance, insertion, updates and sizing.
    void beginAppearanceTransitionAnimatedCompletion(bool appearing, bool animated, const Completion& completion) override;
    void endAppearanceTransitionWithCompletion(const Completion& completion) override;
    void requestInsertionOfRemoteViewWithCompletionHandler(const Completion& completion) override;
    void performUpdateWithCompletionHandler(const std::function<void(int, bool)>& completion) override;
    bool _isRemoteViewVisible() const;
    bool _canInsertRemoteView() const;
    FNSize _maxSize() const;
    double _contentWidth() const { return _maxSize().width; }
    FNEdgeInsets _marginInsets() const;
    double _updatePreferredContentSizeWithHeight(double height);

    // Snapshots.
    void captureSnapshotWithCompletionHandler(const Completion& completion) override;
    void insertSnapshotWithCompletionHandler(const Completion& completion) override;
    void invalidateCachedSnapshotWithCompletionHandler(const Completion& completion) override;
    void validateSnapshotViewForActiveLayoutMode() override;
    void _loadSnapshotViewFromDiskIfNecessary(const Completion& completion);
    std::string _snapshotIdentifierForLayoutMode(int layoutMode) const;
    // Empty when the widget has no place for files (no containing application, or an identifier
    // that is no plain file name).
    std::string _widgetSnapshotURLForLayoutMode(int layoutMode, bool ensuringDirectoryExists) const;
    std::string _snapshotDirectory() const;
    // The file remembering across launches whether the widget has content; empty when the
    // identifier is no file name or the application has no caches.
    std::string _cachedStatePath() const;
    // The stored answer, yes when there is none or it cannot be read.
    bool _effectiveHasContent() const;
    void _synchronizeCachedState() const;
    const std::shared_ptr<PWView>& snapshotView() const { return snapshotView_; }
    bool snapshottingEnabled() const { return snapshottingEnabled_; }

    // PWViewController
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }

    // _HTWidgetRemoteViewControllerHost
    void widgetDidTerminateWithError(const std::shared_ptr<_HTWidgetRemoteViewController>& widget,
                                     const std::optional<FNError>& error) override;
    void _closeTransactionWithIdentifier(const std::string& identifier) override;
    void _handleRequestedViewHeightUsingAutolayoutRequestIdentifier(double height, bool usingAutolayout,
                                                                   const std::string& requestIdentifier) override;
    void _remoteWidgetHasContentDidChange(bool hasContent) override { setHasContent(hasContent); }
    // Tells the delegate of a change, in a later main-queue task.
    void setHasContent(bool flag) override;

private:
    std::shared_ptr<_HTWidgetViewControllerOutOfProcess> self();
    std::weak_ptr<_HTWidgetViewControllerOutOfProcess> weakSelf() { return self(); }
    void _trace(const std::string& message) const;
    // In a later main-queue task, while the host and its delegate live.
    void _tellDelegateLater(std::function<void(HTWidgetViewControllerDelegate&, const std::shared_ptr<HTWidgetViewController>&)> message);
    void _enqueueRequest(const std::shared_ptr<_HTWidgetRequestQueue>& queue, Request request, const std::string& description);
    void _enqueueRemoteServiceRequest(Request request, const std::string& description);
    bool _remoteViewControllerIsValid() const { return remoteViewController_ && remoteViewController_->_isValid(); }
    void _setRequestingRemoteViewController(bool flag);
    bool _canRequestRemoteViewController(std::string* reason) const;
    bool _canDisconnectRemoteViewController(std::string* reason) const;
    void _requestRemoteViewController(const Completion& completion);
    void _handleConnection(const std::string& requestIdentifier, const std::shared_ptr<FNExtensionConnection>& connection,
                           const std::optional<FNError>& error, bool valid, const Completion& completion);
    void _setRemoteViewController(const std::shared_ptr<_HTWidgetRemoteViewController>& controller);
    void _disconnectRemoteViewControllerAndCoalesce(bool coalesce, const Completion& completion);
    void _disconnectionTimerDidFire(const std::shared_ptr<FNCancellable>& timer);
    void _invalidateDisconnectionTimer();
    void _disconnectRemoteViewController(const Completion& completion);
    void _finishDisconnectingRemoteViewControllerWithError(const std::optional<FNError>& error, const Completion& completion);
    bool _attemptReconnectionAfterUnanticipatedDisconnection();

    void _beginRemoteViewControllerAppearanceTransitionIfNecessary(bool appearing, bool animated, const Completion& completion);
    void _endRemoteViewControllerAppearanceTransitionIfNecessaryWithCompletion(const Completion& completion);
    std::string _registerAppearanceTransaction(const Completion& completion);
    void _forwardAppearanceTransition(bool begin, bool appearing, bool animated, const Completion& completion);
    void _takeActiveAppearanceTransitionCompletion(bool forward, bool animated, bool begin, bool appearing);
    void _insertRemoteViewAfterViewWillAppearWithCompletion(const Completion& completion);
    void _insertContentProvidingSubview(const std::shared_ptr<PWView>& view, const Completion& completion);
    void _finishInsertingRemoteView(const std::shared_ptr<PWView>& remoteView, const std::shared_ptr<PWView>& previous,
                                    const Completion& completion);
    void _insertAppropriateViewWithContent();

    int _activeLayoutMode();
    void _captureLayerTree(std::function<void(const std::optional<FNData>&, const std::optional<FNError>&)> reply);
    void _packageViewWithData(const std::optional<FNData>& data,
                              std::function<void(const std::shared_ptr<PWView>&, const std::optional<FNError>&)> reply);
    void _packageViewFromURL(const std::string& path,
                             std::function<void(const std::shared_ptr<PWView>&, const std::optional<FNError>&)> reply);
    void _packageView(const std::function<void(const std::function<void(const std::shared_ptr<PWView>&,
                                                                         const std::optional<FNError>&)>&)>& loader,
                      std::function<void(const std::shared_ptr<PWView>&, const std::optional<FNError>&)> reply);
    void _setSnapshotViewForLayoutMode(const std::shared_ptr<PWView>& view, int layoutMode);
    void _finishCapturingSnapshot(bool waited, const Completion& finish);
    void _invalidateSnapshotWithForce(bool force, const Completion& completion);
    void _writeSnapshotDataToURLForLayoutMode(const FNData& data, int layoutMode);
    void _removeSnapshotAtURL(const std::string& path);
    void _removeAllSnapshotsAndCache(bool moveAside);
    const std::shared_ptr<FNQueue>& _diskWriteQueue();
    bool _identifierIsFileName() const;

    std::shared_ptr<_HTWidgetRequestQueue> proxyConnectionQueue_;
    std::shared_ptr<_HTWidgetRequestQueue> proxyDisconnectionQueue_;
    std::shared_ptr<_HTWidgetRequestQueue> proxyRequestQueue_;
    std::shared_ptr<_HTWidgetRemoteViewController> remoteViewController_;
    std::optional<std::string> extensionRequest_;
    std::shared_ptr<PWView> contentProvidingView_;
    std::shared_ptr<_HTBrokenWidgetView> brokenView_;
    bool requestingRemoteViewController_ = false;
    bool disconnectingRemoteViewController_ = false;
    // The severing suspended the connection queue (it had a remote view controller to wait for).
    bool connectionQueueHeldForDisconnection_ = false;
    bool didUpdate_ = false;
    bool blacklisted_ = false;
    bool implementsPerformUpdate_ = true;
    std::shared_ptr<FNCancellable> disconnectionTimer_;
    std::shared_ptr<FNTimedSemaphore> viewWillAppearSemaphore_;
    std::shared_ptr<FNTimedSemaphore> viewWillDisappearSemaphore_;
    Completion remoteViewControllerDisconnectionHandler_;
    std::optional<double> lastUnanticipatedDisconnectionUptime_;
    std::map<std::string, std::function<void()>> openAppearanceTransactions_;
    int nextTransaction_ = 0;
    Completion activeAppearanceTransitionCompletion_;
    std::shared_ptr<FNQueue> diskWriteQueue_;
    std::shared_ptr<PWView> snapshotView_;
    // The snapshot identifier the snapshot view was made for.
    std::optional<std::string> snapshotViewIdentifier_;
    bool snapshottingEnabled_ = true;
    bool encodingLayerTree_ = false;
    bool activeAppearanceTransitionCompletionTaken_ = false;
};
