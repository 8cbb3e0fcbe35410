/*
 * Turns the selected objects into boxes, works out one move per axis for each box and moves the
 * unlocked objects. The selection is visited twice, first to count reference objects and then to
 * store records and build the reference box in the state. Each computing step copies the records
 * out of the state's list, fills in moves and writes them back, and the last step reads them again
 * to move the objects. In 3D the working transform must be set before collecting, because the
 * boxes are measured in that frame and the moves are turned back from it.
 */
#include "AlignComputation.h"

#include "HandleArray.h"

#include "HostAddress.h"
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "Rect2D.h"
#include "TypedValue.h"

#include <algorithm>
#include <cstring>

namespace SpacingKit {
namespace {

// The object variable that marks objects the 3D function leaves out.
constexpr int32_t kLeftOutVariable = 651;
constexpr int32_t kUndoKind = 21;

// The box's minimum or maximum on the axis, writable through a writable box.
template <class Box> auto& Min(Box& box, int axis) {
    return axis == kX ? box.minX : axis == kY ? box.minY : box.minZ;
}

template <class Box> auto& Max(Box& box, int axis) {
    return axis == kX ? box.maxX : axis == kY ? box.maxY : box.maxZ;
}

// Width, height or depth; 0 for an empty box.
double Size(const Box3D& box, int axis) {
    return box.IsEmpty() ? 0.0 : Max(box, axis) - Min(box, axis);
}

double Centre(const Box3D& box, int axis) {
    return box.IsEmpty() ? 0.0 : (Min(box, axis) + Max(box, axis)) / 2;
}

// The value that a reference or distribute mode m measures on the axis: the
// centre for 1; for 2 the far edge (right, bottom, top in z), otherwise the
// near edge (left, top, bottom in z). The y axis counts from the top.
double SortValue(const Box3D& box, int axis, int32_t m) {
    if (m == 1)
        return Centre(box, axis);
    const bool far = m == 2;
    // On y the choice is reversed: mode 0 gives maxY and mode 2 gives minY, while on x and z mode
    // 0 gives the minimum and mode 2 the maximum. Mode 3 (equal gaps) sorts like mode 0.
    return (axis == kY ? !far : far) ? Max(box, axis) : Min(box, axis);
}

// The result is a distance to add to the box's position. With a reference of 0 to 10 and a box of
// 2 to 6 on x, mode 0 gives -2, mode 1 gives 5 - (2 + 2) = 1 and mode 2 gives 4.
double AlignMove(const Box3D& reference, const Box3D& box, int axis, int32_t m) {
    if (m == 1)
        return Centre(reference, axis) - (Size(box, axis) / 2 + Min(box, axis));
    return SortValue(reference, axis, m) - SortValue(box, axis, m);
}

// Writes the records over the list's elements in the vector's order, so the vector must not hold
// more records than the list. With a null list, Records returns an empty vector and the loop never
// touches the pointer.
void StoreRecords(const AlignState& state, const std::vector<AlignRecord>& records) {
    for (size_t i = 0; i < records.size(); ++i)
        std::memcpy(state.records->ElementAddress(static_cast<int16_t>(i)), &records[i],
                    sizeof(AlignRecord));
}

// Ascending sort values; in plan runs, equal values are ordered by their
// centres on the other axis along the selection's diagonal.
struct RecordOrder {
    int axis;
    int32_t m;
    bool tieBreak;
    bool rising;

    bool operator()(const AlignRecord& a, const AlignRecord& b) const {
        const double va = SortValue(a.box, axis, m);
        const double vb = SortValue(b.box, axis, m);
        // Without the tie break, equal values compare as equal, and the stable sort then keeps
        // their existing order.
        if (va != vb || !tieBreak)
            return va < vb;
        const int other = axis == kX ? kY : kX;
        const double ca = Centre(a.box, other);
        const double cb = Centre(b.box, other);
        return rising ? ca < cb : ca > cb;
    }
};

// Whether ties rise along the other axis: compares the extreme boxes at
// both ends of the other axis as the mode measures them.
bool Rising(const AlignState& state, int axis, int32_t m) {
    if (m == kEqualGaps)
        return true;
    // If the bottommost box also lies further left than the topmost, the selection rises to the
    // right, so boxes with equal x values are taken from bottom to top; otherwise from top to
    // bottom. On y, leftmost and rightmost play the same part.
    const Box3D& low = axis == kX ? state.bottommost : state.leftmost;
    const Box3D& high = axis == kX ? state.topmost : state.rightmost;
    return SortValue(low, axis, m) <= SortValue(high, axis, m);
}

// Only the first n records, those with extent, are sorted and spaced. A record carries its moves
// along when sorted, so an axis handled earlier keeps its results.
void Distribute(AlignState& state, std::vector<AlignRecord>& records, size_t n, int axis) {
    const int32_t m = state.distributeMode[axis];
    const bool tieBreak = state.tieBreak != 0 && axis != kZ;
    std::stable_sort(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(n),
                     RecordOrder{axis, m, tieBreak, Rising(state, axis, m)});
    // Both branches divide by n - 1, and a single box has nothing to be spaced against. The moves
    // and the span stay as they were.
    if (n < 2)
        return;
    const Box3D& first = records.front().box;
    if (m == kEqualGaps) {
        double total = 0;
        // Adds up the gaps between neighbours; overlapping neighbours count as negative, so the
        // total may fall below zero. For boxes 0 to 2, 3 to 4 and 9 to 10 it is 1 + 5 = 6, which
        // makes each gap 3.
        for (size_t i = 0; i + 1 < n; ++i)
            total += Min(records[i + 1].box, axis) - Max(records[i].box, axis);
        state.span[axis] = total;
        const double gap = total / static_cast<double>(n - 1);
        double position = 0;
        for (size_t i = 0; i < n; ++i) {
            // In that example the boxes start at 0, 5 and 9, giving moves of 0, 2 and 0: the first
            // and last box stay in place.
            records[i].move[axis] = Min(first, axis) + position - Min(records[i].box, axis);
            position += Size(records[i].box, axis) + gap;
        }
        return;
    }
    const double start = SortValue(first, axis, m);
    const double span = SortValue(records[n - 1].box, axis, m) - start;
    state.span[axis] = span;
    for (size_t i = 0; i < n; ++i) {
        // Spreads the measured edges or centres evenly between the first and the last. Values 0, 1
        // and 10 get the targets 0, 5 and 10, so only the middle object moves, by 4.
        const double target = start + static_cast<double>(i) * span / static_cast<double>(n - 1);
        records[i].move[axis] = target - SortValue(records[i].box, axis, m);
    }
}

Box3D PlanBox(intptr_t object, HostCallbackProc callback) {
    Rect2D bounds;
    Box3D box;
    // An object whose bounds the host can't give gets the empty default box, which keeps it out of
    // the moves.
    if (!HostGetObjectBounds(callback, object, HostAddress(bounds)))
        return box;
    box.maxX = bounds.right;
    box.maxY = bounds.top;
    box.maxZ = 0;
    box.minX = bounds.left;
    box.minY = bounds.bottom;
    box.minZ = 0;
    return box;
}

struct VertexBox {
    const Transform3D* working;
    Box3D box;
};

bool ExtendVertexBox(double x, double y, double z, intptr_t environment) {
    auto& vertices = *reinterpret_cast<VertexBox*>(environment);
    // Each vertex is brought into the working frame before it extends the box, so the box fits the
    // object along the working axes. Transforming a finished world box instead would give too
    // large a box for a turned frame.
    vertices.box.AddPoint(TransformPoint3D(Point3D(x, y, z), *vertices.working));
    return false;
}

Box3D SpaceBox(intptr_t object, HostCallbackProc callback, const Transform3D& working) {
    VertexBox vertices{&working, Box3D()};
    HostForEachVertex3D(callback, object, reinterpret_cast<intptr_t>(&ExtendVertexBox),
                        HostAddress(vertices));
    return vertices.box;
}

bool LeftOut(intptr_t object, HostCallbackProc callback) {
    TypedValue value;
    bool leftOut = false;
    // An object whose variable can't be read, or isn't a boolean, is not left out.
    return HostGetObjectVariable(callback, object, kLeftOutVariable, HostAddress(value)) &&
           value.GetBoolean(leftOut) && leftOut;
}

// Takes the box's extents on the axes of the run that pass the reference
// box's, and the box as the extreme on that side.
void Widen(AlignState& state, const Box3D& box) {
    Box3D& r = state.referenceBox;
    Box3D* const low[kAxes] = {&state.leftmost, &state.bottommost, &state.lowest};
    Box3D* const high[kAxes] = {&state.rightmost, &state.topmost, &state.highest};
    // kZ is 2, so it serves here as the number of plan axes, x and y.
    const int axes = state.planFlag != 0 ? kZ : kAxes;
    for (int axis = 0; axis < axes; ++axis) {
        // The comparison is strict: of several boxes that share an outermost edge, the one met
        // first stays the extreme.
        if (Min(box, axis) < Min(r, axis)) {
            Min(r, axis) = Min(box, axis);
            *low[axis] = box;
        }
        if (Max(box, axis) > Max(r, axis)) {
            Max(r, axis) = Max(box, axis);
            *high[axis] = box;
        }
    }
}

bool IsReferenceType(int16_t type) {
    return type == kLocusObject || type == kLocus3DObject;
}

void ApplyMoves(const AlignState& state) {
    for (const AlignRecord& record : Records(state)) {
        const intptr_t object = record.object;
        // Locked objects have records and count in the spacing, but they are never moved.
        if (HostIsObjectLocked(gHostCallback, object))
            continue;
        if (state.planFlag != 0) {
            HostMoveObject(gHostCallback, object, record.move[kX], record.move[kY]);
            continue;
        }
        // Back from the working frame: the move times the transpose of the
        // working rotation.
        const Transform3D& t = state.working;
        const Vector3D d(record.move[kX], record.move[kY], record.move[kZ]);
        auto dot = [&d](const Vector3D& row) { return d.x * row.x + d.y * row.y + d.z * row.z; };
        // A move is a direction, so the working offset plays no part. If the current transform's x
        // axis points along world y, row1 is (0, -1, 0) and row2 is (1, 0, 0), and a move of 5 on
        // x becomes 5 along world y.
        HostMoveObject3D(gHostCallback, object, dot(t.row1), dot(t.row2), dot(t.row3));
    }
}

} // namespace

void SetWorkingTransform(AlignState& state) {
    Transform3D& w = state.working;
    w.SetIdentity();
    if (state.frameChoice != 1)
        return;
    Transform3D current;
    HostGetCurrentMatrix(gHostCallback, HostAddress(current));
    // The rows become the current matrix's columns. This transpose is the inverse as long as the
    // matrix is a pure rotation.
    w.row1 = {current.row1.x, current.row2.x, current.row3.x};
    w.row2 = {current.row1.y, current.row2.y, current.row3.y};
    w.row3 = {current.row1.z, current.row2.z, current.row3.z};
    Vector3D back;
    // Needs the rows set above: the current origin is turned into the new axes and then negated,
    // so that it ends up at zero.
    TransformVector3D(current.offset, w, back);
    w.offset = -back;
}

void CountReferenceObjects(intptr_t object, HostCallbackProc callback, intptr_t environment) {
    auto& state = *reinterpret_cast<AlignState*>(environment);
    const int16_t type = HostGetObjectType(callback, object);
    if (type == kLocus3DObject || (type == kLocusObject && state.planFlag != 0))
        ++state.referenceObjectCount;
}

void CollectObject(intptr_t object, HostCallbackProc callback, intptr_t environment) {
    auto& state = *reinterpret_cast<AlignState*>(environment);
    if (state.records == nullptr)
        return;
    const bool plan = state.planFlag != 0;
    if (!plan && LeftOut(object, callback)) {
        state.skipped = 1;
        return;
    }
    const Box3D box = plan ? PlanBox(object, callback) : SpaceBox(object, callback, state.working);
    const bool locked = HostIsObjectLocked(callback, object);
    const bool referenceObject = IsReferenceType(HostGetObjectType(callback, object));
    // The first box with extent starts the reference box and all six extremes, which gives Widen
    // real values to compare against.
    if ((state.recordCount == 0 || state.referenceBox.IsEmpty()) && !box.IsEmpty()) {
        state.referenceBox = box;
        for (Box3D* extreme : {&state.topmost, &state.bottommost, &state.leftmost, &state.rightmost,
                               &state.highest, &state.lowest})
            *extreme = box;
    }
    AlignRecord record;
    // Host handles lie below 4 GiB: the record's 32 bits hold them.
    record.object = static_cast<uint32_t>(object);
    record.box = box;
    // Keeps the collection order, which the list itself loses once a distribution has sorted it.
    record.index = state.recordCount;
    if (!state.records->Add(record))
        return;
    ++state.recordCount;
    // Chooses the reference. A single reference object supplies its own box and nothing widens it.
    // Otherwise the first locked object replaces whatever was gathered, and from then on only
    // locked objects widen the box; with none locked, every object does. For locked 0 to 10,
    // unlocked 20 to 30 and locked 12 to 15, the reference runs from 0 to 15.
    if (state.anchored == 0) {
        if (state.referenceObjectCount == 1) {
            if (referenceObject)
                state.referenceBox = box;
            return;
        }
        if (locked) {
            state.referenceBox = box;
            state.anchored = 1;
            return;
        }
    } else if (!locked) {
        return;
    }
    Widen(state, box);
}

void CollectSelection(AlignState& state) {
    // The count must be complete before the second visit, which tests it for exactly 1 at each
    // object; the reference object may come last.
    HostForEachObject(gHostCallback, 0, reinterpret_cast<intptr_t>(&CountReferenceObjects),
                      HostAddress(state));
    HostForEachObject(gHostCallback, 0, reinterpret_cast<intptr_t>(&CollectObject),
                      HostAddress(state));
}

std::vector<AlignRecord> Records(const AlignState& state) {
    std::vector<AlignRecord> records;
    if (state.records == nullptr)
        return records;
    // A negative count is taken as zero, since the cast to size_t would turn it into a huge size.
    records.resize(static_cast<size_t>(std::max<int16_t>(state.records->Count(), 0)));
    for (size_t i = 0; i < records.size(); ++i)
        std::memcpy(&records[i], state.records->ElementAddress(static_cast<int16_t>(i)),
                    sizeof(AlignRecord));
    return records;
}

void ComputeAlignMoves(AlignState& state) {
    std::vector<AlignRecord> records = Records(state);
    for (AlignRecord& record : records) {
        // An object without extent has nothing to align.
        if (record.box.IsEmpty())
            continue;
        for (int axis = 0; axis < kAxes; ++axis) {
            // Each axis has one mode, so this pass and the distributing pass never write the same
            // move.
            if (state.mode[axis] == kAlign)
                record.move[axis] =
                    AlignMove(state.referenceBox, record.box, axis, state.alignReference[axis]);
        }
    }
    StoreRecords(state, records);
}

void ComputeDistributeMoves(AlignState& state) {
    std::vector<AlignRecord> records = Records(state);
    // Objects without extent keep their place and stay out of the spacing:
    // they go last, in their order.
    const auto extents = std::stable_partition(
        records.begin(), records.end(), [](const AlignRecord& r) { return !r.box.IsEmpty(); });
    const auto n = static_cast<size_t>(extents - records.begin());
    for (int axis = 0; axis < kAxes; ++axis) {
        if (state.mode[axis] == kDistribute)
            Distribute(state, records, n, axis);
    }
    // The list is now in the order of the last sort. Each record names its object, so applying the
    // moves doesn't depend on that order.
    StoreRecords(state, records);
}

void Apply(AlignState& state, const unsigned char* undoName) {
    // Without a reference box the moves keep their initial zeros, and the undo steps below still
    // run.
    if (!state.referenceBox.IsEmpty()) {
        ComputeAlignMoves(state);
        ComputeDistributeMoves(state);
    }
    HostPrepareObjectsForChange(gHostCallback, 0, 1);
    HostSetUndoCancelPoint(gHostCallback);
    HostBeginUndoEvent(gHostCallback, kUndoKind);
    HostSetUndoEventName(gHostCallback, reinterpret_cast<intptr_t>(undoName));
    // The change is recorded before the objects move, so that the undo event holds their earlier
    // state.
    HostRecordUndoChange(gHostCallback, 0);
    ApplyMoves(state);
    if (HostUndoEventHasChanges(gHostCallback))
        HostEndUndoEvent(gHostCallback);
    else
        HostCancelUndoEvent(gHostCallback);
}

} // namespace SpacingKit
