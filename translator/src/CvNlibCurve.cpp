/*
 * Supplies fallback behaviour for curves through their NURBS form: the bounding box and end points
 * are read from a NURBS made on a scratch stack that lives only for the call. Evaluation answers
 * 1001 by default, so a curve type that can evaluate has to override it.
 */
#include "CvNlibCurve.h"

#include "CvBoxFunctions.h"
#include "CvNlibCurveConics.h"
#include "CvNlibStack.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibCurve";

} // namespace

long CvNlibCurve::GetMinMaxBox(minmaxbox& box) const {
    CvNlibStack scratch;
    curve* nurbs = nullptr;
    const long status = MakeSingleNurbs(scratch(), CvNlibCurveNurbsExact, 0.001, nurbs);
    if (status != 1000)
        return status;
    if (N_curbox(nurbs, &box) != 0)
        return 1001;
    WidenBox(box, 0.001);
    return 1000;
}

long CvNlibCurve::Evaluate(double, point&) const {
    return 1001;
}

long CvNlibCurve::EvaluateDeriv(double, point&) const {
    return 1001;
}

long CvNlibCurve::CorrectForNurbsParameterization(double, double&) const {
    cv_failure("Cannot correct NURBS parameterization", kSourceFile, __LINE__);
}

long CvNlibCurve::MakeNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                            CvStdVector<curve*>& out) const {
    curve* single = nullptr;
    const long status = MakeSingleNurbs(ws, mode, tolerance, single);
    if (status != 1000)
        return status;
    out.push_back(single);
    return out.IsOkay();
}

long CvNlibCurve::GetEndPoints(point& start, point& end) const {
    CvNlibStack scratch;
    CvStdVector<curve*> pieces;
    const long status = MakeNurbs(scratch(), CvNlibCurveNurbsExact, 1e-6, pieces);
    if (status != 1000)
        return status;
    if (pieces.size() == 0)
        return 1001;
    curve* first = pieces[0];
    curve* last = pieces.back();
    // Each end piece is rescaled to run from 0 to 1, so the curve starts at 0 of the first and
    // ends at 1 of the last. A single piece is both and is rescaled once.
    if (U_curkts(first, 0.0, 1.0) != 0 || (last != first && U_curkts(last, 0.0, 1.0) != 0))
        return 1001;
    if (N_curevn(first, 0.0, 2, &start) != 0 || N_curevn(last, 1.0, 1, &end) != 0)
        return 1001;
    return 1000;
}

long CvMoveCurveEnd(CvNlibCurve& c, bool atStart, const point& p) {
    // The minor type is tested before each cast, as static_cast checks nothing at run time; a
    // curve of another type is left unchanged and answers 1001.
    if (c.GetMinorType() == CvNlibCurveMinorNurbs)
        return static_cast<CvNlibCURVE&>(c).ChangeEndPoint(atStart, p);
    if (c.GetMinorType() == CvNlibCurveMinorStraight)
        return static_cast<CvNlibStraight&>(c).ChangeEndPoint(atStart, p);
    return 1001;
}
