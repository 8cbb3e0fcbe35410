// The symbols that let picture pop-ups offer fill patterns and dash styles:
// while the main framing dialog is open, a temporary symbol folder holds one
// small symbol drawn with each pattern and one drawn with each dash style.
#pragma once

#include "DialogSupport.h"

#include <cstdint>

namespace UI {

class CFakeSymbolsRepository {
public:
    static constexpr int16_t kPatternCount = 69;

    CFakeSymbolsRepository();
    // Deletes the folder if it is still there.
    virtual ~CFakeSymbolsRepository();
    CFakeSymbolsRepository(const CFakeSymbolsRepository&) = delete;
    CFakeSymbolsRepository& operator=(const CFakeSymbolsRepository&) = delete;

    // Creates the folder with its symbols; nothing when the folder cannot be
    // made, so no symbol is ever left outside it.
    void Build();
    // Deletes the folder with its symbols.
    void Clear();

    // "pattern 07": the word, a blank and the number in at least two digits.
    PText PatternName(int32_t i) const;
    PText DashName(int32_t i) const;
    int16_t PatternCount() const { return kPatternCount; }
    int16_t DashCount() const { return dashCount_; }
    intptr_t Folder() const { return folder_; }

private:
    // The object, in the symbols' colours, into the symbol; the symbol into
    // the folder.
    void Place(intptr_t object, intptr_t symbol);

    intptr_t folder_ = 0;
    int16_t dashCount_ = 0;
    PText patternWord_;
    PText dashWord_;
};

} // namespace UI
