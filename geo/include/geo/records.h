#pragma once

// Plain records on which the library's kernel routines work; every shape class holds its record
// after its geobject part.

class geobject;

// A point or vector: x then y.
struct G_POINT {
    double x;
    double y;
};

// A line y = ltan * x + laxe; a vertical line has ltan 100001.0 and keeps its x in laxe.
struct LINE {
    double ltan;
    double laxe;
};

// A circle: centre and radius.
struct CIRCLE {
    G_POINT center;
    double radius;
};

// A counter-clockwise arc of a circle from the start angle to the end angle (radians).
struct ARC {
    CIRCLE cir;
    double start;
    double end;
};

// A chain of vertices; a closed outline repeats its first vertex as its last.
struct POLY {
    short count;
    short capacity;
    G_POINT* vertices;
};

// One cell of a list body. type 3 or more: object cell (the object's type code); 2: number;
// 1: keyword; 0: control; negative: a value owned by the body, kept in its pool.
struct list_item {
    int type;
    union {
        geobject* obj;
        G_POINT* pool;
        double number;
        char code;
    } data;
};

// The body that lists share: cells and the pool of owned values (units of two doubles).
struct geolist_pr {
    int count;
    int capacity;
    int pool_units;
    int refs;
    list_item* items;
    G_POINT* pool;
};

// The body that polygons share.
struct polygon_pr {
    POLY poly;
    int refs;
};
