// The offsetting tool: parallel copies of the selected objects (or of the
// object under the click) at a distance. In the by-distance mode one click
// makes them at the stored distance on the click's side; in the by-click
// mode the cursor's distance is previewed and the second click makes them.
// Everything one gesture makes forms one undo event.
#include "OffsetEngine.h"
#include "OffsetJob.h"
#include "PolygonResolution.h"

#include "PathShape.h"
#include "ToolData.h"
#include "ToolFrame.h"
#include "ToolMessages.h"
#include "ToolPick.h"
#include "ToolUndo.h"

#include "DialogItems.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "PluginEntry.h"
#include "Rect2D.h"

SX_PLUGIN_MAIN int32_t ParallelDrafterMain(int32_t action, intptr_t message1, intptr_t message2,
                                           UserDataSlot userData,
                                           HostCallbackProc callback) SX_PLUGIN_MAIN_SYMBOL;

namespace {

// What the tool keeps between events. The settings outlive a gesture; a job works on its own copy
// of them, so the signed working distance never overwrites the stored one.
struct DrafterData {
    OffsetSettings settings;
    // Not null exactly while a gesture is pending; the handlers use it as that test.
    OffsetJob* job = nullptr;
};

constexpr int32_t kAlerts = 11002;
enum Alert : int32_t {
    kZeroDistance = 1,
    kNothingToOffset = 2,
    kSomeNotTaken = 5,
    kNoneTaken = 6,
    kOnTheObject = 7,
    kHostCannotMeasure = 8,
};
constexpr int32_t kModeTexts = 11003;
enum ModeText : int32_t { kByDistanceText = 1, kByClickText = 2 };
enum ModeGroup : int32_t { kModeGroup = 1, kPreferencesButton = 2 };
enum Picture : int32_t {
    kByDistancePicture = 11000,
    kByClickPicture = 11001,
    kButtonPicture = 11002
};
// The values of the mode-bar group; the settings hold the same choice as byClick 0 or 1.
enum ModeChoice : int16_t { kByDistance = 1, kByClick = 2 };

constexpr int32_t kDialogId = 12000;
enum DialogItem : int32_t { kOK = 1, kDistanceItem = 6, kAllObjectsItem = 7 };
constexpr int32_t kSetupEvent = -2605;
constexpr int32_t kUndoKind = 21;
constexpr int16_t kCurveType = 21;
constexpr int16_t kOvalType = 4, kPolylineType = 8;
constexpr int32_t kDefaultCursor = 103;
constexpr intptr_t kInPlace = 0;
constexpr intptr_t kDeleteInUndo = 1;

// The callback is read from the global because handlers and the dialog procedure are not passed
// one.
HostCallbackProc Cb() {
    return gHostCallback;
}

DrafterData* Data(const ToolEvent& event) {
    return ToolData<DrafterData>(event.dataSlot);
}

void Alert(int32_t item) {
    HostShowAlertFromList(Cb(), kAlerts, item);
}

void ShowModeText(const OffsetSettings& settings) {
    ShowToolMessage(Cb(), kModeTexts, settings.byClick != 0 ? kByClickText : kByDistanceText);
}

// Clearing the pointer marks the gesture as over and keeps a later cancel from releasing the job
// twice.
void ReleaseJob(DrafterData& data) {
    ReleaseOffsetJob(Cb(), data.job);
    data.job = nullptr;
}

// Does nothing without a pending gesture, so handlers may call it at any time. The copies are
// deleted while their undo event is still open, and the job goes last because it holds their
// handles.
void CancelOffsetGesture(DrafterData& data) {
    if (data.job == nullptr)
        return;
    DeleteWorkingCopies(Cb(), *data.job);
    HostCancelUndoEvent(Cb());
    ReleaseJob(data);
}

// Ends a gesture: the working copies go, the undo event closes, and, when
// asked, the user hears of selected objects that the job did not take.
void CloseOffsetGesture(DrafterData& data, bool reportMissing) {
    // Worked out before the release, which frees the counts. The alert itself waits until the undo
    // event is closed.
    const bool missing = reportMissing && data.job->count != data.job->visited;
    DeleteWorkingCopies(Cb(), *data.job);
    HostEndUndoEvent(Cb());
    ReleaseJob(data);
    if (missing)
        Alert(kSomeNotTaken);
}

// The preferences dialog works on a copy of the settings.
struct PreferencesRun {
    intptr_t dialog = 0;
    OffsetSettings copy;
};

// Called by the host while the dialog runs; userData is the address of the PreferencesRun on the
// stack of EditOffsetPreferences. The item is passed by address, so this procedure can change it
// as well as read it.
void PreferencesEvent(intptr_t, intptr_t itemAddress, intptr_t, intptr_t userData) {
    auto& run = *reinterpret_cast<PreferencesRun*>(userData);
    auto& item = *reinterpret_cast<int32_t*>(itemAddress);
    if (item == kSetupEvent) {
        HostSetItemReal(Cb(), run.dialog, kDistanceItem, kRealLength, run.copy.distance);
        HostSelectItemText(Cb(), run.dialog, kDistanceItem);
        SetItemBoolean(run.dialog, kAllObjectsItem, run.copy.allObjects != 0);
    } else if (item == kOK) {
        run.copy.distance = ItemReal(run.dialog, kDistanceItem, kRealLength, run.copy.distance);
        run.copy.allObjects = ItemBoolean(run.dialog, kAllObjectsItem) ? 1 : 0;
        if (run.copy.distance == 0) {
            Alert(kZeroDistance);
            // Withdraws the OK, so that a distance of 0 is not accepted.
            item = 0;
        }
    }
}

void EditOffsetPreferences(OffsetSettings& settings) {
    PreferencesRun run{HostCreateDialogFromResource(Cb(), kDialogId), settings};
    if (!HostVerifyDialog(Cb(), run.dialog))
        return;
    if (HostRunDialog(Cb(), run.dialog, reinterpret_cast<intptr_t>(&PreferencesEvent),
                      reinterpret_cast<intptr_t>(&run)) != kOK)
        return;
    // Copied back on OK alone, field by field: byClick belongs to the mode bar and is left as it
    // is.
    settings.distance = run.copy.distance;
    settings.allObjects = run.copy.allObjects;
}

// 1 when every vertex is a corner; 3 for smooth (types 1 and 2) and corner
// vertices; 2 for arc (type 3) and corner vertices; 4 for any other mix.
int16_t ClassifyCurveVertices(HostCallbackProc cb, intptr_t curve) {
    int32_t corners = 0, smooth = 0, arcs = 0;
    const int16_t count = HostGetVertexCount(cb, curve);
    for (int16_t i = 1; i <= count; ++i) {
        Vector2D point;
        int16_t type = 0;
        double value = 0;
        HostGetPolygonVertex(cb, curve, i, HostAddress(point), HostAddress(type),
                             HostAddress(value));
        corners += type == 0;
        smooth += type == 1 || type == 2;
        arcs += type == 3;
    }
    // Tested first, since a path with corners alone would also fit the next two tests. An empty
    // path ends here too (0 == 0). With 4 corners and 2 arcs the count is 6, so the result is 2.
    if (corners == count)
        return kCornerCurveKind;
    if (arcs == 0 && smooth + corners == count)
        return 3;
    if (smooth == 0 && arcs + corners == count)
        return 2;
    return 4;
}

// Called by the host for each object it visits, with the job's address as user data. The geometry
// work is done on a duplicate; the original only has its selection changed.
void CollectOffsetObject(intptr_t object, HostCallbackProc cb, intptr_t jobAddress) {
    OffsetJob& job = *reinterpret_cast<OffsetJob*>(jobAddress);
    const intptr_t copy = HostDuplicateObject(cb, object);
    // Read before the conversion below, because the job must record the type that the object had
    // as drawn.
    const int16_t type = HostGetObjectType(cb, copy);
    if (type == kOvalType || type == kCurveType || type == kPolylineType) {
        // The job has a single curve kind: a later curve or an unconverted object overwrites it,
        // while an oval or polyline leaves it alone. The vertex types are counted before the
        // conversion to a polygon.
        if (type == kCurveType)
            job.curveKind = ClassifyCurveVertices(cb, copy);
        {
            PolygonResolutionScope resolution(cb);
            resolution.SetForOffset();
            HostConvertToPolygon(cb, copy, kInPlace);
        }
        Rect2D bounds;
        // A polygon made from a curve need not reach the same extents, so the copy is fitted back
        // to the bounds of the original.
        HostGetObjectBounds(cb, object, HostAddress(bounds));
        HostSetObjectBounds(cb, copy, HostAddress(bounds));
        PathShape path;
        path.Load(cb, copy);
        // A repeated vertex would leave a segment of zero length, which has no direction to offset
        // along.
        path.RemoveDuplicateVertices();
    } else {
        job.curveKind = kCornerCurveKind;
    }
    HostRecordUndoChange(cb, object);
    // Uses the count before this object is pushed. With three accepted objects and allObjects 0,
    // the first sees 0 and is deselected, while the second and third see 1 and 2 and are selected.
    // With allObjects set, every visited object is deselected.
    HostSetObjectSelected(cb, object, job.count > 0 && job.settings.allObjects == 0);
    // A copy that the job does not take would stay in the drawing: it goes at once.
    if (!PushOffsetItem(job, copy, type) && copy != 0)
        HostDeleteObject(cb, copy, kDeleteInUndo);
}

// Handles the first click: collects the objects into a new job, then either offsets them at once
// (by distance) or leaves the job pending for the preview and the second click (by click).
int32_t StartOffsetGesture(DrafterData& data) {
    if (HostGetClickCount(Cb()) != 1)
        return 0;
    int32_t n = HostCountSelectedObjects(Cb());
    // Asked before the job exists, because the job copies the settings when it is initialised.
    if (HostGetModeGroupValue(Cb(), kModeGroup) == kByDistance && data.settings.distance == 0)
        EditOffsetPreferences(data.settings);
    if (n == 0) {
        const intptr_t object = ObjectUnderCursor(Cb());
        if (object == 0) {
            Alert(kNothingToOffset);
            return 2;
        }
        // Turns the object under the click into a selection of one, so that n and the collecting
        // pass below serve both cases.
        HostSetObjectSelected(Cb(), object, 1);
        n = 1;
    }
    // A pending job is kept: replacing it would lose the handles of its copies while its undo
    // event is still open.
    if (data.job != nullptr)
        return 0;
    data.job = NewOffsetJob(Cb());
    if (data.job == nullptr)
        return 0;
    if (!InitOffsetJob(*data.job, static_cast<int16_t>(n), data.settings)) {
        // No undo event is open yet, so releasing the job is enough.
        ReleaseJob(data);
        return 0;
    }
    // Opened before the collection, which already duplicates objects and records changes. From
    // here on, every way out must end or cancel the event, unless the job stays pending.
    BeginToolUndoEvent(kUndoKind);
    HostForEachObject(Cb(), 0, reinterpret_cast<intptr_t>(&CollectOffsetObject),
                      reinterpret_cast<intptr_t>(data.job));
    // No copies need deleting here: the collection has already deleted the refused ones.
    if (data.job->count == 0) {
        HostCancelUndoEvent(Cb());
        ReleaseJob(data);
        Alert(kNoneTaken);
        return 0;
    }
    // The job and its undo event stay open; PreviewOffset and FinishOffsetGesture take over from
    // here.
    if (data.settings.byClick != 0)
        return 0;
    OffsetJob& job = *data.job;
    Vector2D point;
    if (HostGetClickPoint(Cb(), 0, HostAddress(point))) {
        job.point = point;
        OffsetResultKind kind = kNoDistanceFound;
        ComputeOffsetDistance(Cb(), point, job, kind, 0);
        // A working distance of 0 makes nothing, and the result kind picks the reason: the stored
        // distance is 0, the host could not measure, or the click lies on the object.
        if (job.settings.distance != 0)
            RunOffsetJob(Cb(), job);
        else
            Alert(kind == kSideDistance ? kZeroDistance
                  : kind == kHostFailed ? kHostCannotMeasure
                                        : kOnTheObject);
    }
    CloseOffsetGesture(data, true);
    return 0;
}

void PreviewOffset(DrafterData& data) {
    OffsetJob* job = data.job;
    Vector2D point;
    // The cursor is asked for last, once a by-click job with items is known to be waiting for its
    // second click.
    if (job == nullptr || HostGetClickCount(Cb()) != 1 || job->count == 0 ||
        job->settings.byClick == 0 || !HostGetCursorPoint(Cb(), HostAddress(point)))
        return;
    HostSetRedrawEnabled(Cb(), 0);
    OffsetResultKind kind = kNoDistanceFound;
    // Item 0 sets the distance for the whole job. The distance and the point stay in the job, and
    // FinishOffsetGesture uses those of the last preview without measuring again.
    ComputeOffsetDistance(Cb(), point, *job, kind, 0);
    job->point = point;
    RunOffsetJob(Cb(), *job);
    // Must match the call above that turned redrawing off, so no return may come between them.
    HostSetRedrawEnabled(Cb(), 1);
}

// In the by-distance mode the click has already closed the job, so this returns at once. Otherwise
// the gesture is closed whether or not the offset is made, and refused objects are reported only
// when it is.
void FinishOffsetGesture(DrafterData& data) {
    OffsetJob* job = data.job;
    if (job == nullptr)
        return;
    const bool make = HostGetClickCount(Cb()) == 2 && job->settings.byClick != 0;
    if (make) {
        // byClick is the engine's preview flag: at 0 the same run makes real objects instead of
        // feedback.
        job->settings.byClick = 0;
        RunOffsetJob(Cb(), *job);
        job->settings.byClick = 1;
    }
    CloseOffsetGesture(data, make);
}

int32_t Create(const ToolEvent& event) {
    CreateToolData<DrafterData>(event.dataSlot);
    return 0;
}

int32_t Dispose(const ToolEvent& event) {
    // A pending gesture is abandoned first: its copies go, its undo event is cancelled.
    if (DrafterData* data = Data(event))
        CancelOffsetGesture(*data);
    DisposeToolData<DrafterData>(event.dataSlot);
    return 0;
}

int32_t Activate(const ToolEvent& event) {
    DrafterData* data = Data(event);
    if (data == nullptr)
        return 0;
    HostAddModeRadioGroup(Cb(), data->settings.byClick != 0 ? kByClick : kByDistance, 2,
                          kByDistancePicture, kByClickPicture, 0, 0, 0, 0);
    HostAddModeButton(Cb(), kButtonPicture);
    ShowModeText(data->settings);
    return 0;
}

int32_t Deactivate(const ToolEvent& event) {
    // A message value of 1 leaves a pending gesture alone; other values abandon it.
    if (DrafterData* data = Data(event); data != nullptr && MessageValue(event.message1) != 1)
        CancelOffsetGesture(*data);
    return 0;
}

int32_t CursorQuery(const ToolEvent& event) {
    return Data(event) != nullptr ? kDefaultCursor : 0;
}

int32_t ModeBarChange(const ToolEvent& event) {
    DrafterData* data = Data(event);
    if (data == nullptr)
        return 0;
    // The job holds its own copy of the settings, so a change made here would not reach a pending
    // gesture; it is cancelled first.
    CancelOffsetGesture(*data);
    HostResetToolClicks(Cb());
    const int16_t group = MessageValue(event.message1), value = MessageValue(event.message2);
    if (group == kModeGroup) {
        if (value == kByDistance)
            data->settings.byClick = 0;
        else if (value == kByClick)
            data->settings.byClick = 1;
        ShowModeText(data->settings);
    } else if (group == kPreferencesButton) {
        EditOffsetPreferences(data->settings);
    }
    return 0;
}

int32_t Click(const ToolEvent& event) {
    DrafterData* data = Data(event);
    return data != nullptr ? StartOffsetGesture(*data) : 0;
}

int32_t Feedback(const ToolEvent& event) {
    if (DrafterData* data = Data(event))
        PreviewOffset(*data);
    return 0;
}

int32_t Complete(const ToolEvent& event) {
    if (DrafterData* data = Data(event))
        FinishOffsetGesture(*data);
    return 0;
}

int32_t Status(const ToolEvent& event) {
    DrafterData* data = Data(event);
    if (data == nullptr)
        return 0;
    // Reads the tool's settings and not the job's, whose byClick is switched to 0 for a moment
    // while the offset is made.
    return static_cast<int32_t>(data->settings.byClick != 0 ? HostGetTwoClickToolStatus(Cb())
                                                            : HostGetOneClickToolStatus(Cb()));
}

int32_t Cancel(const ToolEvent& event) {
    if (DrafterData* data = Data(event))
        CancelOffsetGesture(*data);
    return 0;
}

// The order matters: the second number of each pair in kCases is an index into this array. Action
// 100 has index 6, which is Click, and 103 has index 7, Feedback. A handler inserted in the middle
// shifts the indices after it.
constexpr ToolHandler kHandlers[] = {Create,      Dispose,       Activate, Deactivate,
                                     CursorQuery, ModeBarChange, Click,    Feedback,
                                     Complete,    Status,        Cancel};
constexpr auto kCases = MakeToolCases<106>(1, static_cast<uint8_t>(std::size(kHandlers)),
                                           {{1, 0},
                                            {2, 1},
                                            {3, 2},
                                            {4, 3},
                                            {5, 4},
                                            {7, 5},
                                            {100, 6},
                                            {103, 7},
                                            {104, 8},
                                            {105, 9},
                                            {106, 10}});
constexpr ToolDispatchTable kTable{1, kCases, kHandlers};

} // namespace

int32_t ParallelDrafterMain(int32_t action, intptr_t message1, intptr_t message2,
                            UserDataSlot userData, HostCallbackProc callback) {
    return RunToolEvent(kTable, {action, message1, message2, userData}, callback);
}
