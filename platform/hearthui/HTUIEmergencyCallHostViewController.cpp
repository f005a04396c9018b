/*
 * Simulates the emergency dialer: the service grants or refuses sessions after a delay, and the
 * host view controller draws the keypad and collects digits. A request goes through connectHost,
 * whose delayed block marks the host as connected and records it weakly; endSessionsWithError
 * undoes both. The host's own session flag, not its place in the list, decides whether it counts
 * as connected.
 */
#include "hearthui/HTUIEmergencyCallHostViewController.h"

#include "compositing/LYLayer.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// The dialer's keys: three columns of round keys under the number, as on the phone's keypad.
constexpr const char* kDialerKeys = "123456789*0#";
constexpr double kDialerKeyDiameter = 75;
constexpr double kDialerKeySpacing = 18;
constexpr double kDialerKeysTop = 210;

std::shared_ptr<PWLabel> dialerLabel(const std::string& text, double size, const FNRect& frame)
{
    auto label = std::make_shared<PWLabel>(frame);
    label->setText(text);
    label->setFont(PWFont::lightSystemFontOfSize(size));
    label->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    label->setTextAlignment(PWLabel::Alignment::Center);
    return label;
}

} // namespace

std::shared_ptr<HTUIEmergencyCallService> HTUIEmergencyCallService::sharedService()
{
    static auto service = std::make_shared<HTUIEmergencyCallService>();
    return service;
}

std::vector<std::shared_ptr<HTUIEmergencyCallHostViewController>> HTUIEmergencyCallService::connectedHosts() const
{
    std::vector<std::shared_ptr<HTUIEmergencyCallHostViewController>> hosts;
    for (const auto& weak : hosts_)
        if (auto host = weak.lock(); host && host->hasSession())
            hosts.push_back(host);
    return hosts;
}

void HTUIEmergencyCallService::connectHost(const std::shared_ptr<HTUIEmergencyCallHostViewController>& host,
                                           std::function<void(bool)> reply)
{
    ++connectionRequestCount_;
    // Hosts that have died leave empty weak entries behind; clearing them on each request keeps
    // the list from growing.
    std::erase_if(hosts_, [](const auto& weak) { return weak.expired(); });
    // Read when the request is made, so changing the setting during the delay does not alter this
    // answer.
    const bool refused = refusesConnections_;
    std::weak_ptr<HTUIEmergencyCallService> weakSelf = std::static_pointer_cast<HTUIEmergencyCallService>(shared_from_this());
    // The block itself keeps neither service nor host alive. A reply may: the one from
    // requestEmergencyCallControllerWithCompletion owns its new host until the answer.
    std::weak_ptr<HTUIEmergencyCallHostViewController> weakHost = host;
    FNQueue::main()->asyncAfter(connectionDelay_, [weakSelf, weakHost, refused, reply] {
        auto self = weakSelf.lock();
        auto host = weakHost.lock();
        // A service or host that died during the delay counts as a refusal, so the reply still
        // runs.
        const bool connected = self && host && !refused;
        if (connected) {
            host->_setHasSession(true);
            self->hosts_.push_back(host);
        }
        if (reply)
            reply(connected);
    });
}

void HTUIEmergencyCallService::endSessionsWithError(const FNError& error)
{
    // Walks a copy of strong pointers, so a callback may drop its host or make a new request
    // without upsetting the loop. The flag is cleared first, so the host already sees itself
    // without a session when told.
    for (const auto& host : connectedHosts()) {
        host->_setHasSession(false);
        host->viewServiceDidTerminateWithError(error);
    }
    std::erase_if(hosts_, [](const auto& weak) {
        auto host = weak.lock();
        return !host || !host->hasSession();
    });
}

void HTUIEmergencyCallHostViewController::loadView()
{
    const FNRect screen = PWScreen::mainScreen()->bounds();
    auto view = std::make_shared<PWView>(FNRect{{0, 0}, screen.size});
    view->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.08, 1));
    view->addSubview(dialerLabel("Emergency", 20, {{0, 60}, {screen.size.width, 28}}));
    auto number = dialerLabel("", 36, {{20, 120}, {screen.size.width - 40, 48}});
    view->addSubview(number);
    numberLabel_ = number;
    const double rowWidth = 3 * kDialerKeyDiameter + 2 * kDialerKeySpacing;
    // Centres the row of 3 * 75 + 2 * 18 = 261 points: a 320 point screen gives floor(59 / 2) =
    // 29.
    const double left = std::floor((screen.size.width - rowWidth) / 2);
    for (int index = 0; kDialerKeys[index]; ++index) {
        const double x = left + (index % 3) * (kDialerKeyDiameter + kDialerKeySpacing);
        // Index 10, the 0 key, falls in column 1 of row 3, at y = 210 + 3 * 93 = 489.
        const double y = kDialerKeysTop + (index / 3) * (kDialerKeyDiameter + kDialerKeySpacing);
        auto key = std::make_shared<PWView>(FNRect{{x, y}, {kDialerKeyDiameter, kDialerKeyDiameter}});
        key->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 0.22));
        key->layer()->setCornerRadius(kDialerKeyDiameter / 2);
        key->addSubview(dialerLabel(std::string(1, kDialerKeys[index]), 34,
                                    {{0, 16}, {kDialerKeyDiameter, kDialerKeyDiameter - 32}}));
        view->addSubview(key);
    }
    // One row below the four rows of keys: 210 + 4 * 93 = 582.
    const double callY = kDialerKeysTop + 4 * (kDialerKeyDiameter + kDialerKeySpacing);
    auto call = std::make_shared<PWView>(
        FNRect{{std::floor((screen.size.width - kDialerKeyDiameter) / 2), callY}, {kDialerKeyDiameter, kDialerKeyDiameter}});
    call->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.2, 0.8, 0.35, 1));
    call->layer()->setCornerRadius(kDialerKeyDiameter / 2);
    view->addSubview(call);
    setView(view);
    // Digits dialed before the view was loaded appear now.
    updateNumberLabel();
}

void HTUIEmergencyCallHostViewController::dialDigit(char digit)
{
    if (std::string(kDialerKeys).find(digit) == std::string::npos)
        return;
    dialedNumber_.push_back(digit);
    updateNumberLabel();
}

void HTUIEmergencyCallHostViewController::updateNumberLabel()
{
    // Without a loaded view there is no label and the cast gives null; the digits stay in
    // dialedNumber_.
    if (auto label = std::dynamic_pointer_cast<PWLabel>(numberLabel_))
        label->setText(dialedNumber_);
}
