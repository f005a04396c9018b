/*
 * Builds a simulated car from a description dictionary and tracks whether the phone or the car
 * holds its screen. Requests are recorded first and then move the ownership flag through
 * setPhoneOwnsScreen, which posts a notification on the main queue when the flag really changes.
 * Borrow tokens raise a count, and while it is above zero requestCarUI and requestCarUIForURL
 * leave the screen alone. One mutex guards the flag and the count, and it must be free when
 * setPhoneOwnsScreen is called, since that locks it again.
 */
#include "caraccessory/AQExternalDevice.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>

namespace {

// A car accessory's list of texts, from its description; anything but texts is logged and left out.
std::vector<std::string> AQExternalDeviceTexts(const FNValue& list, const char* what)
{
    // Null is a normal absence and is not logged as a wrong type. A list of "A", 5, "B" gives "A"
    // and "B" and logs one error.
    std::vector<std::string> texts;
    if (!list.isNull() && !list.isArray())
        FNLogError("AQExternalDevice: the car accessory's %s is not a list", what);
    for (std::size_t index = 0; index < list.count(); ++index) {
        if (list[index].isString())
            texts.push_back(list[index].stringValue());
        else
            FNLogError("AQExternalDevice: ignoring an entry of the car accessory's %s that is not a text", what);
    }
    return texts;
}

struct AQExternalDeviceCarSlot {
    // The initializer runs when the slot is built, so the description is read once per slot, and a
    // missing or malformed one leaves a null device for callers to test.
    std::shared_ptr<AQExternalDevice> device = [] {
        const FNValue description = DQCopyDeviceDescription()["CarAccessory"];
        if (description.isNull())
            return std::shared_ptr<AQExternalDevice>();
        if (!description.isDictionary()) {
            FNLogError("AQExternalDevice: the CarAccessory of device.plist is not a dictionary");
            return std::shared_ptr<AQExternalDevice>();
        }
        return AQExternalDevice::deviceWithDescription(description);
    }();
};

} // namespace

AQScreenBorrowToken::AQScreenBorrowToken(std::weak_ptr<AQExternalDevice> device, std::string client, std::string reason)
    : client_(std::move(client)), reason_(std::move(reason)), device_(std::move(device))
{
}

AQScreenBorrowToken::~AQScreenBorrowToken()
{
    releaseToken();
}

void AQScreenBorrowToken::releaseToken()
{
    if (released_)
        return;
    // Set before the device is told, so one token lowers the borrow count at most once, even when
    // an explicit release is followed by the destructor. The weak reference lets a token outlive
    // its device, in which case there is nothing left to count down.
    released_ = true;
    if (auto device = device_.lock())
        device->tokenReleased(*this);
}

// The car's icon images; an entry that is not a dictionary with a positive pixel size is left out.
static std::vector<AQExternalDeviceOEMIcon> AQExternalDeviceOEMIcons(const FNValue& list)
{
    std::vector<AQExternalDeviceOEMIcon> icons;
    if (list.isNull())
        return icons;
    const FNValue::Array* entries = list.asArray();
    if (!entries) {
        FNLogError("AQExternalDevice: the car accessory's OEMIcons is not a list");
        return icons;
    }
    for (const FNValue& entry : *entries) {
        const auto width = entry["PixelWidth"].asInteger();
        const auto height = entry["PixelHeight"].asInteger();
        // A width of 0 or a missing height drops the entry, so users of the icons can rely on both
        // sizes being positive.
        if (!entry.isDictionary() || !width || !height || *width <= 0 || *height <= 0) {
            FNLogError("AQExternalDevice: an entry of the car accessory's OEMIcons has no pixel size; left out");
            continue;
        }
        AQExternalDeviceOEMIcon icon;
        icon.isPrerendered = entry["Prerendered"].asBoolean().value_or(false);
        icon.pixelSize = FNSize{double(*width), double(*height)};
        if (const FNData* data = entry["ImageData"].asData())
            icon.imageData = *data;
        icons.push_back(std::move(icon));
    }
    return icons;
}

std::shared_ptr<AQExternalDevice> AQExternalDevice::deviceWithDescription(const FNValue& description)
{
    auto device = std::make_shared<AQExternalDevice>();
    const auto flag = [&description](const char* key) {
        const FNValue& value = description[key];
        if (!value.isNull() && !value.isBoolean())
            FNLogError("AQExternalDevice: the car accessory's %s is not a boolean", key);
        return value.asBoolean().value_or(false);
    };
    const FNValue& transport = description["TransportType"];
    if (!transport.isNull() && !transport.isInteger())
        FNLogError("AQExternalDevice: the car accessory's TransportType is not an integer");
    device->transportType_ = transport.asInteger().value_or(0);
    device->rightHandDrive_ = flag("RightHandDrive");
    device->OEMIconVisible_ = flag("OEMIconVisible");
    device->features_ = AQExternalDeviceTexts(description["Features"], "Features");
    device->certificateSerialNumber_ = description["CertificateSerialNumber"].stringValue();
    device->OEMIconLabel_ = description["OEMIconLabel"].stringValue();
    device->OEMIcons_ = AQExternalDeviceOEMIcons(description["OEMIcons"]);
    return device;
}

std::shared_ptr<AQExternalDevice> AQExternalDevice::connectedCarDevice()
{
    static FNProcessWide<AQExternalDeviceCarSlot> slot;
    return slot.get()->device;
}

bool AQExternalDevice::supportsFeature(const std::string& feature) const
{
    return std::find(features_.begin(), features_.end(), feature) != features_.end();
}

void AQExternalDevice::takeScreenForConnection()
{
    recorder_.record("takeScreenForConnection");
    setPhoneOwnsScreen(true);
}

void AQExternalDevice::takeScreenForClientReason(const std::string& client, const std::string& reason)
{
    recorder_.record("takeScreenForClientReason", {FNValue(client), FNValue(reason)});
    // Unlike borrowing, this raises no count, so with no token out the next requestCarUI can give
    // the screen back to the car.
    setPhoneOwnsScreen(true);
}

void AQExternalDevice::requestCarUI()
{
    recorder_.record("requestCarUI");
    // The count is read under the lock, which is then let go because setPhoneOwnsScreen takes the
    // same non-recursive mutex. With two tokens out and one released the count is 1, so the
    // request is recorded but moves nothing.
    std::unique_lock lock(mutex_);
    const bool borrowed = borrowCount_ > 0;
    lock.unlock();
    // A borrowed screen stays with the phone; the car's interface comes once the tokens go.
    if (!borrowed)
        setPhoneOwnsScreen(false);
}

void AQExternalDevice::requestCarUIForURL(const std::string& url)
{
    recorder_.record("requestCarUIForURL", {FNValue(url)});
    std::unique_lock lock(mutex_);
    const bool borrowed = borrowCount_ > 0;
    lock.unlock();
    if (!borrowed)
        setPhoneOwnsScreen(false);
}

std::shared_ptr<AQScreenBorrowToken> AQExternalDevice::borrowScreenForClientReason(const std::string& client,
                                                                                   const std::string& reason)
{
    recorder_.record("borrowScreenForClientReason", {FNValue(client), FNValue(reason)});
    {
        std::lock_guard lock(mutex_);
        // Counted before the screen moves, so a requestCarUI that starts in between on another
        // thread already sees the loan and leaves the screen alone.
        ++borrowCount_;
    }
    setPhoneOwnsScreen(true);
    return std::make_shared<AQScreenBorrowToken>(weakSelf(), client, reason);
}

void AQExternalDevice::tokenReleased(const AQScreenBorrowToken& token)
{
    recorder_.record("releaseBorrowedScreen", {FNValue(token.client()), FNValue(token.reason())});
    std::lock_guard lock(mutex_);
    // The count is unsigned, so going below 0 would wrap to a huge value and block the car's
    // requests from then on.
    if (borrowCount_ > 0)
        --borrowCount_;
}

bool AQExternalDevice::phoneOwnsScreen() const
{
    std::lock_guard lock(mutex_);
    return phoneOwnsScreen_;
}

void AQExternalDevice::setPhoneOwnsScreen(bool phone)
{
    {
        std::lock_guard lock(mutex_);
        // The flag starts false, so a requestCarUI before the phone ever had the screen posts
        // nothing.
        if (phoneOwnsScreen_ == phone)
            return;
        phoneOwnsScreen_ = phone;
    }
    // The block holds the value of this move rather than rereading the flag, so taking the screen
    // and giving it back before the main queue runs posts both notifications. The weak reference
    // keeps a waiting block from prolonging the device's life.
    std::weak_ptr<AQExternalDevice> weakDevice = weakSelf();
    FNQueue::main()->async([weakDevice, phone] {
        if (auto device = weakDevice.lock())
            FNNotificationCenter::defaultCenter()->postNotificationName(
                phone ? AQExternalDeviceScreenBecameAvailableNotification : AQExternalDeviceScreenBecameUnavailableNotification,
                device);
    });
}

void AQExternalDevice::simulateDriverRequestedPhoneUIForURL(const std::string& url)
{
    // The delegate is picked now and checked again on the main queue, so one replaced meanwhile
    // still gets this call, and one destroyed meanwhile is skipped.
    std::weak_ptr<AQExternalDeviceDelegate> weakDelegate = delegate_;
    FNQueue::main()->async([weakDelegate, url] {
        if (auto delegate = weakDelegate.lock())
            delegate->KestraUIRequestedForApplicationURL(url);
    });
}

void AQExternalDevice::simulateVoiceButtonWithAction(std::int64_t action)
{
    std::weak_ptr<AQExternalDeviceDelegate> weakDelegate = delegate_;
    FNQueue::main()->async([weakDelegate, action] {
        if (auto delegate = weakDelegate.lock())
            delegate->vesperRequestedWithAction(action);
    });
}

void AQExternalDevice::simulateHeadUnitTookScreen()
{
    // Goes around the borrow count and the recorder: the car gets the screen even while tokens are
    // out, and the count stays for them to release.
    setPhoneOwnsScreen(false);
}

std::string AQExternalDevice::description() const
{
    return FNFormat("<AQExternalDevice: %p; transport = %lld; rightHandDrive = %d; serial = %@>",
                    static_cast<const void*>(this), static_cast<long long>(transportType_), rightHandDrive_ ? 1 : 0,
                    certificateSerialNumber_);
}
