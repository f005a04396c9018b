/*
 * Keeps a picture of a remote widget's layers, as an archive on disk and as a view in memory, and
 * shows it as the widget's content. A capture waits for the remote view's disappearance, has the
 * service encode its layers, replaces the old files and turns the data into snapshotView_; making
 * the controller loads an earlier archive the same way. The request state, the two semaphores and
 * encodingLayerTree_ keep these asynchronous steps from overlapping. Snapshot files are written
 * and removed on one serial queue, in the order asked for. Callbacks hold the controller weakly
 * and look it up again at each step.
 */
#include "notificationcenter/_HTWidgetViewControllerOutOfProcess.h"

#include "aggregation/AGClient.h"
#include "applications/HTApplicationController.h"
#include "core/HTCommon.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "core/Hearth.h"
#include "foundation/FNDate.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLocale.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimedSemaphore.h"
#include "hearthfoundation/HTFFileUtilities.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWLYPackageView.h"

#include <cmath>

namespace {

// The same error stands for every refusal here, so a caller can tell that there is no snapshot but
// not why.
FNError htWidgetSnapshotError()
{
    return FNError{"HTWidgetViewControllerErrorDomain", _HTWidgetViewControllerOutOfProcess::kSnapshotErrorCode,
                   "The widget's snapshot is not available."};
}

// On the disk-write queue.
void htWidgetSnapshotRemoveItem(const std::string& path)
{
    FNError error;
    if (FNFileManager::defaultManager()->removeItemAtPath(path, &error))
        HTFLog("Removed item at %@", path);
    else
        HTFLog("Failed to remove item at %@: %@", path, error.description);
}

} // namespace

std::shared_ptr<_HTWidgetViewControllerOutOfProcess> _HTWidgetViewControllerOutOfProcess::make(const std::string& widgetIdentifier,
                                                                                              const std::optional<std::string>& bundlePath)
{
    // Setup is a second step because an object has no shared_ptr owner while its constructor runs,
    // and _didMake hands out weak references to itself.
    auto host = std::make_shared<_HTWidgetViewControllerOutOfProcess>(widgetIdentifier, bundlePath);
    host->_didMake();
    return host;
}

void _HTWidgetViewControllerOutOfProcess::_didMake()
{
    auto application = Hearth::sharedApplicationIfExists();
    // Without an application object the reason counts as 0, so the snapshot is loaded as after a
    // normal exit.
    const std::uint32_t exitReason = application ? application->lastExitReason() : 0;
    if (exitReason & kBadExitReasonMask) {
        // The previous run may have ended because of what these snapshots hold.
        _removeAllSnapshotsAndCache(HTPlatformController::sharedInstance()->isInternalInstall());
        // Nothing is loaded on this path: the removal only runs later on the disk queue, so a load
        // started now could still find the old files.
        return;
    }
    auto weak = weakSelf();
    _loadSnapshotViewFromDiskIfNecessary([weak](bool loaded) {
        auto self = weak.lock();
        // The load may finish late, so the snapshot goes in only if the view exists, nothing else
        // provides content and no request is under way.
        if (loaded && self && self->isViewLoaded() && !self->contentProvidingView_ && self->requestState() == HTWidgetRequestStateNone)
            self->insertSnapshotWithCompletionHandler(nullptr);
    });
}

int _HTWidgetViewControllerOutOfProcess::_activeLayoutMode()
{
    auto delegate = this->delegate();
    return delegate ? delegate->activeLayoutModeForWidget(self()) : 0;
}

// Names and places

bool _HTWidgetViewControllerOutOfProcess::_identifierIsFileName() const
{
    // The identifier becomes part of file names. A slash would spread the name over directories,
    // "." and ".." name directories themselves, and a null character would end the path early in C
    // calls.
    const std::string& identifier = widgetIdentifier();
    return !identifier.empty() && identifier != "." && identifier != ".." && identifier.find('/') == std::string::npos &&
           identifier.find('\0') == std::string::npos;
}

std::string _HTWidgetViewControllerOutOfProcess::_snapshotIdentifierForLayoutMode(int layoutMode) const
{
    // Mode, screen size and locale are part of the name, so a change in one of them makes an old
    // archive simply not be found. Fractions are cut off: for widget "com.a", bounds of 390.5 by
    // 844 and locale en_US, the name is "com.a-", the mode's name, then "-390x844-en_US".
    const FNRect bounds = PWScreen::mainScreen()->_referenceBounds();
    return FNFormat("%@-%@-%ldx%ld-%@", widgetIdentifier(), HTStringFromModalLayoutMode(layoutMode),
                    static_cast<long>(bounds.size.width), static_cast<long>(bounds.size.height),
                    FNLocale::currentLocale()->identifier());
}

std::string _HTWidgetViewControllerOutOfProcess::_snapshotDirectory() const
{
    // An empty path means that nothing can be stored; the callers test for it before they touch
    // the disk.
    if (!_identifierIsFileName()) {
        HTFLog("Widget identifier %@ is no file name: its snapshots are not stored", FNLogQuoted(widgetIdentifier()));
        return {};
    }
    auto controller = HTApplicationController::sharedInstanceIfExists();
    auto application = controller ? controller->applicationWithBundleIdentifier(appBundleID()) : nullptr;
    const std::string caches = HTCachesPathForApplication(application);
    if (caches.empty())
        return {};
    return FNPathByAppendingComponent(FNPathByAppendingComponent(caches, "com.varnel.notificationcenter"), "Snapshots");
}

static constexpr const char* kHTWidgetCachedHasContentKey = "HTWidgetViewControllerHasContentKey";

std::string _HTWidgetViewControllerOutOfProcess::_cachedStatePath() const
{
    const std::string snapshots = _snapshotDirectory();
    if (snapshots.empty())
        return {};
    // State lies beside the snapshot directory, not in it, so removing snapshots leaves it alone.
    // With snapshots in "X/Snapshots", widget "com.a" has its state in "X/State/com.a.plist".
    const std::string directory = FNPathByAppendingComponent(FNPathByDeletingLastComponent(snapshots), "State");
    return FNPathByAppendingComponent(directory, widgetIdentifier() + ".plist");
}

bool _HTWidgetViewControllerOutOfProcess::_effectiveHasContent() const
{
    // Only a stored boolean false hides the widget's content; a missing file, an unreadable one, a
    // missing key or a value of another type all give true. The file is read again on each call.
    const std::string path = _cachedStatePath();
    if (path.empty() || !FNFileManager::defaultManager()->fileExistsAtPath(path))
        return true;
    std::string why;
    const auto state = FNPropertyListSerialization::propertyListWithContentsOfFile(path, nullptr, &why);
    if (!state || !state->isDictionary()) {
        FNLog("Widget %@: its cached state %@ cannot be read (%@); it is taken to have content", widgetIdentifier(), path,
              why.empty() ? std::string("not a dictionary") : why);
        return true;
    }
    // A missing key is taken quietly as true, while a value of the wrong type is also logged.
    const FNValue& stored = (*state)[kHTWidgetCachedHasContentKey];
    if (stored.isNull())
        return true;
    if (!stored.isBoolean()) {
        FNLog("Widget %@: the cached state's %@ is no boolean; it is taken to have content", widgetIdentifier(),
              std::string(kHTWidgetCachedHasContentKey));
        return true;
    }
    return stored.boolValue(true);
}

void _HTWidgetViewControllerOutOfProcess::_synchronizeCachedState() const
{
    // Written at once on the calling thread, not on the disk-write queue. The value stored is the
    // live hasContent(), which _effectiveHasContent reads back later.
    const std::string path = _cachedStatePath();
    if (path.empty() || !HTFEnsureDirectoryExistsAtPath(FNPathByDeletingLastComponent(path)))
        return;
    std::string why;
    if (!FNPropertyListSerialization::writePropertyListToFile(FNValue::dictionary({{kHTWidgetCachedHasContentKey, FNValue(hasContent())}}),
                                                             path, FNPropertyListFormat::Binary, &why))
        FNLog("Widget %@: its cached state could not be written to %@: %@", widgetIdentifier(), path, why);
}

std::string _HTWidgetViewControllerOutOfProcess::_widgetSnapshotURLForLayoutMode(int layoutMode, bool ensuringDirectoryExists) const
{
    const std::string directory = _snapshotDirectory();
    if (directory.empty())
        return {};
    // Only a caller that asks for it has the directory made, and a failure then gives an empty
    // path. The path returned says nothing about whether the file exists.
    if (ensuringDirectoryExists && !HTFEnsureDirectoryExistsAtPath(directory))
        return {};
    return FNPathByAppendingComponent(directory, _snapshotIdentifierForLayoutMode(layoutMode) + ".lyar");
}

// Capturing

void _HTWidgetViewControllerOutOfProcess::captureSnapshotWithCompletionHandler(const Completion& completion)
{
    // With nobody to tell, no capture is made at all.
    if (!completion)
        return;
    if (!_isRemoteViewVisible() || requestState() == HTWidgetRequestStateSnapshotting) {
        completion(false);
        return;
    }
    // Set before the request is queued, so a second capture asked for in the meantime is turned
    // down by the test above.
    setRequestState(HTWidgetRequestStateSnapshotting);
    auto weak = weakSelf();
    // Each outcome ends here. The completion runs first, so it still sees the snapshotting state,
    // and it runs even when the controller is gone; only ending the state needs the controller.
    auto finish = [weak, completion](bool captured) {
        completion(captured);
        if (auto self = weak.lock())
            self->_endRequestState(HTWidgetRequestStateSnapshotting);
    };
    _enqueueRemoteServiceRequest(
        [weak, finish](bool valid) {
            auto self = weak.lock();
            // A semaphore already in place belongs to another wait, and replacing it would take
            // that wait's place, so this capture gives up.
            if (!valid || !self || self->viewWillDisappearSemaphore_) {
                finish(false);
                return;
            }
            auto semaphore = FNTimedSemaphore::make();
            self->viewWillDisappearSemaphore_ = semaphore;
            const std::string label = self->description();
            // The remote view is taken through its disappearance in a block of its own on the main
            // queue; the end of that transition signals the semaphore waited on below.
            FNQueue::main()->async([weak, semaphore, label] {
                auto host = weak.lock();
                if (!host)
                    return;
                host->_beginRemoteViewControllerAppearanceTransitionIfNecessary(false, false, [weak, semaphore, label](bool) {
                    auto signalling = weak.lock();
                    // Once the wait is over the member is cleared, so a transition that ends after
                    // the timeout signals nothing.
                    if (signalling && signalling->viewWillDisappearSemaphore_) {
                        signalling->_trace(FNFormat("Signaling '_viewWillDisappearSemaphore' (%@)", label));
                        semaphore->signal();
                    }
                });
            });
            self->_trace(FNFormat("About to wait on '_viewWillDisappearSemaphore' (%@)", label));
            semaphore->waitOnMainQueue(kViewWillAppearTimeout, [weak, finish, label](bool signalled) {
                auto host = weak.lock();
                if (!host) {
                    finish(false);
                    return;
                }
                // A timeout is only traced: the capture goes on as if the signal had come.
                if (!signalled)
                    host->_trace(FNFormat("_viewWillDisappearSemaphore (%@) timed out!", label));
                host->_finishCapturingSnapshot(true, finish);
            });
        },
        "Requesting snapshot");
}

void _HTWidgetViewControllerOutOfProcess::_finishCapturingSnapshot(bool waited, const Completion& finish)
{
    _trace(FNFormat("Releasing '_viewWillDisappearSemaphore' (%@)", description()));
    // Dropped before the tests below, so that it goes on failure too; a semaphore left here would
    // make the next capture give up at once.
    viewWillDisappearSemaphore_ = nullptr;
    // Another request may have taken over the state during the wait, and the capture then stops
    // without touching the stored snapshot.
    if (!waited || requestState() != HTWidgetRequestStateSnapshotting) {
        finish(false);
        return;
    }
    auto weak = weakSelf();
    _captureLayerTree([weak, finish](const std::optional<FNData>& data, const std::optional<FNError>& error) {
        auto self = weak.lock();
        if (!self) {
            finish(false);
            return;
        }
        // The result goes through the request queue once more, because the service may have become
        // invalid while it was encoding.
        self->_enqueueRemoteServiceRequest(
            [weak, finish, data, error](bool valid) {
                auto host = weak.lock();
                // Empty data counts as a failure, and so does data that comes with an error. In
                // each of these cases the old snapshot stays.
                if (!valid || !host || !data || data->empty() || error) {
                    finish(false);
                    return;
                }
                // Old files go only once new data has come.
                host->_removeAllSnapshotsAndCache(false);
                // Read once, so that the file and the view made from the same data carry the same
                // mode even if it changes while the view loads.
                const int layoutMode = host->_activeLayoutMode();
                // The removal above was queued first on the same serial queue, so it lists and
                // clears the directory before this file is written and cannot delete it.
                host->_writeSnapshotDataToURLForLayoutMode(*data, layoutMode);
                // The view is built from the data in memory, so it does not wait for the write. If
                // this step fails the capture reports false, although the file may already be on
                // disk.
                host->_packageViewWithData(data, [weak, finish, layoutMode](const std::shared_ptr<PWView>& view,
                                                                           const std::optional<FNError>& loadError) {
                    auto loaded = weak.lock();
                    if (!loaded || !view || loadError) {
                        finish(false);
                        return;
                    }
                    loaded->_setSnapshotViewForLayoutMode(view, layoutMode);
                    finish(true);
                });
            },
            "Snapshot completion");
    });
}

void _HTWidgetViewControllerOutOfProcess::_captureLayerTree(
    std::function<void(const std::optional<FNData>&, const std::optional<FNError>&)> reply)
{
    // Visibility is tested here to refuse early and again in the queued block, since the view may
    // go away before that block runs.
    if (!_isRemoteViewVisible()) {
        reply(std::nullopt, htWidgetSnapshotError());
        return;
    }
    auto weak = weakSelf();
    _enqueueRemoteServiceRequest(
        [weak, reply](bool valid) {
            auto self = weak.lock();
            if (!self) {
                reply(std::nullopt, htWidgetSnapshotError());
                return;
            }
            // One encoding at a time: a second one is refused, not held back until the first ends.
            if (!valid || self->encodingLayerTree_) {
                // An encoding in flight keeps its flag.
                reply(std::nullopt, htWidgetSnapshotError());
                return;
            }
            // From here on, each path that still has a controller must clear the flag, or later
            // encodings would all be refused.
            self->encodingLayerTree_ = true;
            self->_trace(FNFormat("Encoding layer tree%@",
                                  std::string(self->snapshottingEnabled_ ? "" : " (not really, as snapshotting is disabled)")));
            if (!self->snapshottingEnabled_ || !self->_isRemoteViewVisible()) {
                self->encodingLayerTree_ = false;
                reply(std::nullopt, htWidgetSnapshotError());
                return;
            }
            AGClientAddValueForScalarKey("com.varnel.notificationcenter.widgets.snapshotrequested", 1);
            self->remoteViewController_->_requestEncodedLayerTreeWithReplyHandler(
                [weak, reply](const std::optional<FNData>& data, const std::optional<FNError>& error) {
                    // The service may answer on another thread, so the controller's members are
                    // touched only after this move to the main queue.
                    FNQueue::main()->async([weak, reply, data, error] {
                        auto host = weak.lock();
                        if (!host) {
                            reply(std::nullopt, htWidgetSnapshotError());
                            return;
                        }
                        // The validity flag is ignored on purpose of the cleanup: even if the
                        // service has become invalid, the caller must get its reply and the
                        // encoding flag must be cleared.
                        host->_enqueueRemoteServiceRequest(
                            [weak, reply, data, error](bool) {
                                auto handling = weak.lock();
                                if (!handling) {
                                    reply(std::nullopt, htWidgetSnapshotError());
                                    return;
                                }
                                if (!data || data->empty() || error) {
                                    FNLog("Widget with identifier '%@' failed to capture a snapshot", handling->widgetIdentifier());
                                    AGClientAddValueForScalarKey("com.varnel.notificationcenter.widgets.snapshotfailed", 1);
                                    if (error)
                                        handling->_trace(
                                            FNFormat("Encountered an error while attempting to encode layer tree: %@", error->description));
                                }
                                // A failed result is passed on as it came, so empty data can
                                // arrive with no error and the receiver has to test both. The flag
                                // stays set until the reply returns.
                                reply(data, error);
                                handling->encodingLayerTree_ = false;
                            },
                            "Handling layer tree encoding reply");
                    });
                });
        },
        "Encoding layer tree");
}

// Archives into views

void _HTWidgetViewControllerOutOfProcess::_packageView(
    const std::function<void(const std::function<void(const std::shared_ptr<PWView>&, const std::optional<FNError>&)>&)>& loader,
    std::function<void(const std::shared_ptr<PWView>&, const std::optional<FNError>&)> reply)
{
    // The one route from an archive to a view, whether the loader takes it from memory or from a
    // file. The loader gets a callback and may finish later.
    if (!reply)
        return;
    if (!loader) {
        reply(nullptr, htWidgetSnapshotError());
        return;
    }
    if (!snapshottingEnabled_) {
        // The archive is not read: a clear stand-in of the widget's size.
        const double height = isViewLoaded() ? viewIfLoaded()->bounds().size.height : 44;
        auto placeholder = std::make_shared<PWView>(FNRect::make(0, 0, _contentWidth(), height));
        placeholder->setBackgroundColor(PWColor::clearColor());
        reply(placeholder, std::nullopt);
        return;
    }
    _trace("Attempting to load package view");
    const bool debugLabel = HTDefaults::localDefaults()->notificationCenterDefaults()->showWidgetSnapshotDebugLabels();
    auto weak = weakSelf();
    loader([weak, reply, debugLabel](const std::shared_ptr<PWView>& view, const std::optional<FNError>& error) {
        // The reply is made even when the controller is gone, since the caller may have a
        // completion of its own to run; only the traces need the controller.
        auto self = weak.lock();
        if (view && !error) {
            view->setClipsToBounds(true);
            if (auto package = std::dynamic_pointer_cast<_PWLYPackageView>(view); package && debugLabel)
                package->ht_setShowsDebugLabel(true);
            if (self)
                self->_trace("Loaded package view");
        } else if (error && self) {
            self->_trace(FNFormat("Encountered error loading package view: %@", error->description));
        }
        // View and error go on unchanged. Both may be null, so callers test for a missing view as
        // well as for an error.
        reply(view, error);
    });
}

void _HTWidgetViewControllerOutOfProcess::_packageViewWithData(
    const std::optional<FNData>& data, std::function<void(const std::shared_ptr<PWView>&, const std::optional<FNError>&)> reply)
{
    if (!data) {
        if (reply)
            reply(nullptr, htWidgetSnapshotError());
        return;
    }
    // The loader owns its copy of the data, so it does not depend on the caller's argument staying
    // alive.
    const FNData archive = *data;
    _packageView(
        [archive](const std::function<void(const std::shared_ptr<PWView>&, const std::optional<FNError>&)>& done) {
            _PWLYPackageView::loadPackageViewWithDataPublishedObjectViewClassMapCompletion(
                archive, FNValue(),
                [done](const std::shared_ptr<_PWLYPackageView>& view, const std::optional<FNError>& error) { done(view, error); });
        },
        std::move(reply));
}

void _HTWidgetViewControllerOutOfProcess::_packageViewFromURL(
    const std::string& path, std::function<void(const std::shared_ptr<PWView>&, const std::optional<FNError>&)> reply)
{
    // An empty path is what the path methods return when nothing can be stored, and it is refused
    // here before a loader is made.
    if (path.empty()) {
        if (reply)
            reply(nullptr, htWidgetSnapshotError());
        return;
    }
    _packageView(
        [path](const std::function<void(const std::shared_ptr<PWView>&, const std::optional<FNError>&)>& done) {
            _PWLYPackageView::loadPackageViewWithContentsOfURLPublishedObjectViewClassMapCompletion(
                path, FNValue(),
                [done](const std::shared_ptr<_PWLYPackageView>& view, const std::optional<FNError>& error) { done(view, error); });
        },
        std::move(reply));
}

void _HTWidgetViewControllerOutOfProcess::_setSnapshotViewForLayoutMode(const std::shared_ptr<PWView>& view, int layoutMode)
{
    snapshotView_ = view;
    // View and identifier are set or cleared together. The identifier records the mode, screen
    // size and locale the view was stored under, which validateSnapshotViewForActiveLayoutMode
    // later compares.
    if (view)
        snapshotViewIdentifier_ = _snapshotIdentifierForLayoutMode(layoutMode);
    else
        snapshotViewIdentifier_.reset();
}

// Loading, inserting and invalidating

void _HTWidgetViewControllerOutOfProcess::_loadSnapshotViewFromDiskIfNecessary(const Completion& completion)
{
    // A view already held is accepted without checking its layout mode;
    // validateSnapshotViewForActiveLayoutMode does that.
    if (snapshotView_) {
        _HTWidgetHostCall(completion, true);
        return;
    }
    const int layoutMode = _activeLayoutMode();
    // This only looks for a file, so the directory is not created.
    const std::string path = _widgetSnapshotURLForLayoutMode(layoutMode, false);
    if (path.empty() || !FNFileManager::defaultManager()->fileExistsAtPath(path)) {
        _HTWidgetHostCall(completion, false);
        return;
    }
    auto weak = weakSelf();
    _packageViewFromURL(path, [weak, path, layoutMode, completion](const std::shared_ptr<PWView>& view, const std::optional<FNError>& error) {
        auto self = weak.lock();
        if (!self) {
            _HTWidgetHostCall(completion, false);
            return;
        }
        // A missing view without an error is treated like a damaged archive, and its file is
        // removed.
        if (error || !view) {
            // A damaged archive is removed so that it is not tried again; one that could not be
            // read at all is left as it is.
            if (error && error->domain == kPWLYPackageErrorDomain && error->code == 1)
                HTFLog("Snapshot %@ of widget '%@' cannot be read; left in place", path, self->widgetIdentifier());
            else
                self->_removeSnapshotAtURL(path);
            _HTWidgetHostCall(completion, false);
            return;
        }
        if (self->requestState() != HTWidgetRequestStateNone)
            return;
        self->_setSnapshotViewForLayoutMode(view, layoutMode);
        self->_trace(FNFormat("Loaded snapshot from disk (%@)", HTStringFromModalLayoutMode(layoutMode)));
        // The snapshot's height is used only while the widget has none: a preferred height of 0
        // takes a snapshot's 120, while one of 80 stays 80.
        if (std::fabs(self->preferredContentSize().height) < 1.1920929e-7)
            self->_handleRequestedViewHeightUsingAutolayoutRequestIdentifier(view->bounds().size.height, false, "");
        _HTWidgetHostCall(completion, true);
    });
}

void _HTWidgetViewControllerOutOfProcess::insertSnapshotWithCompletionHandler(const Completion& completion)
{
    if (!isViewLoaded() || !snapshotView_) {
        _HTWidgetHostCall(completion, false);
        return;
    }
    // Marks the request for as long as the insertion runs; the callback below ends it after the
    // completion has been called.
    setRequestState(HTWidgetRequestStateInsertingSnapshot);
    // The remote view's transition is begun before the views are swapped and ended only if the
    // snapshot really went in.
    _beginRemoteViewControllerAppearanceTransitionIfNecessary(false, false, nullptr);
    auto weak = weakSelf();
    _insertContentProvidingSubview(snapshotView_, [weak, completion](bool inserted) {
        auto self = weak.lock();
        if (!self) {
            _HTWidgetHostCall(completion, false);
            return;
        }
        if (inserted)
            self->_endRemoteViewControllerAppearanceTransitionIfNecessaryWithCompletion(nullptr);
        // A wait for the remote view to appear is released whether or not the insertion worked, so
        // it does not have to run into its timeout.
        if (self->viewWillAppearSemaphore_)
            self->viewWillAppearSemaphore_->signal();
        // Success is judged by what is shown now, not by the inserted flag, because other content
        // may have taken the snapshot's place in the meantime.
        _HTWidgetHostCall(completion, self->snapshotView_ && self->contentProvidingView_ == self->snapshotView_);
        self->_endRequestState(HTWidgetRequestStateInsertingSnapshot);
    });
}

void _HTWidgetViewControllerOutOfProcess::invalidateCachedSnapshotWithCompletionHandler(const Completion& completion)
{
    // Without force, a snapshot that is on show is kept and the completion gets false.
    _invalidateSnapshotWithForce(false, completion);
}

void _HTWidgetViewControllerOutOfProcess::validateSnapshotViewForActiveLayoutMode()
{
    // The names differ when the mode, the screen size or the locale has changed. A view stored
    // under en_US no longer matches once the locale is fr_FR, and it is then dropped even while on
    // show.
    if (snapshotView_ && snapshotViewIdentifier_ && *snapshotViewIdentifier_ != _snapshotIdentifierForLayoutMode(_activeLayoutMode()))
        _invalidateSnapshotWithForce(true, nullptr);
}

void _HTWidgetViewControllerOutOfProcess::_invalidateSnapshotWithForce(bool force, const Completion& completion)
{
    if (!force && snapshotView_ && contentProvidingView_ == snapshotView_) {
        _HTWidgetHostCall(completion, false);
        return;
    }
    auto weak = weakSelf();
    // The view, its identifier and the files go together, and only if the step before reported
    // success. The completion is called either way.
    auto finish = [weak, completion](bool invalidated) {
        auto self = weak.lock();
        if (invalidated && self) {
            self->snapshotViewIdentifier_.reset();
            self->snapshotView_ = nullptr;
            self->_removeAllSnapshotsAndCache(false);
        }
        _HTWidgetHostCall(completion, invalidated);
    };
    // Content on show is taken out first, and the result of that step decides whether the snapshot
    // is dropped; otherwise it can be dropped directly.
    if (contentProvidingView_ == snapshotView_)
        _insertContentProvidingSubview(nullptr, finish);
    else
        finish(true);
}

// Files, in the order asked for

const std::shared_ptr<FNQueue>& _HTWidgetViewControllerOutOfProcess::_diskWriteQueue()
{
    // Made on first use: most widgets never write.
    if (!diskWriteQueue_)
        diskWriteQueue_ = FNQueue::serial("com.varnel.NotificationCenter.DiskWriteQueue");
    return diskWriteQueue_;
}

void _HTWidgetViewControllerOutOfProcess::_writeSnapshotDataToURLForLayoutMode(const FNData& data, int layoutMode)
{
    const std::string directory = _snapshotDirectory();
    if (directory.empty())
        return;
    // The name has to match the one _widgetSnapshotURLForLayoutMode builds, extension included, or
    // the next load will not find the file.
    const std::string path = FNPathByAppendingComponent(directory, _snapshotIdentifierForLayoutMode(layoutMode) + ".lyar");
    const std::string identifier = widgetIdentifier();
    // The block holds copies and not the controller, so the write is still carried out if the
    // widget goes away first. A failure is logged and not reported to the caller.
    _diskWriteQueue()->async([data, directory, path, identifier] {
        if (!HTFEnsureDirectoryExistsAtPath(directory))
            return;
        HTFLog("Writing snapshot for widget with identifier '%@' to %@", identifier, path);
        std::string why;
        if (!FNDataWriteToFile(data, path, &why))
            HTFLog("Failed to write snapshot for widget with identifier '%@' to %@: %@", identifier, path, why);
    });
}

void _HTWidgetViewControllerOutOfProcess::_removeSnapshotAtURL(const std::string& path)
{
    if (path.empty())
        return;
    // Queued and not done at once, so that it keeps its place among writes to the same path.
    _diskWriteQueue()->async([path] { htWidgetSnapshotRemoveItem(path); });
}

void _HTWidgetViewControllerOutOfProcess::_removeAllSnapshotsAndCache(bool moveAside)
{
    const std::string directory = _snapshotDirectory();
    if (directory.empty())
        return;
    // Only this widget's own names: a longer identifier that begins with this one is another widget.
    const std::string prefix = widgetIdentifier() + "-HTModalLayoutMode";
    // Left empty unless the files are to be moved aside; the block below takes an empty path to
    // mean that they are deleted.
    std::string badWidgets;
    if (moveAside) {
        // The name is made once, before the block is queued, so all files of one removal land in
        // the same directory.
        FNDateFormatter formatter;
        formatter.setDateFormat("yyyy-MM-dd-hhmmss");
        badWidgets = FNPathByAppendingComponent(
            FNPathByAppendingComponent(FNPathByAppendingComponent(FNDevice::homeDirectory(), "Library/Caches"), "com.varnel.hearth/badwidgets"),
            formatter.stringFromDate(FNDate::now()));
    }
    _diskWriteQueue()->async([directory, prefix, badWidgets] {
        auto manager = FNFileManager::defaultManager();
        const auto names = manager->contentsOfDirectoryAtPath(directory);
        if (!names)
            return;
        bool madeBadWidgets = false;
        for (const std::string& name : *names) {
            // Files of every mode, size and locale of this widget match. For widget "com.a" the
            // prefix is "com.a-HTModalLayoutMode", which passes over a file beginning
            // "com.a.b-HTModalLayoutMode".
            if (!name.starts_with(prefix))
                continue;
            const std::string path = FNPathByAppendingComponent(directory, name);
            if (badWidgets.empty()) {
                htWidgetSnapshotRemoveItem(path);
                continue;
            }
            FNError error;
            // Made only when the first matching file turns up, so a removal that finds nothing
            // leaves no empty directory. If making it fails, the next file tries again.
            if (!madeBadWidgets)
                madeBadWidgets = HTFEnsureDirectoryExistsAtPath(badWidgets);
            const std::string destination = FNPathByAppendingComponent(badWidgets, name);
            // A file that cannot be moved is logged, not deleted, and the loop goes on to the next
            // one.
            if (madeBadWidgets && manager->moveItemAtPath(path, destination, &error))
                HTFLog("Moved potentially bad item from %@ to %@: %@", path, destination, std::string("(null)"));
            else
                HTFLog("Failed to move potentially bad item from %@ to %@: %@", path, destination, error.description);
        }
    });
}
