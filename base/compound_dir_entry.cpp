// The directory tree of an open compound file: entries, their sorted
// children, paths and lookups.
#include "base/compound_file.h"

#include <windows.h>

#include <cstring>

#include "base/memory.h"
#include "base/string_functions.h"

// Keeps the in-memory directory tree of a compound file, together with the growable tables of
// 32-bit values that the file code uses for its sector lists. Each entry owns a sorted array of
// its children, and lookups by name are binary searches of that array, so whatever adds a child
// has to go through AddChild. Paths are walked one storage at a time, and the creating calls make
// missing storages on the way. Adding and detaching entries also keeps the file's entryCount in
// step, which the directory writer uses to size its work arrays. The CompoundFile methods at the
// end start from the root and return null while there is none.
bool TableResize(CompoundTable* table, uint32_t count) {
    if (count > kMaxSectorNumber) return false;
    if (count > table->capacity) {
        // Rounds up to whole steps of 1024 values, so that appending one by one rarely
        // reallocates: a count of 1 reserves 1024, a count of 1025 reserves 2048.
        uint32_t capacity = (count + 1023) / 1024 * 1024;
        void* grown = ReallocMem(table->values, capacity * 4);
        if (!grown) return false;
        table->values = static_cast<uint32_t*>(grown);
        std::memset(table->values + table->capacity, 0, (capacity - table->capacity) * 4);
        table->capacity = capacity;
    }
    // Shrinking only lowers the count and leaves the old values in memory, so growing again within
    // the capacity has to clear them.
    if (count > table->count) std::memset(table->values + table->count, 0, (count - table->count) * 4);
    table->count = count;
    return true;
}

// A failed append leaves the count and the values as they were.
bool TableAppend(CompoundTable* table, uint32_t value) {
    if (!TableResize(table, table->count + 1)) return false;
    table->values[table->count - 1] = value;
    return true;
}

void TableFree(CompoundTable* table) {
    FreeMem(table->values);
    *table = CompoundTable{};
}

static wchar_t UpperUnit(wchar_t c) { return UpperWide(c); }

// Orders by length first and only then by upper-cased units, so "Z" sorts before "AA" and "data"
// equals "DATA". The children arrays and their binary search both rest on this order. A null name
// sorts before any other, and two null names are equal.
int CompareEntryNames(const wchar_t* a, uint32_t aLength, const wchar_t* b, uint32_t bLength) {
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    if (aLength != bLength) return aLength < bLength ? -1 : 1;
    for (uint32_t i = 0; i < aLength; ++i) {
        wchar_t x = UpperUnit(a[i]), y = UpperUnit(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Stops at kMaxEntryNameChars, so a longer name is cut when Place stores it. Null gives 0.
uint32_t EntryNameLength(const wchar_t* name) {
    uint32_t n = 0;
    while (name && name[n] && n < kMaxEntryNameChars) ++n;
    return n;
}

CompoundDirEntry::CompoundDirEntry() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // Both time fields start as the current system time in FILETIME units; loading from disk or
    // copying an entry overwrites them.
    time1 = time2 = (uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// Frees the whole subtree without recursion, so that deep trees read from
// damaged files cannot exhaust the stack.
CompoundDirEntry::~CompoundDirEntry() {
    // Leaves the parent's array first, so that the parent keeps no pointer to a deleted entry.
    Detach();
    // The children array itself serves as the work stack, so an entry without grandchildren needs
    // no further memory here.
    CompoundDirEntry** stack = children;
    uint32_t count = childCount, capacity = childCapacity;
    children = nullptr;
    childCount = childCapacity = 0;
    while (count > 0) {
        CompoundDirEntry* e = stack[--count];
        // With the parent cleared, the nested destructor's Detach returns at once instead of
        // searching an array that is being taken apart.
        e->parent = nullptr;
        if (e->childCount) {
            if (count + e->childCount > capacity) {
                uint32_t grown = count + e->childCount + 64;
                void* p = ReallocMem(stack, grown * sizeof(*stack));
                if (!p) continue;  // leaks the subtree rather than recursing
                stack = static_cast<CompoundDirEntry**>(p);
                capacity = grown;
            }
            for (uint32_t i = 0; i < e->childCount; ++i) stack[count++] = e->children[i];
            // The children now sit on this stack. With a count of 0 the nested destructor frees
            // only the entry's own array and name, and so never goes deeper than one level.
            e->childCount = 0;
        }
        delete e;
    }
    FreeMem(stack);
    FreeMem(name);
}

// The copy is made before the old name is freed, so a failed allocation keeps the old name, and
// the text may be the entry's own name. Null text clears the name.
bool CompoundDirEntry::SetName(const wchar_t* text, uint32_t length) {
    wchar_t* copy = nullptr;
    if (text) {
        copy = static_cast<wchar_t*>(AllocMem((length + 1) * 2));
        if (!copy) return false;
        std::memcpy(copy, text, length * 2);
        copy[length] = 0;
    }
    FreeMem(name);
    name = copy;
    nameLength = text ? length : 0;
    return true;
}

// The result alone does not tell whether the entry is in the tree. A duplicate name returns 1 with
// unlinked set, so callers test both and delete the entry themselves when either shows that it was
// left out.
int CompoundDirEntry::Place(CompoundDirEntry* parentEntry, CompoundFile* owner, int32_t entryNumber,
                            const wchar_t* text, uint32_t entryType) {
    number = entryNumber;
    file = owner;
    type = entryType;
    if (!SetName(text, EntryNameLength(text))) {
        unlinked = true;
        return 0;
    }
    if (type == kEntryRoot) std::memset(classId, 0, 16);
    if (!parentEntry) {
        // Only an entry without a parent is counted here; AddChild counts the others.
        if (owner) owner->entryCount++;
        return 1;
    }
    int ok = parentEntry->AddChild(this);
    if (!ok || unlinked) unlinked = true;
    return ok;
}

// Binary search of the sorted children; the insertion place when absent.
static uint32_t LowerBound(const CompoundDirEntry* e, const wchar_t* name, uint32_t length, bool* found) {
    uint32_t lo = 0, hi = e->childCount;
    *found = false;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        const CompoundDirEntry* c = e->children[mid];
        int cmp = CompareEntryNames(c->name, c->nameLength, name, length);
        if (cmp == 0) {
            *found = true;
            return mid;
        }
        if (cmp < 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

// Takes ownership of the entry only when it is linked in. The name must be set before the call,
// since it decides the position.
int CompoundDirEntry::AddChild(CompoundDirEntry* c) {
    bool found;
    uint32_t at = LowerBound(this, c->name, c->nameLength, &found);
    if (found) {
        // A same-named sibling is already there: the newcomer stays out.
        c->unlinked = true;
        c->parent = nullptr;
        c->file = nullptr;
        return 1;
    }
    if (childCount == childCapacity) {
        uint32_t capacity = childCapacity + 4;
        void* grown = ReallocMem(children, capacity * sizeof(*children));
        if (!grown) {
            c->unlinked = true;
            return 0;
        }
        children = static_cast<CompoundDirEntry**>(grown);
        childCapacity = capacity;
    }
    // Moves the later siblings up by one, which keeps the array sorted without a separate sort.
    std::memmove(children + at + 1, children + at, (childCount - at) * sizeof(*children));
    children[at] = c;
    childCount++;
    c->parent = this;
    if (file) file->entryCount++;
    return 1;
}

// Compares pointers one by one, so it finds an entry whatever its name is; -1 when it is not a
// child.
int CompoundDirEntry::IndexOfChild(const CompoundDirEntry* c) const {
    for (uint32_t i = 0; i < childCount; ++i)
        if (children[i] == c) return int(i);
    return -1;
}

// Unlinks the entry without freeing it. Its own children stay attached, and entryCount drops by
// one however large the subtree is.
void CompoundDirEntry::Detach() {
    if (!parent) return;
    int at = parent->IndexOfChild(this);
    if (at >= 0) {
        std::memmove(parent->children + at, parent->children + at + 1,
                     (parent->childCount - at - 1) * sizeof(*children));
        parent->childCount--;
        if (parent->file) parent->file->entryCount--;
    }
    parent = nullptr;
}

// An insertion sort in the order of CompareEntryNames, which LowerBound relies on. Entries that
// are already in order cost one comparison each.
void CompoundDirEntry::SortChildren() {
    for (uint32_t i = 1; i < childCount; ++i) {
        CompoundDirEntry* c = children[i];
        uint32_t j = i;
        while (j > 0 && CompareEntryNames(children[j - 1]->name, children[j - 1]->nameLength, c->name, c->nameLength) > 0) {
            children[j] = children[j - 1];
            --j;
        }
        children[j] = c;
    }
}

// Gives the path of the storage that holds the entry, without the entry's own name: a stream in
// storage B inside storage A gives "/A/B/", a child of the root gives "/", and the root gives an
// empty string. A result longer than the buffer is cut and still returns 1.
int CompoundDirEntry::GetPath(wchar_t* buffer, uint32_t capacity) const {
    wchar_t path[kMaxCompoundPath];
    // Collect the ancestors below the root, innermost first.
    const CompoundDirEntry* chain[kMaxCompoundPath];
    uint32_t depth = 0;
    if (!parent) {
        path[0] = 0;
    } else {
        for (const CompoundDirEntry* p = parent; p && p->parent; p = p->parent) {
            // Between the entry and the root there may be only storages; another type makes the
            // call fail.
            if (p->type != kEntryStorage || depth == kMaxCompoundPath) return 0;
            chain[depth++] = p;
        }
        uint32_t n = 0;
        path[n++] = L'/';
        while (depth > 0) {
            const CompoundDirEntry* p = chain[--depth];
            // Leaves room for the slash after this name and for the final terminator.
            if (n + p->nameLength + 1 >= kMaxCompoundPath) return 0;
            std::memcpy(path + n, p->name, p->nameLength * 2);
            n += p->nameLength;
            path[n++] = L'/';
        }
        path[n] = 0;
    }
    if (!buffer || capacity == 0) return 0;
    uint32_t n = 0;
    while (path[n] && n + 1 < capacity) {
        buffer[n] = path[n];
        ++n;
    }
    buffer[n] = 0;
    return 1;
}

// Each level remembers the position of its next child, so the walk resumes there after coming back
// up. Children of the deepest level on the stack are still compared, but not entered.
CompoundDirEntry* CompoundDirEntry::FindById(int32_t id) {
    // Depth first in child order, without recursion.
    CompoundDirEntry* stack[64];
    uint32_t positions[64];
    if (number == id) return this;
    uint32_t depth = 0;
    stack[0] = this;
    positions[0] = 0;
    for (;;) {
        CompoundDirEntry* e = stack[depth];
        if (positions[depth] >= e->childCount) {
            if (depth == 0) return nullptr;
            --depth;
            continue;
        }
        CompoundDirEntry* c = e->children[positions[depth]++];
        if (c->number == id) return c;
        if (c->childCount && depth + 1 < 64) {
            stack[++depth] = c;
            positions[depth] = 0;
        }
    }
}

// The deep search tests this entry itself and then its subtree in pre-order, returning the first
// match. The plain search looks only at direct children and uses their sorted order.
CompoundDirEntry* CompoundDirEntry::FindChild(const wchar_t* text, bool deep) {
    if (!text) return nullptr;
    uint32_t length = 0;
    while (text[length]) ++length;
    if (deep) {
        if (CompareEntryNames(name, nameLength, text, length) == 0) return this;
        for (uint32_t i = 0; i < childCount; ++i)
            if (CompoundDirEntry* hit = children[i]->FindChild(text, true)) return hit;
        return nullptr;
    }
    bool found;
    uint32_t at = LowerBound(this, text, length, &found);
    return found ? children[at] : nullptr;
}

// Walks a storage path ("/A/B/", empty pieces skipped) from this entry.
static CompoundDirEntry* WalkPath(CompoundDirEntry* from, const wchar_t* path, CompoundFile* createIn) {
    CompoundDirEntry* at = from;
    const wchar_t* p = path ? path : L"";
    while (*p) {
        while (*p == L'/') ++p;
        if (!*p) break;
        wchar_t piece[kMaxEntryNameChars + 1];
        uint32_t n = 0;
        while (*p && *p != L'/') {
            // Units beyond the name limit are skipped, which is the same cut that Place makes, so
            // a long piece finds the storage it once created.
            if (n < kMaxEntryNameChars) piece[n++] = *p;
            ++p;
        }
        piece[n] = 0;
        CompoundDirEntry* next = at->FindChild(piece, false);
        if (!next) {
            if (!createIn) return nullptr;
            next = new CompoundDirEntry;
            // Storages created for earlier pieces stay in the tree when a later piece fails.
            if (!next->Place(at, createIn, -1, piece, kEntryStorage) || next->unlinked) {
                delete next;
                return nullptr;
            }
            createIn->MarkDirty();
        }
        at = next;
    }
    return at;
}

// With null or empty text the result is the storage that the path names, and an empty path means
// this entry.
CompoundDirEntry* CompoundDirEntry::FindByPath(const wchar_t* text, const wchar_t* path) {
    CompoundDirEntry* storage = WalkPath(this, path, nullptr);
    if (!storage || !text || !*text) return storage;
    return storage->FindChild(text, false);
}

// The removed entry no longer belongs to the tree, so deleting it falls to the caller. The root
// has no parent and cannot be removed.
CompoundDirEntry* CompoundDirEntry::Remove(const wchar_t* text, const wchar_t* path) {
    CompoundDirEntry* e = FindByPath(text, path);
    if (!e || !e->parent) return nullptr;
    e->Detach();
    return e;
}

CompoundDirEntry* CompoundDirEntry::RemoveChildById(int32_t id) {
    CompoundDirEntry* e = FindById(id);
    if (!e || e == this || !e->parent) return nullptr;
    e->Detach();
    return e;
}

// Tells only equal (0) from different (1) and gives no order. A path that cannot be built counts
// as different.
int CompoundDirEntry::ComparePaths(const CompoundDirEntry* other) const {
    wchar_t a[kMaxCompoundPath], b[kMaxCompoundPath];
    if (!GetPath(a, kMaxCompoundPath) || !other->GetPath(b, kMaxCompoundPath)) return 1;
    uint32_t la = 0, lb = 0;
    while (a[la]) ++la;
    while (b[lb]) ++lb;
    if (CompareEntryNames(a, la, b, lb) != 0) return 1;
    return CompareEntryNames(name, nameLength, other->name, other->nameLength) != 0;
}

// Returns an existing entry of that name unchanged, even when its type differs from the one asked
// for. Only a newly made entry gets the type.
CompoundDirEntry* CompoundFile::CreateEntryByPath(const wchar_t* text, const wchar_t* storagePath, uint32_t entryType) {
    if (!root) return nullptr;
    CompoundDirEntry* storage = WalkPath(root, storagePath, this);
    if (!storage || !text || !*text) return storage;
    if (CompoundDirEntry* existing = storage->FindChild(text, false)) return existing;
    CompoundDirEntry* e = new CompoundDirEntry;
    if (!e->Place(storage, this, -1, text, entryType) || e->unlinked) {
        delete e;
        return nullptr;
    }
    MarkDirty();
    return e;
}

CompoundDirEntry* CompoundFile::CopyEntry(const CompoundDirEntry* source) {
    wchar_t sourcePath[kMaxCompoundPath];
    if (!source || !source->GetPath(sourcePath, kMaxCompoundPath)) return nullptr;
    // Rebuilds the same storage path in this file. An entry that already exists there is reused
    // and its attributes are overwritten.
    CompoundDirEntry* e = CreateEntryByPath(source->name, sourcePath, source->type);
    if (!e) return nullptr;
    if (e != root) e->type = source->type;
    e->colour = source->colour;
    // firstSector and size are not taken over, because a sector number means something only in the
    // FAT of its own file.
    std::memcpy(e->classId, source->classId, 16);
    e->stateBits = source->stateBits;
    e->time1 = source->time1;
    e->time2 = source->time2;
    e->sizeHigh = source->sizeHigh;
    return e;
}

CompoundDirEntry* CompoundFile::FindEntry(const wchar_t* text, const wchar_t* storagePath) {
    return root ? root->FindByPath(text, storagePath) : nullptr;
}

CompoundDirEntry* CompoundFile::GetEntryById(int32_t id) { return root ? root->FindById(id) : nullptr; }
