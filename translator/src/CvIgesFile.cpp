/*
 * Holds an IGES file in memory: start lines, global section, and two maps keyed by DE number, one
 * of directory entries and one of parameter records. The maps own their objects through raw
 * pointers, so storing, replacing and removing go through shared helpers that take a discarder
 * suited to the object's memory. A record can be released while its number stays in the map, so
 * presence means a pointer that is not null. RemoveStragglers and Pad bring the two maps into
 * step, the first by dropping unpaired numbers, the second by filling gaps.
 */
#include "CvIgesFile.h"

#include "iwos_ErrorMessage.h"

#include <new>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvIges";

// Ends an entry that the file made in its directory blocks.
struct EntryDiscarder {
    CvFFDBlocks& blocks;
    void operator()(CvIgesDirectoryEntry* entry) const {
        if (!entry)
            return;
        // The entry was built by placement new in room from the blocks, so it is destroyed by hand
        // and its room given back; delete would be wrong here.
        entry->~CvIgesDirectoryEntry();
        blocks.Release(entry);
    }
};

// Ends a record, which may sit in the file's parameter blocks.
struct RecordDiscarder {
    void operator()(CvFreeFormattedData* values) const { CvFFDBlocks::DiscardList(values); }
};

// Stores object under de in map, discarding the object it replaces; discards object instead when
// the map cannot take it. 1000 or 1002.
template <class T, class Discarder>
long Store(CvStdMap<unsigned, T*>& map, unsigned de, T* object, Discarder discard) {
    if (!object) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    const long status = object->IsOkay();
    if (status != 1000) {
        discard(object);
        return status;
    }
    // This may add a new slot, which has to start out null, because the discarder below is run on
    // whatever the slot holds. An object refused by IsOkay above never gets this far, so the one
    // already stored under de survives.
    T*& slot = map[de];
    if (CvMapIsOkay(map) != 1000) {
        discard(object);
        return 1002;
    }
    // The object must not be the one already in the slot, or it would be discarded and then
    // stored.
    discard(slot);
    slot = object;
    return 1000;
}

// A number whose record was released holds none.
template <class T> bool Holds(const CvStdMap<unsigned, T*>& map, unsigned de) {
    const auto* pair = map.find(de);
    return pair != map.end() && pair->second;
}

template <class T> T& Lookup(const CvStdMap<unsigned, T*>& map, unsigned de) {
    const auto* pair = map.find(de);
    // Callers have to ask DirectoryPresent or ParametersPresent first; a released record fails
    // this test just like an unknown number.
    cv_assert(pair != map.end() && pair->second, kSourceFile, __LINE__);
    return *pair->second;
}

// Discards and removes the object under de.
template <class T, class Discarder>
long Remove(CvStdMap<unsigned, T*>& map, unsigned de, Discarder discard) {
    // The number must be in the map, since the result of find is used untested.
    discard(map.find(de)->second);
    map.erase(de);
    return CvMapIsOkay(map);
}

// Discards and removes every object under an odd number for which matched is false. Only numbers
// that the map holds can be stragglers, so the map is walked instead of every odd number.
template <class T, class Matched, class Discarder>
long RemoveUnmatched(CvStdMap<unsigned, T*>& map, Matched matched, Discarder discard) {
    // After a removal i stays put, because the next pair has moved into its place. With numbers 1,
    // 3, 5 and no match for 3, index 1 is looked at twice: first for 3, then for 5.
    for (unsigned i = 0; i < map.size();) {
        const unsigned de = map.begin()[i].first;
        if (de % 2 == 0 || matched(de)) {
            ++i;
            continue;
        }
        const long status = Remove(map, de, discard);
        if (status != 1000)
            return status;
    }
    return 1000;
}

template <class T, class Discarder> void DeleteAll(CvStdMap<unsigned, T*>& map, Discarder discard) {
    if (CvMapIsOkay(map) != 1000)
        return;
    for (auto& pair : map)
        discard(pair.second);
}

} // namespace

// The entries have to go here, in the body, while m_directoryBlocks still exists; the members are
// destroyed only after it.
CvIgesFile::~CvIgesFile() {
    DeleteAll(m_directory, EntryDiscarder{m_directoryBlocks});
    DeleteAll(m_parameters, RecordDiscarder{});
}

long CvIgesFile::AddStartLine(const CvStdString& line) {
    if (line.IsOkay() != 1000)
        return 1002;
    m_startLines.push_back(line);
    return m_startLines.IsOkay();
}

long CvIgesFile::SetGlobalData(const CvIgesGlobalSection& global) {
    m_global = global;
    return m_global.IsOkay();
}

long CvIgesFile::SetDirectoryData(unsigned de, const CvStdString& firstLine,
                                  const CvStdString& secondLine) {
    return StoreEntry(de, firstLine, secondLine);
}

long CvIgesFile::SetDirectoryData(unsigned de, const char* firstLine, const char* secondLine) {
    return StoreEntry(de, firstLine, secondLine);
}

long CvIgesFile::SetDirectoryData(unsigned de, const CvIgesDirectoryEntry& entry) {
    return StoreEntry(de, entry);
}

template <class... Arguments>
long CvIgesFile::StoreEntry(unsigned de, const Arguments&... arguments) {
    // When the blocks have no room, entry is null and Store reports 1002. The new entry is built
    // before Store discards the old one, so the arguments may refer to the entry being replaced.
    void* room = m_directoryBlocks.Take(sizeof(CvIgesDirectoryEntry));
    CvIgesDirectoryEntry* entry = room ? ::new (room) CvIgesDirectoryEntry(arguments...) : nullptr;
    return Store(m_directory, de, entry, EntryDiscarder{m_directoryBlocks});
}

long CvIgesFile::SetParameterData(unsigned de, const CvFreeFormattedData& values) {
    return AdoptParameterData(de, new CvFreeFormattedData(values));
}

// Takes ownership in every case: Store discards the record when it cannot keep it, so the caller
// must not use or delete values after a failure.
long CvIgesFile::AdoptParameterData(unsigned de, CvFreeFormattedData* values) {
    return Store(m_parameters, de, values, RecordDiscarder{});
}

const CvIgesDirectoryEntry& CvIgesFile::GetDirectory(unsigned de) const {
    return Lookup(m_directory, de);
}

CvIgesDirectoryEntry& CvIgesFile::GetDirectory(unsigned de) {
    return Lookup(m_directory, de);
}

const CvFreeFormattedData& CvIgesFile::GetParameters(unsigned de) const {
    return Lookup(m_parameters, de);
}

CvFreeFormattedData& CvIgesFile::GetParameters(unsigned de) {
    return Lookup(m_parameters, de);
}

bool CvIgesFile::DirectoryPresent(unsigned de) const {
    return Holds(m_directory, de);
}

bool CvIgesFile::ParametersPresent(unsigned de) const {
    return Holds(m_parameters, de);
}

void CvIgesFile::ReleaseParameters(unsigned de) {
    auto* pair = m_parameters.find(de);
    if (pair == m_parameters.end())
        return;
    RecordDiscarder{}(pair->second);
    // The pair stays, so the number still counts in LastDE, while ParametersPresent now returns
    // false for it.
    pair->second = nullptr;
}

unsigned CvIgesFile::CountValidEntities() const {
    unsigned count = 0;
    for (const auto& pair : m_directory) {
        // An entry takes two lines and is known by the odd number of its first, so even numbers
        // are not counted.
        if (pair.first % 2 == 1 && ParametersPresent(pair.first))
            ++count;
    }
    return count;
}

// Relies on the maps being ordered by number, so that back() has the highest. With entries up to 5
// and records up to 9 the result is 9; with both maps empty it is 0.
unsigned CvIgesFile::LastDE() const {
    unsigned last = m_directory.size() ? m_directory.back().first : 0;
    if (m_parameters.size() && m_parameters.back().first > last)
        last = m_parameters.back().first;
    return last;
}

// With entries 1, 3 and records 3, 5, the first pass drops entry 1 and the second drops record 5,
// leaving 3 in both. Even numbers are left alone.
long CvIgesFile::RemoveStragglers() {
    const long status = RemoveUnmatched(
        m_directory, [this](unsigned de) { return ParametersPresent(de); },
        EntryDiscarder{m_directoryBlocks});
    if (status != 1000)
        return status;
    return RemoveUnmatched(
        m_parameters, [this](unsigned de) { return DirectoryPresent(de); }, RecordDiscarder{});
}

long CvIgesFile::Pad() {
    CvFreeFormattedData nullRecord;
    // The padding record holds the single integer 0, the type number of the IGES null entity.
    long status = nullRecord.AddInteger(0);
    if (status != 1000)
        return status;
    const CvIgesDirectoryEntry nullEntry;
    // A wide counter, so that a last number near the top of the range cannot wrap the walk.
    const unsigned long long last = LastDE();
    // Steps through odd numbers only: with data at 1 and 7, null data goes in at 3 and 5. An empty
    // file has a last number of 0 and gets nothing.
    for (unsigned long long number = 1; number <= last; number += 2) {
        const unsigned de = static_cast<unsigned>(number);
        if (DataPresent(de))
            continue;
        if ((status = SetDirectoryData(de, nullEntry)) != 1000 ||
            (status = SetParameterData(de, nullRecord)) != 1000)
            return status;
    }
    return 1000;
}

// Takes over the start lines and global section of other; entries and records stay as they are.
long CvIgesFile::XeroxHeader(const CvIgesFile& other) {
    m_startLines = other.m_startLines;
    if (m_startLines.IsOkay() != 1000)
        return 1002;
    return SetGlobalData(other.m_global);
}

long CvIgesFile::IsOkay() const {
    long status = m_startLines.IsOkay();
    if (status == 1000)
        status = m_global.IsOkay();
    if (status == 1000)
        status = CvMapIsOkay(m_directory);
    if (status == 1000)
        status = CvMapIsOkay(m_parameters);
    return status;
}
