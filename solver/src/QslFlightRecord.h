#pragma once

#include <cstdint>
#include <string>

#include "journal/QslFlightRecorder.h"
#include "qsl/QSLDimensionType.h"
#include "qsl/QSLEntityType.h"

// The fields of a C API call as the flight record holds them: handles, integers, kinds and flags
// in 32 bits (a handle by its low 32 bits), numbers as binary64, texts with their length.
namespace QslFlightRecord {

inline void Put(QslFlightRecorder& r, unsigned long handle) {
    r.putLong(static_cast<std::uint32_t>(handle));
}
inline void Put(QslFlightRecorder& r, int value) {
    r.putLong(static_cast<std::uint32_t>(value));
}
inline void Put(QslFlightRecorder& r, QSLEntityType type) {
    Put(r, static_cast<int>(type));
}
inline void Put(QslFlightRecorder& r, QSLDimensionType type) {
    Put(r, static_cast<int>(type));
}
inline void Put(QslFlightRecorder& r, bool flag) {
    r.putLong(flag ? 1 : 0);
}
inline void Put(QslFlightRecorder& r, double value) {
    r.putDouble(value);
}
inline void Put(QslFlightRecorder& r, const std::string& text) {
    r.putString(text);
}

// Appends the call's record (its opcode, then its arguments in order) while a recorder records.
template <typename... Fields> void Write(std::uint32_t opcode, const Fields&... fields) {
    QslFlightRecorder* recorder = QslFlightRecorder::instance();
    if (recorder == nullptr)
        return;
    recorder->putLong(opcode);
    (Put(*recorder, fields), ...);
}

} // namespace QslFlightRecord
