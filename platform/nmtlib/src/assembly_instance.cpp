/*
 * An instance counts as one user of its assembly from construction to destruction, so destroying
 * the last user deletes the assembly too; a null assembly is simply not counted.
 */
#include "IwAssemblyInstance.h"

#include "IwAssembly.h"

IwAssemblyInstance::IwAssemblyInstance(const char* name, IwAssembly* assembly,
                                       const IwAxis2Placement& placement, const IwVector3d& scale,
                                       bool mirrored)
    : m_name(name == nullptr ? "" : name), m_pAssembly(assembly), m_placement(placement),
      m_scale(scale), m_mirrored(mirrored) {
    if (m_pAssembly != nullptr)
        m_pAssembly->AddUser();
}

IwAssemblyInstance::~IwAssemblyInstance() {
    if (m_pAssembly != nullptr)
        m_pAssembly->RemoveUser();
}
