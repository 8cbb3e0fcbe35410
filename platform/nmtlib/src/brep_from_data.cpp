// IwBrep::MakeTopologyFromData: the B-rep written in a data record set, built at once.

#include "IwAttribute.h"
#include "IwBrep.h"
#include "IwBrepData.h"
#include "IwCurve.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "brep_data_plan.h"
#include "staged_build.h"
#include "topology_editor.h"

#include <utility>
#include <vector>

namespace {

using UseCode = IwBrepDataPlan::UseCode;

// Turns a data record set into topology inside a staged B-rep, and touches the target only once
// every step that can fail has succeeded. Run drives the order: regions and shells, vertices and
// edges, faces and loops, then the uses on each face side, the links between them, and the
// attributes. Tables indexed by record or by plan position carry the made elements from one step
// to the next. Curves and surfaces leave the data only at the end, so a failed build leaves them
// where they were.
class DataBuilder {
public:
    // Only references are kept, so the four arguments must outlive the builder, and the plan must
    // already have been read successfully.
    DataBuilder(IwBrep& target, IwBrepData& data, IwTA<IwAttribute*>& attributes,
                const IwBrepDataPlan& plan)
        : m_target(target), m_data(data), m_attributes(attributes), m_plan(plan) {}

    // Steps that return a status come first and those that return nothing come last, so there is a
    // single point of no return, just after Reserve.
    long Run() {
        IwStagedBuild build(m_target);
        if (build.Get() == nullptr)
            return IW_ERR_OUT_OF_MEMORY;
        long status = Build(*build.Get());
        // Attributes need finished owners, so they wait until the whole topology stands.
        if (status == IW_SUCCESS)
            status = AttachAttributes();
        // Reserve is the last step that can fail; after it nothing has to be undone.
        if (status == IW_SUCCESS)
            status = build.Reserve();
        if (status != IW_SUCCESS) {
            // The attributes go back to the caller's array; the build dies with the rest.
            for (auto& [owner, attribute] : m_attached)
                owner->RemoveAttribute(attribute, true);
            return status;
        }
        // The geometry goes into the staged elements before Commit. ReleaseData has to follow the
        // attaching of attributes, because it deletes those that nobody owns.
        AttachGeometry();
        build.Commit();
        ReleaseData();
        return IW_SUCCESS;
    }

private:
    // Each stage looks up pointers that earlier stages stored: edges need vertices, and face uses
    // need shells, faces, loops and edges. The first failure skips all the rest.
    long Build(IwBrep& build) {
        // The tables are sized by the data's record counts, not the plan's, because they are
        // indexed by record number; records left out of the plan keep null.
        m_vertices.assign(m_data.vertices.GetSize(), nullptr);
        m_edges.assign(m_data.edges.GetSize(), nullptr);
        // Each edge-use record has two slots, one for each side of the face.
        m_uses.assign(2 * m_data.edgeuses.GetSize(), nullptr);
        long status = ReserveLists(build);
        if (status == IW_SUCCESS)
            status = BuildRegions(build);
        if (status == IW_SUCCESS)
            status = BuildVerticesAndEdges(build);
        if (status == IW_SUCCESS)
            status = BuildFaces(build);
        // The plan's order decides the order in which face uses are added to their shells.
        for (std::size_t i = 0; status == IW_SUCCESS && i < m_plan.sideOrder.size(); ++i)
            status = BuildFaceuse(m_plan.sideOrder[i].first, m_plan.sideOrder[i].second);
        // Links join uses of different sides and faces, so they wait until every use exists.
        if (status == IW_SUCCESS)
            Link();
        return status;
    }

    // Room for every element in the B-rep's lists, counted from the plan, so that they are
    // allocated once rather than grown step by step.
    long ReserveLists(IwBrep& build) {
        long status = IwTopologyEditor::VertexList(build).SetCapacity(m_plan.vertices.size());
        if (status == IW_SUCCESS)
            status = IwTopologyEditor::EdgeList(build).SetCapacity(m_plan.edges.size());
        if (status == IW_SUCCESS)
            status = IwTopologyEditor::FaceList(build).SetCapacity(m_plan.faces.size());
        return status;
    }

    // Region 0 is the infinite region the staged B-rep already has, so a regionCount of 3 adds two
    // more. Shells then go into the regions the plan names.
    long BuildRegions(IwBrep& build) {
        m_regions.assign(1, build.GetInfiniteRegion());
        long status = IW_SUCCESS;
        while (status == IW_SUCCESS && m_regions.size() < m_plan.regionCount) {
            IwRegion* region = nullptr;
            status = IwTopologyEditor::AddRegion(build, region);
            m_regions.push_back(region);
        }
        // Counts the face uses each shell will receive, to reserve its children once. Three sides
        // assigned to shells 0, 1 and 0 give the counts 2 and 1.
        std::vector<unsigned long> faceuses(m_plan.shellRegions.size(), 0);
        for (const auto& [face, side] : m_plan.sideOrder)
            ++faceuses[m_plan.faces[face].sides[side].shell];
        // Shells are made in plan order, so a shell number in the plan is also its index in
        // m_shells.
        for (std::size_t i = 0; status == IW_SUCCESS && i < m_plan.shellRegions.size(); ++i) {
            IwShell* shell = nullptr;
            status = IwTopologyEditor::AddShell(*m_regions[m_plan.shellRegions[i]],
                                                IW_FACEUSE_SHELL, shell);
            m_shells.push_back(shell);
            if (status == IW_SUCCESS)
                status = IwTopologyEditor::ReserveChildren(*shell, faceuses[i]);
        }
        return status;
    }

    // All vertices are made before the first edge, since an edge is created from the pointers to
    // its two end vertices.
    long BuildVerticesAndEdges(IwBrep& build) {
        for (unsigned long record : m_plan.vertices) {
            const IwVertexData& data = m_data.vertices[record];
            // A reference to the table slot, so that AddVertex stores the new vertex directly
            // under its record number.
            IwVertex*& vertex = m_vertices[record];
            long status = IwTopologyEditor::AddVertex(build, data.point, vertex);
            if (status == IW_SUCCESS)
                status = vertex->SetTolerance(data.tolerance);
            if (status != IW_SUCCESS)
                return status;
        }
        for (unsigned long record : m_plan.edges) {
            const IwEdgeData& data = m_data.edges[record];
            IwEdge*& edge = m_edges[record];
            // The ends are vertex record numbers. A record the plan does not list is still null
            // here, so the plan must list both ends of every edge it lists.
            long status = IwTopologyEditor::AddEdge(build, m_vertices[data.startVertex],
                                                    m_vertices[data.endVertex], edge);
            if (status == IW_SUCCESS)
                status = edge->SetTolerance(data.tolerance);
            if (status != IW_SUCCESS)
                return status;
        }
        return IW_SUCCESS;
    }

    // Makes the faces and their loops without any uses. Faces are numbered by their position in
    // the plan, loops by their record in the data, so the two tables are sized differently.
    long BuildFaces(IwBrep& build) {
        m_faces.resize(m_plan.faces.size());
        m_loops.assign(m_data.loops.GetSize(), nullptr);
        m_faceuses.resize(2 * m_plan.faces.size());
        m_loopuses.assign(2 * m_data.loops.GetSize(), nullptr);
        for (std::size_t f = 0; f < m_plan.faces.size(); ++f) {
            const IwFaceData& data = m_data.faces[m_plan.faces[f].record];
            long status = IwTopologyEditor::AddFace(build, m_faces[f]);
            if (status == IW_SUCCESS)
                status = m_faces[f]->SetTolerance(data.tolerance);
            if (status == IW_SUCCESS)
                status = IwTopologyEditor::ReserveChildren(*m_faces[f], data.numLoops);
            // A face's loops are consecutive records: with firstLoop 4 and numLoops 2 this fills
            // m_loops[4] and m_loops[5].
            for (unsigned long l = 0; status == IW_SUCCESS && l < data.numLoops; ++l)
                status = IwTopologyEditor::AddLoop(*m_faces[f], m_loops[data.firstLoop + l]);
            if (status != IW_SUCCESS)
                return status;
        }
        return IW_SUCCESS;
    }

    // The face use of one side with its loop uses; the upward side runs the loops' edge-use
    // records in order, the other side their mates in reverse.
    long BuildFaceuse(unsigned long face, int side) {
        const IwBrepDataPlan::FacePlan& plan = m_plan.faces[face];
        // Both sides of a face lie next to each other: face 3, side 1 is slot 7.
        IwFaceuse*& faceuse = m_faceuses[face * 2 + side];
        long status =
            IwTopologyEditor::AddFaceuse(*m_shells[plan.sides[side].shell], *m_faces[face],
                                         side == 0 ? IW_OT_SAME : IW_OT_OPPOSITE, faceuse);
        const IwFaceData& data = m_data.faces[plan.record];
        if (status == IW_SUCCESS)
            status = IwTopologyEditor::ReserveChildren(*faceuse, data.numLoops);
        for (unsigned long l = data.firstLoop;
             status == IW_SUCCESS && l < data.firstLoop + data.numLoops; ++l) {
            IwLoopuse*& loopuse = m_loopuses[l * 2 + side];
            // The face's first loop record gets IW_OT_SAME and its later ones IW_OT_OPPOSITE, the
            // same on both sides of the face.
            status = IwTopologyEditor::AddLoopuse(
                *faceuse, *m_loops[l], l == data.firstLoop ? IW_OT_SAME : IW_OT_OPPOSITE, loopuse);
            if (status == IW_SUCCESS)
                status = IwTopologyEditor::ReserveChildren(*loopuse, m_data.loops[l].numEdgeuses);
            if (status == IW_SUCCESS)
                status = BuildEdgeuses(m_data.loops[l], side, *loopuse);
        }
        return status;
    }

    // Fills one loop use with its edge uses in running order and stores each under its use code,
    // where Link finds it.
    long BuildEdgeuses(const IwLoopData& loop, int side, IwLoopuse& loopuse) {
        for (unsigned long i = 0; i < loop.numEdgeuses; ++i) {
            // With firstEdgeuse 10 and numEdgeuses 3, side 0 visits records 10, 11, 12 and side 1
            // visits 12, 11, 10.
            const unsigned long record =
                loop.firstEdgeuse + (side == 0 ? i : loop.numEdgeuses - 1 - i);
            const IwEUData& data = m_data.edgeuses[record];
            const bool isEdge = data.kind == IW_EU_EDGE;
            // The other side runs the loop backwards, so the direction flips with it: a true sense
            // gives IW_OT_SAME on side 0 and IW_OT_OPPOSITE on side 1, a false sense the reverse.
            const bool along = data.sense == (side == 0);
            IwEdgeuse*& use = m_uses[IwBrepDataPlan::Plain(record) + side];
            // The record's kind decides which table element indexes; the use gets either an edge
            // or a vertex, and null for the other.
            if (long status =
                    IwTopologyEditor::AddEdgeuse(loopuse, isEdge ? m_edges[data.element] : nullptr,
                                                 isEdge ? nullptr : m_vertices[data.element],
                                                 along ? IW_OT_SAME : IW_OT_OPPOSITE, use);
                status != IW_SUCCESS)
                return status;
        }
        return IW_SUCCESS;
    }

    // Joins uses that already exist, so it returns no status. It dereferences both sides of each
    // planned face, which means sideOrder must have covered both.
    void Link() {
        for (std::size_t f = 0; f < m_faces.size(); ++f) {
            IwTopologyEditor::PairFaceuses(*m_faceuses[f * 2], *m_faceuses[f * 2 + 1]);
            const IwFaceData& data = m_data.faces[m_plan.faces[f].record];
            for (unsigned long l = data.firstLoop; l < data.firstLoop + data.numLoops; ++l)
                IwTopologyEditor::PairLoopuses(*m_loopuses[l * 2], *m_loopuses[l * 2 + 1]);
        }
        // Steps over the side 0 codes only; the mate is looked up from each. A null slot belongs
        // to a record no planned loop uses.
        for (UseCode code = 0; code < m_uses.size(); code += 2)
            if (m_uses[code] != nullptr)
                IwTopologyEditor::PairEdgeuses(*m_uses[code], *m_uses[IwBrepDataPlan::Mate(code)]);
        // The plan gives, for each use code, the code of its radial neighbour; codes without one
        // are unset and skipped.
        for (UseCode from = 0; from < m_plan.radial.size(); ++from)
            if (m_plan.radial[from] != IwBrepDataPlan::kUnset)
                IwTopologyEditor::SetRadial(*m_uses[from], *m_uses[m_plan.radial[from]]);
        // An edge's first use is the side 0 use of the edge-use record it names.
        for (unsigned long record : m_plan.edges)
            IwTopologyEditor::SetFirstEdgeuse(
                *m_edges[record], m_uses[IwBrepDataPlan::Plain(m_data.edges[record].firstEdgeuse)]);
    }

    // The status is passed through every Attach call, so after the first failure the remaining
    // calls do nothing and the failure is returned.
    long AttachAttributes() {
        long status = IW_SUCCESS;
        for (unsigned long record : m_plan.vertices)
            status = Attach(m_data.vertices[record], *m_vertices[record], status);
        for (unsigned long record : m_plan.edges)
            status = Attach(m_data.edges[record], *m_edges[record], status);
        for (std::size_t f = 0; f < m_faces.size(); ++f)
            status = Attach(m_data.faces[m_plan.faces[f].record], *m_faces[f], status);
        // A shell record is matched to a built shell through one face side that belongs to it,
        // since shells are numbered by the plan and not by the data's records.
        for (const IwBrepDataPlan::ShellRecordPlan& shell : m_plan.shellRecords) {
            const unsigned long made = m_plan.faces[shell.face].sides[shell.side].shell;
            status = Attach(m_data.shells[shell.record], *m_shells[made], status);
        }
        return status;
    }

    // Attaches the record's attributes to owner unless an earlier step failed.
    long Attach(const IwAttributeData& record, IwAObject& owner, long status) {
        for (unsigned long i = 0; status == IW_SUCCESS && record.attributeIndices != nullptr &&
                                  i < record.attributeIndices->GetSize();
             ++i) {
            IwAttribute* attribute = m_attributes[(*record.attributeIndices)[i]];
            status = owner.AddAttribute(attribute);
            // Noted only after a successful add, so that Run takes back exactly what was attached.
            if (status == IW_SUCCESS)
                m_attached.emplace_back(&owner, attribute);
        }
        return status;
    }

    // Moves curves and surfaces out of the data and empties each slot as it goes, so that the data
    // and the B-rep do not both hold them. This relies on each slot being named by one record
    // only, since a second one would find null.
    void AttachGeometry() {
        for (unsigned long record : m_plan.edges) {
            IwEdgeData& data = m_data.edges[record];
            IwTopologyEditor::SetCurve(*m_edges[record], m_data.curves[data.curve], data.interval);
            m_data.curves[data.curve] = nullptr;
        }
        for (std::size_t f = 0; f < m_faces.size(); ++f) {
            const IwFaceData& data = m_data.faces[m_plan.faces[f].record];
            IwTopologyEditor::SetSurface(*m_faces[f], m_data.surfaces[data.surface], data.uvDomain);
            m_data.surfaces[data.surface] = nullptr;
        }
        // Only side 0 uses are given a UV curve from the data; their mates on the other side are
        // passed over.
        for (UseCode code = 0; code < m_uses.size(); code += 2) {
            if (m_uses[code] == nullptr)
                continue;
            const unsigned long uvCurve = m_data.edgeuses[IwBrepDataPlan::RecordOf(code)].uvCurve;
            if (uvCurve == IW_NO_RECORD)
                continue;
            IwTopologyEditor::SetUVCurve(*m_uses[code], m_data.curves[uvCurve]);
            m_data.curves[uvCurve] = nullptr;
        }
    }

    // The attributes that no record named are deleted; the array no longer holds any.
    void ReleaseData() {
        // Attributes attached earlier have an owner by now and are kept; null entries are skipped.
        for (unsigned long i = 0; i < m_attributes.GetSize(); ++i)
            if (m_attributes[i] != nullptr && !m_attributes[i]->IsOwned())
                delete m_attributes[i];
        m_attributes.RemoveAll();
        // A zero or negative tolerance in the data leaves the target's own unchanged.
        if (m_data.tolerance > 0.0)
            m_target.SetTolerance(m_data.tolerance);
    }

    // Receives the staged result at Commit and is not built into directly.
    IwBrep& m_target;
    IwBrepData& m_data;
    IwTA<IwAttribute*>& m_attributes;
    const IwBrepDataPlan& m_plan;
    // By the plan's region number; entry 0 is the infinite region.
    std::vector<IwRegion*> m_regions;
    std::vector<IwShell*> m_shells;
    // By position in the plan, not by record.
    std::vector<IwFace*> m_faces;
    // By record; null for records the data does not use.
    std::vector<IwVertex*> m_vertices;
    std::vector<IwEdge*> m_edges;
    std::vector<IwLoop*> m_loops;
    // Per face side (face * 2 + side): its face use; per loop side (loop record * 2 + side):
    // its loop use.
    std::vector<IwFaceuse*> m_faceuses;
    std::vector<IwLoopuse*> m_loopuses;
    // By use code.
    std::vector<IwEdgeuse*> m_uses;
    // What has been attached so far, with its owner, for undoing a failed run.
    std::vector<std::pair<IwAObject*, IwAttribute*>> m_attached;
};

} // namespace

// Reads and checks the data through a plan first and builds only if that succeeds, so data the
// plan refuses never reaches the builder.
long IwBrep::MakeTopologyFromData(IwBrepData& data, IwTA<IwAttribute*>& attributes, long mergeType,
                                  long takeOver) {
    if (long status = nmtlib::InjectedStatus("IwBrep::MakeTopologyFromData"); status != IW_SUCCESS)
        return status;
    // The only mode accepted is mergeType 0 with takeOver 1; any other combination is refused
    // before the data is read.
    if (mergeType != 0 || takeOver != 1)
        return IW_ERR_GENERAL;
    IwBrepDataPlan plan(data, attributes);
    if (long status = plan.Read(); status != IW_SUCCESS)
        return status;
    return DataBuilder(*this, data, attributes, plan).Run();
}
