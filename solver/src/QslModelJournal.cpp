/*
 * Turns the model into script text and back, and passes recording calls on to mCapture.
 * GetCommandString gathers the whole script in one string, and Save hands that to a writer chosen
 * by the caller, by Save itself or by Dump2ScriptFile. Loading and playback each initialise
 * mPlayer, play and close it. Saving uses the model's shared cursors, so a walk that a caller has
 * under way loses its place.
 */
#include <filesystem>
#include <memory>

#include "journal/QslCaptureXMT.h"
#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"

bool QslModel::captureInit(const char* name) {
    return name != nullptr && mCapture.init(name);
}

bool QslModel::captureClose() {
    return mCapture.close();
}

void QslModel::GetCommandString(QslCapture& writer, std::string* text) {
    writer.SetModel(this);
    *text += writer.getInitLine();
    // Nodes come first because the later lines name them by handle. Coordinates are narrowed to
    // float: 16777217 reaches the writer as 16777216.
    for (QslNode* node = Get1stNode(); node != nullptr; node = GetNextNode()) {
        *text += writer.getNodeLine(GetHandle(node), static_cast<float>(node->x()),
                                    static_cast<float>(node->y()));
    }
    Rewind();
    QSLEntityType type = QSL_EMPTY;
    // Three slots fit an arc. After an arc, a segment leaves the third handle stale, which does no
    // harm as its line takes only two.
    unsigned long nodes[3] = {};
    while (const unsigned long primitive = GetNextPrimitive(type, nodes)) {
        if (type == QSL_SEGMENT)
            *text += writer.getSegmentLine(primitive, nodes[0], nodes[1]);
        else if (type == QSL_CIRCLE)
            *text += writer.getCircleLine(primitive, nodes[0], nodes[1]);
        else if (type == QSL_ARC)
            *text += writer.getArcLine(primitive, nodes[0], nodes[1], nodes[2]);
    }
    unsigned long e1 = 0;
    unsigned long e2 = 0;
    unsigned long e3 = 0;
    while (const unsigned long constraint = GetNextConstraint(type, e1, e2, e3))
        *text += writer.getConstraintLine(type, constraint, e1, e2, e3);
    while (const unsigned long dimension = GetNextDimension(type, e1, e2))
        *text += writer.getConstraintLine(type, dimension, e1, e2, 0);
    // The loop above ran the cursor to the end, so the second pass over the dimensions needs it
    // back at 0. Tangent, parallel and coincident ones get no value line.
    mDimensionCursor = 0;
    while (QslDimension* dimension = GetNextDimension(nullptr)) {
        type = dimension->GetType();
        if (type != QSL_TANGENT && type != QSL_PARALLEL && type != QSL_COINCIDENT)
            *text += writer.getDimValueLine(GetHandle(dimension), dimension->GetValueString());
    }
    // Both lists were walked to their ends above; without this the weight loops would write
    // nothing.
    Rewind();
    while (const unsigned long constraint = GetNextConstraint(type, e1, e2, e3))
        *text += writer.getDimaintWeightLine(constraint);
    while (const unsigned long dimension = GetNextDimension(type, e1, e2))
        *text += writer.getDimaintWeightLine(dimension);
}

// An empty model leaves the journal empty: no empty line is ever written into one.
void QslModel::Save(QslCapture& writer) {
    std::string text;
    GetCommandString(writer, &text);
    if (!text.empty())
        writer.writeln(text);
}

bool QslModel::Save(const char* name) {
    QslCaptureVCR writer;
    if (name == nullptr || !writer.open(name))
        return false;
    Save(writer);
    writer.close();
    return true;
}

// Only the file's own name chooses the transmit format: a folder called "plans.xmt" holds text
// scripts like any other.
bool QslModel::Dump2ScriptFile(const char* name, bool) {
    if (name == nullptr)
        return false;
    const std::string fileName = std::filesystem::path(name).filename().string();
    std::unique_ptr<QslCapture> writer;
    // The text may stand anywhere in the file name, so "a.xmt.txt" picks the transmit format too.
    if (fileName.find(".xmt") != std::string::npos)
        writer = std::make_unique<QslCaptureXMT>();
    else
        writer = std::make_unique<QslCaptureVCR>();
    if (!writer->open(name))
        return false;
    Save(*writer);
    writer->close();
    return true;
}

bool QslModel::Load(const char* name) {
    if (name == nullptr || !mPlayer.init(name))
        return false;
    // Clearing waits until the player has accepted the file, so a name that cannot be opened
    // leaves the current model in place.
    Clear();
    mPlayer.play();
    return mPlayer.close();
}

// Unlike Load, this does not clear first: the script plays into the model as it stands.
bool QslModel::playbackStart(const char* name) {
    if (name == nullptr || !mPlayer.init(name))
        return false;
    mPlayer.play();
    return mPlayer.close();
}

bool QslModel::playbackStartFromString(std::string& text) {
    if (!mPlayer.init_string(text))
        return false;
    mPlayer.play();
    return mPlayer.close();
}

void QslModel::CaptureRule(QSLEntityType type, unsigned long handle, unsigned long e1,
                           unsigned long e2, unsigned long e3, int weight) {
    if (handle == 0)
        return;
    Capture(
        [&](QslCaptureVCR& writer) { return writer.getConstraintLine(type, handle, e1, e2, e3); });
    // The weight line names the rule by its handle, so it follows the line that introduces the
    // rule. A weight of 0 writes none.
    if (weight != 0)
        Capture([&](QslCaptureVCR& writer) { return writer.getWeightLine(handle, weight); });
}
