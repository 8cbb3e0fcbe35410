#pragma once

#include <string>

#include "qsl/QSLDimensionType.h"
#include "qsl/QSLEntityType.h"
#include "qsl/QSLErrorType.h"

// The solver's C API. A model handle is the value qslCreateModel returned; every call checks it
// against the live models. Calls on an unknown handle set the process-wide last error to 2 and
// return their failure value, unless said otherwise.

// 0, with process-wide error 1, when the model cannot be made.
unsigned long qslCreateModel();
bool qslDeleteModel(unsigned long model);
// The model's first error since its last resolve; for any other handle the process-wide error.
QSLErrorType qslGetLastError(unsigned long model);
const char* qslGetVersion();
bool qslClear(unsigned long model);
// Moves the nodes until every dimension and constraint holds, reporting each move through the
// node's callback; false with the reason in the last error (14 no solution, 16 incomplete, 17
// refused by the model's rules, 18 cut off).
bool qslResolve(unsigned long model);
bool qslIsResolved(unsigned long model);
// The first unresolved dimension or constraint, else the first inconsistent node, else 0; 0
// without an error for an unknown model.
unsigned long qslGetFirstNotImplemented(unsigned long model);
int qslGetNumOfDimensions(unsigned long model);
// 0 without an error for an unknown model.
int qslGetNumOfReorderings(unsigned long model);

// Building. The callback (which may be null) receives the node's handle and position whenever
// the solver or qslSetNodePosition moves the node beyond the geometric tolerance. A coordinate
// that is not a finite number is refused with error 4.
unsigned long qslAddNode(unsigned long model, double x, double y,
                         void (*callback)(unsigned long, double, double));
unsigned long qslAddSegment(unsigned long model, unsigned long start, unsigned long end);
unsigned long qslAddCircle(unsigned long model, unsigned long center, unsigned long node);
unsigned long qslAddArc(unsigned long model, unsigned long center, unsigned long start,
                        unsigned long end);
// The second node is merged into the first and ceases to exist.
bool qslMergeNodes(unsigned long model, unsigned long first, unsigned long second);
bool qslSetNodePosition(unsigned long model, unsigned long node, double x, double y);
// Removes a node, primitive, dimension or constraint with everything that depends on it.
bool qslRemoveObject(unsigned long model, unsigned long object);

// Rules. A distance joins two nodes, or the ends of one segment or arc when the second handle
// is 0; a constraint takes up to three entities (unused ones 0). The weight, when not 0, lets a
// resolve that finds no solution switch the rule off, the heaviest first.
unsigned long qslAddDistance(unsigned long model, unsigned long first, unsigned long second,
                             QSLEntityType type, int weight);
unsigned long qslAddConstraint(unsigned long model, unsigned long first, unsigned long second,
                               unsigned long third, QSLEntityType type, int weight);
// The angle between two segments (the third and fourth handles, both or neither, name the ends
// its rays go through), or the sweep of the arc named first when the second handle is 0.
unsigned long qslAddAngular(unsigned long model, unsigned long first, unsigned long second,
                            unsigned long third, unsigned long fourth, int weight);
// The radius of a circle or arc.
unsigned long qslAddRadial(unsigned long model, unsigned long circle, int weight);
// The value with its relation, or a value string such as "12.5", ">=5&&<=10" or "" (reference);
// a value that is not a finite number is refused with error 4.
bool qslSetDimensionValue(unsigned long model, unsigned long dimension, double value,
                          QSLDimensionType type);
bool qslSetDimensionValue(unsigned long model, unsigned long dimension, std::string& text);
// Keeps the dimension equal to the source dimension without fixing their common value.
bool qslSetDimensionValue(unsigned long model, unsigned long dimension, unsigned long source);
// 0 and "" with the process-wide error 2 when the model or the dimension is unknown.
double qslGetDimensionValue(unsigned long model, unsigned long dimension);
std::string qslGetDimensionValueString(unsigned long model, unsigned long dimension);
void qslSetWeight(unsigned long model, unsigned long dimaint, int weight);
int qslGetWeight(unsigned long model, unsigned long dimaint);

// Starts the four iterations of the model over; nothing for an unknown model.
void qslRewind(unsigned long model);
// The next node with its position; 0 with process-wide error 2 at the end, x and y untouched.
unsigned long qslGetNextNode(unsigned long model, double& x, double& y);
// The next primitive with its kind and the handles of its nodes (two, or three for an arc).
unsigned long qslGetNextPrimitive(unsigned long model, QSLEntityType& type, unsigned long* nodes);
unsigned long qslGetNextConstraint(unsigned long model, QSLEntityType& type, unsigned long& e1,
                                   unsigned long& e2, unsigned long& e3);
unsigned long qslGetNextDimension(unsigned long model, QSLEntityType& type, unsigned long& start,
                                  unsigned long& end);
// The object's name, "Unknown" when it has none.
std::string qslGetEntityName(unsigned long model, unsigned long handle);

// Nothing for an unknown model.
void qslSetDrag(unsigned long model, bool drag);
void qslSetSmartDragging(unsigned long model, bool smart);
void qslSetBoundedSupport(unsigned long model, bool bounded);

// The text script. Capture writes one line per creation, value, weight, removal and resolve to
// the journal, which is first replayed into the model when it exists; false when the journal
// cannot be opened, or one is open already (capture then goes on in that one). Playback carries
// out a script file's commands on the model (the model's handles and names restart, and after
// each successful resolve the node positions go to the script's name up to its first "." with
// ".res"); false when the file cannot be opened, with the model as it was. From a string, the
// commands are separated by tabs, line feeds or ";", the model keeps its handles and names and
// the positions go to "temp.res"; false when the string holds no command.
bool qslStartCapture(unsigned long model, const char* name);
bool qslEndCapture(unsigned long model);
bool qslStartPlayback(unsigned long model, const char* name);
bool qslStartPlaybackFromString(unsigned long model, std::string& text);
// Appends the script that rebuilds the whole model to the text; the text's length afterwards, 0
// without an error for an unknown model.
int qslDump2String(unsigned long model, std::string* text);
// Writes the script of the whole model to the file, or, when the file's own name holds ".xmt",
// the model as a transmit file of an outside constraint manager; false when the file cannot be
// opened.
bool qslDump2ScriptFile(unsigned long model, const char* name);

// The flight recorder. A recorder whose file cannot be opened is not installed and the call
// that asked for it returns false. The toggle starts "FlightRecord.qfl" in the current folder
// (or keeps the recorder that runs) and, called again, ends the recorder.
bool qslToggleFlightRecorder();
// Ends the current recorder, then records to the named file.
bool qslStartFlightRecorder(const char* fileName);
void qslStopFlightRecorder();
// Replays the calls of a flight record, in order, onto the model: each call goes to this model
// whatever model it was recorded on, and no recorded callback is called. Object handles are
// replayed as recorded, so the model should issue the same handles as the recorded session did
// (a fresh model of a process that holds no other objects does). A record cut short by the end of
// the file, or whose text runs past it, ends the replay; false when the file cannot be opened.
bool qslFlightRecordPlayback(unsigned long model, const char* fileName);
