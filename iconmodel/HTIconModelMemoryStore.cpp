/*
 * Builds a memory store from a sync-form layout, turned into a root archive and modernised, with a
 * null desired state.
 */
#include "iconmodel/HTIconModelMemoryStore.h"

#include "iconmodel/HTIconStateArchiver.h"

std::shared_ptr<HTIconModelMemoryStore> HTIconModelMemoryStore::withMelodeonRepresentation(const FNValue& representation)
{
    return std::make_shared<HTIconModelMemoryStore>(
        HTIconStateArchiver::modernizeRootArchive(HTIconStateArchiver::rootArchiveFromMelodeonRepresentation(representation)),
        FNValue());
}
