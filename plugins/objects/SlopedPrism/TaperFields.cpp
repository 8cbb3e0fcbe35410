// The edit fields of the reshape mode: the length field of a centre-handle
// drag, the angle field of an edge-handle drag, and what the host's field
// messages ask of them.
#include "TaperReshape.h"

#include "HostAddress.h"
#include "HostRoutines.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kLabel = 1;
constexpr int32_t kShowValue = 3;
constexpr int32_t kTextEntered = 4;
constexpr int32_t kClear = 5;
constexpr int32_t kLabelList = 11012;
constexpr int32_t kLengthLabelItem = 1;
constexpr int32_t kAngleLabelItem = 2;
// One less than the 22 bytes of ToolFieldText::first, whose first byte holds the length.
constexpr size_t kMaxLabel = 21;

// Copies the bytes out, so the address needs no particular alignment for T.
template <class T> T ReadAt(intptr_t address, size_t offset) {
    T value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(address) + offset, sizeof value);
    return value;
}

// The field a message serves: the length field when there is one, else the
// angle field.
bool ServesLength(const TaperToolData& data) {
    return data.lengthField != 0;
}

// Gives 0 when no drag has an edit field, which the callers test before they address the host.
// BeginTaperDrag creates one field per drag, so choosing the length field first is not ambiguous.
int32_t ServedField(const TaperToolData& data) {
    return ServesLength(data) ? data.lengthField : data.angleField;
}

void ClearTypedText(int32_t field, int32_t part) {
    ToolFieldText text;
    text.Clear();
    HostSetToolFieldEditText(gHostCallback, field, part, HostAddress(text));
}

void ShowLabel(const TaperToolData& data) {
    const int32_t field = ServedField(data);
    if (field == 0)
        return;
    unsigned char label[256] = {};
    HostGetIndexedString(gHostCallback, kLabelList,
                         ServesLength(data) ? kLengthLabelItem : kAngleLabelItem,
                         reinterpret_cast<intptr_t>(label), 1);
    ToolFieldText text;
    text.Clear();
    // A longer label is cut to fit: one of 30 characters gets the length byte 21, and just those
    // 21 characters are copied after it.
    text.first[0] = static_cast<unsigned char>(std::min<size_t>(label[0], kMaxLabel));
    std::memcpy(text.first + 1, label + 1, text.first[0]);
    HostSetToolFieldText(gHostCallback, field, 0, HostAddress(text));
}

// A typed value is shown in preference to the one the drag gives. The length field shows the
// resulting height, while currentHeight holds the base's shift during a base centre drag, so that
// case is worked out from the cursor: a start height of 10 and a cursor 3 along the direction show
// 7.
void ShowValue(const TaperToolData& data) {
    if (ServesLength(data)) {
        double value = data.currentHeight;
        Point3D cursor;
        if (data.typedLength != nullptr)
            value = *data.typedLength;
        else if (data.IsActive(data.baseCentreHandle) &&
                 HostGetCursorPoint3D(gHostCallback, HostAddress(cursor)))
            value = data.startHeight - DotProduct3D(cursor - data.dragStart, data.direction);
        HostSetToolFieldLength(gHostCallback, data.lengthField, 0, HostAddress(value));
        return;
    }
    if (data.angleField == 0)
        return;
    double value = data.currentAngle;
    // The base edge drag stores its angle with the opposite sign to the one ApplyTaperDrag writes,
    // so the field shows it negated: a dragged 11.3 appears as -11.3.
    if (data.typedAngle != nullptr)
        value = *data.typedAngle;
    else if (data.IsActive(data.baseEdgeHandle))
        value = -value;
    HostSetToolFieldAngle(gHostCallback, data.angleField, 0, HostAddress(value));
}

// The entry: a 16-bit part number followed by a length-prefixed text. A text
// that parses becomes the typed value; one that does not keeps the earlier.
void TakeText(intptr_t entry, TaperToolData& data) {
    const int32_t field = ServedField(data);
    if (field == 0 || entry == 0)
        return;
    const auto part = ReadAt<int16_t>(entry, 0);
    const intptr_t text = entry + 2;
    // The typed text is blanked before parsing, so an entry that does not parse vanishes from the
    // field as well.
    ClearTypedText(field, part);
    const bool length = ServesLength(data);
    double value = 0;
    const bool parsed = length ? HostParseLength(gHostCallback, text, HostAddress(value))
                               : HostParseAngle(gHostCallback, text, HostAddress(value));
    if (!parsed)
        return;
    // The new block is allocated and filled before the old one is freed, so a failed allocation
    // leaves the earlier typed value in force. The tool data owns the block until another entry, a
    // clear message or DeleteTaperFields frees it.
    auto* block = reinterpret_cast<double*>(HostAllocateBlock(gHostCallback, sizeof(double)));
    if (block == nullptr)
        return;
    std::memcpy(block, &value, sizeof value);
    double*& typed = length ? data.typedLength : data.typedAngle;
    if (typed != nullptr)
        HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(typed));
    typed = block;
    if (length) {
        HostSetToolFieldLength(gHostCallback, field, 0, reinterpret_cast<intptr_t>(block));
        return;
    }
    HostSetToolFieldAngle(gHostCallback, field, 0, reinterpret_cast<intptr_t>(block));
    if (data.IsActive(data.baseEdgeHandle))
        data.currentAngle = -data.currentAngle;
}

void ClearEntry(int32_t part, TaperToolData& data) {
    const int32_t field = ServedField(data);
    if (field != 0) {
        ClearTypedText(field, part);
        // A null pointer is what hands the drag back to the cursor, since the preview and the
        // drag's end both test it. It must be set after the free, or they would read a released
        // block.
        double*& typed = ServesLength(data) ? data.typedLength : data.typedAngle;
        if (typed != nullptr)
            HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(typed));
        typed = nullptr;
    }
    ToolFieldText text;
    text.Clear();
    HostSetToolFieldText(gHostCallback, data.angleField, part, HostAddress(text));
}

} // namespace

// A null message or an unknown kind changes nothing. The tool data decides which field is meant,
// as the message itself names none.
void HandleTaperFieldMessage(intptr_t message, TaperToolData& data) {
    if (message == 0)
        return;
    switch (ReadAt<int32_t>(message, 0)) {
    case kLabel:
        ShowLabel(data);
        break;
    case kShowValue:
        ShowValue(data);
        break;
    case kTextEntered:
        TakeText(ReadAt<uint32_t>(message, 4), data);
        break;
    case kClear:
        ClearEntry(ReadAt<int16_t>(message, 4), data);
        break;
    default:
        break;
    }
}
