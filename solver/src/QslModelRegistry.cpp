#include "QslModelRegistry.h"

#include <algorithm>

#include "journal/QslFlightRecorder.h"
#include "qsl/QslModel.h"

QslModelCall::QslModelCall(QslModel* model)
    : mpModel(model), mScope(model != nullptr ? model->GetPool() : QslPool::Current()) {}

unsigned long QslModelHandle(const QslModel* model) {
    return reinterpret_cast<unsigned long>(model);
}

QslModelRegistry& QslModelRegistry::instance() {
    static QslModelRegistry registry;
    return registry;
}

namespace {

// The registry is built when the library is loaded, before any model exists.
[[maybe_unused]] const QslModelRegistry& loadedRegistry = QslModelRegistry::instance();

} // namespace

// Models still alive at unload are deleted last to first. A recorder still running is ended too,
// so that the record file is complete.
QslModelRegistry::~QslModelRegistry() {
    for (auto it = mModels.rbegin(); it != mModels.rend(); ++it)
        delete *it;
    delete QslFlightRecorder::instance();
}

QslModel* QslModelRegistry::Find(unsigned long handle) const {
    if (handle == 0)
        return nullptr;
    auto found = std::find_if(mModels.begin(), mModels.end(), [handle](const QslModel* model) {
        return QslModelHandle(model) == handle;
    });
    return found == mModels.end() ? nullptr : *found;
}

QslModel* QslModelRegistry::Lookup(unsigned long handle) {
    QslModel* model = Find(handle);
    if (model == nullptr)
        mLastError = QSL_UNKNOWN_MODEL;
    return model;
}

void QslModelRegistry::Add(QslModel* model) {
    mModels.push_back(model);
}

void QslModelRegistry::Erase(QslModel* model) {
    mModels.erase(std::find(mModels.begin(), mModels.end(), model));
}
