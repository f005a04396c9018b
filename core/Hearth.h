#pragma once

#include "stagehand/SHSystemApp.h"

#include <memory>

// The shell's application object: one per process, its own delegate, and the hub that creates
// every subsystem's controllers in their order at launch.
class Hearth : public SHSystemApp, public PWApplicationDelegate {
public:
    // Makes the class known by name to the system-application entry.
    static void registerClass();
    // The application object, or nullptr before the entry has made it.
    static std::shared_ptr<Hearth> sharedApplicationIfExists();

    // Relaunches the shell after the preferred languages changed.
    void languageChanged();

    bool setupPreparingForLanguageReset() const { return setupPreparingForLanguageReset_; }
    void setSetupPreparingForLanguageReset(bool flag) { setupPreparingForLanguageReset_ = flag; }

    // PWApplicationDelegate
    void applicationDidFinishLaunching(const std::shared_ptr<PWApplication>& application) override;
    void applicationWillTerminate(const std::shared_ptr<PWApplication>& application) override;

private:
    bool setupPreparingForLanguageReset_ = false;
};
