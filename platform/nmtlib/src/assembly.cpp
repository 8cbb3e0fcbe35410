/*
 * Assemblies live by a count of their users and hold B-reps and instances of other assemblies,
 * which must not lead back to themselves.
 */
#include "IwAssembly.h"

#include "IwAssemblyInstance.h"
#include "topology_editor.h"

IwAssembly::IwAssembly(const char* name) : m_name(name == nullptr ? "" : name) {}

void IwAssembly::AddUser() {
    ++m_users;
    // While it is used, the users release it; a dying context must leave it to them.
    SetOwned(true);
}

void IwAssembly::RemoveUser() {
    if (m_users == 0)
        return;
    // The object is gone after this, so no member may be touched afterwards.
    if (--m_users == 0)
        delete this;
}

bool IwAssembly::Contains(const IwAssembly* assembly) const {
    if (assembly == this)
        return true;
    const IwTA<IwTopology*>& components = IwTopologyEditor::Children(*this);
    for (unsigned long i = 0; i < components.GetSize(); ++i) {
        const auto* instance = dynamic_cast<const IwAssemblyInstance*>(components[i]);
        const IwAssembly* placed = instance == nullptr ? nullptr : instance->GetAssembly();
        if (placed != nullptr && placed->Contains(assembly))
            return true;
    }
    return false;
}

bool IwAssembly::CanOwn(const IwTopology& child) const {
    if (child.IsKindOf(IW_BREP_TYPE))
        return true;
    const auto* instance = dynamic_cast<const IwAssemblyInstance*>(&child);
    // Refuses cycles: if B already holds an instance of A, an instance of B cannot go into A,
    // because B contains A. An instance without an assembly is accepted.
    return instance != nullptr &&
           (instance->GetAssembly() == nullptr || !instance->GetAssembly()->Contains(this));
}
