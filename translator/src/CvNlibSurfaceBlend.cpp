/*
 * Keeps a blend as copies of its two side surfaces and their curves, with an offset for each side.
 * It has no shape of its own to evaluate here: the parameter range and both NURBS forms are
 * refused with 1001. Extent questions are answered from the side surfaces instead, with boxes
 * widened by the offsets.
 */
#include "CvNlibSurfaceDerived.h"

#include "CvBoxFunctions.h"
#include "CvNlibSurfaceShared.h"

#include <cmath>

CvNlibBlendSurface::~CvNlibBlendSurface() {
    delete m_leftSurface;
    delete m_leftCurve;
    delete m_rightSurface;
    delete m_rightCurve;
}

// The offsets are stored only after all four copies succeed; a failure part way leaves the earlier
// members already replaced.
long CvNlibBlendSurface::Create(const CvNlibSurface* leftSurface, const CvNlibCurve* leftCurve,
                                const CvNlibSurface* rightSurface, const CvNlibCurve* rightCurve,
                                double leftOffset, double rightOffset) {
    long status = ReplaceByCopy(leftSurface, m_leftSurface);
    if (status == 1000)
        status = ReplaceByCopy(leftCurve, m_leftCurve);
    if (status == 1000)
        status = ReplaceByCopy(rightSurface, m_rightSurface);
    if (status == 1000)
        status = ReplaceByCopy(rightCurve, m_rightCurve);
    if (status != 1000)
        return status;
    m_leftOffset = leftOffset;
    m_rightOffset = rightOffset;
    return 1000;
}

// Magnitudes are added so that offsets of opposite sign do not cancel: -2 and 3 widen by 5, not 1.
double CvNlibBlendSurface::Widening() const {
    return std::fabs(m_leftOffset) + std::fabs(m_rightOffset);
}

long CvNlibBlendSurface::GetMinMaxBox(minmaxbox& box) const {
    if (!m_leftSurface || !m_rightSurface)
        return 1001;
    // An infinite side has no useful box, so the right one stands in for an infinite left one; two
    // infinite sides give 1001.
    const CvNlibSurface* bounded = m_leftSurface;
    if (m_leftSurface->IsInfinite()) {
        if (m_rightSurface->IsInfinite())
            return 1001;
        bounded = m_rightSurface;
    }
    const long status = bounded->GetMinMaxBox(box);
    if (status != 1000)
        return status;
    WidenBox(box, Widening());
    return 1000;
}

long CvNlibBlendSurface::Transform(const rmatrix* m) {
    if (!m_leftSurface || !m_rightSurface)
        return 1001;
    const long status = m_leftSurface->Transform(m);
    if (status != 1000)
        return status;
    return m_rightSurface->Transform(m);
}

long CvNlibBlendSurface::GetTypeString(CvStdString& text) const {
    text = "blend surface";
    return text.IsOkay();
}

// If the allocation yields null, Create is skipped and the status stays 1000, leaving the null
// pointer for FinishSurfaceCopy to handle.
long CvNlibBlendSurface::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibBlendSurface* made = new CvNlibBlendSurface;
    const long status = made ? made->Create(m_leftSurface, m_leftCurve, m_rightSurface,
                                            m_rightCurve, m_leftOffset, m_rightOffset)
                             : 1000;
    return FinishSurfaceCopy(made, status, copy);
}

long CvNlibBlendSurface::GetParameterRange(double&, double&, double&, double&) const {
    return 1001;
}

// One infinite side is enough, although GetMinMaxBox can still answer from the other.
bool CvNlibBlendSurface::IsInfinite() const {
    return (m_leftSurface && m_leftSurface->IsInfinite()) ||
           (m_rightSurface && m_rightSurface->IsInfinite());
}

// The box must not be null, as it is copied at once. It is widened first so that the bounded sides
// reach beyond it by the offsets; finite sides are left alone.
long CvNlibBlendSurface::BoundInfinite(const minmaxbox* box) {
    minmaxbox widened = *box;
    WidenBox(widened, Widening());
    for (CvNlibSurface* side : {m_leftSurface, m_rightSurface}) {
        if (side && side->IsInfinite()) {
            const long status = side->BoundInfinite(&widened);
            if (status != 1000)
                return status;
        }
    }
    return 1000;
}

long CvNlibBlendSurface::MakeNurbs(stacks*, double, double, double, double, double,
                                   surface*&) const {
    return 1001;
}

long CvNlibBlendSurface::MakeNurbs(stacks*, double, surface*&) const {
    return 1001;
}
