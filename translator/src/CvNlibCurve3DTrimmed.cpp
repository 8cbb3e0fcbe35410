#include "CvNlibCurveWrappers.h"

#include "CvBoxFunctions.h"
#include "CvNlibCurveShared.h"
#include "CvPointFunctions.h"

#include "iwos_ErrorMessage.h"
#include "nlib/access.h"
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "nlib/points.h"
#include "nlib/splitting.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kBoxSamples = 24;

// A new trimmed curve on a copy of base from start to end, without attributes.
long NewTrimmedCurve(const CvNlibCurve* base, const point& start, const point& end,
                     CvNlibCurve*& copy) {
    CvNlib3DTrimmedCurve* made = new CvNlib3DTrimmedCurve;
    if (!made) {
        iwos_ErrorMessage(1002, kCurveSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = made->SetBaseCurve(base, start, end);
    if (status != 1000) {
        delete made;
        return status;
    }
    copy = made;
    return 1000;
}

// The index of the first of the segments between consecutive samples nearest to p.
long NearestSegment(const point* samples, const point& p, int& nearest) {
    double best = 0.0;
    for (int i = 0; i + 1 < kBoxSamples; ++i) {
        double distance = 0.0;
        if (G_dispab(&p, &samples[i], &samples[i + 1], &distance) != 0)
            return 1001;
        if (i == 0 || distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return 1000;
}

} // namespace

CvNlib3DTrimmedCurve::~CvNlib3DTrimmedCurve() {
    delete m_base;
}

long CvNlib3DTrimmedCurve::Keep(CvNlibCurve* base, const point& start, const point& end) {
    delete m_base;
    m_base = base;
    m_start = start;
    m_end = end;
    return 1000;
}

long CvNlib3DTrimmedCurve::SetBaseCurve(const CvNlibCurve* base, point start, point end) {
    if (!base)
        return 1001;
    CvNlibCurve* copy = nullptr;
    const long status = base->MakeCopy(copy);
    return status == 1000 ? Keep(copy, start, end) : status;
}

long CvNlib3DTrimmedCurve::SetReversedBaseCurve(const CvNlibCurve* base, point start, point end) {
    if (!base)
        return 1001;
    CvNlibCurve* copy = nullptr;
    const long status = base->MakeReversedCopy(copy);
    return status == 1000 ? Keep(copy, start, end) : status;
}

long CvNlib3DTrimmedCurve::Transform(const rmatrix* m) {
    if (!m_base)
        return 1001;
    const long status = m_base->Transform(m);
    if (status != 1000)
        return status;
    point start{};
    point end{};
    if (A_trapoi(&m_start, m, &start) != 0 || A_trapoi(&m_end, m, &end) != 0)
        return 1001;
    m_start = start;
    m_end = end;
    return 1000;
}

long CvNlib3DTrimmedCurve::GetTypeString(CvStdString& text) const {
    return BaseTypeString("3D trimmed ", m_base, text);
}

long CvNlib3DTrimmedCurve::GetParameterRange(double&, double&) const {
    return 1001;
}

bool CvNlib3DTrimmedCurve::CanEvaluate() const {
    return m_base && m_base->CanEvaluate();
}

long CvNlib3DTrimmedCurve::Evaluate(double t, point& p) const {
    return CanEvaluate() ? m_base->Evaluate(t, p) : 1001;
}

bool CvNlib3DTrimmedCurve::NurbsParameterizationCorrect() const {
    return m_base && m_base->NurbsParameterizationCorrect();
}

bool CvNlib3DTrimmedCurve::CanCorrectForNurbsParameterization() const {
    return m_base && m_base->CanCorrectForNurbsParameterization();
}

long CvNlib3DTrimmedCurve::CorrectForNurbsParameterization(double t, double& nurbsT) const {
    return CanCorrectForNurbsParameterization() ? m_base->CorrectForNurbsParameterization(t, nurbsT)
                                                : 1001;
}

long CvNlib3DTrimmedCurve::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double start,
                                           double end, double tolerance, curve*& out) const {
    return m_base ? m_base->MakeSingleNurbs(ws, mode, start, end, tolerance, out) : 1001;
}

long CvNlib3DTrimmedCurve::GetEndPoints(point& start, point& end) const {
    if (!m_base)
        return 1001;
    start = m_start;
    end = m_end;
    return 1000;
}

long CvNlib3DTrimmedCurve::MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                                           curve*& out) const {
    if (!m_base)
        return 1001;
    point baseStart{};
    point baseEnd{};
    long status = m_base->GetEndPoints(baseStart, baseEnd);
    if (status != 1000)
        return status;
    const double d0 = Distance(baseStart, m_start);
    const double d1 = Distance(baseEnd, m_end);
    if (d0 < tolerance && d1 < tolerance)
        return m_base->MakeSingleNurbs(ws, mode, tolerance, out);

    status = m_base->MakeSingleNurbs(ws, CvNlibCurveNurbsExact, tolerance, out);
    point found0{};
    point found1{};
    double t0 = 0.0;
    double t1 = 0.0;
    if (status == 1000)
        status = FindNurbsParameterOfPoint(out, tolerance, m_start, found0, t0);
    if (status == 1000)
        status = FindNurbsParameterOfPoint(out, tolerance, m_end, found1, t1);
    if (status != 1000)
        return status;
    // A trim point no nearer to the NURBS form than the base's own end is: keep the whole form.
    if ((d0 > tolerance && Distance(found0, m_start) >= d0) ||
        (d1 > tolerance && Distance(found1, m_end) >= d1))
        return 1000;

    double u0 = 0.0;
    double u1 = 0.0;
    point first{};
    point last{};
    if (U_curpar(out, &u0, &u1) != 0 || N_curevn(out, u0, 2, &first) != 0 ||
        N_curevn(out, u1, 1, &last) != 0)
        return 1001;
    // Ends that meet within the tolerance close the form, as the ends of a closed curve of a file
    // meet within its resolution.
    const double gap = Distance(first, last);
    const bool closed = gap < tolerance;
    // A trim point that the form's nearer end lies as near to as its foot does, within
    // tolerance, keeps that end: cutting there would only nibble the curve anew at every reading
    // of an edge whose vertex lies off it.
    if (t0 - u0 < u1 - t0 && d0 <= Distance(found0, m_start) + tolerance)
        t0 = u0;
    if (u1 - t1 < t1 - u0 && d1 <= Distance(found1, m_end) + tolerance)
        t1 = u1;
    if (std::fabs(t0 - t1) < 1e-10) {
        // Trimmed from an end of the form back to it, the curve runs once around the whole form
        // when the form is a loop, its ends closed to the resolution (tolerance) of its file; from
        // an end of an open form back to it, it is a point. How far apart the ends lie next to the
        // form's size tells nothing: an arc short of a whole turn by a degree, or a hairpin, has
        // its ends nearer together than many loops of a sender.
        if (std::fabs(t0 - u0) < 1e-6 || std::fabs(t0 - u1) < 1e-6)
            return gap <= ClosingGap(tolerance) ? 1000 : 1001;
        if (!closed)
            return 1001;
        return JoinAcrossNurbsSeam(out, ws, tolerance, t0, t1);
    }
    bool exchanged = false;
    if (t0 > t1) {
        if (!closed) {
            std::swap(t0, t1);
            exchanged = true;
        } else if (d1 < 5.0 * tolerance) {
            t1 = u1;
        } else if (d0 < 5.0 * tolerance) {
            t0 = u0;
        } else {
            return JoinAcrossNurbsSeam(out, ws, tolerance, t0, t1);
        }
    }
    if (N_toocsg(out, t0, t1, out, ws, ws) != 0)
        return 1001;
    if (exchanged && N_currev(out, out, ws) != 0)
        return 1001;
    return 1000;
}

long CvNlib3DTrimmedCurve::GetApproximateMinMaxBox(const CvNlibCurve* base, const point& start,
                                                   const point& end, minmaxbox& box) {
    double t0 = 0.0;
    double t1 = 0.0;
    long status = base->GetParameterRange(t0, t1);
    point samples[kBoxSamples];
    for (int i = 0; status == 1000 && i < kBoxSamples; ++i)
        status = base->Evaluate(i < kBoxSamples - 1 ? t0 + i * (t1 - t0) / (kBoxSamples - 1) : t1,
                                samples[i]);
    if (status != 1000)
        return status;
    // An open trim holds the samples between the segments nearest to its points; a closed one
    // (both points in one place) goes all the way round.
    int first = 1;
    int last = kBoxSamples - 1;
    if (Distance(start, end) > 0.00001) {
        int i0 = 0;
        int i1 = 0;
        status = NearestSegment(samples, start, i0);
        if (status == 1000)
            status = NearestSegment(samples, end, i1);
        if (status != 1000)
            return status;
        if (i0 > i1)
            std::swap(i0, i1);
        first = i0 + 1;
        last = i1;
    }
    SetBoxToPoint(start, box);
    for (int i = first; i <= last; ++i)
        AddPointToBox(samples[i], box);
    AddPointToBox(end, box);
    return 1000;
}

long CvNlib3DTrimmedCurve::GetMinMaxBox(minmaxbox& box) const {
    if (!m_base)
        return 1001;
    if (m_base->CanEvaluate()) {
        const long status = GetApproximateMinMaxBox(m_base, m_start, m_end, box);
        if (status == 1000)
            ExpandBox(box, 1.0);
        return status;
    }
    const long status = m_base->GetMinMaxBox(box);
    if (status == 1000) {
        AddPointToBox(m_start, box);
        AddPointToBox(m_end, box);
    }
    return status;
}

long CvNlib3DTrimmedCurve::MakeCopy(CvNlibCurve*& copy) const {
    return m_base ? NewTrimmedCurve(m_base, m_start, m_end, copy) : 1001;
}

long CvNlib3DTrimmedCurve::MakeReversedCopy(CvNlibCurve*& copy) const {
    if (!m_base)
        return 1001;
    CvNlibCurve* reversed = nullptr;
    long status = m_base->MakeReversedCopy(reversed);
    if (status != 1000)
        return status;
    status = NewTrimmedCurve(reversed, m_end, m_start, copy);
    delete reversed;
    return status;
}
