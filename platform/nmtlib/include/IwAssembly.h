#pragma once

// IwAssembly: a named set of components (B-reps and assembly instances) that instances place.
// The assembly owns its components. It lives while an instance uses it: the instance that
// gives up the last use deletes it. An assembly nobody has used yet belongs to its maker (or
// goes with its context).

#include "IwTopology.h"

#include <string>

class IwAssembly : public IwSAGObject {
public:
    explicit IwAssembly(const char* name);
    IwAssembly(const IwAssembly&) = delete;

    IwType GetType() const override { return IW_ASSEMBLY_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_ASSEMBLY_TYPE || IwSAGObject::IsKindOf(type);
    }

    const char* GetName() const { return m_name.c_str(); }
    // Appends the components in order; 1002 when the array cannot grow.
    long GetComponents(IwTA<IwSAGObject*>& components) const { return GetAll(components); }

    // Uses of the assembly: each instance holds one; anyone else keeping the assembly may hold
    // one too. Giving up the last use deletes the assembly.
    void AddUser();
    void RemoveUser();
    unsigned long GetUserCount() const { return m_users; }

    // Whether the assembly holds an instance of assembly, at any depth (or is it).
    bool Contains(const IwAssembly* assembly) const;

protected:
    // B-reps, and instances of assemblies that do not contain this one.
    bool CanOwn(const IwTopology& child) const override;

private:
    std::string m_name;
    unsigned long m_users = 0;
};
