// The computation behind the alignment and spacing command: the working frame,
// the collection of the selected objects with their boxes and the reference
// box they align to, one move per object and axis, and the moves applied in
// one undo event.
#pragma once

#include "AlignState.h"

#include "HostCallback.h"

#include <cstdint>
#include <vector>

namespace SpacingKit {

// The identity for the world axes (frame choice 0), else the inverse of the
// host's current transform.
void SetWorkingTransform(AlignState& state);

// The functions of the two visits of the selection (HostForEachObject); the
// environment is the address of the state, whose record list must be set.
void CountReferenceObjects(intptr_t object, HostCallbackProc callback, intptr_t state);
void CollectObject(intptr_t object, HostCallbackProc callback, intptr_t state);
// Both visits of the selection, in order.
void CollectSelection(AlignState& state);

// The moves of the axes set to align, then of those set to distribute, into
// the records of the state's list.
void ComputeAlignMoves(AlignState& state);
void ComputeDistributeMoves(AlignState& state);

// Computes the moves (unless the reference box is empty) and moves every
// unlocked object in one undo event of the name; an event that changed
// nothing is cancelled.
void Apply(AlignState& state, const unsigned char* undoName);

// The records of the list, in list order.
std::vector<AlignRecord> Records(const AlignState& state);

} // namespace SpacingKit
