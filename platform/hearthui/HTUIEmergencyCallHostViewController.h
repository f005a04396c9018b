#pragma once

#include "foundation/FNError.h"
#include "foundation/FNObject.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HTUIEmergencyCallHostViewController;

// The emergency dialer's view service, simulated: a request is answered with a connected host after
// the connection delay, or refused while the service refuses; a session ends when the service says
// so (a finished or crashed dialer), and every host it serves is told.
class HTUIEmergencyCallService : public FNObject {
public:
    static std::shared_ptr<HTUIEmergencyCallService> sharedService();

    double connectionDelay() const { return connectionDelay_; }
    void setConnectionDelay(double seconds) { connectionDelay_ = seconds; }
    bool refusesConnections() const { return refusesConnections_; }
    void setRefusesConnections(bool refuses) { refusesConnections_ = refuses; }
    // How many connections were asked for since start.
    int connectionRequestCount() const { return connectionRequestCount_; }
    // The hosts whose session runs.
    std::vector<std::shared_ptr<HTUIEmergencyCallHostViewController>> connectedHosts() const;
    // The dialer ended: each connected host loses its session and hears why.
    void endSessionsWithError(const FNError& error);

    // Answers on the main queue after the delay: whether the host got a session.
    void connectHost(const std::shared_ptr<HTUIEmergencyCallHostViewController>& host, std::function<void(bool)> reply);

private:
    double connectionDelay_ = 0.2;
    bool refusesConnections_ = false;
    int connectionRequestCount_ = 0;
    std::vector<std::weak_ptr<HTUIEmergencyCallHostViewController>> hosts_;
};

// Hosts the emergency dialer of the separate view service: its view shows the dialer, and it hears
// when the service ends the session. Subclasses decide what a dismissal and an ended session do.
class HTUIEmergencyCallHostViewController : public PWViewController {
public:
    // A new host of class T with a running session, or nil when the service refused; the
    // completion runs on the main queue.
    template <typename T>
    static void requestEmergencyCallControllerWithCompletion(std::function<void(std::shared_ptr<T>)> completion)
    {
        auto host = std::make_shared<T>();
        HTUIEmergencyCallService::sharedService()->connectHost(host, [host, completion](bool connected) {
            if (completion)
                completion(connected ? host : nullptr);
        });
    }

    bool hasSession() const { return hasSession_; }
    void _setHasSession(bool flag) { hasSession_ = flag; }
    // The service ended the session.
    virtual void viewServiceDidTerminateWithError(const std::optional<FNError>&) {}
    // The dialer asks to be put away (its cancel key).
    virtual void dismiss() {}
    // The digits typed into the dialer so far.
    const std::string& dialedNumber() const { return dialedNumber_; }
    void dialDigit(char digit);

    // PWViewController
    void loadView() override;

private:
    void updateNumberLabel();

    bool hasSession_ = false;
    std::string dialedNumber_;
    std::shared_ptr<PWView> numberLabel_;
};
