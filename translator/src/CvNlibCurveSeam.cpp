/*
 * Locates a point on a NURBS curve and extracts a stretch that runs past the curve's end and on
 * from its start. The search yields a parameter of the kind the extraction takes as its limits.
 * Pieces are cut on a local stack, and only the joined curve is placed on the caller's.
 */
#include "CvNlibCurveWrappers.h"

#include "CvNlibCurveShared.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/curve_point.h"
#include "nlib/splitting.h"

long FindNurbsParameterOfPoint(curve* c, double tolerance, const point& p, point& found,
                               double& t) {
    CvNlibStack scratch;
    gcprecord record{};
    short inside = 0;
    // The first search passes a distance of five tolerances. If it finds nothing, a second one
    // passes -1.0 instead, with a fresh record and without the closeness assertion.
    if (U_inigcp(&record) == 0 &&
        N_gprgcp(c, &p, 5.0 * tolerance, tolerance, 0.00001, &record, &t, &found, &inside,
                 scratch()) == 0 &&
        inside == 1) {
        CvAdjustIfNearKnot(c, t);
        cv_assert(Distance(found, p) < 10.0 * tolerance, kCurveSourceFile, __LINE__);
        return 1000;
    }
    if (U_inigcp(&record) == 0 &&
        N_gprgcp(c, &p, -1.0, tolerance, 0.00001, &record, &t, &found, &inside, scratch()) == 0 &&
        inside == 1) {
        CvAdjustIfNearKnot(c, t);
        return 1000;
    }
    return 1001;
}

long JoinAcrossNurbsSeam(curve*& c, stacks* ws, double tolerance, double t0, double t1) {
    double u0 = 0.0;
    double u1 = 0.0;
    if (U_curpar(c, &u0, &u1) != 0)
        return 1001;
    // The part from t0 to the seam, then the part from the seam to t1; a point found exactly at
    // the seam leaves one of them empty.
    CvNlibStack scratch;
    CvStdVector<curve*> pieces;
    // On a curve over 0 to 10 with t0 = 8 and t1 = 3, the pieces are 8 to 10 and 0 to 3, in the
    // order of travel.
    const double bounds[2][2] = {{t0, u1}, {u0, t1}};
    for (const auto& bound : bounds) {
        if (!(bound[1] > bound[0]))
            continue;
        curve* piece = nullptr;
        long status = MakeRawCurve(scratch(), piece);
        if (status != 1000)
            return status;
        if (N_toocsg(c, bound[0], bound[1], piece, scratch(), scratch()) != 0)
            return 1001;
        pieces.push_back(piece);
        status = pieces.IsOkay();
        if (status != 1000)
            return status;
    }
    curve* joined = nullptr;
    const long status = JoinNurbsPieces(ws, tolerance, pieces, joined);
    // Replaced only on success, so after a failure c still points at the original curve.
    if (status == 1000)
        c = joined;
    return status;
}
