#pragma once

// The IGES exporter: turns object-model objects into the entities of an in-memory IGES file
// model, which the caller then hands to CvIgesFileWriter. Every entity starts from a template
// directory entry, receives the next odd DE number, and is stored after every entity it points to.

#include "CvIgesDirectoryEntry.h"
#include "CvNlibBridgedGaps.h"
#include "CvNlibCollectionSolidComponents.h"
#include "CvNlibExporterInterface.h"
#include "CvStdMap.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include <initializer_list>

// How a face on a torus whose loops run round it is written, and its uses as written (the IGES
// B-rep writer's own).
struct CvIgesTorusBand;
struct CvIgesBandLoops;
// The paths in the parameters that the uses of a face's loops are written with.
struct CvIgesUsePaths;

// An edge of the store whose lists were written last that is written as two edges, cut at a
// point of its own where a torus band's seam crosses it: the first piece keeps the edge's place
// in the edge list and runs from its start vertex to that point, which follows the store's
// vertices in the vertex list (in the order of the splits), and the second piece, from that
// point to the edge's end vertex, follows the store's edges.
struct CvIgesEdgeSplit {
    unsigned edge = 0;
    // Where the pieces meet: the parameter on the edge curve's exact NURBS form, and the point.
    double parameter = 0.0;
    point at{};
};

class CvCoordinateSystem;
class CvIgesFile;
class CvIgesWritingAid;
class CvNlibAssembly;
class CvNlibAssemblyInstance;
class CvNlibAttribute;
class CvNlibBrep;
class CvNlibCircle;
class CvNlibColor;
class CvNlibCommentProperty;
class CvNlibCone;
class CvNlibCylinder;
class CvNlibDoublesProperty;
class CvNlibLevel;
class CvNlibLineWeight;
class CvNlibNameProperty;
class CvNlibNMTBrep;
class CvNlibObject;
class CvNlibOffsetSurface;
class CvNlibPlane;
class CvNlibShell;
class CvNlibSphere;
class CvNlibTorus;
class CvNlibTransformProperty;
class CvNlibTrimLoop;
class CvNlibTrimmedSurface;

class CvNlibIgesCreator : public CvNlibExporterInterface {
public:
    // Marks the creator as writing a shell for the life of the scope and gives the flag back its
    // previous value on every way out, so that surfaces inside shells take their analytic forms.
    class ShellScope {
    public:
        explicit ShellScope(CvNlibIgesCreator& creator)
            : m_flag(creator.m_insideShell), m_previous(creator.m_insideShell) {
            m_flag = true;
        }
        ~ShellScope() { m_flag = m_previous; }
        ShellScope(const ShellScope&) = delete;
        ShellScope& operator=(const ShellScope&) = delete;

    private:
        bool& m_flag;
        bool m_previous;
    };

    // Gathers the bridges put across the gaps of the curves written for one shell or B-rep (its
    // edges' curves and their uses' parameter-space curves) for the object's one warning, which
    // Tell notes in the words of object ("A B-rep is written"); gives back the object under way
    // before on every way out.
    class ObjectBridges {
    public:
        ObjectBridges(CvNlibIgesCreator& creator, const char* object)
            : m_creator(creator), m_previous(creator.m_objectGaps), m_object(object) {
            creator.m_objectGaps = &m_gaps;
        }
        ~ObjectBridges() { m_creator.m_objectGaps = m_previous; }
        ObjectBridges(const ObjectBridges&) = delete;
        ObjectBridges& operator=(const ObjectBridges&) = delete;
        // Notes the warning of the object written with status 1000 where it has bridges; status,
        // or 1002 where the warning cannot be kept.
        long Tell(long status);

    private:
        CvNlibIgesCreator& m_creator;
        CvBridgedGaps* m_previous;
        const char* m_object;
        CvBridgedGaps m_gaps;
    };

    // The file model receives every entity and stays the caller's.
    CvNlibIgesCreator(CvIgesFile& file, double tolerance);
    // Gives back the instance reference held on every assembly written; the file is untouched.
    ~CvNlibIgesCreator() override;
    CvNlibIgesCreator(const CvNlibIgesCreator&) = delete;
    CvNlibIgesCreator& operator=(const CvNlibIgesCreator&) = delete;

    // One empty start line, the default global section with the model tolerance as minimum
    // resolution, the file name as product and file name, the creator's own names; DEs from 1.
    long Prelude(const CvStdString& fileName) override;
    // The global maximum coordinate: 1.1 times the largest absolute value of the box of everything
    // written.
    long Postlude() override;
    // Global-section strings: 1002 for a string in its error state.
    long SetProductName(const CvStdString& name) override;
    long SetFileName(const CvStdString& name) override;
    long SetAuthor(const CvStdString& name) override;
    long SetOrganization(const CvStdString& name) override;
    long SetSoftwareName(const CvStdString& name) override;
    long SetPreprocessorName(const CvStdString& name) override;
    long SetUnits(CvUnits units) override;
    // Level and colour of every later entity that its own attributes do not override.
    void SetLevel(int level) override;
    void SetColor(int color) override;
    void SetStraightWriting(bool on) override;
    void SetCircleWriting(bool on) override;
    void SetOffsetSurfaceWriting(bool on) override;
    long WritePoint(const CvNlibPoint* p) override;
    long WritePoint(const point* p) override;
    long WriteCurve(const CvNlibCurve* c) override;
    long WriteCurve(const curve* c) override;
    long WriteSurface(const CvNlibSurface* s) override;
    long WriteSurface(const surface* s) override;
    long WriteCoordinateSystem(const CvNlibCoordinateSystem* cs) override;
    long WriteTrimmedSurface(const CvNlibTrimmedSurface* s) override;
    long WriteBrep(const CvNlibBrep* brep) override;
    long WriteNMTBrep(const CvNlibNMTBrep* brep) override;
    long WriteAssemblyInstance(const CvNlibAssemblyInstance* instance) override;

    // The DE that the next entity receives.
    void SetCurrentDE(unsigned de) { m_nextDE = de; }
    // Trim boundaries carry only the model-space curve, or only the parameter-space curve where
    // there is one.
    void SetModelSpaceLoopsOnly(bool on) { m_modelSpaceLoopsOnly = on; }
    void SetParameterSpaceLoopsOnly(bool on) { m_parameterSpaceLoopsOnly = on; }

    // Writes any object by its kind; de receives the DE of the entity that represents it. A
    // collection becomes its members under a subfigure definition and one instance. 1001, with
    // nothing written, for a trim loop, a transformed object or a kind the creator cannot write.
    long WriteObject(const CvNlibObject* object, unsigned subordinate, unsigned use, unsigned& de);

    // Entity writers. subordinate and use go to the new entry's subordinate entity switch and
    // entity use flag; de receives the DE of the entity that represents the input.
    long WritePoint(const point* p, unsigned subordinate, unsigned use,
                    const CvNlibAttribute* attributes, unsigned& de);
    // All points in one copious data entity (106 form 2).
    long WritePoints(const CvStdVector<point>& points, unsigned subordinate, unsigned use,
                     const CvNlibAttribute* attributes, unsigned& de);
    long WriteStraight(const point& start, const point& end, unsigned subordinate, unsigned use,
                       const CvNlibAttribute* attributes, unsigned& de);
    // A 124 of the first three rows of a 4 x 4 matrix, independent geometry; 1001 for any other
    // matrix.
    long WriteTransform(const rmatrix* m, const CvNlibAttribute* attributes, unsigned& de);
    // A 124 placing the circle's frame, then the arc (100) in its own plane.
    long WriteCircle(const CvNlibCircle* c, unsigned subordinate, unsigned use, unsigned& de);
    // One NLib curve as a 126.
    long WriteCurve(const curve* c, unsigned subordinate, unsigned use,
                    const CvNlibAttribute* attributes, unsigned& de);
    // One entity when the curve makes one, otherwise a composite (102) over its pieces and the
    // lines across their gaps; closed says the curve is a loop, whose closing gap is filled too.
    long WriteCurve(const CvNlibCurve* c, bool closed, unsigned subordinate, unsigned use,
                    unsigned& de);
    // One NLib surface as a 128.
    long WriteSurface(const surface* s, unsigned subordinate, unsigned use,
                      const CvNlibAttribute* attributes, unsigned& de);
    // A 140 for an offset surface while that switch is on, analytic entities (190 to 198) inside
    // a shell, a 128 otherwise.
    long WriteSurface(const CvNlibSurface* s, unsigned subordinate, unsigned use, unsigned& de);
    long WriteSurfaceNurbs(const CvNlibSurface* s, unsigned subordinate, unsigned use,
                           unsigned& de);
    long WriteOffsetSurface(const CvNlibOffsetSurface* s, unsigned subordinate, unsigned use,
                            unsigned& de);
    // The system's XY plane as a 108 with the last plane display size of attributes.
    long WritePlane(const CvCoordinateSystem& system, unsigned subordinate, unsigned use,
                    const CvNlibAttribute* attributes, unsigned& de);
    // keepNormal false writes the negated normal.
    long WritePlane190(const CvNlibPlane* plane, bool keepNormal, unsigned subordinate,
                       unsigned use, unsigned& de);
    long WriteCylinder(const CvNlibCylinder* s, unsigned subordinate, unsigned use, unsigned& de);
    long WriteCone(const CvNlibCone* s, unsigned subordinate, unsigned use, unsigned& de);
    long WriteSphere(const CvNlibSphere* s, unsigned subordinate, unsigned use, unsigned& de);
    long WriteTorus(const CvNlibTorus* s, unsigned subordinate, unsigned use, unsigned& de);
    // A direction (123), which is always physically dependent: 1005 for another subordinate.
    long WriteVector(const point& direction, unsigned subordinate, unsigned use, unsigned& de);
    // A labelled 124, or a 108 for a system that carries a plane display size.
    long WriteCoordinateSystem(const CvNlibCoordinateSystem* cs, unsigned subordinate, unsigned use,
                               unsigned& de);

    // A bounded surface (143) when the loops are marked oriented and the base surface is
    // elementary, else a trimmed surface (144) when they are marked ordered, else a 143 when they
    // are marked oriented; 1001 without either mark.
    long WriteTrimmedSurface(const CvNlibTrimmedSurface* s, unsigned subordinate, unsigned use,
                             unsigned& de);
    // A 143 over boundaries (141); 1001 for loops not marked oriented.
    long Write143(const CvNlibTrimmedSurface* s, unsigned subordinate, unsigned use, unsigned& de);
    // A 144 over curves on the surface (142); 1001 for loops not marked ordered.
    long Write144(const CvNlibTrimmedSurface* s, unsigned subordinate, unsigned use, unsigned& de);
    // A plane, cylinder, cone, sphere or torus, seen through any number of inverted wrappers.
    static bool IsElementarySurface(const CvNlibSurface* s);

    // An open shell (514 form 2) with the vertex and edge lists of its store.
    long WriteShell(const CvNlibShell* shell, unsigned subordinate, unsigned use, unsigned& de);
    // A manifold solid B-rep object (186); an open-shell B-rep as its shells under the subfigure
    // "CV Open Shells Brep".
    long WriteBrep(const CvNlibBrep* brep, unsigned subordinate, unsigned use, unsigned& de);
    // The member B-reps and the non-manifold shells under the subfigure "CV NMT Brep".
    long WriteNMTBrep(const CvNlibNMTBrep* brep, unsigned subordinate, unsigned use, unsigned& de);
    // The subfigure definition (308) of the assembly's members, written once per creator.
    long WriteAssembly(const CvNlibAssembly* assembly, unsigned use, unsigned& de);
    // An instance (408) of the assembly's definition, its matrix as a 124 and a scale.
    long WriteAssemblyInstance(const CvNlibAssemblyInstance* instance, unsigned subordinate,
                               unsigned use, unsigned& de);

private:
    // Writes one entity of type and form: the directory pass of attributes on a copy of the
    // template entry, the type number, the parameters that fill appends to the aid (it may write
    // the entities they point to first), the property pass, and the store under the next DE.
    // Without propertyPass the attributes only go to the directory entry.
    template <class Fill>
    long WriteEntity(int type, int form, unsigned subordinate, unsigned use,
                     const CvNlibAttribute* attributes, Fill&& fill, unsigned& de,
                     bool propertyPass = true);

    // Attribute passes and the writers of the entities they need.
    long WriteDirectoryAttributes(const CvNlibAttribute* first, CvIgesDirectoryEntry& entry);
    long WritePropertyAttributes(const CvNlibAttribute* first, CvIgesWritingAid& aid);
    long WriteColorProperty(const CvNlibColor* color, unsigned& de);
    long WriteNameProperty(const CvNlibNameProperty* name, unsigned& de);
    long WriteCommentProperty(const CvNlibCommentProperty* comment, unsigned& de);
    long WriteDoublesProperty(const CvNlibDoublesProperty* doubles, unsigned& de);
    long WriteTransformProperty(const CvNlibTransformProperty* transform, unsigned& de);
    long WriteLevelProperty(const CvNlibLevel* level, int& number);
    long WriteLineWeightProperty(const CvNlibLineWeight* weight, unsigned& number);
    static long FindIgesColorNumber(const CvNlibColor* color, int& number);

    // Appends the DEs of the entities that together make the curve.
    long WriteCurveSegments(const CvNlibCurve* c, bool closed, unsigned subordinate, unsigned use,
                            CvStdVector<unsigned>& des);
    long WriteCurvePieces(const CvNlibCurve* c, double tolerance, unsigned subordinate,
                          unsigned use, CvStdVector<unsigned>& des);
    long WriteCompositeCurve(const CvStdVector<unsigned>& des, unsigned subordinate, unsigned use,
                             const CvNlibAttribute* attributes, unsigned& de);

    // A boundary entity (141) of the loop on surface, written as surfaceDE, with its
    // parameter-space curve when withParameterCurve allows it. A loop that prefers its
    // parameter-space curve gets the model-space curve derived from it on surface.
    long Write141(const CvNlibTrimLoop* loop, const CvNlibSurface* surface, bool withParameterCurve,
                  unsigned surfaceDE, unsigned subordinate, unsigned use, unsigned& de);
    // A curve on a surface (142) of the loop, its model-space curve as for the 141; 1001 when
    // the switches leave it no curve.
    long Write142(const CvNlibTrimLoop* loop, const CvNlibSurface* surface, unsigned surfaceDE,
                  bool withoutParameterCurve, unsigned subordinate, unsigned use, unsigned& de);
    // Whether the loop's model-space curve ends within ten writing tolerances of its start.
    bool IsLoopClosed(const CvNlibTrimLoop* loop) const;
    // The model-space curve of the loop's boundary, physically dependent: derived from the
    // parameter-space curve on surface where the loop derives it (within ten writing tolerances)
    // and that curve can be carried onto the surface, else the loop's own (1001 without one).
    long WriteModelSpaceLoop(const CvNlibTrimLoop* loop, const CvNlibSurface* surface, bool closed,
                             unsigned& de);
    // The loop's parameter-space curve (when writeParameter; first when parameterFirst) and its
    // model-space curve (when writeModel): the straights across the gaps between their members
    // are bounded by the loop's CvBridgeableGap, 1001 at a wider gap, and taken into the bridges
    // of the trimmed surface under way.
    long WriteLoopCurves(const CvNlibTrimLoop* loop, const CvNlibSurface* surface, bool closed,
                         bool writeModel, bool writeParameter, bool parameterFirst,
                         unsigned& modelDE, unsigned& parameterDE);
    // A curve outside a trim loop with the straights across its gaps bounded by the curve's own
    // CvBridgeableGap: a wider gap refuses it (1001, the reason noted); its bridges go to the
    // object under way, or without one to the curve's own warning.
    long WriteBoundedCurve(const CvNlibCurve* c, bool closed, unsigned subordinate, unsigned use,
                           unsigned& de);
    // Takes each straight of fillers into the gaps of the curve under way (BoundBridge); 1001 at
    // the first wider than its bound.
    long BoundBridges(const CvStdMap<unsigned, CvNlibCurve*>& fillers, bool parameterSpace);
    // Takes the straight from a to b into the gaps of the curve under way, measured in model
    // space: for a parameter-space curve of a trim loop on the loop's surface, or, where its
    // ends lie off the surface's domain, as the same share of the surface's size as it spans of
    // the surface's parameters; for a parameter-space curve outside a loop in its parameters.
    // 1001 where it is wider than the curve's bound.
    long BoundBridge(const point& a, const point& b, bool parameterSpace);

    // The vertex list (502) and edge list (504) of the store, written once for the last store,
    // with the points and pieces of the edges it splits.
    long WriteSolidComponents(const CvNlibSolidComponents& store, unsigned& vertexListDE,
                              unsigned& edgeListDE);
    long WriteVertices(const CvNlibSolidComponents& store, unsigned& de);
    long WriteEdges(const CvNlibSolidComponents& store, unsigned vertexListDE, unsigned& de);
    // The curve of a piece of a split edge (the first or the second) as a 126.
    long WriteEdgePiece(const CvNlibSolidEdge& edge, const CvIgesEdgeSplit& split, bool first,
                        unsigned& de);
    // Fills m_edgeSplits for the store: an edge is cut where the seam that joins the running
    // loops of a torus band crosses it when no vertex of the other loop lies at the same angle
    // along them, so that the band's loops join up through a vertex of each; only an edge that
    // no other face on a closed surface uses, so that those faces write their uses of it without
    // curves in the parameters and take the two pieces in its place.
    long PlanEdgeSplits(const CvNlibSolidComponents& store);
    // A loop (508); a false sense runs it backwards; a split edge's use is a use of each piece.
    // withCurves: each use lists its parameter-space curves (a loop in its own sense), else the
    // path paths give it (the loop at position among the face's loops there), with the vertex
    // uses along poles that paths add, where paths are given, else none.
    long WriteLoop(const CvNlibSolidComponents& store, unsigned vertexListDE, unsigned edgeListDE,
                   const CvNlibSolidLoop* loop, bool sense, bool withCurves,
                   const CvIgesUsePaths* paths, unsigned position, unsigned& de);
    // The sides of a NURBS surface's parameter rectangle, counterclockwise from (umin, vmin),
    // for a face of the whole surface: found when each runs along a seam (the opposite side runs
    // along the same curve) or collapses to a pole.
    struct NaturalSides {
        double range[4] = {0.0, 0.0, 0.0, 0.0};
        bool seam[4] = {false, false, false, false};
        bool found = false;
    };
    long FindNaturalSides(const surface* nurbs, NaturalSides& sides) const;
    // The loop (508) round those sides, on a vertex list (502) and an edge list (504) of its own
    // that hold the seams; each side's straight in the parameters goes with its use, a side along
    // a pole with the use of the seam that leaves that pole.
    long WriteNaturalLoop(const surface* nurbs, const NaturalSides& sides, unsigned& de);
    // The face's surface as written, the 128 of its NURBS form in nurbs (in ws) where the face is
    // to be bounded along that form's seams and poles or lies on a sphere written as that form
    // (its loops' paths then go in its parameters), else as WriteSurface writes it.
    long WriteFaceSurface(const CvNlibSolidComponents& store, const CvNlibSolidFace& face,
                          const CvNlibSurface* written, bool outerFirst, stacks* ws,
                          unsigned& surfaceDE, const surface*& nurbs, NaturalSides& natural);
    // A face on a torus bounded by two loops that run round it the same way (about its axis, or
    // round its tube), one each way, and by loops that turn no way (a band), or only by loops
    // that turn no way, one of them round the others (a patch), written with that sense so that
    // a reader of the parameters finds every loop closed there: the surface as the NURBS form of
    // the torus turned so that its seams lie off the face, but for a band's seam across its two
    // running loops, which runs through a vertex of each; a band's two loops one 508, the outer
    // one, joined by that stretch of seam (an edge of its own, used once each way); every use
    // with its path in the parameters. written is false, and nothing is written, where the loops
    // do not fit such a form.
    long WriteTorusBandFace(const CvNlibSolidComponents& store, unsigned vertexListDE,
                            unsigned edgeListDE, const CvNlibSolidFace& face, bool sense,
                            bool& written, unsigned& de);
    // The edge list (504) of the one edge along the seam that joins a band's running loops,
    // between their first vertices; fromFirst: it starts at the first loop's.
    long WriteBandSeam(unsigned vertexListDE, const CvIgesTorusBand& band, const surface* nurbs,
                       const CvIgesBandLoops& loops, bool& fromFirst, unsigned& de);
    long WriteBandEntities(unsigned vertexListDE, unsigned edgeListDE,
                           const CvNlibSolidFace& face, const CvIgesTorusBand& band,
                           const surface* nurbs, const CvIgesBandLoops& loops, unsigned& de);
    // The points from begin to end as a path in the parameters: a straight where they keep one
    // parameter (iso) or are only two, else the polyline through them.
    long WriteParameterPath(const CvStdVector<point>& points, unsigned begin, unsigned end,
                            bool& iso, unsigned& de);
    // A face (510); a false sense writes it on the inverted surface with its loops reversed. The
    // outer loop is named where the face names it, or where its loops' parameter-space curves on
    // a closed surface tell it; those curves go with the loops where the seam leaves them
    // ambiguous.
    long WriteFace(const CvNlibSolidComponents& store, unsigned vertexListDE, unsigned edgeListDE,
                   const CvNlibSolidFace* face, bool sense, unsigned& de);
    // A shell (514, form 2 when open, else 1); faces already written since the last reset of the
    // face entries are referred to again.
    long WriteShell(const CvNlibSolidComponents& store, unsigned vertexListDE, unsigned edgeListDE,
                    const CvNlibShell* shell, bool open, unsigned subordinate, unsigned use,
                    unsigned& de);
    long WriteOpenShells(const CvNlibBrep* brep, unsigned vertexListDE, unsigned edgeListDE,
                         unsigned subordinate, unsigned use, unsigned& de);
    // One one-face open shell per face under the subfigure "CV NMT Shell" (or "CV NMT Shell
    // reversed").
    long WriteNMTShell(const CvNlibShell* shell, bool sense, unsigned vertexListDE,
                       unsigned edgeListDE, unsigned subordinate, unsigned use, unsigned& de);
    // The subfigure definition named name over members and its instance at the origin.
    long WriteSubfigure(const CvStdString& name, const CvStdVector<unsigned>& members,
                        unsigned subordinate, unsigned use, const CvNlibAttribute* attributes,
                        unsigned& de);

    // The members of a collection under an unnamed subfigure definition and one instance of it.
    template <class Collection>
    long WriteCollection(const Collection* collection, unsigned subordinate, unsigned use,
                         unsigned& de);
    long WriteSubfigureDefinition(const CvStdString& name, const CvStdVector<unsigned>& members,
                                  unsigned& de);
    long WriteSubfigureInstance(unsigned definitionDE, const point& translation, double scale,
                                unsigned transformDE, unsigned subordinate, unsigned use,
                                const CvNlibAttribute* attributes, unsigned& de);

    // An analytic surface entity (190 to 198) of the surface s: its location point and, unless
    // direction is null, its direction are written after the directory pass; the entity points to
    // both and carries the sizes after them.
    long WriteAnalyticSurface(int type, const CvNlibSurface* s, const point& location,
                              const point* direction, std::initializer_list<double> sizes,
                              unsigned subordinate, unsigned use, unsigned& de);

    void AddToBox(const point& p);
    void AddToBox(const minmaxbox& box);

    // The model tolerance, never finer than the minimum resolution the file declares: a source
    // may claim a resolution far finer than its own geometry holds, and approximations to it
    // would only make the curves huge and the loops disagree with their own curves.
    double WritingTolerance() const;
    // The accuracy of the NURBS forms written for surfaces.
    double SurfaceFormTolerance() const;

    CvIgesFile& m_file;
    unsigned m_nextDE = 1;
    // The minimum resolution of the global section written by Prelude; 0 before it.
    double m_resolution = 0.0;
    // The largest tolerance the edges written hold their faces' surfaces to: a reader knows no
    // tolerance of an edge's own, so Postlude raises the file's resolution to it.
    double m_edgesHeld = 0.0;
    // While a curve is written: the widest gap it may be bridged across, the surface of the
    // trim loop it belongs to (null outside a loop) and the bridges of the curve (null while no
    // curve is under way). The bridges of the trimmed surface under way; those of the shell or
    // B-rep under way (null outside one).
    double m_loopGapBound = 0.0;
    const CvNlibSurface* m_loopSurface = nullptr;
    CvBridgedGaps* m_curveGaps = nullptr;
    CvBridgedGaps m_surfaceGaps;
    CvBridgedGaps* m_objectGaps = nullptr;
    CvIgesDirectoryEntry m_templateEntry;
    // Face index of the current solid-components store to the DE of its face entity.
    CvStdMap<unsigned, unsigned> m_faceEntries;
    // Assembly to the DE of its subfigure definition; one instance reference held on each.
    CvStdMap<CvNlibAssembly*, unsigned> m_assemblyEntries;
    bool m_straightWriting = true;
    bool m_circleWriting = true;
    bool m_offsetSurfaceWriting = true;
    bool m_analyticSurfacesInShells = true;
    bool m_parameterSpaceLoopsOnly = false;
    bool m_modelSpaceLoopsOnly = false;
    bool m_insideShell = false;
    // Box of everything written, starting as the origin.
    minmaxbox m_box{};
    CvNlibSolidComponents m_lastComponents;
    // The edges of m_lastComponents written in two pieces.
    CvStdVector<CvIgesEdgeSplit> m_edgeSplits;
    unsigned m_lastVertexListDE = 0;
    unsigned m_lastEdgeListDE = 0;
    unsigned m_systemLabelCount = 0;
};
