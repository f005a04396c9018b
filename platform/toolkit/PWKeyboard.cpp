#include "toolkit/PWKeyboard.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNValue.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWGeometryValue.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextEffectsWindow.h"

#include <memory>
#include <utility>

namespace {

struct PWKeyboardState {
    bool automaticAppearance = true;
    bool orderedIn = false;
    double lastDuration = 0;
    bool rotating = false;
    int orientation = 1;
    // Where the keyboard stands while ordered in.
    FNRect frame;
    std::shared_ptr<FNCancellable> slide;
    // The did-show or did-hide notice the running slide ends with.
    const char* pendingDidNotice = nullptr;
};

std::shared_ptr<PWKeyboardState> keyboardState()
{
    static FNProcessWide<PWKeyboardState> shared;
    return shared.get();
}

PWKeyboardState& keyboard() { return *keyboardState(); }

// The keyboard out of sight: nothing of it left, at the foot of the interface it stood in, so
// that what makes room for it by its height makes none.
FNRect hiddenFrame(const FNRect& shown) { return FNRect::make(shown.origin.x, shown.maxY(), shown.size.width, 0); }

void postKeyboardNotice(const char* name, double duration, bool in, const FNRect& shown)
{
    const FNRect hidden = hiddenFrame(shown);
    const FNValue info = FNValue::dictionary({{PWKeyboardAnimationDurationUserInfoKey, FNValue(duration)},
                                              {PWKeyboardFrameBeginUserInfoKey, PWValueWithRect(in ? hidden : shown)},
                                              {PWKeyboardFrameEndUserInfoKey, PWValueWithRect(in ? shown : hidden)},
                                              {PWKeyboardOriginatedFromRotationUserInfoKey, FNValue(false)}});
    FNNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, info);
}

// The private notices, for those who lay themselves out around the keyboard over the whole
// screen: the frame the keyboard ends at, in the interface's space as the public notices give it.
void postPrivateNotice(const char* name, double duration, const FNRect& end, bool fromRotation)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(
        name, nullptr,
        FNValue::dictionary({{PWKeyboardFrameEndUserInfoKey, PWValueWithRect(end)},
                             {PWKeyboardAnimationDurationUserInfoKey, FNValue(duration)},
                             {PWKeyboardOriginatedFromRotationUserInfoKey, FNValue(fromRotation)}}));
}

// Where the keyboard ends an order: its frame when in, nothing of it at the foot when out.
FNRect orderedFrame(const PWKeyboardState& state)
{
    return state.orderedIn ? state.frame : hiddenFrame(state.frame);
}

// The interface's orientation the keyboard comes up in: the application's.
int interfaceOrientation()
{
    auto application = PWApplication::sharedApplication();
    return application ? application->activeInterfaceOrientation() : 1;
}

void order(bool in, bool animated)
{
    auto& state = keyboard();
    if (state.slide)
        state.slide->cancel();
    state.slide = nullptr;
    // Only a change is announced; a slide cut short by an order the same way still ends with its
    // notice, one the other way drops it.
    const bool changes = state.orderedIn != in;
    state.orderedIn = in;
    state.lastDuration = animated ? PWKeyboardOrderAnimationDuration : 0;
    if (changes) {
        if (in) {
            state.orientation = interfaceOrientation();
            state.frame = PWKeyboardDefaultFrameForInterfaceOrientation(state.orientation);
        }
        postPrivateNotice(in ? PWKeyboardPrivateWillShowNotification : PWKeyboardPrivateWillHideNotification,
                          state.lastDuration, orderedFrame(state), false);
        postKeyboardNotice(in ? PWKeyboardWillShowNotification : PWKeyboardWillHideNotification, state.lastDuration, in, state.frame);
        state.pendingDidNotice = in ? PWKeyboardDidShowNotification : PWKeyboardDidHideNotification;
        // The keyboard is drawn in the toolkit's text-effects window.
        PWTextEffectsWindow::sharedTextEffectsWindow()->_orderKeyboard(in, state.lastDuration);
    }
    if (!animated) {
        if (const char* notice = std::exchange(state.pendingDidNotice, nullptr)) {
            postPrivateNotice(PWKeyboardPrivateDidChangeFrameNotification, 0, orderedFrame(state), false);
            postKeyboardNotice(notice, 0, in, state.frame);
        }
        return;
    }
    std::weak_ptr<PWKeyboardState> weak = keyboardState();
    state.slide = FNQueue::main()->asyncAfter(PWKeyboardOrderAnimationDuration, [weak] {
        auto ended = weak.lock();
        if (!ended)
            return;
        ended->slide = nullptr;
        if (const char* notice = std::exchange(ended->pendingDidNotice, nullptr)) {
            postPrivateNotice(PWKeyboardPrivateDidChangeFrameNotification, PWKeyboardOrderAnimationDuration,
                              orderedFrame(*ended), false);
            postKeyboardNotice(notice, PWKeyboardOrderAnimationDuration, ended->orderedIn, ended->frame);
        }
    });
}

} // namespace

bool PWKeyboardIsAutomaticAppearanceEnabled() { return keyboard().automaticAppearance; }
void PWKeyboardEnableAutomaticAppearance() { keyboard().automaticAppearance = true; }
void PWKeyboardDisableAutomaticAppearance() { keyboard().automaticAppearance = false; }
void PWKeyboardOrderInAutomatic() { order(true, true); }
void PWKeyboardOrderOutAutomatic() { order(false, true); }
void PWKeyboardOrderInAutomaticSkippingAnimation() { order(true, false); }
void PWKeyboardOrderOutAutomaticSkippingAnimation() { order(false, false); }
bool PWKeyboardIsOrderedIn() { return keyboard().orderedIn; }
bool PWKeyboardIsAnimating() { return keyboard().slide != nullptr; }
double PWKeyboardLastOrderDuration() { return keyboard().lastDuration; }
FNRect PWKeyboardFrame() { return keyboard().orderedIn ? keyboard().frame : FNRect{}; }

FNRect PWKeyboardDefaultFrameForInterfaceOrientation(int orientation)
{
    // The main screen's size turned to the orientation.
    auto screen = PWScreen::mainScreen();
    const FNSize size = screen ? screen->bounds().size : FNSize{};
    const bool landscape = orientation == 3 || orientation == 4;
    const FNSize turned = landscape == (size.width > size.height) ? size : FNSize{size.height, size.width};
    const double height = PWTextEffectsWindow::keyboardHeightForInterfaceSize(turned);
    return FNRect::make(0, turned.height - height, turned.width, height);
}

void PWKeyboardPrepareForRotationToOrientation(int orientation)
{
    auto& state = keyboard();
    if (!state.orderedIn)
        return;
    state.rotating = true;
    // Where the keyboard will stand: the foot of the interface turned to the orientation.
    FNNotificationCenter::defaultCenter()->postNotificationName(
        _PWKeyboardInternalWillRotateNotification, nullptr,
        FNValue::dictionary({{PWKeyboardFrameBeginUserInfoKey, PWValueWithRect(state.frame)},
                             {PWKeyboardFrameEndUserInfoKey, PWValueWithRect(PWKeyboardDefaultFrameForInterfaceOrientation(orientation))},
                             {PWKeyboardAnimationDurationUserInfoKey, FNValue(0.0)},
                             {PWKeyboardOriginatedFromRotationUserInfoKey, FNValue(true)}}));
}

void PWKeyboardRotateToOrientation(int orientation, double duration)
{
    auto& state = keyboard();
    if (!state.orderedIn)
        return;
    state.orientation = orientation;
    state.frame = PWKeyboardDefaultFrameForInterfaceOrientation(orientation);
    postPrivateNotice(PWKeyboardPrivateWillChangeFrameNotification, duration, state.frame, true);
    PWTextEffectsWindow::sharedTextEffectsWindow()->_rotateKeyboardToInterfaceOrientation(orientation, duration);
}

void PWKeyboardFinishRotation()
{
    auto& state = keyboard();
    const bool wasRotating = std::exchange(state.rotating, false);
    if (wasRotating && state.orderedIn)
        postPrivateNotice(PWKeyboardPrivateDidChangeFrameNotification, 0, state.frame, true);
}
bool PWKeyboardIsRotating() { return keyboard().rotating; }
int PWKeyboardInterfaceOrientation() { return keyboard().orientation; }
