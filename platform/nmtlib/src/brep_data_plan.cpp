#include "brep_data_plan.h"

#include "IwAttribute.h"
#include "IwCurve.h"
#include "IwSurface.h"

#include <algorithm>

namespace {

bool InRange(unsigned long first, unsigned long count, unsigned long size) {
    return first <= size && count <= size - first;
}

// Marks index in claimed; false when it is out of range or was claimed before.
bool Claim(std::vector<bool>& claimed, unsigned long index) {
    if (index >= claimed.size() || claimed[index])
        return false;
    claimed[index] = true;
    return true;
}

} // namespace

long IwBrepDataPlan::Read() {
    m_solidOf.assign(m_data.regions.GetSize(), 0);
    m_cavityOf.assign(m_data.shells.GetSize(), 0);
    m_faceIndex.assign(m_data.faces.GetSize(), kUnset);
    m_useFace.assign(m_data.edgeuses.GetSize(), kUnset);
    m_vertexUsed.assign(m_data.vertices.GetSize(), false);
    radial.assign(2 * m_data.edgeuses.GetSize(), kUnset);
    faces.reserve(m_data.faces.GetSize());
    m_openUses.reserve(m_data.faces.GetSize());
    sideOrder.reserve(2 * m_data.faces.GetSize());
    m_closedUses.reserve(m_data.faceuses.GetSize());
    m_curveClaimed.assign(m_data.curves.GetSize(), false);
    m_surfaceClaimed.assign(m_data.surfaces.GetSize(), false);
    m_loopClaimed.assign(m_data.loops.GetSize(), false);
    m_attributeClaimed.assign(m_attributes.GetSize(), false);
    long status = ReadRegions();
    if (status == IW_SUCCESS)
        status = ReadFaces();
    if (status == IW_SUCCESS)
        status = ReadEdgeCycles();
    if (status == IW_SUCCESS)
        status = MendWrongWayLoops();
    if (status == IW_SUCCESS)
        status = FormShells();
    if (status == IW_SUCCESS)
        status = ReadAttributes();
    return status;
}

long IwBrepDataPlan::ReadRegions() {
    if (!InRange(m_data.firstRegion, m_data.numRegions, m_data.regions.GetSize()))
        return IW_ERR_GENERAL;
    const unsigned long end = m_data.firstRegion + m_data.numRegions;
    // Every solid and cavity is numbered first, so that a solid may lie in the cavity of a
    // solid whose record comes after its own.
    std::vector<bool> shellSeen(m_data.shells.GetSize(), false);
    for (unsigned long r = m_data.firstRegion; r < end; ++r) {
        const IwRegionData& region = m_data.regions[r];
        if (region.numShells == 0 ||
            !InRange(region.firstShell, region.numShells, m_data.shells.GetSize()) ||
            (region.open && m_data.solid))
            return IW_ERR_GENERAL;
        for (unsigned long s = region.firstShell; s < region.firstShell + region.numShells; ++s)
            if (!Claim(shellSeen, s))
                return IW_ERR_GENERAL;
        if (region.open)
            continue;
        m_solidOf[r] = regionCount++;
        for (unsigned long s = region.firstShell + 1; s < region.firstShell + region.numShells; ++s)
            m_cavityOf[s] = regionCount++;
    }
    for (unsigned long r = m_data.firstRegion; r < end; ++r)
        if (long status = ReadRegion(r); status != IW_SUCCESS)
            return status;
    return PlaceOutsides();
}

long IwBrepDataPlan::ReadRegion(unsigned long record) {
    const IwRegionData& region = m_data.regions[record];
    const unsigned long lastShell = region.firstShell + region.numShells;
    if (region.enclosingVoid != IW_NO_RECORD &&
        (region.open || region.enclosingVoid >= m_cavityOf.size() ||
         m_cavityOf[region.enclosingVoid] == 0 ||
         (region.enclosingVoid > region.firstShell && region.enclosingVoid < lastShell)))
        return IW_ERR_GENERAL;
    const unsigned long around =
        region.enclosingVoid == IW_NO_RECORD ? 0 : m_cavityOf[region.enclosingVoid];
    // The faces and how many records name each, before any side is placed.
    for (unsigned long s = region.firstShell; s < lastShell; ++s) {
        const IwShellData& shell = m_data.shells[s];
        if (shell.shellType != 1 || shell.numFaceuses == 0 ||
            !InRange(shell.firstFaceuse, shell.numFaceuses, m_data.faceuses.GetSize()))
            return IW_ERR_GENERAL;
        for (unsigned long u = shell.firstFaceuse; u < shell.firstFaceuse + shell.numFaceuses;
             ++u) {
            const unsigned long face = m_data.faceuses[u].face;
            if (face >= m_data.faces.GetSize())
                return IW_ERR_GENERAL;
            if (m_faceIndex[face] == kUnset) {
                m_faceIndex[face] = faces.size();
                faces.push_back(FacePlan{face, 0, {}});
                m_openUses.push_back(0);
            }
            ++faces[m_faceIndex[face]].uses;
            if (region.open)
                ++m_openUses[m_faceIndex[face]];
            else
                m_closedUses.emplace_back(u, s == region.firstShell ? around : m_cavityOf[s]);
        }
    }
    return IW_SUCCESS;
}

// The sides that the records give, in record order, then the sides beyond the solids.
long IwBrepDataPlan::PlaceOutsides() {
    const unsigned long end = m_data.firstRegion + m_data.numRegions;
    for (unsigned long r = m_data.firstRegion; r < end; ++r) {
        const IwRegionData& region = m_data.regions[r];
        for (unsigned long s = region.firstShell; s < region.firstShell + region.numShells; ++s) {
            const IwShellData& shell = m_data.shells[s];
            for (unsigned long u = shell.firstFaceuse; u < shell.firstFaceuse + shell.numFaceuses;
                 ++u)
                if (long status = PlaceSide(u, region.open ? 0 : m_solidOf[r], region.open);
                    status != IW_SUCCESS)
                    return status;
            const std::pair<unsigned long, int>& first =
                sideOrder[sideOrder.size() - shell.numFaceuses];
            shellRecords.push_back(ShellRecordPlan{s, first.first, first.second});
        }
    }
    for (const auto& [faceuse, beyond] : m_closedUses) {
        const IwFaceuseData& record = m_data.faceuses[faceuse];
        const unsigned long index = m_faceIndex[record.face];
        if (faces[index].uses != 1)
            continue;
        const int side = record.sense ? 0 : 1;
        faces[index].sides[side] = Side{beyond, 0, true};
        sideOrder.emplace_back(index, side);
    }
    for (const FacePlan& face : faces)
        if (!face.sides[0].set || !face.sides[1].set)
            return IW_ERR_GENERAL;
    return IW_SUCCESS;
}

// A record of an open region gives the side it names (upward for sense true); one of a closed
// region names the side that looks away from the solid, so the side inside is the other one.
long IwBrepDataPlan::PlaceSide(unsigned long faceuse, unsigned long region, bool open) {
    const IwFaceuseData& record = m_data.faceuses[faceuse];
    const unsigned long index = m_faceIndex[record.face];
    FacePlan& face = faces[index];
    const unsigned long openUses = m_openUses[index];
    if (face.uses > 2 || (openUses != 0 && (openUses != 2 || face.uses != 2)))
        return IW_ERR_GENERAL;
    const int side = (record.sense ? 0 : 1) ^ (open ? 0 : 1);
    if (face.sides[side].set)
        return IW_ERR_GENERAL;
    face.sides[side] = Side{region, 0, true};
    sideOrder.emplace_back(index, side);
    return IW_SUCCESS;
}

long IwBrepDataPlan::ReadFaces() {
    for (unsigned long f = 0; f < faces.size(); ++f) {
        const IwFaceData& face = m_data.faces[faces[f].record];
        if (!Claim(m_surfaceClaimed, face.surface) || m_data.surfaces[face.surface] == nullptr ||
            m_data.surfaces[face.surface]->IsOwned() || face.uvDomain.IsEmpty() ||
            face.numLoops == 0 || !InRange(face.firstLoop, face.numLoops, m_data.loops.GetSize()))
            return IW_ERR_GENERAL;
        for (unsigned long l = face.firstLoop; l < face.firstLoop + face.numLoops; ++l) {
            if (!Claim(m_loopClaimed, l))
                return IW_ERR_GENERAL;
            if (long status = ReadLoop(l, f); status != IW_SUCCESS)
                return status;
        }
    }
    return IW_SUCCESS;
}

long IwBrepDataPlan::ReadLoop(unsigned long index, unsigned long face) {
    const IwLoopData& loop = m_data.loops[index];
    if (loop.numEdgeuses == 0 ||
        !InRange(loop.firstEdgeuse, loop.numEdgeuses, m_data.edgeuses.GetSize()) ||
        (loop.vertexLoop && (loop.numEdgeuses != 1 || loop.vertex >= m_data.vertices.GetSize())))
        return IW_ERR_GENERAL;
    for (unsigned long u = loop.firstEdgeuse; u < loop.firstEdgeuse + loop.numEdgeuses; ++u) {
        const IwEUData& use = m_data.edgeuses[u];
        const bool kindFits = loop.vertexLoop
                                  ? use.kind == IW_EU_LONE_VERTEX && use.element == loop.vertex
                                  : use.kind == IW_EU_EDGE || use.kind == IW_EU_VERTEX;
        const unsigned long elements =
            use.kind == IW_EU_EDGE ? m_data.edges.GetSize() : m_data.vertices.GetSize();
        if (!kindFits || use.loop != index || use.element >= elements ||
            (use.uvCurve != IW_NO_RECORD && ClaimCurve(use.uvCurve) != IW_SUCCESS))
            return IW_ERR_GENERAL;
        m_useFace[u] = face;
        if (use.kind == IW_EU_EDGE)
            continue;
        m_vertexUsed[use.element] = true;
        radial[Plain(u)] = Mate(Plain(u));
        radial[Mate(Plain(u))] = Plain(u);
    }
    return IW_SUCCESS;
}

long IwBrepDataPlan::ClaimCurve(unsigned long index) {
    if (!Claim(m_curveClaimed, index) || m_data.curves[index] == nullptr ||
        m_data.curves[index]->IsOwned())
        return IW_ERR_GENERAL;
    return IW_SUCCESS;
}

long IwBrepDataPlan::ReadEdgeCycles() {
    // The read uses of edges, grouped by edge: counted per edge, then placed.
    const auto readsEdge = [this](unsigned long u) {
        return m_useFace[u] != kUnset && m_data.edgeuses[u].kind == IW_EU_EDGE;
    };
    m_edgeUseStart.assign(m_data.edges.GetSize() + 1, 0);
    for (unsigned long u = 0; u < m_data.edgeuses.GetSize(); ++u)
        if (readsEdge(u))
            ++m_edgeUseStart[m_data.edgeuses[u].element + 1];
    for (unsigned long e = 0; e < m_data.edges.GetSize(); ++e)
        m_edgeUseStart[e + 1] += m_edgeUseStart[e];
    m_edgeUses.resize(m_edgeUseStart.back());
    std::vector<unsigned long> placed(m_edgeUseStart.begin(), m_edgeUseStart.end() - 1);
    for (unsigned long u = 0; u < m_data.edgeuses.GetSize(); ++u)
        if (readsEdge(u))
            m_edgeUses[placed[m_data.edgeuses[u].element]++] = Plain(u);
    edges.reserve(m_data.edges.GetSize());
    for (unsigned long e = 0; e < m_data.edges.GetSize(); ++e)
        if (!UsesOf(e).empty())
            edges.push_back(e);
    for (unsigned long e : edges) {
        const IwEdgeData& edge = m_data.edges[e];
        const std::span<const UseCode> uses = UsesOf(e);
        if (ClaimCurve(edge.curve) != IW_SUCCESS ||
            edge.interval.GetMin() >= edge.interval.GetMax() ||
            edge.startVertex >= m_data.vertices.GetSize() ||
            edge.endVertex >= m_data.vertices.GetSize() ||
            std::find(uses.begin(), uses.end(), Plain(edge.firstEdgeuse)) == uses.end())
            return IW_ERR_GENERAL;
        m_vertexUsed[edge.startVertex] = true;
        m_vertexUsed[edge.endVertex] = true;
        if (long status = ReadEdgeCycle(uses); status != IW_SUCCESS)
            return status;
    }
    vertices.reserve(m_data.vertices.GetSize());
    for (unsigned long v = 0; v < m_vertexUsed.size(); ++v)
        if (m_vertexUsed[v])
            vertices.push_back(v);
    return IW_SUCCESS;
}

std::span<const IwBrepDataPlan::UseCode> IwBrepDataPlan::UsesOf(unsigned long edge) const {
    return std::span<const UseCode>(m_edgeUses.data() + m_edgeUseStart[edge],
                                    m_edgeUses.data() + m_edgeUseStart[edge + 1]);
}

// The partner links of an edge's uses must join them all in one cycle, mates side by side;
// each use's radial partner is its neighbour other than its mate.
long IwBrepDataPlan::ReadEdgeCycle(std::span<const UseCode> plains) {
    // The sides of the edge's uses are numbered by their place in plains: 2 * i for plains[i],
    // 2 * i + 1 for its mate. Each side leaves by one link (the first partner of a plain use,
    // the second of its mate); an edge has few uses, so a side is found by a short search.
    const std::size_t sides = 2 * plains.size();
    constexpr std::size_t kUnreached = ~std::size_t{0};
    std::vector<std::size_t>& next = m_nextSide;
    std::vector<std::size_t>& previous = m_previousSide;
    next.assign(sides, 0);
    previous.assign(sides, kUnreached);
    for (std::size_t i = 0; i < plains.size(); ++i)
        for (int link = 0; link < 2; ++link) {
            const long partner = m_data.edgeuses[RecordOf(plains[i])].partners[link];
            const UseCode to = partner >= 0 ? Plain(static_cast<unsigned long>(partner))
                                            : Mate(Plain(static_cast<unsigned long>(~partner)));
            const auto reached = std::find(plains.begin(), plains.end(), to & ~1UL);
            if (reached == plains.end())
                return IW_ERR_GENERAL;
            const std::size_t from = 2 * i + static_cast<std::size_t>(link);
            const std::size_t toSide =
                2 * static_cast<std::size_t>(reached - plains.begin()) + (to & 1UL);
            // Each side is reached by one link only (each leaves by one).
            if (previous[toSide] != kUnreached)
                return IW_ERR_GENERAL;
            next[from] = toSide;
            previous[toSide] = from;
        }
    for (std::size_t side = 0; side < sides; side += 2)
        if (next[side] != side + 1 && next[side + 1] != side)
            return IW_ERR_GENERAL;
    std::size_t side = 0;
    for (std::size_t step = 1; step < sides; ++step) {
        side = next[side];
        if (side == 0)
            return IW_ERR_GENERAL;
    }
    const auto codeOf = [plains](std::size_t at) { return plains[at / 2] | (at & 1UL); };
    for (std::size_t from = 0; from < sides; ++from) {
        const std::size_t to = next[from] == (from ^ 1UL) ? previous[from] : next[from];
        radial[codeOf(from)] = codeOf(to);
    }
    return IW_SUCCESS;
}

unsigned long IwBrepDataPlan::RegionOf(UseCode use) {
    return faces[m_useFace[RecordOf(use)]].sides[use & 1UL].region;
}

// An edge of two uses whose links make radial partners of sides facing different regions is
// run the same way by both faces' outward sides: one of the loops through it runs the wrong way
// in its face, as files often write an inner loop. Where every such edge lies, in both of its
// faces, in a loop all of whose edges are such edges, and each of those faces keeps a loop
// without any, the uses are paired by the regions their sides face instead; the radial
// partners then run alike until loop-order repair turns the loop round. A face whose every loop
// runs against its neighbours is turned against them and is refused.
long IwBrepDataPlan::MendWrongWayLoops() {
    std::vector<unsigned long> contrary;
    for (unsigned long e : edges) {
        const std::span<const UseCode> uses = UsesOf(e);
        if (uses.size() == 2 && RegionOf(uses[0]) != RegionOf(radial[uses[0]]))
            contrary.push_back(e);
    }
    if (contrary.empty())
        return IW_SUCCESS;
    std::vector<bool> isContrary(m_data.edges.GetSize(), false);
    for (unsigned long e : contrary)
        isContrary[e] = true;
    // Per loop record: its uses of edges, and how many of them are of contrary edges.
    std::vector<std::pair<unsigned long, unsigned long>> loopUses(m_data.loops.GetSize());
    for (unsigned long e : edges)
        for (UseCode use : UsesOf(e)) {
            std::pair<unsigned long, unsigned long>& counts =
                loopUses[m_data.edgeuses[RecordOf(use)].loop];
            ++counts.first;
            counts.second += isContrary[e] ? 1 : 0;
        }
    auto keepsRightLoop = [this, &loopUses](unsigned long face) {
        const IwFaceData& data = m_data.faces[faces[face].record];
        for (unsigned long l = data.firstLoop; l < data.firstLoop + data.numLoops; ++l)
            if (loopUses[l].first != 0 && loopUses[l].second == 0)
                return true;
        return false;
    };
    for (unsigned long e : contrary) {
        const std::span<const UseCode> uses = UsesOf(e);
        for (UseCode use : uses) {
            const std::pair<unsigned long, unsigned long>& counts =
                loopUses[m_data.edgeuses[RecordOf(use)].loop];
            if (counts.second != counts.first || !keepsRightLoop(m_useFace[RecordOf(use)]))
                return IW_ERR_GENERAL;
        }
        // The other way of pairing two uses: each with the partner's use it was not with.
        const UseCode first = uses[0];
        const UseCode partner = Mate(radial[first]);
        radial[first] = partner;
        radial[partner] = first;
        radial[Mate(first)] = Mate(partner);
        radial[Mate(partner)] = Mate(first);
    }
    return IW_SUCCESS;
}

// Shells are the connected sets of face sides in each region, joined round edges by radial
// partners, which must therefore face the same region.
long IwBrepDataPlan::FormShells() {
    std::vector<unsigned long> parent(faces.size() * 2);
    for (unsigned long i = 0; i < parent.size(); ++i)
        parent[i] = i;
    auto root = [&parent](unsigned long x) {
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    };
    auto sideOf = [this](UseCode use) { return m_useFace[RecordOf(use)] * 2 + (use & 1UL); };
    for (UseCode from = 0; from < radial.size(); ++from) {
        if (radial[from] == kUnset || m_data.edgeuses[RecordOf(from)].kind != IW_EU_EDGE)
            continue;
        const unsigned long a = sideOf(from);
        const unsigned long b = sideOf(radial[from]);
        if (faces[a / 2].sides[a % 2].region != faces[b / 2].sides[b % 2].region)
            return IW_ERR_GENERAL;
        parent[root(a)] = root(b);
    }
    std::vector<unsigned long> shellOfRoot(parent.size(), kUnset);
    for (const auto& [face, side] : sideOrder) {
        Side& placed = faces[face].sides[side];
        unsigned long& shell = shellOfRoot[root(face * 2 + side)];
        if (shell == kUnset) {
            shell = shellRegions.size();
            shellRegions.push_back(placed.region);
        }
        placed.shell = shell;
    }
    return IW_SUCCESS;
}

long IwBrepDataPlan::ReadAttributes() {
    auto claim = [this](const IwAttributeData& record) {
        if (record.attributeIndices == nullptr)
            return true;
        for (unsigned long i = 0; i < record.attributeIndices->GetSize(); ++i) {
            const unsigned long index = (*record.attributeIndices)[i];
            if (!Claim(m_attributeClaimed, index) || m_attributes[index] == nullptr ||
                m_attributes[index]->IsOwned())
                return false;
        }
        return true;
    };
    bool ok = true;
    for (unsigned long v : vertices)
        ok = ok && claim(m_data.vertices[v]);
    for (unsigned long e : edges)
        ok = ok && claim(m_data.edges[e]);
    for (const FacePlan& face : faces)
        ok = ok && claim(m_data.faces[face.record]);
    for (const ShellRecordPlan& shell : shellRecords)
        ok = ok && claim(m_data.shells[shell.record]);
    return ok ? IW_SUCCESS : IW_ERR_GENERAL;
}
