// A record format (host object type 47) seen through the layout of the
// running host version: its fields' types, names and display bytes, its
// parameter-format flag and value, and the management of its records.
#pragma once

#include "RecordMemory.h"

#include <cstdint>
#include <memory>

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

protected:
    const FormatView& View() const { return *view_; }
    // The refresh step, unless the format is a parameter format or free.
    void RefreshUnlessParameterOrFree() const;

private:
    intptr_t format_;
    std::unique_ptr<FormatView> view_;
};
