// A format's records in the drawing: its default record, attaching, counting
// and removing records, hiding the format, deleting it.
#include "AttachedRecord.h"
#include "HostRoutines.h"
#include "RecordFormat.h"
#include "RecordFormatObjects.h"

namespace {

// The tag H, F, M, T of the data node that keeps hidden formats.
constexpr intptr_t kHiddenFormatsTag = 1212566868;
constexpr intptr_t kDataNodeSize = 36;

} // namespace

// Hiding hangs the format under the tagged node, which is created when first needed; showing puts
// it back into the resource list.
void RecordFormat::SetHidden(bool hide) {
    const intptr_t resources = GetResourceList();
    intptr_t node = HostFindDataNode(gHostCallback, resources, kHiddenFormatsTag);
    if (hide) {
        if (node == 0)
            node = HostCreateDataNode(gHostCallback, resources, kHiddenFormatsTag, kDataNodeSize);
        if (node != 0)
            HostAttachAuxObject(gHostCallback, format_, node);
        return;
    }
    if (node == 0)
        return;
    for (intptr_t hidden = HostFindAuxObjectOfType(gHostCallback, node, kRecordFormatType);
         hidden != 0;
         hidden = HostFindNextObjectOfType(gHostCallback, HostGetNextObject(gHostCallback, hidden),
                                           kRecordFormatType)) {
        // Only a format found under the node is put back, so showing one that is not hidden
        // changes nothing.
        if (hidden != format_)
            continue;
        HostDetachAuxObject(gHostCallback, format_, node);
        HostAddObjectToContainer(gHostCallback, format_, resources);
        // Once the last hidden format has left, the empty node goes too; the next hide creates a
        // new one.
        if (HostFindAuxObjectOfType(gHostCallback, node, kRecordFormatType) == 0) {
            HostDetachAuxObject(gHostCallback, node, resources);
            HostDeleteObject(gHostCallback, node, 1);
        }
        // The walk must stop here: the format has moved, so its successor is no longer one of the
        // node's objects.
        return;
    }
}

void RecordFormat::Delete() {
    // format_ keeps its old value, so call Attach before using this object again.
    HostDeleteObject(gHostCallback, format_, 1);
}

intptr_t RecordFormat::GetDefaultRecord() const {
    return format_ == 0 ? 0 : HostFindAuxObjectOfType(gHostCallback, format_, kRecordType);
}

bool RecordFormat::GetDefaultFieldValue(int n, RecordFieldValue& value) const {
    const intptr_t record = GetDefaultRecord();
    if (n < 1 || n > GetFieldCount() || record == 0)
        return false;
    // True says that the field and a default record exist; the outcome of the read itself is not
    // passed on.
    AttachedRecord(record).GetFieldValue(n, value);
    return true;
}

bool RecordFormat::SetDefaultFieldValue(int n, const RecordFieldValue& value) {
    const intptr_t record = GetDefaultRecord();
    if (n < 1 || n > GetFieldCount() || record == 0)
        return false;
    AttachedRecord(record).SetFieldValue(n, value);
    RefreshUnlessParameterOrFree();
    return true;
}

bool RecordFormat::CountRecords(int32_t& count) const {
    if (!view_->valid)
        return false;
    // Reached only for a valid format; otherwise count keeps the caller's value.
    count = 0;
    const uint32_t id = view_->Identifier();
    ForEachDrawingObject([&](intptr_t object) {
        // An object with two matching records adds two.
        count += static_cast<int32_t>(RecordsOfFormat(object, id).size());
    });
    return true;
}

intptr_t RecordFormat::FindOrAttachRecord(intptr_t object) {
    if (!view_->valid)
        return 0;
    // An existing record wins, and if there are several the first is returned; only without one is
    // the default record duplicated.
    const std::vector<intptr_t> records = RecordsOfFormat(object, view_->Identifier());
    if (!records.empty())
        return records.front();
    const intptr_t defaults = GetDefaultRecord();
    if (defaults == 0)
        return 0;
    const intptr_t copy = HostDuplicateObject(gHostCallback, defaults);
    if (copy != 0)
        HostAttachAuxObject(gHostCallback, copy, object);
    RefreshUnlessParameterOrFree();
    return copy;
}

void RecordFormat::RemoveRecords(intptr_t object) {
    if (!view_->valid)
        return;
    // RecordsOfFormat returns a finished list, so deleting records does not disturb the walk.
    for (const intptr_t record : RecordsOfFormat(object, view_->Identifier()))
        HostDeleteAuxObject(gHostCallback, record, object);
    RefreshUnlessParameterOrFree();
}
