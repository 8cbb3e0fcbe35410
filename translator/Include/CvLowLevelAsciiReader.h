#pragma once

// The token reader under the SAT reader: characters with push-back and optional skipping of
// C-style comments, and integers, reals and words separated by white space. A reader that owns
// its input (after Open) reads it in blocks and takes whole tokens from the block where it can;
// one on a caller's input takes a character at a time, so that copies sharing that input read on
// exactly where the other stopped.

#include "CvCommon.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include <string_view>

class CvLowLevelAsciiInput;
class CvLowLevelAsciiFileInput;

class CvLowLevelAsciiReader : public CvNewDelete {
public:
    explicit CvLowLevelAsciiReader(bool skipComments = false) : m_skipComments(skipComments) {}
    // A reader attached to a caller's input copies member by member: both read on from the
    // same input, each with its own pushed-back and kept characters (test the copy's IsOkay).
    // A reader that owns its input (after Open) is only moved: copying it is a programming error
    // that ends the process, since both copies would delete the input.
    CvLowLevelAsciiReader(const CvLowLevelAsciiReader& other);
    CvLowLevelAsciiReader& operator=(const CvLowLevelAsciiReader& other);
    // The moved-from reader is left without input.
    CvLowLevelAsciiReader(CvLowLevelAsciiReader&& other);
    CvLowLevelAsciiReader& operator=(CvLowLevelAsciiReader&& other);
    ~CvLowLevelAsciiReader();

    // 1000, or 1002 when a copy could not keep its pushed-back or kept characters.
    long IsOkay() const;
    bool OwnsInput() const { return m_ownsInput; }

    // Reads from input without owning it; 1000.
    long AttachInput(CvLowLevelAsciiInput& input);
    // Reads the named file through an input the reader owns: 1000, 1001 when the file does not
    // open, 1002 for a name in its error state or when the input cannot be allocated.
    long Open(const CvStdString& name);
    // From now on ReadDouble ignores white space inside a number.
    void AllowWhitespaceInDoubles() { m_allowWhitespaceInDoubles = true; }

    // The next character, comments skipped when enabled; 1001 at the end of input.
    long GetChar(char& c);
    // The character is read again first; 1000, or 1002 when the stack cannot grow.
    long PutBackChar(char c);
    // Consumes white space and comments; 1000, also at the end of input.
    long SkipWhitespace();

    // An integer token: 1001 at the end of input, for a first character that cannot begin one
    // (it stays consumed), and for a number out of range.
    long ReadInt(int& value);
    long ReadLong(long& value);
    // Skips white space and takes the next character: 1000 when it is mark, 1001 when it is
    // another (it stays consumed) or the input ends first.
    long TakeMark(char mark);
    // A mark and then an integer token, as TakeMark and ReadInt.
    long ReadMarkedInt(char mark, int& value);
    // A real token; its longest valid prefix is the value. 1001 as for integers.
    long ReadDouble(double& value);
    // A word up to the next white space: 1000; 1001 when the input ends first (the characters
    // read stay in word); 1002 when word is in its error state.
    long ReadWord(CvStdString& word);
    // The same word seen where it stands, valid until the next read; no copy is made of a word
    // whole in the block.
    long ReadWord(std::string_view& word);
    // The word that follows skip others, into word as ReadWord gives it; every character up to it
    // is left unread as it stood, white space included, so that text kept meanwhile stays whole.
    long PeekWord(unsigned skip, CvStdString& word);

    // The characters before the first mark that does not follow escape, into text; the mark stays
    // to be read. 1000; 1001 when the input ends first and 1002 when the characters cannot be
    // held, text left as it was in both cases.
    long ReadTextBefore(char mark, char escape, CvStdString& text);
    // The same text seen where it stands, valid until the next read; no copy is made of a text
    // whole in the block.
    long ReadTextBefore(char mark, char escape, std::string_view& text);

    // Whether the input has ended; characters pushed back are not counted.
    bool EndOfFile() const;

    // From now on every character read is also kept, and one pushed back is dropped from the
    // kept text again, so that the text a caller consumed can be had back as it stood.
    void KeepText();
    // The text kept since KeepText; keeping stops. 1000, or 1002 when it could not be kept.
    long TakeKeptText(CvStdString& text);
    // Keeping stops and the kept text goes: 1000, or 1002 when it could not be kept.
    long StopKeepingText();

private:
    // The next character as stored or pushed back, comments not considered.
    long GetRawChar(char& c);
    // The next block of the owned input: 1000, 1001 at its end.
    long ReadBlock();
    // Whether the next characters can be scanned in the block: nothing is pushed back.
    bool InBlock() const { return m_next != m_last && m_pushedBack.size() == 0; }
    // Takes the white space at the front of the block when nothing is pushed back; whether a
    // token may begin there, which SkipWhitespace would then find as it stands.
    bool SkipBlockWhitespace();
    // SkipWhitespace, for the reader's own reads of a token.
    long SkipToToken();
    // TakeMark's work, for the reader's own reads of a mark.
    long ReadMark(char mark);
    // The characters of a word up to the next white space, one at a time, into word; as ReadWord.
    long ReadWordByCharacter(CvStdString& word);
    // Takes the characters of the block up to end; kept ones stay in the block until it moves on.
    void TakeBlockUpTo(const char* end) { m_next = end; }
    // Moves the kept characters taken from the block so far into the kept text.
    void KeepTakenBlockText();
    // Whether a token that stops before c has ended there; a slash may open a comment that the
    // character-wise path has to skip.
    bool EndsToken(const char* c) const { return c != m_last && !(m_skipComments && *c == '/'); }
    // Consumes a comment body up to and including its closing star and slash.
    long SkipCommentBody();
    // An integer token converted to T.
    template <class T> long ReadInteger(T& value);
    // The integer token that begins at first, a sign or a digit in the block: its end when the
    // token ends in the block, converted tells whether T holds it; null when it may go on.
    template <class T> const char* ScanInteger(const char* first, T& value, bool& converted) const;
    void ReleaseInput();
    // Every member of other, the input pointer included; other must not own its input.
    void CopyMembers(const CvLowLevelAsciiReader& other);

    CvLowLevelAsciiInput* m_input = nullptr;
    bool m_ownsInput = false;
    bool m_skipComments = false;
    bool m_allowWhitespaceInDoubles = false;
    CvStdVector<char> m_pushedBack;
    bool m_keeping = false;
    CvStdVector<char> m_kept;
    // A word or text read character by character, which a view of it shows.
    CvStdString m_collected;
    // The block of an owned input, the characters not yet taken [m_next, m_last), and whether a
    // read of that input found nothing more. While text is kept, the characters taken from the
    // block [m_keptFrom, m_next) follow the kept text.
    char* m_block = nullptr;
    const char* m_next = nullptr;
    const char* m_last = nullptr;
    const char* m_keptFrom = nullptr;
    bool m_ended = false;
};
