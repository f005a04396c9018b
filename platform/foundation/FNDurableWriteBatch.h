#pragma once

// Many small files made durable at once. While a batch lives on a thread, the atomic writes that
// thread makes skip their own syncs (of each file and of its directory); when the batch ends, every
// file system they went to is synced once, on a queue of its own (the writer does not wait for the
// disk). A crash before then may lose some of the batch's writes: a file then reads as its old
// contents, its new ones or as damaged, never as a mix. Batches nest; the outermost one syncs.
class FNDurableWriteBatch {
public:
    FNDurableWriteBatch();
    ~FNDurableWriteBatch();
    FNDurableWriteBatch(const FNDurableWriteBatch&) = delete;
    FNDurableWriteBatch& operator=(const FNDurableWriteBatch&) = delete;
};
