// The roof: read from a host roof with its outline and faces, or made of
// roof faces one by one.
#include "RoofModel.h"

#include "HostAddress.h"
#include "HostObjectTypes.h"
#include "HostRoutines.h"

namespace RoofObjects {
namespace {

// The boundary tolerance of the dormer test.
constexpr double kDormerTolerance = 1.0;

// The face keeps a raw pointer to its roof, so the roof must outlive it and stay at the same
// address. Load reads the roof's inset and outline through that pointer; both must be set by then.
std::unique_ptr<CRoofFace> LoadedFace(CRoof* roof, intptr_t handle) {
    auto face = std::make_unique<CRoofFace>(roof);
    face->SetDormer(false);
    face->Load(handle);
    return face;
}

bool StrictlyInside(const MathUtils::CPolygon3D& outline, const Vector2D& p) {
    // The boundary is excluded explicitly, so an eave end on the roof's edge, or within 1.0 of it,
    // does not count as inside.
    return outline.ContainsPlanPoint(p, kDormerTolerance) &&
           !outline.PointOnBoundary(p, kDormerTolerance);
}

} // namespace

CRoof::CRoof() = default;

// An object of another type leaves the roof without faces. The lowest pitch is taken afterwards
// because dormers, which LoadRoof has flagged by then, are left out of it.
CRoof::CRoof(intptr_t object) {
    const int16_t type = HostGetObjectType(gHostCallback, object);
    if (type == kRoofObject)
        LoadRoof(object);
    else if (type == kRoofFaceObject)
        faces.push_back(LoadedFace(this, object));
    bool first = true;
    for (const auto& face : faces) {
        if (face->isDormer)
            continue;
        TakePitch(*face, first);
        first = false;
    }
}

void CRoof::TakePitch(const CRoofFace& face, bool first) {
    const double pitch = face.PitchAngle();
    // The first face sets the value regardless of what minPitch held; after that only a lower
    // pitch replaces it, so 35 followed by 30 gives 30.
    if (first || pitch < minPitch)
        minPitch = pitch;
}

void CRoof::AddFace(intptr_t face) {
    if (HostGetObjectType(gHostCallback, face) != kRoofFaceObject)
        return;
    auto added = LoadedFace(this, face);
    // The roof takes these values from each added face in turn, so the last one added decides
    // them.
    thickness = added->thickness;
    doubleCutHeight = added->doubleCutHeight;
    // This runs before the face is stored, since an empty list is what marks the first one.
    TakePitch(*added, faces.empty());
    faces.push_back(std::move(added));
}

void CRoof::LoadRoof(intptr_t roof) {
    roofHandle = roof;
    uint8_t flag = 0;
    double roofInset = 0, roofThickness = 0, doubleCut = 0;
    int16_t cutCode = 0;
    if (HostGetRoofAttributes(gHostCallback, roof, HostAddress(flag), HostAddress(roofInset),
                              HostAddress(roofThickness), HostAddress(cutCode),
                              HostAddress(doubleCut))) {
        inset = roofInset;
        thickness = roofThickness;
        // Integer division drops the last digit of the code, so 32 gives style 3. Trimmer layout
        // chooses its offsets by this number.
        eaveCutStyle = cutCode / 10;
        doubleCutHeight = doubleCut;
    }

    // The handles are gathered first because their number decides whether an outline is read, and
    // that outline has to be complete before any face loads and searches it for its eave.
    std::vector<intptr_t> faceHandles;
    for (intptr_t member = HostGetFirstMember(gHostCallback, roof); member != 0;
         member = HostGetNextObject(gHostCallback, member)) {
        if (HostGetObjectType(gHostCallback, member) == kRoofFaceObject)
            faceHandles.push_back(member);
    }
    // A roof of one face has no outline to find its eave on.
    const int16_t edges = faceHandles.size() == 1 ? 0 : HostGetVertexCount(gHostCallback, roof);
    // The host counts roof edges from 1, and an edge that cannot be read is left out of the
    // outline.
    for (int16_t i = 1; i <= edges; ++i) {
        Vector2D point;
        double slope = 0, eaveHeight = 0, mode = 0;
        if (HostGetRoofEdge(gHostCallback, roof, i, HostAddress(point), HostAddress(slope),
                            HostAddress(eaveHeight), HostAddress(mode)))
            outline.AddPlanPoint(point);
    }
    for (const intptr_t handle : faceHandles) {
        auto face = LoadedFace(this, handle);
        // A main face has its eave on the roof's edge, so one with an eave end inside the outline
        // is a dormer. The flag is set after loading because the eave is known only then, and it
        // moves the bearing line back to the eave.
        if (StrictlyInside(outline, face->eaveStart) || StrictlyInside(outline, face->eaveEnd))
            face->SetDormer(true);
        faces.push_back(std::move(face));
    }
}

} // namespace RoofObjects
