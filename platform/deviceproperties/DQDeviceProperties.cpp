#include "deviceproperties/DQDeviceProperties.h"

#include "deviceproperties/DQQuestionUpdates.h"

#include "foundation/FNDevice.h"
#include "foundation/FNDeviceRootGeneration.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

constexpr const char* kDevicePath = "/device.plist";

const char* typeName(const FNValue& value)
{
    switch (value.type()) {
    case FNValue::Type::Null: return "nothing";
    case FNValue::Type::Boolean: return "a boolean";
    case FNValue::Type::Integer: return "an integer";
    case FNValue::Type::Real: return "a real";
    case FNValue::Type::String: return "a string";
    case FNValue::Type::Data: return "data";
    case FNValue::Type::Date: return "a date";
    case FNValue::Type::Array: return "an array";
    case FNValue::Type::Dictionary: return "a dictionary";
    case FNValue::Type::Object: return "an object";
    }
    return "a value";
}

struct Service {
    std::mutex mutex;
    bool loaded = false;
    // The device the answers were read from: a question asked while no device was set (a
    // background queue between two shells) must not stand for the device set after it.
    std::string loadedRoot;
    // The device root's generation when loadedRoot was last compared: while it stands, the root is
    // the one compared and the path need not be fetched again for every question.
    std::uint64_t comparedRootGeneration = 0;
    FNValue description = FNValue::dictionary();
    FNValue::Dictionary answers;
    FNValue::Dictionary overrides;
    std::vector<std::string> asked;
    std::uint64_t generation = 0;
};

// The generation of the answers as loaded (0 while none are) and the device root's generation
// they were loaded or last compared for: DQAnswersGeneration is asked for every icon a layout
// places, and while both stand it needs no lock.
std::atomic<std::uint64_t> publishedAnswersGeneration{0};
std::atomic<std::uint64_t> publishedRootGeneration{0};

// Never destroyed: background queues may still ask their questions while the process exits.
Service& service()
{
    static auto* shared = new Service();
    return *shared;
}

// The answers are read from the device again on the next question.
const FNProcessStateReset kResetAnswers([] { DQReloadAnswersForTesting(); });

// The file as a dictionary, or nothing after saying why not.
std::optional<FNValue> readDescription()
{
    if (!FNFileManager::defaultManager()->fileExistsAtPath(kDevicePath)) {
        FNLogError("Device properties: no \"%@\"; no question will be answered", kDevicePath);
        return std::nullopt;
    }
    std::string error;
    std::optional<FNValue> plist =
        FNPropertyListSerialization::propertyListWithContentsOfFile(kDevicePath, nullptr, &error);
    if (!plist) {
        FNLogError("Device properties: \"%@\" could not be read (%@); no question will be answered", kDevicePath,
                   error);
        return std::nullopt;
    }
    if (!plist->isDictionary()) {
        FNLogError("Device properties: \"%@\" holds %@, not a dictionary; no question will be answered", kDevicePath,
                   typeName(*plist));
        return std::nullopt;
    }
    return *plist;
}

FNValue::Dictionary readAnswers(const FNValue& description)
{
    const FNValue& answers = description["Answers"];
    if (answers.isNull()) {
        FNLogError("Device properties: \"%@\" has no \"Answers\"; no question will be answered", kDevicePath);
        return {};
    }
    if (!answers.isDictionary()) {
        FNLogError("Device properties: \"Answers\" of \"%@\" is %@, not a dictionary; no question will be answered",
                   kDevicePath, typeName(answers));
        return {};
    }
    FNValue::Dictionary kept;
    for (const auto& [key, value] : *answers.asDictionary()) {
        if (value.isArray() || value.isDictionary() || value.isObject() || value.isNull())
            FNLogError("Device properties: the answer to \"%@\" is %@; it is left out", key, typeName(value));
        else
            kept.emplace(key, value);
    }
    return kept;
}

// Callers hold the service's lock.
void loadIfNeeded(Service& state)
{
    const std::uint64_t rootGeneration = FNDeviceRootGeneration();
    if (state.loaded && rootGeneration == state.comparedRootGeneration)
        return;
    std::string root = FNDevice::rootPath();
    state.comparedRootGeneration = rootGeneration;
    if (!state.loaded || root != state.loadedRoot) {
        state.loaded = true;
        state.loadedRoot = std::move(root);
        ++state.generation;
        std::optional<FNValue> description = readDescription();
        state.description = description.value_or(FNValue::dictionary());
        state.answers = description ? readAnswers(*description) : FNValue::Dictionary();
    }
    publishedRootGeneration.store(rootGeneration, std::memory_order_release);
    publishedAnswersGeneration.store(state.generation, std::memory_order_release);
}

FNValue answer(std::string_view key)
{
    Service& state = service();
    std::lock_guard lock(state.mutex);
    loadIfNeeded(state);
    if (std::find(state.asked.begin(), state.asked.end(), key) == state.asked.end())
        state.asked.emplace_back(key);
    if (auto found = state.overrides.find(key); found != state.overrides.end())
        return found->second;
    if (auto found = state.answers.find(key); found != state.answers.end())
        return found->second;
    return {};
}

} // namespace

bool DQGetBoolAnswer(std::string_view key)
{
    const FNValue value = answer(key);
    return value.isNumber() && value.doubleValue() != 0;
}

FNValue DQCopyAnswer(std::string_view key)
{
    return answer(key);
}

FNValue DQCopyDeviceDescription()
{
    Service& state = service();
    std::lock_guard lock(state.mutex);
    loadIfNeeded(state);
    return state.description;
}

void DQReloadAnswersForTesting()
{
    Service& state = service();
    std::lock_guard lock(state.mutex);
    publishedAnswersGeneration.store(0, std::memory_order_release);
    state.loaded = false;
    state.description = FNValue::dictionary();
    state.answers.clear();
    state.overrides.clear();
    state.asked.clear();
    ++state.generation;
}

void DQSetAnswerForTesting(const std::string& key, FNValue value)
{
    {
        Service& state = service();
        std::lock_guard lock(state.mutex);
        state.overrides[key] = std::move(value);
        ++state.generation;
        if (state.loaded)
            publishedAnswersGeneration.store(state.generation, std::memory_order_release);
    }
    DQNoteAnswerChanged(key);
}

std::uint64_t DQAnswersGeneration()
{
    if (const std::uint64_t generation = publishedAnswersGeneration.load(std::memory_order_acquire);
        generation != 0 && publishedRootGeneration.load(std::memory_order_acquire) == FNDeviceRootGeneration())
        return generation;
    Service& state = service();
    std::lock_guard lock(state.mutex);
    // A new device is seen here as by a question, so what was worked out for the old one goes.
    loadIfNeeded(state);
    return state.generation;
}

std::vector<std::string> DQAskedKeysForTesting()
{
    Service& state = service();
    std::lock_guard lock(state.mutex);
    return state.asked;
}
