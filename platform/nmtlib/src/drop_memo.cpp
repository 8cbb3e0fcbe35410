/*
 * Remembers the results of curve drops, so that repeating one rebuilds its UV curves instead of
 * searching again. A key is made from the numbers the drop depends on; the memo under it holds
 * plain curve data rather than curve objects, so stored images don't depend on the life of the
 * curves they came from. Storing reads the pieces apart, and recalling makes new curves in the
 * context given.
 */
#include "drop_memo.h"

#include "IwBSplineCurve.h"
#include "record_numbers.h"
#include "surface_drop.h"

namespace {

// A piece of an image as its canonical data, made again with CreateCanonical.
struct Piece {
    unsigned dim = 0;
    unsigned long degree = 0;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
};

struct Image {
    std::vector<Piece> pieces;
    double distance = 0.0;
    nmtlib::FootGrid::Answer fine = nmtlib::FootGrid::Answer::Unknown;
};

using Memo = nmtlib::NumberMemo<nmtlib::DropKey, Image>;

// One memo per thread needs no lock, but a drop kept on one thread is unknown to the others, and
// Forget clears just the calling thread's.
Memo& TheMemo() {
    thread_local Memo memo(nmtlib::DropMemo::kBudget);
    return memo;
}

} // namespace

bool nmtlib::DropKey::Make(const IwSurface& surface, const IwExtent2d& domain, const IwCurve& curve,
                           const IwExtent1d& interval, double tolerance, FootGrid::Answer fine) {
    std::vector<double>& values = Values();
    // A key object may be used again, so numbers from an earlier Make must go first.
    values.clear();
    if (!AppendSurfaceNumbers(surface, values) || !AppendCurveNumbers(curve, values))
        return false;
    values.insert(values.end(),
                  {domain.GetMin().x, domain.GetMin().y, domain.GetMax().x, domain.GetMax().y,
                   interval.GetMin(), interval.GetMax(), tolerance, double(fine)});
    // Sealing comes after the last number is in; a number added later would not be covered.
    Seal();
    return true;
}

long nmtlib::DropMemo::Recall(const DropKey& key, const IwContext& context, bool& recalled,
                              double& distance, FootGrid::Answer& fine,
                              IwTA<IwBSplineCurve*>& uvCurves) {
    recalled = false;
    const Image* kept = TheMemo().Find(key);
    if (!kept)
        return IW_SUCCESS;
    // The size on entry tells AppendPiece where this call's pieces begin, so a failure can take
    // back those and no earlier ones.
    const unsigned long before = uvCurves.GetSize();
    for (const Piece& piece : kept->pieces) {
        IwBSplineCurve* made = nullptr;
        long status =
            IwBSplineCurve::CreateCanonical(context, piece.dim, piece.degree, piece.points,
                                            piece.knots, piece.multiplicities, nullptr, made);
        status = AppendPiece(status, made, before, uvCurves);
        if (status != IW_SUCCESS)
            return status;
    }
    // Set once every piece is made; on failure recalled stays false and distance and fine keep the
    // caller's values.
    recalled = true;
    distance = kept->distance;
    fine = kept->fine;
    return IW_SUCCESS;
}

void nmtlib::DropMemo::Keep(const DropKey& key, const IwBSplineCurve* const* pieces,
                            unsigned long count, double distance, FootGrid::Answer fine) {
    Image image{{}, distance, fine};
    std::size_t size = 0;
    for (unsigned long i = 0; i < count; ++i) {
        Piece piece;
        // A Piece has no place for weights, so one rational or unreadable piece leaves the whole
        // drop unkept.
        if (pieces[i]->IsRational() ||
            pieces[i]->GetCanonical(piece.dim, piece.degree, piece.points, piece.knots,
                                    piece.multiplicities, nullptr) != IW_SUCCESS)
            return;
        // Three coordinates per point, and a value with a multiplicity per knot: 6 points and 4
        // knots count 3 * 6 + 2 * 4 = 26.
        size += 3 * piece.points.GetSize() + 2 * piece.knots.GetSize();
        image.pieces.push_back(std::move(piece));
    }
    TheMemo().Keep(key, std::move(image), size);
}

void nmtlib::DropMemo::Forget() {
    TheMemo().Clear();
}
