#pragma once

// A plain-text dump of a solid-components store's faces to standard output, for diagnosis: each
// face with its names, tolerance, surface kind and loops, each use with its edge or vertex. Every
// line is flushed as it is written; numbers are written in the default stream format of the
// classic locale. The first failing status ends a dump; lines already written stay.

#include "CvNlibCollectionSolidComponents.h"

long DumpFaces(const CvNlibSolidComponents& store);
long DumpFace(const CvNlibSolidComponents& store, unsigned face);
long DumpSurfaceType(const CvNlibSolidComponents& store, unsigned face);
long DumpLoop(const CvNlibSolidComponents& store, unsigned loop);
// The use at position of loop.
long DumpEdgeUse(const CvNlibSolidComponents& store, unsigned loop, unsigned position);
long DumpEdge(const CvNlibSolidComponents& store, unsigned edge);
// level times four blanks before the vertex line.
long DumpVertex(const CvNlibSolidComponents& store, unsigned vertex, unsigned level);
