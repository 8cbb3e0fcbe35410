/*
 * Holds a conic as six coefficients, a height and two end points, with a reversal flag and a
 * transformation kept beside them. The constructor classifies the conic once, and
 * GetParameterRange picks its formula by that type. The coefficients stay untransformed:
 * MakeSingleNurbs builds the curve from them first and applies orientation and transformation
 * last. The workspace set up in the constructor serves Transform and is released in the
 * destructor.
 */
#include "CvNlibCurveConics.h"

#include "CvMatrixFunctions.h"
#include "CvNlibCurveShared.h"

#include "nlib/builders.h"
#include "nlib/matrix.h"
#include "nlib/workspace.h"

#include <cmath>

namespace {

constexpr double kZero = 1e-14;
constexpr double kTwoPi = 6.283185307179586;

// For A x² + B xy + C y² + D x + E y + F = 0, q is the determinant of the quadratic part and delta
// that of the full symmetric matrix. With A = C = 1, F = -4 and the rest 0, q = 1 and delta = -4,
// so delta * (A + C) = -8 and it is an ellipse; F = 4 has no real points and is degenerate. The
// thresholds are absolute, so scaling all coefficients can change the type.
CvNlibConicType Classify(double A, double B, double C, double D, double E, double F) {
    const double q = A * C - B * B / 4.0;
    const double delta = A * (C * F - E * E / 4.0) - (B / 2.0) * (B * F / 2.0 - D * E / 4.0) +
                         (D / 2.0) * (B * E / 4.0 - C * D / 2.0);
    if (std::fabs(q) < kZero && std::fabs(delta) > kZero)
        return CvNlibConicParabola;
    if (q > 0.0 && delta * (A + C) < 0.0)
        return CvNlibConicEllipse;
    if (q < 0.0 && std::fabs(delta) > kZero)
        return CvNlibConicHyperbola;
    return CvNlibConicDegenerate;
}

} // namespace

CvNlibConic::CvNlibConic(double A, double B, double C, double D, double E, double F, double ZT,
                         double X1, double Y1, double X2, double Y2)
    : m_A(A), m_B(B), m_C(C), m_D(D), m_E(E), m_F(F), m_ZT(ZT), m_X1(X1), m_Y1(Y1), m_X2(X2),
      m_Y2(Y2), m_type(Classify(A, B, C, D, E, F)) {
    N_inurbs(&m_workspace);
    M_inirma(&m_transformation);
}

CvNlibConic::~CvNlibConic() {
    N_enurbs(&m_workspace);
}

long CvNlibConic::Transform(const rmatrix* m) {
    return TransformTransform(m_transformation, m, &m_workspace);
}

long CvNlibConic::GetTypeString(CvStdString& text) const {
    text = "conic";
    return text.IsOkay();
}

long CvNlibConic::MakeCopy(CvNlibCurve*& copy) const {
    CvNlibConic* made = new CvNlibConic(m_A, m_B, m_C, m_D, m_E, m_F, m_ZT, m_X1, m_Y1, m_X2, m_Y2);
    if (made) {
        if (m_reversed)
            made->ToggleReverseFlag();
        if (M_isrman(&m_transformation) == 0) {
            const long status = made->Transform(&m_transformation);
            if (status != 1000) {
                // The copy has not been handed out yet, so it must be deleted here.
                delete made;
                return status;
            }
        }
    }
    return FinishCopy<CvNlibCurve>(made, copy);
}

long CvNlibConic::MakeReversedCopy(CvNlibCurve*& copy) const {
    const long status = MakeCopy(copy);
    // MakeCopy has already carried over the reversal, so the toggle is relative to this conic:
    // reversing a reversed one restores the first direction.
    if (status == 1000)
        static_cast<CvNlibConic*>(copy)->ToggleReverseFlag();
    return status;
}

long CvNlibConic::GetParameterRangeEllipse(double& start, double& end) const {
    // Reads the ellipse as A x² + C y² + F = 0, which needs F opposite in sign to A and C. A = 1,
    // C = 4, F = -4 gives radii 2 and 1.
    const double rx = std::sqrt(-m_F / m_A);
    const double ry = std::sqrt(-m_F / m_C);
    start = std::atan2(m_Y1 / ry, m_X1 / rx);
    end = std::atan2(m_Y2 / ry, m_X2 / rx);
    if (start < 0.0)
        start += kTwoPi;
    // Raises the end until it is not before the start: 3pi/2 to 0 becomes 3pi/2 to 2pi.
    while (end < start)
        end += kTwoPi;
    // The same point at both ends closes the ellipse, as its NURBS form does.
    if (end == start)
        end += kTwoPi;
    return 1000;
}

long CvNlibConic::GetParameterRangeHyperpbola(double& start, double& end) const {
    // This branch opens along x, so y gives the angle; the next opens along y and uses x. For x² -
    // y² = 1, y from 0 to 1 gives 0..pi/4.
    if (m_A * m_F < 0.0 && m_C * m_F > 0.0) {
        const double k = 1.0 / std::sqrt(m_F / m_C);
        start = std::atan(k * m_Y1);
        end = std::atan(k * m_Y2);
    } else if (m_A * m_F > 0.0 && m_C * m_F < 0.0) {
        const double k = 1.0 / std::sqrt(m_F / m_A);
        start = std::atan(k * m_X1);
        end = std::atan(k * m_X2);
    } else {
        return 2314;
    }
    if (start > end)
        std::swap(start, end);
    return start < end ? 1000 : 2314;
}

long CvNlibConic::GetParameterRangeParabola(double& start, double& end) const {
    double first = 0.0;
    double second = 0.0;
    // With A and E present y is a function of x, so x is the parameter; otherwise y is.
    if (std::fabs(m_A) > kZero && std::fabs(m_E) > kZero) {
        first = m_X1;
        second = m_X2;
    } else if (std::fabs(m_C) > kZero && std::fabs(m_D) > kZero) {
        first = m_Y1;
        second = m_Y2;
    } else {
        return 2314;
    }
    // Falling ends are negated to keep the range increasing: 5 to 2 becomes -5..-2. Equal ends
    // fail.
    start = first < second ? first : -first;
    end = first < second ? second : -second;
    return start < end ? 1000 : 2314;
}

long CvNlibConic::GetParameterRange(double& start, double& end) const {
    switch (m_type) {
    case CvNlibConicEllipse:
        return GetParameterRangeEllipse(start, end);
    case CvNlibConicHyperbola:
        return GetParameterRangeHyperpbola(start, end);
    case CvNlibConicParabola:
        return GetParameterRangeParabola(start, end);
    case CvNlibConicDegenerate:
        break;
    }
    return 2314;
}

long CvNlibConic::MakeSingleNurbs(stacks*, CvNlibCurveNurbsMode, double, double, double,
                                  curve*&) const {
    return 1001;
}

long CvNlibConic::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double,
                                  curve*& out) const {
    if (mode > CvNlibCurveNurbsArcLength || mode < CvNlibCurveNurbsExact)
        cv_failure("Unknown case in CvNlibConic::MakeSingleNurbs", kCurveSourceFile, __LINE__);
    // Only the exact modes are supported; the others leave before a curve is allocated.
    if (mode == CvNlibCurveNurbsNonRational || mode == CvNlibCurveNurbsArcLength)
        return 2317;
    const long status = MakeRawCurve(ws, out);
    if (status != 1000)
        return status;
    if (N_igs104(m_A, m_B, m_C, m_D, m_E, m_F, m_ZT, m_X1, m_Y1, m_X2, m_Y2, 2, out, ws) != 0)
        return 1001;
    return ApplyOrientationAndTransformation(out, m_reversed, m_transformation, ws);
}
