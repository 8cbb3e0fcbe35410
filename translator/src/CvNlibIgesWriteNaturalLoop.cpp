/*
 * Writes the boundary of a whole closed surface as a loop round its parameter rectangle.
 * FindNaturalSides fills in the range and tells which sides are seams, and WriteNaturalLoop works
 * from that result. It writes the vertex list, the seam curves, the edge list, the four sides as
 * parameter lines and finally the loop, in that order because the later entities point at the DEs
 * of the earlier ones.
 */
#include "CvNlibIgesWriteEntity.h"
#include "CvNlibObject.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"
#include "CvStdVector.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"
#include "nlib/splitting.h"

#include <array>

namespace {

// A corner of the parameter rectangle, counterclockwise from (umin, vmin).
point Corner(const double (&range)[4], int k) {
    // Side k runs from corner k to corner k + 1, and the remainder brings corner 4 back to corner
    // 0. For the range 0 to 1 by 0 to 2, corner 2 is (1, 2).
    const int at = k % 4;
    return point{at == 1 || at == 2 ? range[1] : range[0], at >= 2 ? range[3] : range[2], 0.0};
}

long Evaluate(const surface* nurbs, const double (&range)[4], double u, double v, point& p) {
    return N_surevn(nurbs, u, v, u >= range[1] ? 2 : 1, v >= range[3] ? 2 : 1, &p) == 0 ? 1000
                                                                                        : 1001;
}

} // namespace

long CvNlibIgesCreator::FindNaturalSides(const surface* nurbs, NaturalSides& sides) const {
    sides = NaturalSides();
    // r is the range inside sides, so U_surpar fills the result directly.
    double* r = sides.range;
    if (U_surpar(nurbs, &r[0], &r[1], &r[2], &r[3]) != 0)
        return 1001;
    return CvFindSeamsAndPoles(nurbs, WritingTolerance(), sides.seam, sides.found);
}

long CvNlibIgesCreator::WriteNaturalLoop(const surface* nurbs, const NaturalSides& sides,
                                         unsigned& de) {
    const double(&r)[4] = sides.range;
    // The corners' points, one vertex for those that coincide.
    CvStdVector<point> vertices;
    int vertexOf[4] = {0, 0, 0, 0};
    // On a sphere with u about the axis, corners 0 and 1 meet at one pole and 2 and 3 at the
    // other, so two vertices remain and vertexOf is 0, 0, 1, 1. On a torus all four corners share
    // vertex 0.
    for (int k = 0; k < 4; ++k) {
        const point c = Corner(r, k);
        point p{};
        long status = Evaluate(nurbs, r, c.x, c.y, p);
        if (status != 1000)
            return status;
        vertexOf[k] = -1;
        for (unsigned i = 0; i < vertices.size() && vertexOf[k] < 0; ++i)
            if (Distance(vertices[i], p) <= WritingTolerance())
                vertexOf[k] = static_cast<int>(i);
        if (vertexOf[k] < 0) {
            vertexOf[k] = static_cast<int>(vertices.size());
            vertices.push_back(p);
            if ((status = vertices.IsOkay()) != 1000)
                return status;
        }
    }
    unsigned vertexListDE = 0;
    long status = WriteEntity(
        502, 1, 1, 0, nullptr,
        [&](CvIgesWritingAid& aid) {
            long result = aid.AddInteger(static_cast<int>(vertices.size()));
            for (unsigned i = 0; result == 1000 && i < vertices.size(); ++i)
                result = CvAddPoint(aid, vertices[i]);
            return result;
        },
        vertexListDE);
    if (status != 1000)
        return status;
    // The seams as edges: the side of constant v at vmin (run along u) and the side of constant
    // u at umin (run along v), each from corner 0; the opposite sides run along them backwards.
    struct Seam {
        // end is the corner where the seam stops. Only sides 0 and 3 are looked at, so the flags
        // of opposite sides have to agree.
        bool present;
        int end;
        unsigned curveDE;
    } seams[2] = {{sides.seam[0], 1, 0}, {sides.seam[3], 3, 0}};
    for (int s = 0; s < 2 && status == 1000; ++s) {
        if (!seams[s].present)
            continue;
        CvNlibStack ws;
        curve* c = nullptr;
        if ((status = MakeRawCurve(ws(), c)) != 1000)
            return status;
        // The seam is the surface's curve at a fixed parameter: v at its minimum for the first, u
        // at its minimum for the second.
        if (N_tooscx(nurbs, s == 0 ? r[2] : r[0], s == 0 ? 1 : 2, c, ws()) != 0)
            return 1001;
        status = WriteCurve(c, 1, 0, nullptr, seams[s].curveDE);
    }
    unsigned edgeListDE = 0;
    if (status != 1000 || (status = WriteEntity(
                               504, 1, 1, 0, nullptr,
                               [&](CvIgesWritingAid& aid) {
                                   // Each edge gives its curve, then its start and end as a vertex
                                   // list and a position in it. Positions count from 1, hence the
                                   // + 1. An absent seam is left out, so the other one becomes
                                   // edge 1.
                                   long result = aid.AddInteger((seams[0].present ? 1 : 0) +
                                                                (seams[1].present ? 1 : 0));
                                   for (const Seam& seam : seams) {
                                       if (!seam.present || result != 1000)
                                           continue;
                                       result = aid.AddPointer(static_cast<int>(seam.curveDE));
                                       if (result == 1000)
                                           result = aid.AddPointer(static_cast<int>(vertexListDE));
                                       if (result == 1000)
                                           result = aid.AddInteger(vertexOf[0] + 1);
                                       if (result == 1000)
                                           result = aid.AddPointer(static_cast<int>(vertexListDE));
                                       if (result == 1000)
                                           result = aid.AddInteger(vertexOf[seam.end] + 1);
                                   }
                                   return result;
                               },
                               edgeListDE)) != 1000)
        return status;
    // Each side in the parameters as a straight; a side along a pole goes with the use of the seam
    // that follows it, which starts at that pole.
    std::array<unsigned, 4> lines{};
    // The value 5 marks these lines as parameter-space curves. All four are written, poles
    // included, since the loop needs them to close in the parameters.
    for (int k = 0; k < 4 && status == 1000; ++k)
        status = WriteStraight(Corner(r, k), Corner(r, k + 1), 1, 5, nullptr, lines[k]);
    if (status != 1000)
        return status;
    // A seam bounds the face from both sides and is used twice. This count must match the number
    // of uses that the loop below writes.
    const int seamUses = (seams[0].present ? 2 : 0) + (seams[1].present ? 2 : 0);
    return WriteEntity(
        508, 1, 1, 0, nullptr,
        [&](CvIgesWritingAid& aid) {
            long result = aid.AddInteger(seamUses);
            for (int k = 0; k < 4 && result == 1000; ++k) {
                if (!sides.seam[k])
                    continue;
                // Steps back over the pole sides before this seam. The walk ends because side k
                // itself is a seam.
                int first = k;
                while (!sides.seam[(first + 3) % 4])
                    first = (first + 3) % 4;
                const int count = (k - first + 4) % 4 + 1;
                // Sides 0 and 2 lie on the seam along u and the others on the seam along v, which
                // is edge 2 only when both are present.
                const int edge = k % 2 == 0 || !seams[0].present ? 1 : 2;
                result = aid.AddIntegers({0});
                if (result == 1000)
                    result = aid.AddPointer(static_cast<int>(edgeListDE));
                // Sides 0 and 1 run the way their edge does and get 1; sides 2 and 3 run against
                // it and get 0.
                if (result == 1000)
                    result = aid.AddIntegers({edge, k < 2 ? 1 : 0, count});
                for (int i = 0; result == 1000 && i < count; ++i) {
                    // The 1 before each line's pointer flags it as isoparametric, which holds
                    // because every side keeps u or v constant.
                    result = aid.AddIntegers({1});
                    if (result == 1000)
                        result = aid.AddPointer(static_cast<int>(lines[(first + i) % 4]));
                }
            }
            return result;
        },
        de);
}
