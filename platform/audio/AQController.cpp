#include "audio/AQController.h"

#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"

std::shared_ptr<AQItem> AQItem::aqItemWithPathError(const std::string& path, std::string* error)
{
    if (path.empty() || !FNFileManager::defaultManager()->fileExistsAtPath(path)) {
        if (error)
            *error = "no file at " + path;
        return nullptr;
    }
    return std::make_shared<AQItem>(path);
}

std::shared_ptr<AQQueue> AQQueue::queueWithArrayError(std::vector<std::shared_ptr<AQItem>> items, std::string*)
{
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
    if (key.rfind("AQController_", 0) != 0) {
        if (error)
            *error = "unknown attribute";
        return false;
    }
    attributes_.set(key, value);
    return true;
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
    FNNotificationCenter::defaultCenter()->postNotificationName(AQController_CurrentItemWillChangeNotification,
                                                                shared_from_this(), FNValue::dictionary());
}
