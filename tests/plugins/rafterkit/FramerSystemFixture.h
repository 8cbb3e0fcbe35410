// The framer system's tests on fixture drawings: settings helpers, the
// edge table check and the framing members a run leaves in the drawing.
#pragma once

#include "FramingMemberFields.h"
#include "RafterKitFixture.h"

#include "RafterKitSystem.h"

#include "simhost/DocumentJson.h"

#include <string>
#include <variant>
#include <vector>

// Gives the framer tests their shared steps: choosing member sizes in the settings, loading a
// fixture drawing, checking found edges against a table and reading back the framing members. A
// test runs a system on a loaded roof, then compares `MemberViews` with its expectations.
// `RecordingSystem` adds the start points noted by its creator, which line up with the members by
// creation order.
inline data::tagSizePair Size(double width, double depth) {
    return {25.4, width, 25.4, depth};
}

// The selection goes to index 0, not to the size just added, so on a list that already has entries
// the caller must set `selected` itself, as the purlin row test does with 1.
inline void SelectSize(data::tagSizeList& list, double width, double depth) {
    list.Append(Size(width, depth));
    list.selected = 0;
}

// One expected edge. Faces are given as indexes into the roof's face list, so a table can be
// written without pointers.
struct EdgeRow {
    Vector2D start, end;
    int shared, ridge, valley;
    int firstFace, secondFace; // -1: none
};

// Field numbers start at 1. A missing field or one that is not a double throws, so it cannot pass
// as zero.
inline double Real(const std::map<int, simhost::FieldValue>& fields, int n) {
    return std::get<double>(fields.at(n));
}

// The creator the system makes members with, noting where each beam and
// purlin starts (the drawing keeps a member's plan origin only until it is
// moved).
class RecordingCreator : public ObjectCreator::CDxNormalObjectCreator {
public:
    intptr_t CreatePurlin(const Vector2D& origin, double length, double rotation, double width,
                          double depth, double startAngle, double endAngle) override {
        origins.push_back(origin);
        return CDxNormalObjectCreator::CreatePurlin(origin, length, rotation, width, depth,
                                                    startAngle, endAngle);
    }
    intptr_t CreateBeam(const Vector2D& start, const Vector2D& end, double width, double depth,
                        double startAngle, double endAngle) override {
        origins.push_back(start);
        return CDxNormalObjectCreator::CreateBeam(start, end, width, depth, startAngle, endAngle);
    }

    // Beams and purlins share this list in call order and other kinds add nothing, so its indexes
    // match the member list only when no other kinds come between.
    std::vector<Vector2D> origins;
};

class RecordingSystem : public RafterKit::CRafterKitSystem {
public:
    RecordingSystem(const data::tagFramerData& settings, double tolerance)
        : CRafterKitSystem(settings, tolerance) {
        // The base constructor has already set a creator, which must be freed before the pointer
        // is replaced. `recorder` is the same object under its own type, so that tests can read
        // the origins; it is not a second owner.
        delete creator;
        creator = recorder = new RecordingCreator;
    }

    RecordingCreator* recorder;
};

// A framing member as the drawing holds it.
struct MemberView {
    std::string kind;
    double rotation = 0;
    double z = 0;
    std::map<int, simhost::FieldValue> fields;
};

class FramerSystemTest : public RafterKitTest {
protected:
    // A failed assertion here leaves only this helper; the calling test carries on.
    void LoadDrawing(const std::string& name) {
        std::string error;
        ASSERT_TRUE(simhost::LoadDrawingFile(
            host_, std::string(DRAWING_FIXTURES) + "/" + name + ".json", error))
            << error;
    }
    // A result of 0 means no object has the name; the run tests then fall back to the selection.
    intptr_t Named(const std::string& name) { return host_.Doc().FindByName(name); }

    // Compares by address. A null face gives -1, and so does a face that belongs to another roof.
    int FaceIndex(const RoofObjects::CRoof& roof, const RoofObjects::CRoofFace* face) const {
        for (size_t i = 0; i < roof.faces.size(); ++i) {
            if (roof.faces[i].get() == face)
                return static_cast<int>(i);
        }
        return -1;
    }

    void ExpectEdges(const RoofObjects::CRoof& roof, const std::vector<RoofObjects::CEdge>& edges,
                     const std::vector<EdgeRow>& rows) {
        // Must stop on a size mismatch, since the loop indexes both lists. Rows are matched by
        // position, and start and end are not interchangeable.
        ASSERT_EQ(edges.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectNear(edges[i].start, rows[i].start, 1e-6);
            ExpectNear(edges[i].end, rows[i].end, 1e-6);
            EXPECT_EQ(edges[i].isShared, rows[i].shared);
            EXPECT_EQ(edges[i].isRidge, rows[i].ridge);
            EXPECT_EQ(edges[i].isValley, rows[i].valley);
            EXPECT_EQ(FaceIndex(roof, edges[i].firstFace), rows[i].firstFace);
            EXPECT_EQ(FaceIndex(roof, edges[i].secondFace), rows[i].secondFace);
        }
    }

    // The framing members in the edit container, in creation order.
    std::vector<intptr_t> Members() {
        std::vector<intptr_t> out;
        for (const intptr_t object : host_.Doc().Find(host_.Doc().EditContainer())->members) {
            // The container also holds other objects, such as the roof, so members are picked by
            // plug-in name.
            if (host_.Doc().Find(object)->plugin.pluginName == "FramingMember")
                out.push_back(object);
        }
        return out;
    }

    std::vector<MemberView> MemberViews() {
        std::vector<MemberView> out;
        for (const intptr_t member : Members()) {
            const simhost::HostObject& object = *host_.Doc().Find(member);
            MemberView view;
            view.fields = MemberFields(host_, member);
            view.kind = std::get<std::string>(view.fields.at(3));
            view.rotation = object.plugin.rotation;
            // This matrix element is the height the tests compare: a beam 1000 above a bearing
            // height of 2400 is expected at 3400.
            view.z = object.matrix[11];
            out.push_back(view);
        }
        return out;
    }
};
