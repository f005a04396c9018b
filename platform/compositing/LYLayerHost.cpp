/*
 * Keeps a locked table of pictures by context identifier and copies them into the layers of the
 * live hosts. Hosts pull: replacing a picture in the table changes no layer until a host's
 * identifier is set or the hosts are synchronised. The table takes its mutex on each access, while
 * the host list has none and relies on the main thread.
 */
#include "compositing/LYLayerHost.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "compositing/LYTransaction.h"
#include "foundation/FNProcessState.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct Contexts {
    std::mutex mutex;
    std::uint32_t next = 0x100;
    std::map<std::uint32_t, std::shared_ptr<GXImage>> contents;
};

Contexts& contexts()
{
    // Allocated once and not deleted, so it stays usable while other statics are destroyed at
    // exit.
    static Contexts* const all = new Contexts;
    return *all;
}

// The live hosts, for the synchronisation (main thread).
std::vector<LYLayerHost*>& hosts()
{
    static std::vector<LYLayerHost*> all;
    return all;
}

const FNProcessStateReset kResetContexts([] {
    std::lock_guard lock(contexts().mutex);
    // The counter is left as it is, so an identifier from before the reset doesn't come to name a
    // new picture.
    contexts().contents.clear();
});

} // namespace

std::uint32_t LYRemoteContextRegistry::createContextWithContents(std::shared_ptr<GXImage> contents)
{
    std::lock_guard lock(contexts().mutex);
    const std::uint32_t identifier = contexts().next++;
    contexts().contents[identifier] = std::move(contents);
    return identifier;
}

bool LYRemoteContextRegistry::setContentsForContextId(std::uint32_t contextId, std::shared_ptr<GXImage> contents)
{
    std::lock_guard lock(contexts().mutex);
    auto found = contexts().contents.find(contextId);
    if (found == contexts().contents.end())
        return false;
    found->second = std::move(contents);
    return true;
}

void LYRemoteContextRegistry::destroyContext(std::uint32_t contextId)
{
    std::lock_guard lock(contexts().mutex);
    contexts().contents.erase(contextId);
}

std::shared_ptr<GXImage> LYRemoteContextRegistry::contentsForContextId(std::uint32_t contextId)
{
    std::lock_guard lock(contexts().mutex);
    auto found = contexts().contents.find(contextId);
    // The caller gets shared ownership, so the picture outlives a destroyContext that follows.
    return found == contexts().contents.end() ? nullptr : found->second;
}

LYLayerHost::LYLayerHost(std::shared_ptr<LYLayer> layer) : layer_(std::move(layer))
{
    hosts().push_back(this);
}

LYLayerHost::~LYLayerHost()
{
    std::erase(hosts(), this);
}

void LYLayerHost::setContextId(std::uint32_t contextId)
{
    contextId_ = contextId;
    update();
}

void LYLayerHost::update()
{
    // An identifier missing from the table passes null contents, so a destroyed context's picture
    // is dropped at the next update.
    if (layer_)
        layer_->setContents(LYRemoteContextRegistry::contentsForContextId(contextId_));
}

void LYLayerHost::flushAndSynchronizeTransaction()
{
    // Flushing comes first so that pictures published by completion blocks or commit observers are
    // picked up below. Inside an explicit transaction the flush commits nothing, but the hosts
    // still update.
    LYTransaction::flush();
    for (LYLayerHost* host : std::vector<LYLayerHost*>(hosts()))
        host->update();
}
