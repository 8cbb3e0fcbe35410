// Creating format objects and the refresh step.
#include "RecordFormatObjects.h"

#include "HostRoutines.h"
#include "RecordMemory.h"

namespace {
constexpr intptr_t kResourceListType = 57;
}

intptr_t CreateFormatObject(size_t size) {
    const intptr_t object = HostCreateDataNode(gHostCallback, 0, 0, static_cast<intptr_t>(size));
    // A size below the empty format's header yields a plain data node, without the type and header
    // values set below.
    if (object == 0 || size < EmptyFormatSize())
        return object;
    std::byte* bytes = HandleBytes(object);
    // Must come before the view is built, since the view checks this byte; otherwise SetFieldCount
    // would do nothing.
    bytes[kTypeByteOffset] = static_cast<std::byte>(kRecordFormatType);
    HostSetObjectSelected(gHostCallback, object, 1);
    HostSetObjectVisible(gHostCallback, object, 1);
    const FormatView view(object);
    view.SetFieldCount(0);
    if (view.HeaderValue16Offset() >= 0)
        StoreAt(bytes + view.HeaderValue16Offset(), int16_t{0});
    StoreAt(bytes + view.HeaderValue32Offset(), int32_t{0});
    return object;
}

void TouchRecordFormats() {
    // Creates an empty format and deletes it again, so no object is left behind.
    if (const intptr_t object = CreateFormatObject(EmptyFormatSize()))
        HostDeleteObject(gHostCallback, object, 0);
}

intptr_t GetResourceList() {
    return HostFindAuxObjectOfType(gHostCallback, HostGetDrawingHeader(gHostCallback),
                                   kResourceListType);
}
