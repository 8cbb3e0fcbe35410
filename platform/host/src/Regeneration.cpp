/*
 * Rebuilds an object by deleting its members, running a callback with the object as edit
 * container, then renewing its solid model and bounds.
 */
#include "simhost/Regeneration.h"

#include "simhost/ShapeGeometry.h"

#include <algorithm>
#include <vector>

namespace simhost {
namespace {

bool HasSolids(const Document& doc, intptr_t object) {
    const HostObject* found = doc.Find(object);
    return found != nullptr &&
           std::any_of(found->members.begin(), found->members.end(), [&doc](intptr_t member) {
               const int16_t type = doc.TypeOf(member);
               return type == kTaperedSolidObject || type == kExtrudeObject;
           });
}

} // namespace

int32_t RegenerateObject(Document& doc, intptr_t object,
                         const std::function<int32_t()>& regenerate) {
    if (const HostObject* found = doc.Find(object)) {
        // Walks a copy, so deletions cannot disturb the iteration.
        for (const intptr_t member : std::vector<intptr_t>(found->members))
            doc.Delete(member);
    }
    const intptr_t container = doc.EditContainer();
    const bool inLayer = container == doc.ActiveLayer();
    doc.SetEditContainer(object);
    const int32_t result = regenerate();
    // The callback may have removed the old container; if it cannot be set again, editing falls
    // back to 0.
    if (!doc.SetEditContainer(inLayer ? 0 : container))
        doc.SetEditContainer(0);
    // Old models go even when the callback fails; only a zero result with a solid member earns a
    // new one.
    while (const intptr_t old = doc.FindAuxOfType(object, kSolidModelObject))
        doc.Delete(old);
    if (result == 0 && HasSolids(doc, object)) {
        if (const intptr_t model = doc.CreateObject(kSolidModelObject))
            doc.AttachAux(model, object);
    }
    UpdateBounds(doc, object);
    return result;
}

} // namespace simhost
