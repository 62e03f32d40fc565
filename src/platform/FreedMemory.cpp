// SPDX-License-Identifier: GPL-3.0-or-later
// Giving freed memory back to the system through glibc's malloc_trim.
#include "FreedMemory.h"

#include <malloc.h>

void GiveFreedMemoryBack()
{
    ::malloc_trim(0);
}
