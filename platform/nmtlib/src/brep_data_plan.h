#pragma once

// IwBrepDataPlan: the reading of a B-rep data record set (IwBrepData.h) before anything is
// built: every index checked, which records are used, in which region and shell each side of
// each face lies, and the radial partner of every edge use. Read fails with 1001, leaving
// nothing changed, when the records name what is not there or do not make a B-rep.

#include "IwBrepData.h"

#include <array>
#include <span>
#include <utility>
#include <vector>

class IwAttribute;

class IwBrepDataPlan {
public:
    // An edge use of the data: record * 2 for the record's use (in the face's upward use),
    // record * 2 + 1 for its mate.
    using UseCode = unsigned long;
    static UseCode Plain(unsigned long record) { return record * 2; }
    static UseCode Mate(UseCode use) { return use ^ 1UL; }
    static unsigned long RecordOf(UseCode use) { return use / 2; }
    // An entry of a table by record or use code that nothing has filled.
    static constexpr unsigned long kUnset = ~0UL;

    // A side of a face: 0 its upward side (orientation 1), 1 the other.
    struct Side {
        unsigned long region = 0; // 0 the infinite region, then as regionCount counts
        unsigned long shell = 0;  // one of shellRegions
        bool set = false;
    };
    struct FacePlan {
        unsigned long record = 0;
        unsigned long uses = 0; // face-use records naming it
        std::array<Side, 2> sides;
    };
    struct ShellRecordPlan {
        unsigned long record = 0;
        unsigned long face = 0; // the plan's face and side whose shell carries the attributes
        int side = 0;
    };

    IwBrepDataPlan(const IwBrepData& data, const IwTA<IwAttribute*>& attributes)
        : m_data(data), m_attributes(attributes) {}

    long Read();

    // Regions to make besides the infinite one; the region of each made shell, in order; the
    // face sides in the order their face uses are made.
    unsigned long regionCount = 1;
    std::vector<unsigned long> shellRegions;
    std::vector<std::pair<unsigned long, int>> sideOrder;
    // Used records, in record order (faces as the index of their plan).
    std::vector<unsigned long> vertices;
    std::vector<unsigned long> edges;
    std::vector<FacePlan> faces;
    std::vector<ShellRecordPlan> shellRecords;
    // The radial partner of each use code, kUnset for the uses of records no loop reads.
    std::vector<UseCode> radial;

private:
    long ReadRegions();
    long ReadRegion(unsigned long record);
    long PlaceOutsides();
    long PlaceSide(unsigned long faceuse, unsigned long region, bool open);
    long ReadFaces();
    long ReadLoop(unsigned long index, unsigned long face);
    long ReadEdgeCycles();
    long ReadEdgeCycle(std::span<const UseCode> plains);
    std::span<const UseCode> UsesOf(unsigned long edge) const;
    long MendWrongWayLoops();
    unsigned long RegionOf(UseCode use);
    long FormShells();
    long ReadAttributes();
    long ClaimCurve(unsigned long index);

    const IwBrepData& m_data;
    const IwTA<IwAttribute*>& m_attributes;
    // The tables below are flat lists indexed by record (or use code), sized from the record
    // counts when reading starts, so that reading allocates a few blocks whatever the size.
    // Region record -> its solid region; shell record -> the cavity beyond it (0: no void).
    std::vector<unsigned long> m_solidOf;
    std::vector<unsigned long> m_cavityOf;
    // Face record -> its plan index (kUnset: no face use names it); per plan face, the face-use
    // records of open regions naming it.
    std::vector<unsigned long> m_faceIndex;
    std::vector<unsigned long> m_openUses;
    std::vector<bool> m_vertexUsed;
    // The plain uses of each edge record e, in record order:
    // m_edgeUses[m_edgeUseStart[e] .. m_edgeUseStart[e + 1]).
    std::vector<unsigned long> m_edgeUseStart;
    std::vector<UseCode> m_edgeUses;
    // Per side of the uses of the edge ReadEdgeCycle reads, the side its link leads to and the
    // side whose link reaches it; the room is reused from edge to edge.
    std::vector<std::size_t> m_nextSide;
    std::vector<std::size_t> m_previousSide;
    std::vector<bool> m_curveClaimed;
    std::vector<bool> m_attributeClaimed;
    // The face-use records of solids with the side beyond their shell: the region around the
    // solid for its first shell, the shell's cavity for a void.
    std::vector<std::pair<unsigned long, unsigned long>> m_closedUses;
    // Edge-use record -> the plan index of the face whose loop reads it (kUnset: none).
    std::vector<unsigned long> m_useFace;
    std::vector<bool> m_surfaceClaimed;
    std::vector<bool> m_loopClaimed;
};
