// Every host routine stub, checked over the whole table: the neutral result
// when the host has no routine, and the call itself when it has one.
#include "HostRoutines.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using namespace HostInterface;

namespace {

// The host side of these tests: a lookup routine that answers `answer` for
// every selector and remembers what it was asked.
HostRoutine answer = nullptr;
// Selectors in the order of the lookups, so a stub that looked up twice or asked for the wrong
// routine is noticed.
std::vector<int32_t> asked;

HostRoutine Lookup(int32_t selector) {
    asked.push_back(selector);
    return answer;
}

// A callback is the address of a word that holds the lookup function. Two words with the same
// function give two distinct callbacks, which lets a test tell the one passed to a stub from the
// one left in gHostCallback.
HostLookupProc lookupWord = &Lookup;
const HostCallbackProc kCallback = &lookupWord;
// What gHostCallback holds around every stub call; stubs must leave it so.
HostLookupProc otherWord = &Lookup;
const HostCallbackProc kOuterCallback = &otherWord;

using Value = std::variant<intptr_t, double>;
std::vector<Value> received;

// A real passed by address is read during the call, because the address may not be valid
// afterwards. A callback is kept as an integer so that it compares with the entry Sent() appends.
template <class P> Value Receive(P value) {
    if constexpr (std::is_same_v<P, double*>)
        return *value;
    else if constexpr (std::is_same_v<P, HostCallbackProc>)
        return reinterpret_cast<intptr_t>(value);
    else
        return value;
}

// A result that no neutral result equals.
template <class Result> typename Result::Type Answer() {
    // A boolean answers the opposite of its neutral result and an integer answers 7 more, so a
    // neutral -99 gives -92. A stub that ignored the routine's result would thus be caught.
    if constexpr (std::is_same_v<Result, Real>)
        return 2.5;
    else if constexpr (std::is_same_v<typename Result::Type, bool>)
        return !Result::kNeutral;
    else
        return Result::kNeutral + 7;
}

// A host routine of any signature: records its arguments, overwrites
// gHostCallback as a nested `main` call would, and answers Answer().
template <class Result, class... P> struct Recorder {
    static typename Result::Type Routine(P... values) {
        (received.push_back(Receive(values)), ...);
        // Forwarding() later expects the outer callback here, so the stub has to put it back after
        // the routine returns.
        gHostCallback = nullptr;
        // Answer() is not instantiated for a void routine, which has no value to give.
        if constexpr (!std::is_void_v<typename Result::Type>)
            return Answer<Result>();
    }
};

// Values depend on the position, so swapped arguments show up: a W at index 2 is 1003, and a real
// at index 1 is 1.25. The reals are exact in binary and can be compared with equality.
template <class A> typename A::Param Argument(size_t index) {
    if constexpr (std::is_same_v<A, W>)
        return static_cast<intptr_t>(1001 + index);
    else
        return 0.25 + static_cast<double>(index);
}

// Left undefined, so that using Check with anything but a Stub does not compile.
template <class S> struct Check;

template <int32_t Selector, class Result, class Form, class... A>
struct Check<Stub<Selector, Result, Form, A...>> {
    using S = Stub<Selector, Result, Form, A...>;
    static constexpr bool kIterator = std::is_same_v<Form, Iterator>;

    // The index sequence pairs each argument type with its position; Sent() rebuilds the same
    // values from the same indices.
    template <size_t... I> static typename S::Type Call(std::index_sequence<I...>) {
        return S::Call(kCallback, Argument<A>(I)...);
    }

    // What the routine should have received. An iterator's routine gets the callback as one more
    // argument at the end.
    template <size_t... I> static std::vector<Value> Sent(std::index_sequence<I...>) {
        std::vector<Value> sent{Value(Argument<A>(I))...};
        if (kIterator)
            sent.emplace_back(reinterpret_cast<intptr_t>(kCallback));
        return sent;
    }

    // Runs the stub with clean records and with a global callback that differs from the one passed
    // in. The caller must have set answer first, as it decides whether a routine is found.
    static typename S::Type CallAsPlugin() {
        asked.clear();
        received.clear();
        gHostCallback = kOuterCallback;
        return Call(std::index_sequence_for<A...>{});
    }

    // With a null answer the stub must do one lookup, call nothing and leave gHostCallback alone.
    static void Neutral() {
        answer = nullptr;
        if constexpr (std::is_void_v<typename S::Type>)
            CallAsPlugin();
        else
            EXPECT_EQ(CallAsPlugin(), Result::kNeutral);
        EXPECT_EQ(asked, std::vector<int32_t>{Selector});
        EXPECT_TRUE(received.empty());
        EXPECT_EQ(gHostCallback, kOuterCallback);
    }

    static void Forwarding() {
        // Assigning the recorder to the stub's own routine type checks the signature at compile
        // time, including the extra callback of iterators.
        typename S::Routine routine;
        if constexpr (kIterator)
            routine = &Recorder<Result, typename A::Pass..., HostCallbackProc>::Routine;
        else
            routine = &Recorder<Result, typename A::Pass...>::Routine;
        answer = reinterpret_cast<HostRoutine>(routine);
        if constexpr (std::is_void_v<typename S::Type>)
            CallAsPlugin();
        else
            EXPECT_EQ(CallAsPlugin(), Answer<Result>());
        EXPECT_EQ(asked, std::vector<int32_t>{Selector});
        EXPECT_EQ(received, Sent(std::index_sequence_for<A...>{}));
        EXPECT_EQ(gHostCallback, kOuterCallback);
    }

    // The result kind and neutral result, as the routine tables write them.
    static std::string Kind() {
        if constexpr (std::is_same_v<Result, None>)
            return "none";
        else if constexpr (std::is_same_v<Result, Real>)
            return "real 0";
        else if constexpr (std::is_same_v<typename S::Type, bool>)
            return Result::kNeutral ? "boolean true" : "boolean false";
        else if constexpr (std::is_same_v<typename S::Type, int16_t>)
            return "16-bit " + std::to_string(Result::kNeutral);
        else
            return "32-bit " + std::to_string(Result::kNeutral);
    }
};

// Every stub is a type of its own and cannot be looped over. Plain function pointers to the Check
// members give them one common shape.
struct Row {
    int32_t selector;
    const char* name;
    void (*neutral)();
    void (*forwarding)();
    std::string (*kind)();
    bool iterator;
};

// Turns each entry of the routine table into a Row. The remaining columns are dropped, as the stub
// type already holds the result and arguments. The macro must be defined before the table is
// included.
#define SX_HOST_ROUTINE(selector, name, ...)                                                       \
    {selector,                                                                                     \
     #name,                                                                                        \
     &Check<name##Stub>::Neutral,                                                                  \
     &Check<name##Stub>::Forwarding,                                                               \
     &Check<name##Stub>::Kind,                                                                     \
     Check<name##Stub>::kIterator},
const Row kRows[] = {
#include "HostRoutines.def"
};
#undef SX_HOST_ROUTINE

class HostRoutinesTest : public ::testing::Test {
protected:
    void TearDown() override {
        // These globals are shared by the tests, so a routine or callback left behind would leak
        // into the next one.
        answer = nullptr;
        gHostCallback = nullptr;
    }
};

TEST_F(HostRoutinesTest, EveryStubAnswersItsNeutralResultWhenTheHostHasNoRoutine) {
    for (const Row& row : kRows) {
        // The expectations sit in code shared by the stubs, so a failure needs the routine's name
        // to be of use.
        SCOPED_TRACE(row.name);
        row.neutral();
    }
}

TEST_F(HostRoutinesTest, EveryStubPassesItsArgumentsInOrderAndReturnsTheRoutinesResult) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        row.forwarding();
    }
}

TEST_F(HostRoutinesTest, TableHasOneRowPerSelectorWithTheResultKindsOfTheHostInterface) {
    // Selectors with an unusual neutral result are checked one by one; the others are only counted
    // by kind below.
    const std::map<int32_t, std::string> special = {
        {138, "32-bit 538976288"}, {175, "boolean true"}, {199, "16-bit -99"},
        {305, "16-bit -3"},        {306, "16-bit -3"},    {453, "32-bit 50331651"},
        {456, "32-bit 50331651"},  {561, "32-bit 1"},     {963, "16-bit 999"},
        {986, "32-bit 3"}};
    std::map<int32_t, int> rowsOfSelector;
    std::map<std::string, int> kinds;
    std::vector<int32_t> iterators;
    for (const Row& row : kRows) {
        EXPECT_TRUE(row.selector >= 0 && row.selector <= 986) << row.name;
        ++rowsOfSelector[row.selector];
        const auto it = special.find(row.selector);
        if (it != special.end())
            EXPECT_EQ(row.kind(), it->second) << row.name;
        else
            ++kinds[row.kind()];
        if (row.iterator)
            iterators.push_back(row.selector);
    }
    // The ten selectors listed above and the 855 counted by kind below add up to 865. A new table
    // row therefore changes this number and one of the two lists.
    EXPECT_EQ(rowsOfSelector.size(), 865u);
    for (const auto& [selector, rows] : rowsOfSelector)
        EXPECT_EQ(rows, 1) << "selector " << selector;
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"none", 383},
                                                 {"boolean false", 242},
                                                 {"16-bit 0", 28},
                                                 {"16-bit -1", 31},
                                                 {"32-bit 0", 154},
                                                 {"32-bit -1", 12},
                                                 {"real 0", 5}}));
    // The selectors are collected in row order, so the order of the table matters here too.
    EXPECT_EQ(iterators, (std::vector<int32_t>{34, 48, 122, 191, 456, 695, 696, 769, 986}));
}

// Neutral() takes its expected value from the stub's own result type, so a wrong constant would
// agree with itself there. The literals here pin the values down.
TEST_F(HostRoutinesTest, NamedStubsAnswerTheNeutralResultsThatCallersTest) {
    answer = nullptr;
    EXPECT_EQ(HostGetObjectType(kCallback, 1), 0);
    EXPECT_EQ(HostCountRoofSymbols(kCallback, 1), -1);
    EXPECT_EQ(HostGetClickCount(kCallback), -1);
    EXPECT_TRUE(HostGetRedrawEnabled(kCallback));
    EXPECT_EQ(HostRunCommandByName(kCallback, 1, 0), -99);
    EXPECT_EQ(HostGetFolderPath(kCallback, 2, 0), 50331651);
    EXPECT_EQ(HostGetIntegerForString(kCallback, 0), 1);
    EXPECT_FALSE(HostCallByCode(kCallback, 700, 0, 0));
}

// The second form's host routine: doubles the value behind its first address
// into its second, and notes whether the two addresses differ.
bool addressesDiffer = false;
// The input comes as a pointer and the output as an integer address, as the second form passes
// them.
void DoubleIt(double* in, intptr_t out) {
    addressesDiffer = in != reinterpret_cast<double*>(out);
    *reinterpret_cast<double*>(out) = *in * 2;
}

TEST_F(HostRoutinesTest, SecondFormReturnsWhatTheRoutineLeftInTheValue) {
    answer = nullptr;
    // Without a routine nothing overwrites the value, so the input comes back unchanged instead of
    // a fixed neutral result.
    EXPECT_EQ(HostWorldToInches(kCallback, 3.5), 3.5);
    EXPECT_EQ(CallWithRealInOut<HostRoutine82>(kCallback, -1.25), -1.25);

    answer = reinterpret_cast<HostRoutine>(&DoubleIt);
    // The two calls above were looked up as well and would otherwise be in the list checked at the
    // end.
    asked.clear();
    EXPECT_EQ(HostWorldToInches(kCallback, 3.5), 7.0);
    // The stub must hand over two separate doubles, so that a routine writing its output cannot
    // disturb its input.
    EXPECT_TRUE(addressesDiffer);
    EXPECT_EQ(CallWithRealInOut<HostRoutine82>(kCallback, -1.25), -2.5);
    EXPECT_EQ(asked, (std::vector<int32_t>{102, 82}));
}

} // namespace
