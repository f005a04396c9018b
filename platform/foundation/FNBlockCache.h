#pragma once

// Whether the program's blocks come from a sanitizer's allocator rather than the C library's.
#if defined(__SANITIZE_ADDRESS__)
#define FN_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FN_SANITIZED_ALLOCATOR 1
#endif
#endif
#ifndef FN_SANITIZED_ALLOCATOR
#define FN_SANITIZED_ALLOCATOR 0
#endif

// The program's small blocks (operator new and delete up to a few hundred bytes) come through a
// per-thread cache in front of the C allocator, bounded per size; a thread's end gives its cached
// blocks back. Sanitized builds keep their own allocator's checks instead, and a compiler that
// frees without telling the size could fill no cache.
#if FN_SANITIZED_ALLOCATOR || !defined(__cpp_sized_deallocation)
#define FN_BLOCK_CACHE 0
#else
#define FN_BLOCK_CACHE 1
#endif

inline constexpr bool kFNBlockCacheEnabled = FN_BLOCK_CACHE;
