// SPDX-License-Identifier: GPL-3.0-or-later
// Giving memory that closed documents held back to the system.
#pragma once

/// Returns the free memory the C library's allocator keeps to the system. The allocator keeps
/// freed page bitmaps for reuse (above its first large block, glibc serves them from the heap),
/// so without this closing documents leaves the program as large as it was; giving every large
/// block a mapping of its own instead costs a fresh mapping for every bitmap made (27 % more
/// time over the same reading). Takes a few milliseconds: call it once a document has gone.
void GiveFreedMemoryBack();
