/*
 * Simulates tone choice and alert playback without producing sound. The tone manager holds the
 * known tones and the choice per alert type, which an alert consults when built without a tone.
 * Playing an alert registers it in a process-wide list that the alert controller later walks to
 * stop whatever still plays. An alert ends either by finish, which queues its completion, or by
 * stop, which drops it.
 */
#include "tones/TOToneManager.h"

#include "audio/AQController.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <utility>

namespace {

struct Library {
    bool refuses = false;
    // Weak, so being listed here doesn't keep an alert alive.
    std::vector<std::weak_ptr<TOAlert>> playing;
};

Library& library()
{
    static Library shared;
    return shared;
}

const FNProcessStateReset kResetLibrary([] { library() = Library(); });

} // namespace

std::shared_ptr<TOToneManager> TOToneManager::sharedToneManager()
{
    static FNProcessWide<TOToneManager> manager;
    return manager.get();
}

std::string TOToneManager::currentToneIdentifierForAlertType(int alertType) const
{
    auto found = current_.find(alertType);
    return found == current_.end() ? std::string() : found->second;
}

std::string TOToneManager::filePathForToneIdentifierIsValid(const std::string& identifier, bool* valid) const
{
    // Validity is reported only through the pointer, which may be null; the path is built for
    // unknown identifiers too, and only an empty one gives an empty path.
    if (valid)
        *valid = std::find(tones_.begin(), tones_.end(), identifier) != tones_.end();
    return identifier.empty() ? std::string() : "/System/Library/Tones/" + identifier + ".m4r";
}

std::shared_ptr<AQItem> TOToneManager::newAQItemForToneIdentifier(const std::string& identifier) const
{
    return std::make_shared<AQItem>(filePathForToneIdentifierIsValid(identifier, nullptr));
}

void TOToneManager::setToneForAlertType(const std::string& identifier, int alertType)
{
    // Adding the tone first makes a chosen tone a known one, so its path is reported as valid.
    addTone(identifier);
    current_[alertType] = identifier;
}

void TOToneManager::addTone(const std::string& identifier)
{
    if (std::find(tones_.begin(), tones_.end(), identifier) == tones_.end())
        tones_.push_back(identifier);
}

TOAlert::TOAlert(int type, std::string toneIdentifier, std::string vibrationIdentifier)
    : type_(type), toneIdentifier_(std::move(toneIdentifier)), vibrationIdentifier_(std::move(vibrationIdentifier))
{
    // Looked up once, at construction: a later change of the type's tone doesn't reach this alert.
    // With no tone chosen for the type it stays empty.
    if (toneIdentifier_.empty())
        toneIdentifier_ = TOToneManager::sharedToneManager()->currentToneIdentifierForAlertType(type);
}

std::shared_ptr<TOAlert> TOAlert::withTypeAccountIdentifier(int type, const std::string& accountIdentifier)
{
    return std::make_shared<TOAlert>(type, accountIdentifier + ".tone", std::string());
}

bool TOAlert::playWithCompletionHandlerTargetQueue(std::function<void()> completion, std::shared_ptr<FNQueue> queue)
{
    if (library().refuses)
        return false;
    playing_ = true;
    completion_ = std::move(completion);
    // Without a queue the completion goes to the main one, so finish has a queue to use.
    queue_ = queue ? std::move(queue) : FNQueue::main();
    // Needs the alert to be owned by a shared_ptr already, as withTypeAccountIdentifier makes it.
    library().playing.push_back(std::static_pointer_cast<TOAlert>(shared_from_this()));
    return true;
}

void TOAlert::stop()
{
    playing_ = false;
    completion_ = nullptr;
}

void TOAlert::finish()
{
    if (!playing_)
        return;
    playing_ = false;
    // Moved out of the member before queuing, so the alert keeps no hold on what the completion
    // captured.
    if (auto completion = std::exchange(completion_, nullptr))
        queue_->async(std::move(completion));
}

void TOAlert::setRefusesToPlay(bool refuses)
{
    library().refuses = refuses;
}

std::shared_ptr<TOAlertController> TOAlertController::sharedAlertController()
{
    static FNProcessWide<TOAlertController> controller;
    return controller.get();
}

bool TOAlertController::stopAllAlerts()
{
    bool stopped = false;
    // The list is taken out whole, leaving the library's empty; alerts that are gone or no longer
    // playing are skipped and don't count as stopped.
    for (const auto& weak : std::exchange(library().playing, {})) {
        if (auto alert = weak.lock(); alert && alert->isPlaying()) {
            alert->stop();
            stopped = true;
        }
    }
    return stopped;
}
