#pragma once

#include <memory>
#include <string>
#include <utility>
#include <variant>

// The code of a bundle's executable: a shared object built for this machine, opened through the
// device and mapped into the process. A file that is no shared object, or one built for another
// machine, is refused from its header before any of its code runs. Mapped code stays for the
// process's life (objects it made may still be in use whenever its bundle is let go); a file with
// the same bytes as code already mapped is that code.
class FNSharedCode {
public:
    // The code at the device path, or why it cannot be loaded.
    static std::variant<std::shared_ptr<FNSharedCode>, std::string> loadFromPath(const std::string& devicePath);

    // The address of an exported symbol, or nullptr.
    void* symbol(const char* name) const;
    const std::string& path() const { return path_; }

    FNSharedCode(std::string path, void* handle) : path_(std::move(path)), handle_(handle) {}

private:
    std::string path_;
    void* handle_ = nullptr;
};
