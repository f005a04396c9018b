#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <string>

// Toolkit action types delivered to a scene.
enum PWActionType : int {
    PWActionTypeUnknown = 0,
    PWActionTypeOpenURL = 5,
    PWActionTypeActivityContinuation = 8,
    PWActionTypeSystemNavigation = 14,
    PWActionTypeBack = 15,
    PWActionTypeDidTakeScreenshot = 16,
    PWActionTypeHandleApplicationShortcut = 20,
};

// Something a scene is asked to do when it activates, with its settings.
class PWAction : public FNObject {
public:
    explicit PWAction(FNValue settings = FNValue::dictionary()) : settings_(std::move(settings)) {}
    virtual int actionType() const { return PWActionTypeUnknown; }
    const FNValue& settings() const { return settings_; }

private:
    const FNValue settings_;
};

// A scene's back that it did not handle itself, for the system to go back.
class PWBackAction : public PWAction {
public:
    using PWAction::PWAction;
    int actionType() const override { return PWActionTypeBack; }
};

// Opens a URL in the scene's application.
class PWOpenURLAction : public PWAction {
public:
    explicit PWOpenURLAction(std::string url) : PWAction(FNValue::dictionary({{"url", url}})), url_(std::move(url)) {}
    int actionType() const override { return PWActionTypeOpenURL; }
    const std::string& url() const { return url_; }
    std::string description() const override;

private:
    const std::string url_;
};

// Carries a user activity continued from elsewhere into the application.
class PWActivityContinuationAction : public PWAction {
public:
    using PWAction::PWAction;
    int actionType() const override { return PWActionTypeActivityContinuation; }
};

// Tells an application that the user took a screenshot of its screen.
class PWDidTakeScreenshotAction : public PWAction {
public:
    using PWAction::PWAction;
    int actionType() const override { return PWActionTypeDidTakeScreenshot; }
};

// Asks the application to handle the shortcut item it was chosen from (its encoding under
// "shortcutItem").
class PWHandleApplicationShortcutAction : public PWAction {
public:
    explicit PWHandleApplicationShortcutAction(const FNValue& itemEncoding)
        : PWAction(FNValue::dictionary({{"shortcutItem", itemEncoding}}))
    {
    }
    int actionType() const override { return PWActionTypeHandleApplicationShortcut; }
    FNValue shortcutItemEncoding() const { return settings()["shortcutItem"]; }
};
