#pragma once
// Memory for things made and unmade many times a second (routine frames, tweens): a block given
// back is kept on the free list of its size class and handed out again, so once play is under
// way making one of them asks the system for nothing. Blocks over 4 KiB go straight to the
// system. Main thread only. engine::ResetAll gives every free block back to the system.
//
// Under AddressSanitizer every block goes straight to the system, so a use after free is still
// caught there.
#include <cstddef>

namespace engine::recycler {

void* Take(std::size_t size);
void Give(void* block, std::size_t size) noexcept;
// Returns the free blocks to the system.
void Purge() noexcept;
// Free blocks held (for tests).
std::size_t FreeBlocks() noexcept;

}  // namespace engine::recycler
