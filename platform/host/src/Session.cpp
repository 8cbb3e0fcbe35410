/*
 * Turns a JSON description of a host session into a Session and hands its settings and user
 * answers to a SimHost. LoadSessionFile reads the text and passes it to ParseSession, where Read
 * sends each top-level key to the converter for its kind of entry. The converters check types,
 * ranges and array lengths through As, Tuple, Array and Single, and report a bad value by throwing
 * SessionError, which ParseSession turns into an error text. ApplySession is a separate, later
 * step; it leaves the tool steps, reshape steps and library calls in the Session.
 */
#include "simhost/Session.h"

#include "simhost/SimHost.h"

#include "LibraryCallBlock.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace simhost {
namespace {

using nlohmann::json;

// Thrown for content that is valid JSON but not a valid session. It derives from runtime_error, so
// the logic_error handler around std::stoi in Read lets it pass.
struct SessionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returns, which lets the converters end in a call to it without a return value after it.
// The message quotes the offending value as JSON.
[[noreturn]] void Fail(const std::string& where, const json& value) {
    throw SessionError("bad " + where + ": " + value.dump());
}

// The value as a T; the where names it in the error.
template <class T> T As(const json& value, const std::string& where) {
    // The order of the branches matters: bool is an integral type too, so it has to be picked out
    // before the integer branch. An integer must fit T, so 40000 read as int16_t fails, and so
    // does 3.0, which JSON stores as a floating-point number. The last branch, used for double,
    // takes whole numbers as well.
    if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string())
            Fail(where, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            Fail(where, value);
    } else if constexpr (std::is_integral_v<T>) {
        // Unsigned values beyond the signed range would wrap when read signed.
        if (!value.is_number_integer() ||
            (value.is_number_unsigned() &&
             value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) ||
            value.get<int64_t>() < std::numeric_limits<T>::min() ||
            value.get<int64_t>() > std::numeric_limits<T>::max())
            Fail(where, value);
    } else {
        if (!value.is_number())
            Fail(where, value);
    }
    return value.get<T>();
}

// An array of exactly n elements.
const json& Tuple(const json& value, size_t n, const std::string& where) {
    if (!value.is_array() || value.size() != n)
        Fail(where, value);
    return value;
}

// Hands back its own argument, so a caller can check the value and loop over it in one expression;
// the reference lives as long as the JSON document.
const json& Array(const json& value, const std::string& where) {
    if (!value.is_array())
        Fail(where, value);
    return value;
}

// An object of one key: the key and its value.
std::pair<std::string, const json*> Single(const json& value, const std::string& where) {
    if (!value.is_object() || value.size() != 1)
        Fail(where, value);
    // The second member points into the JSON value rather than copying it, so it must not outlive
    // that value.
    return {value.begin().key(), &value.begin().value()};
}

XY Point(const json& value, const std::string& where) {
    const json& p = Tuple(value, 2, where);
    return {As<double>(p[0], where), As<double>(p[1], where)};
}

// Accepts the words "ok" and "cancel" or an object with one key. For example, {"type": [4, "abc"]}
// types abc into item 4.
UserAction DialogAction(const json& value) {
    const std::string where = "dialog action";
    if (value == "ok")
        return UserAction::OK();
    if (value == "cancel")
        return UserAction::Cancel();
    const auto [key, argument] = Single(value, where);
    // A hit has two forms: [5, 40] hits item 5 with data word 40, while a plain 5 gives the item
    // alone. The array form is tested first, since the plain form would reject an array as no
    // integer.
    if (key == "hit" && argument->is_array()) {
        const json& h = Tuple(*argument, 2, where);
        return UserAction::Hit(As<int32_t>(h[0], where), As<int32_t>(h[1], where));
    }
    if (key == "hit")
        return UserAction::Hit(As<int32_t>(*argument, where));
    if (key == "type") {
        const json& t = Tuple(*argument, 2, where);
        return UserAction::Type(As<int32_t>(t[0], where), As<std::string>(t[1], where));
    }
    if (key == "choose") {
        const json& c = Tuple(*argument, 2, where);
        return UserAction::Choose(As<int32_t>(c[0], where), As<int32_t>(c[1], where));
    }
    if (key == "colour") {
        const json& c = Tuple(*argument, 2, where);
        // The colour is nested in the pair as [item, [red, green, blue]], and each component has
        // to lie within 0 to 65535.
        const json& rgb = Tuple(c[1], 3, where);
        return UserAction::Colour(As<int32_t>(c[0], where),
                                  {As<uint16_t>(rgb[0], where), As<uint16_t>(rgb[1], where),
                                   As<uint16_t>(rgb[2], where)});
    }
    Fail(where, value);
}

// The two plain words need no argument; the other steps are objects with one key, whose name
// selects the shape of the argument.
ToolStep Step(const json& value) {
    const std::string where = "tool step";
    ToolStep step;
    if (value == "complete" || value == "cancel") {
        step.kind = value == "complete" ? ToolStep::Kind::Complete : ToolStep::Kind::Cancel;
        return step;
    }
    const auto [key, argument] = Single(value, where);
    if (key == "click" || key == "move") {
        step.kind = key == "click" ? ToolStep::Kind::Click : ToolStep::Kind::Move;
        step.point = Point(*argument, where);
    } else if (key == "mode") {
        // Both messages of a mode step must fit 16 bits, whereas those of an event step may use
        // 32.
        const json& m = Tuple(*argument, 2, where);
        step.kind = ToolStep::Kind::Mode;
        step.message1 = As<int16_t>(m[0], where);
        step.message2 = As<int16_t>(m[1], where);
    } else if (key == "event") {
        // This branch leaves step.kind at the value ToolStep starts with, so a change of that
        // initial value would change what an event step means.
        const json& e = Tuple(*argument, 3, where);
        step.action = As<int32_t>(e[0], where);
        step.message1 = As<int32_t>(e[1], where);
        step.message2 = As<int32_t>(e[2], where);
    } else {
        Fail(where, value);
    }
    return step;
}

XYZ Point3(const json& value, const std::string& where) {
    const json& p = Tuple(value, 3, where);
    return {As<double>(p[0], where), As<double>(p[1], where), As<double>(p[2], where)};
}

ReshapeStep ReshapeStepFrom(const json& value) {
    const std::string where = "reshape step";
    using Kind = ReshapeStep::Kind;
    ReshapeStep step;
    // An end step is a default-constructed ReshapeStep, so the initial kind in that struct has to
    // remain the one for the end.
    if (value == "end")
        return step;
    const auto [key, argument] = Single(value, where);
    if (key == "start") {
        step.kind = Kind::Start;
        step.text = As<std::string>(*argument, where);
    } else if (key == "grab" || key == "move" || key == "release") {
        step.kind = key == "grab" ? Kind::Grab : key == "move" ? Kind::Move : Kind::Release;
        step.point = Point3(*argument, where);
    } else if (key == "field" || key == "clear" || key == "event") {
        // These three share one form, a single 16-bit number; only the kind tells them apart.
        step.kind = key == "field" ? Kind::Field : key == "clear" ? Kind::Clear : Kind::Event;
        step.number = As<int16_t>(*argument, where);
    } else if (key == "type") {
        const json& t = Tuple(*argument, 2, where);
        step.kind = Kind::Type;
        step.number = As<int16_t>(t[0], where);
        step.text = As<std::string>(t[1], where);
        // The limit counts bytes, not characters, so text with multi-byte UTF-8 characters reaches
        // it sooner.
        if (step.text.size() > 255)
            Fail(where + " (a text holds at most 255 bytes)", t[1]);
    } else {
        Fail(where, value);
    }
    return step;
}

// One row per key that a slot may use in the session. Slot takes the first row whose name it
// finds, and a separate "kind" entry in the session overrides slotKind. Rows may share a kind:
// "path" is stored as a text, and Slot tells it apart by its name.
struct SlotKindName {
    const char* name;
    SlotValue::Kind kind;
    int16_t slotKind; // the default kind written into the slot
};

// A real's kind is the host's own: no library reads it.
constexpr SlotKindName kSlotKinds[] = {
    {"short", SlotValue::Kind::Short, kSlotShort},
    {"long", SlotValue::Kind::Long, kSlotLong},
    {"bool", SlotValue::Kind::Bool, kSlotBoolean},
    {"real", SlotValue::Kind::Real, 0},
    {"text", SlotValue::Kind::Text, kSlotString},
    {"handle", SlotValue::Kind::Handle, kSlotHandle},
    {"from", SlotValue::Kind::From, kSlotLong},
    {"path", SlotValue::Kind::Text, kSlotString},
    {"memory", SlotValue::Kind::Memory, 0},
    {"cell", SlotValue::Kind::Cell, kSlotLong},
    {"fromCell", SlotValue::Kind::FromCell, 0},
    {"cstring", SlotValue::Kind::CString, 0},
    {"texts", SlotValue::Kind::Texts, 0},
    {"shaderParameters", SlotValue::Kind::ShaderList, 0},
};

// Whether every component of the value fits the field its kind stores it in.
bool FitsItsKind(const ShaderParameterFields& parameter) {
    using ShaderParameters::ValueForm;
    // Forms without a case that sets low keep 0 as their lower bound, so a colour component of -1
    // or a byte of 256 is refused. An empty value passes, as there is no component to check.
    double low = 0;
    double high = 0;
    switch (ShaderParameters::FormOfKind(parameter.kind)) {
    case ValueForm::kColour:
        high = std::numeric_limits<uint16_t>::max();
        break;
    case ValueForm::kByte:
        high = std::numeric_limits<uint8_t>::max();
        break;
    case ValueForm::kInteger:
        low = std::numeric_limits<int32_t>::min();
        high = std::numeric_limits<int32_t>::max();
        break;
    case ValueForm::kFloat:
        // The lowest float is the negated maximum; numeric_limits::min would give the smallest
        // positive normal number instead.
        high = std::numeric_limits<float>::max();
        low = -high;
        break;
    case ValueForm::kDouble:
    case ValueForm::kNone:
        return true;
    }
    return std::all_of(parameter.value.begin(), parameter.value.end(),
                       [low, high](double v) { return v >= low && v <= high; });
}

ShaderParameterFields ShaderParameter(const json& value, const std::string& where) {
    if (!value.is_object())
        Fail(where, value);
    ShaderParameterFields parameter;
    for (const auto& [key, item] : value.items()) {
        if (key == "name" || key == "help") {
            std::string& text = key == "name" ? parameter.name : parameter.help;
            text = As<std::string>(item, where);
            // The text must be shorter than the field, which leaves at least one byte of it
            // unused.
            if (text.size() >= ShaderParameters::kTextField)
                Fail(where + " (a text holds at most 254 bytes)", item);
        } else if (key == "kind") {
            parameter.kind = As<int32_t>(item, where);
        } else if (key == "value") {
            for (const json& component : Array(item, where))
                parameter.value.push_back(As<double>(component, where));
        } else {
            Fail(where + " key " + key, item);
        }
    }
    // Checked after the loop because the value's range depends on the kind, and both must have
    // been read whatever the order of the keys.
    if (!FitsItsKind(parameter))
        Fail(where + " (a value that its kind cannot hold)", value);
    return parameter;
}

// Each key sets one field of the context; the others stay 0.
ShaderPreviewContext PreviewContext(const json& value) {
    using namespace ShaderParameters;
    const std::string where = "previewContext";
    if (!value.is_object())
        Fail(where, value);
    // The zero fill does more than set defaults: the name below is copied without a terminator and
    // relies on the zeros behind it.
    ShaderPreviewContext context{};
    // Copies the number's bytes to its offset, which need not be aligned for its type. The type
    // passed in decides how many bytes are written, so the As<int16_t> and As<int32_t> in the
    // calls below fix the field widths.
    auto put = [&context](size_t offset, auto number) {
        std::memcpy(context.data() + offset, &number, sizeof number);
    };
    constexpr std::pair<const char*, ContextOffset> kFlags[] = {
        {"placeOverPreview", kPlaceOverPreview},
        {"secondRadio", kSecondRadio},
        {"livePreview", kLivePreview},
        {"secondCheck", kSecondCheck},
        {"previewAtOpen", kPreviewAtOpen},
        {"controls", kPreviewControls},
        {"secondCheckPreviews", kSecondCheckPreviews},
    };
    for (const auto& entry : value.items()) {
        // Named variables, not structured bindings: the lambda below captures the key, which
        // not every compiler allows of a binding.
        const std::string& key = entry.key();
        const json& item = entry.value();
        const auto flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                                       [&key](const auto& f) { return key == f.first; });
        // A key from the table sets a single byte to 1 or 0. Keys outside the table are tried
        // against the named fields, and an unknown key is an error rather than being skipped.
        if (flag != std::end(kFlags)) {
            context[flag->second] = As<bool>(item, where) ? 1 : 0;
        } else if (key == "area") {
            const json& a = Tuple(item, 3, where);
            put(kAreaLeft, As<int16_t>(a[0], where));
            put(kAreaTop, As<int16_t>(a[1], where));
            put(kAreaWidth, As<int16_t>(a[2], where));
        } else if (key == "count") {
            put(kCount, As<int32_t>(item, where));
        } else if (key == "name") {
            const std::string name = As<std::string>(item, where);
            // Requiring a shorter name than the field keeps a zero byte after the longest accepted
            // name.
            if (name.size() >= kContextNameSize)
                Fail(where + " (a name holds at most 255 bytes)", item);
            std::memcpy(context.data() + kName, name.data(), name.size());
        } else {
            Fail(where + " key " + key, item);
        }
    }
    return context;
}

// Slot j of call k, read after that call: both counted from 0, only calls made
// before this one.
void SlotReference(const json& from, size_t call, const std::string& where, SlotValue& slot) {
    const json& pair = Tuple(from, 2, where);
    slot.fromCall = As<int32_t>(pair[0], where);
    slot.fromSlot = As<int32_t>(pair[1], where);
    // The signs are tested before the cast to size_t, where a negative index would become huge.
    // Since the call has to be an earlier one, call 0 can refer to nothing and call 2 can name
    // calls 0 and 1. The result slot is the highest slot allowed.
    if (slot.fromCall < 0 || static_cast<size_t>(slot.fromCall) >= call || slot.fromSlot < 0 ||
        slot.fromSlot > LibraryCallBlock::kResultSlot)
        Fail(where, from);
}

SlotValue Slot(const json& value, size_t call, const std::filesystem::path& folder,
               const std::vector<LibraryCall>& earlier) {
    const std::string where = "slot of call " + std::to_string(call);
    // A slot holds one entry from kSlotKinds and may add "kind". With two keys one must be "kind",
    // so two value entries can't compete; a slot with "kind" alone matches no row and reaches the
    // Fail at the end.
    if (!value.is_object() || value.empty() || value.size() > 2 ||
        (value.size() == 2 && !value.contains("kind")))
        Fail(where, value);
    for (const SlotKindName& entry : kSlotKinds) {
        if (!value.contains(entry.name))
            continue;
        SlotValue slot;
        slot.kind = entry.kind;
        slot.slotKind = entry.slotKind;
        // An explicit kind changes just the number written into the slot; how the argument is read
        // still follows from the entry's name.
        if (value.contains("kind"))
            slot.slotKind = As<int16_t>(value["kind"], where);
        const json& argument = value[entry.name];
        switch (entry.kind) {
        case SlotValue::Kind::Short:
            slot.number = As<int16_t>(argument, where);
            break;
        case SlotValue::Kind::Long:
            slot.number = As<int32_t>(argument, where);
            break;
        case SlotValue::Kind::Bool:
            slot.number = As<bool>(argument, where) ? 1 : 0;
            break;
        case SlotValue::Kind::Real:
            slot.number = As<double>(argument, where);
            break;
        case SlotValue::Kind::Texts:
            for (const json& text : Array(argument, where))
                slot.texts.push_back(As<std::string>(text, where));
            break;
        case SlotValue::Kind::ShaderList:
            for (const json& parameter : Array(argument, where))
                slot.parameters.push_back(ShaderParameter(parameter, where));
            // The list counts its records in 16 bits.
            if (slot.parameters.size() > size_t{std::numeric_limits<int16_t>::max()})
                Fail(where + " (at most 32767 parameters)", argument);
            break;
        case SlotValue::Kind::Text:
        case SlotValue::Kind::Handle:
        case SlotValue::Kind::Memory:
        case SlotValue::Kind::CString:
            slot.text = As<std::string>(argument, where);
            // A relative path is taken from the session's folder, while an absolute one replaces
            // the folder under the rules of the / operator. Normalising works on the text alone:
            // folder /a/b with ../c.txt gives /a/c.txt, whether or not the file exists.
            if (std::string_view(entry.name) == "path")
                slot.text = (folder / slot.text).lexically_normal().string();
            // Runs after a path has been joined, so the folder's length counts towards the 255
            // bytes. Handle, memory and cstring entries share this case but are not limited here.
            if (entry.kind == SlotValue::Kind::Text && slot.text.size() > 255)
                Fail(where + " (a text holds at most 255 bytes)", argument);
            break;
        case SlotValue::Kind::Cell:
            slot.number = As<int32_t>(argument, where);
            break;
        case SlotValue::Kind::From:
            SlotReference(argument, call, where, slot);
            break;
        case SlotValue::Kind::FromCell: {
            SlotReference(argument, call, where, slot);
            // The index is within bounds because SlotReference accepts calls below the current one
            // and Read passes in the calls parsed so far, one for each earlier index.
            const auto& slots = earlier[static_cast<size_t>(slot.fromCall)].slots;
            // SlotReference checks just the range of slot numbers, so a slot that the earlier call
            // did not list has to be caught here before its kind is read.
            if (static_cast<size_t>(slot.fromSlot) >= slots.size() ||
                slots[static_cast<size_t>(slot.fromSlot)].kind != SlotValue::Kind::Cell)
                Fail(where + " (the slot named holds no cell)", argument);
            break;
        }
        }
        return slot;
    }
    Fail(where, value);
}

LibraryCall Call(const json& value, size_t index, const std::filesystem::path& folder,
                 const std::vector<LibraryCall>& earlier) {
    const std::string where = "call " + std::to_string(index);
    // The function number is required, while "slots" may be left out and then stays empty.
    if (!value.is_object() || !value.contains("function"))
        Fail(where, value);
    LibraryCall call;
    for (const auto& [key, item] : value.items()) {
        if (key == "function") {
            call.function = As<int32_t>(item, where + " function");
        } else if (key == "slots") {
            const json& slots = Array(item, where + " slots");
            if (slots.size() > LibraryCallBlock::kArgumentSlots)
                Fail(where + " (at most 10 argument slots)", slots);
            // The position in the array is the slot number that later calls use to refer to it.
            for (const json& slot : slots)
                call.slots.push_back(Slot(slot, index, folder, earlier));
        } else {
            Fail(where + " key " + key, item);
        }
    }
    return call;
}

// Fills the session key by key and throws at the first bad entry, so the session may be half
// filled then; ParseSession therefore passes a temporary one.
void Read(const json& in, const std::filesystem::path& folder, Session& session) {
    if (!in.is_object())
        Fail("session", in);
    for (const auto& [key, value] : in.items()) {
        if (key == "preferences") {
            if (!value.is_object())
                Fail("preferences", value);
            for (const auto& [number, preference] : value.items()) {
                int32_t parsed = 0;
                try {
                    size_t used = 0;
                    parsed = std::stoi(number, &used);
                    // std::stoi stops at the first character that is no digit, so "12a" would pass
                    // as 12 without this test: two characters used, three present.
                    if (used != number.size())
                        Fail("preference number", number);
                } catch (const std::logic_error&) {
                    Fail("preference number", number);
                }
                // Two spellings of one number, such as "07" and "7", share an entry, and the one
                // read later wins.
                session.preferences[parsed] = As<double>(preference, "preference " + number);
            }
        } else if (key == "folderRoot") {
            session.folderRoot = folder / As<std::string>(value, "folderRoot");
        } else if (key == "dialogs") {
            for (const json& script : Array(value, "dialogs")) {
                std::vector<UserAction> actions;
                for (const json& action : Array(script, "dialog script"))
                    actions.push_back(DialogAction(action));
                session.dialogs.push_back(std::move(actions));
            }
        } else if (key == "confirm") {
            for (const json& answer : Array(value, "confirm"))
                session.confirm.push_back(As<bool>(answer, "confirm answer"));
        } else if (key == "files") {
            for (const json& answer : Array(value, "files")) {
                // A null keeps its place in the queue as an empty answer, so the answers after it
                // still meet the right requests.
                if (answer.is_null())
                    session.files.emplace_back();
                else
                    session.files.push_back(As<std::string>(answer, "file answer"));
            }
        } else if (key == "tool") {
            for (const json& step : Array(value, "tool"))
                session.tool.push_back(Step(step));
        } else if (key == "reshape") {
            for (const json& step : Array(value, "reshape"))
                session.reshape.push_back(ReshapeStepFrom(step));
        } else if (key == "previewContext") {
            session.previewContext = PreviewContext(value);
        } else if (key == "calls") {
            const json& calls = Array(value, "calls");
            // Calls are converted in order, and each is added before the next is read, so
            // session.calls holds exactly the calls a slot may refer to.
            for (size_t i = 0; i < calls.size(); ++i)
                session.calls.push_back(Call(calls[i], i, folder, session.calls));
        } else {
            Fail("session key " + key, value);
        }
    }
}

} // namespace

bool ParseSession(const std::string& text, const std::filesystem::path& folder, Session& session,
                  std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of being
    // thrown, so it gets its own message here.
    const json in = json::parse(text, nullptr, false);
    if (in.is_discarded()) {
        error = "the session is not valid JSON";
        return false;
    }
    // Parsed into a temporary and moved over at the end, so on failure the caller's session keeps
    // its earlier content.
    Session parsed;
    try {
        Read(in, folder, parsed);
    } catch (const SessionError& failure) {
        error = failure.what();
        return false;
    }
    session = std::move(parsed);
    return true;
}

// Relative paths in the session are resolved against the folder of the file itself, not the
// current directory. Errors from the parser get the file's path put in front.
bool LoadSessionFile(const std::filesystem::path& path, Session& session, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (ParseSession(text.str(), path.parent_path(), session, error))
        return true;
    error = path.string() + ": " + error;
    return false;
}

// Preferences go first, since they are the part that can be refused here. On a refusal the folder
// root, preview context and answers are not touched, but preferences set earlier in the loop stay
// set.
bool ApplySession(SimHost& host, const Session& session, std::string& error) {
    for (const auto& [number, value] : session.preferences) {
        if (!host.Prefs().SetPreferenceValue(number, value)) {
            error =
                "preference " + std::to_string(number) + " cannot be set to " + json(value).dump();
            return false;
        }
    }
    // An absent entry leaves the host's present value in place; the same goes for the preview
    // context.
    if (session.folderRoot)
        host.Prefs().folderRoot = *session.folderRoot;
    if (session.previewContext)
        host.Preview().context = *session.previewContext;
    for (const std::vector<UserAction>& script : session.dialogs)
        host.User().QueueScript(script);
    // Appended, not assigned: answers already waiting in the host are used before those of this
    // session.
    host.User().confirmations.insert(host.User().confirmations.end(), session.confirm.begin(),
                                     session.confirm.end());
    host.User().fileChoices.insert(host.User().fileChoices.end(), session.files.begin(),
                                   session.files.end());
    return true;
}

} // namespace simhost
