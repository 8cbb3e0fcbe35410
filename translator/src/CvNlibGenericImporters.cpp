/*
 * Holds importers that gather what is passed to them. One stores copies of the objects, one
 * converts them into NLib points, curves and surfaces in a workspace, and one merely counts. The
 * lists grow with each pass call, so results such as the arrays of GetNlibStructures reflect the
 * entities received up to that moment.
 */
#include "CvNlibImporterInterface.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionSolidHelpers.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibGenericShared.h"

#include "iwos_ErrorMessage.h"
#include "nlib/workspace.h"

namespace {

// Appends a copy of object to list, which owns it from then on; the copy is deleted when the list
// cannot take it.
template <class T> long AppendCopy(CvStdVector<T*>& list, const T& object) {
    T* copy = nullptr;
    const long status = object.MakeCopy(copy);
    if (status != 1000)
        return status;
    const long appended = CvAppendKeeping(list, copy);
    if (appended != 1000)
        delete copy;
    return appended;
}

// For a pointer type only the pointer is stored; the structure it refers to stays in its
// workspace.
template <class T> long Append(CvStdVector<T>& list, const T& value) {
    list.push_back(value);
    return list.IsOkay();
}

// The line comes from the caller, so the message points to the request that failed and not to this
// helper.
long ReportGenericOutOfMemory(unsigned line) {
    iwos_ErrorMessage(1002, kGenericSourceFile, line, nullptr);
    return 1002;
}

// Copies list into a new array of the workspace made by allocate; an empty list gives none.
template <class T, class Allocate>
long CopyToArray(const CvStdVector<T>& list, Allocate allocate, stacks* ws, long& count, T*& array,
                 unsigned line) {
    const long status = list.IsOkay();
    if (status != 1000)
        return status;
    T* made = nullptr;
    // Three entries ask for an array of three. With none, allocate is not called, the array is
    // null and the count 0, so a null result is no sign of failure.
    if (list.size() > 0) {
        made = allocate(static_cast<long>(list.size()), ws);
        if (!made)
            return ReportGenericOutOfMemory(line);
        for (unsigned i = 0; i < list.size(); ++i)
            made[i] = list[i];
    }
    // The outputs are written only after everything has succeeded; on failure they keep their old
    // values.
    count = static_cast<long>(list.size());
    array = made;
    return 1000;
}

} // namespace

long CvNlibSimpleImporter::PassTolerance(double tolerance) {
    // The tolerance is optional: without a target it is ignored and the call succeeds.
    if (m_tolerance)
        *m_tolerance = tolerance;
    return 1000;
}

// The importer needs a copy of its own, because the object passed may be deleted as soon as the
// call returns.
long CvNlibSimpleImporter::PassPoint(const CvAbstractIdentifier&, const CvNlibPoint* point) {
    return AppendCopy(m_points, *point);
}

long CvNlibSimpleImporter::PassCurve(const CvAbstractIdentifier&, const CvNlibCurve* curve) {
    return AppendCopy(m_curves, *curve);
}

long CvNlibSimpleImporter::PassSurface(const CvAbstractIdentifier&, const CvNlibSurface* surface) {
    return AppendCopy(m_surfaces, *surface);
}

long CvNlibSimpleImporter::PassTrimmedSurface(const CvAbstractIdentifier&,
                                              const CvNlibTrimmedSurface* surface) {
    return AppendCopy(m_trimmedSurfaces, *surface);
}

long CvNlibSimpleImporter::PassBrep(const CvAbstractIdentifier& id, const CvNlibBrep* brep) {
    // Without a list for B-reps the default call splits the B-rep, and its faces end up in
    // m_trimmedSurfaces.
    if (!m_breps)
        return CvNlibImporterInterface::PassBrep(id, brep);
    return AppendCopy(*m_breps, *brep);
}

long CvNlibBaseNlibImporter::PassTolerance(double tolerance) {
    if (m_tolerance)
        *m_tolerance = tolerance;
    return 1000;
}

long CvNlibBaseNlibImporter::PassPoint(const CvAbstractIdentifier&, const CvNlibPoint* p) {
    return Append(m_points, p->GetPoint());
}

// The NURBS form is made in the member workspace, not in a local one, because the stored pointer
// has to stay valid after the call.
long CvNlibBaseNlibImporter::PassCurve(const CvAbstractIdentifier&, const CvNlibCurve* c) {
    curve* nurbs = nullptr;
    const long status =
        c->MakeSingleNurbs(m_workspace, CvNlibCurveNurbsExact, ConversionTolerance(), nurbs);
    return status == 1000 ? Append(m_curves, nurbs) : status;
}

long CvNlibBaseNlibImporter::PassSurface(const CvAbstractIdentifier&, const CvNlibSurface* s) {
    surface* nurbs = nullptr;
    const long status = s->MakeNurbs(m_workspace, ConversionTolerance(), nurbs);
    return status == 1000 ? Append(m_surfaces, nurbs) : status;
}

// The surface and its boundary curves go into the general lists, and their relation is not kept. A
// surface with two loops that both have a model space curve adds one surface and two curves; a
// loop without one adds nothing.
long CvNlibBaseNlibImporter::PassTrimmedSurface(const CvAbstractIdentifier& id,
                                                const CvNlibTrimmedSurface* surface) {
    long status = PassSurface(id, surface->GetSurface());
    const CvStdVector<CvNlibTrimLoop*>& loops = surface->GetTrimLoops();
    for (unsigned i = 0; status == 1000 && i < loops.size(); ++i) {
        if (const CvNlibCurve* model = loops[i]->GetModelSpaceLoop())
            status = PassCurve(id, model);
    }
    return status;
}

// Points are copied by value, but the curve and surface arrays hold pointers to the stored
// structures. Arrays and structures share one workspace and must not be used after it is released.
long CvNlibBaseNlibImporter::GetNlibStructures(long& pointCount, point*& points, long& curveCount,
                                               curve**& curves, long& surfaceCount,
                                               surface**& surfaces) const {
    long status = CopyToArray(m_points, S_getp1d, m_workspace, pointCount, points, __LINE__);
    // A failure skips the arrays after it, while those already made remain set, so the outputs are
    // complete only with status 1000.
    if (status == 1000)
        status = CopyToArray(m_curves, S_getcua, m_workspace, curveCount, curves, __LINE__);
    if (status == 1000)
        status = CopyToArray(m_surfaces, S_getsua, m_workspace, surfaceCount, surfaces, __LINE__);
    return status;
}

long CvNlibImporterCounter::PassPoint(const CvAbstractIdentifier&, const CvNlibPoint*) {
    ++m_points;
    return 1000;
}

long CvNlibImporterCounter::PassCurve(const CvAbstractIdentifier&, const CvNlibCurve*) {
    ++m_curves;
    return 1000;
}

long CvNlibImporterCounter::PassSurface(const CvAbstractIdentifier&, const CvNlibSurface*) {
    ++m_surfaces;
    return 1000;
}

long CvNlibImporterCounter::PassTrimmedSurface(const CvAbstractIdentifier&,
                                               const CvNlibTrimmedSurface*) {
    ++m_trimmedSurfaces;
    return 1000;
}

// The B-rep is not split, so its faces do not raise the count of trimmed surfaces. One with six
// faces adds 1 to m_breps and 6 to m_brepFaces.
long CvNlibImporterCounter::PassBrep(const CvAbstractIdentifier&, const CvNlibBrep* brep) {
    ++m_breps;
    m_brepFaces += brep->CountFaces();
    return 1000;
}
