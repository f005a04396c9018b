#pragma once

#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FNQueue;

// Questions of the device-property service whose answers may change while the shell runs.

// Whether the key names a question the device answers (an answer of any value, false included).
bool DQIsQuestionValid(std::string_view key);
// The answers of the keys at once: a dictionary of those answered.
FNValue DQCopyMultipleAnswers(const std::vector<std::string>& keys);
// The handler runs on the queue with the key after each change of one of the keys' answers; the
// token ends the registration (0 is never one).
int DQRegisterForUpdates(const std::vector<std::string>& keys, std::shared_ptr<FNQueue> queue,
                         std::function<void(const std::string& key)> handler);
void DQCancelUpdates(int token);
// Grows whenever an answer may have changed (answers read again, for a new device or after a
// reload, or set for testing), so a caller may keep what it worked out from answers until then.
std::uint64_t DQAnswersGeneration();
// The service's side: tells the registrations of the key that its answer changed.
void DQNoteAnswerChanged(const std::string& key);
