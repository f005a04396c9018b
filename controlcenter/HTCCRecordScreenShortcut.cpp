/*
 * Records the display into a movie file and passes the finished file to the photo library. A tap
 * picks an unused path, creates and starts a session, and keeps it in session_; the next tap, or
 * deactivation, takes the session out, stops it and asks for the save. The file is deleted once
 * the library reports success and stays on disk after an unclean stop or a failed save. The
 * enabled state and session_ have to agree, since taps branch on the first and _startRecording
 * guards on the second.
 */
#include "controlcenter/HTCCRecordScreenShortcut.h"

#include "controlcenter/HTControlCenterStatusUpdate.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "displayrecorder/DRVirtualDisplaySession.h"
#include "foundation/FNDate.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "iconmodel/HTIconSupport.h"
#include "photolibrary/PQPhotoLibrary.h"

namespace {
constexpr const char* kRecordScreenClassName = "HTCCRecordScreenShortcut";
}

std::string HTCCRecordScreenShortcut::classDisplayName()
{
    return "Record Screen";
}

bool HTCCRecordScreenShortcut::isSupported(int /*section*/)
{
    return !HTDefaults::localDefaults()->controlCenterDefaults()->shouldDisableScreenRecordingButton();
}

bool HTCCRecordScreenShortcut::enabledByDefault()
{
    return HTPlatformController::sharedInstance()->isInternalInstall();
}

std::string HTCCRecordScreenShortcut::recordingsDirectory()
{
    return FNPathByAppendingComponent(FNDevice::temporaryDirectory(), "com.varnel.hearth.screen-recordings");
}

HTCCRecordScreenShortcut::~HTCCRecordScreenShortcut()
{
    // Ends a running recording without offering it to the photo library; that happens in
    // _stopRecording.
    if (session_)
        session_->stop();
}

void HTCCRecordScreenShortcut::activate()
{
    const FNValue mirroring = DQCopyAnswer("display-mirroring");
    // An absent answer, or one that is not a boolean, counts as unsupported.
    const bool supported = mirroring.isBoolean() && mirroring.boolValue();
    setInoperative(!supported);
    if (!supported)
        FNLog("%s this device does not support display mirroring.", "HTCCRecordScreenShortcut::activate");
    if (!dateFormatter_) {
        dateFormatter_ = std::make_shared<FNDateFormatter>();
        dateFormatter_->setDateStyle(FNDateFormatterStyle::Short);
        dateFormatter_->setDateFormat("yyyy-MM-dd-HHmmss");
    }
    session_ = nullptr;
    HTCCButtonModule::activate();
}

void HTCCRecordScreenShortcut::deactivate()
{
    _stopRecording();
    dateFormatter_ = nullptr;
    HTCCButtonModule::deactivate();
}

bool HTCCRecordScreenShortcut::_toggleState()
{
    if (isEnabled())
        _stopRecording();
    else
        _startRecording();
    return true;
}

std::optional<std::string> HTCCRecordScreenShortcut::_newRecordingPath() const
{
    auto files = FNFileManager::defaultManager();
    // Only the shell writes here; what another process left is never taken over.
    if (!files->createDirectoryAtPath(recordingsDirectory(), true))
        return std::nullopt;
    const std::string stamp = dateFormatter_ ? dateFormatter_->stringFromDate(FNDate::now()) : "recording";
    // Tries up to 99 names: the plain stamp first, then the stamp with -2 up to -99, which
    // separates recordings begun within the same second.
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string name = attempt == 1 ? FNFormat("recording_%@.mov", stamp) : FNFormat("recording_%@-%d.mov", stamp, attempt);
        const std::string path = FNPathByAppendingComponent(recordingsDirectory(), name);
        // The link test is separate because an existence check may follow a link and report a
        // dangling one as absent.
        if (!files->fileExistsAtPath(path) && !files->isSymbolicLinkAtPath(path))
            return path;
    }
    return std::nullopt;
}

void HTCCRecordScreenShortcut::_startRecording()
{
    if (session_) {
        FNLog("%s: screen recording session already in progress", "HTCCRecordScreenShortcut::_startRecording");
        return;
    }
    const auto path = _newRecordingPath();
    if (!path) {
        FNLog("%s: no place for a new recording in %@", "HTCCRecordScreenShortcut::_startRecording", recordingsDirectory());
        return;
    }
    // Set before the session is created, so it names the latest attempt even if that attempt does
    // not start.
    lastRecordingPath_ = *path;
    FNLog("%@: Starting recording to %@", kRecordScreenClassName, *path);
    const FNValue options = FNValue::dictionary(
        {{kDRVirtualDisplaySinkTypeKey, kDRVirtualDisplaySinkTypeFileWriter}, {kDRVirtualDisplayDestinationKey, *path}});
    std::shared_ptr<DRVirtualDisplaySession> session;
    int error = DRVirtualDisplaySession::create(options, session);
    // Both are checked: a zero code with no session also falls through to the log below, which
    // then prints 0.
    if (!error && session) {
        // The callback captures nothing, so it does not need this module to be alive when it runs.
        error = session->start(options, [](int failure) {
            if (failure)
                FNLog("%s: screen recording session failed to start, err=%d\n", "HTCCRecordScreenShortcut::_startRecording", failure);
        });
        if (!error) {
            session_ = session;
            setEnabled(true);
            return;
        }
    }
    // A session that did not start is let go, so the next tap starts afresh.
    FNLog("%s: error activating display session: %d", "HTCCRecordScreenShortcut::_startRecording", error);
}

void HTCCRecordScreenShortcut::_stopRecording()
{
    // Emptying the member first makes a second call return early, so deactivating after a stopping
    // tap does not save the video twice; the local pointer keeps the session alive for
    // destination().
    auto session = std::exchange(session_, nullptr);
    if (!session)
        return;
    const int stopped = session->stop();
    setEnabled(false);
    FNLog("%@: Recording stopped.", kRecordScreenClassName);
    if (stopped) {
        // What the writer left is kept for whoever looks: it may hold part of the recording.
        FNLog("%@: The recording at %@ did not end cleanly: %d", kRecordScreenClassName, session->destination(), stopped);
        return;
    }
    const std::string path = session->destination();
    // The path is captured by value because the callback can outlast this call, and the result
    // goes to a static method on the main queue, so neither step needs the module.
    PQSaveVideoAtPathToSavedPhotosAlbum(path, [path](const std::optional<std::string>& error, const std::optional<std::string>&) {
        FNQueue::main()->async([path, error] { _videoAtPathDidFinishSavingWithError(path, error); });
    });
}

void HTCCRecordScreenShortcut::_videoAtPathDidFinishSavingWithError(const std::string& path, const std::optional<std::string>& error)
{
    if (error) {
        // Kept, so the recording is not lost.
        FNLog("%@: Error saving video to photo library: %@", kRecordScreenClassName, *error);
        return;
    }
    FNLog("%@: Saved video %@ to the photo library", kRecordScreenClassName, FNLastPathComponent(path));
    FNFileManager::defaultManager()->removeItemAtPath(path);
}

std::shared_ptr<HTControlCenterStatusUpdate> HTCCRecordScreenShortcut::statusUpdate() const
{
    auto update = HTControlCenterStatusUpdate::statusUpdateWithStringReason(
        FNFormat(HTIconLocalizedShellString(isEnabled() ? "CONTROL_CENTER_STATUS_GENERIC_ON_FORMAT" : "CONTROL_CENTER_STATUS_GENERIC_OFF_FORMAT"),
                 displayName()),
        "recordScreen");
    // The path is added while no recording runs; during one, the text just says that it is on.
    if (!isEnabled() && lastRecordingPath_)
        update->addStatusString(*lastRecordingPath_);
    return update;
}
