#include "devicecontrol/DCDeviceControlService.h"

#include "callcontrol/TWCallCenter.h"
#include "devicecontrol/DCDeviceControl.h"
#include "devicecontrol/DCOutsideProcesses.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopSource.h"
#include "groundwork/GWAuditToken.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSSwitchesSimulation.h"
#include "ports/MPPropertyListMessage.h"
#include "ports/MPPort.h"
#include "ports/MPSocketTransport.h"
#include "power/PMSPowerSimulation.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSystemServiceClient.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWViewRendering.h"
#include "compositing/GXImage.h"

#include <cmath>
#include <unistd.h>

namespace {

// How a finger and a button move, as a person's do: a press rests 50 ms, a double press's two
// presses are 150 ms apart, a hold lasts two seconds, a swipe moves at 60 frames a second.
constexpr double kPressRest = 0.05;
constexpr double kDoublePressGap = 0.15;
constexpr double kHoldDuration = 2.0;
constexpr double kFrame = 1.0 / 60;
constexpr double kLongestGesture = 30;

using Step = DCDeviceControlService::Step;

std::shared_ptr<PWScreen> screenNamed(const std::string& name)
{
    if (name.empty() || name == "main")
        return PWScreen::mainScreen();
    if (name == "car")
        return PWScreen::_carScreen();
    return nullptr;
}

std::optional<FNPoint> pointOf(const FNValue& request, const char* x, const char* y)
{
    auto px = request[x].asReal();
    auto py = request[y].asReal();
    if (!px || !py || !std::isfinite(*px) || !std::isfinite(*py))
        return std::nullopt;
    return FNPoint{*px, *py};
}

// A button pressed and released the way the action says.
std::optional<std::vector<Step>> buttonSteps(int page, int usage, const std::string& action, const std::string& display)
{
    const auto down = [=] { KLSServerSimulation::sharedInstance()->input()->injectButtonDown(page, usage, display); };
    const auto up = [=] { KLSServerSimulation::sharedInstance()->input()->injectButtonUp(page, usage, display); };
    if (action.empty() || action == "press")
        return std::vector<Step>{{down, kPressRest}, {up, 0}};
    if (action == "double")
        return std::vector<Step>{{down, kPressRest}, {up, kDoublePressGap}, {down, kPressRest}, {up, 0}};
    if (action == "hold")
        return std::vector<Step>{{down, kHoldDuration}, {up, 0}};
    return std::nullopt;
}

} // namespace

std::shared_ptr<DCDeviceControlService> DCDeviceControlService::start()
{
    auto port = MPBootstrap::registerName(kDCDeviceControlServiceName);
    if (!port)
        return nullptr;
    auto service = std::shared_ptr<DCDeviceControlService>(new DCDeviceControlService);
    service->port_ = std::move(port);
    std::weak_ptr<DCDeviceControlService> weakService = service;
    service->source_ = MPMainRunLoopSourceForPort(service->port_, [weakService] {
        if (auto strong = weakService.lock())
            strong->serveNext();
    });
    return service;
}

DCDeviceControlService::~DCDeviceControlService()
{
    if (source_)
        source_->invalidate();
}

namespace {

struct DeviceSocket {
    std::shared_ptr<MPSocketTransport> transport;
    std::shared_ptr<DCDeviceControlService> service;
};

DeviceSocket& deviceSocket()
{
    static auto* socket = new DeviceSocket; // the process may end without destroying it
    return *socket;
}

} // namespace

void DCDeviceControlService::stopListeningOnDeviceSocket()
{
    DeviceSocket& socket = deviceSocket();
    if (socket.transport)
        socket.transport->invalidate();
    socket.transport.reset();
    socket.service.reset();
}

bool DCDeviceControlService::startListeningOnDeviceSocket()
{
    auto& [transport, service] = deviceSocket();
    if (transport)
        return true;
    transport = MPSocketTransport::listenAtDevicePath(kDCDeviceSocketPath, FNRunLoop::main());
    if (!transport)
        return false;
    transport->setTokenResolver([](const MPPeerCredentials& credentials) {
        return DCOutsideProcesses::shared().tokenForPeer(credentials);
    });
    transport->setPeerClosedHandler([](const MPPeerCredentials& credentials) {
        DCOutsideProcesses::shared().peerClosed(credentials);
    });
    service = start();
    if (!service)
        FNLogError("The device-control service %s could not be registered", kDCDeviceControlServiceName);
    return true;
}

void DCDeviceControlService::serveNext()
{
    if (busy_)
        return;
    auto message = port_->tryReceive();
    if (!message)
        return;
    if (port_->queuedCount())
        source_->signal();
    auto reply = std::move(message->replyTo);
    auto answer = std::make_shared<FNValue>(FNValue::dictionary());
    std::string refusal;
    std::optional<std::vector<Step>> steps;
    const std::optional<FNValue> request = MPPropertyListOfMessage(*message, kDCControlRequest);
    if (!request || !(*request)["command"].isString())
        refusal = "a control request is a dictionary that names a command";
    else
        steps = stepsForCommand(*request, message->sender, answer, refusal);
    if (!steps) {
        FNLog("Device control refused a request: %@", refusal);
        sendAnswer(reply, FNValue::dictionary({{"error", refusal}}));
        return;
    }
    busy_ = true;
    runSteps(std::make_shared<std::deque<Step>>(steps->begin(), steps->end()), answer, std::move(reply));
}

void DCDeviceControlService::runSteps(std::shared_ptr<std::deque<Step>> steps, std::shared_ptr<FNValue> answer,
                                      std::shared_ptr<MPSendRight> reply)
{
    while (!steps->empty()) {
        Step step = std::move(steps->front());
        steps->pop_front();
        if (step.action)
            step.action();
        std::weak_ptr<DCDeviceControlService> weakSelf = std::static_pointer_cast<DCDeviceControlService>(shared_from_this());
        if (step.work) {
            step.work([weakSelf, steps, answer, reply] {
                FNQueue::main()->async([weakSelf, steps, answer, reply] {
                    if (auto self = weakSelf.lock())
                        self->runSteps(steps, answer, reply);
                });
            });
            return;
        }
        if (step.delay > 0 && !steps->empty()) {
            FNQueue::main()->asyncAfter(step.delay, [weakSelf, steps, answer, reply] {
                if (auto self = weakSelf.lock())
                    self->runSteps(steps, answer, reply);
            });
            return;
        }
    }
    sendAnswer(reply, *answer);
    busy_ = false;
    source_->signal();
}

void DCDeviceControlService::sendAnswer(const std::shared_ptr<MPSendRight>& reply, const FNValue& answer)
{
    MPReplyWithPropertyList(reply, kDCControlReply, answer);
}

std::optional<std::vector<Step>> DCDeviceControlService::stepsForCommand(const FNValue& request,
                                                                         const std::shared_ptr<GWAuditToken>& sender,
                                                                         const std::shared_ptr<FNValue>& answer,
                                                                         std::string& refusal)
{
    DCOutsideProcesses& outside = DCOutsideProcesses::shared();
    const bool fromOutside = MPSocketTransport::isOutsidePeerToken(sender);
    const auto attached = outside.credentialsForToken(sender);
    if (!sender || !((fromOutside && sender->euid() == ::geteuid()) || (attached && attached->uid == ::geteuid()))) {
        refusal = "only the device's operator controls the device";
        return std::nullopt;
    }
    const std::string command = request["command"].stringValue();
    const std::string displayName = request["display"].stringValue("main");
    const auto screen = screenNamed(displayName);
    const std::string display = displayName == "car" ? "car" : "main";

    if (command == "tap" || command == "longpress") {
        auto at = pointOf(request, "x", "y");
        const double rest = command == "tap" ? kPressRest : request["duration"].doubleValue(1.0);
        if (!at || !screen || !(rest >= 0 && rest <= kLongestGesture)) {
            refusal = "a " + command + " needs x and y in points on a display that is connected";
            return std::nullopt;
        }
        auto fingers = std::make_shared<PWTouchInjector>(screen);
        auto finger = std::make_shared<int>(0);
        return std::vector<Step>{{[=] { *finger = fingers->touchDownAtPoint(*at); }, rest},
                                 {[=] { fingers->liftTouch(*finger); }, 0}};
    }
    if (command == "swipe") {
        auto from = pointOf(request, "x", "y");
        auto to = pointOf(request, "toX", "toY");
        const double duration = request["duration"].doubleValue(0.25);
        if (!from || !to || !screen || !(duration > 0 && duration <= kLongestGesture)) {
            refusal = "a swipe needs x, y, toX and toY in points on a display that is connected";
            return std::nullopt;
        }
        auto fingers = std::make_shared<PWTouchInjector>(screen);
        auto finger = std::make_shared<int>(0);
        std::vector<Step> steps{{[=] { *finger = fingers->touchDownAtPoint(*from); }, kFrame}};
        const int frames = std::max(1, int(std::lround(duration / kFrame)));
        for (int frame = 1; frame <= frames; ++frame) {
            const double t = double(frame) / frames;
            const FNPoint point{from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t};
            steps.push_back({[=] { fingers->moveTouchToPoint(*finger, point); }, kFrame});
        }
        steps.push_back({[=] { fingers->liftTouch(*finger); }, 0});
        return steps;
    }
    if (command == "button") {
        const std::string name = request["name"].stringValue();
        const std::string action = request["action"].stringValue("press");
        const int usage = name == "home" ? KLSUsageHomeButton
                          : name == "lock" ? KLSUsageLockButton
                          : name == "volume-up" ? KLSUsageVolumeUp
                          : name == "volume-down" ? KLSUsageVolumeDown
                                                  : 0;
        auto steps = usage ? buttonSteps(KLSUsagePageConsumer, usage, action, display) : std::nullopt;
        if (!steps)
            refusal = "a button is home, lock, volume-up or volume-down, pressed with press, double or hold";
        return steps;
    }
    if (command == "ringer") {
        auto muted = request["muted"].asBoolean();
        if (!muted) {
            refusal = "the ringer switch needs muted: true or false";
            return std::nullopt;
        }
        return std::vector<Step>{{[muted = *muted] {
            auto simulation = KLSServerSimulation::sharedInstance();
            simulation->switches()->setRingerSwitchMuted(muted);
            simulation->input()->injectKeyEvent(KLSUsagePageTelephony, KLSUsageRingerSwitch, !muted, 0, "main");
        }}};
    }
    if (command == "orientation") {
        const std::int64_t orientation = request["value"].integerValue(0);
        if (orientation < 1 || orientation > 4) {
            refusal = "an orientation is 1 (portrait), 2 (upside down), 3 or 4 (landscape)";
            return std::nullopt;
        }
        return std::vector<Step>{{[orientation] {
            KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(int(orientation));
        }}};
    }
    if (command == "battery") {
        const std::int64_t level = request["level"].integerValue(-1);
        if (level < 0 || level > 100) {
            refusal = "a battery level is 0 to 100";
            return std::nullopt;
        }
        const bool charging = request["charging"].boolValue(false);
        return std::vector<Step>{{[level, charging] {
            PMSPowerSimulation::sharedInstance()->publishPowerSourceProperties(FNValue::dictionary(
                {{"CurrentCapacity", level}, {"MaxCapacity", 100}, {"Voltage", 3700}, {"ExternalConnected", charging},
                 {"ExternalChargeCapable", true}, {"IsCharging", charging}}));
        }}};
    }
    if (command == "call") {
        const std::string from = request["from"].stringValue();
        if (from.empty() || from.size() > 64) {
            refusal = "a call needs from: the caller's number";
            return std::nullopt;
        }
        return std::vector<Step>{{[from] { TWCallCenter::sharedInstance()->receiveCall(from); }}};
    }
    if (command == "car") {
        auto plugged = request["plugged"].asBoolean();
        if (!plugged) {
            refusal = "the car needs plugged: true or false";
            return std::nullopt;
        }
        return std::vector<Step>{{[plugged = *plugged] {
            auto manager = SHDisplayManager::sharedInstance();
            std::shared_ptr<SHSDisplay> car;
            for (const auto& display : manager->connectedDisplays())
                if (display->type() == SHSDisplayTypeCar)
                    car = display;
            if (plugged && !car)
                manager->connectDisplayWithType(SHSDisplayTypeCar, FNRect::make(0, 0, 800, 480));
            else if (!plugged && car)
                manager->disconnectDisplay(car);
        }}};
    }
    if (command == "clock") {
        auto offset = request["offset"].asReal();
        if (!offset || !std::isfinite(*offset) || std::fabs(*offset) > 100 * 365 * 86400.0) {
            refusal = "the clock is set by offset: seconds from now";
            return std::nullopt;
        }
        return std::vector<Step>{{[offset = *offset] {
            FNClock& clock = FNClock::current();
            clock.setNow(FNDate{clock.now().timeIntervalSinceReferenceDate + offset});
        }}};
    }
    if (command == "wait") {
        const double seconds = request["seconds"].doubleValue(-1);
        if (!(seconds >= 0 && seconds <= kLongestGesture)) {
            refusal = "a wait is 0 to 30 seconds";
            return std::nullopt;
        }
        return std::vector<Step>{{nullptr, seconds}, {nullptr, 0}};
    }
    if (command == "screenshot") {
        FNValue::Array displays;
        for (const auto& each : PWScreen::screens()) {
            auto image = PWScreenRenderImageOfScreen(each);
            if (!image)
                continue;
            displays.push_back(FNValue::dictionary({{"display", each == PWScreen::_carScreen() ? "car" : "main"},
                                                    {"png", FNValue(image->pngData())}}));
        }
        answer->set("displays", FNValue(std::move(displays)));
        return std::vector<Step>{};
    }
    if (command == "launch" || command == "open-url") {
        auto process = outside.processForToken(sender);
        const std::string target = request[command == "launch" ? "bundleIdentifier" : "url"].stringValue();
        if (!process || target.empty()) {
            refusal = "a " + command + " needs " + (command == "launch" ? "bundleIdentifier" : "url") +
                      " from a process attached to the device";
            return std::nullopt;
        }
        auto client = std::make_shared<SHSystemServiceClient>(process);
        const bool launch = command == "launch";
        return std::vector<Step>{Step(Step::Work([client, launch, target, answer](std::function<void()> done) {
            auto finish = [client, answer, done](int result) {
                answer->set("result", result);
                done();
            };
            if (launch)
                client->openApplication(target, FNValue::dictionary(), finish);
            else
                client->openURL(target, std::nullopt, FNValue::dictionary(), finish);
        }))};
    }
    if (command == "attach") {
        if (!fromOutside) {
            refusal = "this process is attached already";
            return std::nullopt;
        }
        const std::string bundleIdentifier = request["bundleIdentifier"].stringValue();
        const MPPeerCredentials credentials{sender->pid(), sender->euid(), sender->egid()};
        if (!DCOutsideProcesses::shared().attachPeer(credentials, bundleIdentifier, &refusal))
            return std::nullopt;
        return std::vector<Step>{};
    }
    refusal = "no command " + command;
    return std::nullopt;
}
