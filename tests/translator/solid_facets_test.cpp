/*
 * Builds meshes of loose triangles and checks how they are made to agree in orientation, judged as
 * facing outward or inward, and joined into shells and B-reps. Mesh puts the points in a component
 * store and holds facets that name their corners by vertex index. Orienting changes those facets
 * in place and needs no store; making a shell then adds edges, loops and faces to the store.
 * Orientation has to come first, because neighbours that run a common edge the same way are
 * refused by MakeShell.
 */
#include "cv_test.h"
#include "generators/triangulated_sphere.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionFacets.h"
#include "CvNlibCurveConics.h"
#include "CvPointFunctions.h"

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using SolidFacetsTest = CvTest;
using Corner = std::array<std::uint32_t, 3>;

// Facets over the vertices of a store, owned by the mesh, in the order they were added.
class Mesh {
public:
    // Points get the indices 0, 1, 2 and so on in the order given, which is what the corner
    // triples of the tests count on. With no points the facets are bare index triples, enough for
    // tests that only compare corners.
    explicit Mesh(const std::vector<point>& points = {}) {
        for (const point& p : points) {
            unsigned index = 0;
            EXPECT_EQ(m_store.AddVertex(p, index), 1000);
        }
    }

    CvFacet& Add(const Corner& v) {
        // Each facet is allocated on its own, so the pointers in m_facets and the returned
        // reference stay valid while both lists grow.
        m_owned.push_back(std::make_unique<CvFacet>(v[0], v[1], v[2]));
        m_facets.push_back(m_owned.back().get());
        EXPECT_EQ(m_facets.IsOkay(), 1000);
        return *m_owned.back();
    }

    // The triangles, their corners merged into shared store vertices.
    void AddTriangles(const std::vector<sx::bench::Triangle>& triangles) {
        for (const sx::bench::Triangle& t : triangles) {
            Corner v{};
            for (int i = 0; i < 3; ++i) {
                unsigned index = 0;
                // Neighbouring triangles are recognised by equal vertex indices, so corners within
                // 1e-9 must end up on the same vertex; otherwise the mesh would fall apart into
                // single triangles.
                EXPECT_EQ(
                    m_store.FindOrAddVertex(CvMakePoint(t[i][0], t[i][1], t[i][2]), 1e-9, index),
                    1000);
                v[i] = index;
            }
            Add(v);
        }
    }

    // Forgets the last facet (it stays owned).
    void DropLast() { m_facets.pop_back(); }

    std::vector<Corner> Corners() const {
        std::vector<Corner> corners;
        for (const CvFacet* f : m_facets)
            corners.push_back({f->m_vertices[0], f->m_vertices[1], f->m_vertices[2]});
        return corners;
    }

    CvNlibSolidComponents& Store() { return m_store; }
    // The list is const but the facets it points to are not: tests and the functions under test
    // switch them through this reference.
    const CvFacets& Facets() const { return m_facets; }

private:
    CvNlibSolidComponents m_store;
    std::vector<std::unique_ptr<CvFacet>> m_owned;
    // Does not own its facets and may hold fewer than m_owned once the last one has been dropped.
    CvFacets m_facets;
};

// The corners of the tetrahedron on the origin and the three unit points.
std::vector<point> TetrahedronPoints() {
    return {CvMakePoint(0, 0, 0), CvMakePoint(1, 0, 0), CvMakePoint(0, 1, 0), CvMakePoint(0, 0, 1)};
}

// Its faces facing outward; the face in the plane x = 0 comes last.
const std::vector<Corner> kOutwardTetrahedron = {{0, 1, 3}, {0, 2, 1}, {1, 2, 3}, {0, 3, 2}};

// The shell made of all the mesh's facets.
std::unique_ptr<CvNlibShell> MakeShell(Mesh& mesh, long expected = 1000) {
    CvNlibShell* shell = nullptr;
    // The facets are given as a range from 0 up to but not including the size. The pointer is
    // wrapped whatever the status, since a call that does not return 1000 can still hand out a
    // shell.
    EXPECT_EQ(CvFacetTools::MakeShell(mesh.Store(), mesh.Facets(), 0, mesh.Facets().size(), shell),
              expected);
    return std::unique_ptr<CvNlibShell>(shell);
}

// (uses forward, uses reversed) of every store edge over the loops of the shell's faces.
std::map<unsigned, std::pair<int, int>> EdgeUses(const CvNlibShell& shell) {
    const CvNlibSolidComponents& store = shell.GetComponents();
    std::map<unsigned, std::pair<int, int>> uses;
    // Only the face index of the entry is used; its flag plays no part in the counts.
    for (const CvStdPair<unsigned, bool>& entry : shell.GetFaces()) {
        for (std::uint32_t loop : store.GetFace(entry.first)->m_loops) {
            // The map starts an edge it has not met at (0, 0), so an edge with a single use shows
            // up as (1, 0) or (0, 1).
            for (const CvNlibSolidEdgeUse* use : *store.GetLoop(loop)) {
                EXPECT_TRUE(use->m_isEdge);
                (use->m_forward ? uses[use->m_index].first : uses[use->m_index].second) += 1;
            }
        }
    }
    return uses;
}

TEST_F(SolidFacetsTest, OrientationsAgreeWithTheFirstFacetAcrossFirstFoundNeighbours) {
    struct Case {
        const char* name;
        std::vector<Corner> facets;
        // May be shorter than facets; those beyond its end count as not yet oriented.
        std::vector<bool> oriented;
        long status;
        std::vector<Corner> after;
    };
    // Two facets agree when they run their common edge in opposite directions. {0, 1, 2} and {0,
    // 1, 3} both run 0 to 1, so the second has its first and last corner swapped and becomes {3,
    // 1, 0}. In the three-facet case the third shares that edge too, but only the first neighbour
    // found is followed, so it stays unreached and the status is 1001. A facet marked as oriented
    // is not turned even if it disagrees.
    const std::vector<Case> cases = {
        {"second switched", {{0, 1, 2}, {0, 1, 3}}, {}, 1000, {{0, 1, 2}, {3, 1, 0}}},
        {"already agreeing", {{0, 1, 2}, {1, 0, 3}}, {}, 1000, {{0, 1, 2}, {1, 0, 3}}},
        {"third on the side never reached",
         {{0, 1, 2}, {0, 1, 3}, {1, 0, 4}},
         {},
         1001,
         {{0, 1, 2}, {3, 1, 0}, {1, 0, 4}}},
        {"two pieces", {{0, 1, 2}, {3, 4, 5}}, {}, 1001, {{0, 1, 2}, {3, 4, 5}}},
        {"oriented facets disagree",
         {{0, 1, 2}, {0, 1, 3}},
         {false, true},
         1001,
         {{0, 1, 2}, {0, 1, 3}}},
        {"a chain turned one by one",
         {{0, 1, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 3}},
         {},
         1000,
         {{0, 1, 2}, {1, 3, 2}, {3, 4, 2}, {3, 5, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        for (unsigned i = 0; i < c.facets.size(); ++i)
            mesh.Add(c.facets[i]).m_oriented = i < c.oriented.size() && c.oriented[i];
        EXPECT_EQ(CvFacetTools::MakeOrientationsAgree(mesh.Facets()), c.status);
        // Checked for failures as well: facets turned before the failure stay turned.
        EXPECT_EQ(mesh.Corners(), c.after);
        if (c.status == 1000) {
            // A second call finds everything oriented and only checks.
            EXPECT_EQ(CvFacetTools::MakeOrientationsAgree(mesh.Facets()), 1000);
            EXPECT_EQ(mesh.Corners(), c.after);
        }
    }
}

TEST_F(SolidFacetsTest, EmptyOrBrokenFacetListsAreRefused) {
    Mesh mesh(TetrahedronPoints());
    bool correct = true;
    EXPECT_EQ(CvFacetTools::MakeOrientationsAgree(mesh.Facets()), 1005);
    EXPECT_EQ(CvFacetTools::IsOrientationCorrect(mesh.Store(), mesh.Facets(), correct), 1005);
    // One report for each of the two calls on the empty list.
    EXPECT_EQ(nmtlib::ErrorReports().size(), 2u);

    // The store holds vertices 0 to 3, so corner 9 names none.
    mesh.Add({0, 1, 9});
    EXPECT_EQ(CvFacetTools::IsOrientationCorrect(mesh.Store(), mesh.Facets(), correct), 1001);
    std::unique_ptr<CvNlibShell> shell = MakeShell(mesh, 1001);
    EXPECT_FALSE(shell);

    CvFacets withNull;
    withNull.push_back(nullptr);
    EXPECT_EQ(CvFacetTools::MakeOrientationsAgree(withNull), 1001);

    CvNlibShell* made = nullptr;
    // A start behind the end is refused, and so is an end of 2 with only one facet in the mesh.
    EXPECT_EQ(CvFacetTools::MakeShell(mesh.Store(), mesh.Facets(), 1, 0, made), 1001);
    EXPECT_EQ(CvFacetTools::MakeShell(mesh.Store(), mesh.Facets(), 0, 2, made), 1001);
    EXPECT_EQ(made, nullptr);
    // None of the refused calls left an edge behind, not even the one between the valid corners 0
    // and 1.
    EXPECT_EQ(mesh.Store().GetNumberEdges(), 0u);
}

TEST_F(SolidFacetsTest, OrientationIsJudgedAtTheSteepestFacetOfLeastX) {
    Mesh mesh(TetrahedronPoints());
    // The last facet, {0, 3, 2}, lies in the plane x = 0, the least x of the solid, and its normal
    // is (-1, 0, 0). Pointing away from the solid, it makes the orientation correct.
    for (const Corner& v : kOutwardTetrahedron)
        mesh.Add(v);
    bool correct = false;
    EXPECT_EQ(CvFacetTools::IsOrientationCorrect(mesh.Store(), mesh.Facets(), correct), 1000);
    EXPECT_TRUE(correct);

    // Switching every facet keeps them in agreement but turns that normal to (1, 0, 0), into the
    // solid.
    for (CvFacet* facet : mesh.Facets())
        facet->SwitchOrientation();
    EXPECT_EQ(CvFacetTools::IsOrientationCorrect(mesh.Store(), mesh.Facets(), correct), 1000);
    EXPECT_FALSE(correct);
}

TEST_F(SolidFacetsTest, ShellsOfFacetsShareTheirEdges) {
    struct Case {
        const char* name;
        std::vector<Corner> facets;
        long status;
        unsigned faces;
        unsigned edges;
        bool manifold;
        bool closed;
    };
    // Common edges are stored once: the tetrahedron has 4 * 3 / 2 = 6. The fan lacks only the face
    // {0, 1, 3}; its three border edges leave it manifold but open. Separate triangles share
    // nothing and keep 3 + 3 edges.
    const std::vector<Case> cases = {
        {"tetrahedron", kOutwardTetrahedron, 1000, 4, 6, true, true},
        {"one triangle", {{0, 1, 2}}, 1000, 1, 3, true, false},
        {"three facets of a fan", {{0, 1, 2}, {2, 1, 3}, {0, 2, 3}}, 1000, 3, 6, true, false},
        {"no common vertex", {{0, 1, 2}, {3, 4, 5}}, 2334, 0, 6, false, false},
        {"disagreeing neighbours", {{0, 1, 2}, {0, 1, 3}}, 1001, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<point> points = TetrahedronPoints();
        points.push_back(CvMakePoint(5, 0, 0));
        points.push_back(CvMakePoint(5, 1, 0));
        Mesh mesh(points);
        for (const Corner& v : c.facets)
            mesh.Add(v);
        std::unique_ptr<CvNlibShell> shell = MakeShell(mesh, c.status);
        // Compared before the status is looked at, because a failed call leaves the edges it had
        // already added: one for the disagreeing neighbours, which both run 0 to 1.
        EXPECT_EQ(mesh.Store().GetNumberEdges(), c.edges);
        // Status 1001 comes without a shell, whereas 2334 still returns one, with no faces in it.
        if (c.status == 1001) {
            EXPECT_FALSE(shell);
            continue;
        }
        ASSERT_TRUE(shell);
        EXPECT_EQ(shell->CountFaces(), c.faces);
        EXPECT_EQ(shell->IsManifold(), c.manifold);
        EXPECT_EQ(shell->IsClosed(), c.closed);
        if (c.status != 1000)
            continue;
        EXPECT_EQ(mesh.Store().GetNumberLoops(), c.faces);
        for (const auto& [edge, uses] : EdgeUses(*shell))
            EXPECT_LE(uses.first + uses.second, 2) << edge;
    }
}

TEST_F(SolidFacetsTest, AStoreFailingItsIntegrityChecksEndsTheShell) {
    Mesh mesh(TetrahedronPoints());
    unsigned edge = 0;
    // Vertex 1 lies at x = 1 but the line ends at x = 7. AddEdge accepts this with status 1000;
    // the mismatch comes to light only when MakeShell has the store checked.
    ASSERT_EQ(mesh.Store().AddEdge(0,
                                   new CvNlibStraight(CvMakePoint(0, 0, 0), CvMakePoint(7, 0, 0)),
                                   true, 1, 0.0, edge),
              1000);
    mesh.Add({0, 1, 2});
    std::unique_ptr<CvNlibShell> shell = MakeShell(mesh, 1005);
    EXPECT_FALSE(shell);
    EXPECT_EQ(nmtlib::ErrorReports().size(), 1u);
}

// A closed sphere of triangles with every other one flipped: made to agree, it is judged by its
// first facet's side and becomes a closed manifold shell whose every edge two faces run oppositely;
// without one triangle it is open and no manifold B-rep takes it.
TEST_F(SolidFacetsTest, AHalfFlippedClosedMeshBecomesAClosedShellAndABrep) {
    const auto triangles = sx::bench::TriangulatedSphere(2.0, 8, 5);
    for (const bool flipFirst : {false, true}) {
        SCOPED_TRACE(flipFirst ? "first facet flipped" : "first facet outward");
        for (const bool dropOne : {false, true}) {
            Mesh mesh;
            mesh.AddTriangles(triangles);
            // Starting at 0 flips facets 0, 2, 4 and so on; starting at 1 flips the others and
            // leaves facet 0 facing outward. Facet 0 sets the side for all the rest.
            for (unsigned i = flipFirst ? 0 : 1; i < mesh.Facets().size(); i += 2)
                mesh.Facets()[i]->SwitchOrientation();
            // Dropped after the flipping, so that the remaining facets are the same mix in both
            // runs.
            if (dropOne)
                mesh.DropLast();
            // Has to precede the next check, which judges a single facet and so speaks for the
            // whole mesh only once all of them agree.
            ASSERT_EQ(CvFacetTools::MakeOrientationsAgree(mesh.Facets()), 1000);
            bool outward = false;
            ASSERT_EQ(CvFacetTools::IsOrientationCorrect(mesh.Store(), mesh.Facets(), outward),
                      1000);
            EXPECT_EQ(outward, !flipFirst);

            std::unique_ptr<CvNlibShell> shell = MakeShell(mesh);
            ASSERT_TRUE(shell);
            EXPECT_EQ(shell->CountFaces(), mesh.Facets().size());
            EXPECT_TRUE(shell->IsManifold());
            EXPECT_EQ(shell->IsClosed(), !dropOne);
            const auto uses = EdgeUses(*shell);
            EXPECT_EQ(uses.size(), mesh.Store().GetNumberEdges());
            unsigned borderEdges = 0;
            for (const auto& [edge, use] : uses) {
                // Each edge has exactly one forward use; the neighbour across it, if there is one,
                // adds the reversed use. An edge with no reversed use is on the border.
                EXPECT_EQ(use.first, 1) << edge;
                borderEdges += use.second == 0;
                EXPECT_LE(use.second, 1) << edge;
            }
            // The missing triangle leaves its three sides with one face each.
            EXPECT_EQ(borderEdges, dropOne ? 3u : 0u);

            CvNlibBrep brep(mesh.Store());
            // The shell is given up whether or not Create succeeds, and the test does not touch it
            // again. An open shell is turned down with 2332 and leaves the B-rep without faces.
            EXPECT_EQ(brep.Create(shell.release(), true, false), dropOne ? 2332 : 1000);
            EXPECT_EQ(brep.CountFaces(), dropOne ? 0u : triangles.size());
        }
    }
}

TEST_F(SolidFacetsTest, EveryFailingAllocationIsReported) {
    for (const bool shell : {false, true}) {
        SCOPED_TRACE(shell ? "MakeShell" : "MakeOrientationsAgree");
        EXPECT_GT(ExpectEachAllocationFailureReported([shell](unsigned n) {
                      // Built anew for each n, since a failed call may leave facets turned or
                      // edges added.
                      Mesh mesh(TetrahedronPoints());
                      for (const Corner& v : kOutwardTetrahedron) {
                          CvFacet& facet = mesh.Add(v);
                          // MakeOrientationsAgree gets all but the first to turn.
                          if (!shell && mesh.Facets().size() > 1)
                              facet.SwitchOrientation();
                      }
                      // Armed only after the mesh is built, so that the failure falls in the call
                      // under test and not in its preparation.
                      sx::test::AllocationFailure::FailNth(n);
                      if (!shell)
                          return CvFacetTools::MakeOrientationsAgree(mesh.Facets());
                      CvNlibShell* made = nullptr;
                      const long status =
                          CvFacetTools::MakeShell(mesh.Store(), mesh.Facets(), 0, 4, made);
                      // Frees the shell when the call succeeds, while the mesh and its store still
                      // exist; after a failure that made none, deleting null does nothing.
                      delete made;
                      return status;
                  }),
                  0u);
    }
}

} // namespace
