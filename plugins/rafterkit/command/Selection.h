// The selection as the roof framing command understands it: a roof, or roof
// faces (loose or in groups), and what it says about the roof's shape.
#pragma once

#include "FramerData.h"
#include "HostCallback.h"

#include <cstdint>
#include <vector>

// Handles of the selected roof or roof faces, in the host's order.
using HandleList = std::vector<intptr_t>;

// Walks the selection: the last roof visited wins; faces and the faces in
// groups count while no roof came first.
void CollectSelection(HandleList& handles);
void CollectSelectedObject(intptr_t object, HostCallbackProc callback, intptr_t handleList);

// Sets the two roof-shape flags from the first handle: a roof with several
// main faces, with or without dormers; a single face has neither; several
// faces leave the flags as they were.
void ClassifySelection(data::tagFramerData& settings, const HandleList& handles);
