#pragma once

#include "foundation/FNError.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class FNQueue;
class FNExtension;

// An application extension whose code runs in a process of its own. Here the process is simulated
// in the shell: each extension answers on a serial queue of its own, as its script says (how long
// it takes to connect, whether it fails, answers appearance transactions and updates, which heights
// it asks for), and a test or the demo device can end its process at any time.
struct FNExtensionScript {
    // Seconds before the connection handler hears the outcome; an error fails the connection.
    double connectDelay = 0;
    std::optional<FNError> connectError;
    // Whether appearance transactions are closed, and after how long.
    bool closesTransactions = true;
    double transactionDelay = 0;
    // Whether updates are answered, with what, and after how long.
    bool answersUpdates = true;
    int updateResult = 0;
    bool implementsUpdates = true;
    double updateDelay = 0;
    // A height the extension asks for as soon as it is connected.
    std::optional<double> heightOnConnect;
    // The archive of the widget's layers the extension draws and encodes when asked for its layer
    // tree; none fails the request.
    std::optional<FNData> layerArchive;
    // Refuses the user's opting in or out of the extension with this error.
    std::optional<FNError> optInError;
};

// One running connection to an extension's process. The host's handlers are called on the main
// queue; the host's calls are answered on the extension's queue. Calls after the end do nothing.
class FNExtensionConnection : public FNObject {
public:
    using TransactionHandler = std::function<void(const std::string& identifier)>;
    using TerminationHandler = std::function<void(const std::optional<FNError>& error)>;
    using HeightHandler = std::function<void(double height, const std::string& requestIdentifier)>;
    using UpdateReply = std::function<void(int result, bool implementsUpdates)>;
    using ContentHandler = std::function<void(bool hasContent)>;

    FNExtensionConnection(std::shared_ptr<FNExtension> extension, std::string requestIdentifier);

    const std::string& requestIdentifier() const { return requestIdentifier_; }
    std::shared_ptr<FNExtension> extension() const { return extension_.lock(); }
    bool isRunning() const;
    // The input items the host handed over when connecting.
    const std::vector<FNValue>& inputItems() const { return inputItems_; }
    void setInputItems(std::vector<FNValue> items) { inputItems_ = std::move(items); }

    void setTransactionCloseHandler(TransactionHandler handler);
    void setTerminationHandler(TerminationHandler handler);
    void setHeightRequestHandler(HeightHandler handler);
    void setContentHandler(ContentHandler handler);

    // The host's side.
    void openTransaction(int appearanceState, const std::string& identifier);
    // The reply comes on the extension's queue (a failed call answers 2 and no).
    void performUpdate(UpdateReply reply);
    void viewWillTransitionToSize(FNSize size, const std::string& requestIdentifier);
    void performOutstandingAnimations(const std::string& requestIdentifier);
    void performOutstandingCompletion(const std::string& requestIdentifier);
    void cancelTouches();
    // The reply comes on the extension's queue: the archive, or an error.
    void requestEncodedLayerTree(std::function<void(const std::optional<FNData>& data, const std::optional<FNError>& error)> reply);
    // What the extension draws now.
    std::optional<FNData> layerArchive() const;
    // Ends the service as the host asked; the termination handler hears no error.
    void disconnect();

    // The extension's side (its process, as a test drives it).
    void requestHeight(double height);
    // The widget says whether it has anything to show.
    void reportHasContent(bool hasContent);
    // The process ends on its own; the termination handler hears an error.
    void terminateUnexpectedly();
    // What the extension was told, in order ("open 1 <id>", "update", "size 320x100 <id>", ...).
    std::vector<std::string> calls() const;
    // Transactions opened and not closed (when the script keeps them open).
    std::vector<std::string> openTransactions() const;
    // Closes a transaction the script kept open (or any identifier, as a misbehaving process may).
    void closeTransaction(const std::string& identifier);

private:
    void record(std::string call);
    void end(std::optional<FNError> error);
    std::shared_ptr<FNQueue> queue() const;

    std::weak_ptr<FNExtension> extension_;
    const std::string requestIdentifier_;
    std::vector<FNValue> inputItems_;
    mutable std::mutex mutex_;
    bool running_ = true;
    std::vector<std::string> calls_;
    std::vector<std::string> openTransactions_;
    TransactionHandler transactionClosed_;
    TerminationHandler terminated_;
    HeightHandler heightRequested_;
    // The last height asked for while no host listened.
    std::optional<std::pair<double, std::string>> unheardHeight_;
    ContentHandler contentReported_;
};

class FNExtension : public FNObject {
public:
    using ConnectionHandler =
        std::function<void(const std::string& requestIdentifier, const std::shared_ptr<FNExtensionConnection>& connection,
                           const std::optional<FNError>& error)>;

    explicit FNExtension(std::string identifier, FNExtensionScript script = {}, FNValue infoDictionary = FNValue::dictionary());

    const std::string& identifier() const { return identifier_; }
    // The extension's information property list.
    const FNValue& infoDictionary() const { return infoDictionary_; }
    // Whether the user chose to use the extension; opting in or out answers whether it took, and
    // the error when the extension registry refused.
    bool optedIn() const;
    bool attemptOptIn(FNError* error);
    bool attemptOptOut(FNError* error);
    // The registry that keeps the choice across boots: the state it kept, and a handler told of
    // every choice that took (on the caller's thread).
    void setOptedInState(bool optedIn);
    void setOptInHandler(std::function<void(bool optedIn)> handler);
    // A description for logs.
    std::string nc_description() const;
    FNExtensionScript script() const;
    void setScript(const FNExtensionScript& script);

    // Starts the extension's process (when not running) and asks it for a view controller; the
    // handler is called on the extension's queue with the request's identifier and either the
    // connection or the error.
    void instantiateViewControllerWithInputItems(std::vector<FNValue> inputItems, ConnectionHandler handler);
    void cancelExtensionRequestWithIdentifier(const std::string& requestIdentifier);

    // For tests and the demo device: every connection made, newest last, and the cancelled requests.
    std::vector<std::shared_ptr<FNExtensionConnection>> connections() const;
    std::shared_ptr<FNExtensionConnection> currentConnection() const;
    std::vector<std::string> cancelledRequests() const;
    int requestCount() const;

    const std::shared_ptr<FNQueue>& queue() const { return queue_; }
    std::string description() const override { return nc_description(); }

private:
    bool setOptedIn(bool optedIn, FNError* error);

    const std::string identifier_;
    const std::shared_ptr<FNQueue> queue_;
    const FNValue infoDictionary_;
    mutable std::mutex mutex_;
    FNExtensionScript script_;
    bool optedIn_ = false;
    std::function<void(bool)> optInHandler_;
    int nextRequest_ = 0;
    std::vector<std::shared_ptr<FNExtensionConnection>> connections_;
    std::vector<std::string> cancelled_;
};
