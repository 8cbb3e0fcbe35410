#pragma once

// Progress reporting to the caller: the tracker interface the caller implements, and the
// countdown wrapper through which translator code talks to a tracker that may be absent. A
// result other than 1000 from the tracker stops the operation and is passed up unchanged.

class CvProgressTrackerInterface {
public:
    virtual ~CvProgressTrackerInterface() = default;

    // The translator is alive. Every tracker supplies it; the interface's own version ends the
    // process.
    virtual long Heartbeat() = 0;
    // count steps follow; by default a heartbeat.
    virtual long StartCountdown(unsigned count);
    // One step is done; by default a heartbeat.
    virtual long Tick();
    // The counted operation is over; by default a heartbeat.
    virtual long EndCountdown();
};

// Forwards to a tracker that may be null (1000 then), and ends the countdown on destruction
// unless EndCountdown went through this wrapper.
class CvProgressTrackerCountdownWrapper {
public:
    explicit CvProgressTrackerCountdownWrapper(CvProgressTrackerInterface* tracker)
        : m_tracker(tracker) {}
    CvProgressTrackerCountdownWrapper(const CvProgressTrackerCountdownWrapper&) = default;
    CvProgressTrackerCountdownWrapper&
    operator=(const CvProgressTrackerCountdownWrapper&) = default;
    ~CvProgressTrackerCountdownWrapper();

    long StartCountdown(unsigned count) {
        return m_tracker ? m_tracker->StartCountdown(count) : 1000;
    }
    long Tick() { return m_tracker ? m_tracker->Tick() : 1000; }
    long EndCountdown();

private:
    CvProgressTrackerInterface* m_tracker;
    bool m_ended = false;
};
