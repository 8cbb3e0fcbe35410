// Every operation that builds shells, B-reps and non-manifold B-reps, run with each of its
// allocations failing in turn: it reports 1002, and whatever it was handed or made is freed exactly
// once (the sanitizers see leaks and double frees).
#include "cv_test.h"
#include "nlib_matrices.h"
#include "shell_samples.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionFacets.h"
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionSorting.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using sx::test::AllocationFailure;
using SolidAllocationFailureTest = CvTest;

// One store with the cube as faces 0 to 5 and two triangles as faces 6 and 7, built before any
// allocation is armed to fail; Arm then makes the n-th allocation from there on fail.
class Solids {
public:
    // The order of the two calls fixes the face numbers used throughout: the cube takes 0 to 5,
    // and the triangles, which would be 0 and 1 in a new store, become 6 and 7.
    explicit Solids(unsigned n) : m_n(n), m_shift(MakeTranslation(m_ws(), 1, 2, 3)) {
        AddCube(m_store);
        AddTwoTriangles(m_store);
    }

    // Called by each run after its inputs exist and just before the operation, so that n counts
    // the operation's own allocations and not those of the setup.
    void Arm() const { AllocationFailure::FailNth(m_n); }

    std::unique_ptr<CvNlibShell> Closed() const { return Shell(FaceRange(0, 6)); }
    // The cube without face 5, which leaves the four edges of that face with one neighbour each.
    std::unique_ptr<CvNlibShell> Open() const { return Shell(FaceRange(0, 5)); }
    // As stored, the triangles run their shared edge in opposite directions. Reversing face 7
    // makes both run it the same way, so the two cannot form a consistently oriented surface.
    std::unique_ptr<CvNlibShell> NotManifold() const {
        return Shell(SensedFaces({{6, true}, {7, false}}));
    }
    // The false argument hands the shell over instead of copying it, hence release: the B-rep is
    // from then on the one to free it.
    std::unique_ptr<CvNlibBrep> ClosedBrep() const {
        auto brep = std::make_unique<CvNlibBrep>(m_store);
        EXPECT_EQ(brep->Create(Closed().release(), true, false), 1000);
        return brep;
    }
    std::unique_ptr<CvNlibBrep> OpenBrep() const {
        auto brep = std::make_unique<CvNlibBrep>(m_store);
        EXPECT_EQ(brep->AddOpenShell(Open().release(), false), 1000);
        return brep;
    }
    // Holds one closed shell and one non-manifold shell, so that copying, transforming or trimming
    // the body passes through both kinds.
    std::unique_ptr<CvNlibNMTBrep> Body() const {
        auto body = std::make_unique<CvNlibNMTBrep>(m_store);
        EXPECT_EQ(body->AddShell(Closed().release(), true, false), 1000);
        EXPECT_EQ(body->AddShell(NotManifold().release(), true, false), 1000);
        return body;
    }

    const CvNlibSolidComponents& Store() const { return m_store; }
    const rmatrix* Shift() const { return m_shift; }

private:
    // Wraps the raw pointer from NewShell at once, so a shell that a run does not hand over is
    // freed when the run returns.
    std::unique_ptr<CvNlibShell> Shell(const CvNlibShellFaces& faces) const {
        return std::unique_ptr<CvNlibShell>(NewShell(m_store, faces));
    }

    unsigned m_n;
    // Must stay declared before m_shift: members are initialized in declaration order, and the
    // matrix is made from this stack.
    CvNlibStack m_ws;
    rmatrix* m_shift;
    CvNlibSolidComponents m_store;
};

// Builds its inputs, calls Arm and runs the operation, deleting what it made on the way out.
using Run = std::function<long(const Solids&)>;

// Frees the objects but leaves their stale pointers in the list, so the list must not be used
// afterwards. An empty list, as a failed operation may leave, needs no special case.
template <class T> void DeleteAll(const CvStdVector<T*>& objects) {
    for (T* object : objects)
        delete object;
}

// The list only borrows the pointers. One status check after the loop covers all the appends, and
// it has to come before the list is read.
template <class T> CvStdVector<T*> ListOf(std::initializer_list<T*> objects) {
    CvStdVector<T*> list;
    for (T* object : objects)
        list.push_back(object);
    EXPECT_EQ(list.IsOkay(), 1000);
    return list;
}

// Gives each shell the flag true and, like ListOf, leaves ownership with the caller.
CvNlibShellPairs PairsOf(std::initializer_list<CvNlibShell*> shells) {
    CvNlibShellPairs pairs;
    for (CvNlibShell* shell : shells)
        pairs.push_back(CvStdPair<CvNlibShell*, bool>(shell, true));
    EXPECT_EQ(pairs.IsOkay(), 1000);
    return pairs;
}

// Takes the common base, so shells, B-reps and non-manifold B-reps share it. The surfaces are
// deleted whatever the status, since a failure halfway may already have put some in the list.
long MakeTrimmedSurfaces(const CvNlibAbstractSolid& solid) {
    CvStdVector<CvNlibTrimmedSurface*> surfaces;
    const long status = solid.MakeTrimmedSurfaces(surfaces);
    DeleteAll(surfaces);
    return status;
}

// The operations with a copy argument, once copying and once handing the shell over.
std::vector<std::pair<std::string, Run>> HandingOperations() {
    using Hand = std::function<long(const Solids&, bool copy)>;
    // With copy true the unique_ptr keeps the original and frees it at the end of the run. With
    // copy false release empties it, and the operation must free the shell even when it fails, or
    // it leaks.
    const std::pair<const char*, Hand> operations[] = {
        {"Create",
         [](const Solids& s, bool copy) {
             std::unique_ptr<CvNlibShell> shell = s.Closed();
             CvNlibBrep brep(s.Store());
             s.Arm();
             return brep.Create(copy ? shell.get() : shell.release(), true, copy);
         }},
        {"AddVoidShell",
         [](const Solids& s, bool copy) {
             // A void needs an outer shell to lie in, so the B-rep starts out closed, and only the
             // adding of the second shell runs with the failure armed.
             std::unique_ptr<CvNlibBrep> brep = s.ClosedBrep();
             std::unique_ptr<CvNlibShell> shell = s.Closed();
             s.Arm();
             return brep->AddVoidShell(copy ? shell.get() : shell.release(), false, copy);
         }},
        {"AddOpenShell",
         [](const Solids& s, bool copy) {
             // An empty B-rep: its shell list must grow, so the append itself can fail.
             CvNlibBrep brep(s.Store());
             std::unique_ptr<CvNlibShell> shell = s.Open();
             s.Arm();
             return brep.AddOpenShell(copy ? shell.get() : shell.release(), copy);
         }},
        {"CreateOpenShell of shells",
         [](const Solids& s, bool copy) {
             std::unique_ptr<CvNlibShell> open = s.Open();
             std::unique_ptr<CvNlibShell> split = s.NotManifold();
             // The list is filled before the release below, because get returns null once a
             // unique_ptr has let go.
             const CvStdVector<CvNlibShell*> shells = ListOf({open.get(), split.get()});
             if (!copy) {
                 // The returned pointers can be dropped here: the list still holds them and passes
                 // them on to CreateOpenShell.
                 open.release();
                 split.release();
             }
             CvNlibBrep brep(s.Store());
             s.Arm();
             return brep.CreateOpenShell(shells, copy);
         }},
        {"AddShell of a closed shell",
         [](const Solids& s, bool copy) {
             std::unique_ptr<CvNlibShell> shell = s.Closed();
             CvNlibNMTBrep body(s.Store());
             s.Arm();
             return body.AddShell(copy ? shell.get() : shell.release(), true, copy);
         }},
        {"AddShell of a non-manifold shell",
         [](const Solids& s, bool copy) {
             std::unique_ptr<CvNlibShell> shell = s.NotManifold();
             CvNlibNMTBrep body(s.Store());
             s.Arm();
             return body.AddShell(copy ? shell.get() : shell.release(), true, copy);
         }},
    };
    // Each of the six operations gives two runs, twelve in all, named for example "Create,
    // copying" and "Create, handed over".
    std::vector<std::pair<std::string, Run>> runs;
    for (const auto& [name, operation] : operations) {
        // The lambda captures a copy of its own: not every compiler lets it capture a binding.
        const Hand hand = operation;
        for (const bool copy : {true, false})
            runs.emplace_back(std::string(name) + (copy ? ", copying" : ", handed over"),
                              [hand, copy](const Solids& s) { return hand(s, copy); });
    }
    return runs;
}

// Appends the operations without a copy argument to the twelve runs above. Where these take
// shells, the unique_ptrs keep ownership, so the operation has to work on copies of its own.
std::vector<std::pair<std::string, Run>> Operations() {
    std::vector<std::pair<std::string, Run>> runs = HandingOperations();
    const std::pair<const char*, Run> more[] = {
        {"shell SetFaces",
         [](const Solids& s) {
             CvNlibShell shell(s.Store());
             // Built ahead of Arm, since filling the list allocates too and would otherwise use up
             // the failure meant for SetFaces.
             const CvNlibShellFaces faces = FaceRange(0, 6);
             s.Arm();
             return shell.SetFaces(faces);
         }},
        {"shell AddFace",
         [](const Solids& s) {
             std::unique_ptr<CvNlibShell> shell = s.Open();
             s.Arm();
             // Face 5 is the one that Open leaves out, so adding it closes the cube.
             return shell->AddFace(5, true);
         }},
        {"shell MakeCopy",
         [](const Solids& s) {
             std::unique_ptr<CvNlibShell> shell = s.Closed();
             // Starts as null so that the delete below does nothing when the operation fails
             // before making a copy.
             CvNlibShell* copy = nullptr;
             s.Arm();
             const long status = shell->MakeCopy(copy);
             delete copy;
             return status;
         }},
        {"shell Transform",
         [](const Solids& s) {
             std::unique_ptr<CvNlibShell> shell = s.Closed();
             s.Arm();
             return shell->Transform(s.Shift());
         }},
        {"shell MakeTrimmedSurfaces",
         [](const Solids& s) {
             std::unique_ptr<CvNlibShell> shell = s.Closed();
             s.Arm();
             return MakeTrimmedSurfaces(*shell);
         }},
        {"Create with voids",
         [](const Solids& s) {
             std::unique_ptr<CvNlibShell> outer = s.Closed();
             std::unique_ptr<CvNlibShell> inner = s.Closed();
             // The pairs point at a shell that inner still owns; outer likewise stays with its
             // unique_ptr and is passed by reference.
             const CvNlibShellPairs voids = PairsOf({inner.get()});
             CvNlibBrep brep(s.Store());
             s.Arm();
             return brep.Create(*outer, true, voids);
         }},
        {"Create of pairs",
         [](const Solids& s) {
             std::unique_ptr<CvNlibShell> outer = s.Closed();
             std::unique_ptr<CvNlibShell> inner = s.Closed();
             const CvNlibShellPairs pairs = PairsOf({outer.get(), inner.get()});
             CvNlibBrep brep(s.Store());
             s.Arm();
             return brep.Create(pairs, true);
         }},
        {"AddOpenFace",
         [](const Solids& s) {
             CvNlibBrep brep(s.Store());
             s.Arm();
             // Face 6 is the first triangle. No shell is passed in, so whatever holds the face has
             // to be allocated by the operation itself.
             return brep.AddOpenFace(6, true);
         }},
        {"CreateOpenShell of one shell",
         [](const Solids& s) {
             std::unique_ptr<CvNlibShell> shell = s.Open();
             CvNlibBrep brep(s.Store());
             s.Arm();
             return brep.CreateOpenShell(*shell);
         }},
        {"CreateOpenShell of const shells",
         [](const Solids& s) {
             std::unique_ptr<CvNlibShell> open = s.Open();
             std::unique_ptr<CvNlibShell> split = s.NotManifold();
             // The type is spelled out because get returns a pointer to a non-const shell, from
             // which ListOf would deduce a list of the wrong element type.
             const CvStdVector<const CvNlibShell*> shells =
                 ListOf<const CvNlibShell>({open.get(), split.get()});
             CvNlibBrep brep(s.Store());
             s.Arm();
             return brep.CreateOpenShell(shells);
         }},
        {"B-rep MakeCopy, closed",
         [](const Solids& s) {
             std::unique_ptr<CvNlibBrep> brep = s.ClosedBrep();
             CvNlibBrep* copy = nullptr;
             s.Arm();
             const long status = brep->MakeCopy(copy);
             delete copy;
             return status;
         }},
        {"B-rep MakeCopy, open",
         [](const Solids& s) {
             std::unique_ptr<CvNlibBrep> brep = s.OpenBrep();
             // A base class pointer selects a different MakeCopy overload from the closed case
             // above, and the copy is then deleted through that base.
             CvNlibObject* copy = nullptr;
             s.Arm();
             const long status = brep->MakeCopy(copy);
             delete copy;
             return status;
         }},
        {"B-rep Transform",
         [](const Solids& s) {
             std::unique_ptr<CvNlibBrep> brep = s.ClosedBrep();
             s.Arm();
             return brep->Transform(s.Shift());
         }},
        {"B-rep MakeTrimmedSurfaces",
         [](const Solids& s) {
             std::unique_ptr<CvNlibBrep> brep = s.OpenBrep();
             s.Arm();
             return MakeTrimmedSurfaces(*brep);
         }},
        {"non-manifold Create",
         [](const Solids& s) {
             std::unique_ptr<CvNlibBrep> member = s.ClosedBrep();
             std::unique_ptr<CvNlibShell> shell = s.NotManifold();
             // Both the member B-rep and the shell remain owned here, so the body must not keep or
             // free these very objects.
             const CvStdVector<CvNlibBrep*> members = ListOf({member.get()});
             const CvNlibShellPairs shells = PairsOf({shell.get()});
             CvNlibNMTBrep body(s.Store());
             s.Arm();
             return body.Create(members, shells);
         }},
        {"non-manifold MakeCopy",
         [](const Solids& s) {
             std::unique_ptr<CvNlibNMTBrep> body = s.Body();
             CvNlibNMTBrep* copy = nullptr;
             s.Arm();
             const long status = body->MakeCopy(copy);
             delete copy;
             return status;
         }},
        {"non-manifold Transform",
         [](const Solids& s) {
             std::unique_ptr<CvNlibNMTBrep> body = s.Body();
             s.Arm();
             return body->Transform(s.Shift());
         }},
        {"non-manifold MakeTrimmedSurfaces",
         [](const Solids& s) {
             std::unique_ptr<CvNlibNMTBrep> body = s.Body();
             s.Arm();
             return MakeTrimmedSurfaces(*body);
         }},
        {"SortFacesIntoShells",
         [](const Solids& s) {
             // All eight faces of the store, the cube's six and both triangles, go in as one
             // unsorted list.
             const CvNlibShellFaces faces = FaceRange(0, 8);
             CvStdVector<CvNlibShell*> shells;
             s.Arm();
             const long status = SortFacesIntoShells(s.Store(), faces, shells);
             DeleteAll(shells);
             return status;
         }},
        {"MakeOpenFaces",
         [](const Solids& s) {
             // The source B-rep is passed as a plain pointer and stays owned here; only the B-reps
             // put into the list are deleted by the run.
             std::unique_ptr<CvNlibBrep> brep = s.ClosedBrep();
             CvStdVector<CvNlibBrep*> breps;
             s.Arm();
             const long status = MakeOpenFaces(brep.get(), breps);
             DeleteAll(breps);
             return status;
         }},
        {"AddVerticesAndEdges",
         [](const Solids& s) {
             // The destination and both maps start empty, so everything copied from the source
             // store has to find new room in them.
             CvNlibSolidComponents destination;
             CvStdMap<unsigned, unsigned> vertices;
             CvStdMap<unsigned, unsigned> edges;
             s.Arm();
             return AddVerticesAndEdges(destination, s.Store(), vertices, edges);
         }},
    };
    for (const auto& [name, run] : more)
        runs.emplace_back(name, run);
    return runs;
}

TEST_F(SolidAllocationFailureTest, EveryFailingAllocationIsReportedAndNothingIsLost) {
    for (const auto& [name, run] : Operations()) {
        // All operations share one test, so the name is what tells in a failure message which of
        // them went wrong.
        SCOPED_TRACE(name);
        // The helper supplies n and returns a count, which must be above zero: an operation that
        // never allocated would pass without having shown anything.
        EXPECT_GT(ExpectEachAllocationFailureReported([&run = run](unsigned n) {
                      // Built afresh for each n, so nothing a failed run left behind reaches the
                      // next. For n = 2 the store and inputs are made unhindered, then the second
                      // allocation after Arm fails.
                      const Solids solids(n);
                      return run(solids);
                  }),
                  0u);
    }
}

} // namespace
