// The framer system's beam layer: pairs of rafters that lie opposite each
// other across a ridge, and the joist, flush beam or collar tie between the
// two rafters of a pair. Pairs point into the rafter list, which is not
// changed once laid out.
#pragma once

#include "RafterKitRafters.h"

#include <utility>
#include <vector>

namespace RafterKit {

class CRafterKitBeams : public CRafterKitRafters {
public:
    using RafterPair = std::pair<RoofObjects::CRafter*, RoofObjects::CRafter*>;

    using CRafterKitRafters::CRafterKitRafters;

    void PairRafters(RoofObjects::CRoof& roof);
    // The first face's and the second face's rafter ending at a position
    // shared by both faces of the edge; false for a position of one face or
    // an edge without two faces. A side not found stays null.
    bool FindRafterPair(const RoofObjects::RafterPosition& position,
                        const RoofObjects::CRafterEdge& edge, RoofObjects::CRafter*& first,
                        RoofObjects::CRafter*& second);
    void CreateBeams();
    void CreateJoist(const RafterPair& pair);
    void CreateFlushBeam(const RafterPair& pair);
    void CreateCollarTie(const RafterPair& pair);

    const std::vector<RafterPair>& RafterPairs() const { return rafterPairs; }

protected:
    std::vector<RafterPair> rafterPairs;

private:
    // Both bear on the eave, neither crosses an opening and they lie within
    // about 5 degrees of one line in plan.
    bool Opposite(const RoofObjects::CRafter& x, const RoofObjects::CRafter& y) const;
    void PairAlignedRafters(size_t step);
    void PairSpacedRafters(size_t step);
    // A beam between the pair's bearing points, set in by d1 and d2, with
    // the given offset square to it, lifted to z.
    void MakeBeam(const RafterPair& pair, const data::tagSizePair& size, double d1, double d2,
                  double side, double z);
};

} // namespace RafterKit
