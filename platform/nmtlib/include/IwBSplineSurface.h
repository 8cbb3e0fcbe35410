#pragma once

// IwBSplineSurface: a NURBS surface held as the kit's own copy of an NLib surface record, which
// is the surface: evaluation, knots and every edit go through it, and GetGwNurbPointer hands it
// out to callers that work on it with NLib. A record NLib refuses leaves the surface empty, and
// every operation on an empty surface answers 1001 (or reports it invalid).
//
// Canonical data as for IwBSplineCurve: plain control points with the weights apart, knots as
// distinct values with their multiplicities apart; the points of the net come u-major, point
// (i, j) (i along u, j along v) at index i * (number of points along v) + j.

#include "IwNlibRecord.h"
#include "IwSurface.h"

class IwBSplineSurface : public IwSurface {
public:
    explicit IwBSplineSurface(const surface* record);
    IwBSplineSurface(const IwBSplineSurface& other);
    IwBSplineSurface& operator=(const IwBSplineSurface&) = delete;

    // Fills the region bounded by the closed chain of B-spline curves (side i runs as given for
    // orientation 1, reversed for -1; each side's end meets the next one's start within
    // tolerance) with one patch per side: the ruled surface from the side (v = 0, u running
    // with the side) to the middle of the sides' starts (v = 1, collapsed). Neighbouring
    // patches share their straight sides, so the patches meet the curves and one another
    // exactly; the parameter curves and neighbouring surfaces are checked for count only, as
    // tangent matching to the neighbours is not attempted. The patches are allocated in context
    // and appended to patches. 1001 for fewer than two sides, lists of different lengths,
    // another orientation, sides that are not B-spline curves or do not meet, or a
    // non-positive tolerance or angle.
    static long CreateCornerBlend(const IwContext& context, const IwTA<IwCurve*>& curves,
                                  const IwTA<int>& orientations, const IwTA<IwCurve*>& uvCurves,
                                  const IwTA<IwSurface*>& surfaces, double tolerance,
                                  double angleTolerance, IwTA<IwBSplineSurface*>& patches);

    IwType GetType() const override { return IW_BSPLINE_SURFACE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_BSPLINE_SURFACE_TYPE || IwSurface::IsKindOf(type);
    }

    long Evaluate(const IwVector2d& uv, unsigned long uDerivatives, unsigned long vDerivatives,
                  int uFromBelow, int vFromBelow, int noMixed, IwVector3d* out) const override;
    // Only the cells of total order at most order are computed and written.
    long EvaluateToTotalOrder(const IwVector2d& uv, unsigned long order, int uFromBelow,
                              int vFromBelow, IwVector3d* out) const override;
    // The points at every (us[i], vs[j]), into points[i * vCount + j], each as EvaluatePoint
    // gives it and counted as its call, with the basis of each parameter found once; the status
    // of the first point that EvaluatePoint would refuse, in that order.
    long EvaluateGrid(const double* us, unsigned long uCount, const double* vs,
                      unsigned long vCount, IwVector3d* points) const;
    IwExtent2d GetNaturalUVDomain() const override;
    unsigned long GetDegree(IwSurfParamType direction) const override;
    // Every distinct value of the direction's knot vector, those outside the domain included.
    long GetKnots(IwSurfParamType direction, IwTA<double>& knots,
                  IwTA<unsigned long>* multiplicities) const override;
    bool IsRational() const override;
    // The base's answers, kept for the record as it is: healing a face asks them of the same
    // surface (and domain) many times over.
    int IsClosed(const IwExtent2d& domain, IwSurfParamType direction,
                 double* period) const override;
    long CalculateContinuities(IwSurfParamType direction,
                               IwContinuityType& continuity) const override;
    bool IsSingularity(const IwVector2d& uv, double tolerance,
                       IwSurfParamType& direction) const override;
    long Copy(const IwContext& context, IwSurface*& copy) const override;

    // Check type 1: the record is one NLib accepts, its control points are finite and its
    // weights positive, and the generic check of the base holds.
    bool PassesValidityCheck(int checkType) const override;
    // The exact iso-parameter line: the surface's knots and degree in the running direction,
    // over the whole domain (tolerance plays no part).
    long CreateIsoParametricCurve(const IwContext& context, IwSurfParamType type, double value,
                                  double tolerance, IwBSplineCurve*& curve) const override;

    long TrimWithDomain(const IwExtent2d& domain) override;
    long SwapUV() override;
    long Transform(const IwAxis2Placement& placement, const IwVector3d* scale) override;

    // The kit's NLib record; it may be read and changed in place with NLib before the surface is
    // next used, and stays the kit's.
    surface* GetGwNurbPointer();
    const surface* GetGwNurbPointer() const;

    // The bilinear patch through four corners over [0, 1] × [0, 1]: p00 at (0, 0), p01 at (0, 1),
    // p10 at (1, 0), p11 at (1, 1), straight along both parameters. 1001 for a corner that is
    // not finite, 1002 when memory runs out.
    static long CreateBilinearSurface(const IwContext& context, const IwVector3d& p00,
                                      const IwVector3d& p01, const IwVector3d& p10,
                                      const IwVector3d& p11, IwBSplineSurface*& surface);

    // Whether the surface is an affine plane: degree 1 along u and v over one span each,
    // unweighted, its four control points a parallelogram (up to rounding) of non-zero area, over
    // a non-empty domain. Its point at the shares s and r (0..1) of the domain's u and v intervals
    // is then origin + s uStep + r vStep, so it carries straight lines to straight lines at
    // proportional parameters. False (and the vectors untouched) for any other surface.
    bool GetAffineFrame(IwVector3d& origin, IwVector3d& uStep, IwVector3d& vStep) const;

    long GetCanonical(unsigned long& uDegree, unsigned long& vDegree, IwTA<IwVector3d>& points,
                      IwTA<double>& uKnots, IwTA<unsigned long>& uMultiplicities,
                      IwTA<double>& vKnots, IwTA<unsigned long>& vMultiplicities,
                      IwTA<double>* weights) const;

protected:
    // Makes the record the bilinear patch through the corners (as CreateBilinearSurface) over
    // domain; the surface is unchanged on failure.
    long SetBilinear(const IwVector3d& p00, const IwVector3d& p01, const IwVector3d& p10,
                     const IwVector3d& p11, const IwExtent2d& domain);
    // Makes the record a copy of record; the surface is unchanged on failure (1001 for a record
    // NLib refuses, 1002 when memory runs out).
    long SetRecord(const surface* record);

private:
    // GetAffineFrame read from the record, without the kept answer.
    bool ReadAffineFrame(IwVector3d& origin, IwVector3d& uStep, IwVector3d& vStep) const;
    // Evaluate's cells of total order i + j at most total; with noMixed only those with i or j
    // zero are written.
    long EvaluateCells(const IwVector2d& uv, unsigned long uDerivatives, unsigned long vDerivatives,
                       int uFromBelow, int vFromBelow, int noMixed, unsigned long total,
                       IwVector3d* out) const;
    // The start, middle and end of the iso-line of type at value, from the chord grid when the
    // line is one of its lines.
    long ChordPoints(IwSurfParamType type, double value, IwVector3d* points) const;

    // An answer of IsClosed and what it was asked of.
    struct ClosedAnswer {
        bool asked;
        unsigned long changes;
        IwVector2d low;
        IwVector2d high;
        IwSurfParamType direction;
        int closed;
        double period;
    };

    // An answer of IsSingularity and what it was asked of.
    struct SingularityAnswer {
        IwVector2d uv;
        double tolerance;
        unsigned long changes;
        IwSurfParamType direction;
        bool asked;
        bool singular;
    };
    // The surface's points at the ends and middles of its domain's sides, at us[i], vs[j] into
    // points[3 * i + j]: the chords IsSingularity measures at the middles of the sides run
    // between them.
    struct ChordGrid {
        bool asked;
        unsigned long changes;
        double us[3];
        double vs[3];
        IwVector3d points[9];
    };
    // A successful answer of CalculateContinuities for one direction.
    struct ContinuityAnswer {
        bool asked;
        unsigned long changes;
        IwContinuityType continuity;
    };
    // The answer of GetAffineFrame, the frame when affine.
    struct AffineAnswer {
        bool asked;
        unsigned long changes;
        bool affine;
        IwVector3d origin;
        IwVector3d uStep;
        IwVector3d vStep;
    };
    // The natural domain read from the record.
    struct DomainAnswer {
        bool asked;
        unsigned long changes;
        IwExtent2d domain;
    };

    nmtlib::OwnedRecord<surface> m_record;
    // The latest answers, the oldest replaced first.
    mutable ClosedAnswer m_closed[4] = {};
    mutable unsigned m_closedNext = 0;
    // Indexed by direction.
    mutable ContinuityAnswer m_continuity[2] = {};
    // The latest answers (healing asks them of the middles of the four sides), the oldest
    // replaced first.
    mutable SingularityAnswer m_singular[4] = {};
    mutable unsigned m_singularNext = 0;
    mutable ChordGrid m_chordGrid = {};
    // Asked of every face, edge and iso-line over the surface, many times each while healing.
    mutable DomainAnswer m_domain = {};
    // Asked of every face's surface by several checks while healing.
    mutable AffineAnswer m_affine = {};
};
