#include "CvNlibSurfaceDerived.h"

#include "CvBoxFunctions.h"
#include "CvMatrixFunctions.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceShared.h"

#include "iwos_ErrorMessage.h"
#include "nlib/access.h"
#include "nlib/approximation.h"
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "nlib/matrix.h"
#include "nlib/splitting.h"
#include "nlib/workspace.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

constexpr double kLargestMemory = 64000000.0;

long ReportOutOfMemory(unsigned line) {
    iwos_ErrorMessage(1002, kSurfaceSourceFile, line, nullptr);
    return 1002;
}

} // namespace

CvNlibOffsetSurface::CvNlibOffsetSurface()
    : m_normal{DBL_MAX, DBL_MAX, DBL_MAX}, m_distance(DBL_MAX) {
    N_inurbs(&m_workspace);
    M_inirma(&m_transform);
}

CvNlibOffsetSurface::~CvNlibOffsetSurface() {
    N_enurbs(&m_workspace);
    delete m_base;
}

long CvNlibOffsetSurface::Create(const CvNlibSurface* base, double distance) {
    const long status = Create(base, 0.0, 0.0, 0.0, distance);
    if (status == 1000)
        m_normalExplicit = false;
    return status;
}

long CvNlibOffsetSurface::Create(const CvNlibSurface* base, double nx, double ny, double nz,
                                 double distance) {
    if (!base)
        return 1001;
    const long status = ReplaceByCopy(base, m_base);
    if (status != 1000)
        return status;
    m_normal[0] = nx;
    m_normal[1] = ny;
    m_normal[2] = nz;
    m_normalExplicit = true;
    m_distance = distance;
    return 1000;
}

void CvNlibOffsetSurface::GetNormal(double& nx, double& ny, double& nz) const {
    nx = m_normal[0];
    ny = m_normal[1];
    nz = m_normal[2];
}

long CvNlibOffsetSurface::GetMinMaxBox(minmaxbox& box) const {
    if (!m_base)
        return 1001;
    const long status = m_base->GetMinMaxBox(box);
    if (status == 1000)
        WidenBox(box, std::fabs(m_distance));
    return status;
}

long CvNlibOffsetSurface::Transform(const rmatrix* m) {
    return TransformTransform(m_transform, m, &m_workspace);
}

long CvNlibOffsetSurface::GetTypeString(CvStdString& text) const {
    text = "offset surface";
    return text.IsOkay();
}

long CvNlibOffsetSurface::MakeCopy(CvNlibSurface*& copy) const {
    CvNlibOffsetSurface* made = new CvNlibOffsetSurface;
    long status = 1000;
    if (made) {
        status = m_normalExplicit
                     ? made->Create(m_base, m_normal[0], m_normal[1], m_normal[2], m_distance)
                     : made->Create(m_base, m_distance);
        if (status == 1000 && M_isrman(&m_transform) == 0)
            status = made->Transform(&m_transform);
    }
    return FinishSurfaceCopy(made, status, copy);
}

long CvNlibOffsetSurface::GetParameterRange(double& umin, double& umax, double& vmin,
                                            double& vmax) const {
    return m_base ? m_base->GetParameterRange(umin, umax, vmin, vmax) : 1001;
}

bool CvNlibOffsetSurface::IsInfinite() const {
    return m_base && m_base->IsInfinite();
}

long CvNlibOffsetSurface::BoundInfinite(double umin, double umax, double vmin, double vmax) {
    return m_base ? m_base->BoundInfinite(umin, umax, vmin, vmax) : 1001;
}

long CvNlibOffsetSurface::BoundInfinite(const minmaxbox* box) {
    if (!m_base)
        return 1001;
    minmaxbox widened = *box;
    WidenBox(widened, std::fabs(m_distance));
    return m_base->BoundInfinite(&widened);
}

long CvNlibOffsetSurface::MakeNurbs(stacks* ws, double tolerance, surface*& out) const {
    if (!m_base)
        return 1001;
    CvNlibStack scratch;
    surface* base = nullptr;
    long status = m_base->MakeNurbs(scratch(), tolerance, base);
    if (status != 1000)
        return status;
    short p = 0;
    short q = 0;
    U_surdeg(base, &p, &q);
    p = std::max<short>(p, 2);
    q = std::max<short>(q, 2);
    double bytes = 0.0;
    status = EstimateOffsetSurfaceMemory(base, m_distance, p, q, tolerance, tolerance, bytes);
    if (status != 1000)
        return status;
    if (bytes > kLargestMemory)
        return 2324;
    status = MakeRawSurface(ws, out);
    if (status != 1000)
        return status;
    if (N_apposs(base, m_distance, p, q, 4, tolerance, tolerance, out, ws) != 0)
        return 1001;
    double a0 = 0.0;
    double a1 = 0.0;
    double b0 = 0.0;
    double b1 = 0.0;
    U_surpar(base, &a0, &a1, &b0, &b1);
    U_surkts(out, a0, a1, b0, b1, 3);
    if (M_isrman(&m_transform) == 0)
        N_surtra(out, &m_transform);
    return 1000;
}

long EstimateOffsetSurfaceMemory(surface* base, double d, short p, short q, double tolerance1,
                                 double tolerance2, double& bytes) {
    bytes = 0.0;
    CvNlibStack scratch;
    short type = 0;
    point a{};
    point b{};
    if (N_surtyp(base, tolerance1, &type, &a, &b) != 0)
        return 1001;
    if (type == 3 || type == 10 || (type >= 4 && type <= 8 && G_arepos(&a, &b, tolerance1) == 0))
        return 1000;
    short degreeU = 0;
    short degreeV = 0;
    U_surdeg(base, &degreeU, &degreeV);
    const double exponent = degreeU == 1 || degreeV == 1 ? 0.5 : 0.34;
    if (M_chkfop(1.0, tolerance2, 4) != 0)
        return 1000;
    const double factor = std::pow(1.0 / tolerance2, exponent);
    const double least = 2.0 * std::max(p, q);
    long n = 0;
    long m = 0;
    surface*** patches = nullptr;
    if (N_toosdc(base, &n, &m, &patches, scratch(), scratch()) != 0)
        return 1001;
    int** counts = S_geti2d(n, m, scratch());
    if (!counts)
        return ReportOutOfMemory(__LINE__);
    int* rowLargest = S_geti1d(n, scratch());
    if (!rowLargest)
        return ReportOutOfMemory(__LINE__);
    int* columnLargest = S_geti1d(m, scratch());
    if (!columnLargest)
        return ReportOutOfMemory(__LINE__);
    bytes += (4.0 * n + 4) * (m + 1) + (4.0 * n + 4) + (4.0 * m + 4);
    for (long i = 0; i <= n; ++i) {
        for (long j = 0; j <= m; ++j) {
            U_surkts(patches[i][j], 0.0, 1.0, 0.0, 1.0, 3);
            double uu = 0.0;
            double uv = 0.0;
            double vv = 0.0;
            if (N_surbod(patches[i][j], d, &uu, &uv, &vv) != 0)
                return 1001;
            // A count beyond the integers is far beyond the memory limit as well.
            const double count =
                std::ceil(std::max(least, std::sqrt((uu + vv) * 0.125 + uv * 0.25)) * factor);
            counts[i][j] = count < INT_MAX ? static_cast<int>(count) : INT_MAX;
            rowLargest[i] = std::max(rowLargest[i], counts[i][j]);
            columnLargest[j] = std::max(columnLargest[j], counts[i][j]);
        }
    }
    double G = 0.0;
    double H = 0.0;
    for (long i = 0; i <= n; ++i)
        G += rowLargest[i];
    for (long j = 0; j <= m; ++j)
        H += columnLargest[j];
    bytes += (48.0 * H + 48) * (G + 1) + 8.0 * (G + H) + 16;
    return 1000;
}
