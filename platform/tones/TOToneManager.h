#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AQItem;
class FNQueue;

// The tone library: the tone chosen for each kind of alert and the files of the tones. The
// simulated library's tones are "<identifier>.m4r" files under "/System/Library/Tones", valid
// when the identifier is known (setToneForAlertType, addTone).
class TOToneManager : public FNObject {
public:
    static std::shared_ptr<TOToneManager> sharedToneManager();

    std::string currentToneIdentifierForAlertType(int alertType) const;
    std::string filePathForToneIdentifierIsValid(const std::string& identifier, bool* valid) const;
    std::shared_ptr<AQItem> newAQItemForToneIdentifier(const std::string& identifier) const;

    void setToneForAlertType(const std::string& identifier, int alertType);
    void addTone(const std::string& identifier);

private:
    std::map<int, std::string> current_;
    std::vector<std::string> tones_;
};

// One alert played by the tone library: a tone with an optional vibration for a kind of alert
// (or for an account's own tone). The simulated library ends an alert when told (finish), and
// refuses to play while told to.
class TOAlert : public FNObject {
public:
    TOAlert(int type, std::string toneIdentifier, std::string vibrationIdentifier);
    static std::shared_ptr<TOAlert> withTypeAccountIdentifier(int type, const std::string& accountIdentifier);

    int type() const { return type_; }
    // The account's tone is "<account>.tone".
    const std::string& toneIdentifier() const { return toneIdentifier_; }
    // False when the library refuses to play it.
    bool playWithCompletionHandlerTargetQueue(std::function<void()> completion, std::shared_ptr<FNQueue> queue);
    void stop();
    bool isPlaying() const { return playing_; }
    void finish();

    static void setRefusesToPlay(bool refuses);

private:
    int type_;
    std::string toneIdentifier_;
    std::string vibrationIdentifier_;
    bool playing_ = false;
    std::function<void()> completion_;
    std::shared_ptr<FNQueue> queue_;
};

// Stops every alert the library plays, for whoever started it.
class TOAlertController : public FNObject {
public:
    static std::shared_ptr<TOAlertController> sharedAlertController();
    // Whether it stopped anything.
    bool stopAllAlerts();
};
