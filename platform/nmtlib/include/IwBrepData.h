#pragma once

// IwBrepData: a whole B-rep written as index-linked records, for IwBrep::MakeTopologyFromData
// to build at once. Every record is appended to its array and named by its position there.
//
// Regions: a closed region record makes a solid region. Its first shell bounds the solid, each
// further shell bounds a void and makes a cavity region beyond it. A face-use record of a
// closed region gives the face's side that looks away from the solid (into the enclosing region
// or the cavity), orientation 1 for sense true (the normal pointing out of the solid); the kit
// gives the face its use inside the solid, with the other orientation, and adds the outward use
// unless a second record (of another solid) gives the face's other side. A solid lies in the
// infinite region unless its record names a void shell of another solid, whose cavity then holds
// it. An open region record's shells are sheets in the infinite region: its records give both uses
// of every face.
//
// Loops run in the face's parameter space; an edge-use record gives the use in the upward face
// use (IwFace.h), the kit adds its mate. The two partner links of an edge-use record u join the
// uses of its edge in a cycle round the edge: the first names the use after u, the second the
// use after u's mate, as v (record v's use) or ~v (its mate); mates stand next to each other in
// the cycle, and a use's radial partner is its other neighbour. Where an edge's two uses run it
// the same way on the sides facing one region (one of its loops runs the wrong way in its face),
// and each of its faces has that loop running wholly so and another loop running right, the
// uses are paired by the regions their sides face whatever the links say.
//
// Shells are rebuilt from the records as the connected sets of uses in each region, so that
// solids sharing faces or lying in each other's cavities get the shells they bound together.

#include "IwExtent.h"
#include "IwObject.h"
#include "IwTA.h"
#include "IwVector.h"

class IwCurve;
class IwSurface;

// "No record" in an index field.
constexpr unsigned long IW_NO_RECORD = 999999;

// Edge-use kinds: the use of an edge, a vertex use that is its loop's only use, a vertex use
// among several (a loop passing a collapsed side).
enum IwEdgeuseKind { IW_EU_EDGE = 0, IW_EU_LONE_VERTEX = 1, IW_EU_VERTEX = 3 };

// The attributes of a record: positions in the attribute array handed to MakeTopologyFromData,
// each attribute named by one record at most. The list is allocated in a kit context and
// belongs to the data, which deletes it.
struct IwAttributeData {
    IwTA<unsigned long>* attributeIndices = nullptr;
};

struct IwVertexData : IwAttributeData {
    IwVector3d point;
    double tolerance = 0.0;
};

struct IwEdgeData : IwAttributeData {
    unsigned long curve = 0; // in the data's curves
    IwExtent1d interval;
    unsigned long startVertex = 0;
    unsigned long endVertex = 0;
    double tolerance = 0.0;
    unsigned long firstEdgeuse = 0; // one of the edge's uses
};

struct IwEUData {
    long kind = IW_EU_EDGE;
    unsigned long element = 0; // the edge (IW_EU_EDGE) or vertex record
    unsigned long loop = 0;
    bool sense = true;                    // true: runs from the edge's start to its end
    unsigned long uvCurve = IW_NO_RECORD; // trim curve in the data's curves, along the edge
    long partners[2] = {0, 0};
};

struct IwLoopData {
    unsigned long firstEdgeuse = 0;
    unsigned long numEdgeuses = 0;
    bool vertexLoop = false;
    unsigned long vertex = IW_NO_RECORD; // of a vertex loop
};

struct IwFaceData : IwAttributeData {
    unsigned long surface = 0; // in the data's surfaces
    IwExtent2d uvDomain;
    double tolerance = 0.0;
    unsigned long firstLoop = 0; // the outer loop
    unsigned long numLoops = 0;
};

struct IwFaceuseData {
    unsigned long face = 0;
    bool sense = true;
};

struct IwShellData : IwAttributeData {
    unsigned long firstFaceuse = 0;
    unsigned long numFaceuses = 0;
    long shellType = 1; // IW_FACEUSE_SHELL, the only kind records make
};

struct IwRegionData {
    unsigned long firstShell = 0;
    unsigned long numShells = 0;
    bool open = false;
    unsigned long enclosingVoid = IW_NO_RECORD; // a void shell record of another solid
};

class IwBrepData : public IwObject {
public:
    // With ownsGeometry set, the data deletes the curves and surfaces still in its arrays when
    // it dies (the entries of those the topology took over are null).
    explicit IwBrepData(bool ownsGeometry) : m_ownsGeometry(ownsGeometry) {}
    IwBrepData(const IwBrepData&) = delete;
    IwBrepData& operator=(const IwBrepData&) = delete;
    // Deletes the records' attribute index lists, and the geometry when it owns it.
    ~IwBrepData() override;

    double tolerance = 0.0;        // of the B-rep
    unsigned long firstRegion = 0; // the region records to build: firstRegion ..
    unsigned long numRegions = 0;  // .. firstRegion + numRegions - 1
    bool solid = false;            // every region record built is closed

    IwTA<IwCurve*> curves;
    IwTA<IwSurface*> surfaces;
    IwTA<IwVertexData> vertices;
    IwTA<IwEdgeData> edges;
    IwTA<IwEUData> edgeuses;
    IwTA<IwLoopData> loops;
    IwTA<IwFaceData> faces;
    IwTA<IwFaceuseData> faceuses;
    IwTA<IwShellData> shells;
    IwTA<IwRegionData> regions;

private:
    bool m_ownsGeometry;
};
