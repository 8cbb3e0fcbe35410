/*
 * Stands between the readers and the wrapped log, counting messages and steering the progress
 * display as they pass. Send recognises reports by the fixed wording at their start, so the
 * literals here must keep in step with the texts the readers send. SendWithReason looks at the
 * numeric reason instead, and leaves the message itself to the base class.
 */
#include "SxConvertLog.h"

#include "SxProgressDisplay.h"

#include "CvCommon.h"

#include <cstring>

std::string SxStatusText(long status) {
    const CvStdString text = CvLookupErrorMessage(status);
    std::string line = "status " + std::to_string(status);
    if (text.IsOkay() == 1000 && text.length() > 0)
        line += std::string(" (") + text.c_str() + ")";
    return line;
}

namespace {

// The stage a banner message starts, None for any other message.
SxStage StageOf(const CvStdString& text) {
    static const struct {
        const char* prefix;
        SxStage stage;
    } kStages[] = {{"Reading ", SxStage::Reading},
                   {"Processing ", SxStage::Processing},
                   {"Transferring ", SxStage::Transferring},
                   {"Writing ", SxStage::Writing}};
    for (const auto& entry : kStages) {
        // The trailing blank is part of the prefix, so "Writing part.sat" gives the writing stage
        // while "Writings" gives none.
        if (std::strncmp(text.c_str(), entry.prefix, std::strlen(entry.prefix)) == 0)
            return entry.stage;
    }
    return SxStage::None;
}

// The SAT reader's "SAT record 4 (intcurve-curve) cannot be read; kept as text".
bool IsUnreadableRecord(const char* text) {
    constexpr const char kPrefix[] = "SAT record ";
    // The size less one leaves out the closing null, so 11 characters are compared; with the null,
    // only a text that ends right there would match.
    return std::strncmp(text, kPrefix, sizeof kPrefix - 1) == 0 &&
           std::strstr(text, ") cannot be read") != nullptr;
}

} // namespace

long SxConvertLog::Send(CvMessageSeverityClass severity, const CvStdString& text) {
    // A text that is itself in a failed state is passed on without being read, matched or counted.
    if (text.IsOkay() != 1000)
        return m_log.Send(severity, text);
    constexpr const char kIgesNotCreated[] = "Error creating entity ";
    // A SAT face that could not be made is reported by its body, which is delivered without it.
    constexpr const char kSatFaceNotMade[] = "Unable to make face #";
    if (severity == CvSeverityWarning) {
        ++m_warnings;
        if (IsUnreadableRecord(text.c_str()))
            ++m_unreadable;
    } else if (severity == CvSeverityError) {
        ++m_errors;
        m_lastError = text.c_str();
        if (std::strncmp(text.c_str(), kIgesNotCreated, sizeof kIgesNotCreated - 1) == 0 ||
            std::strncmp(text.c_str(), kSatFaceNotMade, sizeof kSatFaceNotMade - 1) == 0)
            ++m_notCreated;
    } else if (severity == CvSeverityBanner) {
        ShowStage(text);
        severity = CvSeverityOther;
    }
    return m_log.Send(severity, text);
}

void SxConvertLog::ShowStage(const CvStdString& banner) {
    if (banner.IsOkay() != 1000 || !m_display)
        return;
    if (const SxStage stage = StageOf(banner); stage != SxStage::None)
        m_display->SetStage(stage);
}

long SxConvertLog::SendWithReason(CvMessageSeverityClass severity, const CvStdString& text,
                                  long reason) {
    constexpr long kFileEndedInStartSection = 2010;
    constexpr long kFileEndedInParameterSection = 2013;
    // Only the first such status is kept: after 2010, a later 2013 changes nothing.
    if (m_incompleteFile == 1000 && reason >= kFileEndedInStartSection &&
        reason <= kFileEndedInParameterSection)
        m_incompleteFile = reason;
    return CvAbstractMessageLogger::SendWithReason(severity, text, reason);
}

long SxConvertLog::SendEntityNotCreated(long reason) {
    // This road brings a status but no text, so LastError still gives the earlier message.
    ++m_errors;
    ++m_notCreated;
    return m_log.SendEntityNotCreated(reason);
}
