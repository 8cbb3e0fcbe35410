#pragma once

// The images of the curves dropped lately, so that a drop asked again gets them without the
// search. Healing drops the edges of a face, clears the trim curves when its topology may change
// (at seams, at poles) and drops the same edges again; each drop of a B-spline edge onto a
// curved surface costs thousands of point searches.

#include "IwContext.h"
#include "IwExtent.h"
#include "IwTA.h"
#include "surface_foot.h"

#include <vector>

class IwBSplineCurve;
class IwCurve;
class IwSurface;

namespace nmtlib {

// What a drop reads: the surface's kind and record, the domain, the curve's record, the
// interval, the tolerance, and the one thing an earlier search of the same
// seeding grid leaves behind that changes later answers (the finer grid's verdict). Made only
// for B-spline curves on B-spline surfaces.
class DropKey {
public:
    // False when the drop cannot be recalled.
    bool Make(const IwSurface& surface, const IwExtent2d& domain, const IwCurve& curve,
              const IwExtent1d& interval, double tolerance, FootGrid::Answer fine);

    bool operator==(const DropKey& other) const;
    // The numbers the key holds.
    std::size_t Size() const { return m_values.size(); }
    // A hash of the numbers' bits, so that a recall compares only keys that may match.
    std::size_t Hash() const { return m_hash; }

private:
    std::vector<double> m_values; // every number read, compared bit for bit
    std::size_t m_hash = 0;
};

// The images kept: the latest drops whose keys and pieces hold at most kBudget numbers in all,
// the oldest forgotten first. A large B-rep keeps thousands of them, so they are found by the
// key's hash.
class DropMemo {
public:
    static constexpr std::size_t kBudget = 1 << 20;

    // The pieces of the drop of key made again in context and appended to uvCurves, with its
    // distance and the finer grid's verdict after it; recalled is false when it is not kept.
    // A status other than 1000 when the pieces cannot be made (uvCurves is then as it was).
    static long Recall(const DropKey& key, const IwContext& context, bool& recalled,
                       double& distance, FootGrid::Answer& fine, IwTA<IwBSplineCurve*>& uvCurves);
    // Keeps the drop of key: its pieces (read, not taken), distance and the verdict after it. A
    // drop whose pieces cannot be read (memory runs short) is not kept; the drop stands.
    static void Keep(const DropKey& key, const IwBSplineCurve* const* pieces, unsigned long count,
                     double distance, FootGrid::Answer fine);
    // Forgets every drop kept.
    static void Forget();
};

} // namespace nmtlib
