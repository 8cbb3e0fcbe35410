/*
 * Checks the shape of a net and its knots, fills an NLib record with them and makes a kit surface
 * from that record. The record's memory comes from a local area, and the caller receives the
 * surface only after it has been read back successfully.
 */
#include "surface_build.h"

#include "bspline_records.h"
#include "nlib/access.h"

#include <algorithm>

namespace nmtlib {

long MakeBSplineSurface(const IwContext& context, short degreeU, short degreeV,
                        const HomogeneousNet& net, const std::vector<double>& knotsU,
                        const std::vector<double>& knotsV, IwBSplineSurface*& made) {
    made = nullptr;
    // A short row would leave control points unset, since each row is copied at its own length.
    if (net.empty() || net[0].empty() || std::any_of(net.begin(), net.end(), [&](const auto& row) {
            return row.size() != net[0].size();
        }))
        return IW_ERR_GENERAL;
    // NLib takes highest indices, not counts: a 4 by 3 net gives n = 3 and m = 2, and degree 2 in
    // v then needs 6 knots, so sv = 5.
    const long n = static_cast<long>(net.size()) - 1;
    const long m = static_cast<long>(net[0].size()) - 1;
    const long r = static_cast<long>(knotsU.size()) - 1;
    const long sv = static_cast<long>(knotsV.size()) - 1;
    NlibArea area;
    surface record;
    U_inisur(&record);
    if (U_surchk(&record, degreeU, degreeV, n, m, r, sv, "IwBSplineSurface", area.get()) != NLIB_OK)
        return IW_ERR_GENERAL;
    hpoint** points = nullptr;
    double* u = nullptr;
    double* v = nullptr;
    if (U_surbre(&record, nullptr, nullptr, &points, nullptr, nullptr, nullptr, nullptr, &u, &v) !=
        NLIB_OK)
        return IW_ERR_GENERAL;
    for (long i = 0; i <= n; ++i)
        std::copy(net[i].begin(), net[i].end(), points[i]);
    std::copy(knotsU.begin(), knotsU.end(), u);
    std::copy(knotsV.begin(), knotsV.end(), v);
    // U_surchk saw only degrees and sizes, so the record is read again once its values are in.
    SurfaceView view;
    if (view.Read(&record) != IW_SUCCESS)
        return IW_ERR_GENERAL;
    auto* surface = new (context) IwBSplineSurface(&record);
    if (surface == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    if (view.Read(surface->GetGwNurbPointer()) != IW_SUCCESS) {
        delete surface;
        return IW_ERR_OUT_OF_MEMORY;
    }
    made = surface;
    return IW_SUCCESS;
}

} // namespace nmtlib
