#pragma once

// The SAT token writer over text: every token followed by one blank, records ended by "#" and
// a line feed, lines broken inside a subtype indented by four blanks.

#include "CvLowLevelAsciiWriter.h"
#include "CvSatAbstractOutput.h"

#include <cstdint>

class CvSatStandardASCIIOutput : public CvSatAbstractOutput {
public:
    CvSatStandardASCIIOutput() = default;

    // Creates or truncates the named file: 1000, 2004 when it cannot be created, 1002 for a
    // name in its error state.
    long Open(const CvStdString& fileName);
    // Writes out what is gathered and closes the file: 1000, or 2004 when no file is open or
    // any write to it failed.
    long Close() { return m_writer.Close(); }

    long WriteInt(unsigned value) override;
    long WriteInt(int value) override;
    long WriteLong(long value) override;
    // A real with a fractional part with sixteen significant digits and its trailing zeros
    // ("1.500000000000000"), an integral one in its short form ("2"); either way with as many
    // more digits as it takes to read back the same double.
    long WriteReal(double value) override;
    // The length, then the characters as they are: "5 hello".
    long WriteString(const CvStdString& text) override;
    // 1001 for an empty word.
    long WriteWord(CvSatWord word) override;
    long WritePointer(const int& index) override;
    // Below version 200 the integer 1 or 0; from 200 there is no such token (1001).
    long WriteBool(bool value) override;
    long WriteLogical(bool value, CvSatWord falseWord, CvSatWord trueWord) override;
    long WriteInterval(const CvSatInterval& interval) override;
    long WritePosition(const CvSatPosition& position) override;
    long WriteVector(const CvSatVector& vector) override;
    long WriteUnitVector(const CvSatUnitVector& vector) override;
    long WriteSubtypeStart() override;
    long WriteSubtypeEnd() override;
    // Text kept from a read, without the white space at its ends, so that rewriting a file
    // does not pile up blanks; an empty text writes nothing.
    long WriteUnknownData(const CvStdString& text) override;
    long WriteUnknownSubtypeData(const CvStdString& text) override;
    // "#" and a new line; the subtype nesting starts again from 0.
    long WriteTerminator() override;
    // "-n".
    long WriteSequenceNumber(unsigned index) override;
    // A line feed, indented by four blanks inside a subtype.
    long WriteNewLine() override;

private:
    // The characters of text, then one blank.
    long WriteToken(const char* text, unsigned length);
    long WriteToken(const char* text);
    // A token of at most length characters that format writes in place, giving their count.
    template <class Format> long WriteTokenInPlace(unsigned length, Format format);
    long WriteXyz(double x, double y, double z);
    // A real with a fractional part, in the form WriteReal gives it.
    long WriteFractionalReal(double value);

    // The text of a fractional real written before. A file repeats the same coordinates, knots
    // and tolerances many times over, and finding a text costs far less than making it.
    struct RealText {
        std::uint64_t bits = 0;
        unsigned length = 0;
        // Room for the text of any double.
        char text[32];
    };
    static constexpr unsigned kRealTextBits = 9;

    CvLowLevelAsciiWriter m_writer;
    int m_depth = 0;
    // The last text made for each slot of reals, chosen by a hash of the value's bits; a length
    // of 0 marks an empty slot.
    RealText m_realTexts[1u << kRealTextBits];
};
