#pragma once

#include "journal/QslCapture.h"

// The text-script writer: the journal that the script player plays back.
class QslCaptureVCR : public QslCapture {
public:
    QslCaptureVCR();
    ~QslCaptureVCR() override;

    QSL_CAPTURE_LINE_BUILDERS;
};
