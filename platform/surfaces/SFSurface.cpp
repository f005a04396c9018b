/*
 * Makes bounded pixel blocks, each with its own port, and finds them again from a send right. The
 * factory enters each surface in a registry under its port's name, the lookup reads that entry,
 * and the destructor removes it. All three hold the registry's mutex; the pixels themselves are
 * not guarded by it.
 */
#include "surfaces/SFSurface.h"

#include "compositing/GXImage.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "ports/MPPort.h"

#include <cstring>
#include <map>
#include <mutex>

namespace {

// The live surfaces by the name of their port, for lookups from any thread.
struct SFSurfaceRegistry {
    std::mutex mutex;
    // Weak, so being listed does not keep a surface alive.
    std::map<std::uint32_t, std::weak_ptr<SFSurface>> surfaces;
};

std::shared_ptr<SFSurfaceRegistry> sfSurfaceRegistry()
{
    static FNProcessWide<SFSurfaceRegistry> shared;
    return shared.get();
}

} // namespace

std::shared_ptr<SFSurface> SFSurface::surfaceWithPixelSize(int pixelWidth, int pixelHeight)
{
    // The bound also limits memory: the largest surface takes 8192 × 8192 × 4 = 268,435,456 bytes.
    if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth > kMaximumSide || pixelHeight > kMaximumSide)
        return nullptr;
    auto surface = std::make_shared<SFSurface>(Bounded(), pixelWidth, pixelHeight);
    // Declared before the lock, so the registry's mutex still exists when the lock is released.
    auto registry = sfSurfaceRegistry();
    std::lock_guard lock(registry->mutex);
    registry->surfaces[surface->port_->name()] = surface;
    return surface;
}

// The empty parentheses after new[] zero the pixels, so a surface starts out transparent. An array
// needs the array deleter given here.
SFSurface::SFSurface(Bounded, int pixelWidth, int pixelHeight)
    : pixelWidth_(pixelWidth), pixelHeight_(pixelHeight),
      pixels_(new std::uint8_t[std::size_t(pixelWidth) * std::size_t(pixelHeight) * 4](), std::default_delete<std::uint8_t[]>()),
      port_(MPPort::make())
{
}

SFSurface::~SFSurface()
{
    auto registry = sfSurfaceRegistry();
    std::lock_guard lock(registry->mutex);
    // Members are destroyed after this body, so the port can still name its entry.
    registry->surfaces.erase(port_->name());
}

std::shared_ptr<GXImage> SFSurface::drawingImage() const
{
    return GXImage::imageWithStorage(pixels_, pixelWidth_, pixelHeight_);
}

std::shared_ptr<GXImage> SFSurface::copyImageWithScale(double scale) const
{
    const std::size_t size = std::size_t(pixelWidth_) * std::size_t(pixelHeight_) * 4;
    // Left uninitialised because the copy below fills every byte.
    std::shared_ptr<std::uint8_t> copy(new std::uint8_t[size], std::default_delete<std::uint8_t[]>());
    std::memcpy(copy.get(), pixels_.get(), size);
    return GXImage::imageWithStorage(std::move(copy), pixelWidth_, pixelHeight_, scale);
}

std::shared_ptr<MPSendRight> SFSurface::createMachPort() const
{
    return port_->makeSendRight();
}

std::shared_ptr<SFSurface> SFSurface::lookupFromMachPort(const std::shared_ptr<MPSendRight>& right)
{
    if (!right || right->isDead())
        return nullptr;
    auto registry = sfSurfaceRegistry();
    std::lock_guard lock(registry->mutex);
    auto found = registry->surfaces.find(right->portName());
    // An entry can briefly outlast its surface, when the last owner is gone but the destructor
    // still waits for the mutex; lock() then gives null.
    return found == registry->surfaces.end() ? nullptr : found->second.lock();
}

std::string SFSurface::description() const
{
    return FNFormat("<SFSurface: %p; %ix%i>", static_cast<const void*>(this), pixelWidth_, pixelHeight_);
}
