// Read access to a format's descriptors and header items.
#include "RecordFormat.h"

#include "HostRoutines.h"
#include "PString.h"
#include "RecordFormatObjects.h"

#include <cstring>

RecordFormat::RecordFormat(intptr_t format)
    : format_(format), view_(std::make_unique<FormatView>(format)) {}

RecordFormat::~RecordFormat() = default;

void RecordFormat::Attach(intptr_t format) {
    format_ = format;
    // The view judges validity and picks its offsets once, from the handle it is given, so a new
    // one is needed; changing format_ alone would not do.
    view_ = std::make_unique<FormatView>(format);
}

int16_t RecordFormat::GetFieldCount() const {
    return view_->FieldCount();
}

int16_t RecordFormat::GetFieldType(int n) const {
    const std::byte* descriptor = view_->Descriptor(n);
    return descriptor == nullptr ? 0 : DescriptorType(descriptor);
}

// out needs kFieldNameSize bytes. The length byte is capped so that an overlong one never points
// past the copied bytes.
void RecordFormat::GetFieldName(int n, unsigned char* out) const {
    out[0] = 0;
    if (const std::byte* descriptor = view_->Descriptor(n)) {
        std::memcpy(out, descriptor + 6, kFieldNameSize);
        if (out[0] > kFieldNameSize - 1)
            out[0] = kFieldNameSize - 1;
    }
}

int RecordFormat::FindField(const unsigned char* name) const {
    // Room for 20 characters and the terminator.
    char wanted[21];
    PStringToCString(name, wanted, sizeof wanted);
    for (int n = 1; n <= GetFieldCount(); ++n) {
        unsigned char fieldName[kFieldNameSize];
        GetFieldName(n, fieldName);
        if (PStringEqualsCStringViaHost(fieldName, wanted))
            return n;
    }
    // Field numbers start at 1, so 0 is free to mean not found.
    return 0;
}

bool RecordFormat::GetFieldDisplay(int n, uint8_t& d1, uint8_t& d2) const {
    const std::byte* descriptor = view_->Descriptor(n);
    if (descriptor == nullptr)
        return false;
    // A descriptor holds its type at byte 0, its data offset at 2, the two display codes at 4 and
    // 5, and the name from 6.
    d1 = static_cast<uint8_t>(descriptor[4]);
    d2 = static_cast<uint8_t>(descriptor[5]);
    return true;
}

bool RecordFormat::SetFieldDisplay(int n, uint8_t d1, uint8_t d2) {
    std::byte* descriptor = view_->Descriptor(n);
    if (descriptor == nullptr)
        return false;
    descriptor[4] = static_cast<std::byte>(d1);
    descriptor[5] = static_cast<std::byte>(d2);
    return true;
}

bool RecordFormat::IsParameterFormat() const {
    const int at = view_->ParameterFlagOffset();
    // Buckets up to 7 have offset -1, so their formats are never parameter formats and
    // SetParameterFormat does nothing for them.
    return view_->valid && at >= 0 && HandleBytes(format_)[at] != std::byte{0};
}

void RecordFormat::SetParameterFormat(bool flag) {
    const int at = view_->ParameterFlagOffset();
    if (view_->valid && at >= 0)
        HandleBytes(format_)[at] = std::byte{flag ? uint8_t{1} : uint8_t{0}};
}

int16_t RecordFormat::GetParameterValue() const {
    const int at = view_->ParameterValueOffset();
    // -1 stands for an invalid format or a layout without the value. The flag is not consulted, so
    // a stored value is returned even while it is clear.
    return view_->valid && at >= 0 ? LoadAt<int16_t>(HandleBytes(format_) + at) : int16_t{-1};
}

void RecordFormat::SetParameterValue(int16_t v) {
    // Needs SetParameterFormat(true) first. A set flag also proves that the layout has the value
    // slot, so its offset is not tested.
    if (IsParameterFormat())
        StoreAt(HandleBytes(format_) + view_->ParameterValueOffset(), v);
}

void RecordFormat::GetName(unsigned char* out) const {
    out[0] = 0;
    HostGetObjectName(gHostCallback, format_, reinterpret_cast<intptr_t>(out));
}

bool RecordFormat::IsParameterFormatOrFree() const {
    return IsParameterFormat() || HostGetParentObject(gHostCallback, format_) == 0;
}

void RecordFormat::RefreshUnlessParameterOrFree() const {
    if (!IsParameterFormatOrFree())
        TouchRecordFormats();
}
