/*
 * Creates and deletes models and gives access to their overall state: errors, resolving, counts,
 * names and drag settings. A model lives from qslCreateModel to qslDeleteModel, and its handle
 * must be passed to every call in between. Calls with an unknown handle return a neutral value or
 * do nothing. Only some of the calls are written to the flight record; creation, deletion and the
 * drag switches are not.
 */
#include <new>

#include "QslFlightRecord.h"
#include "QslModelRegistry.h"
#include "qsl/QslDimaint.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/qsl.h"

namespace {

QslModelRegistry& Models() {
    return QslModelRegistry::instance();
}

} // namespace

// No exception leaves the interface: a model that cannot be made or registered is refused.
unsigned long qslCreateModel() {
    // Declared outside the try so that the handler can reach it. If the constructor runs out of
    // memory the pointer is still null and the delete does nothing; if registering does, the
    // finished model is freed.
    QslModel* model = nullptr;
    try {
        model = new QslModel;
        Models().Add(model);
    } catch (const std::bad_alloc&) {
        delete model;
        Models().SetLastError(QSL_MODEL_NOT_CREATED);
        return 0;
    }
    return QslModelHandle(model);
}

bool qslDeleteModel(unsigned long handle) {
    QslModel* model = Models().Lookup(handle);
    if (model == nullptr)
        return false;
    delete model;
    Models().Erase(model);
    return true;
}

QSLErrorType qslGetLastError(unsigned long handle) {
    const QslModel* model = Models().Find(handle);
    // Without a model the registry's own error is returned, which is where qslCreateModel leaves
    // its failure code.
    return model != nullptr ? model->GetError() : Models().GetLastError();
}

const char* qslGetVersion() {
    return QslModel::GetQSLVersion();
}

bool qslClear(unsigned long handle) {
    QslFlightRecord::Write(25, handle);
    const QslModelCall model(Models().Lookup(handle));
    if (model == nullptr)
        return false;
    model->Clear();
    return true;
}

bool qslResolve(unsigned long handle) {
    QslFlightRecord::Write(19, handle);
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr && model->Resolve();
}

bool qslIsResolved(unsigned long handle) {
    QslFlightRecord::Write(22, handle);
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr && model->IsResolved();
}

unsigned long qslGetFirstNotImplemented(unsigned long handle) {
    QslFlightRecord::Write(23, handle);
    const QslModelCall model(Models().Find(handle));
    if (model == nullptr)
        return 0;
    // An unresolved dimaint takes precedence; the inconsistent entity is asked for only when there
    // is none.
    if (QslDimaint* unresolved = model->GetUnresolved())
        return model->GetHandle(unresolved);
    return model->GetHandle(model->GetInconsistent());
}

int qslGetNumOfDimensions(unsigned long handle) {
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr ? model->GetNumOfDimensions() : 0;
}

int qslGetNumOfReorderings(unsigned long handle) {
    const QslModelCall model(Models().Find(handle));
    return model != nullptr ? model->GetNumOfReorderings() : 0;
}

std::string qslGetEntityName(unsigned long handle, unsigned long object) {
    QslFlightRecord::Write(2, handle, object);
    const QslModelCall model(Models().Lookup(handle));
    return model != nullptr ? model->GetEntityName(object) : "Unknown";
}

void qslSetDrag(unsigned long handle, bool drag) {
    if (const QslModelCall model{Models().Find(handle)})
        model->SetDrag(drag);
}

void qslSetSmartDragging(unsigned long handle, bool smart) {
    if (const QslModelCall model{Models().Find(handle)})
        model->SetSmartDragging(smart);
}

void qslSetBoundedSupport(unsigned long handle, bool bounded) {
    QslFlightRecord::Write(27, handle, bounded);
    if (const QslModelCall model{Models().Find(handle)})
        model->SetBoundedSupport(bounded);
}
