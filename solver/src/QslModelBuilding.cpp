/*
 * Creates, moves, merges and removes the model's objects for callers that know them by handle.
 * Each call turns handles into pointers and checks its input before doing the work; a creation
 * returns the new handle, or 0 when it fails. Segments, circles and arcs share one path that
 * deletes a rejected object and records the error, and their successes, like removals, go to the
 * capture writer. Before nodes are merged or an object is deleted, the kept solutions are
 * discarded.
 */
#include <new>

#include "qsl/QslArc.h"
#include "qsl/QslCircle.h"
#include "qsl/QslConstraint.h"
#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslSegment.h"

unsigned long QslModel::CreateNode(double x, double y, QslPositionCallback callback) {
    // The coordinates are tested first, so refused ones cost no allocation.
    if (!AcceptFinite({x, y}))
        return 0;
    auto* node = new (std::nothrow) QslNode;
    if (node == nullptr)
        return 0;
    return node->Create(this, x, y, callback, true);
}

namespace {

// Records error 6 and deletes a primitive that could not be created.
unsigned long Refuse(QslModel* model, QslPrimitive* primitive) {
    // Deleting null does nothing, so callers that never got as far as an object pass null just to
    // record the error.
    delete primitive;
    model->SetError(QSL_PRIMITIVE_NOT_CREATED);
    return 0;
}

// Keeps a primitive that was created; deletes and refuses one that was not.
unsigned long Settle(QslModel* model, QslPrimitive* primitive, unsigned long handle) {
    return handle != 0 ? handle : Refuse(model, primitive);
}

} // namespace

unsigned long QslModel::CreateSegment(unsigned long start, unsigned long end) {
    QslNode* a = Lookup<QslNode>(start);
    QslNode* b = Lookup<QslNode>(end);
    // A null lookup and a failed allocation both leave the pointer null and so share one refusal.
    auto* segment = a == nullptr || b == nullptr ? nullptr : new (std::nothrow) QslSegment;
    if (segment == nullptr)
        return Refuse(this, nullptr);
    const unsigned long handle = Settle(this, segment, segment->Create(this, a, b, nullptr));
    // Written only on success, as the line names the new handle.
    if (handle != 0)
        Capture([&](QslCaptureVCR& writer) { return writer.getSegmentLine(handle, start, end); });
    return handle;
}

unsigned long QslModel::CreateCircle(unsigned long center, unsigned long node) {
    QslNode* c = Lookup<QslNode>(center);
    QslNode* n = Lookup<QslNode>(node);
    auto* circle = c == nullptr || n == nullptr || c == n ? nullptr : new (std::nothrow) QslCircle;
    if (circle == nullptr)
        return Refuse(this, nullptr);
    const unsigned long handle = Settle(this, circle, circle->Create(this, c, n));
    if (handle != 0)
        Capture([&](QslCaptureVCR& writer) { return writer.getCircleLine(handle, center, node); });
    return handle;
}

unsigned long QslModel::CreateArc(unsigned long center, unsigned long start, unsigned long end) {
    QslNode* c = Lookup<QslNode>(center);
    QslNode* s = Lookup<QslNode>(start);
    QslNode* e = Lookup<QslNode>(end);
    // All three pairs are compared: an arc whose end node is also its start is refused, as is one
    // whose center is either of them.
    const bool distinct =
        c != nullptr && s != nullptr && e != nullptr && c != s && c != e && s != e;
    auto* arc = distinct ? new (std::nothrow) QslArc : nullptr;
    if (arc == nullptr)
        return Refuse(this, nullptr);
    const unsigned long handle = Settle(this, arc, arc->Create(this, c, s, e, nullptr));
    if (handle != 0) {
        Capture(
            [&](QslCaptureVCR& writer) { return writer.getArcLine(handle, center, start, end); });
    }
    return handle;
}

bool QslModel::SetNodePosition(unsigned long handle, double x, double y) {
    QslNode* node = Require<QslNode>(handle);
    if (node == nullptr || !AcceptFinite({x, y}))
        return false;
    node->SetPosition(x, y, true);
    return true;
}

bool QslModel::MergeNodes(unsigned long first, unsigned long second) {
    QslNode* keep = Lookup<QslNode>(first);
    QslNode* other = Lookup<QslNode>(second);
    // The merge rebuilds the nodes' degrees of freedom, which the kept solutions name.
    if (keep != nullptr && other != nullptr)
        DiscardSolutionsAndWeighting();
    if (keep != nullptr && keep->Merge(other)) {
        // Primitives and dimensions of the merged node now end at the kept one.
        mPrimitiveIndex.Refresh();
        mDimensionIndex.Refresh();
        return true;
    }
    // A first handle that names no node also ends here. When both nodes were found, the solutions
    // are already discarded, even though the merge failed.
    SetError(QSL_PRIMITIVE_NOT_CREATED);
    return false;
}

// The kind is checked before anything is released, so that an object the model cannot remove
// keeps its handle.
bool QslModel::RemoveObject(unsigned long handle) {
    QslObject* object = mNamesManager.GetObjectAddress(handle);
    // A cast of null gives null, so a null address fails all four tests and is refused like an
    // object of another kind.
    const bool removable = dynamic_cast<QslPrimitive*>(object) != nullptr ||
                           dynamic_cast<QslConstraint*>(object) != nullptr ||
                           dynamic_cast<QslDimension*>(object) != nullptr ||
                           dynamic_cast<QslNode*>(object) != nullptr;
    if (!removable) {
        SetError(QSL_NOT_REMOVABLE);
        return false;
    }
    mNamesManager.RemoveObject(handle);
    // Done while the object still exists, since kept solutions may refer to it.
    DiscardSolutionsAndWeighting();
    delete object;
    Capture([&](QslCaptureVCR& writer) { return writer.getDeleteLine(handle); });
    return true;
}
