#pragma once

#include <cstddef>
#include <span>

// Puts the C allocator's main heap on the kernel's large pages from here on, for a program whose
// main thread calls it early, before the heap has grown: the heap then grows `bytes` at a time and
// keeps that much free at its top, the piece put on large pages. The shell's boot makes tens of
// thousands of lasting blocks and a launch walks a good many of them: on small pages the boot took
// a page fault for every few blocks, and a launch a translation miss for nearly every one. The
// reserve is not touched, so none of it is resident until blocks are made in it.
// Returns the piece advised, empty where the kernel keeps no large pages for memory that asks or
// the allocator is a sanitizer's; the heap then grows as it did.
std::span<const std::byte> FNPlaceHeapOnLargePages(std::size_t bytes);

// Gives the memory the heap holds free back to the system, all but the reserve at its top (which
// is untouched, or holds the large pages blocks are made in next).
void FNReturnFreeHeapMemory();

// Faults in, from a thread of its own, the first `bytes` of the heap's free top (rounded out to
// large pages, at most the reserve), where the next large blocks are made: a large page first
// touched may stall the thread that touches it while the kernel compacts memory for it, so a
// program pays it ahead, off the path of the work that will take those blocks. The pages' contents
// are left as they are. Skipped, quietly, where the heap is not on large pages or the kernel cannot
// populate memory that way.
void FNPopulateHeapTopInBackground(std::size_t bytes);
// The same on the calling thread; answers the range made resident, empty where skipped.
std::span<const std::byte> FNPopulateHeapTop(std::size_t bytes);
