// Host string lists and alerts, string comparison, the extension routine
// (HostCallByCode), host commands by name and script routines.
#include "RoutineSupport.h"

#include "simhost/RoutineTables.h"

#include <charconv>

namespace simhost {
namespace {

constexpr int32_t kAlertWithText = 700;

std::string ListText(intptr_t listId, intptr_t item) {
    const std::string* text =
        Host().Res().ListItem(static_cast<int16_t>(listId), static_cast<int>(item));
    return text ? *text : std::string();
}

template <LogKind Kind> void ShowFromList(intptr_t listId, intptr_t item) {
    Host().Log().Add(Kind, ListText(listId, item), static_cast<int16_t>(listId),
                     static_cast<int32_t>(item));
}

// The SDK hands both comparison routines NUL-terminated texts (it turns its length-prefixed
// strings into C strings first); a null address is the empty text.
std::string ReadCString(intptr_t address) {
    return address == 0 ? std::string() : std::string(reinterpret_cast<const char*>(address));
}

// Mode 2 ignores case; the other modes compare the bytes.
int Compare(intptr_t a, intptr_t b, intptr_t mode) {
    return CompareText(ReadCString(a), ReadCString(b), mode == 2);
}

// The leading decimal integer of the text, after blanks; 0 without one.
intptr_t IntegerForString(intptr_t text) {
    const std::string value = ReadPString(text);
    const char* begin = value.data();
    const char* end = begin + value.size();
    while (begin < end && *begin == ' ')
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    int32_t number = 0;
    std::from_chars(begin, end, number);
    return number;
}

int16_t RunCommandByName(intptr_t name, intptr_t) {
    const std::string command = ReadPString(name);
    if (Host().Commands().count(command) == 0)
        return -1;
    Host().Log().Add(LogKind::Command, command);
    return 0;
}

bool CallScriptRoutine(intptr_t name, intptr_t block, intptr_t) {
    const auto& routines = Host().ScriptRoutines();
    const auto it = routines.find(ReadPString(name));
    return it != routines.end() && it->second(block);
}

} // namespace

void RegisterStringRoutines(HostRoutineRegistry& r) {
    r.Set<27>(&ShowFromList<LogKind::Alert>);
    r.Set<28>(&ShowFromList<LogKind::Note>);
    r.Set<663>(&ShowFromList<LogKind::Message>);
    r.Set<387>([](intptr_t listId, intptr_t item, intptr_t out, intptr_t) {
        WritePString(out, ListText(listId, item));
    });
    r.Set<969>([](intptr_t a, intptr_t b, intptr_t mode) { return Compare(a, b, mode) == 0; });
    r.Set<970>([](intptr_t a, intptr_t b, intptr_t mode) {
        return static_cast<int16_t>(Compare(a, b, mode));
    });
    r.Set<561>(&IntegerForString);
    r.Set<326>([](intptr_t code, intptr_t in, intptr_t out) {
        return Host().Services().Call(static_cast<int32_t>(code), in, out);
    });
    r.Set<199>(&RunCommandByName);
    r.Set<667>(&CallScriptRoutine);
    r.Set<668>([](intptr_t name) { return Host().ScriptRoutines().count(ReadPString(name)) != 0; });
}

void RegisterAlertService(SimHost& host) {
    host.Services().Register(kAlertWithText, [&host](intptr_t in, intptr_t) {
        if (in == 0)
            return false;
        host.Log().Add(LogKind::Alert, ReadPString(in));
        return true;
    });
}

} // namespace simhost
