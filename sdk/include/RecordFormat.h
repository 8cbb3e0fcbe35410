// A record format (host object type 47) seen through the layout of the
// running host version: its fields' types, names and display bytes, its
// parameter-format flag and value, and the management of its records.
#pragma once

#include "RecordMemory.h"

#include <cstdint>
#include <memory>

class RecordFieldValue;

// Bytes of a field name: a length byte and up to 21 characters.
inline constexpr size_t kFieldNameSize = 22;

class RecordFormat {
public:
    // A null format is allowed: the view is then invalid.
    explicit RecordFormat(intptr_t format);
    virtual ~RecordFormat();

    void Attach(intptr_t format);
    intptr_t GetFormat() const { return format_; }

    // Field numbers are 1-based; numbers outside 1..count give 0, false or
    // an empty result.
    int16_t GetFieldCount() const;
    int16_t GetFieldType(int n) const;
    void GetFieldName(int n, unsigned char* out) const;
    int FindField(const unsigned char* name) const;
    bool GetFieldDisplay(int n, uint8_t& d1, uint8_t& d2) const;
    bool SetFieldDisplay(int n, uint8_t d1, uint8_t d2);
    bool IsParameterFormat() const;
    void SetParameterFormat(bool flag);
    int16_t GetParameterValue() const;
    void SetParameterValue(int16_t v);
    // out: a 256-byte length-prefixed string.
    void GetName(unsigned char* out) const;

    bool IsParameterFormatOrFree() const;
    void SetHidden(bool hide);
    void Delete();
    // The format's default record (the first record in its auxiliary list); 0 when none.
    intptr_t GetDefaultRecord() const;
    bool GetDefaultFieldValue(int n, RecordFieldValue& value) const;
    bool SetDefaultFieldValue(int n, const RecordFieldValue& value);
    bool CountRecords(int32_t& count) const;
    intptr_t FindOrAttachRecord(intptr_t object);
    void RemoveRecords(intptr_t object);
    // name: a 22-byte field name; the value's kind becomes the field type and
    // its display bytes and value those of the field. The new field count, 0
    // when nothing was added.
    int16_t AddField(const unsigned char* name, const RecordFieldValue& value, bool updateAll);
    // A field number outside 1..count changes nothing.
    void RemoveField(int n);

protected:
    const FormatView& View() const { return *view_; }
    // The refresh step, unless the format is a parameter format or free.
    void RefreshUnlessParameterOrFree() const;
    // A free copy of the format's count and descriptors, for bringing records
    // of the old layout into line; 0 on failure.
    intptr_t CopyOldLayout() const;

private:
    intptr_t format_;
    std::unique_ptr<FormatView> view_;
};
