// Object records of a native document: frames, tables, pictures, old
// shapes, groups, rules, form fields and drawing objects, wherever the
// format stores one (object items and object paragraphs of a text, note
// marks, header and footer frames, tracked changes). Each becomes an
// inline object of the document.
#pragma once
#include <cstdint>

struct Document;
struct FileObject;
struct InlineObject;

// Anchor kinds the record readers pass.
constexpr int32_t kAnchorInText = 0x4000;
constexpr int32_t kAnchorNote = 1024;
constexpr int32_t kAnchorHeader = 4096;
constexpr int32_t kAnchorFooter = 8192;
constexpr int32_t kAnchorPage = 8;
constexpr int32_t kAnchorChosenByType = 0;

// One stored object, or null (the reason already shown).
InlineObject* ReadObject(Document* doc, FileObject* file, const wchar_t* path);
InlineObject* ReadAnchoredObject(Document* doc, int32_t anchorKind, int32_t section, int32_t part, FileObject* file,
                                 const wchar_t* path);

// Stored size of the object header of the version.
int32_t ObjectHeaderStoredSize(int32_t version);

// Objects and tables nest through their stories and cells; a file can
// nest them (or point an indirect object back at itself) without end, so
// every level is counted and the depth limited far beyond what any
// document uses. `entered` is false (and a short read reported) past it.
class NativeNestingScope {
public:
    NativeNestingScope();
    ~NativeNestingScope();
    bool entered;
};

// Per-load state of old files: the page part of the object numbering, and
// the mark that frames named others of a chain.
void StartNativeObjects();
void SetOldObjectPage(int32_t pageIndex);
bool NativeFrameChainMarked();
struct FrameObject;
struct InlineObject;
// The next and previous chain numbers an old frame of this load named.
bool OldFrameLinksOf(const FrameObject* frame, int32_t* next, int32_t* previous);
// An object freed during the load leaves the list.
void ForgetOldFrameLinks(const InlineObject* object);
