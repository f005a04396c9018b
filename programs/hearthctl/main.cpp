// hearthctl: the running shell and its simulated device, from another process, over the device's
// socket. Prints answers plainly; exits 1 with the reason on a refusal, 2 on a wrong command line,
// 3 when no shell serves the device.
#include "devicecontrol/DCDeviceControl.h"
#include "foundation/FCUserNotification.h"
#include "foundation/FNPropertyListSerialization.h"
#include "ports/MPSocketClient.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The main service takes messages by number (badge, lock-state and metrics use it), while the data
// provider takes one request whose property list names the action.
constexpr char kMainService[] = "com.varnel.hearth.services";
constexpr char kDataProviderService[] = "com.varnel.hearth.PODataProvider";
constexpr std::int32_t kDataProviderRequest = 1;
// Who hearthctl speaks as to the shell's services, when the device describes it.
constexpr char kDefaultIdentity[] = "com.varnel.hearthctl";

// A raw string, printed as it stands for --help, for a missing command and after several
// command-line errors. The commands are matched by hand in run, so a new branch there needs its
// own line here.
constexpr char kUsage[] = R"(usage: hearthctl [--device DIR] [--as IDENTIFIER] [--timeout SECONDS] COMMAND [ARGUMENTS]

The device is DIR, else the demo phone the shell copied into its state folder
($XDG_STATE_HOME/hearth/demo-phone, or ~/.local/state/hearth/demo-phone).
Requests to the shell speak as IDENTIFIER: an application installed on the device or a daemon it
describes in /System/Library/Daemons (com.varnel.hearthctl by default).

The shell's services:
  open-url URL                      open a URL
  launch BUNDLE-ID                  launch an application
  badge BUNDLE-ID NUMBER|TEXT       set an application's badge ("" clears a text badge)
  alert TITLE [MESSAGE]             present an alert; prints the button the person chose
  bulletin post|update ID TITLE [MESSAGE] [--quiet]
                                    a notification of the identity's own section (--as an
                                    application: its section), by the publisher's ID
  bulletin withdraw ID              the notification taken back
  lock-state                        "locked" or "unlocked", and whether a passcode holds it
  metrics                           the home screen's metrics
  send SERVICE NUMBER [ARG...]      any message of the tables by number; each ARG is int:N,
                                    uint8:N, float:X, double:X, string:TEXT, data:FILE, plist:FILE,
                                    or plain (a whole number, a real, true/false, else text);
                                    @FILE takes the arguments from a property-list array
The simulated device:
  tap X Y [--display car]           a finger down and up, in points
  long-press X Y [SECONDS]          a finger resting (one second by default)
  swipe X Y TO-X TO-Y [SECONDS]     a finger moving (a quarter second by default)
  home|lock|volume-up|volume-down [press|double|hold]
  ringer muted|ringing              the ringer switch
  orientation 1|2|3|4               portrait, upside down, landscape left or right
  battery LEVEL [charging]          the battery's level (0-100) and the charger
  call NUMBER                       a call coming in
  car plug|unplug                   the car's display
  clock SECONDS                     the wall clock set forward (or back) by the seconds
  wait SECONDS                      an answer after that long on the shell's clock
  screenshot FILE.png               a picture of each display (another display: FILE-car.png)
)";

// What the options ahead of the command set. identityGiven records that --as was used, even with
// the default name, because attach treats a refused identity differently then. The timeout is in
// seconds and applies to each lookup and request separately, not to the whole run; slow commands
// add their own time to it.
struct Options {
    std::string device;
    std::string identity = kDefaultIdentity;
    bool identityGiven = false;
    double timeout = 10;
};

// Being noreturn, it lets callers use an optional right after testing it. std::exit does not
// unwind the stack, so locals of the callers, the Session among them, are not destroyed on this
// way out.
[[noreturn]] void fail(int status, const std::string& reason)
{
    std::fprintf(stderr, "hearthctl: %s\n", reason.c_str());
    std::exit(status);
}

std::string defaultDevice()
{
    // A variable that is set but empty counts as unset. With XDG_STATE_HOME=/s the result is
    // /s/hearth/demo-phone; without it HOME is tried, and the temporary directory is the last
    // resort.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        return (fs::path(state) / "hearth" / "demo-phone").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local/state/hearth/demo-phone").string();
    return (fs::temp_directory_path() / "hearth-state" / "demo-phone").string();
}

// Reads the whole text as one finite number, or gives nothing. "12" and "1e2" pass, while "12px"
// stops at the p and is refused.
std::optional<double> number(const std::string& text)
{
    char* end = nullptr;
    // strtod reports overflow only through errno and never clears it, so it has to be zeroed
    // first.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // Empty text needs its own test: strtod then leaves end on the terminator, just as after a
    // complete number. "inf" and "nan" parse without error, so isfinite turns them away.
    if (text.empty() || errno || *end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads a required number, ending with status 2 when it is missing or malformed; what names it in
// the message. The index counts from 0 after the command word, so in "tap 10 20" index 1 is 20.
double numberArgument(const std::vector<std::string>& arguments, std::size_t index, const char* what)
{
    if (index >= arguments.size())
        fail(2, std::string("missing ") + what);
    auto value = number(arguments[index]);
    if (!value)
        fail(2, std::string("not a number for ") + what + ": " + arguments[index]);
    return *value;
}

FNData fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ifstream::binary);
    if (!file)
        fail(2, "cannot read " + path);
    // Stream-buffer iterators take the bytes unformatted; ordinary stream extraction would skip
    // whitespace bytes.
    return FNData(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// An unreadable file and one that does not parse both end with status 2, since the path came from
// the command line.
FNValue propertyListFile(const std::string& path)
{
    const FNData bytes = fileBytes(path);
    auto value = FNPropertyListSerialization::propertyListWithData(bytes);
    if (!value)
        fail(2, path + " is no property list");
    return *value;
}

// One connection to the device's socket, used for the whole command. control speaks to the
// device's control service and service to the shell's own; both return only on an answer they
// accept and otherwise end the process, so callers need no error path for the exchange itself.
class Session {
public:
    Session(const Options& options) : options_(options)
    {
        const std::string path = options.device + "/tmp/hearth.sock";
        std::string error;
        client_ = MPSocketClient::connectToHostPath(path, &error);
        if (!client_)
            fail(3, error + " (is hearth running on " + options.device + "?)");
    }

    // A request to the device's controls; its answer, or the exit with its refusal.
    FNValue control(FNValue request, double seconds = 0)
    {
        // A zero handle means the control service has not been looked up yet; attach fills the
        // same field, so whichever runs first saves the other the lookup.
        if (!control_) {
            auto named = client_->lookUp(kDCDeviceControlServiceName, options_.timeout);
            if (named.result != kMPSuccess)
                fail(3, "the device has no control service: " + client_->lastError());
            control_ = named.handle;
        }
        int sent = 0;
        // The extra seconds cover what the command itself takes on the device: with the default
        // timeout of 10, "wait 30" allows 40 seconds for the answer.
        auto reply = client_->request(control_, MPRequestBuilder(kDCControlRequest).propertyList(request).build(), &sent,
                                      options_.timeout + seconds);
        // sent separates the two failures: a send that was refused is described by its code, while
        // a message that went out without a usable reply is explained by the client's last error.
        if (!reply)
            fail(1, sent != kMPSuccess ? describeSend(sent) : client_->lastError());
        auto answer = FNPropertyListSerialization::propertyListWithData(reply->data());
        if (!answer || !answer->isDictionary())
            fail(1, "the device's answer could not be read");
        // A refusal arrives as a readable dictionary with a string under "error", so it can be
        // tested only after the answer has been parsed.
        if ((*answer)["error"].isString())
            fail(1, (*answer)["error"].stringValue());
        return *answer;
    }

    // Speaks as the identity from now on; a device that does not describe the default identity
    // leaves hearthctl a process it does not know.
    void attach()
    {
        if (attached_)
            return;
        // Set before the attempt, so the identity is announced at most once per session whatever
        // comes of it.
        attached_ = true;
        if (!control_) {
            auto named = client_->lookUp(kDCDeviceControlServiceName, options_.timeout);
            // Here a device without a control service is no reason to stop: the command goes on
            // without an announced identity, where control would exit with status 3.
            if (named.result != kMPSuccess)
                return;
            control_ = named.handle;
        }
        // The request is sent directly rather than through control, which would end the process on
        // an "error" answer before the choice below could be made.
        auto reply = client_->request(
            control_,
            MPRequestBuilder(kDCControlRequest)
                .propertyList(FNValue::dictionary({{"command", "attach"}, {"bundleIdentifier", options_.identity}}))
                .build(),
            nullptr, options_.timeout);
        auto answer = reply ? FNPropertyListSerialization::propertyListWithData(reply->data()) : std::nullopt;
        if (answer && (*answer)["error"].isString()) {
            // A refused identity is fatal only when the person asked for it with --as; the default
            // one gives a warning on stderr and the command continues.
            if (options_.identityGiven)
                fail(1, (*answer)["error"].stringValue());
            std::fprintf(stderr, "hearthctl: speaking as a process the device does not know (%s)\n",
                         (*answer)["error"].stringValue().c_str());
        }
    }

    // A message to a shell service; the reply, or the exit with the reason it was refused.
    MPReply service(const std::string& name, const MPMessage& message, double seconds = 0)
    {
        // The identity has to be announced before the message goes out, so that the shell's
        // service hears from the right process.
        attach();
        // Handles are kept by service name, so a second message to the same service skips the
        // lookup.
        auto found = services_.find(name);
        if (found == services_.end()) {
            auto named = client_->lookUp(name, options_.timeout);
            if (named.result != kMPSuccess)
                fail(1, "no service named " + name);
            found = services_.emplace(name, named.handle).first;
        }
        int sent = 0;
        auto reply = client_->request(found->second, message, &sent, options_.timeout + seconds);
        if (!reply)
            fail(1, sent != kMPSuccess ? describeSend(sent) : client_->lastError());
        return *reply;
    }

    // Puts a failed send's code into words; codes without a sentence here are shown as their
    // number.
    static std::string describeSend(int result)
    {
        switch (result) {
        case kMPSendInvalidData: return "the shell refused the message as malformed";
        case kMPSendInvalidDestination: return "the service is gone";
        case kMPSendQueueFull: return "the service is busy: its queue is full";
        case kMPSendTooLarge: return "the message is too large";
        default: return "the send failed: " + std::to_string(result);
        }
    }

private:
    // Held by reference, so the Options must outlive the session; main's local does, as run
    // returns before it goes.
    const Options& options_;
    std::unique_ptr<MPSocketClient> client_;
    std::uint32_t control_ = 0;
    std::map<std::string, std::uint32_t> services_;
    bool attached_ = false;
};

// A reply of the main table refused unless its result is 0.
void expectSuccess(const MPReply& reply, const std::string& what)
{
    // For replies that carry a plain result code. Services that answer with a property list report
    // refusals under "error" instead and are checked where they are called.
    if (reply.result() != 0)
        fail(1, what + " was refused (result " + std::to_string(reply.result()) + ")");
}

// Adds one element of an argument file by its property-list type. The array [true, 3, 2.5, "a"]
// becomes a uint8 of 1, an int32 of 3, a float64 of 2.5 and a string. Whatever has no plain form,
// such as a nested array or a dictionary, goes in whole as a property list and is not spread out.
void addArgument(MPRequestBuilder& builder, const FNValue& value)
{
    if (value.isBoolean())
        builder.uint8(value.boolValue() ? 1 : 0);
    else if (value.isInteger())
        builder.int32(std::int32_t(value.integerValue()));
    else if (value.isReal())
        builder.float64(value.doubleValue());
    else if (value.isString())
        builder.string(value.stringValue());
    else if (value.isData())
        builder.outOfLine(*value.asData());
    else
        builder.propertyList(value);
}

// Adds one command-line argument, typed by its prefix or else by its look. Plain "3" and "3.0"
// become int32 values, "3.5" a float64, and "3000000000" a float64 too, being beyond the int32
// limit tested below. Text that reads as no number goes as a string.
void addArgument(MPRequestBuilder& builder, const std::string& text)
{
    const auto colon = text.find(':');
    const std::string kind = colon == std::string::npos ? "" : text.substr(0, colon);
    const std::string rest = colon == std::string::npos ? text : text.substr(colon + 1);
    // Base 0 lets the integer kinds take hexadecimal and octal: "int:0x10" is 16 and "int:010" is
    // 8.
    if (kind == "int")
        builder.int32(std::int32_t(std::strtol(rest.c_str(), nullptr, 0)));
    else if (kind == "uint8")
        builder.uint8(std::uint8_t(std::strtoul(rest.c_str(), nullptr, 0)));
    else if (kind == "float")
        builder.float32(float(std::strtod(rest.c_str(), nullptr)));
    else if (kind == "double")
        builder.float64(std::strtod(rest.c_str(), nullptr));
    else if (kind == "string")
        builder.string(rest);
    else if (kind == "data")
        builder.outOfLine(fileBytes(rest));
    else if (kind == "plist")
        builder.propertyList(propertyListFile(rest));
    else if (!text.empty() && text[0] == '@') {
        // One @FILE can add many arguments, each placed in the array's order by the overload for
        // values. To send text that itself begins with @, write it as string:@text.
        const FNValue list = propertyListFile(text.substr(1));
        if (!list.isArray())
            fail(2, text.substr(1) + " holds no array of arguments");
        for (const FNValue& each : *list.asArray())
            addArgument(builder, each);
    } else if (text == "true" || text == "false")
        builder.uint8(text == "true");
    else if (auto value = number(text); value && std::floor(*value) == *value && std::fabs(*value) < 2147483648.0)
        builder.int32(std::int32_t(*value));
    else if (value)
        builder.float64(*value);
    else
        builder.string(text);
}

void printReply(const MPReply& reply)
{
    std::printf("reply %d\n", reply.identifier());
    // A simple reply's outputs follow its result; a complex one's travel out of line.
    if (!reply.isComplex()) {
        std::printf("result %d\n", reply.result());
        // The bound counts whole four-byte words from byte 36 on: a reply of 44 bytes prints words
        // 0 and 1, and one of 36 bytes prints none.
        for (std::size_t index = 0; 36 + 4 * index + 4 <= reply.bytes.size(); ++index)
            std::printf("word %zu: %u (0x%08x)\n", index, reply.word(index), reply.word(index));
        if (auto text = reply.string())
            std::printf("text: %s\n", text->c_str());
    }
    // Each region is tried as a property list first; one that does not parse is shown by its size
    // alone, which keeps raw bytes off the terminal.
    for (const FNData& region : reply.outOfLine) {
        if (auto value = FNPropertyListSerialization::propertyListWithData(region))
            std::printf("%s\n", value->description().c_str());
        else
            std::printf("%zu bytes\n", region.size());
    }
}

// Writes beside the target and then renames over it, so a reader of path finds the earlier file or
// the complete new one, never half a picture.
bool writeFileAtomically(const std::string& path, const FNData& bytes)
{
    const std::string partial = path + ".partial";
    {
        std::ofstream file(partial, std::ofstream::binary | std::ofstream::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Buffered writes may fail only when flushed, so this test comes before the rename; it
        // also catches a file that could not be opened. The enclosing block closes the file before
        // it is renamed.
        if (!file.flush())
            return false;
    }
    std::error_code error;
    fs::rename(partial, path, error);
    return !error;
}

// Carries out one command and returns the exit status; most failures leave through fail instead.
// The session is connected first, so the branches below can count on a live connection. Device
// commands go through control, the shell's numbered messages through service.
int run(const Options& options, const std::string& command, const std::vector<std::string>& arguments)
{
    Session session(options);
    const auto need = [&](std::size_t count) {
        if (arguments.size() < count)
            fail(2, command + " needs " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + "\n" + kUsage);
    };
    // Splits the options from the plain arguments: "tap 10 20 --display car" leaves 10 and 20 in
    // positional and "car" in display. --quiet is dropped here, so the bulletin branch looks for
    // it in the unsplit arguments. A --display with nothing after it stays as a plain argument.
    std::string display = "main";
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--display" && i + 1 < arguments.size())
            display = arguments[++i];
        else if (arguments[i] != "--quiet")
            positional.push_back(arguments[i]);
    }

    if (command == "tap" || command == "long-press") {
        FNValue request = FNValue::dictionary({{"command", command == "tap" ? "tap" : "longpress"},
                                               {"x", numberArgument(positional, 0, "x")},
                                               {"y", numberArgument(positional, 1, "y")},
                                               {"display", display}});
        if (positional.size() > 2)
            request.set("duration", numberArgument(positional, 2, "seconds"));
        // The wait grows with the gesture: "long-press 10 20 5" allows 15 seconds with the default
        // timeout. Without a duration, one second is added.
        session.control(request, request["duration"].doubleValue(1));
    } else if (command == "swipe") {
        FNValue request = FNValue::dictionary({{"command", "swipe"},
                                               {"x", numberArgument(positional, 0, "x")},
                                               {"y", numberArgument(positional, 1, "y")},
                                               {"toX", numberArgument(positional, 2, "to-x")},
                                               {"toY", numberArgument(positional, 3, "to-y")},
                                               {"display", display}});
        if (positional.size() > 4)
            request.set("duration", numberArgument(positional, 4, "seconds"));
        session.control(request, request["duration"].doubleValue(1));
    } else if (command == "home" || command == "lock" || command == "volume-up" || command == "volume-down") {
        const std::string action = positional.empty() ? "press" : positional[0];
        // The three seconds leave room for actions that take time on the device, such as a hold.
        session.control(FNValue::dictionary({{"command", "button"}, {"name", command}, {"action", action}, {"display", display}}),
                        3);
    } else if (command == "ringer") {
        need(1);
        // The words are checked here because the request carries only a flag; a misspelled "muted"
        // would otherwise be sent as ringing.
        if (positional[0] != "muted" && positional[0] != "ringing")
            fail(2, "the ringer switch is muted or ringing");
        session.control(FNValue::dictionary({{"command", "ringer"}, {"muted", positional[0] == "muted"}}));
    } else if (command == "orientation") {
        session.control(FNValue::dictionary({{"command", "orientation"}, {"value", numberArgument(positional, 0, "orientation")}}));
    } else if (command == "battery") {
        // The charger's state is sent along with the level each time: "battery 80" sends charging
        // as false, and only the word "charging" makes it true.
        session.control(FNValue::dictionary({{"command", "battery"},
                                             {"level", numberArgument(positional, 0, "level")},
                                             {"charging", positional.size() > 1 && positional[1] == "charging"}}));
    } else if (command == "call") {
        need(1);
        session.control(FNValue::dictionary({{"command", "call"}, {"from", positional[0]}}));
    } else if (command == "car") {
        need(1);
        if (positional[0] != "plug" && positional[0] != "unplug")
            fail(2, "the car is plug or unplug");
        session.control(FNValue::dictionary({{"command", "car"}, {"plugged", positional[0] == "plug"}}));
    } else if (command == "clock") {
        session.control(FNValue::dictionary({{"command", "clock"}, {"offset", numberArgument(positional, 0, "seconds")}}));
    } else if (command == "wait") {
        const double seconds = numberArgument(positional, 0, "seconds");
        // The seconds are passed twice: in the request for the device to wait, and to control so
        // that the reply is not given up on before then.
        session.control(FNValue::dictionary({{"command", "wait"}, {"seconds", seconds}}), seconds);
    } else if (command == "screenshot") {
        need(1);
        const FNValue answer = session.control(FNValue::dictionary({{"command", "screenshot"}}));
        // The extension is taken off so that a display's name can go before it: "shot.png" and
        // "shot" both give shot.png for the main display and shot-car.png for one named "car".
        const std::string base = positional[0].ends_with(".png") ? positional[0].substr(0, positional[0].size() - 4) : positional[0];
        const FNValue& displays = answer["displays"];
        if (!displays.count())
            fail(1, "no display shows anything yet");
        for (std::size_t i = 0; i < displays.count(); ++i) {
            const std::string name = displays[i]["display"].stringValue();
            const std::string path = name == "main" ? base + ".png" : base + "-" + name + ".png";
            const FNData* png = displays[i]["png"].asData();
            // A display without picture data ends the command just as a failed write does;
            // pictures already written and printed stay.
            if (!png || !writeFileAtomically(path, *png))
                fail(1, "cannot write " + path);
            std::printf("%s\n", path.c_str());
        }
    } else if (command == "launch" || command == "open-url") {
        need(1);
        // control does not announce the identity by itself as service does, so it is done here
        // before the shell is asked to open anything.
        session.attach();
        const FNValue answer = session.control(
            FNValue::dictionary({{"command", command}, {command == "launch" ? "bundleIdentifier" : "url", positional[0]}}), 10);
        // An answer without a result reads as -1 and so counts as a refusal, not as success.
        const std::int64_t result = answer["result"].integerValue(-1);
        if (result != 0)
            fail(1, "the shell did not open " + positional[0] + " (result " + std::to_string(result) + ")");
        std::printf("opened %s\n", positional[0].c_str());
    } else if (command == "badge") {
        need(2);
        auto count = number(positional[1]);
        // A whole number and a text badge are different messages. "5" goes as an integer; "2.5",
        // "new" and the empty text, which number refuses, go as strings.
        const bool numeric = count && std::floor(*count) == *count;
        MPReply reply = session.service(kMainService, numeric ? MPRequestBuilder(2000020).string(positional[0]).int32(std::int32_t(*count)).build()
                                                              : MPRequestBuilder(2000021).string(positional[0]).string(positional[1]).build());
        expectSuccess(reply, "the badge");
    } else if (command == "bulletin") {
        need(2);
        const std::string& action = positional[0];
        // Withdrawing needs nothing beyond the action and the identifier; posting and updating
        // also need a title, and a message left out is sent as empty text.
        FNValue request = FNValue::dictionary({{"action", action}, {"identifier", positional[1]}});
        if (action == "post" || action == "update") {
            need(3);
            request.set("title", positional[2]);
            request.set("message", positional.size() > 3 ? positional[3] : "");
            request.set("interrupt", std::find(arguments.begin(), arguments.end(), "--quiet") == arguments.end());
        } else if (action != "withdraw") {
            fail(2, "a bulletin is posted, updated or withdrawn");
        }
        const MPReply reply =
            session.service(kDataProviderService, MPRequestBuilder(kDataProviderRequest).propertyList(request).build());
        auto answer = FNPropertyListSerialization::propertyListWithData(reply.data());
        if (!answer || !answer->isDictionary())
            fail(1, "the bulletin server's answer could not be read");
        if ((*answer)["error"].isString())
            fail(1, (*answer)["error"].stringValue());
    } else if (command == "lock-state") {
        MPReply reply = session.service(kMainService, MPRequestBuilder(2000034).build());
        expectSuccess(reply, "the lock state");
        // Each flag is read from the low byte of its word, so the other three bytes cannot turn an
        // answer of "unlocked" into "locked".
        std::printf("%s%s\n", reply.word(0) & 0xFF ? "locked" : "unlocked", reply.word(1) & 0xFF ? ", passcode" : "");
    } else if (command == "metrics") {
        MPReply reply = session.service(kMainService, MPRequestBuilder(2000073).build());
        expectSuccess(reply, "the metrics");
        // Indexes count four-byte words, and a double takes two: the four sizes start at words 0,
        // 2, 4 and 6, and the whole numbers follow from word 8. A field of another width would
        // shift all that come after it.
        std::printf("screen %g x %g\nicon %g x %g\nrows %d\ncolumns %d\ndock %d\nfolder pages %d\nfolder rows %d\n"
                    "folder columns %d\n",
                    reply.float64At(0), reply.float64At(2), reply.float64At(4), reply.float64At(6), std::int32_t(reply.word(8)),
                    std::int32_t(reply.word(9)), std::int32_t(reply.word(10)), std::int32_t(reply.word(11)),
                    std::int32_t(reply.word(12)), std::int32_t(reply.word(13)));
    } else if (command == "alert") {
        need(1);
        FNValue dictionary = FNValue::dictionary({{kFCUserNotificationAlertHeaderKey, positional[0]},
                                                  {kFCUserNotificationDefaultButtonTitleKey, "OK"},
                                                  {kFCUserNotificationTokenKey, std::int64_t(::getpid())}});
        if (positional.size() > 1)
            dictionary.set(kFCUserNotificationAlertMessageKey, positional[1]);
        FNData bytes;
        // This message is laid out by hand, not by the request builder: the disposition, six zero
        // words, then the binary property list directly behind them.
        for (std::uint32_t word : {std::uint32_t(kMPDispositionMakeSendOnce), 0u, 0u, 0u, 0u, 0u, 0u})
            MPAppendWord(bytes, word);
        auto payload = FNPropertyListSerialization::dataWithPropertyList(dictionary, FNPropertyListFormat::Binary);
        bytes.insert(bytes.end(), payload->begin(), payload->end());
        // The person answers when they will: the wait is the longest a command takes.
        MPReply reply = session.service(kFCUserNotificationPortName, MPMessage{std::move(bytes), {}, {}, nullptr, nullptr}, 290);
        static const char* const kButtons[] = {"default", "alternate", "other", "cancel"};
        // The mask keeps the response between 0 and 3, matching the four names above it: a low
        // part of 2 prints "other". A longer list of buttons would need a wider mask.
        const std::uint32_t response = MPReadWord(reply.bytes, 20) & 0x3;
        std::printf("%s\n", kButtons[response]);
    } else if (command == "send") {
        need(2);
        auto identifier = number(positional[1]);
        if (!identifier)
            fail(2, "not a message number: " + positional[1]);
        MPRequestBuilder builder{std::int32_t(*identifier)};
        for (std::size_t i = 2; i < positional.size(); ++i)
            addArgument(builder, positional[i]);
        const MPReply reply = session.service(positional[0], builder.build());
        printReply(reply);
        // The reply is printed before its result decides the status, so a refused message still
        // shows its contents. A complex reply has no result to test and ends with 0.
        if (!reply.isComplex() && reply.result() != 0)
            return 1;
    } else {
        fail(2, "no command " + command + "\n" + kUsage);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    int i = 1;
    // Options are read only up to the first word that does not begin with "--"; that word is the
    // command. Later ones, such as --display, are left for run to sort out.
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::printf("%s", kUsage);
            return 0;
        }
        // --help has returned by now, and the remaining options all take a value, so one check
        // serves them, though an unknown option in last place is then reported as lacking a value.
        if (i + 1 >= argc)
            fail(2, option + " needs a value\n" + kUsage);
        if (option == "--device")
            options.device = argv[++i];
        else if (option == "--as") {
            options.identity = argv[++i];
            options.identityGiven = true;
        } else if (option == "--timeout") {
            auto seconds = number(argv[++i]);
            if (!seconds || *seconds <= 0)
                fail(2, "--timeout needs a number of seconds");
            options.timeout = *seconds;
        } else
            fail(2, "no option " + option + "\n" + kUsage);
    }
    if (i >= argc) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    // An empty --device is treated like none at all and falls back to the default folder.
    if (options.device.empty())
        options.device = defaultDevice();
    const std::string command = argv[i++];
    return run(options, command, std::vector<std::string>(argv + i, argv + argc));
}
