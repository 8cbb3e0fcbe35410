/*
 * Converts object variables between their stored bytes and JSON objects with a single key. A value
 * gets a typed form only when its unused tail is zero and its contents are finite numbers or
 * printable ASCII; otherwise the caller gets nothing. In the other direction the key is checked
 * first and then the value against its kind, and a mismatch ends in an exception from Refuse. The
 * two directions share no state but have to agree on keys and kinds, so a new kind needs its
 * branch in both and its key in IsTypedVariableJson.
 */
#include "TypedVariableJson.h"

#include "TypedValue.h"
#include "Vector2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace simhost {
namespace {

using nlohmann::json;

[[noreturn]] void Refuse(const json& in, const char* why) {
    throw std::invalid_argument("typed object variable " + in.dump() + " " + why);
}

// A typed form has no place for bytes past `used`, so a nonzero one there would be lost on the way
// back. An empty tail counts as zero.
bool ZeroFrom(const TypedValueBytes& value, size_t used) {
    return std::all_of(value.value.begin() + used, value.value.end(),
                       [](uint8_t byte) { return byte == 0; });
}

template <class T> T Read(const TypedValueBytes& value) {
    T out;
    std::memcpy(&out, value.value.data(), sizeof out);
    return out;
}

template <class T> T WholeNumber(const json& in, const json& number) {
    // Unsigned is tested first because the library's is_number_integer is true for unsigned
    // numbers too, and 18446744073709551615 read as int64_t would pass as -1. For a short, 40000
    // is above 32767 and refused; 3.0 is a float, matches neither test and is refused as well.
    const bool fits = number.is_number_unsigned()
                          ? number.get<uint64_t>() <= uint64_t(std::numeric_limits<T>::max())
                      : number.is_number_integer()
                          ? number.get<int64_t>() >= std::numeric_limits<T>::min() &&
                                number.get<int64_t>() <= std::numeric_limits<T>::max()
                          : false;
    if (!fits)
        Refuse(in, "needs a whole number in the range of its kind");
    return static_cast<T>(number.get<int64_t>());
}

// Whole numbers are taken too: {"real": 2} gives 2.0.
double RealNumber(const json& in, const json& number) {
    if (!number.is_number())
        Refuse(in, "needs a number");
    return number.get<double>();
}

// JSON carries finite numbers and plain text only.
bool Writable(double x) {
    return std::isfinite(x);
}

// Bytes from 0x80 up need not form valid UTF-8, which a JSON string must be, so such text gets no
// typed form.
bool PlainText(const uint8_t* characters, size_t count) {
    return std::all_of(characters, characters + count,
                       [](uint8_t c) { return c >= 0x20 && c < 0x7F; });
}

} // namespace

std::optional<json> TypedVariableJson(const TypedValueBytes& value) {
    switch (value.kind) {
    case TypedValue::kBoolean:
        // A byte of 2 would come back as 1, so only 0 and 1 count as booleans.
        if (value.value[0] <= 1 && ZeroFrom(value, 1))
            return json{{"bool", value.value[0] == 1}};
        break;
    case TypedValue::kShort:
        if (ZeroFrom(value, sizeof(int16_t)))
            return json{{"short", Read<int16_t>(value)}};
        break;
    case TypedValue::kLong:
        if (ZeroFrom(value, sizeof(int32_t)))
            return json{{"long", Read<int32_t>(value)}};
        break;
    case TypedValue::kReal:
        if (ZeroFrom(value, sizeof(double)) && Writable(Read<double>(value)))
            return json{{"real", Read<double>(value)}};
        break;
    case TypedValue::kPoint: {
        const auto point = Read<Vector2D>(value);
        if (ZeroFrom(value, sizeof point) && Writable(point.x) && Writable(point.y))
            return json{{"point", {point.x, point.y}}};
        break;
    }
    case TypedValue::kTransform: {
        const auto numbers = Read<std::array<double, 12>>(value);
        if (ZeroFrom(value, sizeof numbers) &&
            std::all_of(numbers.begin(), numbers.end(), Writable))
            return json{{"transform", numbers}};
        break;
    }
    case TypedValue::kPString: {
        // The first byte is the length: "ab" is stored as 2, 'a', 'b', and the tail is checked
        // from byte 3.
        const size_t length = value.value[0];
        if (ZeroFrom(value, 1 + length) && PlainText(value.value.data() + 1, length))
            return json{
                {"text", std::string(value.value.begin() + 1, value.value.begin() + 1 + length)}};
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

bool IsTypedVariableJson(const json& in) {
    if (!in.is_object() || in.size() != 1)
        return false;
    // The size check above guarantees an entry for begin() to point at.
    const std::string& key = in.begin().key();
    return key == "bool" || key == "short" || key == "long" || key == "real" || key == "point" ||
           key == "transform" || key == "text";
}

TypedValueBytes TypedVariableFromJson(const json& in) {
    if (!IsTypedVariableJson(in))
        Refuse(in, "has no typed form");
    const std::string& key = in.begin().key();
    const json& v = in.begin().value();
    if (key == "bool") {
        if (!v.is_boolean())
            Refuse(in, "needs true or false");
        return StoredTypedValue(uint8_t{v.get<bool>()}, TypedValue::kBoolean);
    }
    if (key == "short")
        return StoredTypedValue(WholeNumber<int16_t>(in, v), TypedValue::kShort);
    if (key == "long")
        return StoredTypedValue(WholeNumber<int32_t>(in, v), TypedValue::kLong);
    if (key == "real")
        return StoredTypedValue(RealNumber(in, v), TypedValue::kReal);
    if (key == "point") {
        if (!v.is_array() || v.size() != 2)
            Refuse(in, "needs [x, y]");
        return StoredTypedValue(Vector2D(RealNumber(in, v[0]), RealNumber(in, v[1])),
                                TypedValue::kPoint);
    }
    if (key == "transform") {
        // The twelve numbers form one flat list; three nested rows would have size 3 and be
        // refused.
        if (!v.is_array() || v.size() != 12)
            Refuse(in, "needs twelve numbers: three rows, then the offset");
        std::array<double, 12> numbers{};
        for (size_t i = 0; i < numbers.size(); ++i)
            numbers[i] = RealNumber(in, v[i]);
        return StoredTypedValue(numbers, TypedValue::kTransform);
    }
    // Only "text" is left by now. A key added to IsTypedVariableJson without a branch above would
    // be read as text here.
    if (!v.is_string())
        Refuse(in, "needs a string");
    const std::string text = v.get<std::string>();
    // The length has to fit in one byte: 300 would be stored as 44. size() counts bytes, not
    // characters.
    if (text.size() > 255)
        Refuse(in, "is longer than 255 characters");
    TypedValueBytes out;
    out.kind = TypedValue::kPString;
    out.value[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), out.value.begin() + 1);
    return out;
}

} // namespace simhost
