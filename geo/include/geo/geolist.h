#pragma once

#include "geo/control.h"
#include "geo/geobject.h"

class geoitem;

// A heterogeneous list of objects, numbers and keywords: the input of the construction solvers.
// Its cells stay in descending type order; the body is shared by reference count and never
// owns the objects its object cells refer to.
class GEO_API geolist : public geobject {
public:
    geolist_pr* body;

    geolist();
    explicit geolist(short n);
    geolist(const geolist& other);
    geolist(geolist_ref& r);
    explicit geolist(geolist_pr* b);
    geolist(geobject& o);
    geolist(geobject& a, geobject& b);
    geolist(geobject& o, double x);
    geolist(geobject& o, const char* word);
    geolist(geobject& o, control c);

    geolist& operator+(geobject& o);
    geolist& operator&(geobject& o);
    geolist& operator&(geobject* o);
    geolist& operator+(geobject* o);
    geolist& operator+(double x);
    geolist& operator&(double x);
    geolist& operator+(const char* word);
    geolist& operator&(const char* word);
    geolist& operator+(control c);
    geolist& operator&(control c);
    geolist& operator+(geolist_ref r);
    // Appends every cell of the other list, copying its owned values.
    geolist& operator&(const geolist& other);

    short count();
    geoitem operator[](short i) const;
    char type(short i);
    char exclude(short t);
    void clear();
    double distance();
    // Copies the other list's cells and owned values into a body of this list's own.
    char operator=(const geolist& other);
    bool operator=(geolist_ref r);

    geolist_ref operator&&(geobject& o);
    geolist_ref operator||(geobject& o);
    geolist_ref operator-(geobject& o);
    geolist_ref overlap(geobject& o);

    GEO_OBJECT_SLOTS(geolist);
};

// A result list returned by value from the intersection, clipping and set operators; it shares
// the body that the operator built.
class GEO_API geolist_ref : public geobject {
public:
    geolist_pr* body;

    geolist_ref();
    explicit geolist_ref(geolist_pr* b);
    geolist_ref(const geolist_ref& other);
    geolist_ref& operator=(const geolist_ref& other);

    short count() const;
    operator char() const;
    geoitem operator[](short i) const;
    geolist_ref operator&&(geobject& o);
    geolist_ref operator||(geobject& o);
    geolist_ref operator-(geobject& o);

    GEO_OBJECT_SLOTS(geolist_ref);
};
