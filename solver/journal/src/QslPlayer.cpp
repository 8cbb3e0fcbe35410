#include "journal/QslPlayer.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "QslNumberText.h"
#include "qsl/QslModel.h"
#include "qsl/QslNamesManager.h"
#include "qsl/QslNode.h"

const char* QslPlayer::mDelimit = "\t\n;";

namespace {

constexpr int kKeywordCount = 28;

// The results of a script go beside it: the directories stay, and the file name is cut at its
// first "." before ".res" is appended.
std::string ResultFileName(const std::string& script) {
    const std::size_t slash = script.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = script.find('.', nameStart);
    return script.substr(0, dot) + ".res";
}

// Whether the keyword is the name, character for character. Most keywords differ from a name at
// its first character, so the name is compared as it is walked rather than measured first.
bool IsName(std::string_view keyword, const char* name) {
    for (const char c : keyword) {
        if (*name == '\0' || *name != c)
            return false;
        ++name;
    }
    return *name == '\0';
}

// The type whose name the keyword is.
std::optional<QSLEntityType> KeywordType(std::string_view keyword) {
    for (int i = 0; i < kKeywordCount; ++i) {
        if (IsName(keyword, QslNamesManager::TypePatterns[i]))
            return static_cast<QSLEntityType>(i);
    }
    return std::nullopt;
}

// The arguments from the character after "(": each ends at the next ",", the last at the next
// ")". Their number; none when no ")" ends the last one or there are more than six.
std::optional<std::size_t> ReadArguments(std::string_view line, std::size_t from,
                                         QslPlayer::Arguments& arguments) {
    std::size_t count = 0;
    for (;;) {
        if (count == arguments.size())
            return std::nullopt;
        const std::size_t comma = line.find(',', from);
        if (comma == std::string_view::npos)
            break;
        arguments[count++] = line.substr(from, comma - from);
        from = comma + 1;
    }
    const std::size_t close = line.find(')', from);
    if (close == std::string_view::npos)
        return std::nullopt;
    arguments[count++] = line.substr(from, close - from);
    return count;
}

} // namespace

QslPlayer::QslPlayer() = default;

QslPlayer::~QslPlayer() = default;

void QslPlayer::SetModel(QslModel* model) {
    mpModel = model;
    mpNamesManager = model != nullptr ? model->GetNamesManager() : nullptr;
}

// The script is opened first, so that a script that cannot be played leaves the model's handles
// and names as they were.
bool QslPlayer::init(std::string name) {
    std::error_code error;
    if (mFile.is_open() || mpModel == nullptr || std::filesystem::is_directory(name, error))
        return false;
    if (mFile.openForReading(name) == nullptr)
        return false;
    mbStringMode = false;
    mResultFileName = ResultFileName(name);
    mpNamesManager->init();
    return true;
}

bool QslPlayer::init_string(std::string text) {
    if (mpModel == nullptr)
        return false;
    mbStringMode = true;
    mResultFileName = "temp.res";
    mScript = std::move(text);
    mNext = mScript.find_first_not_of(mDelimit);
    return mNext != std::string::npos;
}

int QslPlayer::getline(std::string& line) {
    if (!mbStringMode)
        return mFile.readLine(line);
    if (mNext >= mScript.size()) {
        line.clear();
        return 0;
    }
    const std::size_t end = mScript.find_first_of(mDelimit, mNext);
    line = mScript.substr(mNext, end - mNext);
    mNext = end == std::string::npos ? end : mScript.find_first_not_of(mDelimit, end);
    return QslLength(line);
}

void QslPlayer::play() {
    std::string line;
    while (getline(line) != 0) {
        executeLine(line);
        line.clear();
    }
}

void QslPlayer::executeLine(std::string& line) {
    if (line.find("//") != std::string::npos)
        return;
    std::string name;
    std::size_t keywordStart = 0;
    if (const std::size_t equals = line.find('='); equals != std::string::npos) {
        const std::size_t nameStart = std::min(line.find_first_not_of(' '), equals);
        name = line.substr(nameStart, equals - nameStart);
        keywordStart = equals + 1;
    }
    const std::size_t open = line.find('(', keywordStart);
    if (open == std::string::npos)
        return;
    const std::optional<QSLEntityType> type =
        KeywordType(std::string_view(line).substr(keywordStart, open - keywordStart));
    if (!type)
        return;
    if (*type == QSL_RESOLVE) {
        if (mpModel->Resolve())
            WriteResults();
        return;
    }
    // A fixed set of strings holds the arguments, so that a line allocates no list of them.
    Arguments arguments;
    const std::optional<std::size_t> count = ReadArguments(line, open + 1, arguments);
    if (!count)
        return;
    if (const unsigned long handle = Execute(*type, name, std::span(arguments.data(), *count));
        handle != 0)
        mpNamesManager->GetObjectHandle(name, handle);
}

unsigned long QslPlayer::Execute(QSLEntityType type, std::string& name,
                                 std::span<std::string> arguments) {
    const std::size_t count = arguments.size();
    // The handle bound to the argument's name; a missing argument is looked up as "".
    auto handle = [&](std::size_t i) {
        std::string argument = i < count ? arguments[i] : std::string();
        return mpNamesManager->GetObjectHandle(argument, 0);
    };
    switch (type) {
    case QSL_NODE:
        return count == 2 ? mpModel->CreateNode(QslLeadingNumber(arguments[0]),
                                                QslLeadingNumber(arguments[1]), nullptr)
                          : 0;
    case QSL_SEGMENT:
        return count == 2 ? mpModel->CreateSegment(handle(0), handle(1)) : 0;
    case QSL_CIRCLE:
        return count == 2 ? mpModel->CreateCircle(handle(0), handle(1)) : 0;
    case QSL_ARC:
        return count == 3 ? mpModel->CreateArc(handle(0), handle(1), handle(2)) : 0;
    case QSL_COINCIDENT:
    case QSL_COLINEAR:
    case QSL_PARALLEL:
    case QSL_TANGENT:
        return count == 2 ? mpModel->CreateConstraint(type, handle(0), handle(1), 0, 0) : 0;
    case QSL_VERTICAL:
    case QSL_HORIZONTAL:
    case QSL_UNMOVABLE:
        return count == 1 ? mpModel->CreateConstraint(type, handle(0), 0, 0, 0) : 0;
    case QSL_RADIUS:
        return count == 1 ? mpModel->CreateRadial(handle(0), 0) : 0;
    case QSL_ANGLE:
        if (count == 1)
            return mpModel->CreateAngular(handle(0), 0);
        return count == 2 ? mpModel->CreateAngular(handle(0), handle(1), 0, 0, 0) : 0;
    case QSL_SYMMETRY:
        return count == 3 ? mpModel->CreateConstraint(type, handle(0), handle(1), handle(2), 0) : 0;
    case QSL_DISTANCE:
        return count <= 2 ? mpModel->CreateDistance(handle(0), count == 2 ? handle(1) : 0, type, 0)
                          : 0;
    case QSL_NS_DISTANCE:
    case QSL_SS_DISTANCE:
        return mpModel->CreateDistance(handle(0), handle(1), type, 0);
    case QSL_VERTICAL_DISTANCE:
    case QSL_HORIZONATL_DISTANCE:
        return count == 2 ? mpModel->CreateDistance(handle(0), handle(1), type, 0) : 0;
    case QSL_DELETE:
        mpModel->RemoveObject(handle(0));
        return 0;
    case QSL_VALUE:
        mpModel->SetDimensionValue(mpNamesManager->GetObjectHandle(name, 0), arguments[0]);
        return 0;
    case QSL_WEIGHT:
        mpModel->SetWeight(mpNamesManager->GetObjectHandle(name, 0),
                           QslLeadingInteger(arguments[0]));
        return 0;
    default:
        return 0;
    }
}

// An existing result file is written over in place and then cut to the new results: emptying
// it on open would have the file system flush it to disk on close, for every resolve.
bool QslPlayer::WriteResults() {
    QslFilebuf results;
    std::streamoff oldSize = 0;
    if (results.open(mResultFileName, std::ios::in | std::ios::out | std::ios::binary) != nullptr) {
        oldSize = results.pubseekoff(0, std::ios::end, std::ios::out);
        results.pubseekpos(0, std::ios::out);
    } else if (results.open(mResultFileName, std::ios::out | std::ios::binary) == nullptr) {
        return false;
    }
    for (QslNode* node = mpModel->Get1stNode(); node != nullptr; node = mpModel->GetNextNode())
        results.writeLine(QslFixed(node->x(), 6, 8) + " , " + QslFixed(node->y(), 6, 8));
    results.writeLine("----------------------");
    const std::streamoff size = results.pubseekoff(0, std::ios::cur, std::ios::out);
    results.close();
    if (size >= 0 && size < oldSize) {
        std::error_code error;
        std::filesystem::resize_file(mResultFileName, static_cast<std::uintmax_t>(size), error);
    }
    return true;
}

bool QslPlayer::close() {
    if (mbStringMode)
        return true;
    return mFile.close() != nullptr;
}
