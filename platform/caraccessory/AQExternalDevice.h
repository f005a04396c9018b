#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Posted on the main queue with the device as object when its screen moves to the phone, and
// when it moves back to the car's own interface.
inline constexpr const char* AQExternalDeviceScreenBecameAvailableNotification =
    "AQExternalDeviceScreenBecameAvailableNotification";
inline constexpr const char* AQExternalDeviceScreenBecameUnavailableNotification =
    "AQExternalDeviceScreenBecameUnavailableNotification";

// The feature of a head unit that takes a back request for its own interface.
inline constexpr const char* AQExternalDeviceFeatureEnhancedRequestCarUI = "AQExternalDeviceFeatureEnhancedRequestCarUI";

// The back request handed to the car's own interface.
inline constexpr const char* AQExternalDeviceBackRequestURL = "oem:back";

// Told on the main queue what the driver asks of the phone through the car's controls.
class AQExternalDeviceDelegate {
public:
    virtual ~AQExternalDeviceDelegate() = default;
    // The driver asked for the phone's interface, for an application's URL when one is given.
    virtual void KestraUIRequestedForApplicationURL(const std::string&) {}
    // The car's voice button, with its action (press, release, ...).
    virtual void vesperRequestedWithAction(std::int64_t) {}
};

class AQExternalDevice;

// Keeps the car's screen with the phone while held; releasing it (or dropping the last
// reference) hands the screen back.
class AQScreenBorrowToken : public FNObject {
public:
    AQScreenBorrowToken(std::weak_ptr<AQExternalDevice> device, std::string client, std::string reason);
    ~AQScreenBorrowToken() override;
    void releaseToken();
    const std::string& client() const { return client_; }
    const std::string& reason() const { return reason_; }

private:
    bool released_ = false;
    const std::string client_;
    const std::string reason_;
    std::weak_ptr<AQExternalDevice> device_;
};

// The connected car, as its accessory reports it: transport, drive side, what the head unit
// shows and supports, its certificate serial; and the car's screen handed between the phone and
// the car's own interface. The simulated car is described by device.plist's "CarAccessory"
// dictionary: "TransportType" (3: wireless), "RightHandDrive", "OEMIconVisible", "Features" (a
// list of feature names), "CertificateSerialNumber", "OEMIconLabel", "OEMIcons" (a list of
// {"Prerendered", "PixelWidth", "PixelHeight", "ImageData"}). Every request is recorded. Screen changes and
// delegate calls arrive on the main queue.
// One image the car offers for its own icon on the phone's car screen.
struct AQExternalDeviceOEMIcon {
    bool isPrerendered = false;
    FNSize pixelSize{};
    FNData imageData;
};

class AQExternalDevice : public FNObject {
public:
    static constexpr std::int64_t kTransportWireless = 3;

    // A device from an accessory description; wrong-typed entries are logged and read as absent.
    static std::shared_ptr<AQExternalDevice> deviceWithDescription(const FNValue& description);
    // The car the device describes ("CarAccessory"), one per process, or nullptr without one.
    static std::shared_ptr<AQExternalDevice> connectedCarDevice();

    std::int64_t transportType() const { return transportType_; }
    bool isOEMIconVisible() const { return OEMIconVisible_; }
    bool rightHandDrive() const { return rightHandDrive_; }
    const std::vector<std::string>& supportedFeatures() const { return features_; }
    bool supportsFeature(const std::string& feature) const;
    const std::string& XfaCertificateSerialNumber() const { return certificateSerialNumber_; }
    // The name and images of the car's own icon; empty when the car gives none.
    const std::string& OEMIconLabel() const { return OEMIconLabel_; }
    const std::vector<AQExternalDeviceOEMIcon>& OEMIcons() const { return OEMIcons_; }

    // Screen ownership: the first three move the screen to the phone, the requests to the car's
    // own interface. A borrowed screen stays with the phone until its last token goes.
    void takeScreenForConnection();
    void takeScreenForClientReason(const std::string& client, const std::string& reason);
    void requestCarUI();
    void requestCarUIForURL(const std::string& url);
    [[nodiscard]] std::shared_ptr<AQScreenBorrowToken> borrowScreenForClientReason(const std::string& client,
                                                                                   const std::string& reason);
    // Whether the phone has the screen.
    bool phoneOwnsScreen() const;

    std::shared_ptr<AQExternalDeviceDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AQExternalDeviceDelegate> delegate) { delegate_ = std::move(delegate); }

    // The car's side, as a test or the scenario runner drives it: the driver presses the phone's
    // icon on the head unit, or the voice button; the head unit takes its screen back.
    void simulateDriverRequestedPhoneUIForURL(const std::string& url);
    void simulateVoiceButtonWithAction(std::int64_t action);
    void simulateHeadUnitTookScreen();

    FNCallRecorder& recorder() { return recorder_; }

    std::string description() const override;

private:
    friend class AQScreenBorrowToken;
    void tokenReleased(const AQScreenBorrowToken& token);
    std::weak_ptr<AQExternalDevice> weakSelf() { return std::static_pointer_cast<AQExternalDevice>(shared_from_this()); }
    // Main queue: posts the notification of where the screen now is when it moved.
    void setPhoneOwnsScreen(bool phone);

    std::int64_t transportType_ = 0;
    bool OEMIconVisible_ = false;
    bool rightHandDrive_ = false;
    std::vector<std::string> features_;
    std::string certificateSerialNumber_;
    std::string OEMIconLabel_;
    std::vector<AQExternalDeviceOEMIcon> OEMIcons_;
    mutable std::mutex mutex_;
    bool phoneOwnsScreen_ = false;
    unsigned borrowCount_ = 0;
    FNCallRecorder recorder_;
    std::weak_ptr<AQExternalDeviceDelegate> delegate_;
};
