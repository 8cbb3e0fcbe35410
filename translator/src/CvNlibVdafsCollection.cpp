/*
 * Looks up the members of a collection by name and hands them back as the kind asked for.
 * GetObject searches through Find and accepts any kind, while the other getters delegate to
 * GetTyped with a kind constant, or to GetCurveOrPoint for curves.
 */
#include "CvNlibIgesCollection.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionKeyed.h"
#include "CvNlibCollectionTrimmedSurface.h"

// Explicit instantiation generates the keyed template's members for this collection in this
// translation unit, so their definitions must be visible above.
template class CvNlibKeyedCollection<CvStdString, CvNlibVdafsCollection>;

// An unknown name gives 1001 and leaves object untouched.
long CvNlibVdafsCollection::GetObject(const CvStdString& name, CvNlibObject*& object) const {
    const Member* found = Find(name);
    if (!found)
        return 1001;
    object = found->second;
    return 1000;
}

long CvNlibVdafsCollection::GetCurve(const CvStdString& name, CvNlibCurve*& out,
                                     bool& isPoint) const {
    return GetCurveOrPoint(name, out, isPoint);
}

// The kind constant and the type of out must agree, here and in the getters below.
long CvNlibVdafsCollection::GetSurface(const CvStdString& name, CvNlibSurface*& out) const {
    return GetTyped(name, CvNlibMajorSurface, out);
}

long CvNlibVdafsCollection::GetTrimLoop(const CvStdString& name, CvNlibTrimLoop*& out) const {
    return GetTyped(name, CvNlibMajorTrimLoop, out);
}

long CvNlibVdafsCollection::GetTrimmedSurface(const CvStdString& name,
                                              CvNlibTrimmedSurface*& out) const {
    return GetTyped(name, CvNlibMajorTrimmedSurface, out);
}

long CvNlibVdafsCollection::GetShell(const CvStdString& name, CvNlibShell*& out) const {
    return GetTyped(name, CvNlibMajorShell, out);
}

long CvNlibVdafsCollection::GetBrep(const CvStdString& name, CvNlibBrep*& out) const {
    return GetTyped(name, CvNlibMajorBrep, out);
}

long CvNlibVdafsCollection::GetCollection(const CvStdString& name,
                                          CvNlibVdafsCollection*& out) const {
    return GetTyped(name, CvNlibMajorVdafsCollection, out);
}
