#pragma once

#include <string>

#include "journal/QslFilebuf.h"

class QslModel;
class QslNamesManager;

// Plays a text script, from a file or from a string, into its model through the model's own
// operations, binding the script's names to the handles the model issues.
class QslPlayer {
public:
    // The characters that separate the commands of a script held in a string.
    static const char* mDelimit;

    QslPlayer();
    ~QslPlayer();

    void SetModel(QslModel* model);
    // File mode; re-initialises the model's names manager, then opens the script.
    bool init(std::string name);
    // String mode; true when the text holds a command.
    bool init_string(std::string text);
    int getline(std::string& line);
    void play();
    void executeLine(std::string& line);
    // Writes the positions of the handled nodes to the result file.
    bool WriteResults();
    bool close();

private:
    QslModel* mpModel = nullptr;
    QslFilebuf mFile;
    std::string mResultFileName;
    QslNamesManager* mpNamesManager = nullptr;
    std::string mScript;
    int mStringLength = 0;
    char* mpToken = nullptr;
};
