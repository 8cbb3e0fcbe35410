/*
 * Gathers the geometry of a layer as 3D polygons and answers which surface lies nearest a
 * reference height at a plan point. Collector walks the layer's objects recursively, opening
 * groups and symbols and converting other surface objects, and appends the usable polygons to one
 * list. CollectLayerGeometry then builds the box index and the ridges, which both refer to
 * polygons by position in that list, so it must not change afterwards. BestSurface answers the
 * height queries, and the two reference functions adjust a starting height to the polygons that
 * reach across it.
 */
#include "SourceSet.h"

#include "HostAddress.h"
#include "HostCallback.h"
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "Transform3D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTol = 0.00001;
constexpr int32_t kLayerBaseHeightCode = 1000;
enum SourceType : int16_t { kSymbol = 15, kPolygon3D = 25 };
// The types that the host turns into 3D polygons.
constexpr int16_t kSurfaceTypes[] = {24, 34, 38, 40, 71, 83, 84, 86, 95, 111, 113};

bool IsSurfaceType(int16_t type) {
    return std::ranges::find(kSurfaceTypes, type) != std::end(kSurfaceTypes);
}

double BaseHeight(intptr_t layer) {
    double height = 0;
    HostCallByCode(gHostCallback, kLayerBaseHeightCode, layer, HostAddress(height));
    return height;
}

bool AddSourceVertex(double x, double y, double z, intptr_t environment) {
    const auto clean = [](double v) { return std::abs(v) < kTol ? 0.0 : v; };
    reinterpret_cast<SurfacePolygon*>(environment)->AppendVertex({clean(x), clean(y), clean(z)});
    return false;
}

class Collector {
public:
    Collector(double dz, std::vector<SurfacePolygon>& polygons) : dz_(dz), polygons_(polygons) {}

    void Collect(intptr_t object) {
        const int16_t type = HostGetObjectType(gHostCallback, object);
        if (type == kGroupObject) {
            CollectMembers(object);
        } else if (type == kSymbol) {
            Transform3D placement;
            HostGetObjectMatrix(gHostCallback, object, HostAddress(placement));
            // Marks where this symbol's polygons begin, so that the placement moves these alone.
            // For nested symbols the inner placement is applied first, then the outer one.
            const size_t first = polygons_.size();
            CollectMembers(HostGetObjectDefinition(gHostCallback, object));
            for (size_t i = first; i < polygons_.size(); ++i)
                polygons_[i].Transform(placement);
        } else if (type == kPolygon3D) {
            ReadPolygon(object);
        } else if (IsSurfaceType(type) || (type == kWallObject && converting_ > 0 &&
                                           !HostIsObjectSelected(gHostCallback, object))) {
            Convert(object);
        }
    }

    void CollectMembers(intptr_t container) {
        for (intptr_t member = HostGetFirstMember(gHostCallback, container); member != 0;
             member = HostGetNextObject(gHostCallback, member))
            Collect(member);
    }

private:
    void ReadPolygon(intptr_t object) {
        SurfacePolygon polygon;
        HostForEachVertex3D(gHostCallback, object, reinterpret_cast<intptr_t>(&AddSourceVertex),
                            HostAddress(polygon));
        // Cleanup comes first because IsVerticalInPlan judges by the first three vertices, which
        // must not lie on one line by accident.
        polygon.Cleanup(kTol);
        if (!polygon.HasThreeDistinct(kTol) || polygon.IsVerticalInPlan(kTol))
            return;
        if (std::abs(dz_) > kTol)
            polygon.Translate(0, 0, dz_);
        polygons_.push_back(polygon);
    }

    // Converted with its class shown, so that hidden classes count too.
    void Convert(intptr_t object) {
        // The visibility is read before it is changed, so that it can be put back once the
        // conversion is done.
        const intptr_t objectClass = HostGetObjectClass(gHostCallback, object);
        const bool visible = HostIsClassVisible(gHostCallback, objectClass);
        const bool validClass = HostIsValidClassIndex(gHostCallback, objectClass);
        if (validClass)
            HostSetClassVisible(gHostCallback, objectClass, 1);
        // A counter rather than a flag, since collecting the result can convert again. Walls are
        // converted only while it is above zero.
        ++converting_;
        if (const intptr_t converted = HostConvertTo3DPolygons(gHostCallback, object, 1)) {
            // The polygons are copied into the list here, so the temporary object can be deleted
            // right after.
            Collect(converted);
            HostDeleteObject(gHostCallback, converted, 1);
        }
        --converting_;
        if (validClass)
            HostSetClassVisible(gHostCallback, objectClass, visible ? 1 : 0);
    }

    double dz_;
    std::vector<SurfacePolygon>& polygons_;
    int converting_ = 0;
};

} // namespace

bool Covers(const SurfacePolygon& polygon, const PlanVector& p) {
    // StrictlyInside refuses points on the outline, so the boundary needs its own test.
    return polygon.StrictlyInside(p, kTol) || polygon.OnBoundary(p, kTol);
}

SourceSet CollectLayerGeometry(intptr_t layer) {
    SourceSet sources;
    // Heights become relative to the active layer: a base of 300 against an active base of 100
    // lifts the polygons by 200.
    const double dz = BaseHeight(layer) - BaseHeight(HostGetActiveLayer(gHostCallback));
    Collector(dz, sources.polygons).CollectMembers(layer);
    sources.index = PlanBoxIndex(sources.polygons);
    sources.ridges = BuildRidgeLines(sources.polygons);
    return sources;
}

std::optional<double> BestSurface(const SourceSet& sources, FitPass pass, const PlanVector& p,
                                  double ref) {
    std::optional<double> best;
    ForEachCovering(sources, p, [&](const SurfacePolygon& polygon) {
        // The polygon's middle height decides its side as a whole; its height at p is tested
        // separately below. In a top pass with reference 250, surfaces at 240, 280 and 300 give
        // 280.
        const bool side =
            pass == FitPass::Top ? polygon.ZMid() + kTol >= ref : polygon.ZMid() + kTol <= ref;
        if (!side)
            return true;
        const double h = polygon.HeightAt(p);
        if (pass == FitPass::Top && h + kTol >= ref)
            best = best ? std::min(*best, h) : h;
        else if (pass == FitPass::Bottom && h + kTol <= ref)
            best = best ? std::max(*best, h) : h;
        return true;
    });
    return best;
}

double SurfaceValue(const SourceSet& sources, FitPass pass, const PlanVector& p, double ref) {
    // A result of 0 can mean a surface at 0 or no surface at all; BestSurface tells them apart.
    return BestSurface(sources, pass, p, ref).value_or(0);
}

double TopReference(const SourceSet& sources, double x) {
    double result = x;
    for (const SurfacePolygon& polygon : sources.polygons) {
        // With x at 300, a polygon from 250 to 400 lowers the result to 250, while one from 310 to
        // 400 leaves it at 300.
        if (polygon.ZMax() > x)
            result = std::min(result, polygon.ZMin());
    }
    return result;
}

double BottomReference(const SourceSet& sources, double x) {
    double result = x;
    for (const SurfacePolygon& polygon : sources.polygons) {
        // With x at 0, a polygon from -20 to 30 raises the result to 30.
        if (polygon.ZMin() < x)
            result = std::max(result, polygon.ZMax());
    }
    return result;
}
