#pragma once

// IwAssemblyInstance: an assembly placed in space. A point of the assembly is mirrored in the XY
// plane when the mirror flag is set, carried by the placement, and then scaled coordinate by
// coordinate by the scale vector. The instance holds a use of its assembly (IwAssembly.h).

#include "IwAxis2Placement.h"
#include "IwTopology.h"
#include "IwVector.h"

#include <string>

class IwAssembly;

class IwAssemblyInstance : public IwSAGObject {
public:
    // assembly may be null (an instance of nothing).
    IwAssemblyInstance(const char* name, IwAssembly* assembly, const IwAxis2Placement& placement,
                       const IwVector3d& scale, bool mirrored);
    IwAssemblyInstance(const IwAssemblyInstance&) = delete;
    IwAssemblyInstance& operator=(const IwAssemblyInstance&) = delete;
    // Gives up the use of the assembly.
    ~IwAssemblyInstance() override;

    IwType GetType() const override { return IW_ASSEMBLY_INSTANCE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_ASSEMBLY_INSTANCE_TYPE || IwSAGObject::IsKindOf(type);
    }

    const char* GetName() const { return m_name.c_str(); }
    IwAssembly* GetAssembly() const { return m_pAssembly; }
    const IwAxis2Placement& GetPlacement() const { return m_placement; }
    const IwVector3d& GetScale() const { return m_scale; }
    bool IsMirrored() const { return m_mirrored; }

protected:
    // An instance holds no children.
    bool CanOwn(const IwTopology&) const override { return false; }

private:
    std::string m_name;
    IwAssembly* m_pAssembly;
    IwAxis2Placement m_placement;
    IwVector3d m_scale;
    bool m_mirrored;
};
