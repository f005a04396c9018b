#pragma once

// The program's small blocks (operator new and delete up to a few hundred bytes) come through a
// per-thread cache in front of the C allocator, bounded per size; a thread's end gives its cached
// blocks back. Sanitized builds keep their own allocator's checks instead, and a compiler that
// frees without telling the size could fill no cache.
#if defined(__SANITIZE_ADDRESS__) || !defined(__cpp_sized_deallocation)
#define FN_BLOCK_CACHE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FN_BLOCK_CACHE 0
#endif
#endif
#ifndef FN_BLOCK_CACHE
#define FN_BLOCK_CACHE 1
#endif

inline constexpr bool kFNBlockCacheEnabled = FN_BLOCK_CACHE;
