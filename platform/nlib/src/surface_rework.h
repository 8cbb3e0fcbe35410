// Reworking a surface within a tolerance of its original: the check of a candidate against the
// original and the removal of knots along one direction, shared by the knot-removal and the
// degree-reduction reworks.
#pragma once

#include "nlib/records.h"
#include "surface_data.h"

#include <functional>
#include <vector>

namespace nlib {

// Compares candidates with the original surface on the spans of the original. Both are held in
// records of a scratch work area so that they are evaluated as any surface is; a candidate that
// runs along the original's v in its u direction is compared swapped back.
class SurfaceToleranceCheck {
public:
    SurfaceToleranceCheck(const SurfaceData& original, double tolerance, stacks* scratch);

    // Whether candidate, over [from, to] of its u direction (the original's v when
    // swappedDirections), stays within the tolerance of the original, its weights kept clear of
    // zero.
    bool holds(const SurfaceData& candidate, bool swappedDirections, double from, double to);

private:
    double m_tolerance;
    double m_smallestWeight; // a candidate's weights must stay above it
    stacks* m_scratch;
    std::vector<double> m_knotsU;
    std::vector<double> m_knotsV;
    surface m_original{};
    surface m_candidate{};
    bool m_ready = false;
};

// Removes every knot of the u direction of data that the check allows, as often as it can.
void removeKnotsAlongU(SurfaceData& data, SurfaceToleranceCheck& check, bool swappedDirections);

// Runs rework on the u direction of data (directions bit 1) and on its v direction (bit 2, done
// on the swapped data), each checked against the original surface s within tolerance, and
// writes the result into out (which may be s). routine names the failure.
using DirectionRework =
    std::function<void(SurfaceData& data, SurfaceToleranceCheck& check, bool swappedDirections)>;
short reworkSurface(const surface* s, double tolerance, short directions, surface* out, stacks* ws,
                    const char* routine, const DirectionRework& rework);

} // namespace nlib
