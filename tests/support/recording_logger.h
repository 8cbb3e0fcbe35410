#pragma once

// A translator message logger that keeps every call as a line of text for a test to read back,
// and can be told to answer one of its status-returning calls with a failure.

#include "scripted_failure.h"

#include "CvAbstractMessageLogger.h"
#include "CvIdentifier.h"

#include <string>
#include <vector>

namespace sx::test {

class RecordingLogger : public CvAbstractMessageLogger {
public:
    // One line per call, oldest first: "<severity> <text>" for a message, "begin <type>
    // <name>", "created", "not created <reason>" and "end". A message sent with a reason shows
    // as the messages it becomes.
    std::vector<std::string> calls;

    // Arms the n-th call of Send, SendEntityCreated or SendEntityNotCreated from now (1 is the
    // next) to answer status; the call is still recorded.
    void FailCall(unsigned n, long status) { m_failure.FailCall(n, status); }

    using CvAbstractMessageLogger::Send;
    long Send(CvMessageSeverityClass severity, const CvStdString& text) override {
        if (text.IsOkay() != 1000)
            return 1002;
        calls.push_back(std::to_string(severity) + " " + std::string(text.begin(), text.end()));
        return m_failure.Answer();
    }

    void SendBeginEntity(CvMessageEntityType type, const CvAbstractIdentifier& id) override {
        const CvStdString name = id.GetName();
        const std::string text =
            name.IsOkay() == 1000 ? std::string(name.begin(), name.end()) : "<error>";
        calls.push_back("begin " + std::to_string(type) + " " + text);
    }

    long SendEntityCreated() override {
        calls.push_back("created");
        return m_failure.Answer();
    }

    long SendEntityNotCreated(long reason) override {
        calls.push_back("not created " + std::to_string(reason));
        return m_failure.Answer();
    }

    void SendEndEntity() override { calls.push_back("end"); }

private:
    ScriptedFailure m_failure;
};

} // namespace sx::test
