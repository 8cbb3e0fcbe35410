/*
 * Builds the SAT records of points, curves and surfaces from NLib's NURBS data. The B-spline data
 * are read out of the NLib record, the knots grouped into pairs and the control points flattened
 * into one list of doubles; the result is wrapped in a subtype, which goes to the file's subtype
 * table, and for a curve or surface in an entity record that refers to it. A whole surface is
 * first made into a face with its natural outer loop and then takes the trimmed surface's way.
 * Parameter-space curves share the curve code with two dimensions and carry a copy of their
 * surface.
 */
#include "CvNlibSatCreator.h"

#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibObject.h"
#include "CvNlibSatWriteShared.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"
#include "CvPointFunctions.h"
#include "CvSatBSplineCurve.h"
#include "CvSatBSplineSurface.h"
#include "CvSatEntityCurve.h"
#include "CvSatEntityPoint.h"
#include "CvSatEntitySurface.h"
#include "CvSatFile.h"
#include "CvSatSubtypeIntcur.h"
#include "CvSatSubtypeParcur.h"
#include "CvSatSubtypeSplsur.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"
#include "nlib/points.h"

#include <cmath>
#include <typeinfo>

namespace {

// The knots in (value, multiplicity) pairs, a pair per run of exactly equal values; the clamping
// knot at each end is dropped from its pair's multiplicity, as SAT counts it.
long GroupKnots(const double* knots, long lastIndex, CvStdVector<CvSatKnot>& out) {
    // The cubic knots 0 0 0 0 0.5 1 1 1 1, with lastIndex 8, make three runs, (0, 4), (0.5, 1) and
    // (1, 4), and leave as (0, 3), (0.5, 1) and (1, 3).
    out.clear();
    // A body holds a great many short knot vectors: each gets exactly the room its runs take.
    unsigned runs = 0;
    for (long i = 0; i <= lastIndex; ++i)
        runs += i == 0 || knots[i] != knots[i - 1] ? 1 : 0;
    out.reserve_exactly(runs);
    for (long i = 0; i <= lastIndex; ++i) {
        // The comparison is exact, here and in the count above, so knots that differ by rounding
        // alone stay separate pairs and the room reserved matches the pairs made.
        if (i > 0 && knots[i] == knots[i - 1]) {
            ++out.back().second;
            continue;
        }
        out.push_back(CvSatKnot(knots[i], 1));
        const long status = out.IsOkay();
        if (status != 1000)
            return status;
    }
    // A lastIndex of -1 gives no pairs, and the step below would then have no end to index.
    if (out.size() == 0)
        return 1000;
    // With a single run both pointers name the same pair, which then loses two: a multiplicity of
    // 4 becomes 2. The test for more than 0 keeps a multiplicity of 1 from ending at -1.
    for (CvSatKnot* end : {&out[out.size() - 1], &out[0]})
        end->second -= end->second > 0 ? 1 : 0;
    return 1000;
}

// The control values of one homogeneous point: x, y, z when threeD, then the weight when
// rational.
void AppendControlPoint(const hpoint& h, bool threeD, bool rational, CvStdVector<double>& out) {
    // The order is fixed: a rational point in the plane gives x, y, w and one in space x, y, z, w.
    // ControlValueCount must be changed along with it.
    double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
    A_exteco(&h, &x, &y, &z);
    A_extwei(&h, &w);
    out.push_back(x);
    out.push_back(y);
    if (threeD)
        out.push_back(z);
    if (rational)
        out.push_back(w);
}

// The count of control values that AppendControlPoint gives the points 0 to lastIndex.
unsigned ControlValueCount(long lastIndex, bool threeD, bool rational) {
    // Four rational points in space, lastIndex 3, take 4 * 4 = 16 values; a lastIndex of -1 takes
    // none.
    const long perPoint = 2 + (threeD ? 1 : 0) + (rational ? 1 : 0);
    return lastIndex < 0 ? 0u : static_cast<unsigned>((lastIndex + 1) * perPoint);
}

// Whether the boundary through a and b (two points of it) collapses within tolerance.
bool Collapses(const point& a, const point& b, double tolerance) {
    // The comparison is strict, so points exactly tolerance apart do not collapse, and a tolerance
    // of 0 finds no collapse even for equal points.
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) < tolerance;
}

// Names the ends of one parameter direction at which the surface shrinks to a point; low is the
// start of the range, high its end.
const char* SingularityWord(bool low, bool high) {
    if (low && high)
        return "both";
    if (low)
        return "low";
    return high ? "high" : "none";
}

CvSatInterval BothBounds(double start, double end) {
    CvSatInterval interval;
    interval.start = start;
    interval.end = end;
    return interval;
}

} // namespace

long CvNlibSatCreator::WritePoint(const CvNlibPoint* p) {
    int index = -1;
    const long status = WritePoint(p->GetPoint(), p->GetFirstAttribute(), index);
    // The index is valid only after success, so a point that could not be stored does not join the
    // top-level entities that Postlude counts.
    return status == 1000 ? AddTopLevel(index) : status;
}

long CvNlibSatCreator::WritePoint(const point* p) {
    int index = -1;
    const long status = WritePoint(*p, nullptr, index);
    return status == 1000 ? AddTopLevel(index) : status;
}

long CvNlibSatCreator::WriteCurve(const curve* c) {
    int index = -1;
    return WriteCurve(c, nullptr, 1e-6, index);
}

long CvNlibSatCreator::WriteSurface(const CvNlibSurface* s) {
    if (!s)
        return 1001;
    // The work is done on a copy because its attributes are about to be taken off it, which must
    // not happen to the caller's surface.
    CvNlibSurface* copy = nullptr;
    long status = s->MakeCopy(copy);
    if (status != 1000)
        return status;
    // The face, which a reader gives back with its attributes, carries the surface's.
    CvNlibTrimmedSurface whole(copy, true);
    whole.ResetAttributes(copy->ReleaseAttributes());
    if ((status = whole.NaturalOuterTrimLoop()) != 1000)
        return status;
    return WriteTrimmedSurface(&whole);
}

long CvNlibSatCreator::WriteSurface(const surface* s) {
    // NLib reads a record's data only through a non-constant record; nothing is changed. The
    // copies made for the body live in the workspace until the body is written.
    CvNlibStack workspace;
    // The wrapper is declared after the workspace it uses, so it is destroyed before it.
    const CvNlibSURFACE wrapped(const_cast<surface*>(s), workspace());
    return WriteSurface(&wrapped);
}

long CvNlibSatCreator::WritePoint(const point& p, const CvNlibAttribute* attributes, int& index) {
    CvSatEntityPoint* record = nullptr;
    const long status = AddRecord(attributes, record, index);
    // AddRecord has already stored the record in the file; the position is filled in through the
    // pointer it gave back, which is valid only on success.
    if (status == 1000)
        record->position = CvSatPosition{p.x, p.y, p.z};
    return status;
}

long CvNlibSatCreator::WriteCurve(const curve* c, const CvNlibAttribute* attributes,
                                  double tolerance, int& index) {
    // The pointer owns the record until StoreEntity takes it, so the early returns in between free
    // it.
    CvStdAutoPtr<CvSatEntityIntcurve> record(new CvSatEntityIntcurve);
    if (!record.get())
        return CvSatNoMemory(__LINE__);
    record->intcurve.reversed = false;
    const long status = MakeSubCurve(c, tolerance, record->intcurve.subtype);
    if (status != 1000)
        return status;
    return StoreEntity(record.release(), attributes, index);
}

long CvNlibSatCreator::MakeSubCurve(const curve* c, double tolerance, CvSatSubtype*& subtype) {
    CvStdAutoPtr<CvSatSubtypeExactcur> made(new CvSatSubtypeExactcur);
    if (!made.get())
        return CvSatNoMemory(__LINE__);
    made->approxLevel = "full";
    CvStdAutoPtr<CvSatBSplineCurve> approximation;
    // The text assigned to approxLevel can fail for want of memory; the B-spline is built only
    // when it is sound.
    long status = made->approxLevel.IsOkay();
    if (status == 1000)
        status = MakeBSplineCurve(c, 3, approximation);
    if (status != 1000)
        return status;
    made->fullApprox.reset(approximation.release());
    made->fullFitTolerance = tolerance;
    // The range is the curve's own parameter range, the same that WriteEdge reads for the
    // parameters of the edge's vertices.
    double start = 0.0, end = 0.0;
    U_curpar(c, &start, &end);
    made->exactRange = BothBounds(start, end);
    // AddSubtype takes a pointer to the base class, hence the change of owner. Afterwards the
    // file's table owns the subtype, and the pointer given back in subtype is only borrowed.
    CvStdAutoPtr<CvSatSubtype> handed(made.release());
    return AddSubtype(handed, subtype);
}

long CvNlibSatCreator::MakeBSplineCurve(const curve* c, unsigned dimension,
                                        CvStdAutoPtr<CvSatBSplineCurve>& out) {
    out.reset(new CvSatBSplineCurve);
    if (!out.get())
        return CvSatNoMemory(__LINE__);
    // Both are last indices, not counts: a clamped cubic with four control points has n = 3 and m
    // = 7.
    long n = -1, m = -1;
    hpoint* points = nullptr;
    short degree = 0;
    double* knots = nullptr;
    // The record is only read; NLib's accessor hands out pointers that could write it.
    if (U_curbre(const_cast<curve*>(c), &n, &points, &degree, &m, &knots) != 0)
        return 1001;
    CvSatBSplineCurve& b = *out;
    b.dimension = dimension;
    // This flag decides whether weights are written, so it is set before the room is reckoned and
    // the points are appended.
    b.rational = U_iscurr(c) == 1;
    b.degree = degree;
    // A closed curve is marked closed but not periodic, unlike a surface, for which
    // MakeBSplineSurface sets both alike.
    b.closed = U_iscurc(c) == 1;
    b.periodic = false;
    const long status = GroupKnots(knots, m, b.knots);
    if (status != 1000)
        return status;
    b.controlValues.reserve_exactly(ControlValueCount(n, dimension == 3, b.rational));
    for (long i = 0; i <= n; ++i)
        AppendControlPoint(points[i], dimension == 3, b.rational, b.controlValues);
    // The appends are not checked one by one; the status of the finished curve is asked for once,
    // here.
    return b.IsOkay();
}

long CvNlibSatCreator::WriteSurface(const CvNlibSurface* s, double tolerance, int& index) {
    // A plain NURBS surface with a sound record is read in place: an exact copy would only
    // repeat it.
    if (typeid(*s) == typeid(CvNlibSURFACE)) {
        // The exact type is compared, so a class derived from CvNlibSURFACE goes through MakeNurbs
        // below and its own way of making the form is respected.
        const surface* own = static_cast<const CvNlibSURFACE*>(s)->GetSurface();
        // Called without outputs, U_surpar serves only as a test of the record; a record it
        // refuses falls through to MakeNurbs.
        if (U_surpar(own, nullptr, nullptr, nullptr, nullptr) == 0)
            return WriteSurface(own, s->GetFirstAttribute(), tolerance, index);
    }
    // The NURBS form lives in this workspace, which must last until WriteSurface returns. The SAT
    // record holds its own copies of the knots and control values, so nothing in it points here
    // afterwards.
    CvNlibStack workspace;
    surface* nurbs = nullptr;
    const long status = s->MakeNurbs(workspace(), tolerance, nurbs);
    if (status != 1000) {
        // The surface is noted before the status goes back, because the callers see only a number.
        NoteFailedSurface(*s);
        return status;
    }
    return WriteSurface(nurbs, s->GetFirstAttribute(), tolerance, index);
}

long CvNlibSatCreator::WriteSurface(const surface* s, const CvNlibAttribute* attributes,
                                    double tolerance, int& index) {
    CvStdAutoPtr<CvSatEntitySpline> record(new CvSatEntitySpline);
    if (!record.get())
        return CvSatNoMemory(__LINE__);
    record->spline.reversed = false;
    const long status = MakeSubSurface(s, tolerance, record->spline.subtype);
    if (status != 1000)
        return status;
    return StoreEntity(record.release(), attributes, index);
}

long CvNlibSatCreator::MakeSubSurface(const surface* s, double tolerance, CvSatSubtype*& subtype) {
    CvStdAutoPtr<CvSatSubtypeExactsur> made(new CvSatSubtypeExactsur);
    if (!made.get())
        return CvSatNoMemory(__LINE__);
    made->approxLevel = "full";
    long status = made->approxLevel.IsOkay();
    if (status != 1000)
        return status;
    CvStdAutoPtr<CvSatBSplineSurface> approximation;
    if ((status = MakeBSplineSurface(s, approximation)) != 1000)
        return status;
    made->fullApprox.reset(approximation.release());
    made->fullFitTolerance = tolerance;
    // The start lies above the end, so the interval holds no parameter. Unlike MakeSubCurve, this
    // does not copy the range of the geometry.
    made->exactURange = BothBounds(1.0, 0.0);
    made->exactVRange = BothBounds(1.0, 0.0);
    CvStdAutoPtr<CvSatSubtype> handed(made.release());
    return AddSubtype(handed, subtype);
}

long CvNlibSatCreator::MakeBSplineSurface(const surface* s,
                                          CvStdAutoPtr<CvSatBSplineSurface>& out) {
    out.reset(new CvSatBSplineSurface);
    if (!out.get())
        return CvSatNoMemory(__LINE__);
    // Last indices again: n and m of the control net in u and v, r and sv of the u and v knots.
    long n = -1, m = -1, r = -1, sv = -1;
    hpoint** net = nullptr;
    short uDegree = 0, vDegree = 0;
    double* uKnots = nullptr;
    double* vKnots = nullptr;
    // The record is only read; NLib's accessor hands out pointers that could write it.
    if (U_surbre(const_cast<surface*>(s), &n, &m, &net, &uDegree, &vDegree, &r, &sv, &uKnots,
                 &vKnots) != 0)
        return 1001;
    CvSatBSplineSurface& b = *out;
    b.rational = U_issurr(s) == 1;
    b.uDegree = uDegree;
    b.vDegree = vDegree;
    // A direction that closes is marked periodic as well.
    b.uClosed = b.uPeriodic = U_issurc(s, 1) == 1;
    b.vClosed = b.vPeriodic = U_issurc(s, 2) == 1;

    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    U_surpar(s, &u0, &u1, &v0, &v1);
    const double uMid = 0.5 * (u0 + u1);
    const double vMid = 0.5 * (v0 + v1);
    // Each boundary is tried at its start and its middle; the corner (u0, v0) serves two.
    const double at[7][2] = {{u0, v0},   {u0, vMid}, {u1, v0},  {u1, vMid},
                             {uMid, v0}, {u0, v1},   {uMid, v1}};
    // Points 0 and 1 lie on the boundary u0, 2 and 3 on u1, 0 and 4 on v0, 5 and 6 on v1.
    point p[7]{};
    for (int i = 0; i < 7; ++i) {
        if (N_surevn(s, at[i][0], at[i][1], 2, 2, &p[i]) != 0)
            return 1001;
    }
    // The start is compared with the middle, not the end, because a closed boundary ends where it
    // starts without being a point: on a circle of radius 5 the start and the middle can be 10
    // apart. A cone with its apex at v0 has points 0 and 4 together and gets "low" in v. The
    // creator's m_tolerance decides, not the fit tolerance given to MakeSubSurface.
    const bool uLow = Collapses(p[0], p[1], m_tolerance);
    const bool uHigh = Collapses(p[2], p[3], m_tolerance);
    const bool vLow = Collapses(p[0], p[4], m_tolerance);
    const bool vHigh = Collapses(p[5], p[6], m_tolerance);
    b.uSingularity = SingularityWord(uLow, uHigh);
    b.vSingularity = SingularityWord(vLow, vHigh);

    long status = 1000;
    if ((status = GroupKnots(uKnots, r, b.uKnots)) != 1000 ||
        (status = GroupKnots(vKnots, sv, b.vKnots)) != 1000)
        return status;
    // The net is counted as one row, so its number of points less one is the last index: n = 3 and
    // m = 1 give 8 points, last index 7, and 24 values without weights.
    b.controlValues.reserve_exactly(ControlValueCount((n + 1) * (m + 1) - 1, true, b.rational));
    // The u index runs fastest: net[0][0], net[1][0] and so on to net[n][0], then the next v.
    // Swapping the loops would transpose the surface.
    for (long j = 0; j <= m; ++j)
        for (long i = 0; i <= n; ++i)
            AppendControlPoint(net[i][j], true, b.rational, b.controlValues);
    if ((status = b.uSingularity.IsOkay()) != 1000 || (status = b.vSingularity.IsOkay()) != 1000)
        return status;
    return b.IsOkay();
}

long CvNlibSatCreator::MakeSubPcurve(const curve* c, double tolerance,
                                     const CvSatSurfaceBase* surface, bool sense,
                                     CvSatSubtype*& subtype) {
    CvStdAutoPtr<CvSatSubtypeExpParcur> made(new CvSatSubtypeExpParcur);
    if (!made.get())
        return CvSatNoMemory(__LINE__);
    CvStdAutoPtr<CvSatBSplineCurve> parameterCurve;
    // Two dimensions drop z: the control points are (u, v), with a weight when the curve is
    // rational.
    long status = MakeBSplineCurve(c, 2, parameterCurve);
    if (status != 1000)
        return status;
    made->curve = parameterCurve.release();
    made->fitTolerance = tolerance;
    // The pcurve gets a surface of its own, since the flip below must not reach the definition
    // that the face's record holds.
    if ((status = surface->MakeCopy(made->surface)) != 1000)
        return status;
    // The flag is toggled, not set, so a copy that is already reversed becomes forward. It is a
    // member of the spline surface, so a surface of another type is refused with 1001.
    if (!sense) {
        if (!made->surface->CanSafelyCastToType(CvSatTagSurfaceSpline))
            return 1001;
        CvSatSurfaceSpline* spline = static_cast<CvSatSurfaceSpline*>(made->surface);
        spline->reversed = !spline->reversed;
    }
    CvStdAutoPtr<CvSatSubtype> handed(made.release());
    return AddSubtype(handed, subtype);
}
