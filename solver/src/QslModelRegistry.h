#pragma once

#include <vector>

#include "qsl/QSLErrorType.h"
#include "qsl/QslPool.h"

class QslModel;

// The live models of the process in creation order, and the last error of calls that named no
// live model. Unloading the library deletes the models still registered, the last one first.
class QslModelRegistry {
public:
    static QslModelRegistry& instance();

    // The registered model whose handle this is; null for 0 and for any other handle.
    QslModel* Find(unsigned long handle) const;
    // Find, setting the process-wide last error to 2 when the handle names no live model.
    QslModel* Lookup(unsigned long handle);
    void Add(QslModel* model);
    void Erase(QslModel* model);

    QSLErrorType GetLastError() const { return mLastError; }
    void SetLastError(QSLErrorType error) { mLastError = error; }

private:
    QslModelRegistry() = default;
    ~QslModelRegistry();

    std::vector<QslModel*> mModels;
    QSLErrorType mLastError = QSL_NO_ERROR;
};

// The handle that the function interface hands out for a model.
unsigned long QslModelHandle(const QslModel* model);

// A model found for one call of the function interface (null when none was): while it lives,
// the objects that the call makes are allocated from the model's pool.
class QslModelCall {
public:
    explicit QslModelCall(QslModel* model);
    QslModelCall(const QslModelCall&) = delete;
    QslModelCall& operator=(const QslModelCall&) = delete;

    operator QslModel*() const { return mpModel; }
    QslModel* operator->() const { return mpModel; }

private:
    QslModel* mpModel;
    QslPool::Scope mScope;
};
