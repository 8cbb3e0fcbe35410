#pragma once

// What the IGES entity processors share: the check of what an allocation gave them.

// 1000 when made is not null; otherwise out of memory is reported to the kit's error hook and
// 1002 returned.
long CvIgesMade(const void* made);
