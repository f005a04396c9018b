/*
 * Plays an extension and its connections to a host within one process, with a script deciding what
 * is answered, how late and with which error. instantiateViewControllerWithInputItems makes a
 * connection on the extension's serial queue and hands it to the caller; the connection then
 * records the host's calls and answers them from the script. Replies run on the extension's queue,
 * while handlers set on a connection run on the main queue. Each object guards its state with its
 * own mutex and releases it before calling out. The extension owns its connections and they refer
 * back weakly, so neither keeps the other alive in a cycle.
 */
#include "foundation/FNExtension.h"

#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"

#include <algorithm>

FNExtensionConnection::FNExtensionConnection(std::shared_ptr<FNExtension> extension, std::string requestIdentifier)
    : extension_(extension), requestIdentifier_(std::move(requestIdentifier))
{
}

bool FNExtensionConnection::isRunning() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

std::shared_ptr<FNQueue> FNExtensionConnection::queue() const
{
    auto extension = extension_.lock();
    // With the extension gone, replies still have somewhere to run: the global queue.
    return extension ? extension->queue() : FNQueue::global();
}

void FNExtensionConnection::setTransactionCloseHandler(TransactionHandler handler)
{
    std::lock_guard lock(mutex_);
    transactionClosed_ = std::move(handler);
}

void FNExtensionConnection::setTerminationHandler(TerminationHandler handler)
{
    std::lock_guard lock(mutex_);
    terminated_ = std::move(handler);
}

void FNExtensionConnection::setHeightRequestHandler(HeightHandler handler)
{
    std::optional<std::pair<double, std::string>> waiting;
    {
        // Storing the handler and taking the waiting height under one lock leaves no gap: a
        // requestHeight on another thread either finds the handler or leaves its height to be
        // found here. Setting an empty handler keeps the waiting height for the next one.
        std::lock_guard lock(mutex_);
        heightRequested_ = handler;
        if (handler)
            std::swap(waiting, unheardHeight_);
    }
    // A height asked for before the host listened reaches it now.
    if (handler && waiting)
        FNQueue::main()->async([handler, waiting] { handler(waiting->first, waiting->second); });
}

void FNExtensionConnection::setContentHandler(ContentHandler handler)
{
    std::lock_guard lock(mutex_);
    contentReported_ = std::move(handler);
}

void FNExtensionConnection::reportHasContent(bool hasContent)
{
    ContentHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (!running_)
            return;
        handler = contentReported_;
    }
    // Unlike a height, a content report made before a handler is set is not kept for later.
    if (handler)
        FNQueue::main()->async([handler, hasContent] { handler(hasContent); });
}

void FNExtensionConnection::record(std::string call)
{
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> FNExtensionConnection::calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> FNExtensionConnection::openTransactions() const
{
    std::lock_guard lock(mutex_);
    return openTransactions_;
}

void FNExtensionConnection::openTransaction(int appearanceState, const std::string& identifier)
{
    if (!isRunning())
        return;
    record(FNFormat("open %d %@", appearanceState, identifier));
    const auto extension = extension_.lock();
    // A copy taken now, so a later setScript does not change how this transaction closes. Without
    // the extension the default script applies.
    const FNExtensionScript script = extension ? extension->script() : FNExtensionScript{};
    {
        std::lock_guard lock(mutex_);
        openTransactions_.push_back(identifier);
    }
    if (!script.closesTransactions)
        return;
    // The strong reference keeps the connection alive until a delayed close has run;
    // closeTransaction checks again whether it is still running by then.
    auto self = std::static_pointer_cast<FNExtensionConnection>(shared_from_this());
    auto close = [self, identifier] { self->closeTransaction(identifier); };
    if (script.transactionDelay > 0)
        queue()->asyncAfter(script.transactionDelay, close);
    else
        queue()->async(close);
}

void FNExtensionConnection::closeTransaction(const std::string& identifier)
{
    TransactionHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (!running_)
            return;
        // A process may close what it never opened, or twice: the host hears every close.
        auto found = std::find(openTransactions_.begin(), openTransactions_.end(), identifier);
        // Takes out one entry per close: an identifier opened twice stays listed once after the
        // first close.
        if (found != openTransactions_.end())
            openTransactions_.erase(found);
        handler = transactionClosed_;
    }
    if (handler)
        FNQueue::main()->async([handler, identifier] { handler(identifier); });
}

void FNExtensionConnection::performUpdate(UpdateReply reply)
{
    if (!reply)
        return;
    if (!isRunning()) {
        // A stopped connection still replies, with 2 and false, and through the queue, so the
        // caller is never called back from inside its own call.
        queue()->async([reply] { reply(2, false); });
        return;
    }
    record("update");
    const auto extension = extension_.lock();
    const FNExtensionScript script = extension ? extension->script() : FNExtensionScript{};
    // The update is recorded but the reply is never called, which lets a script play an extension
    // that hangs.
    if (!script.answersUpdates)
        return;
    auto answer = [reply, script] { reply(script.updateResult, script.implementsUpdates); };
    if (script.updateDelay > 0)
        queue()->asyncAfter(script.updateDelay, answer);
    else
        queue()->async(answer);
}

void FNExtensionConnection::viewWillTransitionToSize(FNSize size, const std::string& requestIdentifier)
{
    // A size of 320 by 50 with the identifier "r" is recorded as "size 320x50 r".
    if (isRunning())
        record(FNFormat("size %gx%g %@", size.width, size.height, requestIdentifier));
}

void FNExtensionConnection::performOutstandingAnimations(const std::string& requestIdentifier)
{
    if (isRunning())
        record(FNFormat("animations %@", requestIdentifier));
}

void FNExtensionConnection::performOutstandingCompletion(const std::string& requestIdentifier)
{
    if (isRunning())
        record(FNFormat("completion %@", requestIdentifier));
}

void FNExtensionConnection::cancelTouches()
{
    if (isRunning())
        record("cancel touches");
}

void FNExtensionConnection::requestEncodedLayerTree(
    std::function<void(const std::optional<FNData>&, const std::optional<FNError>&)> reply)
{
    if (!reply)
        return;
    if (!isRunning()) {
        queue()->async([reply] { reply(std::nullopt, FNError{"FNExtensionErrorDomain", 4099, "The extension is not running."}); });
        return;
    }
    record("encode layer tree");
    // Read before queueing, so the reply carries the archive the script held when the host asked.
    auto archive = layerArchive();
    queue()->async([reply, archive] {
        if (archive)
            reply(archive, std::nullopt);
        else
            reply(std::nullopt, FNError{"FNExtensionErrorDomain", 4100, "The extension could not encode its layers."});
    });
}

std::optional<FNData> FNExtensionConnection::layerArchive() const
{
    const auto extension = extension_.lock();
    return extension ? extension->script().layerArchive : std::nullopt;
}

void FNExtensionConnection::requestHeight(double height)
{
    HeightHandler handler;
    std::string identifier;
    {
        std::lock_guard lock(mutex_);
        if (!running_)
            return;
        handler = heightRequested_;
        // The number is the count of recorded calls: after three calls, request "x.request-1"
        // gives "x.request-1-height-3". The list is read directly because calls() would lock the
        // mutex already held here.
        identifier = FNFormat("%@-height-%zu", requestIdentifier_, calls_.size());
        // One height waits at a time; a newer one replaces it.
        if (!handler)
            unheardHeight_ = std::make_pair(height, identifier);
    }
    if (handler)
        FNQueue::main()->async([handler, height, identifier] { handler(height, identifier); });
}

void FNExtensionConnection::disconnect()
{
    record("disconnect");
    auto self = std::static_pointer_cast<FNExtensionConnection>(shared_from_this());
    // Ending goes through the queue, so answers already queued there without a delay come first.
    // No error tells the termination handler that the host asked for the end.
    queue()->async([self] { self->end(std::nullopt); });
}

void FNExtensionConnection::terminateUnexpectedly()
{
    // Ends on the calling thread at once, ahead of anything still queued.
    end(FNError{"FNExtensionErrorDomain", 4097, "The extension's process ended."});
}

void FNExtensionConnection::end(std::optional<FNError> error)
{
    TerminationHandler handler;
    {
        std::lock_guard lock(mutex_);
        // The first end wins. If the process ends while a disconnect is queued, the host hears the
        // 4097 error and the queued end returns here, so the termination handler is called at most
        // once.
        if (!running_)
            return;
        running_ = false;
        openTransactions_.clear();
        // Letting go of the handlers also releases whatever they captured, which may include this
        // connection.
        handler = std::move(terminated_);
        transactionClosed_ = nullptr;
        heightRequested_ = nullptr;
        contentReported_ = nullptr;
    }
    if (handler)
        FNQueue::main()->async([handler, error] { handler(error); });
}

// The queue's name is built from the member because the parameter has been moved from by then;
// this needs identifier_ declared before queue_.
FNExtension::FNExtension(std::string identifier, FNExtensionScript script, FNValue infoDictionary)
    : identifier_(std::move(identifier)), queue_(FNQueue::serial("extension." + identifier_)), infoDictionary_(std::move(infoDictionary)),
      script_(std::move(script))
{
}

bool FNExtension::optedIn() const
{
    std::lock_guard lock(mutex_);
    return optedIn_;
}

bool FNExtension::setOptedIn(bool optedIn, FNError* error)
{
    std::function<void(bool)> handler;
    {
        std::lock_guard lock(mutex_);
        // A scripted error refuses the change before the state is touched, even when the value
        // would stay the same.
        if (script_.optInError)
            return FNSetError(error, *script_.optInError);
        const bool changed = optedIn_ != optedIn;
        optedIn_ = optedIn;
        if (changed)
            handler = optInHandler_;
    }
    // Called on the caller's thread after the lock is released, so the handler may call back into
    // the extension. Opting in when already opted in returns true without calling it.
    if (handler)
        handler(optedIn);
    return true;
}

void FNExtension::setOptedInState(bool optedIn)
{
    // Sets the state silently: no scripted error applies and the opt-in handler is not told.
    std::lock_guard lock(mutex_);
    optedIn_ = optedIn;
}

void FNExtension::setOptInHandler(std::function<void(bool)> handler)
{
    std::lock_guard lock(mutex_);
    optInHandler_ = std::move(handler);
}

bool FNExtension::attemptOptIn(FNError* error) { return setOptedIn(true, error); }

bool FNExtension::attemptOptOut(FNError* error) { return setOptedIn(false, error); }

std::string FNExtension::nc_description() const
{
    return FNFormat("<FNExtension: %@>", identifier_);
}

FNExtensionScript FNExtension::script() const
{
    std::lock_guard lock(mutex_);
    return script_;
}

void FNExtension::setScript(const FNExtensionScript& script)
{
    std::lock_guard lock(mutex_);
    script_ = script;
}

void FNExtension::instantiateViewControllerWithInputItems(std::vector<FNValue> inputItems, ConnectionHandler handler)
{
    std::string request;
    FNExtensionScript script;
    {
        std::lock_guard lock(mutex_);
        // Numbers start at 1, so extension "x" names its first request "x.request-1". A request
        // that later fails to connect uses up its number too.
        request = FNFormat("%@.request-%d", identifier_, ++nextRequest_);
        script = script_;
    }
    auto self = std::static_pointer_cast<FNExtension>(shared_from_this());
    // The block keeps the extension alive until it has answered. It is mutable because it moves
    // its captured input items into the connection, so it is good for one run.
    auto answer = [self, request, script, inputItems = std::move(inputItems), handler = std::move(handler)]() mutable {
        if (script.connectError) {
            if (handler)
                handler(request, nullptr, script.connectError);
            return;
        }
        auto connection = std::make_shared<FNExtensionConnection>(self, request);
        connection->setInputItems(std::move(inputItems));
        {
            // Listed before the handler runs, so currentConnection already returns this connection
            // inside it.
            std::lock_guard lock(self->mutex_);
            self->connections_.push_back(connection);
        }
        if (handler)
            handler(request, connection, std::nullopt);
        // Queued after the handler has returned, so a height handler set there hears the height
        // directly; one set later gets it from the connection's waiting height.
        if (script.heightOnConnect) {
            const double height = *script.heightOnConnect;
            self->queue_->async([connection, height] { connection->requestHeight(height); });
        }
    };
    if (script.connectDelay > 0)
        queue_->asyncAfter(script.connectDelay, std::move(answer));
    else
        queue_->async(std::move(answer));
}

void FNExtension::cancelExtensionRequestWithIdentifier(const std::string& requestIdentifier)
{
    // The identifier is only noted: a pending connect still answers, and a connection already made
    // keeps running.
    std::lock_guard lock(mutex_);
    cancelled_.push_back(requestIdentifier);
}

std::vector<std::shared_ptr<FNExtensionConnection>> FNExtension::connections() const
{
    std::lock_guard lock(mutex_);
    return connections_;
}

std::shared_ptr<FNExtensionConnection> FNExtension::currentConnection() const
{
    std::lock_guard lock(mutex_);
    // The latest connection made, even if it has ended; null before the first.
    return connections_.empty() ? nullptr : connections_.back();
}

std::vector<std::string> FNExtension::cancelledRequests() const
{
    std::lock_guard lock(mutex_);
    return cancelled_;
}

int FNExtension::requestCount() const
{
    std::lock_guard lock(mutex_);
    return nextRequest_;
}
