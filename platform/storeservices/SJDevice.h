#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct FNError;

inline constexpr const char* SJDevicePromptIdentifierAutomaticDownloadsAvailable = "SJDevicePromptIdentifierAutomaticDownloadsAvailable";

// The store services' view of this device: the prompts the store may show the user. The
// simulated store shows none; it keeps the identifiers asked for, in order, and answers a
// handler at once with "not shown".
class SJDevice : public FNObject {
public:
    static std::shared_ptr<SJDevice> currentDevice();

    void showPromptWithIdentifierCompletionHandler(const std::string& identifier,
                                                   std::function<void(bool shown, const std::optional<FNError>& error)> handler);
    std::vector<std::string> requestedPrompts() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> requestedPrompts_;
};
