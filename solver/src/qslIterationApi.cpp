/*
 * Lets a caller walk through a model's nodes, primitives, constraints and dimensions one call at a
 * time. The position is kept by the model, not by the caller: qslRewind resets it, and each
 * further call returns the next handle. Of these calls only the rewind goes into the flight
 * record.
 */
#include "QslFlightRecord.h"
#include "QslModelRegistry.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/qsl.h"

namespace {

QslModelRegistry& Models() {
    return QslModelRegistry::instance();
}

} // namespace

void qslRewind(unsigned long handle) {
    QslFlightRecord::Write(21, handle);
    if (const QslModelCall model{Models().Find(handle)})
        model->Rewind();
}

unsigned long qslGetNextNode(unsigned long handle, double& x, double& y) {
    const QslModelCall model(Models().Lookup(handle));
    QslNode* node = model != nullptr ? model->GetNextNode() : nullptr;
    // The end of the nodes and an unknown model look the same to the caller: both return 0, set
    // the same error and leave x and y untouched.
    if (node == nullptr) {
        Models().SetLastError(QSL_UNKNOWN_MODEL);
        return 0;
    }
    x = node->x();
    y = node->y();
    return model->GetHandle(node);
}

unsigned long qslGetNextPrimitive(unsigned long handle, QSLEntityType& type, unsigned long* nodes) {
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr ? model->GetNextPrimitive(type, nodes) : 0;
}

unsigned long qslGetNextConstraint(unsigned long handle, QSLEntityType& type, unsigned long& e1,
                                   unsigned long& e2, unsigned long& e3) {
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr ? model->GetNextConstraint(type, e1, e2, e3) : 0;
}

unsigned long qslGetNextDimension(unsigned long handle, QSLEntityType& type, unsigned long& start,
                                  unsigned long& end) {
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr ? model->GetNextDimension(type, start, end) : 0;
}
