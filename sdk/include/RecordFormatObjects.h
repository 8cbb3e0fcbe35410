// Record format objects in the host document: creating an empty format in the
// running version's layout, the refresh step that makes the host take note of
// changed formats, and the resource list that holds the formats.
#pragma once

#include <cstddef>
#include <cstdint>

// A free format object of the size (type byte 47 and an empty header when the
// size holds an empty format); 0 on failure.
intptr_t CreateFormatObject(size_t size);
// Creates and at once deletes an empty format, which makes the host refresh
// what it shows of record formats.
void TouchRecordFormats();
intptr_t GetResourceList();
