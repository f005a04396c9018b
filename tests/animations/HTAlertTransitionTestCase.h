/*
 * Builds workspace requests that bring an alert up or take it away, begins an animation controller
 * on one, and keeps what the controller committed and reported. run() hooks a commit block and an
 * observer to the controller before begin(); both write into one record owned by the fixture,
 * which lastRecord() then exposes. Tests move time with step() and check the status bar through
 * the assertion and fake-bar helpers. HTExpectRefusals() stands apart and checks the text of
 * failed parameter checks from a table.
 */
#pragma once

#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"
#include "animations/HTUIAnimationController.h"
#include "core/HTUIController.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A full-screen alert with a display of the screen's size, of the kind a test asks for.
class HTTransitionTestAlert : public HTAlert {
public:
    HTTransitionTestAlert() = default;
    // makeAlert() calls this once the alert is owned by a shared_ptr; the class sets no display of
    // its own during construction.
    void giveDisplay() { setDisplay(std::make_shared<HTAlertView>(PWScreen::mainScreen()->bounds())); }
    bool hasTranslucentBackground() const override { return translucent; }
    bool isFullscreenPluginAlert() const override { return plugin; }
    bool isCurrentlyAnimatingActivation() const override { return animatingActivation; }
    std::int64_t statusBarStyle() const override { return style; }

    // The overrides above read these fields at the moment they are asked, so a test sets them
    // before building the controller, as the zoom tests do with plugin.
    bool translucent = false;
    bool plugin = false;
    bool animatingActivation = false;
    std::int64_t style = 1;
};

// A controller made from wrong inputs, and the text its parameter check must give.
struct HTRefusalRow {
    // Deferred, so that the construction happens inside the try block of HTExpectRefusals() and
    // not while the table is being built.
    std::function<void()> make;
    // Holds the failed condition alone. For "request" the comparison expects "Invalid parameter
    // not satisfying: request".
    const char* text;
};

// Each row's making raises the parameter check with its text.
template <typename Rows> void HTExpectRefusals(const Rows& rows)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            row.make();
            // Adds a non-fatal failure, so the remaining rows still run. An exception of another
            // type is not caught here and leaves the loop.
            ADD_FAILURE() << "not refused";
        } catch (const FNInternalInconsistencyException& exception) {
            EXPECT_EQ(std::string(exception.what()), std::string("Invalid parameter not satisfying: ") + row.text);
        }
    }
}

// What a controller committed and told its observers.
struct HTTransitionRecord {
    // Stays empty until a commit arrives with settings. An empty optional equals no number, so a
    // test comparing it with a duration fails when nothing was committed.
    std::optional<double> committedDuration;
    std::optional<double> committedDelay;
    std::vector<std::string> events;
};

// Keeps a reference to the record, which must therefore outlive the observer.
class HTTransitionRecordingObserver : public HTUIAnimationControllerObserver {
public:
    explicit HTTransitionRecordingObserver(HTTransitionRecord& record) : record_(record) {}
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>&) override
    {
        record_.events.push_back("didFinish");
    }
    void transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction) override
    {
        // Failure also arrives as a completion, so the transaction is asked which of the two it
        // was.
        record_.events.push_back(transaction->isFailed() ? "failed" : "completed");
    }

private:
    HTTransitionRecord& record_;
};

// The unlocked phone at rest on the home screen, with requests that bring alerts up or take them
// away, and controllers begun with their commits and reports recorded.
class HTAlertTransitionTestCase : public HTUnlockedShellTestCase {
protected:
    explicit HTAlertTransitionTestCase(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}
    static std::shared_ptr<HTTransitionTestAlert> makeAlert()
    {
        auto alert = std::make_shared<HTTransitionTestAlert>();
        alert->giveDisplay();
        return alert;
    }
    // Either alert may be null: the zoom tests pass (alert, nullptr) for one that comes and
    // (nullptr, alert) for one that goes. When deactivatingEntity is given it takes the place of
    // toDeactivate, which is then ignored.
    std::shared_ptr<HTWorkspaceTransitionRequest> alertRequest(const std::shared_ptr<HTAlert>& toActivate,
                                                               const std::shared_ptr<HTAlert>& toDeactivate,
                                                               const std::shared_ptr<HTWorkspaceAlert>& deactivatingEntity = nullptr)
    {
        auto request = workspace->createRequestWithOptions(0);
        request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& context) {
            context.setAlertToActivate(HTWorkspaceAlert::entityForAlert(toActivate));
            context.setAlertToDeactivate(deactivatingEntity ? deactivatingEntity : HTWorkspaceAlert::entityForAlert(toDeactivate));
        });
        return request;
    }
    // Begins the controller, recording into the record (kept by the fixture).
    template <typename T> std::shared_ptr<T> run(std::shared_ptr<T> controller)
    {
        auto& record = records_.emplace_back(std::make_unique<HTTransitionRecord>());
        // The raw pointer stays valid when a later run() makes the vector grow, because the vector
        // moves the unique_ptr and not the record. Capturing the reference to the vector's element
        // would dangle.
        auto* into = record.get();
        // Set before begin(), since a controller can commit while it begins; the zoom tests read
        // the committed duration as soon as run() returns. A later commit with settings overwrites
        // an earlier one.
        controller->setCommitBlock([into](bool committed, const std::shared_ptr<const GWAnimationSettings>& settings) {
            if (committed && settings) {
                into->committedDuration = settings->duration();
                into->committedDelay = settings->delay();
            }
        });
        auto observer = std::make_shared<HTTransitionRecordingObserver>(*into);
        observers_.push_back(observer);
        controller->addObserver(observer);
        controller->begin();
        return controller;
    }
    // Needs an earlier run(), as back() on an empty vector is undefined. After several runs it
    // gives the newest record.
    const HTTransitionRecord& lastRecord() const { return *records_.back(); }
    // Takes a time relative to the last step: samples at 0.7 s and 0.9 s are reached with
    // step(0.7) and then step(0.2). The run loop is drained afterwards so that work queued by the
    // new time is done before the test looks.
    void step(double seconds)
    {
        advance(seconds);
        runUntilIdle();
    }
    static bool statusBarHiddenFor(const std::string& reason)
    {
        // One and the same assertion must match on all three points. The zoom tests pass the
        // controller's className() as the reason.
        for (const auto& assertion : HTAppStatusBarSettingsAssertion::validAssertions())
            if (assertion->reason() == reason && assertion->level() == 6 && assertion->statusBarHidden())
                return true;
        return false;
    }
    // May be null, so callers check it before asking for its superview.
    static std::shared_ptr<HTFakeStatusBarView> fakeBar() { return HTUIController::sharedInstance()->_fakeHearthStatusBar(); }
    // In its window and fully showing now (it may be fading away already).
    static bool fakeBarShown() { return fakeBar() && fakeBar()->superview() && fakeBar()->presentationAlpha() > 0.99; }

    std::vector<std::unique_ptr<HTTransitionRecord>> records_;
    // Declared after records_ and so destroyed before it, which keeps the observers' references
    // valid to the end.
    std::vector<std::shared_ptr<HTTransitionRecordingObserver>> observers_;
};
