/*
 * Implements a simulated media player that keeps attributes and state and records transport calls
 * instead of producing sound. Items go into a queue and the queue into a controller, each made by
 * a factory. Items and controllers share one attribute check, told apart by key prefix.
 */
#include "audio/AQController.h"

#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"

std::shared_ptr<AQItem> AQItem::aqItemWithPathError(const std::string& path, std::string* error)
{
    // Only existence is checked; the contents are not read here.
    if (path.empty() || !FNFileManager::defaultManager()->fileExistsAtPath(path)) {
        if (error)
            *error = "no file at " + path;
        return nullptr;
    }
    return std::make_shared<AQItem>(path);
}

// Each object knows only the attribute keys of its own prefix.
static bool aqSetAttributeWithPrefix(FNValue& attributes, const char* prefix, const FNValue& value, const std::string& key,
                                     std::string* error)
{
    // True only for a match at position 0. The rest of the key is not checked, and a refused key
    // leaves the attributes unchanged.
    if (key.rfind(prefix, 0) != 0) {
        if (error)
            *error = "unknown attribute";
        return false;
    }
    attributes.set(key, value);
    return true;
}

bool AQItem::setAttributeForKeyError(const FNValue& value, const std::string& key, std::string* error)
{
    return aqSetAttributeWithPrefix(attributes_, "AQItem_", value, key, error);
}

std::shared_ptr<AQQueue> AQQueue::queueWithArrayError(std::vector<std::shared_ptr<AQItem>> items, std::string*)
{
    // This factory has no failing case, so the error parameter is unnamed and left untouched.
    auto queue = std::make_shared<AQQueue>();
    queue->items_ = std::move(items);
    return queue;
}

std::shared_ptr<AQController> AQController::aqControllerWithQueueError(std::shared_ptr<AQQueue> queue, std::string*)
{
    auto controller = std::make_shared<AQController>();
    controller->queue_ = std::move(queue);
    return controller;
}

bool AQController::setAttributeForKeyError(const FNValue& value, const std::string& key, std::string* error)
{
    return aqSetAttributeWithPrefix(attributes_, "AQController_", value, key, error);
}

FNValue AQController::attributeForKey(const std::string& key) const
{
    return attributes_[key];
}

void AQController::play()
{
    playing_ = true;
    recorder_.record("play");
}

void AQController::pause()
{
    playing_ = false;
    recorder_.record("pause");
}

void AQController::simulateQueueEnded()
{
    // The empty dictionary carries no next item, which tells observers the queue is ending. The
    // controller must be owned by a shared_ptr for shared_from_this, and its playing state is not
    // changed here.
    FNNotificationCenter::defaultCenter()->postNotificationName(AQController_CurrentItemWillChangeNotification,
                                                                shared_from_this(), FNValue::dictionary());
}
