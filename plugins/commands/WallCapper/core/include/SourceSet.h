// The 3D geometry of one source layer for a pass of the wall fitting: its
// planar polygons (in the active layer's heights) and the ridge lines where
// they meet, with the best surface above or below a plan point.
#pragma once

#include "PlanBoxIndex.h"
#include "PlanVector.h"
#include "RidgeLine.h"
#include "SurfacePolygon.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class FitPass { Top, Bottom };

struct SourceSet {
    std::vector<SurfacePolygon> polygons;
    // The polygons near each plan point.
    PlanBoxIndex index;
    std::vector<RidgeLine> ridges;
};

// Every object of the layer turned into polygons: groups and symbols (in
// their place) opened, 3D polygons read, surfaces converted with their
// classes shown meanwhile, walls only as part of a converted object and only
// when not selected; shifted by the layer's base height over the active
// layer's.
SourceSet CollectLayerGeometry(intptr_t layer);

// The lowest surface above (top pass) or highest below (bottom pass) the
// plan point, relative to the reference height; none when no polygon counts.
std::optional<double> BestSurface(const SourceSet& sources, FitPass pass, const PlanVector& p,
                                  double ref);
// The best surface, 0 when there is none.
double SurfaceValue(const SourceSet& sources, FitPass pass, const PlanVector& p, double ref);

// The reference heights of the passes: the lowest bottom of the polygons
// reaching above x, the highest top of those reaching below x (x itself when
// none does).
double TopReference(const SourceSet& sources, double x);
double BottomReference(const SourceSet& sources, double x);

// p lies inside or on the polygon in plan (tolerance 0.00001).
bool Covers(const SurfacePolygon& polygon, const PlanVector& p);
// Calls visit(polygon) for every polygon that covers p, in their order, until
// visit answers false.
template <class Visit>
void ForEachCovering(const SourceSet& sources, const PlanVector& p, Visit&& visit) {
    for (const int32_t i : sources.index.Near(p)) {
        const SurfacePolygon& polygon = sources.polygons[static_cast<size_t>(i)];
        if (Covers(polygon, p) && !visit(polygon))
            return;
    }
}
