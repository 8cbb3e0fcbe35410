/*
 * Turns the reshape tool's events into changes of height or taper angle. The start event allocates
 * the state block and places the handles; a drag start records the starting values and creates one
 * edit field; moves compute and draw a preview; the drag's end writes the parameters, regenerates
 * the object and sets the handles up again on the new box. The state between events sits in the
 * block addressed by the user data slot, and the active handle in it selects the branch in each
 * step of a drag.
 */
#include "TaperReshape.h"

#include "TaperBox.h"
#include "TaperParameters.h"

#include "HostAddress.h"
#include "HostRoutines.h"
#include "ParameterRecord.h"

#include <cmath>
#include <cstring>
#include <new>
#include <numbers>

namespace {

constexpr int32_t kStart = 10;
constexpr int32_t kEnd = 11;
constexpr int32_t kDragStart = 12;
constexpr int32_t kDragMove = 13;
constexpr int32_t kDragEnd = 14;
constexpr int32_t kFieldMessage = 18;
constexpr int32_t kDeactivateFields = 19;
constexpr int32_t kActivateField = 20;

constexpr int32_t kHandleKind = 1;
constexpr int32_t kCentreAppearance = 401;
constexpr int32_t kEdgeAppearance = 400;
constexpr int32_t kFieldKind = 1;
constexpr int32_t kDragStatePreferences[] = {402, 403};
constexpr int16_t kSolidModelType = 114;
constexpr double kTolerance = 1e-12;
constexpr double kDegree = std::numbers::pi / 180;

// Null both when there is no slot and when the slot holds 0, as it does after EndTool, so later
// events are ignored.
TaperToolData* ToolData(UserDataSlot userData) {
    return userData == nullptr ? nullptr : reinterpret_cast<TaperToolData*>(*userData);
}

int32_t AddHandle(const Point3D& point, int32_t appearance) {
    // A length-prefixed string: the byte 9 counts the characters of the text. The literal is split
    // because E is a hexadecimal digit and would otherwise be read as part of the escape.
    static const unsigned char kTip[] = "\x09"
                                        "Empty tip";
    return static_cast<int32_t>(HostAddToolHandle(gHostCallback, kHandleKind, HostAddress(point),
                                                  appearance, reinterpret_cast<intptr_t>(kTip)));
}

void FreeTyped(double*& value) {
    if (value != nullptr)
        HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(value));
    value = nullptr;
}

// The angle in degrees that a cursor at the given point gives an edge handle
// at P of the box whose matching centre is C: the edge's inset grows by how
// much nearer to C the cursor lies than P, over the stored height. With a
// stored height of 0 the stored angle stays.
double DragAngleFromCursor(double angle, double height, const Point3D& p, const Point3D& c,
                           const Point3D& cursor) {
    // A cursor still on the handle keeps the angle exactly, and a height of 0 would divide by zero
    // below.
    if ((cursor - p).Length() <= kTolerance || height == 0)
        return angle;
    const Vector3D u = (p - c).Normalized();
    // Only the distance along the line from C to P counts; sideways movement is ignored. With
    // angle 0, height 10, P at 5 from C and the cursor at 3, d is 2 and the result is atan(2 /
    // 10), about 11.3 degrees. A cursor farther out than P makes d negative and widens that end.
    const double d = std::abs(DotProduct3D(p - c, u)) - std::abs(DotProduct3D(cursor - c, u));
    return std::atan((std::tan(angle * kDegree) * height + d) / height) / kDegree;
}

// The axis runs towards the dragged handle: from the box's centre at the same level for an edge
// handle, from the opposite centre for a centre handle. It depends on activeHandle, so that must
// be set first.
void SetTaperDragAxis(const TaperToolData& data) {
    if (data.activeHandle == 0)
        return;
    Point3D point;
    Vector3D direction;
    if (data.IsActive(data.topEdgeHandle)) {
        point = data.topCentre;
        direction = (data.topEdge - data.topCentre).Normalized();
    } else if (data.IsActive(data.baseEdgeHandle)) {
        point = data.baseCentre;
        direction = (data.baseEdge - data.baseCentre).Normalized();
    } else if (data.IsActive(data.baseCentreHandle)) {
        point = data.topCentre;
        direction = -(data.topCentre - data.baseCentre).Normalized();
    } else if (data.IsActive(data.topCentreHandle)) {
        point = data.baseCentre;
        direction = (data.topCentre - data.baseCentre).Normalized();
    }
    // The host gets six doubles in a row, the point and then the direction.
    const double axis[6] = {point.x, point.y, point.z, direction.x, direction.y, direction.z};
    HostSetToolDragAxis(gHostCallback, reinterpret_cast<intptr_t>(axis));
}

void BeginTaperDrag(intptr_t object, TaperToolData& data) {
    uint8_t flag = 0;
    Point3D point;
    const auto handle = static_cast<int32_t>(
        HostGetActiveToolHandle(gHostCallback, HostAddress(flag), HostAddress(point)));
    double angle = 0, height = 0;
    ReadTaperParameters(object, angle, height);
    // The starting values are stored even when no handle is active; the rest of the state changes
    // only for a real handle.
    data.startHeight = height;
    data.startAngle = angle;
    if (handle == 0)
        return;
    data.activeHandle = handle;
    const bool centre = handle == data.topCentreHandle || handle == data.baseCentreHandle;
    // One field is created for each drag, and which id is nonzero later tells the field messages
    // whether they deal with a length or an angle. If the host creates none, both ids stay 0 and
    // the drag follows the cursor alone.
    int32_t& field = centre ? data.lengthField : data.angleField;
    int32_t id = 0;
    if (HostCreateToolField(gHostCallback, kFieldKind, HostAddress(id))) {
        field = id;
        HostActivateToolField(gHostCallback, id);
    }
    SetTaperDragAxis(data);
    data.dragStart = point;
}

void PreviewTaperDrag(intptr_t object, TaperToolData& data) {
    Point3D cursor;
    if (!HostGetCursorPoint3D(gHostCallback, HostAddress(cursor)))
        return;
    // Each move starts again from the values at the drag's start, so a quantity that the active
    // handle does not change keeps its starting value and moves do not add up.
    data.currentHeight = data.startHeight;
    data.currentAngle = data.startAngle;
    double angle = 0, height = 0;
    ReadTaperParameters(object, angle, height);
    const double along = DotProduct3D(cursor - data.dragStart, data.direction);
    if (data.IsActive(data.topCentreHandle)) {
        data.currentHeight = data.typedLength != nullptr ? *data.typedLength : height + along;
    } else if (data.IsActive(data.baseCentreHandle)) {
        // For the base centre handle currentHeight holds how far the base shifts, not the new
        // height. With a start height of 10, typing 7 gives a shift of 3, the same as dragging the
        // cursor 3 along the direction.
        data.currentHeight =
            data.typedLength != nullptr ? data.startHeight - *data.typedLength : along;
    } else if (data.IsActive(data.topEdgeHandle)) {
        data.currentAngle =
            data.typedAngle != nullptr
                ? *data.typedAngle
                : DragAngleFromCursor(angle, height, data.topEdge, data.topCentre, cursor);
    } else if (data.IsActive(data.baseEdgeHandle)) {
        data.currentAngle =
            data.typedAngle != nullptr
                ? *data.typedAngle
                : DragAngleFromCursor(angle, height, data.baseEdge, data.baseCentre, cursor);
    }
    std::array<Point3D, 4> handles;
    TaperCorners base, top;
    if (!ComputeTaperBox(object, handles, base, top, data))
        return;
    // The shorter side of the base limits the height, as the taper takes height times slope from
    // both ends of it. With a side of 10 and 45 degrees the top closes at 10 / (2 * 1) = 5.
    // Without a slope the limit is 20 times the current height, which that height cannot exceed.
    const double m = std::min((base[0] - base[1]).Length(), (base[1] - base[2]).Length());
    const double slope = std::tan(data.startAngle * kDegree);
    const double limit = std::abs(slope) > kTolerance ? m / (2 * slope) : 20 * data.currentHeight;
    // No box is drawn for a cursor height beyond the closing point. The product of angle and
    // height is positive only when the top narrows, so a widening top has no such limit, and a
    // typed length is always drawn.
    if (data.IsActive(data.topCentreHandle) && data.currentAngle * data.currentHeight > 0 &&
        std::abs(data.currentHeight) > std::abs(limit) && data.typedLength == nullptr)
        return;
    // The cursor has crossed the top's centre to the far side. DragAngleFromCursor takes absolute
    // distances and would treat that as a point on the near side, so nothing is drawn unless an
    // angle was typed.
    if (data.IsActive(data.topEdgeHandle) &&
        DotProduct3D(cursor - data.topCentre, data.topEdge - data.topCentre) < 0 &&
        data.typedAngle == nullptr)
        return;
    DrawTaperBox(top, base, data);
    DrawTaperGuides(top, base, data);
}

// Writes the values and lets the host regenerate; a regeneration that leaves
// no solid model attached failed, and the old values come back.
void WriteAndRegenerate(intptr_t object, double angle, double height, double oldAngle,
                        double oldHeight) {
    intptr_t record = 0, format = 0;
    if (!FindParameterRecord(gHostCallback, object, record, format))
        return;
    WriteTaperParameters(record, format, angle, height);
    // Every attached solid model goes before the reset, because one left over would make the check
    // below take a failed regeneration for a successful one.
    while (const intptr_t model = HostFindAuxObjectOfType(gHostCallback, object, kSolidModelType))
        HostDetachAuxObject(gHostCallback, model, object);
    HostResetObject(gHostCallback, object);
    if (HostFindAuxObjectOfType(gHostCallback, object, kSolidModelType) != 0)
        return;
    // The object is reset a second time so that its solids match the restored values.
    WriteTaperParameters(record, format, oldAngle, oldHeight);
    HostResetObject(gHostCallback, object);
}

void MoveObject(intptr_t object, const Vector3D& by) {
    HostMoveObject3D(gHostCallback, object, by.x, by.y, by.z);
}

void ApplyTaperDrag(intptr_t object, TaperToolData& data) {
    Point3D click;
    if (!HostGetClickPoint3D(gHostCallback, 1, HostAddress(click)))
        return;
    double angle = 0, height = 0;
    ReadTaperParameters(object, angle, height);
    const double oldAngle = angle, oldHeight = height;
    // Taken now, together with the distance along the direction, since RemoveTaperHandles at the
    // end zeroes dragStart, direction and activeHandle.
    Vector3D s = click - data.dragStart;
    const double along = DotProduct3D(s, data.direction);
    const bool baseEdge = data.IsActive(data.baseEdgeHandle);
    const bool baseCentre = data.IsActive(data.baseCentreHandle);
    if (data.IsActive(data.topCentreHandle))
        height = data.typedLength != nullptr ? *data.typedLength : height + along;
    else if (baseCentre)
        height = data.typedLength != nullptr ? *data.typedLength : height - along;
    else if (data.IsActive(data.topEdgeHandle))
        angle = data.typedAngle != nullptr
                    ? *data.typedAngle
                    : DragAngleFromCursor(oldAngle, oldHeight, data.topEdge, data.topCentre, click);
    else if (baseEdge)
        angle = data.typedAngle != nullptr ? -*data.typedAngle
                                           : DragAngleFromCursor(oldAngle, oldHeight, data.baseEdge,
                                                                 data.baseCentre, click);
    // A flat object is refused before anything is written, and the handles stay where they are.
    if (std::abs(height) <= kTolerance)
        return;
    // The taper acts on the end away from the profile, so narrowing the base means turning the
    // object over. Both signs change together, which keeps the inset: 11.3 degrees with height 10
    // and -11.3 with -10 both give about 2.
    if (baseEdge)
        WriteAndRegenerate(object, -angle, -height, oldAngle, oldHeight);
    else
        WriteAndRegenerate(object, angle, height, oldAngle, oldHeight);
    // The middle of two opposite corners is the rectangle's centre. The corners are those stored
    // at set-up, so this points from the old base to the old top even though the object has just
    // been regenerated.
    const Vector3D up = (Mid(data.topCorners[0], data.topCorners[2]) -
                         Mid(data.baseCorners[0], data.baseCorners[2]))
                            .Normalized();
    if (baseCentre) {
        // For a typed length the click says nothing about the shift, so the one that the preview
        // kept in currentHeight is used: from 10 to a typed 7 the object moves up by 3 and its top
        // stays in place.
        if (data.typedLength != nullptr)
            s = Scaled(up, data.currentHeight);
        MoveObject(object, s);
    } else if (baseEdge) {
        // Moves the profile to where the top was; with its height reversed, the solid then fills
        // the old space downwards. The absolute value is enough because the vector already points
        // from base to top.
        MoveObject(object, Scaled(up, std::abs(data.startHeight)));
    }
    // The handles still stand on the old box, so they are removed and set up again from the
    // parameters now in the record.
    DeleteTaperFields(data);
    RemoveTaperHandles(data);
    SetupTaperHandles(object, data);
}

void StartTool(UserDataSlot userData) {
    void* block = reinterpret_cast<void*>(HostAllocateBlock(gHostCallback, sizeof(TaperToolData)));
    const intptr_t object = HostGetFirstSelectedObject(gHostCallback);
    if (block == nullptr || object == 0 || userData == nullptr) {
        HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(block));
        return;
    }
    // The host's block is raw memory, so the object is constructed in place; EndTool returns the
    // block to the host instead of using delete.
    auto* data = new (block) TaperToolData{};
    data->Clear();
    *userData = reinterpret_cast<intptr_t>(data);
    SetupTaperHandles(object, *data);
}

void EndTool(UserDataSlot userData) {
    TaperToolData* data = ToolData(userData);
    if (data == nullptr)
        return;
    // Fields, typed values, handles and the converted curve are reachable only through the block,
    // so they are released before it is freed.
    DeleteTaperFields(*data);
    RemoveTaperHandles(*data);
    HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(data));
    *userData = 0;
}

void ActivateField(const TaperToolData& data) {
    const int32_t field = data.lengthField != 0 ? data.lengthField : data.angleField;
    if (field != 0)
        HostActivateToolField(gHostCallback, field);
    SetTaperDragAxis(data);
}

} // namespace

void SetupTaperHandles(intptr_t object, TaperToolData& data) {
    ReadTaperParameters(object, data.currentAngle, data.currentHeight);
    std::array<Point3D, 4> handles;
    TaperCorners base, top;
    if (!ComputeTaperBox(object, handles, base, top, data))
        return;
    // With a taper the base ids stay 0. IsActive rejects 0, so the base branches of a drag then
    // never run.
    if (data.currentAngle == 0) {
        data.baseCentreHandle = AddHandle(handles[kBaseCentrePoint], kCentreAppearance);
        data.baseEdgeHandle = AddHandle(handles[kBaseEdgePoint], kEdgeAppearance);
    }
    // Stored even when no base handle is added, because the drag axis of the top centre handle
    // starts at the base centre.
    data.baseCentre = handles[kBaseCentrePoint];
    data.baseEdge = handles[kBaseEdgePoint];
    data.topCentreHandle = AddHandle(handles[kTopCentrePoint], kCentreAppearance);
    data.topCentre = handles[kTopCentrePoint];
    // A top that has closed to a point leaves no direction from its centre to its edge, which the
    // drag axis and the angle both need, so it gets no edge handle.
    if ((handles[kTopEdgePoint] - handles[kTopCentrePoint]).Length() > kTolerance)
        data.topEdgeHandle = AddHandle(handles[kTopEdgePoint], kEdgeAppearance);
    data.topEdge = handles[kTopEdgePoint];
    data.topCorners = top;
    data.baseCorners = base;
}

void RemoveTaperHandles(TaperToolData& data) {
    for (int32_t* handle : {&data.baseCentreHandle, &data.baseEdgeHandle, &data.topCentreHandle,
                            &data.topEdgeHandle}) {
        if (*handle != 0)
            HostRemoveToolHandle(gHostCallback, *handle);
        *handle = 0;
    }
    // The curve must be deleted before Reset zeroes its id. Reset clears the active handle and the
    // direction too, so a caller that still needs them reads them first.
    if (data.convertedCurve != 0)
        HostDeleteObject(gHostCallback, data.convertedCurve, 0);
    data.Reset();
}

void DeleteTaperFields(TaperToolData& data) {
    const std::pair<int32_t*, double**> fields[] = {{&data.lengthField, &data.typedLength},
                                                    {&data.angleField, &data.typedAngle}};
    for (const auto& [field, typed] : fields) {
        // Skipping a missing field loses no typed value, since TakeText stores one only while its
        // field exists. This also makes a second call harmless.
        if (*field == 0)
            continue;
        HostDeleteToolField(gHostCallback, *field);
        *field = 0;
        FreeTyped(*typed);
    }
}

int32_t HandleTaperToolEvent(int32_t event, intptr_t message, UserDataSlot userData) {
    // Handled ahead of the null test below, as no block exists until StartTool has run.
    if (event == kStart) {
        StartTool(userData);
        return 0;
    }
    TaperToolData* data = ToolData(userData);
    if (data == nullptr)
        return 0;
    const intptr_t object = HostGetFirstSelectedObject(gHostCallback);
    switch (event) {
    case kEnd:
        EndTool(userData);
        break;
    case kDragStart:
        if (object == 0)
            break;
        for (const int32_t preference : kDragStatePreferences) {
            const int32_t zero = 0;
            HostSetPreference(gHostCallback, preference, HostAddress(zero));
        }
        BeginTaperDrag(object, *data);
        break;
    case kDragMove:
        if (object != 0)
            PreviewTaperDrag(object, *data);
        break;
    case kDragEnd:
        if (object == 0)
            break;
        ApplyTaperDrag(object, *data);
        // ApplyTaperDrag returns early without a click point or for a flat height, and the drag's
        // field must go in those cases too; after a full run this finds nothing left.
        DeleteTaperFields(*data);
        break;
    case kFieldMessage:
        HandleTaperFieldMessage(message, *data);
        break;
    case kDeactivateFields:
        // Activating field 0 leaves the drag's own field and its typed value in place, so event 20
        // can activate it again.
        if (data->lengthField != 0 || data->angleField != 0)
            HostActivateToolField(gHostCallback, 0);
        break;
    case kActivateField:
        ActivateField(*data);
        break;
    default:
        break;
    }
    return 0;
}
