// 32-bit tokens for objects of a library whose identity goes to a script or a
// record as a 32-bit value. A token names one object of one kind from its
// issue to its release; it is never issued again, and a token that was never
// issued, that is released or that names an object of another kind finds
// nothing, so a script cannot make a library reach memory by a forged value.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class TokenRegistry {
public:
    // Kinds are the library's own numbers for the types of object it hands out.
    using Kind = uint32_t;

    // A new token for the object, or 0 when the object is null or no token is
    // left.
    uint32_t Issue(Kind kind, void* object);
    // The object of a live token of that kind, or null.
    void* Find(uint32_t token, Kind kind) const;
    template <class T> T* Find(uint32_t token, Kind kind) const {
        return static_cast<T*>(Find(token, kind));
    }
    // Ends a live token of that kind and answers its object; null, and nothing
    // changes, for any other token.
    void* Release(uint32_t token, Kind kind);
    template <class T> T* Release(uint32_t token, Kind kind) {
        return static_cast<T*>(Release(token, kind));
    }
    // The live tokens of a kind, in the order of their issue.
    std::vector<uint32_t> Tokens(Kind kind) const;
    bool Empty() const { return live_.empty(); }

private:
    struct Entry {
        Kind kind;
        void* object;
    };
    std::map<uint32_t, Entry> live_;
    uint32_t next_ = 1;
};
