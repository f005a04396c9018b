#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTApplication;
class HTSheetView;
class HTWindow;
class PWView;

// Posted (object: the sheet controller) when the topmost sheet may have changed.
inline constexpr char HTTopSheetDidChangeNotification[] = "HTTopSheetDidChangeNotification";
// The system-wide notify state that tells whether a remote sheet shows.
inline constexpr char HTRemoteSheetActiveNotifyName[] = "com.varnel.hearth.remoteSheetActive";

// Shows applications' remote views as sheets: full-screen panels that slide in over everything in
// a window of their own ("Sheets") and slide out when dismissed. Keeps a stack of sheets per
// application. A sheet never shows over the lock screen: none is presented while the interface
// is locked, and the sheets showing go when it locks. Main thread only.
class HTSheetController : public FNObject {
public:
    static std::shared_ptr<HTSheetController> sharedInstance();
    ~HTSheetController() override;

    bool presentRemoteViewIdentifierAsSheetForApplicationRequireTopApplicationAnimated(const std::string& identifier,
                                                                                       const std::shared_ptr<HTApplication>& application,
                                                                                       bool requireTopApplication, bool animated);
    void dismissRemoteViewIdentifierForApplicationAnimated(const std::string& identifier, const std::shared_ptr<HTApplication>& application,
                                                           bool animated);
    void dismissSheetsForApplication(const std::shared_ptr<HTApplication>& application);
    void dismissAllSheets();

    bool isShowingSheets() const;
    bool isShowingSheetsForApplication(const std::shared_ptr<HTApplication>& application) const;
    std::shared_ptr<HTApplication> applicationForTopSheet() const;
    bool sheetWantsProgress() const;
    void sendStatusBarOrientationWillChangeToSheetsDuration(int orientation, double duration);

    void presentSheetViewAnimated(const std::shared_ptr<HTSheetView>& sheet, bool animated);
    void dismissSheetViewAnimated(const std::shared_ptr<HTSheetView>& sheet, bool animated);
    void _tearDownSheet(const std::shared_ptr<HTSheetView>& sheet);

    // The sheets window while it exists.
    const std::shared_ptr<HTWindow>& presentationWindow() const { return presentationWindow_; }

private:
    // Where a sheet waits off screen for the interface orientation.
    static FNPoint offscreenOffset(const std::shared_ptr<HTSheetView>& sheet, int orientation);
    void dismissStackNewestFirst(std::vector<std::shared_ptr<HTSheetView>>& stack);
    void sheetsChanged();
    static void setRemoteSheetActive(bool active);
    static void updateFrontmostApplicationEventPort();
    // Once a sheet has shown: the interface locking takes every sheet down.
    void observeLockIfNeeded();

    std::map<std::string, std::vector<std::shared_ptr<HTSheetView>>> appToSheetMap_;
    std::shared_ptr<HTWindow> presentationWindow_;
    std::shared_ptr<PWView> contentView_;
    std::shared_ptr<FNNotificationObservation> lockObservation_;
};
