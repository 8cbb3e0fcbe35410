#pragma once

// The conversion of one object-model B-rep into a kit B-rep: the B-rep is written as the kit's
// index-linked records (vertices, edges, edge uses, loops, faces, face uses, shells, a region),
// the kit builds the topology from them at once, and the new B-rep is healed: split at seams
// and poles, given its parameter-space trim curves, its seam edges and loop order repaired, its
// faces checked, its tolerance adjusted and its pointers validated, before it takes the
// object-model B-rep's attributes.

#include "CvNlibCollectionShell.h"
#include "CvNlibCollectionSolidComponents.h"
#include "CvStdSet.h"
#include "CvTSLibTrimmingTools.h"

#include "IwTA.h"
#include "IwVector.h"

class CvNlibAttribute;
class CvNlibBrep;
class CvNlibObjectToTSLib;
class CvNlibShell;
class IwAttribute;
class IwBrep;
class IwBrepData;
class IwSurface;
struct IwAttributeData;

// The kit attribute id marking an element with the index of the object-model edge or vertex it
// came from.
constexpr unsigned long kCvMarkupAttributeId = 9509;

// The faces of an open-shell B-rep that close up into solids touching along edges: at every edge
// where more than two of them meet, the faces joined through edges of two uses pair off, each
// group closed and running each edge both ways. solids gets one list of faces per solid, or
// stays empty when the faces are not such solids (a free edge, an edge of three faces, no edge
// of more than two); 1001 for a face or loop missing from store, 1002 when memory runs out.
long CvFindTouchingSolids(const CvNlibSolidComponents& store, const CvNlibBrep& brep,
                          CvStdVector<CvNlibShellFaces>& solids);

class CvTSLibShellConvertor {
public:
    // The records go into B-rep data allocated in the converter's context; without it every
    // conversion answers 1002.
    CvTSLibShellConvertor(CvNlibObjectToTSLib& converter, const CvNlibSolidComponents& components);
    // Deletes the records with the geometry and attributes no topology took over.
    ~CvTSLibShellConvertor();
    CvTSLibShellConvertor(const CvTSLibShellConvertor&) = delete;
    CvTSLibShellConvertor& operator=(const CvTSLibShellConvertor&) = delete;

    // From now on every vertex and edge record carries an attribute kCvMarkupAttributeId holding
    // its object-model index, so that separately converted pieces of one store can be matched.
    void MarkupEdgesAndVertices() { m_markup = true; }

    // The whole conversion; on 1000 out holds a new kit B-rep owned by the caller. A B-rep of one
    // face in a store without loops goes through the trimmed-surface conversion instead. 1001
    // for a loop without uses, several closed shells without the outer one first or an edge
    // of a sheet used more than twice; 1002 when memory runs out; 1005 when the one face does not
    // give one trimmed surface; otherwise the status of the failing conversion, kit build or
    // healing step. A failure after the topology is built deletes it: out is then left as it was.
    long ConvertBrep(const CvNlibBrep* brep, IwBrep*& out);

    // The records written by ConvertBrep, for inspection (null when they could not be allocated).
    const IwBrepData* GetBrepData() const { return m_data; }

private:
    // The records of brep's shells and its region; solids touching along edges that the B-rep
    // holds as sheets become one solid region each.
    long ConvertBrep(const CvNlibBrep* brep);
    // One closed region record for each solid's faces.
    long ConvertTouchingSolids(const CvStdVector<CvNlibShellFaces>& solids);
    long ConvertShell(const CvNlibShell* shell, bool bothSides, bool keepSenses, bool flip);
    long ConvertFace(unsigned faceIndex, unsigned& recordIndex);
    // The loop's records; with a surface (one whose parameters are the object model's and that
    // has no seams), each edge use keeps its parameter-space curve where that runs along the
    // edge.
    long ConvertLoop(unsigned loopIndex, double tolerance, const IwSurface* surface);
    // The record of use's one parameter-space curve on surface, turned to run along the edge of
    // edgeRecord, when it runs along that edge's curve within the tolerance the edge would be
    // dropped with; curveRecord is IW_NO_RECORD otherwise (the edge is dropped as usual). 1002
    // when memory runs out.
    long ConvertTrimCurve(const CvNlibSolidEdgeUse& use, const IwSurface& surface,
                          unsigned edgeRecord, unsigned long& curveRecord);
    long ConvertEdge(unsigned edgeIndex, double tolerance, unsigned& recordIndex);
    long ConvertVertex(unsigned vertexIndex, double tolerance, unsigned& recordIndex);
    // What the file claims for the store's edge where it is used by a face of faceTolerance: the
    // largest tolerance of the edges meeting at its vertices and of the face, at least the
    // working tolerance. Where the file's geometry does not hold within it (a curve that ends off
    // its vertices, or that runs off a face's surface), the edge's tolerance is raised up to
    // CvToleranceRaises::Limit of it; an edge that needs more keeps its tolerance. 1002 when
    // memory runs out.
    long ClaimedTolerance(const CvNlibSolidEdge& edge, double faceTolerance, double& claimed);
    // One warning naming how many edges of the B-rep took a raised tolerance and the largest.
    long ReportToleranceRaises();
    void FixVertexTolerance(unsigned recordIndex, double tolerance);
    long Markup(unsigned index, IwAttributeData& data);
    long AddAttribute(IwAttribute* attribute, IwAttributeData& data);
    long ConvertAttributes(const CvNlibAttribute* chain, IwAttributeData& data);
    // Joins the vertices at which consecutive uses of a loop of brep meet where the store holds
    // two vertices there, so that each loop's uses share their vertices as the kit links them;
    // 1001, logged, when two such vertices lie farther apart than the edges' tolerances and the
    // working tolerance allow.
    long JoinLoopVertices(const CvNlibBrep& brep);
    long JoinLoopVertices(unsigned faceIndex, unsigned loopIndex);
    long ReportOpenLoop(unsigned faceIndex, unsigned loopIndex, double gap);
    // The vertex that vertexIndex was joined into, or itself.
    unsigned JoinedVertex(unsigned vertexIndex) const;
    // Logs which healing step failed, on which face (numbered from 1; 0 for the whole B-rep);
    // status, or the logger's failure.
    long HealingFailed(const char* what, unsigned long face, long status);
    // Builds the kit topology from the records and heals it; the new B-rep goes to out.
    long BuildAndHeal(const CvNlibBrep* brep, IwBrep*& out);
    // The one-face shortcut through the trimmed-surface conversion.
    long ConvertSingleFace(const CvNlibBrep* brep, IwBrep*& out);

    CvNlibObjectToTSLib& m_converter;
    const CvNlibSolidComponents& m_components;
    IwBrepData* m_data = nullptr;
    IwTA<IwAttribute*> m_attributes;
    // Per face, edge and vertex of the store, the index of the record written for it, or
    // ~0u; empty until the first record of the kind is written.
    IwTA<unsigned> m_faceRecords;
    IwTA<unsigned> m_edgeRecords;
    IwTA<unsigned> m_vertexRecords;
    // ConvertFace's lists of the vertices of a face, kept from face to face for their room.
    CvStdSet<unsigned> m_faceVertexIndices;
    CvStdVector<IwVector3d> m_faceVertices;
    // Per vertex of the store, the lower-numbered vertex it was joined into, or kNotJoined;
    // empty until the first join.
    static constexpr unsigned kNotJoined = ~0u;
    IwTA<unsigned> m_vertexJoins;
    // Per vertex of the store, the largest tolerance of the edges meeting there as the kit takes
    // them; empty until the first edge is written.
    IwTA<double> m_vertexClaims;
    CvToleranceRaises m_raises;
    bool m_markup = false;
};
