/*
 * Makes chosen calls fail on demand by name. FailCall arms a name with a number and a status, and
 * CountedStatus counts the asks under that name and returns that status when the count reaches the
 * number, else 1000. The flag anyCallArmed follows whether the table is empty, so code that
 * changes the table must set it again.
 */
#include "IwFaultInjection.h"
#include "continuity_memo.h"
#include "drop_memo.h"
#include "surface_foot.h"

#include <map>
#include <string>

namespace {

struct ArmedCall {
    unsigned armed = 0;
    unsigned count = 0;
    long status = 1000;
};

std::map<std::string, ArmedCall, std::less<>>& Armed() {
    static std::map<std::string, ArmedCall, std::less<>> armed;
    return armed;
}

} // namespace

namespace nmtlib {

bool detail::anyCallArmed = false;

void FailCall(const char* operation, unsigned n, long status) {
    if (n == 0)
        Armed().erase(operation);
    else
        Armed()[operation] = {n, 0, status};
    detail::anyCallArmed = !Armed().empty();
}

void ClearFailures() {
    Armed().clear();
    detail::anyCallArmed = false;
}

void ForgetRememberedWork() {
    DropMemo::Forget();
    ContinuityMemo::Forget();
    FootGrid::ForgetKeptGrids();
}

long detail::CountedStatus(const char* operation) {
    auto& armed = Armed();
    const auto found = armed.find(std::string_view(operation));
    if (found == armed.end())
        return 1000;
    ArmedCall& call = found->second;
    // Armed with 3, a call passes twice, fails on the third ask and passes again on the fourth.
    return ++call.count == call.armed ? call.status : 1000;
}

} // namespace nmtlib
