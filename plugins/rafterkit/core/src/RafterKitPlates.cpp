/*
 * Lays a plate along the eave of every main face and fits the plates together at the corners. Each
 * eave becomes a plate line moved in from the eave; where one eave ends at the start of another,
 * both plate lines are lengthened or shortened and given cut angles. The result is kept as a table
 * of edges, so LayoutPlates must run before CreatePlates. Corners are found from the untouched
 * eave points, which keeps the matching independent of changes already made.
 */
#include "RafterKitPlates.h"

#include "VectorAngleHelpers.h"

#include <cmath>
#include <numbers>

namespace RafterKit {
namespace {

constexpr double kCornerTolerance = 0.001;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

} // namespace

double CRafterKitPlates::PlateWidth() const {
    return SelectedSize(plates.sizes).WidthInMillimetres();
}

void CRafterKitPlates::CollectPlateLines(const RoofObjects::CRoof& roof,
                                         std::vector<PlateLine>& lines) const {
    const double w = PlateWidth();
    const double inset = roof.inset;
    for (const auto& face : roof.faces) {
        if (face->isDormer != 0)
            continue;
        PlateLine line;
        line.eaveStart = face->eaveStart;
        line.eaveEnd = face->eaveEnd;
        line.face = face.get();
        const Vector2D n = Perpendicular2D((line.eaveEnd - line.eaveStart).Normalized());
        // A plate 100 wide with an inset of 300 moves 250 and fills the strip from 200 to 300
        // behind the eave. A plate at least as wide as the inset moves half its width and starts
        // at the eave.
        double shift = w / 2;
        if (w < inset)
            shift += inset - w;
        line.plateStart = line.eaveStart - n * shift;
        line.plateEnd = line.eaveEnd - n * shift;
        lines.push_back(line);
    }
}

void CRafterKitPlates::LayoutPlates(RoofObjects::CRoof& roof) {
    if (!plates.enabled)
        return;
    std::vector<PlateLine> lines;
    CollectPlateLines(roof, lines);
    const double w = PlateWidth();
    for (size_t i = 0; i < lines.size(); ++i) {
        PlateLine& p = lines[i];
        for (size_t j = 0; j < lines.size(); ++j) {
            PlateLine& q = lines[j];
            if (j == i || !RoofObjects::DistanceLess2D(q.eaveEnd, p.eaveStart, kCornerTolerance))
                continue;
            // At a square corner a is 90, so k is 0 and length is w: p keeps its start and q stops
            // one plate width short of it. At 270 the cosine is -1 and q is lengthened by w
            // instead.
            double a = FullAngleBetween2D(q.eaveStart - q.eaveEnd, p.eaveEnd - p.eaveStart);
            const double m = (a - 90) * kRadiansPerDegree;
            const double length = w / std::cos(std::abs(m));
            double k = (w / 2) * std::tan(m);
            if (a > 180)
                a -= 180;
            // Brings both ends in to the inset strip: for width 100 and inset 300 at a square
            // corner, p starts 200 later and q ends 300 earlier.
            if (w < roof.inset)
                k -= roof.inset - w;
            p.startAngle = a - 90;
            q.endAngle = -(a - 90);
            p.plateStart = p.plateStart - (p.plateEnd - p.plateStart).Normalized() * k;
            q.plateEnd = q.plateEnd - (q.plateEnd - q.plateStart).Normalized() * (length - k);
            break;
        }
    }
    // Waits until all corners are done, since a later pass can still move the end of an earlier
    // line.
    BuildPlateTable(lines);
}

void CRafterKitPlates::BuildPlateTable(const std::vector<PlateLine>& lines) {
    const data::tagSizePair size = SelectedSize(plates.sizes);
    plateTable.clear();
    for (const PlateLine& line : lines) {
        RoofObjects::CEdge edge(creator);
        edge.SetEnds(line.plateStart, line.plateEnd, line.face);
        edge.startAngle = line.startAngle;
        edge.endAngle = line.endAngle;
        edge.memberSize = size;
        plateTable.push_back(edge);
    }
}

void CRafterKitPlates::CreatePlates() {
    if (!plates.enabled)
        return;
    for (RoofObjects::CEdge& plate : plateTable)
        plate.CreatePlateMember(&plates.attributes);
}

} // namespace RafterKit
