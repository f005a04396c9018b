#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "groundwork/GWDescriptionProviding.h"
#include "toolkit/PWGestureRecognizer.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class FNNotificationObservation;
class HTStylusPriorityGestureRecognizer;
class PWTouch;
class PWView;
class SHSDisplay;

// The system gestures of one display: every owner of a system gesture (the notification and
// control centres, banners, split screen, the multitasking gestures) registers its recognizer
// under a gesture type, and the manager attaches it to the scene server's system gesture layer
// of its display only while the display's rules enable that type. It follows which of them run
// and answers whether a gesture may begin now. Main thread.
class HTSystemGestureManager : public FNObject, public PWGestureRecognizerDelegate, public GWDescriptionProviding {
public:
    using RecognizerSet = std::set<std::shared_ptr<PWGestureRecognizer>>;

    explicit HTSystemGestureManager(std::shared_ptr<SHSDisplay> display);
    ~HTSystemGestureManager() override;

    // The main display's, made on first use.
    static std::shared_ptr<HTSystemGestureManager> mainDisplayManager();

    const std::shared_ptr<SHSDisplay>& display() const { return display_; }
    void addGestureRecognizerWithType(const std::shared_ptr<PWGestureRecognizer>& recognizer, unsigned type);
    void removeGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void updateUserPreferences();
    bool isGestureWithTypeAllowed(unsigned type) const { return _isGestureWithTypeAllowed(type); }
    bool isAnyGestureRunning() const { return !recognizingGestures_.empty(); }
    bool areSystemGesturesDisabledForAccessibility() const { return systemGesturesDisabledForAccessibility_; }
    void setSystemGesturesDisabledForAccessibility(bool disabled) { systemGesturesDisabledForAccessibility_ = disabled; }
    bool isTypeEnabled(unsigned type) const { return typeToState_.contains(type); }
    // The gestures that wait while a stylus touches the display; the same set object again
    // changes nothing.
    const std::shared_ptr<const RecognizerSet>& gesturesPreventedByStylus() const { return gesturesPreventedByStylus_; }
    void setGesturesPreventedByStylus(std::shared_ptr<const RecognizerSet> recognizers);
    const std::shared_ptr<HTStylusPriorityGestureRecognizer>& stylusPriorityRecognizer() const
    {
        return stylusPriorityRecognizer_;
    }

    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
        const std::shared_ptr<PWGestureRecognizer>& recognizer, const std::shared_ptr<PWGestureRecognizer>& other) override;

    // One line with the display; the debug form adds what is registered, enabled and running.
    std::string description() const override { return succinctDescription(); }
    std::string debugDescription() const override { return descriptionWithMultilinePrefix({}); }

    // GWDescriptionProviding
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;

protected:
    // Runs the first evaluation; subclasses call it at the end of their construction.
    void _finishInitialization() { updateUserPreferences(); }
    virtual void _updateUserPreferences() {}
    virtual bool _shouldEnableSystemGestureWithType(unsigned) const { return false; }
    virtual bool _isGestureWithTypeAllowed(unsigned type) const;
    void _enableSystemGestureWithType(const std::shared_ptr<PWGestureRecognizer>& recognizer, unsigned type);
    void _disableSystemGestureWithType(const std::shared_ptr<PWGestureRecognizer>& recognizer, unsigned type);
    void _systemGestureChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer);

private:
    const std::shared_ptr<SHSDisplay> display_;
    std::map<unsigned, std::shared_ptr<PWGestureRecognizer>> typeToGesture_;
    std::set<unsigned> typeToState_;
    RecognizerSet recognizingGestures_;
    std::shared_ptr<const RecognizerSet> gesturesPreventedByStylus_;
    std::shared_ptr<HTStylusPriorityGestureRecognizer> stylusPriorityRecognizer_;
    bool systemGesturesDisabledForAccessibility_ = false;
};

// The main display's manager: the tablet's multitasking gestures, split screen's types and the
// force press follow the device and the settings; scrolling icons hold gestures back.
class HTMainDisplaySystemGestureManager : public HTSystemGestureManager {
public:
    explicit HTMainDisplaySystemGestureManager(std::shared_ptr<SHSDisplay> display);

    bool _isMultitaskingGesturesEnabled() const { return multitaskingGesturesEnabled_; }

    // GWDescriptionProviding
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;

protected:
    // HTSystemGestureManager
    void _updateUserPreferences() override;
    bool _shouldEnableSystemGestureWithType(unsigned type) const override;
    bool _isGestureWithTypeAllowed(unsigned type) const override;

private:
    bool multitaskingGesturesEnabled_ = false;
    std::shared_ptr<FNNotificationObservation> mosaicObservation_;
};

// A car display's manager: only the car banner's dismissal.
class HTAurigaSystemGestureManager : public HTSystemGestureManager {
public:
    explicit HTAurigaSystemGestureManager(std::shared_ptr<SHSDisplay> display);

protected:
    // HTSystemGestureManager
    bool _shouldEnableSystemGestureWithType(unsigned type) const override { return type == 14; }
};

// The name of a system gesture type ("Unknown" past the table) and of a recognizer state (none
// outside 0 to 5).
std::string HTStringForSystemGestureType(unsigned type);
const char* HTStringForGestureRecognizerState(long state);

// The orientation the switch-app, swipe and pinch gestures work in: latched for 3 s after it was
// last latched or extended, else the application's active orientation.
int HTSwitchAppGestureCurrentOrientation();
void HTSwitchAppGestureLatchOrientationIfUnset(int orientation);
void HTSwitchAppGestureLatchOrientation(int orientation);
void HTSwitchAppGestureExtendLatchedOrientation();
void HTSwitchAppGestureClearLatchedOrientation();
bool HTSwitchAppGestureHasLatchedOrientation();

// What the system gestures ask of any recognizer: its state's name ("unknown: %lu" past the
// table), a short "<class: pointer>" for log lines, and whether a stylus may drive it (the main
// display's gestures are for fingers only).
std::string PWGestureRecognizer_ht_stringForState(const PWGestureRecognizer& recognizer);
std::string PWGestureRecognizer_ht_briefDescription(const PWGestureRecognizer& recognizer);
void PWGestureRecognizer_ht_setStylusTouchesAllowed(PWGestureRecognizer& recognizer, bool allowed);

// Where a touch of a system gesture is, or was at the delivery before, in the view's space: its
// touches come through the display's gesture layer, not through the view.
FNPoint HTSystemGestureLocationForTouchInView(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                              const std::shared_ptr<PWTouch>& touch, const PWView* view);
FNPoint HTSystemGesturePreviousLocationForTouchInView(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                      const std::shared_ptr<PWTouch>& touch, const PWView* view);
