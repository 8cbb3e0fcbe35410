#include "drop_memo.h"

#include "IwBSplineCurve.h"
#include "record_numbers.h"
#include "surface_drop.h"

#include <deque>
#include <string_view>
#include <unordered_map>

namespace {

// A piece of an image as its canonical data, made again with CreateCanonical.
struct Piece {
    unsigned dim = 0;
    unsigned long degree = 0;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
};

struct Kept {
    nmtlib::DropKey key;
    std::vector<Piece> pieces;
    double distance = 0.0;
    nmtlib::FootGrid::Answer fine = nmtlib::FootGrid::Answer::Unknown;
    std::size_t size = 0; // the numbers held by the key and the pieces
};

// The kept drops, oldest first; a deque's elements stay in place while others are added at its
// back or taken from its front, so the index can point at them.
struct Memo {
    std::deque<Kept> kept;
    std::unordered_multimap<std::size_t, const Kept*> byHash;
    std::size_t size = 0;

    void ForgetOldest() {
        const Kept& oldest = kept.front();
        const auto [first, last] = byHash.equal_range(oldest.key.Hash());
        for (auto it = first; it != last; ++it)
            if (it->second == &oldest) {
                byHash.erase(it);
                break;
            }
        size -= oldest.size;
        kept.pop_front();
    }
};

Memo& TheMemo() {
    thread_local Memo memo;
    return memo;
}

} // namespace

bool nmtlib::DropKey::Make(const IwSurface& surface, const IwExtent2d& domain, const IwCurve& curve,
                           const IwExtent1d& interval, double tolerance, FootGrid::Answer fine) {
    m_values.clear();
    if (!AppendSurfaceNumbers(surface, m_values) || !AppendCurveNumbers(curve, m_values))
        return false;
    m_values.insert(m_values.end(),
                    {domain.GetMin().x, domain.GetMin().y, domain.GetMax().x, domain.GetMax().y,
                     interval.GetMin(), interval.GetMax(), tolerance, double(fine)});
    m_hash = std::hash<std::string_view>()(std::string_view(
        reinterpret_cast<const char*>(m_values.data()), m_values.size() * sizeof(double)));
    return true;
}

bool nmtlib::DropKey::operator==(const DropKey& other) const {
    return SameNumbers(m_values, other.m_values);
}

long nmtlib::DropMemo::Recall(const DropKey& key, const IwContext& context, bool& recalled,
                              double& distance, FootGrid::Answer& fine,
                              IwTA<IwBSplineCurve*>& uvCurves) {
    recalled = false;
    const auto [first, last] = TheMemo().byHash.equal_range(key.Hash());
    for (auto it = first; it != last; ++it) {
        const Kept& kept = *it->second;
        if (!(kept.key == key))
            continue;
        const unsigned long before = uvCurves.GetSize();
        for (const Piece& piece : kept.pieces) {
            IwBSplineCurve* made = nullptr;
            long status =
                IwBSplineCurve::CreateCanonical(context, piece.dim, piece.degree, piece.points,
                                                piece.knots, piece.multiplicities, nullptr, made);
            status = AppendPiece(status, made, before, uvCurves);
            if (status != IW_SUCCESS)
                return status;
        }
        recalled = true;
        distance = kept.distance;
        fine = kept.fine;
        return IW_SUCCESS;
    }
    return IW_SUCCESS;
}

void nmtlib::DropMemo::Keep(const DropKey& key, const IwBSplineCurve* const* pieces,
                            unsigned long count, double distance, FootGrid::Answer fine) {
    Kept kept{key, {}, distance, fine, key.Size()};
    for (unsigned long i = 0; i < count; ++i) {
        Piece piece;
        if (pieces[i]->IsRational() ||
            pieces[i]->GetCanonical(piece.dim, piece.degree, piece.points, piece.knots,
                                    piece.multiplicities, nullptr) != IW_SUCCESS)
            return;
        kept.size += 3 * piece.points.GetSize() + 2 * piece.knots.GetSize();
        kept.pieces.push_back(std::move(piece));
    }
    if (kept.size > kBudget)
        return;
    Memo& memo = TheMemo();
    while (memo.size + kept.size > kBudget)
        memo.ForgetOldest();
    memo.size += kept.size;
    memo.kept.push_back(std::move(kept));
    memo.byHash.emplace(memo.kept.back().key.Hash(), &memo.kept.back());
}

void nmtlib::DropMemo::Forget() {
    TheMemo() = Memo();
}
