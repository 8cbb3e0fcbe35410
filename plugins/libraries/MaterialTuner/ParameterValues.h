// The caller's shader parameters as the dialog sees them: the list and its
// records at 32-bit addresses, their texts, and for each kind its control,
// the conversion between value and control, and the check of an entry.
#pragma once

#include "ShaderParameterRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace MaterialTuner {

// The caller's list: its records, none for a null address, a null record
// address or a count below 1.
class ParameterList {
public:
    explicit ParameterList(uint32_t address);
    int16_t Count() const { return count_; }
    bool HasRecords() const { return records_ != 0; }
    std::byte* Record(int16_t index) const;
    uint32_t Address() const { return address_; }

private:
    uint32_t address_ = 0;
    uint32_t records_ = 0;
    int16_t count_ = 0;
};

// Memory of the caller at a 32-bit address (zero-extended).
std::byte* CallerBytes(uint32_t address);

// A text field of a record: up to its NUL, never past its 255 bytes.
std::string FieldText(const std::byte* field);
int32_t KindOf(const std::byte* record);

// Kinds 13 to 23: sliders.
bool IsSlider(int32_t kind);
// Every kind from 1 to 23 but 4 has a control.
bool HasControl(int32_t kind);

// The control of the kind as item of the dialog, with the label (the text of
// check boxes and sliders); nothing for a kind without a control.
void CreateControl(intptr_t dialog, int32_t item, int32_t kind, const unsigned char* label);
// Sets the control from the record's value.
void SetControl(intptr_t dialog, int32_t item, const std::byte* record);
// Reads the control into the record's value.
void ReadControl(intptr_t dialog, int32_t item, std::byte* record);

// The check of an entry: valid, or the item of the note that says why (0 for
// an invalid entry without a note).
struct EntryCheck {
    bool valid = true;
    int16_t note = 0;
};
EntryCheck CheckEntry(intptr_t dialog, int32_t item, int32_t kind);

// Slider positions and values (kinds 13 to 23); the position is held to the
// 32-bit range.
int32_t SliderPosition(int32_t kind, const std::byte* value);
void StoreSliderValue(int32_t kind, int32_t position, std::byte* value);

} // namespace MaterialTuner
