#pragma once

// Free-formatted data: a list of tagged values (integers, reals, strings and empty fields) as
// IGES keeps its global section and entity parameters, a typed cursor to read it, an appender to
// fill it, and its formatting into delimited lines of a given width through a value formatter
// and a line receiver.

#include "CvCommon.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The kind of a value; stored as one char per value.
enum CvFFDTaggedDataType : std::int32_t {
    CvFFDDefault = 0,      // an empty field, for which the reader uses its default
    CvFFDString = 1,       // a string, owned by the list
    CvFFDReal = 2,         // a real
    CvFFDInteger = 3,      // an integer
    CvFFDStringFailed = 4, // a string whose copy failed for lack of memory
};

// An 8-byte value cell: an int, a double or a string pointer. It does not know which; the tag
// next to it in the list says. It does not own the string.
class CvFFDData {
public:
    CvFFDData() = default;
    explicit CvFFDData(int value) { Store(value); }
    explicit CvFFDData(double value) { Store(value); }
    explicit CvFFDData(const char* value) { Store(value); }

    int GetInteger() const { return Load<int>(); }
    double GetReal() const { return Load<double>(); }
    const char* GetString() const { return Load<const char*>(); }
    // Past the largest int it wraps around instead of overflowing.
    void IncrementInteger() { Store(static_cast<int>(static_cast<unsigned>(GetInteger()) + 1u)); }

private:
    static constexpr unsigned kSize = 8;
    static_assert(sizeof(double) == kSize && sizeof(const char*) <= kSize);

    template <class T> void Store(T value);
    template <class T> T Load() const;

    alignas(8) unsigned char m_bytes[kSize] = {};
};

template <class T> void CvFFDData::Store(T value) {
    std::memcpy(m_bytes, &value, sizeof value);
}

template <class T> T CvFFDData::Load() const {
    T value;
    std::memcpy(&value, m_bytes, sizeof value);
    return value;
}

class CvFFDDataToString;
class CvFFDStringReceptacle;
class CvFreeFormattedData;

// Large blocks of memory from which many lists take the room for their values and string texts
// (and other small objects their room). A file model keeps its parameter records in one set and
// its directory entries in another, so reading a file does not allocate per entity. Each block
// counts the pieces of room taken from it that are still in use and is given back as soon as none
// is (unless it is the block being filled); the rest go with the set.
class CvFFDBlocks : public CvNewDelete {
public:
    CvFFDBlocks() = default;
    CvFFDBlocks(const CvFFDBlocks&) = delete;
    CvFFDBlocks& operator=(const CvFFDBlocks&) = delete;
    ~CvFFDBlocks();

    // bytes of room aligned for any value, kept until Release or until the blocks go; null when
    // memory runs out.
    void* Take(std::size_t bytes);
    // Ends the use of room of Take (null is ignored).
    void Release(const void* room);
    // A new empty list placed in the blocks that takes all its room from them; null when memory
    // runs out. It is ended with DiscardList, never deleted.
    CvFreeFormattedData* NewList();
    // Readies the set to hold about bytes in all: one expected to grow large takes large blocks
    // from the start instead of small ones first.
    void Expect(std::size_t bytes) { m_expected = bytes; }
    // Whether list was made by NewList of some blocks.
    static bool IsBlockList(const CvFreeFormattedData* list);
    // Ends a list of NewList (its room given back to its blocks) or deletes a list made with new.
    static void DiscardList(CvFreeFormattedData* list);

private:
    struct Block {
        char* start;
        std::size_t size;
        std::size_t pieces;
    };
    // Makes the block being filled a new one of at least bytes bytes; false when memory runs out.
    bool AddBlock(std::size_t bytes);
    // Whether the set has grown to take large blocks.
    bool LargeBlocks() const;
    // The block that holds room (a fatal assertion when none does).
    Block& Holder(const void* room);

    // Every block held, in increasing order of address, so that room is traced to its block.
    Block* m_blocks = nullptr;
    unsigned m_count = 0;
    unsigned m_capacity = 0;
    // The block being filled (null before the first) and its room not taken yet.
    char* m_current = nullptr;
    char* m_next = nullptr;
    std::size_t m_left = 0;
    // The bytes of every block made so far, released ones included.
    std::size_t m_made = 0;
    // The bytes the set is expected to hold in all.
    std::size_t m_expected = 0;
};

// A list of tagged values that owns the text of its strings.
class CvFreeFormattedData : public CvNewDelete {
public:
    CvFreeFormattedData() = default;
    // Copies every string; a string that cannot be copied gets tag 4 and a null pointer. The copy
    // keeps its values on the heap wherever the other keeps them.
    CvFreeFormattedData(const CvFreeFormattedData& other);
    CvFreeFormattedData& operator=(const CvFreeFormattedData&) = delete;
    ~CvFreeFormattedData();

    // Each appends one value: 1000, or 1002 when the list cannot grow (or, for a string, when the
    // string is in its error state or its copy fails).
    long AddDefault();
    long AddInteger(int value);
    long AddReal(double value);
    long AddString(const CvStdString& value);
    // Makes room for count values in all, so that adding up to that many allocates nothing more:
    // 1000, or 1002 when the room cannot be had.
    long Reserve(unsigned count);

    // The number of values.
    unsigned Size() const { return m_size; }
    // An index at or past the end is a fatal assertion.
    CvFFDTaggedDataType GetTag(unsigned i) const;
    int GetInteger(unsigned i) const;
    double GetReal(unsigned i) const;
    const char* GetString(unsigned i) const;
    // Adds one to value i when it exists and is an integer.
    void IncrementInteger(unsigned i);

    // 1002 when the list failed to grow, 1001 when a string copy failed, else 1000.
    long IsOkay() const;
    // Equal tags and values; default fields are always equal.
    bool operator==(const CvFreeFormattedData& other) const;
    // Fewer values than the other; the values are not compared.
    bool operator<(const CvFreeFormattedData& other) const;

    // Formats the values into lines of at most maximumLength characters (the first starting with
    // prefix, shorter than maximumLength) separated by delimiter, the last ended by terminator
    // unless it is NUL, and passes each line to receiver. 1000, the first failing status of the
    // formatter or the receiver, 1002 when a string fails, 1005 for a prefix that leaves no room.
    long CreateStrings(const CvStdString& prefix, CvFFDDataToString& formatter,
                       unsigned maximumLength, char delimiter, char terminator,
                       CvFFDStringReceptacle& receiver) const;

private:
    friend class CvFFDBlocks;

    // A list that takes all its room from blocks.
    explicit CvFreeFormattedData(CvFFDBlocks& blocks) : m_blocks(&blocks) {}

    long Add(CvFFDTaggedDataType tag, const CvFFDData& value);
    // Makes room for count values, exactly or by doubling: 1000, or 1002 with the list emptied
    // into a lasting error state.
    long Grow(unsigned count, bool exact);
    // Room for count items of size bytes, from the blocks or the heap; null when memory runs out.
    void* TakeRoom(unsigned count, unsigned size);
    // Frees room of TakeRoom, or ends its use in the blocks.
    void ReleaseRoom(void* room);
    void EnterError();
    // A copy of text owned by the list until its destruction, or null when memory runs out.
    char* OwnString(const char* text);
    // Frees the text that OwnString made last.
    void ReleaseNewestString();
    void FreeStrings();

    char* m_tags = nullptr;
    CvFFDData* m_values = nullptr;
    unsigned m_size = 0;
    unsigned m_capacity = 0;
    bool m_inError = false;
    // Some string copy failed (a value with tag 4).
    bool m_stringFailed = false;
    // Where the room comes from; null for the heap.
    CvFFDBlocks* m_blocks = nullptr;
    // The newest heap-owned text block, linked to the older ones.
    void* m_strings = nullptr;
};

// A cursor that reads a list value by value with defaults. A value of an unexpected kind sets a
// flag that makes every later advance answer 2021 until Reset.
class CvFFDIterator : public CvNewDelete {
public:
    explicit CvFFDIterator(const CvFreeFormattedData& data) : m_data(&data) {}

    void Reset() {
        m_position = 0;
        m_wrongType = false;
    }

    // Each getter gives its default for an empty field or at the end of the list.
    int GetInteger(int defaultValue);
    int GetPointer(int defaultValue) { return GetInteger(defaultValue); }
    // A negative integer is of the wrong kind; a value of another kind gives 0.
    unsigned GetUnsignedInteger(unsigned defaultValue);
    // Only 0 and 1 are logicals; a value of another kind gives false.
    bool GetLogical(bool defaultValue);
    // An integer is taken as a real.
    double GetReal(double defaultValue);
    CvStdString GetString(const CvStdString& defaultValue);

    // Moves to the next value (never past the end); 2021 when a wrong kind was met, else 1000.
    long operator++(int);
    // Whether every value has been passed.
    bool AtEnd() const { return m_position >= m_data->Size(); }

private:
    bool IsDefault() const;

    const CvFreeFormattedData* m_data;
    unsigned m_position = 0;
    bool m_wrongType = false;
};

// Appends values to a list as a writer of IGES entities names them.
class CvFFDAssembler : public CvNewDelete {
public:
    explicit CvFFDAssembler(CvFreeFormattedData& data) : m_data(data) {}

    long AddDefault() { return m_data.AddDefault(); }
    long AddInteger(int value) { return m_data.AddInteger(value); }
    // An entity pointer, stored as an integer.
    long AddPointer(int value) { return m_data.AddInteger(value); }
    // A logical, stored as the integer 1 or 0.
    long AddLogical(bool value) { return m_data.AddInteger(value ? 1 : 0); }
    long AddReal(double value) { return m_data.AddReal(value); }
    long AddString(const CvStdString& value) { return m_data.AddString(value); }

private:
    CvFreeFormattedData& m_data;
};

// Gives the text of each value for CreateStrings.
class CvFFDDataToString : public CvNewDelete {
public:
    virtual ~CvFFDDataToString() = default;
    virtual CvStdString FormatString(const char* text) = 0;
    virtual CvStdString FormatInteger(int value) = 0;
    virtual CvStdString FormatReal(double value) = 0;
    // The text of a value by its tag (empty for a default field); isString is cleared. 1000, or
    // 1002 when the text is in its error state. Any tag but 0 to 3 is fatal.
    virtual long Make(CvFFDTaggedDataType tag, const CvFFDData& value, CvStdString& text,
                      bool& isString);
};

// Receives the lines that CreateStrings makes, in order.
class CvFFDStringReceptacle : public CvNewDelete {
public:
    virtual ~CvFFDStringReceptacle() = default;
    // Its own body, reached only by an explicit call, is fatal.
    virtual long PassString(const CvStdString& line) = 0;
};
