#include "journal/QslFlightRecordReader.h"

#include <bit>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "qsl/qsl.h"

namespace {

// The fields of one record after its opcode, as read: 32-bit fields ('L'), binary64 fields ('D')
// and a text ('S'), each kind in its own order.
struct Record {
    std::uint32_t longs[6] = {};
    double doubles[2] = {};
    std::string text;
};

// The fields that follow each opcode, in the order of the C API call; null for an opcode that
// names no recorded call. The first field is always the recorded model.
const char* Layout(std::int32_t opcode) {
    switch (opcode) {
    case 2:  // qslGetEntityName: handle
    case 20: // qslRemoveObject: handle
    case 27: // qslSetBoundedSupport: flag
        return "LL";
    case 3: // qslAddNode: x, y, callback
        return "LDDL";
    case 4:  // qslAddSegment: start, end
    case 5:  // qslAddCircle: centre, node on the circle
    case 10: // qslAddRadial: circle, weight
    case 14: // qslSetDimensionValue: dimension, source dimension
    case 28: // qslMergeNodes: node, node
    case 29: // qslSetWeight: dimaint, weight
        return "LLL";
    case 6: // qslAddArc: centre, start, end
        return "LLLL";
    case 8: // qslAddDistance: entity, entity, kind, weight
        return "LLLLL";
    case 1: // qslAddAngular: four handles, weight
    case 9: // qslAddConstraint: three entities, kind, weight
        return "LLLLLL";
    case 11: // qslSetNodePosition: node, x, y
        return "LLDD";
    case 12: // qslSetDimensionValue: dimension, value, relation
        return "LLDL";
    case 13: // qslSetDimensionValue: dimension, text
        return "LLS";
    case 19: // qslResolve
    case 21: // qslRewind
    case 22: // qslIsResolved
    case 23: // qslGetFirstNotImplemented
    case 25: // qslClear
        return "L";
    default:
        return nullptr;
    }
}

unsigned long Handle(std::uint32_t field) {
    return field;
}

int Int(std::uint32_t field) {
    return static_cast<std::int32_t>(field);
}

// A kind is replayed only when it is one of QSLEntityType's values, a relation only when it is
// one of QSLDimensionType's.
bool IsEntityType(std::uint32_t field) {
    return field <= static_cast<std::uint32_t>(QSL_WEIGHT);
}

bool IsDimensionType(std::uint32_t field) {
    return field <= static_cast<std::uint32_t>(QSL_EQUIVALENT);
}

// Calls the recorded function on the model with the fields read; results are dropped.
void Replay(unsigned long m, std::int32_t opcode, Record& r) {
    const std::uint32_t* f = r.longs;
    switch (opcode) {
    case 1:
        qslAddAngular(m, Handle(f[1]), Handle(f[2]), Handle(f[3]), Handle(f[4]), Int(f[5]));
        break;
    case 2:
        qslGetEntityName(m, Handle(f[1]));
        break;
    case 3:
        qslAddNode(m, r.doubles[0], r.doubles[1], nullptr);
        break;
    case 4:
        qslAddSegment(m, Handle(f[1]), Handle(f[2]));
        break;
    case 5:
        qslAddCircle(m, Handle(f[1]), Handle(f[2]));
        break;
    case 6:
        qslAddArc(m, Handle(f[1]), Handle(f[2]), Handle(f[3]));
        break;
    case 8:
        if (IsEntityType(f[3]))
            qslAddDistance(m, Handle(f[1]), Handle(f[2]), static_cast<QSLEntityType>(f[3]),
                           Int(f[4]));
        break;
    case 9:
        if (IsEntityType(f[4]))
            qslAddConstraint(m, Handle(f[1]), Handle(f[2]), Handle(f[3]),
                             static_cast<QSLEntityType>(f[4]), Int(f[5]));
        break;
    case 10:
        qslAddRadial(m, Handle(f[1]), Int(f[2]));
        break;
    case 11:
        qslSetNodePosition(m, Handle(f[1]), r.doubles[0], r.doubles[1]);
        break;
    case 12:
        if (IsDimensionType(f[2]))
            qslSetDimensionValue(m, Handle(f[1]), r.doubles[0],
                                 static_cast<QSLDimensionType>(f[2]));
        break;
    case 13:
        qslSetDimensionValue(m, Handle(f[1]), r.text);
        break;
    case 14:
        qslSetDimensionValue(m, Handle(f[1]), Handle(f[2]));
        break;
    case 19:
        qslResolve(m);
        break;
    case 20:
        qslRemoveObject(m, Handle(f[1]));
        break;
    case 21:
        qslRewind(m);
        break;
    case 22:
        qslIsResolved(m);
        break;
    case 23:
        qslGetFirstNotImplemented(m);
        break;
    case 25:
        qslClear(m);
        break;
    case 27:
        qslSetBoundedSupport(m, f[1] != 0);
        break;
    case 28:
        qslMergeNodes(m, Handle(f[1]), Handle(f[2]));
        break;
    case 29:
        qslSetWeight(m, Handle(f[1]), Int(f[2]));
        break;
    default:
        break;
    }
}

} // namespace

QslFlightRecordReader::QslFlightRecordReader(unsigned long model, std::string fileName)
    : mModel(model) {
    // A folder opens for reading on Linux and reads nothing; it is no record file.
    std::error_code error;
    if (std::filesystem::is_directory(fileName, error))
        return;
    mbOpened = mFile.open(fileName, std::ios::in | std::ios::binary) != nullptr;
    if (!mbOpened)
        return;
    const std::streamoff end = mFile.pubseekoff(0, std::ios::end, std::ios::in);
    const std::streamoff start = mFile.pubseekoff(0, std::ios::beg, std::ios::in);
    mRemaining = end > 0 && start == 0 ? end : 0;
}

QslFlightRecordReader::~QslFlightRecordReader() = default;

void* QslFlightRecordReader::get(int n, void* buffer) {
    if (n < 0 || n > mRemaining)
        return nullptr;
    const std::streamsize read = mFile.sgetn(static_cast<char*>(buffer), n);
    mRemaining -= read;
    return read == n ? buffer : nullptr;
}

bool QslFlightRecordReader::getBits(int n, std::uint64_t& bits) {
    unsigned char bytes[8];
    if (n > 8 || get(n, bytes) == nullptr)
        return false;
    bits = 0;
    for (int i = n - 1; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    return true;
}

bool QslFlightRecordReader::getLong(std::int32_t& value) {
    std::uint64_t bits = 0;
    if (!getBits(4, bits))
        return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return true;
}

bool QslFlightRecordReader::getDouble(double& value) {
    std::uint64_t bits = 0;
    if (!getBits(8, bits))
        return false;
    value = std::bit_cast<double>(bits);
    return true;
}

bool QslFlightRecordReader::getString(std::string& text) {
    std::int32_t length = 0;
    if (!getLong(length) || length < 0 || length > mRemaining)
        return false;
    text.assign(static_cast<std::size_t>(length), '\0');
    return length == 0 || get(length, text.data()) != nullptr;
}

bool QslFlightRecordReader::playback() {
    if (!mbOpened)
        return false;
    std::int32_t opcode = 0;
    while (getLong(opcode)) {
        const char* layout = Layout(opcode);
        if (layout == nullptr)
            continue;
        Record record;
        int longs = 0;
        int doubles = 0;
        for (const char* field = layout; *field != '\0'; ++field) {
            bool read = false;
            if (*field == 'L') {
                std::int32_t value = 0;
                read = getLong(value);
                record.longs[longs++] = static_cast<std::uint32_t>(value);
            } else if (*field == 'D') {
                read = getDouble(record.doubles[doubles++]);
            } else {
                read = getString(record.text);
            }
            if (!read)
                return true;
        }
        Replay(mModel, opcode, record);
    }
    return true;
}
