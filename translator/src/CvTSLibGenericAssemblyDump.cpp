/*
 * Prints an assembly tree to standard output for inspection, one indented entry per instance or
 * object. DumpAssemblyTree walks the components depth first and calls itself for nested instances,
 * while DumpObjectLabel adds the name and colour found among an object's attributes. A status
 * other than 1000 ends the walk and is passed up, leaving what was already printed.
 */
#include "CvTSLibAssemblyDisassembly.h"

#include "CvNlibCollectionDumps.h"
#include "CvTSLibAttributes.h"

#include "IwAssembly.h"
#include "IwAssemblyInstance.h"
#include "IwVector3dAttribute.h"

#include <iostream>

namespace {

// " <identifier name>:" and, on a line of its own, the colour, as far as object carries them.
long DumpObjectLabel(unsigned depth, const IwAObject* object) {
    const IwAttribute* id = object->FindAttribute(CvTSLibIdentifierId);
    // The type is checked before the cast, because an attribute found under this identifier may be
    // of another class.
    if (id && id->IsKindOf(CvTSLibIdAttribute::kType)) {
        if (const CvAbstractIdentifier* identifier =
                static_cast<const CvTSLibIdAttribute*>(id)->GetId()) {
            const CvStdString name = identifier->GetName();
            // A name that could not be built ends the dump here, before c_str reads it.
            if (name.IsOkay() != 1000)
                return 1002;
            std::cout << " " << name.c_str();
        }
    }
    std::cout << ":" << std::endl;
    const IwAttribute* colour = object->FindAttribute(CvTSLibColorId);
    if (colour && colour->IsKindOf(IW_VECTOR3D_ATTRIBUTE_TYPE)) {
        const IwVector3d value = static_cast<const IwVector3dAttribute*>(colour)->GetValue();
        PrintIndent(depth);
        std::cout << "::Color (" << value.x << ", " << value.y << ", " << value.z << ")"
                  << std::endl;
    }
    return 1000;
}

// The instance must not be null. A subassembly used by two instances is printed under both.
long DumpAssemblyTree(const IwAssemblyInstance* instance, unsigned depth) {
    PrintIndent(depth);
    std::cout << "Assembly Instance";
    long status = DumpObjectLabel(depth, instance);
    const IwAssembly* assembly = instance->GetAssembly();
    // An instance without a usable assembly is still a valid entry: its label is printed and 1000
    // returned.
    if (status != 1000 || !assembly || !assembly->IsKindOf(IW_ASSEMBLY_TYPE))
        return status;
    IwTA<IwSAGObject*> components;
    status = assembly->GetComponents(components);
    for (unsigned long i = 0; status == 1000 && i < components.GetSize(); ++i) {
        const IwSAGObject* component = components[i];
        if (component->IsKindOf(IW_ASSEMBLY_INSTANCE_TYPE)) {
            status = DumpAssemblyTree(static_cast<const IwAssemblyInstance*>(component), depth + 1);
            continue;
        }
        PrintIndent(depth + 1);
        std::cout << "Object";
        status = DumpObjectLabel(depth + 1, component);
    }
    return status;
}

} // namespace

long DumpAssemblyInstance2(const IwAssemblyInstance* instance) {
    return DumpAssemblyTree(instance, 0);
}
