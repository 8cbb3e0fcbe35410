#pragma once

// The surface a face is trimmed from, analysed before trimming: it must be valid and at least
// C0; its poles (boundary iso-lines collapsed to a point) are recorded; a surface narrow compared
// with the 3D tolerance lowers that tolerance for the trimmed surface. The trim loops and the
// face assembler then ask it about its domain, closedness, poles, lengths on it and flatness.

#include "CvCommon.h"
#include "CvStdVector.h"
#include "CvTSLibContext.h"

#include "IwExtent.h"
#include "IwTA.h"
#include "IwTypes.h"
#include "IwVector.h"

class IwBSplineCurve;
class IwSurface;

// One pole: the boundary iso-line of parameter type at value collapses over range of the other
// parameter to point (the surface at the middle of range).
struct CvSingularity {
    IwVector3d point;
    IwSurfParamType type = IW_SP_U;
    double value = 0.0;
    IwExtent1d range;
};

// A plane through origin with the unit normal.
struct CvPlane {
    IwVector3d origin;
    IwVector3d normal;

    double DistanceToPoint(const IwVector3d& p) const;
};

// A unit normal of the plane spanned by points (first point and two others spread over the
// set, stepping on while they are collinear with it): found false when no such pair exists or
// there are fewer than three points. 1000, or the kit's status from unitizing.
long FindPointSetNormal(const IwTA<IwVector3d>& points, IwVector3d& normal, bool& found);

// Statuses: 1000 success; 1001 bad input or a failure; 1002 out of memory; 1005 a continuing
// assertion (reported to the kit's error hook); 1007 an invalid kit surface. Kit and logger
// statuses are passed up unchanged.
class CvTSLibSurface : public CvNewDelete {
public:
    explicit CvTSLibSurface(CvTSLibContext& context) : m_context(&context) {}
    CvTSLibSurface(const CvTSLibSurface&) = delete;
    CvTSLibSurface& operator=(const CvTSLibSurface&) = delete;
    ~CvTSLibSurface();

    // Takes surface over (replacing and deleting any held so far), checks its continuity and
    // finds its poles. A B-spline surface narrower than (n + 11) times the 3D tolerance, n the
    // number of distinct knot values of both directions, lowers the context's 3D tolerance to
    // its width / (n + 11). An invalid surface gives 1007 and is not taken; a direction whose
    // pieces do not meet gives 1001 with the surface taken but not set up.
    long SetupSurface(IwSurface* surface);
    // Takes a copy of other's surface (other must be set up) in this context's kit context, its
    // C0 flag and set-up flag, and appends its poles.
    long SetupSurface(const CvTSLibSurface& other);

    IwSurface* GetSurface() { return m_surface; }
    const IwSurface* GetSurface() const { return m_surface; }
    // Hands the surface to the caller and forgets it.
    IwSurface* ReleaseSurface();

    // The surface's natural domain; empty without a surface.
    IwExtent2d GetNaturalUVDomain() const;
    bool IsClosed() const;
    // Closed in the direction with the tangent continuous across the seam.
    bool IsClosedU() const;
    bool IsClosedV() const;
    // The period of each direction in which the surface closes on itself (its domain's length in
    // that direction), 0 for an open direction; both 0 without a surface.
    IwVector2d GetPeriods() const;
    bool IsBSplineSurface() const;
    bool IsSurfaceNoBetterThanC0Continuous() const { return m_c0; }
    // Whether NoteSingularity added poles after set-up.
    bool WereLateSingularitiesFound() const { return m_lateSingularities; }

    // The poles in the order they were noted; the wrapper must be set up.
    const CvSingularity* BeginSingularities() const;
    const CvSingularity* EndSingularities() const;

    // Notes a pole found while a loop's gaps are filled: the UV segment from a to b must run
    // along an iso-line (apart by at least the UV tolerance in one parameter, by less in the
    // other); 1001 otherwise.
    long NoteSingularity(const IwVector2d& a, const IwVector2d& b);
    // The model-space distance from p to the nearest pole; 1e51 without poles.
    long FindDistanceToSingularity(const IwVector3d& p, double& distance) const;
    // The length on the surface of the straight UV path from a to b, summed over seven chords.
    long FindDistanceOnSurface(const IwVector2d& a, const IwVector2d& b, double& distance) const;
    // Whether the surface is a B-spline whose control points all lie within the 3D tolerance of
    // one plane. plane receives the control points' plane (normal on the surface normal's side)
    // whenever one exists, planar or not.
    long FindPlane(bool& isPlanar, CvPlane& plane) const;
    // The iso-parameter line of type at value as a B-spline curve in the kit context.
    long CreateIsoParametricCurve(IwSurfParamType type, double value, IwBSplineCurve*& curve) const;
    // Trims the surface to box within its natural domain.
    long Trim(const IwExtent2d& box);
    // The width test of set-up, measured over the used part usedBox of the domain only (no poles
    // are searched); an empty box gives 1001.
    long CheckSurfaceWidthUsed(const IwExtent2d& usedBox);

private:
    long FindSingularities();
    // Lowers the 3D tolerance when the surface, measured over box, is narrow; narrowFormat
    // is the first of the two messages.
    long CheckWidth(const IwExtent2d& box, const IwTA<double>& uKnots, const IwTA<double>& vKnots,
                    const char* narrowFormat);
    long CheckAndImproveSingularity(bool atFixedU, double value, const IwTA<double>& ladder);
    long NoteAndImproveSingularity(bool atFixedU, double value, double from, double to);
    long FindWidth(bool alongU, double ladderValue, double from, double to, double& maxWidth) const;
    // The widest iso-line at the ladder's values, measured until one reaches enough: a surface
    // that wide is not narrow, and its exact width is then never used.
    long FindLadderMaxWidth(bool alongU, const IwTA<double>& ladder, double from, double to,
                            double enough, double& maxWidth) const;
    // 1005 (reported) without a surface.
    long RequireSurface() const;

    CvTSLibContext* m_context;
    IwSurface* m_surface = nullptr;
    bool m_c0 = false;
    bool m_setUp = false;
    CvStdVector<CvSingularity> m_singularities;
    bool m_lateSingularities = false;
    // The periods as last worked out and the domain they were worked out over: the surface the
    // wrapper holds keeps its periods while its domain stays (a new surface forgets them).
    struct KnownPeriods {
        bool known = false;
        IwExtent2d domain;
        IwVector2d periods;
    };
    mutable KnownPeriods m_knownPeriods;
};
