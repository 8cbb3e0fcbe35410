// Undo events: opening, naming, recording objects in, ending and cancelling.
#include "RoutineSupport.h"

#include "simhost/RoutineTables.h"

namespace simhost {
namespace {

template <UndoRecordKind Kind> bool Record(intptr_t object) {
    return Host().Undo().Record(Doc(), Kind, object);
}

// The objects about to change (the object, or the selection for 0) are
// recorded in the open undo event.
void PrepareObjectsForChange(intptr_t object, intptr_t) {
    const std::vector<intptr_t> objects =
        object == 0 ? Doc().Selection() : std::vector<intptr_t>{object};
    for (const intptr_t each : objects)
        Host().Undo().Record(Doc(), UndoRecordKind::Change, each);
}

} // namespace

void RegisterUndoRoutines(HostRoutineRegistry& r) {
    r.Set<73>([](intptr_t kind) { Host().Undo().Begin(Doc(), static_cast<int32_t>(kind)); });
    r.Set<163>(&Record<UndoRecordKind::Delete>);
    r.Set<164>(&Record<UndoRecordKind::Create>);
    r.Set<165>(&Record<UndoRecordKind::Change>);
    r.Set<459>([](intptr_t name) { Host().Undo().SetName(ReadPString(name)); });
    r.Set<460>([] { Host().Undo().End(Doc()); });
    r.Set<480>([] { return Host().User().Confirm(); });
    r.Set<616>(&PrepareObjectsForChange);
    r.Set<617>([] { return Host().Undo().HasChanges(Doc()); });
    r.Set<618>([] { Host().Undo().SetCancelPoint(Doc()); });
    r.Set<619>([] { Host().Undo().Cancel(Doc()); });
}

} // namespace simhost
