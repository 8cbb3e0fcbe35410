#include "journal/QslFilebuf.h"

#include "QslNumberText.h"

QslFilebuf::~QslFilebuf() = default;

bool QslFilebuf::writeLine(std::string line) {
    const auto size = static_cast<std::streamsize>(line.size());
    if (sputn(line.data(), size) != size)
        return false;
    return sputc('\n') != traits_type::eof();
}

int QslFilebuf::readLine(std::string& line) {
    line.clear();
    if (sgetc() == '\n')
        sbumpc();
    for (int c = sgetc(); c != traits_type::eof() && c != '\n'; c = snextc())
        line.push_back(static_cast<char>(c));
    if (sgetc() == '\n')
        sbumpc();
    return QslLength(line);
}
