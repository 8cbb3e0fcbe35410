// Field values, their kinds and their text forms.
#include "RecordFieldValue.h"

#include "HostRoutines.h"
#include "NumericHelpers.h"
#include "PString.h"
#include "RecordMemory.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Folds a field type into the kind that decides how value_ and text_ are used. Type 5 becomes 4,
// and types outside the list become 1: type 6, for instance, is held as an integer.
int32_t KindOf(int16_t type) {
    switch (type) {
    case 2:
        return 2;
    case 3:
    case 4:
    case 5:
        return type == 3 ? 3 : 4;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
        return type;
    default:
        return 1;
    }
}

void SetPString(unsigned char* out, const char* text) {
    CStringToPString(text, out, kPStringBufferSize);
}

// The host's number format of a finite value; "0" and false otherwise.
template <class Format> bool FormatFinite(unsigned char* out, double value, Format format) {
    // Infinities and NaN never reach the host. The result tells only that the value was finite,
    // not how the host's formatting went.
    if (!std::isfinite(value)) {
        SetPString(out, "0");
        return false;
    }
    format(value);
    return true;
}

// Text the host finds equal to none of the words counts as false; it is not reported as a failure,
// and TextToFieldValue returns true for it.
bool BooleanFromText(const unsigned char* text) {
    unsigned char candidate[kPStringBufferSize];
    for (const char* word : {"TRUE", "T", "Yes"}) {
        CStringToPString(word, candidate, sizeof candidate);
        if (PStringCompareViaHost(text, candidate))
            return true;
    }
    return PStringEqualsCStringViaHost(text, "TRUE") || PStringEqualsCStringViaHost(text, "Yes");
}

double ParseRealText(const unsigned char* text, uint8_t display1, bool& parsed) {
    double value = 0.0;
    parsed = HostParseNumber(gHostCallback, display1, reinterpret_cast<intptr_t>(text),
                             reinterpret_cast<intptr_t>(&value));
    // For these two display codes the parsed number is rescaled by host preferences. With 24
    // parsed, inchesOrFeet 2 and unitsPerInch 0.5, the result is 24 / 12 / 0.5 = 4. The starting
    // values 0 and 1.0 leave the number as it is if the host does not fill them in.
    if (display1 == 5 || display1 == 10) {
        int16_t inchesOrFeet = 0;
        double unitsPerInch = 1.0;
        HostGetPreference(gHostCallback, 151, reinterpret_cast<intptr_t>(&inchesOrFeet));
        HostGetPreference(gHostCallback, 150, reinterpret_cast<intptr_t>(&unitsPerInch));
        if (inchesOrFeet == 2)
            value *= 1.0 / 12.0;
        // Dividing by zero would give infinity or NaN, so the step is skipped.
        if (unitsPerInch != 0.0)
            value /= unitsPerInch;
    }
    return value;
}

} // namespace

// Types 7, 10 and 11 get display code 5 whatever the caller passed.
RecordFieldValue::RecordFieldValue(int16_t type, uint8_t display1, uint8_t display2)
    : kind_(KindOf(type)), display1_(type == 7 || type == 10 || type == 11 ? 5 : display1),
      display2_(display2) {}

RecordFieldValue::RecordFieldValue(const RecordFieldValue& other)
    : kind_(other.kind_), display1_(other.display1_), display2_(other.display2_) {
    *this = other;
}

RecordFieldValue& RecordFieldValue::operator=(const RecordFieldValue& other) {
    // Without this check the reset of text_ would free the source bytes before they are copied.
    if (this == &other)
        return *this;
    std::memcpy(value_, other.value_, sizeof value_);
    kind_ = other.kind_;
    display1_ = other.display1_;
    display2_ = other.display2_;
    // Pointers that GetText handed out for the old value end here.
    textCopy_.reset();
    if (other.text_ == nullptr) {
        text_.reset();
        textLength_ = 0;
    } else {
        text_.reset(new (std::nothrow) unsigned char[other.textLength_]);
        // A failed allocation leaves the copy without text and with length 0, which keeps pointer
        // and length consistent.
        textLength_ = text_ ? other.textLength_ : 0;
        if (text_)
            std::memcpy(text_.get(), other.text_.get(), textLength_);
    }
    return *this;
}

RecordFieldValue::~RecordFieldValue() = default;

bool RecordFieldValue::IsTextKind(int32_t kind) {
    return IsTextFieldType(static_cast<int16_t>(kind));
}

bool RecordFieldValue::SetInteger(int32_t v) {
    if (kind_ != 1)
        return false;
    // value_ is raw bytes shared by integers, booleans and reals; the kind check makes sure they
    // are read back as they were stored.
    std::memcpy(value_, &v, sizeof v);
    return true;
}

bool RecordFieldValue::GetInteger(int32_t& out) const {
    if (kind_ != 1)
        return false;
    std::memcpy(&out, value_, sizeof out);
    return true;
}

bool RecordFieldValue::SetBoolean(bool v) {
    if (kind_ != 2)
        return false;
    value_[0] = v ? 1 : 0;
    return true;
}

bool RecordFieldValue::GetBoolean(bool& out) const {
    if (kind_ != 2)
        return false;
    out = value_[0] != 0;
    return true;
}

bool RecordFieldValue::SetReal(double v) {
    if (!IsRealFieldType(static_cast<int16_t>(kind_)))
        return false;
    std::memcpy(value_, &v, sizeof v);
    return true;
}

bool RecordFieldValue::GetReal(double& out) const {
    if (!IsRealFieldType(static_cast<int16_t>(kind_)))
        return false;
    std::memcpy(&out, value_, sizeof out);
    return true;
}

bool RecordFieldValue::SetText(const void* bytes, size_t n) {
    if (!IsTextKind(kind_))
        return false;
    // An empty text still gets a one-byte buffer, so the null test at the end reports only a
    // failed allocation.
    text_.reset(new (std::nothrow) unsigned char[n == 0 ? 1 : n]);
    textLength_ = text_ ? n : 0;
    if (text_ && n != 0)
        std::memcpy(text_.get(), bytes, n);
    return text_ != nullptr;
}

// Hands out a terminated copy owned by this object, valid until the next GetText, an assignment to
// the object or its destruction. The text may hold zero bytes, so outLength is the reliable
// length.
bool RecordFieldValue::GetText(const char*& out, size_t& outLength) {
    if (!IsTextKind(kind_))
        return false;
    textCopy_.reset(new (std::nothrow) char[textLength_ + 1]);
    if (!textCopy_) {
        out = nullptr;
        outLength = 0;
        return false;
    }
    if (textLength_ != 0)
        std::memcpy(textCopy_.get(), text_.get(), textLength_);
    textCopy_[textLength_] = '\0';
    out = textCopy_.get();
    outLength = textLength_;
    return true;
}

void RecordFieldValue::GetDisplay(uint8_t& out1, uint8_t& out2) const {
    out1 = display1_;
    out2 = display2_;
}

void RecordFieldValue::SetDisplay(uint8_t d1, uint8_t d2) {
    display1_ = d1;
    display2_ = d2;
}

// out needs room for kPStringBufferSize bytes. Text kinds are handled here because
// FieldValueToText sees only value_, where no text is kept.
bool RecordFieldValue::ToText(unsigned char* out) const {
    if (IsTextKind(kind_)) {
        CharsToPString(reinterpret_cast<const char*>(text_.get()), textLength_, out,
                       kPStringBufferSize);
        return true;
    }
    return FieldValueToText(out, value_, static_cast<int16_t>(kind_), display1_, display2_);
}

bool RecordFieldValue::SetFromText(const unsigned char* text) {
    if (IsTextKind(kind_))
        return SetText(text + 1, PStringLength(text));
    return TextToFieldValue(static_cast<int16_t>(kind_), text, display1_, value_);
}

bool FieldValueToText(unsigned char* out, const unsigned char* value, int16_t type,
                      uint8_t display1, uint8_t display2) {
    out[0] = 0;
    int32_t integer = 0;
    double real = 0.0;
    std::memcpy(&integer, value, sizeof integer);
    // Both readings are taken before the type is known, so value needs at least 8 readable bytes
    // even for a boolean.
    std::memcpy(&real, value, sizeof real);
    const auto formatNumber = [&](double v) {
        HostFormatNumber(gHostCallback, display1, display2, 0, v, reinterpret_cast<intptr_t>(out));
    };
    switch (type) {
    case 1:
        formatNumber(integer);
        return true;
    case 3:
        return FormatFinite(out, real, formatNumber);
    case 2:
        SetPString(out, value[0] != 0 ? "true" : "false");
        return true;
    case 6:
        // Written as plain digits, without the display codes or the host's number format.
        PStringFormat(out, "%ld", static_cast<long>(integer));
        return true;
    case 7:
    case 10:
    case 11:
        return FormatFinite(out, real, [&](double v) {
            HostFormatLength(gHostCallback, v, reinterpret_cast<intptr_t>(out));
        });
    case 4:
    case 5:
    case 8:
    case 9:
    case 14:
        // value holds no characters for these types, so the caller gets a notice and false;
        // RecordFieldValue::ToText answers text kinds before coming here.
        SetPString(out, "#Text not retrieved");
        return false;
    default:
        SetPString(out, "#Unknown field type");
        return false;
    }
}

bool TextToFieldValue(int16_t type, const unsigned char* text, uint8_t display1,
                      unsigned char* out) {
    switch (type) {
    case 1: {
        double number = 0.0;
        const bool parsed =
            HostParseNumber(gHostCallback, display1, reinterpret_cast<intptr_t>(text),
                            reinterpret_cast<intptr_t>(&number));
        // NaN must not reach RoundToInt. On failure 0 is stored as well as false returned, so out
        // is overwritten either way.
        const int32_t integer = parsed && !std::isnan(number) ? RoundToInt(number) : 0;
        std::memcpy(out, &integer, sizeof integer);
        return parsed && !std::isnan(number);
    }
    case 2:
        out[0] = BooleanFromText(text) ? 1 : 0;
        return true;
    case 3: {
        bool parsed = false;
        const double value = ParseRealText(text, display1, parsed);
        std::memcpy(out, &value, sizeof value);
        return parsed;
    }
    case 6: {
        const int32_t zero = 0;
        std::memcpy(out, &zero, sizeof zero);
        return false;
    }
    case 7:
    case 10:
    case 11: {
        double value = 0.0;
        const bool parsed = HostParseLength(gHostCallback, reinterpret_cast<intptr_t>(text),
                                            reinterpret_cast<intptr_t>(&value));
        std::memcpy(out, &value, sizeof value);
        return parsed;
    }
    default:
        // Other types leave out untouched.
        return false;
    }
}
