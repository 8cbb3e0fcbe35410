/*
 * Builds NURBS forms of a curve displaced sideways from a base curve, by a constant distance or by
 * one that changes along the parameter. Create copies the base and, for the function law, the
 * distance curve, so the object owns both. Constant offsets go straight to an NLib offset routine,
 * while varying ones are fitted through a callback that reads its input from a file-level record.
 * In both cases the reversal flag and the matrix are applied last, to the finished NURBS.
 */
#include "CvNlibCurveComposite.h"

#include "CvMatrixFunctions.h"
#include "CvNlibCurveShared.h"
#include "CvNlibStack.h"

#include "iwos_ErrorMessage.h"
#include "nlib/access.h"
#include "nlib/approximation.h"
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "nlib/matrix.h"
#include "nlib/workspace.h"

namespace {

// What the NLib approximation's callback evaluates: the offset of the base NURBS at a distance
// that varies linearly or follows a coordinate of a function curve. NLib's callback takes no
// context, so the conversion hands it over here and is not re-entrant.
struct OffsetLaw {
    // Borrowed: it points at a curve on the scratch stack of the running conversion and must not
    // be used after that conversion returns.
    const curve* base = nullptr;
    double baseEnd = 0.0;
    point normal{};
    CvNlibOffsetCurveDistanceType type = CvNlibOffsetLinear;
    double D1 = 0.0;
    double TD1 = 0.0;
    double D2 = 0.0;
    double TD2 = 0.0;
    const curve* function = nullptr;
    double functionEnd = 0.0;
    unsigned coordinate = 0;
};

// Filled just before the fit and reset right after it, so no pointer to a scratch curve stays here
// between conversions.
OffsetLaw g_offsetLaw;

bool OffsetDistance(double t, double& d) {
    const OffsetLaw& law = g_offsetLaw;
    if (law.type == CvNlibOffsetLinear) {
        // A straight line through (TD1, D1) and (TD2, D2) that continues beyond both: with D1 = 1,
        // TD1 = 0, D2 = 3 and TD2 = 4, t = 1 gives 1.5 and t = 6 gives 4.
        d = law.D1 + (law.D2 - law.D1) * (t - law.TD1) / (law.TD2 - law.TD1);
        return true;
    }
    point p{};
    // The function curve is evaluated at the base's own parameter t, with no mapping between the
    // two ranges. The side argument changes once t reaches the end of the range.
    if (N_curevn(law.function, t, t < law.functionEnd ? 1 : 2, &p) != 0)
        return false;
    d = law.coordinate == 1 ? p.x : law.coordinate == 2 ? p.y : p.z;
    return true;
}

// Callback for N_apppca: returns 0 with the point, or 1 to make the fit fail. The direction is
// normal cross tangent, scaled to unit length, so a normal (0, 0, 1) and a tangent (1, 0, 0) move
// the point along (0, 1, 0) for a positive distance.
short OffsetPoint(double t, point* p) {
    const OffsetLaw& law = g_offsetLaw;
    point ders[2];
    if (N_curder(law.base, t, t < law.baseEnd ? 1 : 2, 1, ders) != 0)
        return 1;
    point side{};
    G_veccro(&law.normal, &ders[1], &side);
    double d = 0.0;
    // The side vector vanishes where the tangent is zero or parallel to the normal, so normalising
    // has to succeed before the distance is applied.
    if (G_vecnip(&side) != 0 || !OffsetDistance(t, d))
        return 1;
    *p = {ders[0].x + d * side.x, ders[0].y + d * side.y, ders[0].z + d * side.z};
    return 0;
}

} // namespace

CvNlibOffsetCurve::CvNlibOffsetCurve() {
    N_inurbs(&m_workspace);
    M_inirma(&m_transformation);
}

CvNlibOffsetCurve::~CvNlibOffsetCurve() {
    N_enurbs(&m_workspace);
    delete m_function;
    delete m_base;
}

long CvNlibOffsetCurve::Create(const CvNlibCurve* base, CvNlibOffsetCurveDistanceType type,
                               const CvNlibCurve* function, unsigned coordinate, bool arcLengthLaw,
                               double D1, double TD1, double D2, double TD2, double VX, double VY,
                               double VZ, double T1, double T2) {
    if (!base)
        return 1001;
    CvNlibCurve* baseCopy = nullptr;
    long status = base->MakeCopy(baseCopy);
    if (status != 1000)
        return status;
    // Deleted only after the new copy exists, so a failed copy leaves the old base in place.
    delete m_base;
    m_base = baseCopy;
    m_type = type;
    // A function curve is required for the function law and refused for every other type.
    if (type == CvNlibOffsetFunction) {
        if (!function)
            return 1001;
        CvNlibCurve* functionCopy = nullptr;
        status = function->MakeCopy(functionCopy);
        if (status != 1000)
            return status;
        delete m_function;
        m_function = functionCopy;
    } else if (function) {
        return 1001;
    }
    m_coordinate = coordinate;
    m_arcLengthLaw = arcLengthLaw;
    m_D1 = D1;
    m_TD1 = TD1;
    m_D2 = D2;
    m_TD2 = TD2;
    m_VX = VX;
    m_VY = VY;
    m_VZ = VZ;
    // The stretch of the base that is offset, in the base's own parameter; GetParameterRange
    // reports it as the range of this curve.
    m_T1 = T1;
    m_T2 = T2;
    return 1000;
}

// The base, the normal and the distances stay as they were given, because the matrix is applied
// only to the finished NURBS.
long CvNlibOffsetCurve::Transform(const rmatrix* m) {
    return TransformTransform(m_transformation, m, &m_workspace);
}

long CvNlibOffsetCurve::GetTypeString(CvStdString& text) const {
    return BaseTypeString("offset ", m_base, text);
}

long CvNlibOffsetCurve::MakeCopy(CvNlibCurve*& copy) const {
    CvNlibOffsetCurve* made = new CvNlibOffsetCurve;
    if (made && m_base) {
        long status = made->Create(m_base, m_type, m_function, m_coordinate, m_arcLengthLaw, m_D1,
                                   m_TD1, m_D2, m_TD2, m_VX, m_VY, m_VZ, m_T1, m_T2);
        // Create knows nothing of the matrix or the reversal flag, so both are carried over
        // separately once it has succeeded.
        if (status == 1000 && M_isrman(&m_transformation) == 0)
            status = made->Transform(&m_transformation);
        if (status != 1000) {
            delete made;
            return status;
        }
        made->m_reversed = m_reversed;
    }
    return FinishCopy<CvNlibCurve>(made, copy);
}

long CvNlibOffsetCurve::MakeReversedCopy(CvNlibCurve*& copy) const {
    const long status = MakeCopy(copy);
    // The flag is toggled on top of the one MakeCopy carried over, so reversing twice restores the
    // direction. The cast holds because MakeCopy builds a CvNlibOffsetCurve.
    if (status == 1000)
        static_cast<CvNlibOffsetCurve*>(copy)->ToggleReverseFlag();
    return status;
}

long CvNlibOffsetCurve::GetParameterRange(double& start, double& end) const {
    start = m_T1;
    end = m_T2;
    return 1000;
}

// Conversion over a sub-range is refused; NURBS forms exist only for the whole range.
long CvNlibOffsetCurve::MakeSingleNurbs(stacks*, CvNlibCurveNurbsMode, double, double, double,
                                        curve*&) const {
    return 1001;
}

long CvNlibOffsetCurve::ApproximateVaryingOffset(stacks* scratch, stacks* ws, double tolerance,
                                                 curve*& out) const {
    // Equal parameters would make the interpolation in OffsetDistance divide by zero.
    if (m_type == CvNlibOffsetLinear && m_TD1 == m_TD2)
        return 1001;
    curve* baseNurbs = nullptr;
    // The mode decides which parameter the distance law sees as t: that of the base's arc-length
    // form when the flag is set, otherwise that of its non-rational form.
    const CvNlibCurveNurbsMode baseMode =
        m_arcLengthLaw ? CvNlibCurveNurbsArcLength : CvNlibCurveNurbsNonRational;
    long status = m_base->MakeSingleNurbs(scratch, baseMode, m_T1, m_T2, tolerance, baseNurbs);
    if (status != 1000)
        return status;
    OffsetLaw law;
    law.base = baseNurbs;
    double a = 0.0;
    U_curpar(baseNurbs, &a, &law.baseEnd);
    law.normal = {m_VX, m_VY, m_VZ};
    law.type = m_type;
    law.D1 = m_D1;
    law.TD1 = m_TD1;
    law.D2 = m_D2;
    law.TD2 = m_TD2;
    if (m_type == CvNlibOffsetFunction) {
        // Checked here because OffsetDistance reads z for anything other than 1 or 2.
        if (m_coordinate < 1 || m_coordinate > 3)
            return 1001;
        curve* functionNurbs = nullptr;
        status = m_function->MakeSingleNurbs(scratch, CvNlibCurveNurbsNonRational, tolerance,
                                             functionNurbs);
        if (status != 1000)
            return status;
        double functionStart = 0.0;
        U_curpar(functionNurbs, &functionStart, &law.functionEnd);
        law.function = functionNurbs;
        law.coordinate = m_coordinate;
    }
    status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    // No early return may come between this line and the reset below, since the record points at
    // curves the caller's scratch stack will release.
    g_offsetLaw = law;
    const short fitted =
        N_apppca(OffsetPoint, a, law.baseEnd, 0, 0, 3, 2, nullptr, tolerance, 1.0, 1e-6, out, ws);
    g_offsetLaw = OffsetLaw{};
    return fitted == 0 ? 1000 : 1001;
}

long CvNlibOffsetCurve::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                                        curve*& out) const {
    if ((mode != CvNlibCurveNurbsExact && mode != CvNlibCurveNurbsExactSplit) || !m_base)
        return 1001;
    CvNlibStack scratch;
    long status = 1001;
    if (m_type == CvNlibOffsetConstant) {
        curve* baseNurbs = nullptr;
        status = m_base->MakeSingleNurbs(scratch(), CvNlibCurveNurbsExactSplit, m_T1, m_T2,
                                         tolerance, baseNurbs);
        if (status != 1000)
            return status;
        // The constant offset is requested with the degree of the base and uses D1 as its only
        // distance.
        short degree = 0;
        U_curdeg(baseNurbs, &degree);
        status = MakeRawCurve(ws, out);
        if (status != 1000)
            return status;
        const point normal{m_VX, m_VY, m_VZ};
        if (N_appocs(baseNurbs, &normal, m_D1, degree, 1, 1, tolerance, out, ws) != 0)
            return 1001;
    } else if (m_type == CvNlibOffsetLinear || m_type == CvNlibOffsetFunction) {
        status = ApproximateVaryingOffset(scratch(), ws, tolerance, out);
        if (status != 1000)
            return status;
    } else {
        return 1001;
    }
    // The normal and distances refer to the untransformed base, so the matrix has to follow the
    // offsetting: one that scales by 2 turns a distance of 3 into 6.
    return ApplyOrientationAndTransformation(out, m_reversed, m_transformation, ws);
}
