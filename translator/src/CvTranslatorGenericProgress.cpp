/*
 * Routes the countdown calls of the base tracker to Heartbeat, whose base version ends in
 * cv_failure, and lets a wrapper end its tracker's countdown on destruction.
 */
#include "CvProgressTracker.h"

#include "CvCommon.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvTranslatorGeneric";

} // namespace

long CvProgressTrackerInterface::Heartbeat() {
    cv_failure("Pure virtual function CvProgressTrackerInterface::Heartbeat called", kSourceFile,
               __LINE__);
}

long CvProgressTrackerInterface::StartCountdown(unsigned) {
    return Heartbeat();
}

long CvProgressTrackerInterface::Tick() {
    return Heartbeat();
}

long CvProgressTrackerInterface::EndCountdown() {
    return Heartbeat();
}

CvProgressTrackerCountdownWrapper::~CvProgressTrackerCountdownWrapper() {
    if (m_tracker && !m_ended)
        m_tracker->EndCountdown();
}

long CvProgressTrackerCountdownWrapper::EndCountdown() {
    // Set before the call, so the destructor won't end the countdown again, whatever status comes
    // back.
    m_ended = true;
    return m_tracker ? m_tracker->EndCountdown() : 1000;
}
