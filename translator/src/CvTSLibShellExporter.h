#pragma once

// The walk that brings a kit B-rep back into the object model: from the infinite region inwards
// it sorts the kit shells into manifold solids with their voids, open sheets and non-manifold
// leftovers, building every kit face, edge and vertex once into one shared store.

#include "CvHashMap.h"
#include "CvNlibCollectionBrep.h"
#include "CvStdAutoPtr.h"
#include "CvStdVector.h"

#include "IwTA.h"

class CvNlibSurface;
class CvTSLibToNlibObject;
class IwBrep;
class IwContext;
class IwEdge;
class IwEdgeuse;
class IwFace;
class IwFaceuse;
class IwLoopuse;
class IwRegion;
class IwShell;
class IwVertex;

class CvTSLibShellExporter {
public:
    // Geometry and attributes are converted with converter, which must outlive the exporter.
    CvTSLibShellExporter(const IwContext& context, CvTSLibToNlibObject& converter);
    CvTSLibShellExporter(const CvTSLibShellExporter&) = delete;
    CvTSLibShellExporter& operator=(const CvTSLibShellExporter&) = delete;

    // One B-rep, or a non-manifold B-rep of several, over the exporter's store, with the kit
    // B-rep's attributes. 1001 when the kit B-rep holds no face-use shell, or a walk reaches a
    // wire or vertex shell; 2325 (reported to the kit's error hook, naming the region) when the
    // walk reaches a region a second time, its shells and regions forming a cycle; the object
    // model's statuses for shells it refuses are passed on.
    long ConvertBrep(const IwBrep* brep, CvNlibAbstractSolid*& out);

private:
    // What the walk finds, owned until the result copies or takes it: the manifold B-reps in the
    // order they are completed and the non-manifold shells found inside solids. Kit arrays keep
    // what they hold when they cannot grow.
    struct Found {
        Found() = default;
        Found(const Found&) = delete;
        Found& operator=(const Found&) = delete;
        ~Found();
        // Takes brep (or shell) over: on failure it is deleted.
        long Add(CvNlibBrep* brep);
        long Add(CvNlibShell* shell);

        IwTA<CvNlibBrep*> breps;
        IwTA<CvNlibShell*> shells;
    };
    // The walk's work still to do, kept on a stack of its own so that solids nested in voids to
    // any depth take no more call stack than one solid.
    class Steps;
    struct Step;
    using ShellPointer = CvStdAutoPtr<CvNlibShell>;
    // Which face uses of a kit shell make up the object-model shell.
    enum class ShellSide { All, Upward, NotYetConverted };

    // The non-manifold B-rep of everything found.
    long MakeNMTBrep(const Found& found, CvStdAutoPtr<CvNlibAbstractSolid>& out);
    // Everything in the infinite region of brep and, through its solids' voids, inside it.
    long Walk(const IwBrep* brep, Found& found);
    long RunStep(const Step& step, Found& found, Steps& steps);
    // Everything in region (but the excluded shell) and, through its solids' voids, inside it.
    long SortThroughVoidRegion(const IwRegion* region, const IwShell* excluded, Steps& steps);
    // A shell of a region being sorted: a sheet goes into sheets, a closed shell is processed.
    long SortShell(const IwShell* shell, CvNlibBrep& sheets, Found& found, Steps& steps);
    // The solids shell bounds from outside, each with its voids and what lies in them.
    long ProcessClosedShellInVoidRegion(const IwShell* shell, Steps& steps);
    // The solid of region, bounded by inner, with its voids and what lies in them; a solid of
    // inner alone that faces were left out of goes into found as an open shell.
    long ProcessSolid(const IwRegion* region, const IwShell* inner, Steps& steps, Found& found);
    // A further boundary of solid's region: a void of solid, or a leftover, and what lies beyond.
    long ProcessSolidBoundary(const IwShell* boundary, CvNlibBrep& solid, Found& found,
                              Steps& steps);
    // A single-face sheet for each face of shell with both sides in it.
    long ProcessNMTFaces(const IwShell* shell, Found& found);
    // The regions beyond shell's faces, each with the shell there, each once.
    long WalkThroughShellToFlipRegion(const IwShell* shell, IwTA<IwRegion*>& regions,
                                      IwTA<IwShell*>& shells);
    // The object-model shell of the chosen face uses of shell; with NotYetConverted and no face
    // left, out stays empty.
    long ConvertShell(const IwShell* shell, ShellSide side, ShellPointer& out);
    long ConvertNMTShellToManifoldShells(const CvNlibShell& shell, Found& found);
    long MakeSingleFaceBrep(unsigned face, bool sense, Found& found);
    long IsSheetShell(const IwShell* shell, bool& sheet) const;

    // The store index of face, made now or before; made is false for a face left out.
    long ConvertFace(const IwFace* face, unsigned& index, bool& made);
    long ConvertLoop(const IwLoopuse* loopuse, const CvNlibSurface* surface, unsigned& index);
    long ConvertEdge(const IwEdge* edge, unsigned& index);
    long ConvertVertex(const IwVertex* vertex, unsigned& index);

    CvTSLibToNlibObject& m_converter;
    CvNlibSolidComponents m_components;
    // Whether each face's parameter-space loops are repaired for a writer that needs them to
    // close and to run along with their edges.
    bool m_repairUV = false;
    // The store indices of the kit elements converted so far, found by their addresses.
    CvHashMap<const IwFace*> m_faces;
    // The faces left out, their parameter-space loops open, each tried once.
    CvHashMap<const IwFace*> m_facesLeftOut;
    CvHashMap<const IwEdge*> m_edges;
    CvHashMap<const IwVertex*> m_vertices;
    // The lists ConvertFace and ConvertLoop fill for each face and loop, kept for their room.
    IwTA<IwLoopuse*> m_faceLoopuses;
    CvStdVector<unsigned> m_faceLoops;
    IwTA<IwEdgeuse*> m_loopEdgeuses;
};
