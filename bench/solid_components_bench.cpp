// Filling a solid-components store from a triangulated sphere of 100,000 faces through the shared
// vertices and straight edges, and sorting its faces into connected components.
#include "generators/triangulated_sphere.h"

#include "CvNlibCollectionSolidComponents.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvTopology.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

namespace {

// The two values give the 100,000 faces as 2 * 250 * (201 - 1): two triangles per longitude in
// each of 199 bands, and one per longitude in the two bands at the poles.
constexpr int kLongitudes = 250;
constexpr int kBands = 201;

point ToPoint(const sx::bench::Corner& c) {
    return point{c[0], c[1], c[2]};
}

// The faces of the triangles, each a planar face bounded by one loop of three shared edges.
bool Fill(CvNlibSolidComponents& store, const std::vector<sx::bench::Triangle>& triangles) {
    for (const sx::bench::Triangle& t : triangles) {
        unsigned v[3] = {};
        for (int i = 0; i < 3; ++i) {
            // Corners are looked up within 1e-9, so neighbouring triangles get the same vertex
            // indices. The edge lookup below works on those indices and could not find shared
            // edges without them.
            if (store.FindOrAddVertex(ToPoint(t[i]), 1e-9, v[i]) != 1000)
                return false;
        }
        unsigned loop = 0;
        if (store.AddLoop(loop) != 1000)
            return false;
        for (int i = 0; i < 3; ++i) {
            unsigned edge = 0;
            bool sameSense = true;
            // The modulo closes the loop: the edges run 0 to 1, 1 to 2 and 2 back to 0. A
            // neighbour may already have added the edge in the opposite direction, so the sense
            // reported by the lookup is passed on to the loop.
            if (store.FindOrAddStraightEdge(v[i], v[(i + 1) % 3], 1e-9, edge, sameSense) != 1000 ||
                store.AddLoopEdge(loop, true, edge, sameSense) != 1000)
                return false;
        }
        auto* plane = new CvNlibPlane;
        if (!plane ||
            plane->SetPlaneFromPoints(ToPoint(t[0]), ToPoint(t[1]), ToPoint(t[2])) != 1000) {
            // Deleting a null pointer does nothing, so this branch serves both failures.
            delete plane;
            return false;
        }
        CvStdVector<unsigned> loops;
        loops.push_back(loop);
        unsigned face = 0;
        if (loops.IsOkay() != 1000 ||
            store.AddNewFace(plane, true, true, loops, 1e-9, face) != 1000)
            return false;
    }
    return true;
}

void BM_FillStoreFromTriangulatedSphere(benchmark::State& state) {
    const auto triangles = sx::bench::TriangulatedSphere(10.0, kLongitudes, kBands);
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        // A new store for every pass; in a reused one the lookups would find the vertices and
        // edges of the pass before instead of adding them.
        CvNlibSolidComponents store;
        if (!Fill(store, triangles))
            state.SkipWithError("the store refused a face");
        benchmark::DoNotOptimize(store.GetNumberEdges());
    }
    kernelShare.Report(state);
    state.counters["faces"] = static_cast<double>(triangles.size());
}

void BM_SortSphereFacesIntoComponents(benchmark::State& state) {
    CvNlibSolidComponents store;
    // Filling happens before the loop, so only the analysis is timed.
    if (!Fill(store, sx::bench::TriangulatedSphere(10.0, kLongitudes, kBands))) {
        state.SkipWithError("the store refused a face");
        return;
    }
    CvTopologyAnalyzer::FaceList faces;
    for (unsigned i = 0; i < store.GetNumberFaces(); ++i)
        faces.push_back(i);
    // The appends above are not tested one by one; this single check afterwards covers the whole
    // list.
    if (faces.IsOkay() != 1000) {
        state.SkipWithError("no memory for the face list");
        return;
    }
    const CvNlibTopology topology(store);
    unsigned count = 0;
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        // The analyzer starts anew on each pass, so the time covers building its maps, which comes
        // before the sort, as well as the sort itself.
        CvTopologyAnalyzer analyzer(topology);
        CvTopologyAnalyzer::ComponentMap components;
        if (analyzer.BuildMaps(faces) != 1000 ||
            analyzer.SortFacesIntoConnectedComponents(faces, components, count) != 1000)
            state.SkipWithError("the analyzer failed");
    }
    kernelShare.Report(state);
    state.counters["components"] = count;
}

} // namespace

BENCHMARK(BM_FillStoreFromTriangulatedSphere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortSphereFacesIntoComponents)->Unit(benchmark::kMillisecond);
