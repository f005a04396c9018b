#include "foundation/FNSharedCode.h"

#include "foundation/FNDevice.h"
#include "foundation/FNDigest.h"
#include "foundation/FNFileDescriptor.h"
#include "foundation/FNFormat.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <map>
#include <memory>
#include <mutex>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// No plug-in's code comes near this; a larger file is not read.
constexpr std::uint64_t kMaximumCodeSize = 256ull * 1024 * 1024;

#if defined(__x86_64__)
constexpr Elf64_Half kFNSharedCodeMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kFNSharedCodeMachine = EM_AARCH64;
#else
#error "no machine code for this architecture"
#endif

// Reads exactly the bytes at the offset; false when the file ends first.
bool FNSharedCodeReadAt(int fd, void* into, std::size_t size, std::uint64_t offset)
{
    std::size_t read = 0;
    while (read < size) {
        const ssize_t got = ::pread(fd, static_cast<char*>(into) + read, size - read, static_cast<off_t>(offset + read));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        read += static_cast<std::size_t>(got);
    }
    return true;
}

// Why the file names no whole shared object of this machine; empty when it does. A file cut short
// would fault when its missing pages are first touched, so every loaded segment must lie in it.
std::string FNSharedCodeHeaderRefusal(int fd)
{
    constexpr std::size_t kMaximumSegments = 64;
    Elf64_Ehdr header{};
    if (!FNSharedCodeReadAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "not a shared object";
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_type != ET_DYN)
        return "not a shared object";
    if (header.e_machine != kFNSharedCodeMachine)
        return "built for another machine";
    struct stat file {};
    if (::fstat(fd, &file) != 0 || header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum > kMaximumSegments)
        return "damaged";
    for (std::size_t index = 0; index < header.e_phnum; ++index) {
        Elf64_Phdr segment{};
        if (!FNSharedCodeReadAt(fd, &segment, sizeof segment, header.e_phoff + index * sizeof segment))
            return "damaged";
        if (segment.p_type == PT_LOAD &&
            (segment.p_offset > std::uint64_t(file.st_size) || segment.p_filesz > std::uint64_t(file.st_size) - segment.p_offset))
            return "damaged";
    }
    return {};
}

// The code mapped so far, by the digest of its file's bytes. Mapped code stays for the process's
// life, so the same bytes in another file (a device copied again) take the mapping already made
// instead of holding one more copy.
struct FNSharedCodeMapped {
    std::mutex mutex;
    std::map<FNSHA256Digest, void*> handles;
};

FNSharedCodeMapped& FNSharedCodeMappings()
{
    static FNSharedCodeMapped mapped;
    return mapped;
}

} // namespace

std::variant<std::shared_ptr<FNSharedCode>, std::string> FNSharedCode::loadFromPath(const std::string& devicePath)
{
    FNFileDescriptor file = FNDevice::open(devicePath, O_RDONLY);
    if (!file)
        return FNFormat("The executable \"%@\" cannot be opened: %s", devicePath, std::strerror(errno));
    if (std::string refusal = FNSharedCodeHeaderRefusal(file.get()); !refusal.empty())
        return FNFormat("The executable \"%@\" is %@.", devicePath, refusal);
    struct stat size {};
    if (::fstat(file.get(), &size) != 0 || size.st_size <= 0 || std::uint64_t(size.st_size) > kMaximumCodeSize)
        return FNFormat("The executable \"%@\" is %@.", devicePath, std::string("too large"));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.st_size));
    if (!FNSharedCodeReadAt(file.get(), bytes.data(), bytes.size(), 0))
        return FNFormat("The executable \"%@\" is %@.", devicePath, std::string("damaged"));
    const FNSHA256Digest digest = FNSHA256(bytes);
    FNSharedCodeMapped& mapped = FNSharedCodeMappings();
    std::lock_guard lock(mapped.mutex);
    if (const auto found = mapped.handles.find(digest); found != mapped.handles.end())
        return std::make_shared<FNSharedCode>(devicePath, found->second);
    // The loader takes a name, and takes an object it already holds under that name for it: the
    // file is named by its resolved host path, which must still be the file checked above and lie
    // inside the device.
    const auto host = FNDevice::hostPath(devicePath);
    std::unique_ptr<char, decltype(&std::free)> resolved(host ? ::realpath(host->c_str(), nullptr) : nullptr, &std::free);
    std::unique_ptr<char, decltype(&std::free)> root(::realpath(FNDevice::rootPath().c_str(), nullptr), &std::free);
    struct stat checked {};
    struct stat named {};
    if (!resolved || !root || std::string_view(resolved.get()).rfind(std::string(root.get()) + "/", 0) != 0 ||
        ::fstat(file.get(), &checked) != 0 || ::stat(resolved.get(), &named) != 0 || checked.st_dev != named.st_dev ||
        checked.st_ino != named.st_ino)
        return FNFormat("The executable \"%@\" changed while it was checked.", devicePath);
    void* handle = ::dlopen(resolved.get(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        return FNFormat("The executable \"%@\" could not be loaded: %s", devicePath, error ? error : "unknown error");
    }
    mapped.handles.emplace(digest, handle);
    return std::make_shared<FNSharedCode>(devicePath, handle);
}

void* FNSharedCode::symbol(const char* name) const
{
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}
