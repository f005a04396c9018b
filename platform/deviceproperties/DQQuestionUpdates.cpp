/*
 * Looks up several device answers together and tells interested code when one changes.
 * Registrations live in one table behind a mutex; DQNoteAnswerChanged picks those that list the
 * key and posts their handlers to their own queues, so handlers do not run inside the call that
 * made the change.
 */
#include "deviceproperties/DQQuestionUpdates.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

struct Registration {
    std::vector<std::string> keys;
    std::shared_ptr<FNQueue> queue;
    std::function<void(const std::string&)> handler;
};

struct Registrations {
    std::mutex mutex;
    int next = 1;
    std::map<int, Registration> byToken;
};

Registrations& registrations()
{
    // Never destroyed, so a call made while the process exits still finds the mutex and the table.
    static auto* shared = new Registrations;
    return *shared;
}

} // namespace

bool DQIsQuestionValid(std::string_view key)
{
    return !DQCopyAnswer(key).isNull();
}

FNValue DQCopyMultipleAnswers(const std::vector<std::string>& keys)
{
    FNValue answers = FNValue::dictionary();
    for (const std::string& key : keys)
        if (FNValue answer = DQCopyAnswer(key); !answer.isNull())
            answers.set(key, answer);
    return answers;
}

int DQRegisterForUpdates(const std::vector<std::string>& keys, std::shared_ptr<FNQueue> queue,
                         std::function<void(const std::string& key)> handler)
{
    if (!queue || !handler)
        return 0;
    Registrations& all = registrations();
    std::lock_guard lock(all.mutex);
    // Counting starts at 1, which leaves 0 to mean that the queue or handler was missing.
    const int token = all.next++;
    all.byToken[token] = Registration{keys, std::move(queue), std::move(handler)};
    return token;
}

void DQCancelUpdates(int token)
{
    Registrations& all = registrations();
    std::lock_guard lock(all.mutex);
    all.byToken.erase(token);
}

void DQNoteAnswerChanged(const std::string& key)
{
    // Copies are taken so that the lock is free before anything is queued. A registration
    // cancelled after this point can therefore still have its handler run once for this change.
    std::vector<Registration> told;
    {
        Registrations& all = registrations();
        std::lock_guard lock(all.mutex);
        for (const auto& [token, registration] : all.byToken)
            if (std::find(registration.keys.begin(), registration.keys.end(), key) != registration.keys.end())
                told.push_back(registration);
    }
    for (const Registration& registration : told)
        registration.queue->async([handler = registration.handler, key] { handler(key); });
}
