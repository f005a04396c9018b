#include "foundation/FNDevice.h"

#include <mutex>
#include <vector>

namespace {

std::mutex& rootMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& rootStorage()
{
    static std::string root;
    return root;
}

} // namespace

std::optional<std::string> FNNormalizedAbsolutePath(std::string_view path)
{
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string_view> parts;
    std::size_t position = 0;
    while (position < path.size()) {
        while (position < path.size() && path[position] == '/')
            ++position;
        std::size_t end = path.find('/', position);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(position, end - position);
        position = end;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string normalized;
    for (std::string_view part : parts) {
        normalized += '/';
        normalized += part;
    }
    return normalized.empty() ? std::string("/") : normalized;
}

void FNDevice::setRootPath(const std::string& hostPath)
{
    std::string root = FNNormalizedAbsolutePath(hostPath).value_or(hostPath);
    std::lock_guard lock(rootMutex());
    rootStorage() = root == "/" ? std::string() : root;
}

std::string FNDevice::rootPath()
{
    std::lock_guard lock(rootMutex());
    return rootStorage();
}

bool FNDevice::hasRootPath()
{
    return !rootPath().empty();
}

std::optional<std::string> FNDevice::hostPath(std::string_view devicePath)
{
    std::optional<std::string> normalized = FNNormalizedAbsolutePath(devicePath);
    if (!normalized)
        return std::nullopt;
    const std::string root = rootPath();
    if (root.empty())
        return std::nullopt;
    return *normalized == "/" ? root : root + *normalized;
}

std::optional<std::string> FNDevice::devicePath(std::string_view hostPath)
{
    std::optional<std::string> normalized = FNNormalizedAbsolutePath(hostPath);
    const std::string root = rootPath();
    if (!normalized || root.empty())
        return std::nullopt;
    if (*normalized == root)
        return std::string("/");
    if (normalized->size() > root.size() && normalized->compare(0, root.size(), root) == 0 &&
        (*normalized)[root.size()] == '/')
        return normalized->substr(root.size());
    return std::nullopt;
}

std::string FNPathByAppendingComponent(std::string_view path, std::string_view component)
{
    std::string result(path);
    while (!component.empty() && component.front() == '/')
        component.remove_prefix(1);
    if (result.empty())
        return std::string(component);
    if (result.back() != '/')
        result += '/';
    result += component;
    return result;
}

std::string FNLastPathComponent(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1));
}

std::string FNPathByDeletingLastComponent(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string FNPathExtension(std::string_view path)
{
    const std::string last = FNLastPathComponent(path);
    const std::size_t dot = last.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : last.substr(dot + 1);
}
