#include "continuity_memo.h"

#include "number_memo.h"
#include "surface_shape.h"

namespace {

// What finding a continuity reads: the surface's kind and record, and the direction.
class ContinuityKey : public nmtlib::NumberKey {
public:
    // False when the continuity cannot be recalled.
    bool Make(const IwSurface& surface, IwSurfParamType direction) {
        std::vector<double>& values = Values();
        if (!nmtlib::AppendSurfaceNumbers(surface, values))
            return false;
        values.push_back(double(direction));
        Seal();
        return true;
    }
};

// The numbers of a few hundred ordinary surfaces.
constexpr std::size_t kBudget = 1 << 20;

using Memo = nmtlib::NumberMemo<ContinuityKey, IwContinuityType>;

Memo& TheMemo() {
    thread_local Memo memo(kBudget);
    return memo;
}

} // namespace

long nmtlib::ContinuityMemo::Continuities(const IwSurface& surface, IwSurfParamType direction,
                                          IwContinuityType& continuity) {
    ContinuityKey key;
    if (!key.Make(surface, direction))
        return SurfaceContinuities(surface, direction, continuity);
    if (const IwContinuityType* kept = TheMemo().Find(key)) {
        continuity = *kept;
        return IW_SUCCESS;
    }
    if (const long status = SurfaceContinuities(surface, direction, continuity);
        status != IW_SUCCESS)
        return status;
    TheMemo().Keep(std::move(key), continuity, 1);
    return IW_SUCCESS;
}

void nmtlib::ContinuityMemo::Forget() {
    TheMemo().Clear();
}
