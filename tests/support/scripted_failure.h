#pragma once

// The answer of a test double's status-returning calls: 1000, except for one armed call, which
// answers a chosen failure status.

namespace sx::test {

class ScriptedFailure {
public:
    // Arms the n-th call from now (1 is the next) to answer status; 0 disarms.
    void FailCall(unsigned n, long status) {
        m_armed = n;
        m_status = status;
        m_count = 0;
    }

    // Counts one call and gives its answer.
    long Answer() {
        ++m_count;
        return m_armed != 0 && m_count == m_armed ? m_status : 1000;
    }

private:
    unsigned m_armed = 0;
    unsigned m_count = 0;
    long m_status = 1000;
};

} // namespace sx::test
