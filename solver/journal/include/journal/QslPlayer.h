#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "journal/QslFilebuf.h"
#include "qsl/QSLEntityType.h"

class QslModel;
class QslNamesManager;

// Plays a text script, from a file or from a string, into its model through the model's own
// operations, binding the script's names to the handles the model issues. After every successful
// resolve it writes the positions of the nodes to a result file.
class QslPlayer {
public:
    // The characters that separate the commands of a script held in a string.
    static const char* mDelimit;
    // The arguments of one command: at most six.
    using Arguments = std::array<std::string, 6>;

    QslPlayer();
    ~QslPlayer();
    QslPlayer(const QslPlayer&) = delete;
    QslPlayer& operator=(const QslPlayer&) = delete;

    void SetModel(QslModel* model);
    // File mode. Opens the script, then re-initialises the model's names manager; false, with the
    // names manager untouched, when the script cannot be opened (a folder cannot) or one is open.
    // The results go beside the script: its file name up to the first "." with ".res".
    bool init(std::string name);
    // String mode; true when the text holds a command. The results go to "temp.res".
    bool init_string(std::string text);
    // The next command and its length; 0 when none is left, and in a file at an empty line.
    int getline(std::string& line);
    void play();
    // Carries out one command; a line it cannot read, or one with more than six arguments, does
    // nothing.
    void executeLine(std::string& line);
    // Writes the positions of the handled nodes to the result file.
    bool WriteResults();
    bool close();

private:
    // The command's model call; the handle it made, or 0.
    unsigned long Execute(QSLEntityType type, std::string& name, std::span<std::string> arguments);

    QslModel* mpModel = nullptr;
    QslFilebuf mFile;
    std::string mResultFileName;
    QslNamesManager* mpNamesManager = nullptr;
    std::string mScript;
    bool mbStringMode = false;
    // Where, in the script text, the search for the next command starts.
    std::size_t mNext = 0;
};
