/*
 * Writes prefixed, indented messages to a stream that is either borrowed from the caller or opened
 * and owned here. Send does the writing for the entity methods, which build their lines from the
 * word table. SendBeginEntity raises the depth and records the entity type, the created and
 * not-created reports use that type, and SendEndEntity lowers the depth, so begin has to come
 * first.
 */
#include "CvMessageLogger.h"

#include "CvCommon.h"
#include "CvIdentifier.h"

#include "iwos_ErrorMessage.h"

#include <fstream>
#include <iostream>
#include <new>

namespace {

constexpr const char* kSourceFile = ".\\src\\CvTranslatorGeneric";

// Indexed by severity; each prefix is written exactly, trailing blanks included.
constexpr const char* kPrefixes[] = {
    "Info:    ", "Info:      ", "Info:    ", "Info:    ", "Warning: ", "Error:   ", "Reason:      ",
};
constexpr unsigned kSeverities = sizeof(kPrefixes) / sizeof(kPrefixes[0]);

// The blanks sit where the fixed text lacks them: "Created " ends in one and "Unable to create"
// does not, so type 0, with empty words, still reads properly.
struct EntityWords {
    const char* working; // after "Working on " and "Created "
    const char* failed;  // after "Unable to create"
};

// Indexed by entity type.
constexpr EntityWords kEntityWords[] = {
    {"", ""},
    {"point ", " point"},
    {"coordinate system ", " coordinate system "},
    {"curve ", " curve"},
    {"surface ", " surface"},
    {"trimmed surface ", " trimmed surface"},
    {"BRep ", " BRep"},
};
constexpr unsigned kEntityTypes = sizeof(kEntityWords) / sizeof(kEntityWords[0]);

const EntityWords& WordsOf(CvMessageEntityType type) {
    // The cast turns a negative type into a large number, so one comparison guards both ends of
    // the table.
    if (static_cast<unsigned>(type) >= kEntityTypes)
        cv_failure("Unknown entity type", kSourceFile, __LINE__);
    return kEntityWords[type];
}

} // namespace

CvMessageLogger::CvMessageLogger(std::ostream* stream) : m_stream(stream) {
    WriteStarted();
}

CvMessageLogger::CvMessageLogger(const char* fileName, bool append) : m_stream(nullptr) {
    m_ownedStream = new (std::nothrow) std::ofstream;
    // m_stream is still null here, so after a failed allocation Send returns 1001.
    if (!m_ownedStream) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return;
    }
    if (fileName)
        m_ownedStream->open(fileName, append ? std::ios::app : std::ios::trunc);
    // Set even when no file was opened, as with a null fileName; Send then finds the owned stream
    // closed and returns 2004.
    m_stream = m_ownedStream;
    WriteStarted();
}

CvMessageLogger::~CvMessageLogger() {
    // A borrowed stream is not deleted and stays with the caller.
    delete m_ownedStream;
}

void CvMessageLogger::WriteStarted() {
    if (m_stream)
        *m_stream << "Started logging messages\n" << std::flush;
}

long CvMessageLogger::Send(CvMessageSeverityClass severity, const CvStdString& text) {
    if (!m_stream)
        return 1001;
    if (m_ownedStream && !m_ownedStream->is_open())
        return 2004;
    if (text.IsOkay() != 1000)
        return 1002;
    if (static_cast<unsigned>(severity) >= kSeverities)
        cv_failure("Unknown severity level", kSourceFile, __LINE__);

    *m_stream << kPrefixes[severity];
    // Indentation goes after the prefix, four blanks a level: a warning at depth 2 is "Warning: ",
    // eight blanks, then the text.
    for (unsigned i = 0; i < m_depth; ++i)
        *m_stream << "    ";
    *m_stream << text << '\n' << std::flush;
    // Banners are repeated on the error stream without prefix or indentation.
    if (severity == CvSeverityBanner)
        std::cerr << text << '\n' << std::flush;
    return 1000;
}

void CvMessageLogger::SendBeginEntity(CvMessageEntityType type, const CvAbstractIdentifier& id) {
    CvStdString line("Working on ");
    line += WordsOf(type).working;
    line += id.GetName();
    if (line.IsOkay() != 1000) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return;
    }
    Send(CvSeverityInfo, line);
    // Raised after the send, so the "Working on" line stays at the outer level and only what
    // follows is indented.
    ++m_depth;
    m_entityType = type;
}

long CvMessageLogger::SendEntityCreated() {
    CvStdString line("Created ");
    line += WordsOf(m_entityType).working;
    if (line.IsOkay() != 1000)
        return 1002;
    return Send(CvSeverityInfo, line);
}

long CvMessageLogger::SendEntityNotCreated(long reason) {
    CvStdString line("Unable to create");
    line += WordsOf(m_entityType).failed;
    if (line.IsOkay() != 1000)
        return 1002;
    return SendWithReason(CvSeverityError, line, reason);
}

void CvMessageLogger::SendEndEntity() {
    // The test keeps an unmatched end from wrapping the unsigned depth round to a huge value.
    if (m_depth > 0)
        --m_depth;
}
