// Beams: rafters paired across ridges, and the joists, flush beams or
// collar ties between the two rafters of every pair.
#include "RafterKitBeams.h"

#include "HostCallback.h"
#include "HostRoutines.h"
#include "VectorAngleHelpers.h"

#include <cmath>
#include <numbers>

namespace RafterKit {
namespace {

using RoofObjects::CRafter;
using RoofObjects::DistanceLess2D;

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// Two rafters are opposite when they lie within this many degrees of one
// line in plan.
constexpr double kStraightSlack = 5;
// How near the upper ends of two spaced rafters must be without rafter
// members to judge them by.
constexpr double kCatchWithoutRafters = 1.0;

// Every rafter, every other or every third: 1, 2 or 3.
size_t StepOf(int32_t frequency) {
    // Frequencies 1 and 2 give steps 2 and 3. Anything else, negative values included, gives 1, so
    // the step is never 0 and the loops that advance by it always move on.
    return frequency == 1 || frequency == 2 ? static_cast<size_t>(frequency) + 1 : 1;
}

// The face's bearing height, 0 without a face.
double BearingHeight(const CRafter& rafter) {
    return rafter.Face() != nullptr ? rafter.Face()->bearingHeight : 0;
}

} // namespace

bool CRafterKitBeams::Opposite(const CRafter& x, const CRafter& y) const {
    if (!x.BearsOnEave() || !y.BearsOnEave() || x.CrossesOpening() || y.CrossesOpening())
        return false;
    // A turn near 180 either way means the two run on in one line: -176 leaves 4 and passes, 170
    // leaves 10 and fails. Only the first point of y is looked at, so both callers check
    // separately that the upper ends meet.
    const double turn = TurnAngle2D(x.FirstPoint(), x.SecondPoint(), y.FirstPoint());
    return 180 - std::abs(turn) - tolerance <= kStraightSlack;
}

// The pairs hold addresses of rafterList elements, so nothing may move or remove those elements
// between this call and CreateBeams. Without rafter edges there are no ridge positions to walk,
// and partners are searched for by distance instead.
void CRafterKitBeams::PairRafters(RoofObjects::CRoof&) {
    if (!beams.enabled)
        return;
    const size_t step = StepOf(beams.frequency);
    if (rafterEdges.empty())
        PairSpacedRafters(step);
    else
        PairAlignedRafters(step);
}

// The count starts afresh on each ridge, and skipped positions still use up their place: with step
// 2 it looks at positions 0, 2 and 4, and a skipped 2 is not replaced by 3.
void CRafterKitBeams::PairAlignedRafters(size_t step) {
    for (const RoofObjects::CRafterEdge& edge : rafterEdges) {
        if (edge.isRidge == 0)
            continue;
        for (size_t i = 0; i < edge.PositionCount(); i += step) {
            const RoofObjects::RafterPosition& position = edge.GetPosition(i);
            CRafter *first = nullptr, *second = nullptr;
            if (position.skipped != 0 || !FindRafterPair(position, edge, first, second))
                continue;
            // A true result from FindRafterPair does not promise two rafters, so both pointers are
            // tested before they are dereferenced.
            if (first != nullptr && second != nullptr && Opposite(*first, *second))
                rafterPairs.emplace_back(first, second);
        }
    }
}

// Works on a list of pointers in which a used rafter is set to null, so no rafter ends up in two
// pairs. The first partner that fits in list order is taken, not the nearest.
void CRafterKitBeams::PairSpacedRafters(size_t step) {
    std::vector<CRafter*> open;
    for (CRafter& rafter : rafterList)
        open.push_back(&rafter);
    // Half the step that LayoutSpacedRafters uses for its grid: with a step of 600 the upper ends
    // must lie within 300 of each other.
    const double catchDistance = rafters.enabled ? MinSpacing() / 2 : kCatchWithoutRafters;
    size_t k = 1;
    for (CRafter*& entry : open) {
        if (entry == nullptr)
            continue;
        CRafter* x = entry;
        // Cleared before the search so that the rafter cannot be matched with itself.
        entry = nullptr;
        for (CRafter*& other : open) {
            if (other == nullptr ||
                !DistanceLess2D(other->SecondPoint(), x->SecondPoint(), catchDistance) ||
                !Opposite(*x, *other))
                continue;
            CRafter* y = other;
            other = nullptr;
            // Pairs passed over are still used up. With step 3 the first two raise k to 3 and the
            // third is kept, after which k starts again at 1. The count runs on over the whole
            // roof, not ridge by ridge.
            if (k < step) {
                ++k;
            } else {
                k = 1;
                rafterPairs.emplace_back(x, y);
            }
            break;
        }
    }
}

// Returns false only when the position belongs to a single face or the edge lacks one of its two
// faces. Otherwise it returns true, and first or second stays null if no rafter was found on that
// side.
bool CRafterKitBeams::FindRafterPair(const RoofObjects::RafterPosition& position,
                                     const RoofObjects::CRafterEdge& edge, CRafter*& first,
                                     CRafter*& second) {
    first = second = nullptr;
    if (position.positionFace != nullptr || edge.firstFace == nullptr || edge.secondFace == nullptr)
        return false;
    for (CRafter& rafter : rafterList) {
        if (first != nullptr && second != nullptr)
            break;
        // Rafters are recognised by their second point, which has to lie on the position itself.
        if (!DistanceLess2D(rafter.SecondPoint(), position.point, tolerance))
            continue;
        if (first == nullptr && rafter.Face() == edge.firstFace)
            first = &rafter;
        else if (second == nullptr && rafter.Face() == edge.secondFace)
            second = &rafter;
    }
    return true;
}

// Needs the pairs from PairRafters. A beam kind outside the three cases creates nothing.
void CRafterKitBeams::CreateBeams() {
    if (!beams.enabled)
        return;
    for (const RafterPair& pair : rafterPairs) {
        switch (beams.beamKind) {
        case data::tagBeamSettings::kJoist:
            CreateJoist(pair);
            break;
        case data::tagBeamSettings::kFlushBeam:
            CreateFlushBeam(pair);
            break;
        case data::tagBeamSettings::kCollarTie:
            CreateCollarTie(pair);
            break;
        default:
            break;
        }
    }
}

// Runs from d1 inside the first bearing point to d2 inside the second, moved sideways by side.
// With bearing points (0,0) and (8000,0), both distances 1000 and side 50, the beam goes from
// (1000,50) to (7000,50).
void CRafterKitBeams::MakeBeam(const RafterPair& pair, const data::tagSizePair& size, double d1,
                               double d2, double side, double z) {
    const CRafter& a = *pair.first;
    const CRafter& b = *pair.second;
    const Vector2D u = UnitOrZero(b.BearingPoint() - a.BearingPoint());
    const Vector2D n(-u.y, u.x); // a quarter turn counter-clockwise
    const Vector2D start = a.BearingPoint() + u * d1 + n * side;
    const Vector2D end = b.BearingPoint() - u * d2 + n * side;
    // The end angles are the complements of the pitches, so a pitch of 30 is passed as 60.
    const intptr_t member =
        creator->CreateBeam(start, end, size.WidthInMillimetres(), size.DepthInMillimetres(),
                            90 - a.Pitch(), 90 - b.Pitch());
    // The member is created from plan points only, so its height is given by a move afterwards.
    if (member != 0)
        HostMoveObject3D(gHostCallback, member, 0.0, 0.0, z);
    beams.attributes.ApplyTo(member);
}

void CRafterKitBeams::CreateJoist(const RafterPair& pair) {
    if (pair.first == nullptr || pair.second == nullptr)
        return;
    // The insets serve as the end distances, and the height comes from the first rafter's face for
    // the whole joist.
    MakeBeam(pair, SelectedSize(beams.joistSizes), pair.first->Inset(), pair.second->Inset(), 0,
             BearingHeight(*pair.first));
}

void CRafterKitBeams::CreateFlushBeam(const RafterPair& pair) {
    // A level rafter never reaches the beam's height.
    if (pair.first == nullptr || pair.second == nullptr || pair.first->Pitch() == 0 ||
        pair.second->Pitch() == 0)
        return;
    const double h = beams.beamHeight;
    // A rafter has risen by h after a level distance of h / tan(pitch): 1000 at 45 degrees, about
    // 1732 at 30 degrees for h = 1000. The pitch test above keeps the tangent from being 0.
    const double d1 = h / std::tan(pair.first->Pitch() * kRadiansPerDegree) + pair.first->Inset();
    const double d2 = h / std::tan(pair.second->Pitch() * kRadiansPerDegree) + pair.second->Inset();
    MakeBeam(pair, SelectedSize(beams.beamSizes), d1, d2, 0, h + BearingHeight(*pair.first));
}

void CRafterKitBeams::CreateCollarTie(const RafterPair& pair) {
    if (pair.first == nullptr || pair.second == nullptr || pair.first->Pitch() == 0 ||
        pair.second->Pitch() == 0)
        return;
    const CRafter& a = *pair.first;
    const CRafter& b = *pair.second;
    const double h = beams.beamHeight;
    const double t1 = a.Pitch() * kRadiansPerDegree, t2 = b.Pitch() * kRadiansPerDegree;
    double d1 = h / std::tan(t1) + a.Inset();
    double d2 = h / std::tan(t2) + b.Inset();
    const data::tagSizePair size = SelectedSize(beams.beamSizes);
    double side = 0;
    // Beside the rafter members, one tie on each side.
    if (rafters.enabled) {
        // Depth / sin(pitch) is the rafter's depth measured level. Taking it off lets the tie run
        // out across the rafter: 200 deep at 30 degrees makes that end 400 longer.
        d1 -= a.Depth() / std::sin(t1);
        d2 -= b.Depth() / std::sin(t2);
        // Half of each width sets the tie's face against the rafter's side: a 40 wide tie on a 60
        // wide rafter moves 50 off the centre line.
        side = (size.WidthInMillimetres() + a.Width()) / 2;
    }
    const double z = h + BearingHeight(a);
    MakeBeam(pair, size, d1, d2, side, z);
    // With rafter members switched off, side is 0 and the single centred tie above is enough.
    if (side > 0)
        MakeBeam(pair, size, d1, d2, -side, z);
}

} // namespace RafterKit
