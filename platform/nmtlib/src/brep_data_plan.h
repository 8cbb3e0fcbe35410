#pragma once

// IwBrepDataPlan: the reading of a B-rep data record set (IwBrepData.h) before anything is
// built: every index checked, which records are used, in which region and shell each side of
// each face lies, and the radial partner of every edge use. Read fails with 1001, leaving
// nothing changed, when the records name what is not there or do not make a B-rep.

#include "IwBrepData.h"

#include <array>
#include <unordered_map>
#include <unordered_set>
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
    std::unordered_map<UseCode, UseCode> radial;

private:
    long ReadRegions();
    long ReadRegion(unsigned long record);
    long PlaceOutsides();
    long PlaceSide(unsigned long faceuse, unsigned long region, bool open);
    long ReadFaces();
    long ReadLoop(unsigned long index, unsigned long face);
    long ReadEdgeCycles();
    long ReadEdgeCycle(const std::vector<UseCode>& plains);
    long MendWrongWayLoops();
    unsigned long RegionOf(UseCode use);
    long FormShells();
    long ReadAttributes();
    long ClaimCurve(unsigned long index);

    const IwBrepData& m_data;
    const IwTA<IwAttribute*>& m_attributes;
    // Region record -> its solid region; void shell record -> the cavity beyond it.
    std::unordered_map<unsigned long, unsigned long> m_solidOf;
    std::unordered_map<unsigned long, unsigned long> m_cavityOf;
    std::unordered_map<unsigned long, unsigned long> m_faceIndex;
    std::unordered_set<unsigned long> m_vertexUsed;
    std::unordered_map<unsigned long, std::vector<UseCode>> m_edgeUses;
    std::vector<bool> m_curveClaimed;
    std::vector<bool> m_attributeClaimed;
    // The face-use records of solids with the side beyond their shell: the region around the
    // solid for its first shell, the shell's cavity for a void.
    std::vector<std::pair<unsigned long, unsigned long>> m_closedUses;
    std::unordered_map<unsigned long, unsigned long> m_openUses;
    std::unordered_map<unsigned long, unsigned long> m_useFace;
    std::vector<bool> m_surfaceClaimed;
    std::vector<bool> m_loopClaimed;
};
