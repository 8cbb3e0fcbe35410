#pragma once

// The boundary of a face traced in its surface's parameter plane: each upward loop use as the
// polylines of its uses' dropped edges (cut where an edge crosses a seam), running as the uses
// do. It answers whether a parameter point lies in the face.

#include "IwExtent.h"
#include "IwVector.h"

#include <vector>

class IwFace;
class IwSurface;

namespace nmtlib {

class FaceUVTrace {
public:
    // 1001 for a face without a surface or an edge that cannot be dropped onto it.
    long Trace(const IwFace& face, double tolerance);

    // Whether uv lies in the face. The ray from uv along u or v (both ways, round a closed
    // direction) that first meets the boundary decides: the face lies to the left of the
    // boundary where the ray meets it, or to the right when the loops, all closed, run
    // clockwise in all (a face whose loops run against its surface's normal, as some senders
    // write them; the tessellation reads them the same way). On a surface closed in one direction,
    // loops that run round its seam as often one way as the other count as closed, their area
    // measured so that the seam adds nothing to it. When no ray meets it, uv lies in the face
    // only if the loops are not read clockwise and none is an outer boundary closing
    // counterclockwise in the plane.
    bool Contains(const IwVector2d& uv) const;
    // Contains, tracing face with tolerance first unless done already: a caller that may ask
    // nothing traces nothing.
    long Contains(const IwFace& face, double tolerance, const IwVector2d& uv, bool& inside);

private:
    struct Segment {
        IwVector2d from;
        IwVector2d to;
    };
    struct Loop {
        std::vector<Segment> segments;
        bool closed = false;
        // Closed but for steps of one period across the seam of a surface closed in one direction.
        bool round = false;
        // The net number of times it runs round the seam.
        int turns = 0;
        double area = 0.0;
    };
    // The first meeting of the ray from uv along direction k (0 u, 1 v) with sign; true when
    // there is one, with inside telling which side the face lies on.
    bool Ray(const IwVector2d& uv, int k, double sign, bool& inside) const;
    // Moves each piece of a loop that lies on a seam bound to the other bound where that brings
    // it nearer to the pieces before and after it: an edge along the seam drops onto either
    // bound, and the loop closes only on the side its neighbours run to.
    void MovePiecesOnSeams(std::vector<std::vector<IwVector2d>>& pieces, double slack) const;
    // The one closed direction of the surface (0 u, 1 v), or -1 when it is closed in neither
    // or both.
    int SoleClosedDirection() const;
    // Whether the step from one piece's end to the next piece's start crosses the seam of the
    // one closed direction (a whole period along it, nothing across it): +1 where the loop runs on
    // round the period (from the upper bound to the lower), -1 where it runs back, 0 for no seam.
    int SeamStep(const IwVector2d& from, const IwVector2d& to, double slack) const;
    // The segment's share of its loop's signed area. On a surface closed in one direction it is
    // taken along that direction (the integral of the other coordinate along it), so that a loop
    // closed only round the seam bounds the area it leaves on its left and the seam, which runs
    // across that direction, adds nothing; on a closed loop all ways of measuring agree.
    double SegmentArea(const Segment& segment) const;
    // Puts the ends of pieces that lie within slack of a seam bound on it: a piece that starts
    // where its loop crosses the seam is dropped from a foot a hair off the bound, and a ray run
    // along the seam, just inside the bound, would pass between that end and the bound.
    void PutEndsOnSeams(std::vector<std::vector<IwVector2d>>& pieces, double slack) const;

    std::vector<Loop> m_loops;
    IwExtent2d m_domain;
    double m_period[2] = {0.0, 0.0};
    // Whether the loops close and run clockwise in all: the face lies to their right.
    bool m_turned = false;
    bool m_traced = false;
};

} // namespace nmtlib
