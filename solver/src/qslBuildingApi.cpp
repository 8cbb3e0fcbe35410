/*
 * Offers the calls that build and edit a model's geometry as plain functions on numeric handles.
 * Each call first writes its arguments to the flight record, then looks up the model and passes
 * the work on to it. Because the record comes first, a call with an unknown handle is recorded
 * too. Such a call changes no model and returns 0 or false.
 */
#include <cstdint>

#include "QslFlightRecord.h"
#include "QslModelRegistry.h"
#include "qsl/QslModel.h"
#include "qsl/qsl.h"

namespace {

QslModel* Lookup(unsigned long handle) {
    return QslModelRegistry::instance().Lookup(handle);
}

// The flight record keeps the callback's address as a handle-sized field.
unsigned long CallbackField(QslPositionCallback callback) {
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(callback));
}

} // namespace

unsigned long qslAddNode(unsigned long handle, double x, double y,
                         void (*callback)(unsigned long, double, double)) {
    // Each function here passes its own number as the first argument, followed by its arguments in
    // the caller's order.
    QslFlightRecord::Write(3, handle, x, y, CallbackField(callback));
    const QslModelCall model(Lookup(handle));
    return model != nullptr ? model->CreateNode(x, y, callback) : 0;
}

unsigned long qslAddSegment(unsigned long handle, unsigned long start, unsigned long end) {
    QslFlightRecord::Write(4, handle, start, end);
    const QslModelCall model(Lookup(handle));
    return model != nullptr ? model->CreateSegment(start, end) : 0;
}

unsigned long qslAddCircle(unsigned long handle, unsigned long center, unsigned long node) {
    QslFlightRecord::Write(5, handle, center, node);
    const QslModelCall model(Lookup(handle));
    return model != nullptr ? model->CreateCircle(center, node) : 0;
}

unsigned long qslAddArc(unsigned long handle, unsigned long center, unsigned long start,
                        unsigned long end) {
    QslFlightRecord::Write(6, handle, center, start, end);
    const QslModelCall model(Lookup(handle));
    return model != nullptr ? model->CreateArc(center, start, end) : 0;
}

bool qslMergeNodes(unsigned long handle, unsigned long first, unsigned long second) {
    QslFlightRecord::Write(28, handle, first, second);
    const QslModelCall model(Lookup(handle));
    // The null test must stay on the left, as it keeps the model from being used when the lookup
    // fails.
    return model != nullptr && model->MergeNodes(first, second);
}

bool qslSetNodePosition(unsigned long handle, unsigned long node, double x, double y) {
    QslFlightRecord::Write(11, handle, node, x, y);
    const QslModelCall model(Lookup(handle));
    return model != nullptr && model->SetNodePosition(node, x, y);
}

bool qslRemoveObject(unsigned long handle, unsigned long object) {
    QslFlightRecord::Write(20, handle, object);
    const QslModelCall model(Lookup(handle));
    return model != nullptr && model->RemoveObject(object);
}
