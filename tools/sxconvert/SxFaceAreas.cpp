#include "SxFaceAreas.h"

#include "SxConvertLog.h"
#include "SxConvertModel.h"
#include "SxFaceKey.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionShell.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"
#include "CvPointerVectorGuard.h"

#include "nlib/matrix.h"
#include "nlib/points.h"

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// How far the linear part of a placement may be from a rotation (each entry of its product with
// its transpose from the identity's) for the placement to be a rigid motion.
constexpr double kRigidShare = 1e-12;

// A measured face, and whether its measure counts (the face could be measured).
struct FaceMeasure {
    SxMeasuredFace face;
    bool measured = false;
};

// Puts the centre of measure through move: a face of some area has its centre moved with it; one
// of none has no centre to move.
template <typename Move> void MoveCentre(SxFaceArea& measure, Move move) {
    if (measure.area > 0.0)
        measure.centre = move(measure.centre);
}

// Whether transform moves without changing shape or size: empty, or a rotation (or reflection)
// and a translation.
bool IsRigidMotion(const rmatrix& transform) {
    if (M_isrman(&transform))
        return true;
    if (transform.maxRow != 3 || transform.maxCol != 3)
        return false;
    double** row = transform.row;
    if (row[3][0] != 0.0 || row[3][1] != 0.0 || row[3][2] != 0.0 || row[3][3] != 1.0)
        return false;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double dot =
                row[i][0] * row[j][0] + row[i][1] * row[j][1] + row[i][2] * row[j][2];
            if (!(std::fabs(dot - (i == j ? 1.0 : 0.0)) <= kRigidShare))
                return false;
        }
    }
    return true;
}

// Measures the faces of the file's objects into a result. A member of an assembly placed by a
// rigid motion is measured once where it stands, however often it is placed: each placement
// takes the same areas with the centres moved. So does a face that is the same as one measured
// before up to a rigid motion (a member written out as placed copies, a repeated feature): it
// takes that face's area, the centre moved from the one face's frame to the other's.
class SxAreaMeasurer : public CvNlibPlacedMemberVisitor {
public:
    explicit SxAreaMeasurer(SxAreaResult& result) : m_result(result) {}

    // Measures the faces of object, numbered object in the file.
    long Measure(const CvNlibObject& object, unsigned number) {
        m_number = number;
        if (object.GetMajorType() == CvNlibMajorAssemblyInstance)
            return VisitPlacedMembers(static_cast<const CvNlibAssemblyInstance&>(object), *this);
        std::vector<FaceMeasure> faces;
        const long status = MeasureFaces(object, faces);
        Add(faces, nullptr);
        return status;
    }

    long VisitMember(const CvNlibObject& member, const rmatrix& transform,
                     const CvNlibAttribute*) override {
        if (!IsRigidMotion(transform))
            return MeasurePlacedCopy(member, transform);
        auto [at, first] = m_members.try_emplace(&member);
        if (first)
            at->second.status = MeasureFaces(member, at->second.faces);
        Add(at->second.faces, &transform);
        return at->second.status;
    }

private:
    struct MemberFaces {
        long status = 1000;
        std::vector<FaceMeasure> faces;
    };

    // Measures the faces of object where it stands into faces.
    long MeasureFaces(const CvNlibObject& object, std::vector<FaceMeasure>& faces) {
        switch (object.GetMajorType()) {
        case CvNlibMajorTrimmedSurface:
            faces.push_back(MeasureFace(static_cast<const CvNlibTrimmedSurface&>(object), true));
            return 1000;
        case CvNlibMajorSurface:
            return MeasureFreeSurface(static_cast<const CvNlibSurface&>(object), faces);
        case CvNlibMajorBrep:
        case CvNlibMajorNMTBrep: {
            CvStdVector<CvNlibTrimmedSurface*> made;
            const CvPointerVectorGuard<CvNlibTrimmedSurface> guard(made);
            const long status =
                static_cast<const CvNlibAbstractSolid&>(object).MakeTrimmedSurfaces(made);
            if (status != 1000)
                return status;
            for (const CvNlibTrimmedSurface* face : made)
                faces.push_back(MeasureFace(*face, false));
            return 1000;
        }
        default:
            return 1000;
        }
    }

    // A surface on its own is one face bounded by its own edges, as a conversion writes it: it is
    // measured over its whole parameter range.
    long MeasureFreeSurface(const CvNlibSurface& surface, std::vector<FaceMeasure>& faces) {
        CvNlibSurface* copy = nullptr;
        const long status = surface.MakeCopy(copy);
        if (status != 1000)
            return status;
        CvNlibTrimmedSurface whole(copy, true);
        FaceMeasure measured;
        if (whole.NaturalOuterTrimLoop() == 1000)
            measured = MeasureFace(whole, true);
        else
            measured.face.failure = "the surface's edges cannot be made";
        faces.push_back(std::move(measured));
        return 1000;
    }

    // Measures face, or takes the measure of a face measured before that is the same up to a
    // rigid motion, with its centre moved.
    FaceMeasure MeasureFace(const CvNlibTrimmedSurface& face, bool ownFace) {
        FaceMeasure measured;
        SxFaceKey key;
        const bool keyed = SxMakeFaceKey(face, ownFace, key);
        if (keyed) {
            if (const auto at = m_congruent.find(key); at != m_congruent.end()) {
                measured = at->second;
                MoveCentre(measured.face.measure,
                           [&key](const point& p) { return key.frame.FromLocal(p); });
                return measured;
            }
        }
        measured.measured =
            SxMeasureFace(face, measured.face.measure, measured.face.failure, ownFace) == 1000;
        if (keyed) {
            FaceMeasure local = measured;
            MoveCentre(local.face.measure, [&key](const point& p) { return key.frame.ToLocal(p); });
            m_congruent.emplace(std::move(key), std::move(local));
        }
        return measured;
    }

    long MeasurePlacedCopy(const CvNlibObject& member, const rmatrix& transform) {
        CvNlibObject* made = nullptr;
        long status = member.MakeCopy(made);
        const std::unique_ptr<CvNlibObject> copy(made);
        if (status == 1000)
            status = copy->Transform(&transform);
        std::vector<FaceMeasure> faces;
        if (status == 1000)
            status = MeasureFaces(*copy, faces);
        Add(faces, nullptr);
        return status;
    }

    // Adds faces to the result, their centres moved by transform (where there is one).
    void Add(const std::vector<FaceMeasure>& faces, const rmatrix* transform) {
        for (const FaceMeasure& measured : faces) {
            SxMeasuredFace face = measured.face;
            face.object = m_number;
            if (transform) {
                MoveCentre(face.measure, [transform](const point& p) {
                    point placed{};
                    A_trapoi(&p, transform, &placed);
                    return placed;
                });
            }
            if (measured.measured)
                m_result.area += face.measure.area;
            else
                ++m_result.unmeasured;
            m_result.faces.push_back(std::move(face));
        }
    }

    SxAreaResult& m_result;
    unsigned m_number = 0;
    std::map<const CvNlibObject*, MemberFaces> m_members;
    // The faces measured so far by their keys, each centre in its key's frame.
    std::unordered_map<SxFaceKey, FaceMeasure, SxFaceKeyHash> m_congruent;
};

} // namespace

long SxMeasureAreas(const std::string& input, SxConvertLog& log,
                    CvProgressTrackerInterface* tracker, SxAreaResult& result) {
    result = SxAreaResult();
    const auto start = std::chrono::steady_clock::now();
    CvNlibStack workspace;
    SxConvertModel model;
    long status = SxReadInput(input, workspace(), model, log, tracker, result.read);
    SxAreaMeasurer measurer(result);
    for (unsigned i = 0; status == 1000 && i < model.GetObjects().size(); ++i)
        status = measurer.Measure(*model.GetObjects()[i], i + 1);
    result.read.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status;
}
