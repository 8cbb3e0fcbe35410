#pragma once

// IwBSplineCurve: a NURBS curve held as the kit's own copy of an NLib curve record. The record is
// the curve: evaluation, knots and every edit go through it, and GetGwNurbPointer hands it out
// to callers that work on it with NLib directly. A record NLib refuses leaves the curve empty,
// and every operation on an empty curve answers 1001.
//
// Canonical data: the control points as plain (Euclidean) points with the weights apart (none
// for a curve that is not rational), and the knots as their distinct values in increasing order
// with their multiplicities apart.

#include "IwCurve.h"
#include "IwNlibRecord.h"

namespace nmtlib {
struct CurveView;
}

class IwBSplineCurve : public IwCurve {
public:
    // A copy of record as a curve of dimension dim (2 drops z, 3 keeps it); other dimensions
    // leave the curve empty.
    IwBSplineCurve(unsigned dim, const curve* record);
    // The same for a record whose storage lies in area: the curve takes both over instead of
    // copying the record, and area is left empty.
    IwBSplineCurve(unsigned dim, nmtlib::NlibArea&& area, const curve& record);
    IwBSplineCurve(const IwBSplineCurve& other);
    IwBSplineCurve& operator=(const IwBSplineCurve&) = delete;

    // The straight segment from start to end, of degree 1 over [0, 1], allocated in context.
    static long CreateLineSegment(const IwContext& context, unsigned dim, const IwVector3d& start,
                                  const IwVector3d& end, IwBSplineCurve*& segment);
    // The straight segment from start to end over interval (degree 1, each end of interval a
    // double knot), allocated in context: the curve CreateCanonical makes of those data. 1001 for
    // points that are not finite or an interval that is empty, 1002 when it cannot be allocated.
    static long CreateSegmentOver(const IwContext& context, unsigned dim, const IwVector3d& start,
                                  const IwVector3d& end, const IwExtent1d& interval,
                                  IwBSplineCurve*& segment);
    // A curve from canonical data (see SetCanonical), allocated in context; 1001 for data
    // SetCanonical refuses, 1002 when it cannot be allocated.
    static long CreateCanonical(const IwContext& context, unsigned dim, unsigned long degree,
                                const IwTA<IwVector3d>& points, const IwTA<double>& knots,
                                const IwTA<unsigned long>& multiplicities,
                                const IwTA<double>* weights, IwBSplineCurve*& created);

    // The curve projected onto the plane through planePoint with planeNormal, as a new
    // model-space curve in context: type 0 projects along direction (the normal itself gives the
    // orthogonal projection). Projection is affine, so the control points are projected and the
    // knots and weights kept. 1001 for another type, a zero normal or a direction parallel to the
    // plane.
    long CreatePlaneProjection(const IwContext& context, int type, const IwVector3d& planePoint,
                               const IwVector3d& planeNormal, const IwVector3d& direction,
                               IwCurve*& projection) const;

    IwType GetType() const override { return IW_BSPLINE_CURVE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_BSPLINE_CURVE_TYPE || IwCurve::IsKindOf(type);
    }

    long Evaluate(double t, unsigned long derivatives, int fromBelow,
                  IwVector3d* out) const override;
    IwExtent1d GetNaturalInterval() const override;
    unsigned long GetDegree() const override;
    // Every distinct value of the knot vector, those outside the natural interval included.
    long GetKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const override;
    bool IsRational() const override;
    long Copy(const IwContext& context, IwCurve*& copy) const override;

    long Trim(const IwExtent1d& interval) override;
    long ReverseParameterization(const IwExtent1d& interval, IwExtent1d& output) override;
    long EditParameterization(const IwExtent1d& interval) override;
    long Transform(const IwAxis2Placement& placement, const IwVector3d* scale) override;
    long ConvertTo2D() override;

    // The kit's NLib record. It may be read and changed in place with NLib (a change of its
    // dimension flag included) before the curve is next used; it stays the kit's.
    curve* GetGwNurbPointer();
    const curve* GetGwNurbPointer() const;
    // The kit's view of its record; NLib's check of the record is made once per change of it.
    // 1001 (the view untouched) when NLib refuses the record.
    long ReadView(nmtlib::CurveView& view) const;
    // The record of the part of the curve over interval, which must lie within the natural
    // interval, clamped there, its storage in area; NLib's check of the record is made once per
    // change of it, so that cutting the curve span by span costs no more than the spans.
    long CutRecord(const IwExtent1d& interval, curve& piece, stacks* area) const;
    // Replaces the curve by a copy of record as a curve of dimension dim (as the constructor);
    // record may be this curve's own. 1001 for a record NLib refuses (the curve is unchanged).
    long SetFromGwNurb(unsigned dim, const curve* record);

    long GetCanonical(unsigned& dim, unsigned long& degree, IwTA<IwVector3d>& points,
                      IwTA<double>& knots, IwTA<unsigned long>& multiplicities,
                      IwTA<double>* weights) const;
    // Replaces the curve by the one of the canonical data: dimension 2 or 3, degree at least 1,
    // knot values increasing, multiplicities between 1 and degree + 1 whose sum is the number
    // of points + degree + 1, and either no weights or one positive weight per point. 1001
    // (the curve unchanged) for data that break these rules.
    long SetCanonical(unsigned dim, unsigned long degree, const IwTA<IwVector3d>& points,
                      const IwTA<double>& knots, const IwTA<unsigned long>& multiplicities,
                      const IwTA<double>* weights);

    unsigned long GetNumberControlPoints() const;
    // The points at the ends of the natural interval and their parameters.
    long GetEnds(IwVector3d& startPoint, double& startParameter, IwVector3d& endPoint,
                 double& endParameter) const;
    // The control polygon (plain points) of the part of the curve over interval, which must lie
    // within the natural interval; over the natural interval of a clamped curve, its control
    // points.
    long GetPolygon(const IwExtent1d& interval, IwTA<IwVector3d>& polygon) const;

    // Inserts each value once as a knot, leaving the curve in place. Every value must lie
    // strictly inside the natural interval, and no knot may grow beyond the degree; otherwise
    // 1001 and the curve is unchanged.
    long InsertKnots(const IwTA<double>& values);
    // Raises the curve to degree (not below its own) without changing it; its pieces then meet
    // at knots of full multiplicity.
    long DegreeElevate(unsigned long degree);
    // Moves the start (atStart) or the end of the curve to point; the other end stays where it
    // is, and the change fades out along the control polygon within four times the distance
    // moved (at most half the polygon's length).
    long EditEndPoint(bool atStart, const IwVector3d& point);
    // Joins other onto this curve. The form offered is thisEnd 1 (the end of this curve) with
    // otherEnd 0 (the start of other): other is appended after this curve, which keeps its own
    // parameters and goes on over other's interval length; the two ends that meet move to their
    // middle. The result has the higher of the two degrees. other is left as it is.
    long JoinWith(int thisEnd, const IwBSplineCurve* other, int otherEnd);

protected:
    // SetCanonical without its fault injection, for the kit's own curves that keep their record
    // in step with a form of their own.
    long StoreCanonical(unsigned dim, unsigned long degree, const IwTA<IwVector3d>& points,
                        const IwTA<double>& knots, const IwTA<unsigned long>& multiplicities,
                        const IwTA<double>* weights);
    // How often the record was rebuilt or handed out for change: a curve that keeps a form of
    // its own sees from it whether the record is still the one it made.
    unsigned long RecordChanges() const { return m_record.Changes(); }

private:
    // Puts in place of the record one of dimension dim, degree p and control points 0..n whose
    // control points and knots fill(points, knots) writes.
    template <class Fill> long StoreRecord(unsigned dim, short p, long n, const Fill& fill);

    nmtlib::OwnedRecord<curve> m_record;
};
