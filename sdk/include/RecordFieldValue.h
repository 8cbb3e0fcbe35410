// The value of one record field as plug-ins hold it: an integer, boolean,
// real or text by kind, with the field's two display bytes (number style and
// accuracy), and the text forms of field values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class RecordFieldValue {
public:
    RecordFieldValue(int16_t type, uint8_t display1, uint8_t display2);
    RecordFieldValue(const RecordFieldValue& other);
    RecordFieldValue& operator=(const RecordFieldValue& other);
    ~RecordFieldValue();

    bool SetInteger(int32_t v);
    bool GetInteger(int32_t& out) const;
    bool SetBoolean(bool v);
    bool GetBoolean(bool& out) const;
    bool SetReal(double v);
    bool GetReal(double& out) const;
    // A copy of n bytes; on allocation failure the text becomes empty.
    bool SetText(const void* bytes, size_t n);
    // A terminated copy of the text that lives until the next call.
    bool GetText(const char*& out, size_t& outLength);
    void GetDisplay(uint8_t& out1, uint8_t& out2) const;
    void SetDisplay(uint8_t d1, uint8_t d2);
    int32_t GetKind() const { return kind_; }
    size_t GetTextLength() const { return textLength_; }
    // The raw text bytes (no terminator); null when there is no text.
    const unsigned char* TextBytes() const { return text_.get(); }

    // out: a 256-byte length-prefixed string.
    bool ToText(unsigned char* out) const;
    // text: a length-prefixed string.
    bool SetFromText(const unsigned char* text);

private:
    static bool IsTextKind(int32_t kind);

    unsigned char value_[8] = {};
    int32_t kind_;
    uint8_t display1_;
    uint8_t display2_;
    size_t textLength_ = 0;
    std::unique_ptr<unsigned char[]> text_;
    std::unique_ptr<char[]> textCopy_;
};

// The text of a non-text value (see the host's number and length formats);
// out is a 256-byte length-prefixed string, emptied first. value holds the
// field's 8 value bytes.
bool FieldValueToText(unsigned char* out, const unsigned char* value, int16_t type,
                      uint8_t display1, uint8_t display2);
// Parses text (length-prefixed) into the 8 value bytes of out by type.
bool TextToFieldValue(int16_t type, const unsigned char* text, uint8_t display1,
                      unsigned char* out);
