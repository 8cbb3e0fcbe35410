#pragma once

#include "journal/QslCapture.h"

// The text-script writer: the journal that the script player plays back.
class QslCaptureVCR : public QslCapture {
public:
    QslCaptureVCR();
    ~QslCaptureVCR() override;

    QSL_CAPTURE_LINE_BUILDERS;

    // The line that sets the dimaint's weight, 0 included: live capture writes every weight set,
    // so that a replay also takes a weight back to 0.
    std::string getWeightLine(unsigned long dimaint, int weight);

private:
    // The handle's name, made with the type when it has none.
    std::string nameOf(unsigned long handle, QSLEntityType type);
    // The handle's name, "Unknown" when it has none.
    std::string nameOf(unsigned long handle);
};
