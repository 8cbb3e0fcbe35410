/*
 * Starts, stops and replays flight recordings. Starting by name first deletes the current
 * recorder, so even a null name ends a running recording and then returns false.
 */
#include "journal/QslFlightRecordReader.h"
#include "journal/QslFlightRecorder.h"
#include "qsl/qsl.h"

namespace {

bool toggledOn = false;

} // namespace

// A start that fails leaves the toggle off, so the next toggle tries again.
bool qslToggleFlightRecorder() {
    if (!toggledOn) {
        // The early return skips the flip below; the flag changes only after a successful start or
        // a stop.
        if (QslFlightRecorder::create("FlightRecord.qfl") == nullptr)
            return false;
    } else {
        delete QslFlightRecorder::instance();
    }
    toggledOn = !toggledOn;
    return true;
}

bool qslStartFlightRecorder(const char* fileName) {
    delete QslFlightRecorder::instance();
    return fileName != nullptr && QslFlightRecorder::create(fileName) != nullptr;
}

void qslStopFlightRecorder() {
    delete QslFlightRecorder::instance();
}

bool qslFlightRecordPlayback(unsigned long model, const char* fileName) {
    if (fileName == nullptr)
        return false;
    QslFlightRecordReader reader(model, fileName);
    return reader.playback();
}
