// The framer system's rafter layer: the rafter edges along which rafters of
// two faces meet, the rafters themselves and the three cut-back lengths the
// rafter layout works out. Rafters are laid out either on one grid common to
// the roof (spaced) or through positions worked out along every ridge and
// hip so that rafters of neighbouring faces meet there (aligned).
#pragma once

#include "Rafter.h"
#include "RafterEdge.h"
#include "RafterKitEdges.h"

#include <vector>

namespace RafterKit {

class CRafterKitRafters : public CRafterKitEdges {
public:
    using CRafterKitEdges::CRafterKitEdges;

    // The cut-back lengths, then the rafters by the chosen layout.
    void LayoutRafters(RoofObjects::CRoof& roof);
    void LayoutSpacedRafters(RoofObjects::CRoof& roof);
    // The rafters of the face through p that are not laid out yet.
    void PlaceRafters(const Vector2D& p, const data::tagSizePair& size,
                      RoofObjects::CRoofFace& face, const RoofObjects::CRoof& roof);
    void CutAtSecondEnd(RoofObjects::CRafter& rafter, const RoofObjects::CEdge* edge) const;
    void CutAtFirstEnd(RoofObjects::CRafter& rafter, const RoofObjects::CEdge* edge) const;
    void CreateRafters();

    // Aligned positions along every ridge and hip, merged from both faces.
    void LayoutAlignedPositions();
    void CollectBreakPoints(RoofObjects::CRafterEdge& edge, RoofObjects::CRoofFace* face) const;
    void OpeningBreakPoints(const RoofObjects::CRafterEdge& edge,
                            const RoofObjects::CRoofFace& face, std::vector<Vector2D>& out) const;
    void SpaceRafterPositions(RoofObjects::CRafterEdge& edge, RoofObjects::CRoofFace* face,
                              double factor);
    double GapSpacing(const RoofObjects::CRafterEdge& edge, const Vector2D& p, const Vector2D& q,
                      double factor);
    void FillPositions(RoofObjects::CRafterEdge& edge, const Vector2D& p, const Vector2D& q,
                       double spacing, RoofObjects::CRoofFace* face) const;

    const std::vector<RoofObjects::CRafterEdge>& RafterEdges() const { return rafterEdges; }
    const std::vector<RoofObjects::CRafter>& Rafters() const { return rafterList; }
    double TrimmerCutBack() const { return trimmerCutBack; }
    double RidgeDrop() const { return ridgeDrop; }
    double RidgeCutBack() const { return ridgeCutBack; }

protected:
    std::vector<RoofObjects::CRafterEdge> rafterEdges;
    std::vector<RoofObjects::CRafter> rafterList;
    double trimmerCutBack = 0;
    double ridgeDrop = 0;
    double ridgeCutBack = 0;

private:
    void SetCutBackLengths();
    void PlaceAlignedRafters(RoofObjects::CRoof& roof);
    // Builds, cuts and keeps the rafter from a to b on the face when valid.
    void AddRafter(const Vector2D& a, const Vector2D& b, const data::tagSizePair& size,
                   RoofObjects::CRoofFace& face, const RoofObjects::CRoof& roof);
    RoofObjects::CRafterEdge MergedPositions(const RoofObjects::CEdge& edge,
                                             const RoofObjects::CRafterEdge& first,
                                             const RoofObjects::CRafterEdge& second);
};

} // namespace RafterKit
