/*
 * Builds a surface by sweeping a profile curve along a path curve, with a coordinate system that
 * sets the reference direction. The object owns copies of both curves, and Create has to succeed
 * before the other calls use them. MakeNurbs does the sweep in the local coordinates of the system
 * and moves the result back.
 */
#include "CvNlibSurfaceFromCurves.h"

#include "CvNlibStack.h"
#include "CvNlibSurfaceShared.h"
#include "CvPointFunctions.h"

#include "nlib/approximation.h"
#include "nlib/evaluation.h"

CvNlibSweptSurface::~CvNlibSweptSurface() {
    delete m_path;
    delete m_profile;
}

long CvNlibSweptSurface::Create(const CvNlibCurve* profile, const CvNlibCurve* path,
                                const CvCoordinateSystem& profileSystem) {
    // Both curves are tested before either is replaced, so a missing one leaves the object as it
    // was.
    if (!profile || !path)
        return 1001;
    long status = ReplaceByCopy(profile, m_profile);
    if (status == 1000)
        status = ReplaceByCopy(path, m_path);
    if (status == 1000)
        m_system = profileSystem;
    return status;
}

// Curves and system have to move together, because MakeNurbs expresses the curves relative to
// m_system.
long CvNlibSweptSurface::Transform(const rmatrix* m) {
    long status = m_path->Transform(m);
    if (status == 1000)
        status = m_profile->Transform(m);
    if (status == 1000)
        status = m_system.Transform(m);
    return status;
}

long CvNlibSweptSurface::GetTypeString(CvStdString& text) const {
    text = "swept surface";
    return text.IsOkay();
}

long CvNlibSweptSurface::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibSweptSurface* made = new CvNlibSweptSurface;
    return FinishSurfaceCopy(made, made ? made->Create(m_profile, m_path, m_system) : 1000, copy);
}

long CvNlibSweptSurface::GetParameterRange(double& umin, double& umax, double& vmin,
                                           double& vmax) const {
    // u runs along the profile and v along the path, each over the curve's own range.
    const long status = m_profile->GetParameterRange(umin, umax);
    return status == 1000 ? m_path->GetParameterRange(vmin, vmax) : status;
}

long CvNlibSweptSurface::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    CvNlibStack scratch;
    curve* profile = nullptr;
    curve* path = nullptr;
    // The NURBS curves are made in scratch, so moving them below leaves m_profile and m_path
    // alone.
    long status = m_profile->MakeSingleNurbs(scratch(), CvNlibCurveNurbsExact, tolerance, profile);
    if (status == 1000)
        status = m_path->MakeSingleNurbs(scratch(), CvNlibCurveNurbsExact, tolerance, path);
    CvCoordinateSystem standard;
    if (status == 1000)
        status = standard.SetSystem(CvMakePoint(0, 0, 0), CvMakeVector(1, 0, 0),
                                    CvMakeVector(0, 1, 0), CvMakeVector(0, 0, 1));
    rmatrix* into = nullptr;
    if (status == 1000)
        status = m_system.MakeTransformTo(scratch(), standard, into);
    if (status != 1000)
        return status;
    // Both curves get the same transform, which keeps their relative position.
    N_curtra(profile, into);
    N_curtra(path, into);
    status = MakeRawSurface(ws, out);
    if (status != 1000)
        return status;
    // In local coordinates this is the Z axis of m_system, which is why the curves had to be moved
    // first.
    const point reference = CvMakeVector(0, 0, 1);
    // The sweep is given a hundred times the caller's tolerance: 0.001 becomes 0.1.
    if (N_ascsws(path, profile, &reference, 0, 0, 0.0, 3, 1, 100.0 * tolerance, out, ws) != 0)
        return 1001;
    rmatrix* back = nullptr;
    status = m_system.MakeTransformFrom(scratch(), standard, back);
    if (status != 1000)
        return status;
    // The surface is still in local coordinates until this step puts it back in place.
    N_surtra(out, back);
    return 1000;
}
