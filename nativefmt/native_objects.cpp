/*
 * Reads the inline objects of a native-format document, from a common header and a body whose
 * layout depends on the type and the file version, into the document's own object structures.
 * ReadObject is the way in: it follows an optional file offset, loads the header, has the body
 * read by type and then fills in the shared placement fields. Groups call ReadObject again for
 * their children, while frames and tables hand over to the story and table readers. Depth, object
 * numbering and frame links are file-wide state, so StartNativeObjects has to run before a new
 * document is read.
 */
#include "nativefmt/native_objects.h"

#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/int_math.h"
#include "base/paths.h"
#include "graphics/colours.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/ole_object_hooks.h"
#include "docstruct/table.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/native_body_text.h"
#include "nativefmt/native_borders.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_record_io.h"
#include "nativefmt/native_tables.h"
#include "services/settings.h"

namespace {

constexpr int32_t kMaxObjectDepth = 64;
// Number of nesting scopes now entered. Only NativeNestingScope changes it during reading, so
// early returns cannot leave it too high.
int32_t gDepth = 0;

// The next number for a free-standing object of a file before 3.10. SetOldObjectPage sets it for a
// page and ReadObject counts it up.
int32_t gOldObjectNumber = 0;
// Stands in a linked picture's colour values where its colour index says that there is no colour.
constexpr int32_t kNoColour = int32_t(0xFF000000);  // page part in the high 16 bits, count in the low
// Becomes true once a frame with a next or previous number has been read, and stays so until
// StartNativeObjects.
bool gFrameChainMark = false;
// The chain numbers that old frames name, kept until the chains are linked.
struct OldFrameLink {
    // A plain address that is not owned, so the entry has to be removed before the frame is freed.
    const FrameObject* frame;
    int32_t next, previous;
};
std::vector<OldFrameLink> gOldFrameLinks;


// The header in memory, already in the machine's byte order and the same for all versions. Fields
// that a version does not store are zero, except stackingOrder, which is then -1.
struct ObjectHeader {
    uint16_t type, flags;
    int16_t x, y, width, height;
    uint16_t placementPage;
    int16_t number;
    uint16_t displayFlags;
    int16_t stackingOrder;
    wchar_t name[kObjectNameUnits];
    uint32_t placementFlags, placementParagraph;
    int16_t anchorRun, ascent, descent, slot, revision;
};

// Loads the stored header into the zeroed buffer, swaps it as one layout and then picks the fields
// by version. Leaves the file at the first byte of the body; on false the object cannot be read.
bool ReadHeader(Document* doc, FileObject* file, ObjectHeader* h) {
    int32_t version = doc->fileVersion;
    int32_t size = ObjectHeaderStoredSize(version);
    // Sized for the largest header, 106 bytes. The zero fill matters: the swaps below run over
    // fields that an older, shorter header lacks, and swapped zeros stay zero.
    uint8_t raw[106] = {};
    if (!ReadBytesOrReport(file, raw, size)) return false;
    bool wide = version >= 315;
    // The name begins at offset 20 and takes 68 bytes from 3.15 and 34 before, so the tail begins
    // at 20 + 68 = 88 or 20 + 34 = 54.
    int32_t tail = wide ? 88 : 54;  // placement flags and what follows
    if (doc->byteSwapped) {
        SwapWordBytes(raw, 10);
        ReverseDwordBytes(raw + tail, 2);
        SwapWordBytes(raw + tail + 8, 5);
    }
    memset(h, 0, sizeof *h);
    h->type = LoadU16(raw);
    h->flags = LoadU16(raw + 2);
    h->x = LoadI16(raw + 4);
    h->y = LoadI16(raw + 6);
    h->width = LoadI16(raw + 8);
    h->height = LoadI16(raw + 10);
    h->placementPage = LoadU16(raw + 12);
    h->number = version >= 200 ? LoadI16(raw + 14) : 0;
    h->displayFlags = version >= 305 ? LoadU16(raw + 16) : 0;
    h->stackingOrder = version >= 306 ? LoadI16(raw + 18) : -1;
    if (version >= 306) {
        if (wide) CopyNativeUnits(raw + 20, kObjectNameUnits, h->name, kObjectNameUnits);
        else WidenNativeText(CP_ACP, raw + 20, 34, h->name, kObjectNameUnits);
    }
    if (version >= 310) {
        h->placementFlags = LoadU32(raw + tail);
        h->placementParagraph = LoadU32(raw + tail + 4);
        h->anchorRun = LoadI16(raw + tail + 8);
        h->ascent = LoadI16(raw + tail + 10);
        h->descent = LoadI16(raw + tail + 12);
        h->slot = LoadI16(raw + tail + 14);
        h->revision = version >= 313 ? LoadI16(raw + tail + 16) : 0;
    }
    // 3.04 wrote 78 further bytes behind every header.
    if (version == 304 && !NativeSkip(file, 78)) return false;
    return true;
}

// Takes four signed distances in the order left, top, right, bottom. It does no swapping itself,
// so the words must already be in the machine's order.
void ReadWraps(const uint8_t* p, int16_t* out) {
    for (int k = 0; k < 4; ++k) out[k] = LoadI16(p + 2 * k);
}

// Reads a fixed body part of `size` bytes, its first `words` words swapped.
bool ReadBody(Document* doc, FileObject* file, uint8_t* raw, int32_t size, int32_t words) {
    if (!ReadBytesOrReport(file, raw, size)) return false;
    if (doc->byteSwapped) SwapWordBytes(raw, words);
    return true;
}

// Returns the index of the document's format with these borders and shading, adding one if needed.
// If that fails the object gets format 0 instead of a negative index.
int16_t InternObjectFormat(Document* doc, const BorderSet& borders, const Shading& shading) {
    ObjectFormat f;
    f.borders = borders;
    f.shading = shading;
    int index = FindOrAddObjectFormat(doc, &f);
    return int16_t(index < 0 ? 0 : index);
}

InlineObject* NewObjectOf(Document* doc, const ObjectHeader& h) {
    return NewInlineObject(doc, h.type, InlineObjectSize(h.type), h.flags);
}

// Reads a frame in three steps: the fixed part by version, the conversion of older flags and
// distances to the current rules, then the frame's story. The file ends up behind the story, or
// directly behind the fixed part if the frame continues another one.
InlineObject* ReadFrame(Document* doc, const ObjectHeader& h, FileObject* file, const wchar_t* path) {
    int32_t version = doc->fileVersion;
    uint8_t raw[102] = {};
    int32_t size = version >= 300 ? 102 : version >= 200 ? 90 : 52;
    // Just the eight distances are swapped here. The rest mixes bytes, words and 32-bit values at
    // places that differ by version, so each branch swaps its own.
    if (!ReadBody(doc, file, raw, size, 8)) return nullptr;
    auto* f = static_cast<FrameObject*>(NewObjectOf(doc, h));
    if (!f) return nullptr;
    ReadWraps(raw, f->wrapDistances);
    ReadWraps(raw + 8, f->innerDistances);
    uint16_t next = 0, previous = 0;
    uint16_t oldFlags = 0;
    if (version >= 300) {
        if (doc->byteSwapped) {
            SwapLineWidths(raw + 16, 4);
            SwapWordBytes(raw + 66, 3);
            SwapWordBytes(raw + 74, 1);
            SwapWordBytes(raw + 80, 9);
            ReverseDwordBytes(raw + 98, 1);
        }
        // Borders and shading are not kept in the frame itself, which holds only an index into the
        // document's list of object formats.
        f->objectFormat = InternObjectFormat(doc, NativeBorderSetAt(raw + 16), NativeShadingAt(raw + 58));
        f->frameFlags = LoadU16(raw + 66);
        if (version >= 303) {
            f->minHeight = LoadI16(raw + 68);
            f->maxHeight = LoadI16(raw + 70);
            f->minWidth = LoadI16(raw + 86);
            f->maxWidth = LoadI16(raw + 88);
        }
        f->rotation = LoadU16(raw + 74);
        f->frameWidth = LoadI16(raw + 80);
        f->frameHeight = LoadI16(raw + 82);
        f->storyShared = LoadI16(raw + 84);
        next = LoadU16(raw + 90);
        previous = LoadU16(raw + 94);
        if (version >= 319) f->verticalAlignment = LoadI32(raw + 98);
        // Kept apart because the conversion for files before 3.10 clears frameFlags before it
        // tests the old bits.
        oldFlags = f->frameFlags;
    } else if (version >= 200) {
        if (doc->byteSwapped) {
            SwapOldBorderSet(raw + 16);
            SwapWordBytes(raw + 54, 18);
        }
        Shading shading = NativeOldShadingAt(raw + 50, version);
        f->objectFormat = InternObjectFormat(doc, NativeOldBorderSetAt(raw + 16, version), shading);
        oldFlags = LoadU16(raw + 54);
        f->rotation = LoadU16(raw + 62);
        f->frameWidth = LoadI16(raw + 68);
        f->frameHeight = LoadI16(raw + 70);
        f->storyShared = LoadI16(raw + 72);
        next = LoadU16(raw + 78);
        previous = LoadU16(raw + 82);
    } else {
        if (doc->byteSwapped) SwapOldBorderSet(raw + 16);
        f->objectFormat = InternObjectFormat(doc, NativeOldBorderSetAt(raw + 16, version), NativeOldShadingAt(raw + 50, version));
        // The quarter turns sit in the header flags; the size is the
        // header's less the wrap distances, turned with the frame.
        int turns = (h.flags & 0x180) >> 7;
        f->flags = uint16_t(f->flags & ~0x180);
        f->rotation = uint16_t(turns * 9000);
        int32_t w = h.width - f->wrapDistances[0] - f->wrapDistances[2];
        int32_t ht = h.height - f->wrapDistances[1] - f->wrapDistances[3];
        f->frameWidth = turns & 1 ? ht : w;
        f->frameHeight = turns & 1 ? w : ht;
        // Sets the bits that the conversion below tests, so such a frame takes the same branch for
        // its height as a later one with any of the 0x700 bits.
        if (h.flags & 0x800) oldFlags |= 0x700;
        f->flags = uint16_t(f->flags & ~0x0C00);
    }
    // Zero means no neighbour in the chain. Frames before 2.00 leave both numbers zero and so are
    // never entered here.
    if (next || previous) {
        gFrameChainMark = true;
        gOldFrameLinks.push_back({f, next, previous});
    }
    if (version < 310) {
        // Older frame flags become the rules of the current ones.
        f->frameFlags = 0;
        // If none of the three bits is set the height is fixed, which the current rules express as
        // equal limits: a frame height of 1440 gives a minimum and maximum of 1440. With a bit
        // set, flag 0x1 is used and the limits stay as read. The width below works alike with
        // 0x3800 and flag 0x2.
        if (oldFlags & 0x700) f->frameFlags |= 0x1;
        else f->minHeight = f->maxHeight = f->frameHeight;
        if (oldFlags & 0x3800) f->frameFlags |= 0x2;
        else f->minWidth = f->maxWidth = f->frameWidth;
        // Before 3.10 the stored inner distances include the border line, so its extent is taken
        // off each side: a stored 100 with a line extent of 30 leaves 70. The index is checked
        // because it is used directly on the list.
        if (f->objectFormat >= 0 && f->objectFormat < doc->objectFormats.count) {
            const BorderSet& b = doc->objectFormats.items[f->objectFormat].borders;
            f->innerDistances[0] = int16_t(f->innerDistances[0] - GetBorderLineExtent(&b.left, 0));
            f->innerDistances[1] = int16_t(f->innerDistances[1] - GetBorderLineExtent(&b.top, 0));
            f->innerDistances[2] = int16_t(f->innerDistances[2] - GetBorderLineExtent(&b.right, 0));
            f->innerDistances[3] = int16_t(f->innerDistances[3] - GetBorderLineExtent(&b.bottom, 0));
        }
    }
    // Only the first frame of a chain has story text in the file. Reading a story for a later one
    // would consume the bytes of whatever comes next.
    if (previous == 0) {
        // The frame's own story follows.
        f->story = NewStory(doc, kStoryFrame, f, 0);
        if (!f->story || !ReadBodyText(doc, f->story, kStoryFrame, f, file, path)) {
            // The link list holds the frame's address, so its entry goes before the frame is
            // freed.
            ForgetOldFrameLinks(f);
            FreeInlineObject(doc, f);
            return nullptr;
        }
        f->storyShared = 0;
        if (version < 310) {
            // Older files keep the vertical alignment in bits 11 and 12 of the story's kind flags.
            // Flags of 0x1003 give alignment 2, and the mask then leaves 0x0003.
            f->verticalAlignment = (f->story->kindFlags >> 11) & 3;
            f->story->kindFlags &= 0x000F;
        }
    } else {
        // A frame that continues another shares that frame's story once the
        // chain is linked; until then it has an empty story of its own.
        f->story = NewStory(doc, kStoryFrame, f, 0);
        f->storyShared = 0;
        if (!f->story) {
            ForgetOldFrameLinks(f);
            FreeInlineObject(doc, f);
            return nullptr;
        }
    }
    return f;
}

// The name of a linked picture: UTF-16 units from 3.15, else 8-bit text,
// at most capacity - 1 units kept, the rest passed over.
bool ReadPictureName(Document* doc, FileObject* file, uint32_t length, wchar_t* out, int32_t capacity) {
    bool wide = doc->fileVersion >= 315;
    // Worked out in 64 bits, so that doubling a large length cannot wrap round before it is
    // compared with what is left in the file.
    int64_t bytes = int64_t(length) * (wide ? 2 : 1);
    if (bytes > NativeBytesLeft(file)) return ReportNativeShortRead() != 0;
    auto* raw = static_cast<uint8_t*>(AllocMem(uint32_t(bytes + 2)));
    if (!raw) return false;
    // The whole stored name is read even if only its start fits into out, so the file always
    // stands behind the name afterwards. On failure out is left untouched.
    bool ok = ReadBytesOrReport(file, raw, int32_t(bytes)) != 0;
    if (ok) {
        out[0] = 0;
        if (wide) {
            int32_t n = 0;
            // Stops one short of the capacity to leave room for the terminator: with a capacity of
            // 261 at most 260 units are kept.
            for (; n < int32_t(length) && n < capacity - 1; ++n)
                out[n] = wchar_t(doc->byteSwapped ? LoadU16BE(raw + 2 * n) : LoadU16(raw + 2 * n));
            out[n] = 0;
        } else {
            WidenNativeText(CP_ACP, raw, int32_t(length), out, capacity);
        }
    }
    FreeMem(raw);
    return ok;
}

namespace {

// The program run's counter of the names given to objects of files before
// 3.02, whose own storage names collide between objects.
uint32_t gOldOleNameCounter = 1;

// Every "OcPart." of the block, as 8-bit text and as UTF-16, becomes the
// eight characters of the new name.
void RenameOldStorages(uint8_t* bytes, uint32_t size, const char name[9]) {
    static const char kMark[] = "OcPart.";
    // The window is 16 bytes, the length of eight UTF-16 units. The test for size >= 16 comes
    // first because size - 16 is unsigned and would wrap to a huge limit for a smaller block.
    for (uint32_t i = 0; size >= 16 && i <= size - 16; ++i) {
        // The mark has seven characters and the name eight, so the character behind the mark is
        // replaced too: "OcPart.3" becomes "OCP.0001". The length is unchanged, which keeps every
        // offset in the compound file valid.
        if (std::memcmp(bytes + i, kMark, 7) == 0) std::memcpy(bytes + i, name, 8);
        bool wide = true;
        for (int k = 0; k < 7 && wide; ++k) wide = bytes[i + 2 * k] == uint8_t(kMark[k]) && bytes[i + 2 * k + 1] == 0;
        // Only the low bytes are written. The high bytes of the seven matched units are known to
        // be zero, and that of the eighth is left as it was.
        if (wide)
            for (int k = 0; k < 8; ++k) bytes[i + 2 * k] = uint8_t(name[k]);
    }
}

}  // namespace

// An embedded OLE object: its place, margins, borders and natural size,
// then the image of a compound file that holds the object's storage. The
// storage goes into the document's OLE container; a block whose storage
// cannot be taken leaves the object without a site (drawn as an empty box)
// rather than failing the document.
InlineObject* ReadOleObjectBody(Document* doc, const ObjectHeader& h, FileObject* file) {
    const int32_t version = doc->fileVersion;
    uint8_t raw[76] = {};
    // From 3.02 the block size is the last 32-bit value of the fixed part, hence the reads at size
    // - 4: offset 72 from 3.03 and 70 in 3.02. Before that it is at offset 68.
    const int32_t size = version >= 303 ? 76 : version >= 302 ? 74 : 72;
    if (!ReadBody(doc, file, raw, size, 8)) return nullptr;
    auto* o = static_cast<OleInlineObject*>(NewObjectOf(doc, h));
    if (!o) return nullptr;
    ReadWraps(raw, o->wrapDistances);
    ReadWraps(raw + 8, o->innerDistances);
    uint32_t block = 0;
    if (version >= 302) {
        if (doc->byteSwapped) {
            SwapLineWidths(raw + 16, 4);
            SwapWordBytes(raw + 66, version >= 303 ? 3 : 2);
            ReverseDwordBytes(raw + size - 4, 1);
        }
        o->borders = NativeBorderSetAt(raw + 16);
        o->shading = NativeShadingAt(raw + 58);
        if (version < 313 && o->shading.pattern == 1) o->shading.colour2 = 7;
        o->naturalSize[0] = LoadI16(raw + 66);
        o->naturalSize[1] = LoadI16(raw + 68);
        o->trailingOption = version >= 303 ? LoadU16(raw + 70) : 0;
        block = LoadU32(raw + size - 4);
    } else {
        if (doc->byteSwapped) ReverseDwordBytes(raw + 68, 1);
        block = LoadU32(raw + 68);
        // With a zero size, or with the setting on, the size is taken from behind the fixed part:
        // ten bytes are passed over and the next four hold it. A zero there as well fails the
        // object.
        if (block == 0 || GetSettingInt(SettingId(kProgramSectionId), L"OldOle", 0) != 0) {
            uint8_t real[4] = {};
            if (!NativeSkip(file, 10) || !ReadBody(doc, file, real, 4, 0)) {
                FreeInlineObject(doc, o);
                return nullptr;
            }
            if (doc->byteSwapped) ReverseDwordBytes(real, 1);
            block = LoadU32(real);
            if (block == 0) {
                ReportNativeShortRead();
                FreeInlineObject(doc, o);
                return nullptr;
            }
        }
    }
    // The room left for the object's content: the header's size less the wrap and inner distances
    // on both sides. A width of 3000 with wraps of 100 and inner distances of 50 leaves 2700.
    const int32_t width = h.width - o->wrapDistances[0] - o->wrapDistances[2] - o->innerDistances[0] - o->innerDistances[2];
    const int32_t height = h.height - o->wrapDistances[1] - o->wrapDistances[3] - o->innerDistances[1] - o->innerDistances[3];
    o->displaySize[0] = width;
    o->displaySize[1] = height;
    // These versions store no natural size, so the display size serves as one.
    if (version < 302) {
        o->naturalSize[0] = width;
        o->naturalSize[1] = height;
    }
    // The block's size is checked against the file before anything is made.
    if (int64_t(block) > NativeBytesLeft(file)) {
        ReportNativeShortRead();
        FreeInlineObject(doc, o);
        return nullptr;
    }
    // Lock bytes over a global block need movable memory, which is why this is neither a fixed
    // block nor one from AllocMem.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, block);
    auto* bytes = memory ? static_cast<uint8_t*>(GlobalLock(memory)) : nullptr;
    if (!bytes) {
        // A block of zero length also ends up here, since a movable allocation of no bytes gives a
        // handle that cannot be locked. The object is then returned without a site.
        if (memory) GlobalFree(memory);
        // Without memory for the image the object is passed over.
        if (!NativeSkip(file, int64_t(block))) {
            FreeInlineObject(doc, o);
            return nullptr;
        }
        return o;
    }
    if (!ReadBytesOrReport(file, bytes, int32_t(block))) {
        GlobalUnlock(memory);
        GlobalFree(memory);
        FreeInlineObject(doc, o);
        return nullptr;
    }
    char oldName[9] = {};
    if (version < 302) {
        std::snprintf(oldName, sizeof oldName, "OCP.%04x", unsigned(gOldOleNameCounter & 0xFFFF));
        // Has to be done while the block is still locked and before it is opened as a file,
        // because the storage names are changed in the raw image. AdoptNamedOleObject is then
        // given the same name.
        RenameOldStorages(bytes, block, oldName);
    }
    GlobalUnlock(memory);
    ILockBytes* lockBytes = nullptr;
    OleObjectSite* site = nullptr;
    if (FileObject* view = OpenFileObjectOnHGlobal(memory, int32_t(block), &lockBytes)) {
        site = version >= 302 ? AdoptStoredOleObject(doc, view) : AdoptNamedOleObject(doc, view, oldName);
        // The view works on the lock bytes, so it is closed before they are released.
        CloseHGlobalFile(view);
        // The counter moves on only when an object was taken, so the name of one that failed is
        // used again.
        if (site && version < 302) ++gOldOleNameCounter;
    }
    // The lock bytes own the memory block and free it with themselves.
    if (lockBytes) lockBytes->Release();
    else GlobalFree(memory);
    if (site) {
        o->site = site;
        // Site and object refer to each other before the notification goes out, so its receivers
        // find the pair complete.
        GetOleObjectHooks().setSiteData(site, o);
        NotifyOleObjectLoaded(doc, site);
    }
    return o;
}

// Reads the fixed part by version, derives the colours and the screen size, and then takes one of
// three endings: picture data inside the document, a plain path, or a block of four counted parts.
// On success the file stands behind whichever ending was present.
InlineObject* ReadLinkedPicture(Document* doc, const ObjectHeader& h, FileObject* file, const wchar_t* path) {
    int32_t version = doc->fileVersion;
    uint8_t raw[98] = {};
    int32_t size = version >= 303 ? 98 : version >= 300 ? 96 : version >= 200 ? 82 : 70;
    if (!ReadBody(doc, file, raw, size, 8)) return nullptr;
    auto* p = static_cast<LinkedPictureObject*>(NewObjectOf(doc, h));
    if (!p) return nullptr;
    ReadWraps(raw, p->wrapDistances);
    ReadWraps(raw + 8, p->innerDistances);
    uint32_t length = 0;
    if (version >= 300) {
        if (doc->byteSwapped) {
            SwapLineWidths(raw + 16, 4);
            SwapWordBytes(raw + 66, 1);
            SwapWordBytes(raw + 70, 6);
            ReverseDwordBytes(raw + 82, 1);
            // In files from 3.00 to 3.02 the sixth word lies behind the 96 bytes read, where the
            // buffer is still zero, so swapping it changes nothing.
            SwapWordBytes(raw + 86, 6);
        }
        p->borders = NativeBorderSetAt(raw + 16);
        p->shading = NativeShadingAt(raw + 58);
        p->pictureFlags = uint16_t(LoadU16(raw + 66) & ~0x80);
        p->optionBytes[0] = raw[68];
        p->optionBytes[1] = raw[69];
        p->colourIndices[0] = LoadU16(raw + 70);
        p->colourIndices[1] = LoadU16(raw + 72);
        for (int k = 0; k < 4; ++k) p->crop[k] = LoadI16(raw + 74 + 2 * k);
        length = LoadU32(raw + 82);
        p->rotatedPlacement[0] = LoadI16(raw + 86);
        p->rotatedPlacement[1] = LoadI16(raw + 88);
        p->naturalSize[0] = LoadI16(raw + 90);
        p->naturalSize[1] = LoadI16(raw + 92);
        p->rotation = LoadU16(raw + 94);
        if (version >= 303) p->trailingOption = LoadU16(raw + 96);
    } else {
        bool two = version >= 200;
        if (doc->byteSwapped) {
            SwapOldBorderSet(raw + 16);
            SwapWordBytes(raw + (two ? 54 : 52), 1);
        }
        p->borders = NativeOldBorderSetAt(raw + 16, version);
        p->shading = NativeOldShadingAt(raw + 50, version);
        // The old fields are all counted from here, as the versions differ by two bytes: the
        // length is at 54 + 14 = 68 from 2.00 and at 52 + 14 = 66 before.
        int32_t at = two ? 54 : 52;
        p->pictureFlags = uint16_t(LoadU16(raw + at) & ~0x80);
        p->optionBytes[0] = raw[at + 2];
        p->optionBytes[1] = raw[at + 3];
        p->colourIndices[0] = raw[at + 4];
        p->colourIndices[1] = raw[at + 5];
        // The crop values: two 32-bit words of two 16-bit values each.
        if (doc->byteSwapped) SwapWordBytes(raw + at + 6, 4);
        for (int k = 0; k < 4; ++k) p->crop[k] = LoadI16(raw + at + 6 + 2 * k);
        if (doc->byteSwapped) ReverseDwordBytes(raw + at + 14, 1);
        length = LoadU32(raw + at + 14);
        if (two) {
            if (doc->byteSwapped) SwapWordBytes(raw + 72, 5);
            for (int k = 0; k < 2; ++k) p->rotatedPlacement[k] = LoadI16(raw + 72 + 2 * k);
            for (int k = 0; k < 2; ++k) p->naturalSize[k] = LoadI16(raw + 76 + 2 * k);
            p->rotation = LoadU16(raw + 80);
        } else {
            int turns = (h.flags & 0x180) >> 7;
            p->flags = uint16_t(p->flags & ~0x180);
            p->rotation = uint16_t(turns * 9000);
            int32_t w = h.width - p->wrapDistances[0] - p->wrapDistances[2];
            int32_t ht = h.height - p->wrapDistances[1] - p->wrapDistances[3];
            const int32_t offsets[4][2] = {{0, 0}, {w, 0}, {w, ht}, {0, ht}};
            p->rotatedPlacement[0] = offsets[turns][0];
            p->rotatedPlacement[1] = offsets[turns][1];
            p->naturalSize[0] = turns & 1 ? ht : w;
            p->naturalSize[1] = turns & 1 ? w : ht;
        }
    }
    FixOldNativeShading(&p->shading, version);
    // The header and the object use different bits for this flag, so it is carried over by hand.
    if (h.flags & 0x1000) p->flags |= 0x0800;
    // The colours also as values, through the document's own list.
    SelectDocumentColours(&doc->colours);
    // The first index is stored one higher, with 0 for no colour, so 5 looks up colour 4. The
    // second is used as it stands and has 0xFFFE for no colour. Both lookups need the document's
    // colours selected first.
    p->colours[0] = p->colourIndices[0] ? int32_t(GetColourRGB(uint16_t(p->colourIndices[0] - 1))) : kNoColour;
    p->colours[1] = p->colourIndices[1] != 0xFFFE ? int32_t(GetColourRGB(p->colourIndices[1])) : kNoColour;
    // The size shown on the screen, in pixels.
    int32_t ppiX = 96, ppiY = 96;
    if (HDC screen = GetDC(nullptr)) {
        ppiX = GetDeviceCaps(screen, LOGPIXELSX);
        ppiY = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    int32_t innerWidth = h.width - p->wrapDistances[0] - p->wrapDistances[2] - p->innerDistances[0] - p->innerDistances[2];
    int32_t innerHeight = h.height - p->wrapDistances[1] - p->wrapDistances[3] - p->innerDistances[1] - p->innerDistances[3];
    // Sizes are in 1/1200 inch: an inner width of 2400 at 96 pixels per inch gives 2400 * 96 /
    // 1200 = 192 pixels.
    p->displaySize[0] = uint16_t(MulDivRound(innerWidth, ppiX, 1200));
    p->displaySize[1] = uint16_t(MulDivRound(innerHeight, ppiY, 1200));
    if (h.flags & 0x2000) {
        // The picture data is inside the document: its place is kept and
        // reading goes on behind it.
        p->keptByteCount = length;
        // Taken before the data is skipped, as it has to point at the first byte of the picture.
        p->keptOffset = uint32_t(FileTell(file));
        if (path) {
            wcsncpy(p->path, path, 260);
            // wcsncpy writes no terminator when the source fills all 260 units, so one is set
            // here.
            p->path[260] = 0;
        }
        if (!NativeSkip(file, length)) {
            FreeInlineObject(doc, p);
            return nullptr;
        }
    } else if (length < 261) {
        if (!ReadPictureName(doc, file, length, p->path, 261)) {
            FreeInlineObject(doc, p);
            return nullptr;
        }
    } else {
        // A block of four counted parts: path, filter name, a third name and
        // the filter's preferences (kept only by filters this program has).
        int64_t end = int64_t(FileTell(file)) + length;
        if (int64_t(length) > NativeBytesLeft(file)) {
            FreeInlineObject(doc, p);
            ReportNativeShortRead();
            return nullptr;
        }
        wchar_t* targets[3] = {p->path, p->filterName, p->thirdName};
        // Each includes the terminator. Longer names are cut by ReadPictureName but still passed
        // over in full.
        const int32_t capacities[3] = {261, 257, 257};
        for (int part = 0; part < 4; ++part) {
            uint8_t w[2];
            if (!ReadBytesOrReport(file, w, 2)) {
                FreeInlineObject(doc, p);
                return nullptr;
            }
            uint16_t n = doc->byteSwapped ? LoadU16BE(w) : LoadU16(w);
            // For the three names n counts characters, two bytes each from 3.15. For the fourth
            // part it counts bytes, which are skipped.
            bool ok = part < 3 ? ReadPictureName(doc, file, n, targets[part], capacities[part]) : NativeSkip(file, n);
            if (!ok || FileTell(file) > end) {
                // Here the part itself was read, but its count led beyond the end that the block's
                // length gives.
                if (ok) ReportNativeShortRead();
                FreeInlineObject(doc, p);
                return nullptr;
            }
        }
        // Bytes left over behind the fourth part are passed over, so that the next record is read
        // from its proper place.
        if (FileTell(file) < end && FileSeek(file, int32_t(end), 0) != 0) {
            FreeInlineObject(doc, p);
            return nullptr;
        }
    }
    // A relative path is resolved against the document's own path. Embedded pictures are left out
    // because their path field already holds the document's path.
    if (!(h.flags & 0x2000) && p->path[0] && path) {
        const wchar_t* absolute = ResolveRelativePath(path, p->path);
        if (absolute && absolute != p->path) {
            // The result goes through a local copy, so that it may even overlap p->path, and is
            // cut to the 260 units that fit.
            wchar_t copy[261];
            wcsncpy(copy, absolute, 260);
            copy[260] = 0;
            wcscpy(p->path, copy);
        }
    }
    return p;
}

// Reads the count and then the children one after another through ReadObject, whose nesting scope
// also limits how deep groups can go.
InlineObject* ReadGroup(Document* doc, const ObjectHeader& h, FileObject* file, const wchar_t* path) {
    uint8_t raw[20];
    if (!ReadBody(doc, file, raw, 20, 5)) return nullptr;
    auto* g = static_cast<InlineGroupObject*>(NewObjectOf(doc, h));
    if (!g) return nullptr;
    ReadWraps(raw, g->wrapDistances);
    // The count is the fifth word, the last of those swapped. It is checked against the file
    // before the array is allocated: 100 children in a 3.15 file need at least 100 * 106 = 10600
    // bytes.
    int16_t count = LoadI16(raw + 8);
    // Every child has its header at least.
    if (count < 0 || !NativeEntriesFit(file, count, ObjectHeaderStoredSize(doc->fileVersion))) {
        FreeInlineObject(doc, g);
        ReportNativeShortRead();
        return nullptr;
    }
    if (count > 0) {
        g->children = static_cast<InlineObject**>(AllocDocumentNode(doc, uint32_t(count) * sizeof(InlineObject*)));
        if (!g->children) {
            FreeInlineObject(doc, g);
            return nullptr;
        }
        memset(g->children, 0, size_t(count) * sizeof(InlineObject*));
    }
    for (int16_t i = 0; i < count; ++i) {
        InlineObject* child = ReadObject(doc, file, path);
        if (!child) {
            // With repair option 0x01 a failing child is dropped.
            if (GetRepairOptions() & kRepairDropFailedObjects) continue;
            FreeInlineObject(doc, g);
            return nullptr;
        }
        // childCount grows only with children that were read, so the used part of the array has no
        // gaps and a group given up halfway counts just what it holds. After dropped children the
        // array is longer than childCount.
        g->children[g->childCount++] = child;
    }
    return g;
}

// Check boxes and drop-downs share this layout, a fixed part and then a text. The text becomes the
// label of the one and the zero-separated entries of the other.
InlineObject* ReadFormField(Document* doc, const ObjectHeader& h, FileObject* file) {
    bool dropDown = h.type == kObjectDropDown;
    int32_t size = dropDown ? 18 : 16;
    uint8_t raw[18];
    if (!ReadBody(doc, file, raw, size, size / 2)) return nullptr;
    InlineObject* o = NewObjectOf(doc, h);
    if (!o) return nullptr;
    ReadWraps(raw, o->wrapDistances);
    // The text length is the last word of the fixed part, at offset 14 for a check box and 16 for
    // a drop-down, which has its entry count in between.
    uint16_t n = LoadU16(raw + size - 2);
    bool wide = doc->fileVersion >= 315;
    int64_t bytes = int64_t(n) * (wide ? 2 : 1);
    if (bytes > NativeBytesLeft(file)) {
        FreeInlineObject(doc, o);
        ReportNativeShortRead();
        return nullptr;
    }
    // The text: n units, kept with a terminator behind them.
    auto* raw8 = static_cast<uint8_t*>(AllocMem(uint32_t(bytes + 2)));
    // The two kinds take their text from different allocators, the document's pool for a drop-down
    // and AllocMem for a check box. It must be freed to match, as the failure path below does.
    wchar_t* text = dropDown ? static_cast<wchar_t*>(AllocDocumentNode(doc, (uint32_t(n) + 1) * sizeof(wchar_t)))
                             : static_cast<wchar_t*>(AllocMem((uint32_t(n) + 1) * sizeof(wchar_t)));
    if (!raw8 || !text || !ReadBytesOrReport(file, raw8, int32_t(bytes))) {
        FreeMem(raw8);
        if (text && dropDown) PoolFree(text);
        else FreeMem(text);
        FreeInlineObject(doc, o);
        return nullptr;
    }
    for (uint16_t k = 0; k < n; ++k) {
        if (wide) {
            text[k] = wchar_t(doc->byteSwapped ? LoadU16BE(raw8 + 2 * k) : LoadU16(raw8 + 2 * k));
        } else {
            wchar_t unit = wchar_t(raw8[k]);
            // Converted one byte at a time so that each byte gives exactly one unit and n stays
            // the length of the text. If the conversion fails the byte's own value is kept.
            if (raw8[k] >= 0x80) MultiByteToWide(CP_ACP, reinterpret_cast<const char*>(raw8 + k), 1, &unit, 1);
            text[k] = unit;
        }
    }
    text[n] = 0;
    FreeMem(raw8);
    if (dropDown) {
        auto* d = static_cast<DropDownObject*>(o);
        d->charFormat = LoadU16(raw + 10);
        d->selected = LoadU16(raw + 12);
        // Only the strings the block holds are counted.
        int32_t strings = 0;
        for (uint16_t k = 0; k < n; ++k)
            if (text[k] == 0) ++strings;
        int32_t stored = LoadU16(raw + 14);
        // The smaller of the two counts is used, so walking the entries cannot run off the text. A
        // stored count of 5 over text with two zero units gives 2; the terminator at text[n] is
        // not counted.
        d->entryCount = stored < strings ? stored : strings;
        d->entries = text;
    } else {
        auto* c = static_cast<CheckBoxObject*>(o);
        c->charFormat = LoadU16(raw + 10);
        c->state = LoadU16(raw + 12);
        c->label = text;
    }
    return o;
}

// Reads the body that belongs to the header's type. The fixed part is read before the object is
// created, so a short read there leaves nothing to free.
InlineObject* ReadBodyOfType(Document* doc, const ObjectHeader& h, FileObject* file, const wchar_t* path) {
    int32_t version = doc->fileVersion;
    uint8_t raw[40] = {};
    switch (h.type) {
    case kObjectFrame: return ReadFrame(doc, h, file, path);
    case kObjectTable: {
        if (!ReadBody(doc, file, raw, 10, 4)) return nullptr;
        auto* t = static_cast<TableObject*>(NewObjectOf(doc, h));
        if (!t) return nullptr;
        ReadWraps(raw, t->wrapDistances);
        Table* table = ReadTable(doc, kTableOfObject, t, file, path);
        if (!table) {
            FreeInlineObject(doc, t);
            return nullptr;
        }
        // Done before the table is attached, so the object only ever refers to the flattened
        // table.
        FlattenNestedTables(doc, table);
        t->table = table;
        return t;
    }
    case kObjectLinkedPicture: return ReadLinkedPicture(doc, h, file, path);
    case kObjectOle: return ReadOleObjectBody(doc, h, file);
    case kObjectLine: {
        int32_t size = version >= 303 ? 6 : 4;
        // Before 3.00 the colour is a byte with a byte beside it.
        if (!ReadBody(doc, file, raw, size, version >= 300 ? size / 2 : 0)) return nullptr;
        if (doc->byteSwapped && version < 300) SwapWordBytes(raw + 2, 1);
        auto* l = static_cast<InlineLineObject*>(NewObjectOf(doc, h));
        if (!l) return nullptr;
        l->colour = version >= 300 ? LoadI16(raw) : raw[0];
        l->lineWidth = LoadI16(raw + 2);
        if (version >= 303) l->value = LoadI16(raw + 4);
        return l;
    }
    case kObjectRectangle:
    case kObjectEllipse: {
        bool rect = h.type == kObjectRectangle;
        // An ellipse is four bytes shorter than a rectangle in every version because it has no two
        // radii. From 3.03 both have one more word at the end.
        int32_t size = version >= 303 ? (rect ? 34 : 30) : version >= 300 ? (rect ? 32 : 28)
                       : version >= 200 ? (rect ? 26 : 22) : (rect ? 24 : 20);
        if (!ReadBody(doc, file, raw, size, 4)) return nullptr;
        InlineObject* o = NewObjectOf(doc, h);
        if (!o) return nullptr;
        ReadWraps(raw, o->wrapDistances);
        Shading shading;
        BorderLine outline;
        int32_t after;  // the first field behind the outline
        if (version >= 300) {
            if (doc->byteSwapped) {
                SwapLineWidths(raw + 18, 1);
                // Swaps whatever words lie behind the outline: three for a 34-byte rectangle, and
                // none for a 28-byte ellipse, where (28 - 28) / 2 is 0.
                SwapWordBytes(raw + 28, (size - 28) / 2);
            }
            shading = NativeShadingAt(raw + 10);
            outline = NativeBorderLineAt(raw + 18);
            after = 28;
        } else {
            int32_t lineAt = version >= 200 ? 14 : 12;
            if (doc->byteSwapped) SwapWordBytes(raw + lineAt + 2, (size - lineAt - 2) / 2);
            shading = NativeOldShadingAt(raw + 10, version);
            outline = NativeOldBorderLineAt(raw + lineAt);
            if (version < 200) outline.colour = raw[8];
            // The old outline takes eight bytes. From 2.00 the radii therefore start at 14 + 8 =
            // 22 and end at 26, the size of the record.
            after = lineAt + 8;
        }
        FixOldNativeShading(&shading, version);
        if (rect) {
            auto* r = static_cast<RectangleObject*>(o);
            r->shading = shading;
            r->outline = outline;
            r->radii[0] = LoadU16(raw + after);
            r->radii[1] = LoadU16(raw + after + 2);
            if (version >= 303) r->value = LoadU16(raw + 32);
        } else {
            auto* e = static_cast<EllipseObject*>(o);
            e->shading = shading;
            e->outline = outline;
            if (version >= 303) e->value = LoadU16(raw + 28);
        }
        return o;
    }
    case kObjectGroup: return ReadGroup(doc, h, file, path);
    case kObjectHorizontalRule: {
        if (!ReadBytesOrReport(file, raw, 20)) return nullptr;
        // The first two bytes are separate fields, so swapping starts at offset 2. Starting at 0
        // would exchange ruleFlags and alignment.
        if (doc->byteSwapped) SwapWordBytes(raw + 2, 8);
        auto* r = static_cast<HorizontalRuleObject*>(NewObjectOf(doc, h));
        if (!r) return nullptr;
        r->ruleFlags = raw[0];
        r->alignment = raw[1];
        r->ruleWidth = LoadI16(raw + 2);
        ReadWraps(raw + 4, r->wrapDistances);
        r->colours[0] = LoadU16(raw + 12);
        r->colours[1] = LoadU16(raw + 14);
        r->ruleHeight = LoadU16(raw + 16);
        return r;
    }
    case kObjectCheckBox:
    case kObjectDropDown: return ReadFormField(doc, h, file);
    case kObjectDrawing: {
        if (!ReadBody(doc, file, raw, 12, 4)) return nullptr;
        if (doc->byteSwapped) ReverseDwordBytes(raw + 8, 1);
        auto* d = static_cast<DrawingInlineObject*>(NewObjectOf(doc, h));
        if (!d) return nullptr;
        ReadWraps(raw, d->wrapDistances);
        // The drawing objects come with the drawing record: the object
        // waits for its drawing by index.
        d->pendingDrawingIndex = int32_t(LoadU32(raw + 8)) - 1;
        return d;
    }
    default:
        // Type 12 and unknown types are damage.
        ReportNativeShortRead();
        return nullptr;
    }
}

}  // namespace

int32_t ObjectHeaderStoredSize(int32_t version) {
    if (version >= 315) return 106;
    if (version >= 313) return 72;
    if (version >= 310) return 70;
    if (version >= 306) return 54;
    if (version == 305) return 18;
    if (version >= 200) return 16;
    return 14;
}

// Clears what the previous document left behind. Old frame links in particular hold addresses of
// that document's frames.
void StartNativeObjects() {
    gDepth = 0;
    gOldObjectNumber = 0;
    gFrameChainMark = false;
    gOldFrameLinks.clear();
}

// Finds the chain numbers kept for a frame. If the frame has none the result is false and next and
// previous are left unchanged.
bool OldFrameLinksOf(const FrameObject* frame, int32_t* next, int32_t* previous) {
    for (const OldFrameLink& l : gOldFrameLinks)
        if (l.frame == frame) {
            *next = l.next;
            *previous = l.previous;
            return true;
        }
    return false;
}

void ForgetOldFrameLinks(const InlineObject* object) {
    // Runs from the end to the start, so erasing an entry does not shift one that is still to be
    // looked at.
    for (size_t i = gOldFrameLinks.size(); i-- > 0;)
        if (gOldFrameLinks[i].frame == object) gOldFrameLinks.erase(gOldFrameLinks.begin() + long(i));
}

// Starts the numbering of a page at (pageIndex + 1) * 65536: page 0 begins at 65536 and page 2 at
// 196608.
void SetOldObjectPage(int32_t pageIndex) { gOldObjectNumber = (pageIndex + 1) << 16; }
bool NativeFrameChainMarked() { return gFrameChainMark; }

// Lets 64 scopes be open at once and refuses the next, which bounds the recursion through groups,
// frames and tables in a damaged file. The caller has to test entered and give up when it is
// false.
NativeNestingScope::NativeNestingScope() : entered(gDepth < kMaxObjectDepth) {
    if (entered) ++gDepth;
    else ReportNativeShortRead();
}

NativeNestingScope::~NativeNestingScope() {
    // A refused scope never raised the count, so it must not lower it either.
    if (entered) --gDepth;
}

// Returns a complete object that the caller takes over, or null if it could not be read. An object
// that fails after its body was read is freed here.
InlineObject* ReadObject(Document* doc, FileObject* file, const wchar_t* path) {
    NativeNestingScope depth;
    if (!depth.entered) return nullptr;
    int32_t version = doc->fileVersion;
    // A value of -1 means that the object is stored in place and there is nowhere to return to.
    int32_t resumeAt = -1;
    if (version >= 200) {
        uint8_t indirect = 0;
        if (!ReadBytesOrReport(file, &indirect, 1)) return nullptr;
        if (indirect) {
            uint8_t at[4];
            if (!ReadBytesOrReport(file, at, 4)) return nullptr;
            if (doc->byteSwapped) ReverseDwordBytes(at, 1);
            // Remembered after the four offset bytes are read, so that reading later goes on right
            // behind them.
            resumeAt = FileTell(file);
            if (!NativeSeekInside(file, LoadU32(at))) return nullptr;
        }
    }
    ObjectHeader h;
    if (!ReadHeader(doc, file, &h)) return nullptr;
    h.flags &= uint16_t(~0x80);
    if (version < 200) h.flags &= uint16_t(~0x30);
    InlineObject* o = ReadBodyOfType(doc, h, file, path);
    if (!o) return nullptr;
    o->flags = uint16_t(o->flags & ~0x80);
    // The native format keeps one kind of note: the endnote flag is ours.
    if (o->flags & kObjectNote) o->flags = uint16_t(o->flags & ~kNoteEndnote);
    o->revision = h.revision;
    // From 3.10 the stored rectangle is taken over unchanged, along with placement values that
    // older files lack.
    if (version >= 310) {
        o->x = h.x;
        o->y = h.y;
        o->width = h.width;
        o->height = h.height;
        o->placementPage = int16_t(h.placementPage);
        o->placementFlags = h.placementFlags;
        o->placementParagraph = int32_t(h.placementParagraph);
        o->number = h.number;
        o->anchorRun = h.anchorRun;
        o->ascent = h.ascent;
        o->descent = h.descent;
    } else {
        // The stored rectangle is the outer one.
        o->x = h.x + o->wrapDistances[0];
        o->y = h.y + o->wrapDistances[1];
        o->width = h.width - o->wrapDistances[0] - o->wrapDistances[2];
        o->height = h.height - o->wrapDistances[1] - o->wrapDistances[3];
        o->placementFlags = 0;
        o->placementParagraph = 0;
        o->number = h.number;
        // Groups and objects in text keep the header's number and use up none of the page's count.
        if (o->type != kObjectGroup && !(o->flags & kObjectInText)) o->number = gOldObjectNumber++;
    }
    o->displayFlags = h.displayFlags;
    // Before 3.18 this state is in bit 0. The current flag is cleared first, whatever the file had
    // there, and bit 0 is then copied to bit 8, so 0x0001 contributes 0x0100.
    if (version < 318) o->displayFlags = uint16_t((o->displayFlags & ~kObjectNotShown) | ((o->displayFlags & 1) << 8));
    o->stackingOrder = h.stackingOrder;
    memcpy(o->name, h.name, sizeof o->name);
    o->name[kObjectNameUnits - 1] = 0;
    // Goes back behind the offset of an object stored elsewhere, since the caller expects the next
    // record there.
    if (resumeAt >= 0 && FileSeek(file, resumeAt, 0) != 0) {
        FreeInlineObject(doc, o);
        ReportNativeShortRead();
        return nullptr;
    }
    // From 3.10 an object in text names its entry of the named-object list
    // by its tab-order slot (not while paragraphs are read on demand).
    if (version >= 310 && (o->flags & kObjectInText) && !NativeReadingLazily() && doc && h.slot >= 0 &&
        h.slot < doc->namedCount) {
        doc->namedObjects[h.slot].object = o;
        // Clears the low 16 bits of the kind and keeps the high ones.
        doc->namedObjects[h.slot].kind &= 0xFFFF0000u;
    }
    return o;
}

InlineObject* ReadAnchoredObject(Document* doc, int32_t, int32_t, int32_t, FileObject* file, const wchar_t* path) {
    // Objects of files before 3.10 become drawing objects by their anchor
    // kind once the drawing module reads them; until then they stay the
    // records they are.
    return ReadObject(doc, file, path);
}
