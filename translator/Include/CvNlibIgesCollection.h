#pragma once

// The collections of the object model. CvNlibIgesCollection holds objects under their IGES
// directory-entry numbers: the IGES processor indexes every entity it builds in one, and one
// entity that stands for several objects (the points of copious data) yields one.
// CvNlibVdafsCollection holds objects under names. The typed lookups refuse a member of another
// kind: a trimmed surface is not a surface, a named collection is not a numbered one.

#include "CvNlibKeyedCollection.h"
#include "CvStdString.h"

class CvNlibAssemblyInstance;
class CvNlibBrep;
class CvNlibCurve;
class CvNlibPoint;
class CvNlibShell;
class CvNlibSurface;
class CvNlibTrimLoop;
class CvNlibTrimmedSurface;

class CvNlibIgesCollection : public CvNlibKeyedCollection<unsigned, CvNlibIgesCollection> {
public:
    explicit CvNlibIgesCollection(bool ownsMembers = false) : CvNlibKeyedCollection(ownsMembers) {}

    // The object under de; 1001 when there is none (absent or null).
    long GetObject(unsigned de, CvNlibObject*& object) const;
    // The member under de when it is of the kind asked for: 1000; otherwise 1001 with the out
    // argument as it was.
    long GetPoint(unsigned de, CvNlibPoint*& out) const;
    long GetCurve(unsigned de, CvNlibCurve*& out) const;
    // As GetCurve, except that a point under de gives 1000, a null curve and isPoint true.
    long GetCurve(unsigned de, CvNlibCurve*& out, bool& isPoint) const;
    long GetSurface(unsigned de, CvNlibSurface*& out) const;
    long GetTrimLoop(unsigned de, CvNlibTrimLoop*& out) const;
    long GetTrimmedSurface(unsigned de, CvNlibTrimmedSurface*& out) const;
    long GetShell(unsigned de, CvNlibShell*& out) const;
    long GetBrep(unsigned de, CvNlibBrep*& out) const;
    long GetCollection(unsigned de, CvNlibIgesCollection*& out) const;
    long GetAssembly(unsigned de, CvNlibAssemblyInstance*& out) const;
    // Whether de holds an object (not null).
    bool IsObjectPresent(unsigned de) const;
    // The kind of the object under de, which must be present (ends the process otherwise).
    CvNlibObjectMajorType GetObjectMajorType(unsigned de) const;

    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorIgesCollection; }
};

class CvNlibVdafsCollection : public CvNlibKeyedCollection<CvStdString, CvNlibVdafsCollection> {
public:
    explicit CvNlibVdafsCollection(bool ownsMembers = false) : CvNlibKeyedCollection(ownsMembers) {}

    // Whatever is stored under a present name, null included: 1000; 1001 for an absent name.
    long GetObject(const CvStdString& name, CvNlibObject*& object) const;
    // As the numbered collection's lookups.
    long GetCurve(const CvStdString& name, CvNlibCurve*& out, bool& isPoint) const;
    long GetSurface(const CvStdString& name, CvNlibSurface*& out) const;
    long GetTrimLoop(const CvStdString& name, CvNlibTrimLoop*& out) const;
    long GetTrimmedSurface(const CvStdString& name, CvNlibTrimmedSurface*& out) const;
    long GetShell(const CvStdString& name, CvNlibShell*& out) const;
    long GetBrep(const CvStdString& name, CvNlibBrep*& out) const;
    long GetCollection(const CvStdString& name, CvNlibVdafsCollection*& out) const;

    CvNlibObjectMajorType GetMajorType() const override { return CvNlibMajorVdafsCollection; }
};
