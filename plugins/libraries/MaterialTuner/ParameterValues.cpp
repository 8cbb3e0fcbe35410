/*
 * Moves parameter values between the caller's raw records and the dialog's items, with the
 * record's kind deciding the control, the stored type and the limits. ParameterList finds the
 * records; CreateControl, SetControl, ReadControl and CheckEntry then each branch on the same
 * kind, helped by the small tables for edit fields, ranges and slider scales. A new kind therefore
 * has to be entered in each of these places. Values are written in place, so the caller sees them
 * at once.
 */
#include "ParameterValues.h"

#include "DialogItems.h"
#include "HostAddress.h"
#include "HostRoutines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace MaterialTuner {
namespace {

using namespace ShaderParameters;

// Copies the bytes, since a record is a raw block whose fields need not be aligned for T.
template <class T> T Load(const std::byte* bytes) {
    T value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <class T> void Store(std::byte* bytes, T value) {
    std::memcpy(bytes, &value, sizeof value);
}

const std::byte* ValueOf(const std::byte* record) {
    return record + kValueOffset;
}

std::byte* ValueOf(std::byte* record) {
    return record + kValueOffset;
}

constexpr int32_t kColourControl = 2;
constexpr int32_t kSliderControl = 3;
constexpr int32_t kSliderRange = 1000;
// Stretches a byte to 16 bits: 255 x 257 = 65535 and 128 x 257 = 32896. Dividing by 257 gives the
// byte back exactly.
constexpr uint16_t kColourScale = 257;

// Edit fields of reals: the real kind (number or length) and the width.
struct RealEdit {
    int32_t kind;
    int32_t realKind;
    int32_t width;
};

constexpr RealEdit kRealEdits[] = {
    {2, kRealNumber, 8},  {6, kRealLength, 12}, {7, kRealNumber, 16},
    {8, kRealNumber, 16}, {9, kRealNumber, 16}, {10, kRealNumber, 16},
};

const RealEdit* FindRealEdit(int32_t kind) {
    for (const RealEdit& edit : kRealEdits) {
        if (edit.kind == kind)
            return &edit;
    }
    return nullptr;
}

// The ranges of number entries, compared with float bounds.
struct RealRange {
    int32_t kind;
    float low;
    float high;
};

// An entry is read as a double and compared with the widened float. As a float, 1e-5 is slightly
// below 0.00001, so a typed 0.00001 is still accepted.
constexpr RealRange kRealRanges[] = {
    {2, 1e-5f, 100000.0f}, {7, 0.0f, 1.0f},     {8, 0.0f, 10.0f},
    {9, 0.0f, 100.0f},     {10, -10.0f, 10.0f},
};

// The note of list 10010 for a number out of its range.
int16_t RealNote(const RealRange& range) {
    // Must come before the test for 10: the range of kind 10 also ends at 10 and would otherwise
    // get the note of kind 8.
    if (range.low == -10.0f)
        return 7;
    if (range.high == 1.0f)
        return 2;
    if (range.high == 10.0f)
        return 3;
    if (range.high == 100.0f)
        return 5;
    if (range.high == 100000.0f)
        return 4;
    return 6;
}

struct IntegerEdit {
    int32_t kind;
    int32_t width;
    int32_t high;
    int16_t note;
};

// Both kinds start at 0, which CheckEntry tests itself: kind 11 accepts 0 to 10, kind 12 accepts 0
// to 1000.
constexpr IntegerEdit kIntegerEdits[] = {{11, 3, 10, 1}, {12, 5, 1000, 8}};

const IntegerEdit* FindIntegerEdit(int32_t kind) {
    for (const IntegerEdit& edit : kIntegerEdits) {
        if (edit.kind == kind)
            return &edit;
    }
    return nullptr;
}

// Slider scales: position = (value - offset) x toPosition, value = position
// x toValue + offset; the integer kinds divide by toPosition instead.
struct SliderScale {
    float toPosition;
    double toValue;
    int32_t offset;
};

SliderScale ScaleOf(int32_t kind) {
    static constexpr std::array<SliderScale, 11> kScales = {{
        {500.0f, 0.002, 1},    // 13
        {1000.0f, 0.001, 0},   // 14
        {-1000.0f, -0.001, 0}, // 15
        {5000.0f, 0.0002, 0},  // 16
        {2000.0f, 0.0005, 0},  // 17
        {200.0f, 0.005, 0},    // 18
        {100.0f, 0.01, 0},     // 19
        {10.0f, 0.1, 0},       // 20
        {100.0f, 0.0, 0},      // 21
        {50.0f, 0.0, 0},       // 22
        {200.0f, 0.0, 1},      // 23
    }};
    // The index is not checked, so callers must test IsSlider first. Rows with a toValue of 0
    // depend on StoreSliderValue taking its integer branch.
    return kScales[static_cast<size_t>(kind - 13)];
}

// Truncated toward zero and held to the 32-bit range; not a number gives 0.
int32_t Truncated(double value) {
    // Tested first because fmax and fmin drop a NaN and would return a bound instead. The clamp is
    // needed since converting an out-of-range double to int32_t is undefined.
    if (std::isnan(value))
        return 0;
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(std::fmin(std::fmax(value, kLow), kHigh)));
}

} // namespace

std::byte* CallerBytes(uint32_t address) {
    return reinterpret_cast<std::byte*>(static_cast<uintptr_t>(address));
}

ParameterList::ParameterList(uint32_t address) : address_(address) {
    if (address == 0)
        return;
    const std::byte* list = CallerBytes(address);
    records_ = Load<uint32_t>(list + kListRecordsOffset);
    const auto count = Load<int16_t>(list + kListCountOffset);
    // A null record address or a negative count makes the list empty, so loops over Count() never
    // reach Record.
    count_ = records_ == 0 || count < 0 ? int16_t{0} : count;
}

// Does no range check: the index must be from 0 to Count() - 1. The pointer leads into the
// caller's own memory.
std::byte* ParameterList::Record(int16_t index) const {
    return CallerBytes(records_) + static_cast<size_t>(index) * kRecordSize;
}

std::string FieldText(const std::byte* field) {
    const auto* text = reinterpret_cast<const char*>(field);
    // The bounded length matters for a field filled to its end without a NUL.
    return std::string(text, strnlen(text, kTextField));
}

int32_t KindOf(const std::byte* record) {
    return Load<int32_t>(record + kKindOffset);
}

bool IsSlider(int32_t kind) {
    return kind >= 13 && kind <= 23;
}

bool HasControl(int32_t kind) {
    return FormOfKind(kind) != ValueForm::kNone;
}

void CreateControl(intptr_t dialog, int32_t item, int32_t kind, const unsigned char* label) {
    static const unsigned char kEmpty[1] = {0};
    if (const RealEdit* edit = FindRealEdit(kind)) {
        HostCreateEditReal(gHostCallback, dialog, item, edit->realKind, 1.0, edit->width);
    } else if (const IntegerEdit* edit = FindIntegerEdit(kind)) {
        HostCreateEditInteger(gHostCallback, dialog, item, 5, edit->width);
    } else if (IsSlider(kind)) {
        // Only sliders and check boxes use the label themselves; the other controls rely on the
        // static text that BuildDialog puts beside them.
        HostCreateCustomControl(gHostCallback, dialog, item, kSliderControl, HostAddress(*label),
                                kSliderRange);
    } else if (kind == 1) {
        HostCreateCustomControl(gHostCallback, dialog, item, kColourControl, HostAddress(kEmpty),
                                0);
    } else if (kind == 3) {
        HostCreatePullDownMenu(gHostCallback, dialog, item, 20);
    } else if (kind == 5) {
        HostCreateCheckBox(gHostCallback, dialog, item, HostAddress(*label));
    }
}

int32_t SliderPosition(int32_t kind, const std::byte* value) {
    const SliderScale scale = ScaleOf(kind);
    if (FormOfKind(kind) == ValueForm::kInteger) {
        const auto v = static_cast<double>(Load<int32_t>(value));
        // For kind 23, the value 3 gives (3 - 1) x 200 = position 400.
        return Truncated((v - scale.offset) * static_cast<double>(scale.toPosition));
    }
    // The product is a float, as the value is.
    const float scaled = (Load<float>(value) - static_cast<float>(scale.offset)) * scale.toPosition;
    // For kind 13, the value 1.5 gives (1.5 - 1) x 500 = position 250, and the way back is 250 x
    // 0.002 + 1 = 1.5.
    return Truncated(scaled);
}

void StoreSliderValue(int32_t kind, int32_t position, std::byte* value) {
    const SliderScale scale = ScaleOf(kind);
    if (FormOfKind(kind) == ValueForm::kInteger) {
        const auto divisor = static_cast<int32_t>(scale.toPosition);
        // Whole-number division makes the slider move in steps: for kind 23, positions 400 to 599
        // all give 2 + 1 = 3.
        Store<int32_t>(value, position / divisor + scale.offset);
        return;
    }
    Store<float>(value, static_cast<float>(position * scale.toValue + scale.offset));
}

void SetControl(intptr_t dialog, int32_t item, const std::byte* record) {
    const int32_t kind = KindOf(record);
    const std::byte* value = ValueOf(record);
    if (IsSlider(kind)) {
        HostSetItemValue(gHostCallback, dialog, item, SliderPosition(kind, value));
    } else if (const RealEdit* edit = FindRealEdit(kind)) {
        // Only kind 6 stores a double; the other real kinds store a float, and ReadControl must
        // write the same type back.
        const double v = kind == 6 ? Load<double>(value) : Load<float>(value);
        HostSetItemReal(gHostCallback, dialog, item, edit->realKind, v);
    } else if (FindIntegerEdit(kind) != nullptr) {
        HostSetItemInteger(gHostCallback, dialog, item, Load<int32_t>(value));
    } else if (kind == 1) {
        std::array<uint16_t, 3> colour{};
        // Each component is a byte value kept in a 16-bit word. A stored 256 would give 65792, so
        // the result is held at 65535 to keep it from wrapping.
        for (size_t i = 0; i < colour.size(); ++i)
            colour[i] = static_cast<uint16_t>(
                std::min<uint32_t>(Load<uint16_t>(value + 2 * i) * kColourScale, UINT16_MAX));
        HostSetItemColor(gHostCallback, dialog, item, HostAddress(colour));
    } else if (kind == 3) {
        // The record counts choices from 1 and the menu from 0, so a stored 1 selects choice 0;
        // ReadControl adds the 1 again.
        HostSelectChoice(gHostCallback, dialog, item, Load<int32_t>(value) - 1, 1);
    } else if (kind == 5) {
        HostSetItemBoolean(gHostCallback, dialog, item, Load<uint8_t>(value));
    }
}

void ReadControl(intptr_t dialog, int32_t item, std::byte* record) {
    const int32_t kind = KindOf(record);
    std::byte* value = ValueOf(record);
    if (IsSlider(kind)) {
        int32_t position = 0;
        HostGetItemValue(gHostCallback, dialog, item, HostAddress(position));
        StoreSliderValue(kind, position, value);
    } else if (const RealEdit* edit = FindRealEdit(kind)) {
        double v = 0;
        // When the host cannot read the field as a number, the record keeps its former value;
        // integer fields behave the same way.
        if (!HostGetItemReal(gHostCallback, dialog, item, edit->realKind, HostAddress(v)))
            return;
        if (kind == 6)
            Store<double>(value, v);
        else
            Store<float>(value, static_cast<float>(v));
    } else if (FindIntegerEdit(kind) != nullptr) {
        int32_t v = 0;
        if (HostGetItemInteger(gHostCallback, dialog, item, HostAddress(v)))
            Store<int32_t>(value, v);
    } else if (kind == 1) {
        std::array<uint16_t, 3> colour{};
        HostGetItemColor(gHostCallback, dialog, item, HostAddress(colour));
        for (size_t i = 0; i < colour.size(); ++i)
            Store<uint16_t>(value + 2 * i, static_cast<uint16_t>(colour[i] / kColourScale));
    } else if (kind == 3) {
        Store<int32_t>(value, SelectedChoice(dialog, item) + 1);
    } else if (kind == 5) {
        Store<uint8_t>(value, ItemBoolean(dialog, item) ? 1 : 0);
    }
}

EntryCheck CheckEntry(intptr_t dialog, int32_t item, int32_t kind) {
    for (const RealRange& range : kRealRanges) {
        if (range.kind != kind)
            continue;
        double v = 0;
        // Text that is not a number fails here too and gets the same note as a number out of
        // range.
        const bool valid =
            HostGetItemReal(gHostCallback, dialog, item, kRealNumber, HostAddress(v)) &&
            v >= range.low && v <= range.high;
        return {valid, valid ? int16_t{0} : RealNote(range)};
    }
    if (kind == 6) {
        double v = 0;
        // Lengths have no limits, only the demand that the host can read them. The note is 0, so
        // Validate selects the text without showing an alert.
        return {HostGetItemReal(gHostCallback, dialog, item, kRealLength, HostAddress(v)) != 0, 0};
    }
    if (const IntegerEdit* edit = FindIntegerEdit(kind)) {
        int32_t v = 0;
        const bool valid = HostGetItemInteger(gHostCallback, dialog, item, HostAddress(v)) &&
                           v >= 0 && v <= edit->high;
        return {valid, valid ? int16_t{0} : edit->note};
    }
    return {};
}

} // namespace MaterialTuner
