/*
 * Copies a surface out of its record into vectors, cuts it there and copies it back. The cutting
 * works along u only: each column of the net is treated as a curve, cut and put back, and the v
 * direction is served by exchanging u and v, cutting again and exchanging back. The record is
 * changed only by writeSurface, so a routine can read, cut and then write to the same record.
 */
#include "surface_data.h"

#include "curve_data.h"
#include "nlib/errors.h"
#include "record_check.h"

#include <algorithm>

namespace {

// Cuts every column (the curves along u at fixed v index) to [t0, t1].
short cutAlongU(nlib::SurfaceData& data, double t0, double t1) {
    // The pieces are gathered in a copy, so data stays whole when a column cannot be cut.
    nlib::SurfaceData cut = data;
    nlib::CurveData piece;
    for (std::size_t j = 0; j < data.net[0].size(); ++j) {
        if (short status = nlib::cutCurve(nlib::columnAlongU(data, j), t0, t1, piece))
            return status;
        nlib::setColumnAlongU(cut, j, piece.points);
    }
    // The columns share one knot vector and one range, so the knots of the last piece hold for all
    // of them.
    cut.knotsU = piece.knots;
    data = std::move(cut);
    return NLIB_OK;
}

} // namespace

nlib::SurfaceData nlib::readSurface(const surface* s) {
    SurfaceData data;
    data.degreeU = s->degreeU;
    data.degreeV = s->degreeV;
    for (long i = 0; i <= s->maxPointU; ++i)
        data.net.emplace_back(s->net[i], s->net[i] + s->maxPointV + 1);
    data.knotsU.assign(s->knotsU, s->knotsU + s->maxKnotU + 1);
    data.knotsV.assign(s->knotsV, s->knotsV + s->maxKnotV + 1);
    return data;
}

short nlib::writeSurface(const SurfaceData& data, surface* out, stacks* ws) {
    const long n = static_cast<long>(data.net.size()) - 1;
    const long m = static_cast<long>(data.net[0].size()) - 1;
    // The room is sized from the net and the degrees, so knotsU must hold exactly n + degreeU + 2
    // values and knotsV m + degreeV + 2.
    if (short status = sizeSurface(out, data.degreeU, data.degreeV, n, m, ws))
        return status;
    for (long i = 0; i <= n; ++i)
        std::copy(data.net[i].begin(), data.net[i].end(), out->net[i]);
    std::copy(data.knotsU.begin(), data.knotsU.end(), out->knotsU);
    std::copy(data.knotsV.begin(), data.knotsV.end(), out->knotsV);
    return NLIB_OK;
}

nlib::CurveData nlib::columnAlongU(const SurfaceData& data, std::size_t j) {
    CurveData column;
    column.degree = data.degreeU;
    column.knots = data.knotsU;
    for (const std::vector<hpoint>& row : data.net)
        column.points.push_back(row[j]);
    return column;
}

void nlib::setColumnAlongU(SurfaceData& data, std::size_t j, const std::vector<hpoint>& points) {
    const std::size_t columns = data.net.empty() ? j + 1 : data.net[0].size();
    // Resizing acts on the whole net: going from 6 rows to 4 drops the last two of every column,
    // and added rows hold default points until each column is set in turn.
    data.net.resize(points.size(), std::vector<hpoint>(columns));
    for (std::size_t i = 0; i < points.size(); ++i)
        data.net[i][j] = points[i];
}

nlib::SurfaceData nlib::swapped(const SurfaceData& data) {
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

short nlib::cutSurface(SurfaceData& data, double u0, double u1, double v0, double v1) {
    if (short status = cutAlongU(data, u0, u1))
        return status;
    SurfaceData across = swapped(data);
    if (short status = cutAlongU(across, v0, v1))
        return status;
    data = swapped(across);
    return NLIB_OK;
}
