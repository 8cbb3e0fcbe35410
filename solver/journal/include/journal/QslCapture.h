#pragma once

#include <string>
#include <string_view>

#include "journal/QslFilebuf.h"
#include "qsl/QSLEntityType.h"

class QslModel;
class QslNamesManager;

// Base of the journal writers: it owns the journal file and builds one line per model operation,
// naming every object by its name in the model's names manager.
class QslCapture {
public:
    QslCapture();
    // Virtual, because dump writers are deleted through this base.
    virtual ~QslCapture();

    virtual std::string getInitLine() = 0;
    virtual std::string getNodeLine(unsigned long node, float x, float y) = 0;
    virtual std::string getSegmentLine(unsigned long segment, unsigned long start,
                                       unsigned long end) = 0;
    virtual std::string getArcLine(unsigned long arc, unsigned long centre, unsigned long start,
                                   unsigned long end) = 0;
    virtual std::string getCircleLine(unsigned long circle, unsigned long centre,
                                      unsigned long point) = 0;
    virtual std::string getConstraintLine(QSLEntityType type, unsigned long handle,
                                          unsigned long e1, unsigned long e2, unsigned long e3) = 0;
    virtual std::string getResolveLine() = 0;
    virtual std::string getDeleteLine(unsigned long handle) = 0;
    virtual std::string getDimValueLine(unsigned long dimension, std::string value) = 0;
    virtual std::string getDimValueLine(unsigned long dimension, float value) = 0;
    // The line that sets the dimaint's current weight; empty when there is nothing to write.
    virtual std::string getDimaintWeightLine(unsigned long dimaint);

    // Attaches the writer to the model and to its names manager.
    void SetModel(QslModel* model);
    // Opens the journal for writing, truncated; false when it cannot be opened or one is open.
    bool open(std::string name);
    // Starts live capture: an existing journal is first replayed into the model, then continued;
    // a missing one is created. False, with capture left as it was, while a journal is open;
    // false, with capture off, when the replay or the opening fails.
    bool init(std::string name);
    // Ends capture and closes the journal; true when one was open.
    bool close();
    bool writeln(std::string_view line);
    bool isActive();

protected:
    QslModel* mpModel = nullptr;
    QslFilebuf mFile;
    bool mbActive = false;
    QslNamesManager* mpNamesManager = nullptr;
};

// Declares, in a journal writer, the overrides of the eleven line builders.
#define QSL_CAPTURE_LINE_BUILDERS                                                                  \
    std::string getInitLine() override;                                                            \
    std::string getNodeLine(unsigned long node, float x, float y) override;                        \
    std::string getSegmentLine(unsigned long segment, unsigned long start, unsigned long end)      \
        override;                                                                                  \
    std::string getArcLine(unsigned long arc, unsigned long centre, unsigned long start,           \
                           unsigned long end) override;                                            \
    std::string getCircleLine(unsigned long circle, unsigned long centre, unsigned long point)     \
        override;                                                                                  \
    std::string getConstraintLine(QSLEntityType type, unsigned long handle, unsigned long e1,      \
                                  unsigned long e2, unsigned long e3) override;                    \
    std::string getResolveLine() override;                                                         \
    std::string getDeleteLine(unsigned long handle) override;                                      \
    std::string getDimValueLine(unsigned long dimension, std::string value) override;              \
    std::string getDimValueLine(unsigned long dimension, float value) override;                    \
    std::string getDimaintWeightLine(unsigned long dimaint) override
