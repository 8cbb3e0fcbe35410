#pragma once

// Growth of a list whose entries own SAT records or subtypes. A list that fails to grow in place
// enters its error state and drops every entry, and with them the only pointers to what they
// own; so a list about to grow is grown as a copy that replaces it only once complete.

// Makes room for more entries of list, copying each entry with append(grown, entry): 1000, or
// 1002 with list as it was. An insertion that fills the list's last slot allocates as well, so
// one slot stays free beyond the new entries.
template <class List, class Append>
long CvSatMakeRoomFor(List& list, unsigned more, Append append) {
    const unsigned room = list.size() + more + 1;
    if (room <= list.capacity())
        return 1000;
    List grown;
    grown.reserve(room);
    if (grown.IsOkay() != 1000)
        return 1002;
    for (const auto& entry : list) {
        append(grown, entry);
        if (grown.IsOkay() != 1000)
            return 1002;
    }
    list.CvSwap(grown);
    return 1000;
}

template <class List, class Append> long CvSatMakeRoomForOneMore(List& list, Append append) {
    return CvSatMakeRoomFor(list, 1, append);
}
