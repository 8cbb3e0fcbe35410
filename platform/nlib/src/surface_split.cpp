// Cutting a surface down to a parameter rectangle, one direction at a time.
#include "nlib/access.h"
#include "nlib/splitting.h"
#include "nlib/workspace.h"
#include "record_check.h"
#include "status.h"
#include "surface_data.h"
#include "workspace_alloc.h"

#include <vector>

// Cuts surfaces down to parameter rectangles, either one given rectangle or every nonempty knot
// span rectangle of the surface. The decomposition finds the distinct knots in each direction,
// then passes each pair of neighbouring spans to the single cut, which works on a copy and writes
// the finished patch through ws. The surface check must come first, since the knot arrays are
// indexed by its degree and highest point index.
short N_toossg(const surface* s, double u0, double u1, double v0, double v1, surface* out, stacks*,
               stacks* ws) {
    if (out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_TOOSSG");
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "N_TOOSSG");
    nlib::SurfaceData data = nlib::readSurface(s);
    if (short status = nlib::cutSurface(data, u0, u1, v0, v1))
        return nlib::fail(status, "N_TOOSSG");
    return nlib::fail(nlib::writeSurface(data, out, ws), "N_TOOSSG");
}

// The three outputs are set only after every patch succeeds, so a failure partway leaves them
// untouched.
short N_toosdc(const surface* s, long* n, long* m, surface**** patches, stacks* scratch,
               stacks* ws) {
    if (n == nullptr || m == nullptr || patches == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_TOOSDC");
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "N_TOOSDC");
    // Repeated knots give one break, so no empty patch arises: degree 2 with knots 0 0 0 0.5 0.5 1
    // 1 1 gives 0, 0.5, 1.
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
    // Highest patch index, not a count: three breaks bound two patches and give 1.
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
