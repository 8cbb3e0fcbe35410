/*
 * Gives a base curve another parameter interval without changing its shape. The wrapper owns a
 * copy of the base and hands it the geometric requests, such as transforming, end points and
 * boxes, while reporting its own interval. NURBS forms are built by the base and then have their
 * knots moved to the new interval, which makes the relation between the two parameters linear.
 */
#include "CvNlibCurveWrappers.h"

#include "CvNlibCurveShared.h"

#include "nlib/access.h"

CvNlibReparameterizedCurve::~CvNlibReparameterizedCurve() {
    delete m_base;
}

long CvNlibReparameterizedCurve::Create(const CvNlibCurve* base, double s0, double s1) {
    // Written as a negation so that a NaN limit is refused too. An increasing interval also keeps
    // the divisor in the sub-range conversion from being zero.
    if (!base || !(s0 < s1))
        return 1001;
    CvNlibCurve* copy = nullptr;
    const long status = base->MakeCopy(copy);
    if (status != 1000)
        return status;
    // The old base goes only after the copy has succeeded, so a failed call leaves the object
    // unchanged.
    delete m_base;
    m_base = copy;
    m_s0 = s0;
    m_s1 = s1;
    return 1000;
}

long CvNlibReparameterizedCurve::GetMinMaxBox(minmaxbox& box) const {
    return m_base ? m_base->GetMinMaxBox(box) : 1001;
}

long CvNlibReparameterizedCurve::Transform(const rmatrix* m) {
    return m_base ? m_base->Transform(m) : 1001;
}

long CvNlibReparameterizedCurve::GetEndPoints(point& start, point& end) const {
    return m_base ? m_base->GetEndPoints(start, end) : 1001;
}

bool CvNlibReparameterizedCurve::NurbsParameterizationCorrect() const {
    return m_base && m_base->NurbsParameterizationCorrect();
}

long CvNlibReparameterizedCurve::GetTypeString(CvStdString& text) const {
    return BaseTypeString("reparameterized ", m_base, text);
}

long CvNlibReparameterizedCurve::GetParameterRange(double& start, double& end) const {
    if (!m_base)
        return 1001;
    start = m_s0;
    end = m_s1;
    return 1000;
}

long CvNlibReparameterizedCurve::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode,
                                                 double tolerance, curve*& out) const {
    if (!m_base)
        return 1001;
    const long status = m_base->MakeSingleNurbs(ws, mode, tolerance, out);
    if (status != 1000)
        return status;
    // The curve arrives with the knot range the base gave it, so the knots are rescaled in place
    // to s0 to s1.
    return U_curkts(out, m_s0, m_s1) == 0 ? 1000 : 1001;
}

long CvNlibReparameterizedCurve::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode,
                                                 double start, double end, double tolerance,
                                                 curve*& out) const {
    if (!m_base)
        return 1001;
    double a = 0.0;
    double b = 0.0;
    long status = m_base->GetParameterRange(a, b);
    if (status != 1000)
        return status;
    // Maps the requested limits back to the base's parameter. With a base range of 0 to 1 and an
    // interval of 10 to 20 the scale is 0.1, so 12 to 15 asks the base for 0.2 to 0.5; the
    // resulting knots are then set to 12 to 15.
    const double scale = (b - a) / (m_s1 - m_s0);
    status = m_base->MakeSingleNurbs(ws, mode, a + scale * (start - m_s0), a + scale * (end - m_s0),
                                     tolerance, out);
    if (status != 1000)
        return status;
    return U_curkts(out, start, end) == 0 ? 1000 : 1001;
}

long CvNlibReparameterizedCurve::MakeCopy(CvNlibCurve*& copy) const {
    CvNlibReparameterizedCurve* made = new CvNlibReparameterizedCurve;
    // Create refuses a missing base, so a wrapper without one is copied as an empty wrapper.
    if (made && m_base) {
        const long status = made->Create(m_base, m_s0, m_s1);
        if (status != 1000) {
            delete made;
            return status;
        }
    }
    return FinishCopy<CvNlibCurve>(made, copy);
}

long CvNlibReparameterizedCurve::MakeReversedCopy(CvNlibCurve*& copy) const {
    if (!m_base)
        return 1001;
    CvNlibReparameterizedCurve* made = new CvNlibReparameterizedCurve;
    if (made) {
        CvNlibCurve* reversed = nullptr;
        long status = m_base->MakeReversedCopy(reversed);
        if (status == 1000) {
            // The interval is kept, so only the direction changes and the old start point is now
            // reached at s1. Create copies the reversed base, which is why the temporary can be
            // deleted at once.
            status = made->Create(reversed, m_s0, m_s1);
            delete reversed;
        }
        if (status != 1000) {
            delete made;
            return status;
        }
    }
    return FinishCopy<CvNlibCurve>(made, copy);
}
