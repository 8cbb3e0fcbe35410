#pragma once

#include "journal/QslCapture.h"

// Writes a whole model as a transmit file of the DCM constraint manager, in numbered records.
class QslCaptureXMT : public QslCapture {
public:
    QslCaptureXMT();

    QSL_CAPTURE_LINE_BUILDERS;

private:
    // The last record tag handed out; the file header takes the tags 1 to 4.
    int mTag = 4;
};
