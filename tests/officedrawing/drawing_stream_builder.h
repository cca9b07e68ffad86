// Builds Office Drawing record streams for the reader's tests, and shows
// what the reader made of them.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"

namespace drawing_test {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes* b, uint16_t v) { b->push_back(uint8_t(v)), b->push_back(uint8_t(v >> 8)); }
inline void Put32(Bytes* b, uint32_t v) { Put16(b, uint16_t(v)), Put16(b, uint16_t(v >> 16)); }

inline Bytes Record(uint16_t type, uint16_t instance, const Bytes& body, uint16_t version = 0) {
    Bytes r;
    Put16(&r, uint16_t(instance << 4 | version));
    Put16(&r, type);
    Put32(&r, uint32_t(body.size()));
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes Container(uint16_t type, std::initializer_list<Bytes> children) {
    return Record(type, 0, Concat(children), 0xF);
}

inline Bytes Words(std::initializer_list<uint32_t> words) {
    Bytes b;
    for (uint32_t w : words) Put32(&b, w);
    return b;
}

// FSP: shape type, id, flags.
inline Bytes Fsp(uint16_t spt, uint32_t id, uint32_t flags) { return Record(0xF00A, spt, Words({id, flags}), 2); }

// FOPT of simple (id, value) entries.
inline Bytes Fopt(std::initializer_list<std::pair<uint16_t, uint32_t>> entries) {
    Bytes body;
    for (const auto& e : entries) Put16(&body, e.first), Put32(&body, e.second);
    return Record(0xF00B, uint16_t(entries.size()), body, 3);
}

inline Bytes ChildAnchor(int32_t l, int32_t t, int32_t r, int32_t b) {
    return Record(0xF00F, 0, Words({uint32_t(l), uint32_t(t), uint32_t(r), uint32_t(b)}));
}

inline Bytes Fspgr(int32_t l, int32_t t, int32_t r, int32_t b) {
    return Record(0xF009, 0, Words({uint32_t(l), uint32_t(t), uint32_t(r), uint32_t(b)}), 1);
}

// A plain rectangle shape.
inline Bytes PlainShape(uint32_t id, uint16_t spt = 1, uint32_t flags = 0xA02) {
    return Container(0xF004, {Fsp(spt, id, flags), ChildAnchor(0, 0, 100, 100)});
}

// A group container: its group shape (with its FSPGR), then the children.
inline Bytes Group(uint32_t id, std::initializer_list<Bytes> children, bool patriarch = false) {
    Bytes all = Container(0xF004, {Fspgr(0, 0, 1000, 1000), Fsp(0, id, patriarch ? 0x5 : 0x203)});
    for (const Bytes& c : children) all.insert(all.end(), c.begin(), c.end());
    return Record(0xF003, 0, all, 0xF);
}

inline Bytes Drawing(std::initializer_list<Bytes> children) {
    Bytes all = Record(0xF008, 1, Words({2, 1025}));
    for (const Bytes& c : children) all.insert(all.end(), c.begin(), c.end());
    return Record(0xF002, 1, all, 0xF);
}

inline Bytes DrawingGroup(std::initializer_list<Bytes> children) {
    Bytes all = Record(0xF006, 0, Words({2050, 2, 3, 1, 1, 2}));
    for (const Bytes& c : children) all.insert(all.end(), c.begin(), c.end());
    return Record(0xF000, 0, all, 0xF);
}

// A whole stream as Word documents keep it: the drawing group, then each
// drawing after one prefix byte.
inline Bytes WordDrawingStream(const Bytes& group, std::initializer_list<Bytes> drawings) {
    Bytes all = group;
    for (const Bytes& d : drawings) {
        all.push_back(0);
        all.insert(all.end(), d.begin(), d.end());
    }
    return all;
}

// The tree of an object as the reader built it: "S" for a shape, "G(...)"
// for a group with its members in order.
inline std::string Tree(const DrawObject* object) {
    if (object->Kind() != kDrawGroupKind) return "S";
    const GroupObject* group = static_cast<const GroupObject*>(object);
    std::string s = "G(";
    for (int i = 0; i < group->MemberCount(); ++i) s += (i ? " " : "") + Tree(group->Member(i));
    return s + ")";
}

}  // namespace drawing_test
