#pragma once

// The message log of a conversion: every message goes on to the log it wraps, warnings and
// errors are counted for the summary, and the readers' and the writer's stage messages
// ("Reading ...", "Processing ...", "Transferring ...", "Writing ...") move the progress display
// to that stage. Stage messages are logged like information but not echoed to the standard
// error stream, which belongs to the display. A reader that accepts a file ending inside a
// section with what it read reports it with the reason "File ended in ... section"; the log
// keeps that status, so that a conversion does not pass a damaged file off as a whole one. The
// entities a reader reports as not created are counted: the SAT reader's records that failed and
// faces it could not make, and the IGES reader's "Error creating entity" reports; so are the SAT
// records that could not be read.

#include "CvAbstractMessageLogger.h"

#include <string>

class SxProgressDisplay;

// "status 2001 (Error reading file from disk)", or "status 1001" for a status without a text.
std::string SxStatusText(long status);

class SxConvertLog : public CvAbstractMessageLogger {
public:
    // display may be null.
    SxConvertLog(CvAbstractMessageLogger& log, SxProgressDisplay* display)
        : m_log(log), m_display(display) {}
    SxConvertLog(const SxConvertLog&) = delete;
    SxConvertLog& operator=(const SxConvertLog&) = delete;

    using CvAbstractMessageLogger::Send;
    using CvAbstractMessageLogger::SendWithReason;
    long Send(CvMessageSeverityClass severity, const CvStdString& text) override;
    long SendWithReason(CvMessageSeverityClass severity, const CvStdString& text,
                        long reason) override;
    void SendBeginEntity(CvMessageEntityType type, const CvAbstractIdentifier& id) override {
        m_log.SendBeginEntity(type, id);
    }
    long SendEntityCreated() override { return m_log.SendEntityCreated(); }
    // Counted as an error.
    long SendEntityNotCreated(long reason) override;
    void SendEndEntity() override { m_log.SendEndEntity(); }
    CvStdString LookupReason(long status) const override { return m_log.LookupReason(status); }

    // Moves the display to the stage a banner text starts; any other text leaves it where it is.
    void ShowStage(const CvStdString& banner);

    unsigned Warnings() const { return m_warnings; }
    unsigned Errors() const { return m_errors; }
    unsigned NotCreated() const { return m_notCreated; }
    // The text of the last error sent, empty before the first.
    const std::string& LastError() const { return m_lastError; }
    unsigned Unreadable() const { return m_unreadable; }
    // The status of the first file found to end inside a section (2010 to 2013), else 1000.
    long IncompleteFileStatus() const { return m_incompleteFile; }

private:
    CvAbstractMessageLogger& m_log;
    SxProgressDisplay* m_display;
    unsigned m_warnings = 0;
    unsigned m_errors = 0;
    unsigned m_notCreated = 0;
    unsigned m_unreadable = 0;
    long m_incompleteFile = 1000;
    std::string m_lastError;
};
