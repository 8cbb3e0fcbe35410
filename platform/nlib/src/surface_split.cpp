// Cutting a surface down to a parameter rectangle, one direction at a time.
#include "curve_data.h"
#include "nlib/access.h"
#include "nlib/splitting.h"
#include "nlib/workspace.h"
#include "record_check.h"
#include "status.h"
#include "workspace_alloc.h"

#include <vector>

namespace {

// The net and knots of a surface while it is being cut.
struct SurfaceData {
    short degreeU = 0;
    short degreeV = 0;
    std::vector<std::vector<hpoint>> net; // [u][v]
    std::vector<double> knotsU;
    std::vector<double> knotsV;
};

SurfaceData readSurface(const surface* s) {
    SurfaceData data;
    data.degreeU = s->degreeU;
    data.degreeV = s->degreeV;
    for (long i = 0; i <= s->maxPointU; ++i)
        data.net.emplace_back(s->net[i], s->net[i] + s->maxPointV + 1);
    data.knotsU.assign(s->knotsU, s->knotsU + s->maxKnotU + 1);
    data.knotsV.assign(s->knotsV, s->knotsV + s->maxKnotV + 1);
    return data;
}

// Cuts every column (the curves along u at fixed v index) to [t0, t1].
short cutAlongU(SurfaceData& data, double t0, double t1) {
    const std::size_t columns = data.net[0].size();
    std::vector<std::vector<hpoint>> net;
    nlib::CurveData piece;
    for (std::size_t j = 0; j < columns; ++j) {
        nlib::CurveData column;
        column.degree = data.degreeU;
        column.knots = data.knotsU;
        for (const std::vector<hpoint>& row : data.net)
            column.points.push_back(row[j]);
        if (short status = nlib::cutCurve(column, t0, t1, piece))
            return status;
        net.resize(piece.points.size(), std::vector<hpoint>(columns));
        for (std::size_t i = 0; i < piece.points.size(); ++i)
            net[i][j] = piece.points[i];
    }
    data.net = std::move(net);
    data.knotsU = piece.knots;
    return NLIB_OK;
}

SurfaceData swapped(const SurfaceData& data) {
    SurfaceData out;
    out.degreeU = data.degreeV;
    out.degreeV = data.degreeU;
    out.knotsU = data.knotsV;
    out.knotsV = data.knotsU;
    out.net.assign(data.net[0].size(), std::vector<hpoint>(data.net.size()));
    for (std::size_t i = 0; i < data.net.size(); ++i)
        for (std::size_t j = 0; j < data.net[i].size(); ++j)
            out.net[j][i] = data.net[i][j];
    return out;
}

short writeSurface(const SurfaceData& data, surface* out, stacks* ws) {
    const long n = static_cast<long>(data.net.size()) - 1;
    const long m = static_cast<long>(data.net[0].size()) - 1;
    if (short status = nlib::sizeSurface(out, data.degreeU, data.degreeV, n, m, ws))
        return status;
    for (long i = 0; i <= n; ++i)
        std::copy(data.net[i].begin(), data.net[i].end(), out->net[i]);
    std::copy(data.knotsU.begin(), data.knotsU.end(), out->knotsU);
    std::copy(data.knotsV.begin(), data.knotsV.end(), out->knotsV);
    return NLIB_OK;
}

} // namespace

short N_toossg(const surface* s, double u0, double u1, double v0, double v1, surface* out, stacks*,
               stacks* ws) {
    if (out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_TOOSSG");
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "N_TOOSSG");
    SurfaceData data = readSurface(s);
    if (short status = cutAlongU(data, u0, u1))
        return nlib::fail(status, "N_TOOSSG");
    data = swapped(data);
    if (short status = cutAlongU(data, v0, v1))
        return nlib::fail(status, "N_TOOSSG");
    return nlib::fail(writeSurface(swapped(data), out, ws), "N_TOOSSG");
}

short N_toosdc(const surface* s, long* n, long* m, surface**** patches, stacks* scratch,
               stacks* ws) {
    if (n == nullptr || m == nullptr || patches == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_TOOSDC");
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "N_TOOSDC");
    const auto spans = [](const double* knots, short degree, long maxPoint) {
        std::vector<double> breaks;
        for (long i = degree; i <= maxPoint + 1; ++i) {
            if (breaks.empty() || knots[i] > breaks.back())
                breaks.push_back(knots[i]);
        }
        return breaks;
    };
    const std::vector<double> us = spans(s->knotsU, s->degreeU, s->maxPointU);
    const std::vector<double> vs = spans(s->knotsV, s->degreeV, s->maxPointV);
    const long rows = static_cast<long>(us.size()) - 2;
    const long columns = static_cast<long>(vs.size()) - 2;
    surface*** table = nlib::allocateArray<surface**>(ws, rows + 1);
    if (table == nullptr)
        return nlib::fail(NLIB_NO_MEMORY, "N_TOOSDC");
    for (long i = 0; i <= rows; ++i) {
        table[i] = S_getsua(columns, ws);
        if (table[i] == nullptr)
            return nlib::fail(NLIB_NO_MEMORY, "N_TOOSDC");
        for (long j = 0; j <= columns; ++j) {
            surface* patch = S_getsus(ws);
            if (patch == nullptr)
                return nlib::fail(NLIB_NO_MEMORY, "N_TOOSDC");
            U_inisur(patch);
            if (short status = N_toossg(s, us[i], us[i + 1], vs[j], vs[j + 1], patch, scratch, ws))
                return nlib::fail(status, "N_TOOSDC");
            table[i][j] = patch;
        }
    }
    *n = rows;
    *m = columns;
    *patches = table;
    return NLIB_OK;
}
