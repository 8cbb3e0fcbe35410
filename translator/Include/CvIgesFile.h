#pragma once

// An IGES file in memory: its start lines, its global section and, keyed by DE number, the
// directory entries and parsed parameter records of its entities, which it owns (records read from
// a file share large blocks of memory). Filled by the
// reader or the creator, read by the processor, written by the writer.

#include "CvFFD.h"
#include "CvIgesDirectoryEntry.h"
#include "CvIgesGlobalSection.h"
#include "CvStdMap.h"
#include "CvStdString.h"
#include "CvStdVector.h"

class CvIgesFile : public CvNewDelete {
public:
    using DirectoryMap = CvStdMap<unsigned, CvIgesDirectoryEntry*>;
    using ParameterMap = CvStdMap<unsigned, CvFreeFormattedData*>;

    CvIgesFile() = default;
    CvIgesFile(const CvIgesFile&) = delete;
    CvIgesFile& operator=(const CvIgesFile&) = delete;
    ~CvIgesFile();

    // Appends a copy of the 72 data columns of one S line; 1002 when it cannot be kept.
    long AddStartLine(const CvStdString& line);
    const CvStdVector<CvStdString>& GetStartLines() const { return m_startLines; }

    // Assigns the section; its IsOkay().
    long SetGlobalData(const CvIgesGlobalSection& global);
    const CvIgesGlobalSection& GetGlobalSection() const { return m_global; }
    CvIgesGlobalSection& GetGlobalSection() { return m_global; }

    // Each stores a new entry or record under de, deleting the one it replaces: 1000, or 1002
    // when it cannot be made or kept (nothing is then changed).
    long SetDirectoryData(unsigned de, const CvStdString& firstLine, const CvStdString& secondLine);
    // The same from the 72 data columns of each line.
    long SetDirectoryData(unsigned de, const char* firstLine, const char* secondLine);
    long SetDirectoryData(unsigned de, const CvIgesDirectoryEntry& entry);
    long SetParameterData(unsigned de, const CvFreeFormattedData& values);
    // Takes values, made with new or by NewParameterRecord, as the parameters under de without
    // copying them; on failure they are discarded.
    long AdoptParameterData(unsigned de, CvFreeFormattedData* values);
    // A new empty record whose values and texts live in the file's shared blocks, so that a
    // reader filling many records allocates no list of its own for each; null when memory runs
    // out. One that is not adopted is ended with CvFFDBlocks::DiscardList.
    CvFreeFormattedData* NewParameterRecord() { return m_parameterBlocks.NewList(); }

    // Readies the model for the records of a parameter section of about bytes of text: those of
    // a large section take large blocks of memory from the start.
    void ExpectParameterText(std::size_t bytes) { m_parameterBlocks.Expect(bytes); }

    // The entry or record of de, which must be present (a fatal assertion otherwise).
    const CvIgesDirectoryEntry& GetDirectory(unsigned de) const;
    CvIgesDirectoryEntry& GetDirectory(unsigned de);
    const CvFreeFormattedData& GetParameters(unsigned de) const;
    CvFreeFormattedData& GetParameters(unsigned de);

    bool DirectoryPresent(unsigned de) const;
    bool ParametersPresent(unsigned de) const;
    // Gives back the room of the record of de once nothing will read it again: the number keeps
    // its place in the parameter section but holds no record from then on.
    void ReleaseParameters(unsigned de);
    bool DataPresent(unsigned de) const { return DirectoryPresent(de) && ParametersPresent(de); }

    const DirectoryMap& GetDirectorySection() const { return m_directory; }
    const ParameterMap& GetParameterSection() const { return m_parameters; }
    // The (DE number, pointer) pairs in increasing DE order.
    const DirectoryMap::Pair* BeginDirectory() const { return m_directory.begin(); }
    const DirectoryMap::Pair* EndDirectory() const { return m_directory.end(); }
    const ParameterMap::Pair* BeginParameters() const { return m_parameters.begin(); }
    const ParameterMap::Pair* EndParameters() const { return m_parameters.end(); }

    unsigned CountDirectoryEntities() const { return m_directory.size(); }
    // Odd DE numbers that have both an entry and a record.
    unsigned CountValidEntities() const;

    // Removes every entry without a record and every record without an entry (odd numbers).
    long RemoveStragglers();
    // Gives every odd number up to the last one a null entity (a default entry and the record
    // holding the integer 0) unless it already has both parts.
    long Pad();

    // Copies the start lines and the global section of other; 1002 when they cannot be kept.
    long XeroxHeader(const CvIgesFile& other);

    // The first failing status of the start lines, the global section and the two maps.
    long IsOkay() const;

private:
    // The largest DE number of either map; 0 when both are empty.
    unsigned LastDE() const;
    // Makes an entry from arguments in the directory blocks and stores it under de.
    template <class... Arguments> long StoreEntry(unsigned de, const Arguments&... arguments);

    CvStdVector<CvStdString> m_startLines;
    CvIgesGlobalSection m_global;
    // Where the directory entries live, so that a file of many entities allocates none of its
    // own for each.
    CvFFDBlocks m_directoryBlocks;
    DirectoryMap m_directory;
    // Where the records of NewParameterRecord live.
    CvFFDBlocks m_parameterBlocks;
    ParameterMap m_parameters;
};
