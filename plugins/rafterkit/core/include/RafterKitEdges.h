// The framer system's first layer over its settings: the roof's edges. It
// finds every line where two faces meet (ridges, hips and valleys) and every
// opening side that cuts a face obliquely (a valley), and makes their ridge,
// hip and valley members. Later stages look edges up here.
#pragma once

#include "FramerData.h"
#include "ObjectCreator.h"
#include "RoofEdge.h"
#include "RoofModel.h"

#include <vector>

namespace RafterKit {

class CRafterKitEdges : public data::tagFramerData {
public:
    CRafterKitEdges(const data::tagFramerData& settings, double tolerance,
                    ObjectCreator::IDxObjectCreator* creator);
    virtual ~CRafterKitEdges() = default;
    CRafterKitEdges(const CRafterKitEdges&) = delete;
    CRafterKitEdges& operator=(const CRafterKitEdges&) = delete;

    // Rebuilds the edge list from the model's faces.
    void FindEdges(RoofObjects::CRoof& roof);
    // Ridge members when ridges are on; hip and valley members when those are.
    void CreateEdgeMembers();
    // The first edge whose segment holds p within 1.0; null when none does.
    const RoofObjects::CEdge* EdgeAtPoint(const Vector2D& p) const;
    // The plan angle, -80 to 80 (else 0), at which a member from start to
    // end meets the edge.
    double AngleToEdge(const Vector2D& start, const Vector2D& end,
                       const RoofObjects::CEdge& edge) const;

    const std::vector<RoofObjects::CEdge>& Edges() const { return edges; }

protected:
    double tolerance;
    ObjectCreator::IDxObjectCreator* creator;
    std::vector<RoofObjects::CEdge> edges;

private:
    void AddOutlineSegment(RoofObjects::CRoofFace& face, const Vector2D& p, const Vector2D& q);
    void MarkRidgesAmongShared();
    void LinkRidges();
    void AddOpeningEdges(RoofObjects::CRoofFace& face);
    void MakeRidge(RoofObjects::CEdge& edge) const;
    RoofObjects::CEdge NewEdge() const;
    data::tagSizePair HipValleySize() const;

    // The sizes of the current search.
    data::tagSizePair rafterSize_, dormerRafterSize_, ridgeSize_, hipValleySize_;
};

// The selected size, or the blank size when none is selected.
data::tagSizePair SelectedSize(const data::tagSizeList& list);
// Half the edge's member width measured along a member that meets the edge
// at the angle (degrees): how far the member stops short of the edge's line.
double CutBackAgainst(const RoofObjects::CEdge& edge, double angle);
// The unit vector of v, or v itself when both components are nearly 0.
Vector2D UnitOrZero(const Vector2D& v);

} // namespace RafterKit
