/*
 * Keeps lists of tagged values (default, integer, real, string) and turns them into delimited
 * lines of limited length. A CvFreeFormattedData holds parallel arrays of tags and values and its
 * own copies of strings, with room from the heap or from a CvFFDBlocks, which cuts pieces out of
 * larger blocks and counts them. CreateStrings has a CvFFDDataToString make each value's text and
 * hands finished lines to a CvFFDStringReceptacle; CvFFDIterator reads a list value by value with
 * fallbacks. Status 1000 means success, and a list whose growth fails is emptied and refuses
 * further values. A list made by NewList is ended with DiscardList and must not outlive its
 * CvFFDBlocks.
 */
#include "CvFFD.h"

#include "iwos_ErrorMessage.h"

#include <cstring>
#include <new>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvFFD";

// Passes the line on and starts an empty one.
long PassLine(CvStdString& line, CvFFDStringReceptacle& receiver) {
    // Any status but 1000 goes back to the caller unchanged and ends the writing of the list.
    const long status = receiver.PassString(line);
    if (status != 1000)
        return status;
    line = "";
    return line.IsOkay();
}

// Makes room for a string's text: keeps its count and "H" on one line, then fills lines to
// exactly maximumLength with its head until the rest and one more character fit.
long BreakString(CvStdString& text, unsigned maximumLength, CvStdString& line,
                 CvFFDStringReceptacle& receiver) {
    // The digits before the H and the H itself take h + 1 characters. With a maximum of 72 and the
    // text 12Hhello world!, h is 2: a line of 69 characters gives 69 + 2 + 1 = 72 and takes them,
    // while one of 70 gives 73 and is passed on first.
    const unsigned h = text.find('H');
    if (h != CvStdString::npos && line.length() + h + 1 > maximumLength) {
        const long status = PassLine(line, receiver);
        if (status != 1000)
            return status;
    }
    while (text.length() + line.length() + 1 > maximumLength) {
        // A line already past the maximum (a long value placed alone) takes nothing more.
        const unsigned room = line.length() < maximumLength ? maximumLength - line.length() : 0;
        line += CvStdString(text, 0, room);
        text.erase(0u, room);
        if (line.IsOkay() != 1000)
            return 1002;
        const long status = PassLine(line, receiver);
        if (status != 1000)
            return status;
    }
    return 1000;
}

} // namespace

bool CvFFDBlocks::LargeBlocks() const {
    // A set of a few megabytes (a file of moderate size) takes small blocks, which the allocator
    // serves from its heap and reuses for the next, and which are given back one by one as the
    // records in them are released; a set that has grown past that takes large blocks, whose
    // memory is touched first at a fraction of the cost. A set expected to grow that far takes
    // them from the start.
    constexpr std::size_t kSmallSetBytes = std::size_t{8} << 20;
    // Release does not lower m_made, so a set that has grown past the limit goes on taking large
    // blocks even after its records are gone.
    return m_made >= kSmallSetBytes || m_expected >= kSmallSetBytes;
}

// Frees the blocks without running the destructors of lists still in them; their arrays and texts
// lie in the same blocks and go with them.
CvFFDBlocks::~CvFFDBlocks() {
    for (unsigned i = 0; i < m_count; ++i)
        CvFree(m_blocks[i].start);
    CvFree(m_blocks);
}

// Adds a block with room for at least the given bytes and makes it current. What was left in the
// previous current block is not used again. On failure the existing blocks and the current
// position stay as they were.
bool CvFFDBlocks::AddBlock(std::size_t bytes) {
    if (m_count == m_capacity) {
        const unsigned capacity = m_capacity ? 2 * m_capacity : 16;
        auto* grown = static_cast<Block*>(CvAllocate(capacity, sizeof(Block)));
        if (!grown)
            return false;
        if (m_count > 0)
            std::memcpy(grown, m_blocks, sizeof(Block) * m_count);
        CvFree(m_blocks);
        m_blocks = grown;
        m_capacity = capacity;
    }
    constexpr std::size_t kSmallBlockBytes = std::size_t{1} << 16;
    const bool large = LargeBlocks();
    std::size_t size = large ? kLargeBlockBytes : kSmallBlockBytes;
    // A request above the usual size gets a block of its own measure: in a small set, 100000 bytes
    // get exactly 100000 instead of 65536, while in a large set the size is rounded up to a whole
    // multiple of kLargeBlockBytes.
    if (size < bytes)
        size = large ? (bytes + size - 1) / size * size : bytes;
    // CvAllocate receives the size as unsigned, so a larger one would be cut short by the cast.
    if (size > UINT32_MAX)
        return false;
    char* start = static_cast<char*>(large ? CvAllocateLarge(size)
                                           : CvAllocate(static_cast<unsigned>(size), 1));
    if (!start)
        return false;
    m_made += size;
    // Blocks stay sorted by start address, because Holder finds them by binary search; later
    // entries move up to open the gap.
    unsigned at = m_count;
    while (at > 0 && m_blocks[at - 1].start > start) {
        m_blocks[at] = m_blocks[at - 1];
        --at;
    }
    m_blocks[at] = Block{start, size, 0};
    ++m_count;
    m_current = start;
    m_next = start;
    m_left = size;
    return true;
}

// Cuts the next piece from the current block, with sizes rounded up to multiples of 8 so that the
// next piece stays aligned: 13 becomes 16, 16 stays 16 and 0 becomes 8. Returns null when a needed
// block cannot be had.
void* CvFFDBlocks::Take(std::size_t bytes) {
    constexpr std::size_t kAlignment = 8;
    // Every piece takes some room, so that it lies inside its block.
    bytes = bytes == 0 ? kAlignment : (bytes + kAlignment - 1) & ~(kAlignment - 1);
    if (bytes > m_left && !AddBlock(bytes))
        return nullptr;
    void* room = m_next;
    m_next += bytes;
    m_left -= bytes;
    ++Holder(room).pieces;
    return room;
}

// The reference points into m_blocks, so it holds only until a block is added or removed. The room
// must come from Take of this set.
CvFFDBlocks::Block& CvFFDBlocks::Holder(const void* room) {
    const char* at = static_cast<const char*>(room);
    // The last block starting at or before the room holds it.
    unsigned low = 0;
    unsigned high = m_count;
    while (high - low > 1) {
        const unsigned middle = (low + high) / 2;
        if (m_blocks[middle].start <= at)
            low = middle;
        else
            high = middle;
    }
    cv_assert(m_count > 0 && m_blocks[low].start <= at &&
                  at < m_blocks[low].start + m_blocks[low].size,
              kSourceFile, __LINE__);
    return m_blocks[low];
}

void CvFFDBlocks::Release(const void* room) {
    if (!room)
        return;
    Block& block = Holder(room);
    cv_assert(block.pieces > 0, kSourceFile, __LINE__);
    // The count drops in either case, but the current block stays even when empty, since Take
    // still cuts from it.
    if (--block.pieces > 0 || block.start == m_current)
        return;
    CvFree(block.start);
    // The entry itself lies in m_blocks and is still readable after its memory is freed. Closing
    // the gap in order keeps the addresses sorted.
    const auto index = static_cast<unsigned>(&block - m_blocks);
    for (unsigned i = index + 1; i < m_count; ++i)
        m_blocks[i - 1] = m_blocks[i];
    --m_count;
}

CvFreeFormattedData* CvFFDBlocks::NewList() {
    void* room = Take(sizeof(CvFreeFormattedData));
    // The global placement form builds the list in the piece itself, so the list must end through
    // DiscardList and not through delete.
    return room ? ::new (room) CvFreeFormattedData(*this) : nullptr;
}

bool CvFFDBlocks::IsBlockList(const CvFreeFormattedData* list) {
    return list && list->m_blocks;
}

void CvFFDBlocks::DiscardList(CvFreeFormattedData* list) {
    if (!IsBlockList(list)) {
        delete list;
        return;
    }
    // The set is fetched before the destructor ends the list's members. The list's own piece is
    // released last, so its block cannot be freed while the destructor still works in it.
    CvFFDBlocks& blocks = *list->m_blocks;
    list->~CvFreeFormattedData();
    blocks.Release(list);
}

CvFreeFormattedData::CvFreeFormattedData(const CvFreeFormattedData& other) : CvNewDelete() {
    // Half a copy would share the other list's strings; a failed copy keeps nothing.
    if (other.m_inError || Grow(other.m_size, true) != 1000) {
        EnterError();
        return;
    }
    if (other.m_size > 0) {
        // The copied values still point at the other list's strings; the loop below replaces each
        // of those pointers with a copy of its own.
        std::memcpy(m_tags, other.m_tags, other.m_size);
        std::memcpy(m_values, other.m_values, sizeof(CvFFDData) * other.m_size);
    }
    m_size = other.m_size;
    m_stringFailed = other.m_stringFailed;
    for (unsigned i = 0; i < m_size; ++i) {
        if (m_tags[i] != CvFFDString)
            continue;
        char* copy = OwnString(m_values[i].GetString());
        if (!copy) {
            // The changed tag keeps the destructor and operator== from treating the null pointer
            // as a text. The other values stay usable, and IsOkay reports 1001.
            m_tags[i] = CvFFDStringFailed;
            m_stringFailed = true;
        }
        m_values[i] = CvFFDData(static_cast<const char*>(copy));
    }
}

CvFreeFormattedData::~CvFreeFormattedData() {
    // Heap texts are freed along their chain, without the values. Texts in blocks need both
    // arrays, so these are released last.
    FreeStrings();
    // Texts in blocks are found through their values.
    for (unsigned i = 0; m_blocks && i < m_size; ++i) {
        if (m_tags[i] == CvFFDString)
            m_blocks->Release(m_values[i].GetString());
    }
    ReleaseRoom(m_tags);
    ReleaseRoom(m_values);
}

long CvFreeFormattedData::AddDefault() {
    return Add(CvFFDDefault, CvFFDData());
}

long CvFreeFormattedData::AddInteger(int value) {
    return Add(CvFFDInteger, CvFFDData(value));
}

long CvFreeFormattedData::AddReal(double value) {
    return Add(CvFFDReal, CvFFDData(value));
}

long CvFreeFormattedData::AddString(const CvStdString& value) {
    if (value.IsOkay() != 1000)
        return 1002;
    char* copy = OwnString(value.c_str());
    if (!copy) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = Add(CvFFDString, CvFFDData(static_cast<const char*>(copy)));
    // The list did not take the text, so it is given back here. On the heap it is the newest in
    // the chain, as nothing was added since OwnString.
    if (status != 1000) {
        if (m_blocks)
            m_blocks->Release(copy);
        else
            ReleaseNewestString();
    }
    return status;
}

long CvFreeFormattedData::Reserve(unsigned count) {
    // Takes exactly the count asked for, so adding values up to that total moves nothing.
    return Grow(count, true);
}

CvFFDTaggedDataType CvFreeFormattedData::GetTag(unsigned i) const {
    cv_assert(i < m_size, kSourceFile, __LINE__);
    return static_cast<CvFFDTaggedDataType>(m_tags[i]);
}

// Like GetReal and GetString, this does not look at the tag; the caller checks GetTag first, as
// CvFFDIterator does.
int CvFreeFormattedData::GetInteger(unsigned i) const {
    cv_assert(i < m_size, kSourceFile, __LINE__);
    return m_values[i].GetInteger();
}

double CvFreeFormattedData::GetReal(unsigned i) const {
    cv_assert(i < m_size, kSourceFile, __LINE__);
    return m_values[i].GetReal();
}

const char* CvFreeFormattedData::GetString(unsigned i) const {
    cv_assert(i < m_size, kSourceFile, __LINE__);
    return m_values[i].GetString();
}

void CvFreeFormattedData::IncrementInteger(unsigned i) {
    // An index past the end or a value of another type is left alone without a report.
    if (i < m_size && m_tags[i] == CvFFDInteger)
        m_values[i].IncrementInteger();
}

long CvFreeFormattedData::IsOkay() const {
    // An emptied list (1002) outweighs one that merely lacks the text of some string (1001).
    if (m_inError)
        return 1002;
    return m_stringFailed ? 1001 : 1000;
}

bool CvFreeFormattedData::operator==(const CvFreeFormattedData& other) const {
    if (m_size != other.m_size)
        return false;
    for (unsigned i = 0; i < m_size; ++i) {
        if (m_tags[i] != other.m_tags[i])
            return false;
        const CvFFDData& a = m_values[i];
        const CvFFDData& b = other.m_values[i];
        bool equal = true;
        switch (m_tags[i]) {
        case CvFFDString:
            equal = std::strcmp(a.GetString(), b.GetString()) == 0;
            break;
        case CvFFDReal:
            equal = a.GetReal() == b.GetReal();
            break;
        case CvFFDInteger:
            equal = a.GetInteger() == b.GetInteger();
            break;
        // Defaults and failed strings have nothing to compare, so equal tags are enough.
        default:
            break;
        }
        if (!equal)
            return false;
    }
    return true;
}

// Orders by the number of values alone, so two lists of equal length rank the same even if
// operator== tells them apart.
bool CvFreeFormattedData::operator<(const CvFreeFormattedData& other) const {
    return m_size < other.m_size;
}

long CvFreeFormattedData::CreateStrings(const CvStdString& prefix, CvFFDDataToString& formatter,
                                        unsigned maximumLength, char delimiter, char terminator,
                                        CvFFDStringReceptacle& receiver) const {
    CvStdString line(prefix);
    if (line.IsOkay() != 1000)
        return 1002;
    // The prefix opens the first line only and must leave at least one character free on it.
    long status = cv_assert2(line.length() < maximumLength, kSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    const unsigned count = Size();
    // One text serves every value, so that its room is taken once per list.
    CvStdString text;
    for (unsigned i = 0; i < count; ++i) {
        bool isString = false;
        status = formatter.Make(GetTag(i), m_values[i], text, isString);
        if (status != 1000)
            return status;
        if (isString) {
            // This shortens text to its unwritten rest, which then fits the line with its
            // delimiter and passes the check below.
            status = BreakString(text, maximumLength, line, receiver);
            if (status != 1000)
                return status;
        }
        // A value that is not a string is never broken: it starts a new line when it does not
        // fit, and one longer than a whole line makes that line longer than the maximum.
        if (text.length() + line.length() + 1 > maximumLength) {
            // With a maximum of 72 and a line of 70, the text 1 fits (1 + 70 + 1 = 72), but 1.
            // gives 73 and moves to a new line.
            status = PassLine(line, receiver);
            if (status != 1000)
                return status;
        }
        line += text;
        if (i + 1 < count)
            line += delimiter;
        if (line.IsOkay() != 1000)
            return 1002;
    }
    // A terminator of '\0' means none. An empty list still passes on one line, made of the prefix
    // and the terminator.
    if (terminator != '\0')
        line += terminator;
    if (line.IsOkay() != 1000)
        return 1002;
    return receiver.PassString(line);
}

long CvFreeFormattedData::Add(CvFFDTaggedDataType tag, const CvFFDData& value) {
    if (m_size == m_capacity) {
        // After a failed growth size and capacity are both 0, so each later call comes here again
        // and gets 1002.
        const long status = Grow(m_size + 1, false);
        if (status != 1000)
            return status;
    }
    m_tags[m_size] = static_cast<char>(tag);
    m_values[m_size] = value;
    ++m_size;
    return 1000;
}

long CvFreeFormattedData::Grow(unsigned count, bool exact) {
    if (m_inError)
        return 1002;
    if (count <= m_capacity)
        return 1000;
    unsigned capacity = count;
    // Growth for single values doubles from 16 (16, 32, 64) or from a reserved capacity: after
    // Reserve(5), the sixth value brings 10. Past half the unsigned range, doubling would wrap, so
    // the count itself is taken.
    if (!exact) {
        capacity = m_capacity ? m_capacity : 16;
        while (capacity < count)
            capacity = capacity > UINT32_MAX / 2 ? count : 2 * capacity;
    }
    // The tags first, then the cells, as separate blocks of room.
    char* tags = static_cast<char*>(TakeRoom(capacity, 1));
    auto* values = tags ? static_cast<CvFFDData*>(TakeRoom(capacity, sizeof(CvFFDData))) : nullptr;
    // Covers failure of either array, as values is null too when tags is. The old arrays are still
    // held here, and EnterError releases them.
    if (!values) {
        ReleaseRoom(tags);
        EnterError();
        return 1002;
    }
    if (m_size > 0) {
        std::memcpy(tags, m_tags, m_size);
        std::memcpy(values, m_values, sizeof(CvFFDData) * m_size);
    }
    ReleaseRoom(m_tags);
    ReleaseRoom(m_values);
    m_tags = tags;
    m_values = values;
    m_capacity = capacity;
    return 1000;
}

void* CvFreeFormattedData::TakeRoom(unsigned count, unsigned size) {
    if (!m_blocks)
        return CvAllocate(count, size);
    // The product is formed as size_t, so it is not limited to the range of unsigned.
    return m_blocks->Take(static_cast<std::size_t>(count) * size);
}

void CvFreeFormattedData::ReleaseRoom(void* room) {
    if (m_blocks)
        m_blocks->Release(room);
    else
        CvFree(room);
}

void CvFreeFormattedData::EnterError() {
    ReleaseRoom(m_tags);
    ReleaseRoom(m_values);
    // Cleared pointers keep the destructor from releasing the arrays twice. m_strings is left
    // alone, so heap texts stay until then.
    m_tags = nullptr;
    m_values = nullptr;
    m_size = 0;
    m_capacity = 0;
    m_inError = true;
}

// Each heap-owned text sits behind a link to the text owned before it, so that every text is
// freed even after a failed growth has emptied the list. Texts in blocks are pieces of their room.
char* CvFreeFormattedData::OwnString(const char* text) {
    const std::size_t length = std::strlen(text);
    // Keeps the sum of link, text and closing zero within the unsigned size given to CvAllocate.
    if (length > UINT32_MAX - sizeof(void*) - 1)
        return nullptr;
    if (m_blocks) {
        char* copy = static_cast<char*>(m_blocks->Take(length + 1));
        if (copy)
            std::memcpy(copy, text, length + 1);
        return copy;
    }
    void* block = CvAllocate(static_cast<unsigned>(sizeof(void*) + length + 1), 1);
    if (!block)
        return nullptr;
    // The link is stored in front of the text. With 8-byte pointers, abc takes 8 + 3 + 1 = 12
    // bytes and its copy starts at byte 8, which is the address the value keeps.
    std::memcpy(block, &m_strings, sizeof(void*));
    m_strings = block;
    char* copy = static_cast<char*>(block) + sizeof(void*);
    std::memcpy(copy, text, length + 1);
    return copy;
}

void CvFreeFormattedData::ReleaseNewestString() {
    if (!m_strings)
        return;
    void* previous = nullptr;
    // The link lies in the memory about to be freed, so it is read first.
    std::memcpy(&previous, m_strings, sizeof(void*));
    CvFree(m_strings);
    m_strings = previous;
}

void CvFreeFormattedData::FreeStrings() {
    while (m_strings)
        ReleaseNewestString();
}

bool CvFFDIterator::IsDefault() const {
    // A position past the end counts as a default, so a list shorter than expected yields
    // fallbacks and no error.
    return m_position >= m_data->Size() || m_data->GetTag(m_position) == CvFFDDefault;
}

int CvFFDIterator::GetInteger(int defaultValue) {
    if (IsDefault())
        return defaultValue;
    if (m_data->GetTag(m_position) == CvFFDInteger)
        return m_data->GetInteger(m_position);
    m_wrongType = true;
    return defaultValue;
}

unsigned CvFFDIterator::GetUnsignedInteger(unsigned defaultValue) {
    if (IsDefault())
        return defaultValue;
    // The integer 7 comes back as 7; -3 sets m_wrongType and yields the fallback.
    const int value = GetInteger(0);
    if (value >= 0)
        return static_cast<unsigned>(value);
    m_wrongType = true;
    return defaultValue;
}

bool CvFFDIterator::GetLogical(bool defaultValue) {
    if (IsDefault())
        return defaultValue;
    const int value = GetInteger(0);
    // Only 0 and 1 count as logical values; an integer such as 2 is marked as a wrong type.
    if (value == 0 || value == 1)
        return value == 1;
    m_wrongType = true;
    return defaultValue;
}

double CvFFDIterator::GetReal(double defaultValue) {
    if (IsDefault())
        return defaultValue;
    switch (m_data->GetTag(m_position)) {
    case CvFFDReal:
        return m_data->GetReal(m_position);
    // An integer is accepted where a real is wanted, so 5 reads as 5.0.
    case CvFFDInteger:
        return m_data->GetInteger(m_position);
    default:
        m_wrongType = true;
        return defaultValue;
    }
}

CvStdString CvFFDIterator::GetString(const CvStdString& defaultValue) {
    if (IsDefault())
        return defaultValue;
    if (m_data->GetTag(m_position) == CvFFDString)
        return CvStdString(m_data->GetString(m_position));
    m_wrongType = true;
    return defaultValue;
}

// Steps on, stopping at the end, and returns a status instead of the old position. The getters do
// not move, and a wrong type they met is reported here as 2021; the mark is not cleared, so later
// steps report it too.
long CvFFDIterator::operator++(int) {
    if (m_position < m_data->Size())
        ++m_position;
    return m_wrongType ? 2021 : 1000;
}

long CvFFDDataToString::Make(CvFFDTaggedDataType tag, const CvFFDData& value, CvStdString& text,
                             bool& isString) {
    // It stays false here even for strings, so CreateStrings does not split them; a formatter
    // whose strings may be split sets it in its own Make, as CvFFDDataToIgesString does.
    isString = false;
    switch (tag) {
    case CvFFDDefault:
        text = "";
        break;
    case CvFFDString:
        text = FormatString(value.GetString());
        break;
    case CvFFDReal:
        text = FormatReal(value.GetReal());
        break;
    case CvFFDInteger:
        text = FormatInteger(value.GetInteger());
        break;
    default:
        cv_failure("CvFFDData::GetStringForm hit random state", kSourceFile, __LINE__);
    }
    return text.IsOkay();
}

// A receiver has to override this: CreateStrings hands it each finished line in order and goes on
// only after 1000.
long CvFFDStringReceptacle::PassString(const CvStdString&) {
    cv_failure("Pure virtual function CvFFDStringReceptacle::GetString called", kSourceFile,
               __LINE__);
}
