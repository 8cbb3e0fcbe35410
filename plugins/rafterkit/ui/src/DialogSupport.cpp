#include "DialogSupport.h"

#include "HostAddress.h"
#include "HostRoutines.h"

namespace UI {

PText MakeText(const char* text) {
    PText out{};
    CStringToPString(text, out.data(), out.size());
    return out;
}

PText ListText(int16_t list, int16_t item, const char* fallback) {
    PText text{};
    HostGetIndexedString(gHostCallback, list, item, HostAddress(text), 1);
    return PStringIsEmpty(text.data()) ? MakeText(fallback) : text;
}

double ItemReal(int32_t dialog, int32_t item, int32_t kind, double current) {
    double value = current;
    return HostGetItemReal(gHostCallback, dialog, item, kind, HostAddress(value)) ? value : current;
}

int32_t ItemInteger(int32_t dialog, int32_t item, int32_t current) {
    int32_t value = current;
    return HostGetItemInteger(gHostCallback, dialog, item, HostAddress(value)) ? value : current;
}

bool ItemBoolean(int32_t dialog, int32_t item) {
    uint8_t state = 0;
    HostGetItemBoolean(gHostCallback, dialog, item, HostAddress(state));
    return state != 0;
}

void SetItemBoolean(int32_t dialog, int32_t item, bool on) {
    HostSetItemBoolean(gHostCallback, dialog, item, on ? 1 : 0);
}

void Enable(int32_t dialog, int32_t item, bool on) {
    HostEnableItem(gHostCallback, dialog, item, on ? 1 : 0);
}

int16_t SelectedChoice(int32_t dialog, int32_t item) {
    int16_t index = -1;
    HostGetSelectedChoice(gHostCallback, dialog, item, HostAddress(index));
    return index;
}

void InsertChoice(int32_t dialog, int32_t item, const PText& text, int32_t index) {
    HostInsertChoice(gHostCallback, dialog, item, HostAddress(text), index);
}

void InsertChoice(int32_t dialog, int32_t item, const std::string& text, int32_t index) {
    InsertChoice(dialog, item, MakeText(text.c_str()), index);
}

void SelectChoice(int32_t dialog, int32_t item, int32_t index) {
    HostSelectChoice(gHostCallback, dialog, item, index, 1);
}

} // namespace UI
