#pragma once

// A plain-text dump of a solid-components store's faces to standard output, for diagnosis: each
// face with its names, tolerance, surface kind and loops, each use with its edge or vertex; and
// the object lines of the assembly dump. Every line is flushed as it is written; numbers are
// written in the default stream format of the classic locale. The first failing status ends a
// dump; lines already written stay.

#include "CvNlibCollectionSolidComponents.h"

class CvNlibAttribute;
class CvNlibObject;

long DumpFaces(const CvNlibSolidComponents& store);
long DumpFace(const CvNlibSolidComponents& store, unsigned face);
long DumpSurfaceType(const CvNlibSolidComponents& store, unsigned face);
long DumpLoop(const CvNlibSolidComponents& store, unsigned loop);
// The use at position of loop.
long DumpEdgeUse(const CvNlibSolidComponents& store, unsigned loop, unsigned position);
long DumpEdge(const CvNlibSolidComponents& store, unsigned edge);
// level times four blanks before the vertex line.
long DumpVertex(const CvNlibSolidComponents& store, unsigned vertex, unsigned level);

// Two blanks per depth level.
void PrintIndent(unsigned depth);
// The object line of the assembly dump: an assembly instance goes to DumpAssemblyInstance at
// that level; any other object is written as "Object" with its attributes.
long DumpObject(const CvNlibObject* object, unsigned level);
// The identifier's name ending the current line, then a line each for the first name and the
// first colour of chain.
long DumpObjectAttributes(unsigned level, const CvNlibAttribute* chain);
