/*
 * Looks up objects by directory entry number. The typed getters pass the major type they expect to
 * GetTyped, while GetObject accepts an object of any type and serves the presence and type
 * queries. Success is status 1000.
 */
#include "CvNlibIgesCollection.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionKeyed.h"
#include "CvNlibCollectionTrimmedSurface.h"

// Explicit instantiation: the member functions of this base are generated in this translation
// unit.
template class CvNlibKeyedCollection<unsigned, CvNlibIgesCollection>;

long CvNlibIgesCollection::GetObject(unsigned de, CvNlibObject*& object) const {
    const Member* found = Find(de);
    // A number that was never recorded and one recorded with a null object both give 1001, and
    // object is then left unchanged.
    if (!found || !found->second)
        return 1001;
    object = found->second;
    return 1000;
}

long CvNlibIgesCollection::GetPoint(unsigned de, CvNlibPoint*& out) const {
    return GetTyped(de, CvNlibMajorPoint, out);
}

long CvNlibIgesCollection::GetCurve(unsigned de, CvNlibCurve*& out) const {
    return GetTyped(de, CvNlibMajorCurve, out);
}

// For references that may lead to a point instead of a curve: read isPoint before using out.
long CvNlibIgesCollection::GetCurve(unsigned de, CvNlibCurve*& out, bool& isPoint) const {
    return GetCurveOrPoint(de, out, isPoint);
}

long CvNlibIgesCollection::GetSurface(unsigned de, CvNlibSurface*& out) const {
    return GetTyped(de, CvNlibMajorSurface, out);
}

long CvNlibIgesCollection::GetTrimLoop(unsigned de, CvNlibTrimLoop*& out) const {
    return GetTyped(de, CvNlibMajorTrimLoop, out);
}

long CvNlibIgesCollection::GetTrimmedSurface(unsigned de, CvNlibTrimmedSurface*& out) const {
    return GetTyped(de, CvNlibMajorTrimmedSurface, out);
}

long CvNlibIgesCollection::GetShell(unsigned de, CvNlibShell*& out) const {
    return GetTyped(de, CvNlibMajorShell, out);
}

long CvNlibIgesCollection::GetBrep(unsigned de, CvNlibBrep*& out) const {
    return GetTyped(de, CvNlibMajorBrep, out);
}

long CvNlibIgesCollection::GetCollection(unsigned de, CvNlibIgesCollection*& out) const {
    return GetTyped(de, CvNlibMajorIgesCollection, out);
}

long CvNlibIgesCollection::GetAssembly(unsigned de, CvNlibAssemblyInstance*& out) const {
    return GetTyped(de, CvNlibMajorAssemblyInstance, out);
}

bool CvNlibIgesCollection::IsObjectPresent(unsigned de) const {
    CvNlibObject* object = nullptr;
    return GetObject(de, object) == 1000;
}

CvNlibObjectMajorType CvNlibIgesCollection::GetObjectMajorType(unsigned de) const {
    CvNlibObject* object = nullptr;
    // The lookup inside the assertion's argument is what sets object, so that argument must be
    // evaluated. The number has to be present; IsObjectPresent can tell beforehand.
    cv_assert(GetObject(de, object) == 1000, kCollectionSourceFile, __LINE__);
    return object->GetMajorType();
}
