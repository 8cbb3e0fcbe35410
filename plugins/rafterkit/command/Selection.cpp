/*
 * Reduces the host's selection to a list holding either one roof or only roof faces, then derives
 * the roof-shape settings from it. The host calls the collector back for the objects it walks,
 * with the list's address passed through as an integer. Classification relies on that either-or
 * rule when it judges by the first handle.
 */
#include "Selection.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "RoofModel.h"

namespace {

// Testing the front is enough, since a roof is stored only as the sole entry.
bool StartsWithRoof(const HandleList& handles, HostCallbackProc callback) {
    return !handles.empty() && HostGetObjectType(callback, handles.front()) == kRoofObject;
}

} // namespace

void CollectSelection(HandleList& handles) {
    HostForEachObject(gHostCallback, 0, reinterpret_cast<intptr_t>(&CollectSelectedObject),
                      reinterpret_cast<intptr_t>(&handles));
}

void CollectSelectedObject(intptr_t object, HostCallbackProc callback, intptr_t handleList) {
    HandleList& handles = *reinterpret_cast<HandleList*>(handleList);
    switch (HostGetObjectType(callback, object)) {
    case kRoofObject:
        // Replaces the whole list, so two faces followed by a roof leave one handle.
        handles.assign(1, object);
        break;
    case kRoofFaceObject:
        if (!StartsWithRoof(handles, callback))
            handles.push_back(object);
        break;
    case kGroupObject:
        if (StartsWithRoof(handles, callback))
            break;
        // Goes one level deep: roofs and nested groups inside the group are passed over.
        for (intptr_t member = HostGetFirstMember(callback, object); member != 0;
             member = HostGetNextObject(callback, member)) {
            if (HostGetObjectType(callback, member) == kRoofFaceObject)
                handles.push_back(member);
        }
        break;
    default:
        break;
    }
}

void ClassifySelection(data::tagFramerData& settings, const HandleList& handles) {
    if (handles.empty())
        return;
    const int16_t type = HostGetObjectType(gHostCallback, handles.front());
    if (type == kRoofObject) {
        const RoofObjects::CRoof roof(handles.front());
        int mainFaces = 0;
        bool dormers = false;
        for (const auto& face : roof.faces) {
            if (face->isDormer != 0)
                dormers = true;
            else
                ++mainFaces;
        }
        settings.rafters.multipleMainFaces = mainFaces > 1;
        // One main face with two dormers leaves both flags false.
        settings.rafters.dormerFaces = mainFaces > 1 && dormers;
    } else if (type == kRoofFaceObject && handles.size() == 1) {
        settings.rafters.multipleMainFaces = false;
        settings.rafters.dormerFaces = false;
    }
}
