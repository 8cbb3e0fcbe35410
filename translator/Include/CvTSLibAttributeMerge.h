#pragma once

// The attribute list of an object placed by a kit assembly instance: what the instances above it
// hand down, merged with the object's own attributes.

#include "IwAttribute.h"
#include "IwTA.h"

// Appends to out one new attribute per attribute identifier found in either list, in ascending
// identifier order (of a list holding an identifier twice, the later attribute counts). Names in
// both lists become "inherited: own"; identifiers in both, a copy of the own one owned by the
// inherited one's entity; any other identifier in both, a copy of the inherited attribute when
// preferInherited, else of the own one. The new attributes are the caller's. 1000; 1002 when a
// copy or a list fails, and the status of recording an owner; on failure out is as it was.
long MergeIwAttributeLists(const IwTA<IwAttribute*>& inherited, const IwTA<IwAttribute*>& own,
                           bool preferInherited, IwTA<IwAttribute*>& out);
