#include "QslNameRegistry.h"

#include "qsl/QslNamesManager.h"

unsigned long QslNameRegistry::BindName(const std::string& name, unsigned long handle) {
    if (handle == 0) {
        auto found = mNameToHandle.find(name);
        return found == mNameToHandle.end() ? 0 : found->second;
    }
    mNameToHandle.insert_or_assign(name, handle);
    mHandleToName.emplace(handle, name);
    return handle;
}

std::string QslNameRegistry::NameOf(unsigned long handle, const QSLEntityType* type) {
    auto found = mHandleToName.find(handle);
    if (found != mHandleToName.end())
        return found->second;
    if (type == nullptr)
        return "Unknown";
    std::string name = mpManager->newName(*type);
    mHandleToName.emplace(handle, name);
    mNameToHandle.emplace(name, handle);
    return name;
}

void QslNameRegistry::Clear() {
    mNameToHandle.clear();
    mHandleToName.clear();
}
