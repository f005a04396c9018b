/*
 * Runs a spoken conversation on screen as a chain of callbacks: the session reports a step, the
 * display updates its labels, plays a sound, and a stored step continues once the sound has
 * finished. Recognition leads to a result, spoken feedback, then the next action, until the
 * session ends or something fails and the view fades out. The session is shared with the alert
 * through the alert's object store, which also holds the wanted audio route and the state of the
 * button. Callbacks that outlive a call hold the display weakly, so they do nothing once it is
 * gone. Sounds share a single follow-up slot, postSoundBlock_, so setting a new step replaces the
 * one that was waiting.
 */
#include "assistant/HTVoiceControlAlertDisplay.h"

#include "assistant/HTVoiceControlAlert.h"
#include "applications/HTDeactivationSettings.h"
#include "core/HTDefaults.h"
#include "core/Hearth.h"
#include "device/HTBluetoothController.h"
#include "lockscreen-notifications/HTNotificationTextMeasuring.h"
#include "workspace/HTWorkspaceActivation.h"

#include "audio/AQSystemController.h"
#include "bluetooth/BTLinkManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "groundwork/GWSettingFlag.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWViewController.h"
#include "toolkit/_PWBackdropView.h"

namespace {

constexpr double kHTVoiceControlAppearDuration = 0.3;
constexpr double kHTVoiceControlFeedbackDuration = 0.25;
constexpr double kHTVoiceControlStatusDuration = 0.25;
constexpr unsigned kHTVoiceControlStatusOptions = 0x50000;
constexpr double kHTVoiceControlConfirmationDelay = 1.0;
constexpr double kHTVoiceControlDismissDelay = 0.27;
constexpr double kHTVoiceControlLevelHeight = 95;
constexpr double kHTVoiceControlSuggestionsGap = 20;
constexpr float kHTVoiceControlSilenceDB = -120;
// Size limit handed to the read of the strings file: 256 * 1024 = 262144 bytes.
constexpr std::size_t kHTVoiceControlStringsMaxBytes = 256 * 1024;
constexpr const char* kHTVoiceControlStringsTable = "Chatterbox";

// Style 2040 gets a stronger look of its own, with blur radius and blue tint set here; other
// styles, such as the -2 used while hidden, keep their stock settings.
std::shared_ptr<_PWBackdropViewSettings> HTVoiceControlBackdropSettings(long style)
{
    auto settings = _PWBackdropViewSettings::settingsForPrivateStyle(style);
    if (style == 2040) {
        settings->setBlurRadius(20);
        settings->setColorTint(GXColor{8 / 255.0, 67 / 255.0, 143 / 255.0, 1});
    }
    return settings;
}

// Counts as portrait when there is no application object to ask.
bool HTVoiceControlIsLandscape()
{
    auto application = Hearth::sharedApplicationIfExists();
    return application && PWInterfaceOrientationIsLandscape(application->activeInterfaceOrientation());
}

} // namespace

// Creation takes two steps because construct() needs shared_from_this(), which works only once a
// shared_ptr owns the object. A display made without this factory would have no views and would
// not be its session's delegate.
std::shared_ptr<HTVoiceControlAlertDisplay> HTVoiceControlAlertDisplay::make(const FNRect& frame,
                                                                             std::shared_ptr<VRRecognitionSession> session,
                                                                             bool menued)
{
    std::shared_ptr<HTVoiceControlAlertDisplay> display =
        menued ? std::make_shared<HTVoiceControlMenuedAlertDisplay>(frame, std::move(session))
               : std::make_shared<HTVoiceControlAlertDisplay>(frame, std::move(session));
    display->construct();
    return display;
}

HTVoiceControlAlertDisplay::HTVoiceControlAlertDisplay(const FNRect& frame, std::shared_ptr<VRRecognitionSession> session)
    : HTAlertView(frame), session_(std::move(session))
{
}

void HTVoiceControlAlertDisplay::construct()
{
    // The content starts transparent and the backdrop starts in its hidden style;
    // alertDisplayWillBecomeVisible() animates both to their visible state.
    const FNRect bounds = this->bounds();
    backdrop_ = std::make_shared<_PWBackdropView>(bounds, HTVoiceControlBackdropSettings(-2));
    addSubview(backdrop_);
    contentView_ = std::make_shared<PWView>(bounds);
    contentView_->setAlpha(0);
    addSubview(contentView_);

    auto titleFont = PWFont::systemFontOfSize(36);
    titleLabel_ = std::make_shared<PWLabel>(FNRect());
    titleLabel_->setFont(titleFont);
    titleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setText(_localizedStringForKey("CHATTERBOX"));
    // The label is placed by its text baseline rather than its top edge, so the frame's y is
    // worked out from the font and the line height.
    titleLabel_->setFrame(FNRect::make(0, ht_yPositionForLabelWithContainerBoundsLineHeight(*titleLabel_, bounds, titleFont->lineHeight(), titleBaseline(), titleFont),
                                       bounds.width(), titleFont->lineHeight()));
    auto statusFont = PWFont::systemFontOfSize(14);
    statusLabel_ = std::make_shared<PWLabel>(FNRect());
    statusLabel_->setFont(statusFont);
    statusLabel_->setTextColor(titleLabel_->textColor());
    statusLabel_->setTextAlignment(PWLabel::Alignment::Center);
    statusLabel_->setFrame(FNRect::make(0, ht_yPositionForLabelWithContainerBoundsLineHeight(*statusLabel_, bounds, statusFont->lineHeight(), subtitleBaseline(), statusFont),
                                        bounds.width(), statusFont->lineHeight()));
    contentView_->addSubview(titleLabel_);
    contentView_->addSubview(statusLabel_);

    // Suggestions take the height left above the level meter and a gap. With bounds 480 high they
    // get 480 - 95 - 20 = 365, and the flames view starts at 385.
    suggestionsView_ = VesperUISuggestionsView::suggestionsViewWithFrame(
        FNRect::make(0, 0, bounds.width(), bounds.height() - kHTVoiceControlLevelHeight - kHTVoiceControlSuggestionsGap));
    FN_ASSERT(suggestionsView_, "can't create Vesper UI suggestions view -- was the appropriate framework mastered onto this device?");
    auto self = std::static_pointer_cast<HTVoiceControlAlertDisplay>(shared_from_this());
    suggestionsView_->setDelegate(self);
    contentView_->addSubview(suggestionsView_);

    flamesView_ = VUICFlamesView::flamesViewWithFrameFidelity(
        FNRect::make(0, bounds.height() - kHTVoiceControlLevelHeight, bounds.width(), kHTVoiceControlLevelHeight), 0);
    FN_ASSERT(flamesView_, "can't create Vesper UI feedback view -- was the appropriate framework mastered onto this device?");
    flamesView_->setMode(1);
    flamesView_->setDelegate(self);
    flamesView_->layoutSubviews();
    flamesView_->setState(1);
    contentView_->addSubview(flamesView_);

    // Feedback stays hidden until recognition really begins; recognitionSessionDidBeginAction()
    // shows it.
    _setFeedbackVisibleAnimated(false, false);
    // Comes last because the delegate callbacks use the labels, the suggestions and the flames
    // view, which must exist by then. From here on the display, not the alert, answers the
    // session.
    session_->setDelegate(self);
}

// The delegate is cleared before the cancel, so that nothing the cancel reports reaches a display
// being destroyed: the callbacks build weak references through shared_from_this(), which no longer
// works at this point.
HTVoiceControlAlertDisplay::~HTVoiceControlAlertDisplay()
{
    keywordsObservation_ = routesObservation_ = jackObservation_ = nullptr;
    if (confirmationTimer_)
        confirmationTimer_->invalidate();
    session_->setDelegate(nullptr);
    session_->cancel();
}

// Null when the view has no alert or its alert is of another kind, so callers check the result
// before using it.
std::shared_ptr<HTVoiceControlAlert> HTVoiceControlAlertDisplay::voiceControlAlert() const
{
    return std::dynamic_pointer_cast<HTVoiceControlAlert>(alert());
}

std::weak_ptr<HTVoiceControlAlertDisplay> HTVoiceControlAlertDisplay::weakSelf()
{
    return std::static_pointer_cast<HTVoiceControlAlertDisplay>(shared_from_this());
}

// Wraps a parameterless member function for timers, queues and sound completions. The display is
// locked only for the duration of the call, so a pending step neither keeps it alive nor runs
// after its end.
std::function<void()> HTVoiceControlAlertDisplay::weakly(void (HTVoiceControlAlertDisplay::*step)())
{
    return [weak = weakSelf(), step] {
        if (auto self = weak.lock())
            ((*self).*step)();
    };
}

// Puts the dismissal off to the main queue, for failures met while the caller is still at work,
// such as a start that fails inside alertDisplayWillBecomeVisible().
void HTVoiceControlAlertDisplay::dismissOnNextTurn()
{
    FNQueue::main()->async(weakly(&HTVoiceControlAlertDisplay::dismiss));
}

// Both baselines depend on the orientation at the moment of the call. construct() reads them while
// laying out the labels, and the title and status stay 27 points apart in portrait (126 and 153)
// and 20 in landscape (90 and 110).
double HTVoiceControlAlertDisplay::titleBaseline() const { return HTVoiceControlIsLandscape() ? 90 : 126; }

double HTVoiceControlAlertDisplay::subtitleBaseline() const { return HTVoiceControlIsLandscape() ? 110 : 153; }

void HTVoiceControlAlertDisplay::alertDisplayWillBecomeVisible()
{
    // Observing comes before the start, so that a keyword change caused by starting the session is
    // not missed.
    observeSession();
    auto weak = weakSelf();
    PWView::animateWithDurationAnimationsCompletion(
        kHTVoiceControlAppearDuration,
        [this] {
            backdrop_->transitionIncrementallyToSettings(HTVoiceControlBackdropSettings(2040));
            contentView_->setAlpha(1);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->backdrop_->transitionComplete();
        });
    _startSession();
}

// The observation is tied to the current session object, so it has to be made again whenever
// session_ is replaced, as _resetSession() does.
void HTVoiceControlAlertDisplay::observeSession()
{
    keywordsObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        kVRRecognitionSessionKeywordsDidChangeNotification, session_, nullptr,
        [weak = weakSelf()](const std::shared_ptr<FNNotification>&) {
            if (auto self = weak.lock())
                self->_keywordsChanged();
        });
}

void HTVoiceControlAlertDisplay::stopObserving()
{
    keywordsObservation_ = routesObservation_ = jackObservation_ = nullptr;
}

// Distinguishes three states: a recognition already held back, a session busy with something else,
// which is left alone, and an idle one, which is begun here.
void HTVoiceControlAlertDisplay::_startSession()
{
    if (session_->hasDeferredAction() && session_->isRecognizing()) {
        // The session held its recognition back before this display was asked, so the delegate
        // step is called directly. It plays the listen sound, whose completion then continues the
        // deferred action.
        recognitionSessionWillBeginAction(*session_);
        return;
    }
    if (session_->isBusy())
        return;
    // Has to precede beginNextAction(), since it sets the input for the recognition about to
    // start. The true marks a fresh conversation; _continueWithRecognitionAction() passes false
    // for later turns.
    HTVoiceControlAlert::_setNextRecognitionAudioInputPathForSession(*session_, true);
    if (auto error = session_->beginNextAction()) {
        FNLog("Error starting recognition: %@", error->description);
        dismissOnNextTurn();
    }
}

// Returning false holds the recognition back while the listen sound plays, and
// _continueRecognitionAction() begins it afterwards. Actions that don't recognize, and calls from
// a session that has been replaced, go ahead at once.
bool HTVoiceControlAlertDisplay::recognitionSessionWillBeginAction(VRRecognitionSession& session)
{
    if (&session != session_.get() || !session_->isRecognizing())
        return true;
    // Routing is settled before the sound, so that both the sound and the listening that follows
    // use the chosen route.
    _configureRoutingIfNecessary();
    wasRecognizing_ = true;
    // The step is stored before the sound starts, because the sound's completion takes it from
    // this slot.
    postSoundBlock_ = weakly(&HTVoiceControlAlertDisplay::_continueRecognitionAction);
    if (!_attemptPlaySound(kHTVoiceControlListenSound)) {
        // No completion will come, so the step is dropped; left in place, it would run after some
        // later, unrelated sound.
        postSoundBlock_ = nullptr;
        return true;
    }
    return false;
}

// Runs after the listen sound. If the button that started voice control is still held, it only
// notes that fact, and handleHeadsetButtonUpFromActivation() calls it again on release.
void HTVoiceControlAlertDisplay::_continueRecognitionAction()
{
    auto alert = voiceControlAlert();
    if (alert && alert->objectForKey(kHTVoiceControlWaitingForButtonUpKey).boolValue()) {
        awaitingButtonRelease_ = true;
        return;
    }
    // The held-back action may have gone while the sound played, for instance through a cancel;
    // then there is nothing to continue.
    if (!session_->hasDeferredAction())
        return;
    if (auto error = session_->beginNextAction()) {
        FNLog("Error continuing action: %@", error->description);
        dismissOnNextTurn();
    }
}

// A release that wasn't performed cancels the conversation. Otherwise listening resumes if it was
// waiting for the button. The alert's waiting key must already be cleared by now, or
// _continueRecognitionAction() would go back to waiting. A release during the listen sound finds
// awaitingButtonRelease_ false and does nothing here; the sound's completion then continues by
// itself.
void HTVoiceControlAlertDisplay::handleHeadsetButtonUpFromActivation(bool performed)
{
    if (!performed)
        handleButtonUpCancel();
    else if (awaitingButtonRelease_ && session_->hasDeferredAction())
        _continueRecognitionAction();
    awaitingButtonRelease_ = false;
}

void HTVoiceControlAlertDisplay::recognitionSessionDidBeginAction(VRRecognitionSession&)
{
    if (session_->isRecognizing()) {
        _setFeedbackVisibleAnimated(true, true);
        suggestionsView_->startSuggesting();
    } else {
        // Cleared when an action other than recognition begins, so that the completion callback
        // can tell which kind of action has just ended.
        wasRecognizing_ = false;
    }
}

// Picks the next step from the error, the session's state and wasRecognizing_. A cancel ends voice
// control; another error counts as no match if it came from recognition and as a cancel otherwise.
// An unfinished session shows and speaks its result, while a finished one is dismissed, reported
// as no match or started over.
void HTVoiceControlAlertDisplay::recognitionSessionDidCompleteActionWithError(VRRecognitionSession& session,
                                                                             const std::optional<FNError>& error)
{
    _setFeedbackVisibleAnimated(false, true);
    suggestionsView_->stopSuggesting();
    if (error) {
        if (error->domain == kVRErrorDomain && error->code == kVRErrorCancelled) {
            handleButtonUpCancel();
            return;
        }
        FNLog("Error during session: %@", error->description);
        if (wasRecognizing_)
            _performNoMatchFound();
        else
            handleButtonUpCancel();
        return;
    }
    if (!session.isFinished()) {
        _configureRoutingIfNecessary();
        if (auto result = session.displayResultString())
            setTitleText(*result);
        setStatusText(session.displayStatusString());
        // After a recognition, a sound comes before the spoken feedback, and it differs when the
        // next action will listen again. After other actions the feedback is spoken straight away.
        if (wasRecognizing_) {
            postSoundBlock_ = weakly(&HTVoiceControlAlertDisplay::_speakFeedbackText);
            _playSound(session.nextActionWillRecognize() ? kHTVoiceControlListenAgainSound : kHTVoiceControlRecognizedSound);
        } else {
            _speakFeedbackText();
        }
        return;
    }
    // A finished session that is no longer valid cannot be started over, so the display goes away.
    // The exception is an alert that _openURLCore() flagged to end with the next application
    // launch: dismissing it here as well would be premature.
    if (!session_->isValid()) {
        auto alert = voiceControlAlert();
        if (!(alert && alert->boolForDeactivationSetting(HTDeactivationSettingAlertAfterNextLaunch)))
            dismiss();
        return;
    }
    _configureRoutingIfNecessary();
    // A recognition that finished a still valid session gave nothing to act on, so the user hears
    // that there was no match. Speaking that text ends in _continueWithRecognitionAction(), which
    // starts the session over.
    if (wasRecognizing_)
        _performNoMatchFound();
    else
        _continueWithRecognitionAction();
}

// Moves the conversation on after speech or a silent action. A finished but valid session is reset
// and listens anew, an action that will end the session waits for the confirmation delay, and
// another action begins immediately. An error from beginning an action dismisses the display.
void HTVoiceControlAlertDisplay::_continueWithRecognitionAction()
{
    HTVoiceControlAlert::_setNextRecognitionAudioInputPathForSession(*session_, false);
    std::optional<FNError> error;
    if (session_->isFinished()) {
        if (!session_->isValid()) {
            dismiss();
            return;
        }
        session_->reset();
        setStatusText(std::nullopt);
        setTitleText(std::nullopt);
        if ((error = session_->beginNextAction()))
            FNLog("Error resetting: %@", error->description);
    } else if (session_->nextActionWillTerminateSession()) {
        // The action that ends the session is put off by one second, which leaves its result on
        // screen for that time. An earlier timer is stopped first, so that the action is not begun
        // twice.
        if (confirmationTimer_)
            confirmationTimer_->invalidate();
        auto perform = weakly(&HTVoiceControlAlertDisplay::_performConfirmationAction);
        confirmationTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kHTVoiceControlConfirmationDelay, false,
                                                                                [perform](FNTimer&) { perform(); });
        return;
    } else if ((error = session_->beginNextAction())) {
        FNLog("Error beginning next action: %@", error->description);
    }
    if (error)
        dismiss();
}

void HTVoiceControlAlertDisplay::_performConfirmationAction()
{
    confirmationTimer_ = nullptr;
    if (auto error = session_->beginNextAction()) {
        FNLog("Error performing confirmation action: %@", error->description);
        dismiss();
    }
}

// When speech can't begin, the conversation moves on directly, taking the same step as the
// callback for finished speech; otherwise it would stall here.
void HTVoiceControlAlertDisplay::_speakFeedbackText()
{
    if (auto error = session_->beginSpeakingFeedbackString()) {
        FNLog("Error speaking text (%@)", error->description);
        _continueWithRecognitionAction();
    }
}

void HTVoiceControlAlertDisplay::_speakText(const std::string& text)
{
    if (auto error = session_->beginSpeakingString(text)) {
        FNLog("Error speaking text (%@)", error->description);
        _continueWithRecognitionAction();
    }
}

void HTVoiceControlAlertDisplay::recognitionSessionDidFinishSpeakingFeedbackStringWithError(VRRecognitionSession& session,
                                                                                          const std::optional<FNError>& error)
{
    // Speech of a session that _resetSession() has replaced must not drive the new one.
    if (&session != session_.get())
        return;
    // Failed speech is logged but doesn't end the conversation; the next action follows as usual.
    if (error)
        FNLog("Speech finished with an error: %@", error->description);
    _continueWithRecognitionAction();
}

// Goes back to the default title, plays the no-match sound and then speaks the message. The text
// is looked up when the sound has ended, and only if the display still exists.
void HTVoiceControlAlertDisplay::_performNoMatchFound()
{
    setTitleText(std::nullopt);
    setStatusText(std::nullopt);
    postSoundBlock_ = [weak = weakSelf()] {
        if (auto self = weak.lock())
            self->_speakText(self->_localizedStringForKey("NO_MATCH_FOUND"));
    };
    _playSound(kHTVoiceControlNoMatchSound);
}

// Ends voice control with a sound, a pause of 0.27 seconds and then the fade. Replacing
// postSoundBlock_ also matters when the listen sound is still playing: its completion then leads
// to the dismissal instead of to listening.
void HTVoiceControlAlertDisplay::handleButtonUpCancel()
{
    session_->cancelMaintainingKeepAlive(true);
    postSoundBlock_ = weakly(&HTVoiceControlAlertDisplay::_dismissSlightlyLater);
    _playSound(kHTVoiceControlCancelSound);
}

void HTVoiceControlAlertDisplay::_dismissSlightlyLater()
{
    auto dismissLater = weakly(&HTVoiceControlAlertDisplay::dismiss);
    FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kHTVoiceControlDismissDelay, false,
                                                        [dismissLater](FNTimer&) { dismissLater(); });
}

// True means a completion will follow and run the stored step; false means the caller must deal
// with that step itself, as _playSound() and recognitionSessionWillBeginAction() do in different
// ways.
bool HTVoiceControlAlertDisplay::_attemptPlaySound(SystemSoundID sound)
{
    if (sound == kHTVoiceControlInvalidSound)
        return false;
    auto weak = weakSelf();
    // The completion is registered before playing, so that it can't be missed, and removes itself
    // when called. Without the removal, playing the same sound again would leave several
    // completions on it.
    const int registered = SoundServicesAddSystemSoundCompletion(sound, [weak](SystemSoundID finished) {
        SoundServicesRemoveSystemSoundCompletion(finished);
        if (auto self = weak.lock())
            self->_performSoundCompletionAction();
    });
    if (registered != 0)
        return false;
    SoundServicesPlaySystemSound(sound);
    return true;
}

// The stored step runs in either case: after the sound, or at once if the sound can't be played.
// Set postSoundBlock_ before calling.
void HTVoiceControlAlertDisplay::_playSound(SystemSoundID sound)
{
    if (!_attemptPlaySound(sound))
        _performSoundCompletionAction();
}

void HTVoiceControlAlertDisplay::_performSoundCompletionAction()
{
    // The slot is emptied before the step runs, so a step runs once and may itself store a new one
    // for the next sound.
    if (auto block = std::exchange(postSoundBlock_, nullptr))
        block();
}

// Hiding also stops the suggestions, but showing doesn't start them; the caller does that, as
// recognitionSessionDidBeginAction() does.
void HTVoiceControlAlertDisplay::_setFeedbackVisibleAnimated(bool visible, bool animated)
{
    const double alpha = visible ? 1 : 0;
    auto change = [this, alpha] {
        flamesView_->setAlpha(alpha);
        suggestionsView_->setAlpha(alpha);
    };
    if (animated)
        PWView::animateWithDurationAnimations(kHTVoiceControlFeedbackDuration, change);
    else
        change();
    if (!visible)
        suggestionsView_->stopSuggesting();
}

// Without a text, the title returns to the default one.
void HTVoiceControlAlertDisplay::setTitleText(const std::optional<std::string>& text)
{
    titleLabel_->setText(text ? *text : _localizedStringForKey("CHATTERBOX"));
}

// With a text, both labels move up by 10 points and the status fades in; without one, they move
// back and it fades out.
void HTVoiceControlAlertDisplay::setStatusText(const std::optional<std::string>& text)
{
    if (text)
        statusLabel_->setText(*text);
    const auto transform = text ? FNAffineTransform::translation(0, -10) : FNAffineTransform::identity();
    const bool shown = text.has_value();
    auto weak = weakSelf();
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        kHTVoiceControlStatusDuration, 0, kHTVoiceControlStatusOptions,
        [this, transform, shown] {
            titleLabel_->setTransform(transform);
            statusLabel_->setTransform(transform);
            statusLabel_->setAlpha(shown ? 1 : 0);
        },
        [weak, shown](bool) {
            auto self = weak.lock();
            // The old text is removed only after the fade, since clearing it at the start would
            // make it vanish at once.
            if (self && !shown)
                self->statusLabel_->setText(std::nullopt);
        });
}

// Looks in the recognition model's strings first, loading them on first use, and falls back to the
// same table in the main bundle for a key that is missing or not a string.
std::string HTVoiceControlAlertDisplay::_localizedStringForKey(const std::string& key)
{
    if (!locStrings_) {
        if (auto path = VRRecognitionModelCopyResourceURL(kHTVoiceControlStringsTable, "strings")) {
            std::string reason;
            auto data = FNDataWithContentsOfFile(*path, &reason, kHTVoiceControlStringsMaxBytes);
            auto table = data ? FNPropertyListSerialization::propertyListWithData(*data, nullptr, &reason) : std::nullopt;
            if (table && table->isDictionary()) {
                locStrings_ = std::move(*table);
            } else {
                FNLogError("Voice control's strings %@ cannot be read: %@", *path, reason);
                // An empty table stands in for an unreadable file, so that later lookups neither
                // read it nor log the error again. If no path was found, locStrings_ stays unset
                // and the next lookup tries again.
                locStrings_ = FNValue::dictionary();
            }
        }
    }
    if (locStrings_ && (*locStrings_)[key].isString())
        return (*locStrings_)[key].stringValue();
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, kHTVoiceControlStringsTable);
}

// Hands out keywords as a window that moves through the list and wraps at its end. With 5 keywords
// and room for 3, the first call gives 0, 1, 2, the next 3, 4, 0, and the one after starts at 1.
// If there are fewer keywords than places, the whole list is given from its start, without
// repeats.
std::vector<std::string> HTVoiceControlAlertDisplay::nextSuggestionsForSuggestionsView(VesperUISuggestionsView&, int maxSuggestions)
{
    const int count = session_->keywordCount();
    if (count < 1)
        return {};
    int window = maxSuggestions;
    if (count < maxSuggestions) {
        startingKeywordIndex_ = 0;
        window = count;
    } else if (maxSuggestions <= 0) {
        // No room for suggestions: the position is merely brought back into range, in case the
        // list has become shorter.
        startingKeywordIndex_ %= count;
        return {};
    }
    std::vector<std::string> keywords;
    for (int i = 0; i < window; ++i)
        keywords.push_back(session_->keywordAtIndex((startingKeywordIndex_ + i) % count));
    startingKeywordIndex_ = (startingKeywordIndex_ + window) % count;
    return keywords;
}

// A level of exactly 0 is taken as no reading and, like a session that isn't actively recognizing,
// shown as silence at -120.
float HTVoiceControlAlertDisplay::audioLevelForFlamesView(VUICFlamesView&)
{
    const float level = session_->inputLevelDB();
    return session_->isActivelyRecognizing() && level != 0 ? level : kHTVoiceControlSilenceDB;
}

void HTVoiceControlAlertDisplay::_keywordsChanged()
{
    // The old position belongs to the former list, so the suggestions restart from the first new
    // keyword.
    startingKeywordIndex_ = 0;
    suggestionsView_->stopSuggesting();
    suggestionsView_->startSuggesting();
}

// Finds the pickable route the alert asks for, by UID or by name. Null means that no route was
// asked for or that the wanted one isn't available now. _pickedRouteChanged() relies on the second
// meaning to notice a route that has gone.
FNValue HTVoiceControlAlertDisplay::_desiredRouteDictionary() const
{
    auto alert = voiceControlAlert();
    if (!alert)
        return FNValue();
    const FNValue type = alert->objectForKey(kHTVoiceControlAudioRouteTypeKey);
    const FNValue uid = alert->objectForKey(kHTVoiceControlAudioRouteUIDKey);
    const FNValue headset = alert->objectForKey(kHTVoiceControlHeadsetConnectedKey);
    const bool byMenu = alert->objectForKey(kHTVoiceControlTriggeredByMenuKey).boolValue();
    const bool bluetoothRefused = HTDefaults::localDefaults()->voiceControlDefaults()->disableVoiceControlForBluetoothRequests();
    // A start by the menu button may also use a Bluetooth headset, unless the defaults refuse it
    // or the alert already names a headset state or a UID.
    const bool preferBluetooth = byMenu && !bluetoothRefused && headset.isNull() && uid.isNull();
    if (uid.isNull() && type.isNull())
        return FNValue();
    auto audio = AQSystemController::sharedInstance();
    // The jack state noted in the alert must still hold. If headphones were noted as connected and
    // have since been unplugged, the wanted route no longer applies.
    if (!headset.isNull() &&
        headset.boolValue() != audio->attributeForKey(AQSystemController_HeadphoneJackIsConnectedAttribute).boolValue())
        return FNValue();
    const FNValue routes = audio->attributeForKey(AQController_PickableRoutesAttribute);
    if (const auto* list = routes.asArray())
        for (const auto& route : *list) {
            const std::string routeUID = route[AQController_RouteDescriptionKey_RouteUID].stringValue();
            const std::string name = route[AQController_RouteDescriptionKey_AQAudioRouteName].stringValue();
            const bool wireless = route[AQController_RouteDescriptionKey_RouteType].stringValue() == AQController_PickableRouteType_Wireless;
            // The first match in the system's list wins, whichever of the three conditions it
            // meets. The UID is compared as a prefix: a wanted "abc" also accepts "abc-1".
            if ((uid.isString() && routeUID.starts_with(uid.stringValue())) || (type.isString() && name == type.stringValue()) ||
                (preferBluetooth && wireless && (name == "HeadsetBT" || name == "HeadphonesBT")))
                return route;
        }
    FNLog("could not find route '%@' with UID '%@'!", type.stringValue(), uid.stringValue());
    return FNValue();
}

void HTVoiceControlAlertDisplay::_configureRoutingIfNecessary()
{
    if (didConfigureRouting_)
        return;
    // Set before the lookup, so that a route that wasn't found is not searched for again at the
    // next step of the conversation.
    didConfigureRouting_ = true;
    const FNValue route = _desiredRouteDictionary();
    auto alert = voiceControlAlert();
    if (route.isNull() || !alert)
        return;
    const bool wireless = route[AQController_RouteDescriptionKey_RouteType].stringValue() == AQController_PickableRouteType_Wireless;
    const std::string uid = route[AQController_RouteDescriptionKey_RouteUID].stringValue();
    // Remembers the device behind a wireless route when the alert doesn't name one yet; a device
    // that itself asked for voice control is kept.
    if (wireless && alert->objectForKey(kHTVoiceControlTriggeringBluetoothDeviceKey).isNull())
        if (auto device = HTBluetoothController::sharedInstance()->deviceForAudioRoute(route))
            alert->setObjectForKey(std::static_pointer_cast<FNObject>(device), kHTVoiceControlTriggeringBluetoothDeviceKey);
    auto audio = AQSystemController::sharedInstance();
    audio->setAttributeForKey(route, AQController_PickedRouteAttribute);
    configuredRoute_ = route;
    // From here on the alert asks for this very route by its UID. The type is removed, because
    // otherwise another route with the same name would still satisfy the checks in
    // _desiredRouteDictionary() after this one had gone.
    if (!uid.empty()) {
        alert->setObjectForKey(uid, kHTVoiceControlAudioRouteUIDKey);
        alert->removeObjectForKey(kHTVoiceControlAudioRouteTypeKey);
        if (wireless)
            alert->setExpectsFaceContact(false);
    }
    auto center = FNNotificationCenter::defaultCenter();
    auto changed = [weak = weakSelf()](const std::shared_ptr<FNNotification>&) {
        if (auto self = weak.lock())
            self->_pickedRouteChanged();
    };
    jackObservation_ = nullptr;
    routesObservation_ = center->addObserverForName(AQController_PickableRoutesDidChangeNotification, nullptr, nullptr, changed);
    // The state of the jack matters only to wired headphones, so other routes watch just the list
    // of pickable routes.
    if (route[AQController_RouteDescriptionKey_AQAudioRouteName].stringValue() == "Headphone")
        jackObservation_ = center->addObserverForName(AQSystemController_HeadphoneJackIsConnectedDidChangeNotification, nullptr,
                                                      nullptr, changed);
}

// Repeats the lookup with what the alert now holds; if the route can't be found any more, voice
// control ends.
void HTVoiceControlAlertDisplay::_pickedRouteChanged()
{
    if (_desiredRouteDictionary().isNull())
        dismiss();
}

// Telephony and Vistel URLs open through _openURLCore(), which reports an error if no application
// takes them. Other URLs are passed to the application object, and no error is returned for them.
std::optional<FNError> HTVoiceControlAlertDisplay::recognitionSessionOpenURL(VRRecognitionSession&, const std::string& url)
{
    if (HTIsTelephonyURL(url) || HTIsVistelURL(url)) {
        if (auto alert = voiceControlAlert())
            alert->setFlagForDeactivationSetting(GWSettingFlagNo, HTDeactivationSettingAlertAnimateOthersResumption);
        return _openURLCore(url);
    }
    if (auto application = Hearth::sharedApplicationIfExists())
        application->applicationOpenURL(url);
    return std::nullopt;
}

std::optional<FNError> HTVoiceControlAlertDisplay::_openURLCore(const std::string& url)
{
    auto application = url.empty() ? nullptr : HTWorkspaceApplicationForURLWithActivationURL(url);
    if (!application)
        return FNError{kVRErrorDomain, kVRErrorNoURL, "no application opens " + url};
    // The flag must be in place before the activation, because
    // recognitionSessionDidCompleteActionWithError() reads it to decide whether to leave the alert
    // up.
    if (auto alert = voiceControlAlert())
        alert->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAfterNextLaunch);
    HTWorkspaceActivateApplication(application);
    return std::nullopt;
}

// Starts the conversation afresh with a new session while the display stays on screen. The routing
// already chosen is kept, since didConfigureRouting_ isn't cleared.
void HTVoiceControlAlertDisplay::_resetSession()
{
    _setFeedbackVisibleAnimated(false, true);
    suggestionsView_->stopSuggesting();
    session_->cancel();
    setTitleText(std::nullopt);
    setStatusText(std::nullopt);
    auto fresh = std::make_shared<VRRecognitionSession>();
    // Detaches the old session before it is let go, as several delegate callbacks don't check
    // which session calls them.
    session_->setDelegate(nullptr);
    keywordsObservation_ = nullptr;
    session_ = fresh;
    if (auto alert = voiceControlAlert()) {
        HTVoiceControlAlert::_configureSession(*session_, *alert);
        // The alert has to hold the new session too, or it would go on handing out the cancelled
        // one.
        alert->setObjectForKey(std::static_pointer_cast<FNObject>(session_), kHTVoiceControlSessionKey);
    }
    // Observer and delegate are attached before _startSession(), so that the new session's first
    // callbacks and keyword changes arrive here.
    observeSession();
    session_->setDelegate(std::static_pointer_cast<HTVoiceControlAlertDisplay>(shared_from_this()));
    wasRecognizing_ = false;
    _startSession();
    suggestionsView_->startSuggesting();
}

// Fades out first and leaves the actual dismissal to the end of the animation. didDismiss_ makes
// repeated calls harmless and is shared with alertWillBeDismissed(), so whichever comes first does
// the work.
void HTVoiceControlAlertDisplay::dismiss()
{
    if (std::exchange(didDismiss_, true))
        return;
    stopObserving();
    auto weak = weakSelf();
    PWView::animateWithDurationAnimationsCompletion(
        kHTVoiceControlAppearDuration,
        [this] {
            contentView_->setAlpha(0);
            backdrop_->transitionIncrementallyToSettings(HTVoiceControlBackdropSettings(-2));
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            self->backdrop_->transitionComplete();
            // The base class is named explicitly: a plain dismiss() would return at the
            // didDismiss_ check and the alert would stay up.
            self->HTAlertView::dismiss();
        });
}

// Handles a dismissal that didn't begin in dismiss(), and so without a fade. It drops the step
// waiting on a sound, the confirmation timer and the session, so that none of them carries on the
// conversation afterwards.
void HTVoiceControlAlertDisplay::alertWillBeDismissed()
{
    if (std::exchange(didDismiss_, true))
        return;
    stopObserving();
    postSoundBlock_ = nullptr;
    if (auto timer = std::exchange(confirmationTimer_, nullptr))
        timer->invalidate();
    session_->cancel();
}
