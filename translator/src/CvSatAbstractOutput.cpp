#include "CvSatAbstractOutput.h"

CvSatAbstractOutput::~CvSatAbstractOutput() = default;
