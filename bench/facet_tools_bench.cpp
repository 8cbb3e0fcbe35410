// Orienting a triangulated sphere of 20,000 facets, every other one turned inside out, and
// building the shell of planar faces over its shared vertices.
#include "generators/triangulated_sphere.h"

#include "CvNlibCollectionFacets.h"

#include "kernel_share.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Two triangles per longitude and band, but only one in the two bands at the poles, give 2 * 100 *
// (101 - 1) = 20,000 facets.
constexpr int kLongitudes = 100;
constexpr int kBands = 101;

// The sphere's vertices, merged, and its facets over them.
struct SphereMesh {
    std::vector<point> points;
    // The facets list gets raw pointers to these objects, so they have to live as long as it is
    // used. Holding each by unique_ptr keeps its address fixed while the vector grows.
    std::vector<std::unique_ptr<CvFacet>> owned;
    CvFacets facets;
};

bool MakeSphereMesh(SphereMesh& mesh) {
    CvNlibSolidComponents store;
    for (const sx::bench::Triangle& t : sx::bench::TriangulatedSphere(10.0, kLongitudes, kBands)) {
        std::uint32_t v[3] = {};
        for (int i = 0; i < 3; ++i) {
            unsigned index = 0;
            // Triangles that meet at a corner each bring their own copy of it. Merging the copies
            // within 1e-9 gives neighbouring facets the same vertex numbers, which is how they are
            // known to share an edge.
            if (store.FindOrAddVertex(point{t[i][0], t[i][1], t[i][2]}, 1e-9, index) != 1000)
                return false;
            v[i] = index;
        }
        mesh.owned.push_back(std::make_unique<CvFacet>(v));
        mesh.facets.push_back(mesh.owned.back().get());
    }
    for (unsigned i = 0; i < store.GetNumberVertices(); ++i)
        mesh.points.push_back(store.GetVertex(i));
    return mesh.facets.IsOkay() == 1000;
}

// Every other facet turned, none marked oriented.
void Scramble(const CvFacets& facets) {
    for (unsigned i = 0; i < facets.size(); ++i) {
        // The mesh is reused by each iteration, so the marks are cleared again before the next
        // run.
        facets[i]->m_oriented = false;
        if (i % 2 == 1)
            facets[i]->SwitchOrientation();
    }
}

void BM_MakeOrientationsAgree(benchmark::State& state) {
    SphereMesh mesh;
    if (!MakeSphereMesh(mesh)) {
        state.SkipWithError("the mesh could not be made");
        return;
    }
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        // Scrambling is kept out of the measured time; only the orienting counts.
        kernelShare.PauseTiming(state);
        Scramble(mesh.facets);
        kernelShare.ResumeTiming(state);
        if (CvFacetTools::MakeOrientationsAgree(mesh.facets) != 1000)
            state.SkipWithError("the facets did not agree");
    }
    kernelShare.Report(state);
    state.counters["facets"] = mesh.facets.size();
}

void BM_MakeShell(benchmark::State& state) {
    SphereMesh mesh;
    if (!MakeSphereMesh(mesh) || CvFacetTools::MakeOrientationsAgree(mesh.facets) != 1000) {
        state.SkipWithError("the mesh could not be made");
        return;
    }
    sx::bench::KernelShare kernelShare;
    for (auto _ : state) {
        kernelShare.PauseTiming(state);
        auto store = std::make_unique<CvNlibSolidComponents>();
        // Facets refer to vertices by number, so the points enter the new store in the order of
        // mesh.points, which is the numbering the facets were made with.
        for (const point& p : mesh.points) {
            unsigned index = 0;
            store->AddVertex(p, index);
        }
        kernelShare.ResumeTiming(state);
        CvNlibShell* shell = nullptr;
        // The shell pointer is followed only once MakeShell has answered 1000.
        if (CvFacetTools::MakeShell(*store, mesh.facets, 0, mesh.facets.size(), shell) != 1000 ||
            !shell->IsClosed())
            state.SkipWithError("the shell was not made closed");
        // Deleting the shell is part of the measured time, while filling and freeing the store are
        // not. The shell goes before the store it was built over.
        delete shell;
        kernelShare.PauseTiming(state);
        store.reset();
        kernelShare.ResumeTiming(state);
    }
    kernelShare.Report(state);
    state.counters["facets"] = mesh.facets.size();
}

} // namespace

BENCHMARK(BM_MakeOrientationsAgree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeShell)->Unit(benchmark::kMillisecond);
