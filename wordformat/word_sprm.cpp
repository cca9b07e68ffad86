/*
 * Reads, holds and writes lists of property modifiers, each a code followed by an operand whose
 * size depends on the code. Versions from 8 on store a two-byte code, older ones a one-byte number
 * that a table translates, so the rest of the code works with two-byte codes. SizeSprm is the one
 * place that measures stored bytes against what is available, and both single parsing and the list
 * walk rely on it. A loaded list keeps its modifiers in one block, while added ones are separate
 * objects; Parsed tells them apart wherever ownership matters.
 */
#include "wordformat/word_sprm.h"

#include <cstring>
#include <functional>
#include <new>

#include "base/byte_order.h"
#include "wordformat/word_generate_sprms.h"
#include "wordformat/word_stream_bytes.h"

namespace {

// Indexed by a small modifier number; 0 marks a number without a modifier. The codes listed all
// belong to the size classes with a one-byte operand.
const uint16_t kPrm0Codes[128] = {
    0, 0, 0, 0, 0x2602, 0x2403, 0x2404, 0x2405, 0x2406, 0x2407, 0x2408, 0x2409,
    0x260A, 0, 0x240C, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x2416, 0x2417, 0, 0, 0, 0x261B, 0, 0, 0, 0, 0, 0,
    0, 0x2423, 0, 0, 0, 0, 0, 0, 0x242A, 0, 0, 0,
    0, 0, 0x2430, 0x2431, 0, 0x2433, 0x2434, 0x2435, 0x2436, 0x2437, 0x2438, 0,
    0, 0x243B, 0, 0, 0, 0x0800, 0x0801, 0x0802, 0, 0, 0, 0x0806,
    0, 0, 0, 0x080A, 0, 0x2A0C, 0x0858, 0x2859, 0, 0, 0, 0x2A33,
    0, 0x0835, 0x0836, 0x0837, 0x0838, 0x0839, 0x083A, 0x083B, 0x083C, 0, 0x2A3E, 0,
    0, 0, 0x2A42, 0, 0x2A44, 0, 0x2A46, 0, 0x2A48, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0x2A53, 0x0854, 0x0855, 0x0856, 0x2E00,
    0x2640, 0, 0, 0, 0, 0, 0, 0,
};
// Indexed by the one-byte number of the older form, giving the two-byte code. FindWord6SprmCode
// searches it backwards, so an entry changed here changes both reading and writing.
const uint16_t kWord6Codes[256] = {
    0, 0, 0x4600, 0xC601, 0x2602, 0x2403, 0x2404, 0x2405, 0x2406, 0x2407, 0x2408, 0x2409,
    0xC63E, 0x240D, 0x240C, 0xC60D, 0x840E, 0x840F, 0x4610, 0x8411, 0x6412, 0xA413, 0xA414, 0xC615,
    0x2416, 0x2417, 0x8418, 0x8419, 0x841A, 0x261B, 0x461C, 0x461D, 0x461E, 0x461F, 0x4620, 0x4621,
    0x4622, 0x2423, 0x6424, 0x6425, 0x6426, 0x6427, 0x6428, 0x6629, 0x242A, 0x442B, 0x442C, 0x442D,
    0x842E, 0x842F, 0x2430, 0x2431, 0xC632, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0x0800, 0x0801, 0x0802, 0x6A03, 0x4804, 0x6805, 0x0806,
    0x4807, 0xEA08, 0x6A09, 0x080A, 0x480B, 0x2A0C, 0x680E, 0x2A10, 0x4A30, 0xCA31, 0x2A32, 0x2A33,
    0x2A34, 0x0835, 0x0836, 0x0837, 0x0838, 0x0839, 0x083A, 0x083B, 0x083C, 0x483D, 0x2A3E, 0xEA3F,
    0x8840, 0x4A41, 0x2A42, 0x4A43, 0x2A44, 0x4845, 0x2A46, 0xCA47, 0x2A48, 0xCA49, 0xCA4A, 0x484B,
    0xCA4C, 0x4A4D, 0x484E, 0x4A4F, 0x4A50, 0x4A51, 0x4852, 0x2A53, 0x0854, 0x0855, 0x0856, 0x2E00,
    0xCE01, 0x6C02, 0x6C03, 0x6C04, 0x6C05, 0, 0, 0, 0, 0, 0, 0x3000,
    0x3001, 0xD202, 0, 0, 0xF203, 0xF204, 0x3005, 0x3006, 0x5007, 0x5008, 0x3009, 0x300A,
    0x500B, 0x900C, 0x300D, 0x300E, 0xB00F, 0xB010, 0x3011, 0x3012, 0x3013, 0x3014, 0x5015, 0x9016,
    0xB017, 0xB018, 0x3019, 0x301A, 0x501B, 0x501C, 0x301D, 0x301E, 0xB01F, 0xB020, 0xB021, 0xB022,
    0x9023, 0x9024, 0xB025, 0x5026, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0x5400, 0x9601, 0x9602, 0x3403, 0x3404, 0xD605, 0xD606, 0x9407, 0xD608, 0xD609,
    0x740A, 0xD620, 0x7621, 0x5622, 0x7623, 0x5624, 0x5625, 0xD626, 0x7627, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0,
};

// The list walk treats the two failures differently: an unknown code is stepped over, while a
// modifier reaching past the end stops the walk.
enum SizeResult { kSized, kUnknown, kPastEnd };

// The stored size of the sprm at bytes, reading nothing beyond available.
SizeResult SizeSprm(const uint8_t* bytes, uint32_t available, int version, uint32_t* size) {
    *size = 0;
    uint32_t a;
    uint16_t code;
    if (version < 8) {
        if (available < 1) return kPastEnd;
        uint8_t n = bytes[0];
        uint32_t fixed = 0;
        // These numbers have older operand sizes that their newer codes may not show. Number 38
        // maps to 0x6424, whose top bits promise four operand bytes, yet its whole older form is 3
        // bytes: the number and two more. The sizes set here include the number itself.
        if ((n >= 38 && n <= 43) || n == 77 || n == 99 || n == 101 || (n >= 121 && n <= 124)) fixed = 3;
        else if (n == 68) fixed = 6;
        else if (n == 74) fixed = 5;
        else if (n == 105 || n == 106) fixed = 4;
        if (fixed) {
            *size = fixed;
            return fixed <= available ? kSized : kPastEnd;
        }
        code = MapWord6SprmCode(n);
        a = 1;
    } else {
        if (available < 2) return kPastEnd;
        code = LoadU16(bytes);
        a = 2;
    }
    if (code == 0) return kUnknown;
    const uint8_t* op = bytes + a;
    uint32_t left = available - a;
    uint32_t n = 0;
    switch (code) {
    case 0xC615: {  // sprmPChgTabs
        if (left < 1) return kPastEnd;
        uint32_t cb = op[0];
        if (cb < 255) {
            n = a + 1 + cb;
        } else {
            // A count of 255 means the length did not fit in the byte, so it is worked out from
            // the tab counts: four bytes for each deleted tab, three for each added one. With a
            // two-byte code, 2 deleted and 1 added tabs, the added count stands at op[10] and the
            // size is 2 + 3 + 8 + 3 = 16.
            if (left < 2) return kPastEnd;
            uint32_t del = op[1];
            uint32_t at = 2 + 4 * del;
            // The added count lies after the deleted tabs, so its position is checked before it is
            // read.
            if (left < at + 1) return kPastEnd;
            uint32_t add = op[at];
            n = a + 3 + 4 * del + 3 * add;
        }
        break;
    }
    case 0xD605: n = version < 8 ? a + 12 : a + 25; break;
    case 0xD606:
    case 0xD608:
        // The count here is two bytes wide and one larger than the number of bytes after it. A
        // count of 10 with a two-byte code gives 2 + 1 + 10 = 13: the code, the count and 9 more.
        if (left < 2) return kPastEnd;
        n = a + 1 + LoadU16(op);
        break;
    case 0xD609:
        if (left < 1) return kPastEnd;
        n = a + 1 + op[0];
        break;
    default:
        // The top three bits of the code give the operand's size class: 0x2403 is class 1 with one
        // byte, 0x4600 class 2 with two, 0x6A03 class 3 with four, 0xEA08 class 7 with three, and
        // 0xC601 class 6 with a leading count byte.
        switch (code >> 13) {
        case 0: case 1: n = a + 1; break;
        case 2: case 4: case 5: n = a + 2; break;
        case 3: n = a + 4; break;
        case 7: n = a + 3; break;
        default:  // variable
            if (left < 1) return kPastEnd;
            // Here a count of 255 is taken as no length at all, and just the count byte is stepped
            // over.
            n = op[0] < 255 ? a + 1 + op[0] : a + 1;
            break;
        }
    }
    *size = n;
    // The size is filled in even when it reaches past the end, so callers must look at the result
    // and not at the size.
    return n <= available ? kSized : kPastEnd;
}

}  // namespace

uint16_t MapPrm0Sprm(uint32_t isprm) { return isprm < 128 ? kPrm0Codes[isprm] : 0; }
uint16_t MapWord6SprmCode(uint32_t number) { return kWord6Codes[number & 0xFF]; }

// Answers the first number that maps to the code. 0 means there is none, which is unambiguous
// because entry 0 of the table holds no code.
uint8_t FindWord6SprmCode(uint16_t code) {
    if (code == 0) return 0;
    for (int n = 0; n < 255; ++n)
        if (kWord6Codes[n] == code) return uint8_t(n);
    return 0;
}

// The size includes the code. -1 means null bytes; 0 covers both an unknown code and a modifier
// cut short.
int32_t GetSprmSize(const uint8_t* bytes, uint32_t available, int version) {
    if (!bytes) return -1;
    uint32_t size;
    return SizeSprm(bytes, available, version, &size) == kSized ? int32_t(size) : 0;
}

WordSprm::WordSprm() = default;
WordSprm::~WordSprm() { FreeOperand(); }

void WordSprm::FreeOperand() {
    // A short operand lives inside the object itself, so the pointer is compared with that buffer
    // before delete[].
    if (operand && operand != inlineOperand) delete[] operand;
    operand = nullptr;
    operandLength = 0;
}

int32_t WordSprm::GetStoredSize() const {
    if (!operand) return 0;
    return int32_t(operandLength) + (version > 7 ? 2 : 1);
}

// Copies the operand, inside the object when it fits and on the heap otherwise. The old operand is
// freed before the copy, so bytes must not point into this same modifier. Without operand bytes
// the code and version are still taken over, but the answer is 0.
int WordSprm::Set(uint16_t newCode, uint32_t length, const uint8_t* bytes, int newVersion) {
    code = newCode;
    version = newVersion;
    SetSprmCode(&bits, newCode);
    FreeOperand();
    if (bytes && length) {
        if (length <= sizeof(inlineOperand)) {
            operand = inlineOperand;
        } else {
            operand = new (std::nothrow) uint8_t[length];
            if (!operand) return 0;
        }
        std::memcpy(operand, bytes, length);
        operandLength = length;
    }
    storedSize = GetStoredSize();
    return operand != nullptr;
}

int WordSprm::Parse(const uint8_t* bytes, uint32_t available, int newVersion) {
    int32_t size = GetSprmSize(bytes, available, newVersion);
    if (size <= 0) return 0;
    if (newVersion >= 8) return Set(LoadU16(bytes), uint32_t(size - 2), bytes + 2, newVersion);
    return Set(MapWord6SprmCode(bytes[0]), uint32_t(size - 1), bytes + 1, newVersion);
}

// Lays a view over the operand without copying, so its pointers hold until the operand is replaced
// or freed. The layout is a two-byte count, the number of cells, one more centre than cells, then
// the cells.
int WordSprm::GetTableDefView(TableDefView* view) const {
    if (!view || !operand || operandLength < 3) return 0;
    *view = TableDefView{};
    view->code = code;
    view->cb = LoadU16(operand);
    view->itcMac = operand[2];
    // The centres and cells must lie inside the operand to be pointed at.
    uint32_t centres = 3 + 2 * (uint32_t(view->itcMac) + 1);
    // With 2 cells the centres end at 3 + 2 * 3 = 9. A shorter operand is refused; one of exactly
    // 9 bytes is accepted, and rgTc stays null.
    if (centres > operandLength) return 0;
    view->rgdxaCenter = operand + 3;
    view->rgTc = centres < operandLength ? operand + centres : nullptr;
    return 1;
}

int WordSprm::GetTableDefViewChecked(TableDefView* view) const {
    // A table of more than 32 cells answers 0 although the view has been filled by then.
    return GetTableDefView(view) && view->itcMac <= 32;
}

int WordSprm::GetChgTabsView(ChgTabsView* view) const {
    if (!view || !operand || operandLength < 1) return 0;
    *view = ChgTabsView{};
    view->code = code;
    view->cb = operand[0];
    uint32_t at = 1;
    if (at >= operandLength) return 0;
    view->itbdDelMax = operand[at++];
    uint32_t del = view->itbdDelMax;
    uint32_t closeBytes = 2 * del;
    // Both arrays of the deleted tabs and the added count after them must fit before anything is
    // pointed at. One deleted and one added tab need 1 + 1 + 4 + 1 + 3 = 10 bytes in all.
    if (at + 2 * del + closeBytes + 1 > operandLength) return 0;
    if (del) {
        view->rgdxaDel = operand + at;
        if (closeBytes) view->rgdxaClose = operand + at + 2 * del;
    }
    at += 2 * del + closeBytes;
    view->itbdAddMax = operand[at++];
    uint32_t add = view->itbdAddMax;
    if (at + 3 * add > operandLength) return 0;
    if (add) {
        view->rgdxaAdd = operand + at;
        // The added tabs' one-byte descriptors follow all their two-byte positions; the two are
        // not interleaved.
        view->rgtbdAdd = operand + at + 2 * add;
    }
    return 1;
}

// Drops one reference and deletes the object when none is left, answering the count that remains.
// It must not be given a modifier from a list's own block, which is an array element and cannot be
// deleted by itself.
int32_t ReleaseSprm(WordSprm* sprm) {
    if (!sprm) return 0;
    if (sprm->refCount > 0) --sprm->refCount;
    int32_t left = sprm->refCount;
    if (left == 0) delete sprm;
    return left;
}

// Measures with the two-byte code whatever version the modifier came from, unlike GetStoredSize,
// which follows its version.
int32_t ComputeSprmStoredSize(const WordSprm* sprm) {
    if (!sprm || !sprm->Operand()) return -1;
    const uint8_t* op = sprm->Operand();
    uint16_t code = sprm->GetCode();
    if (code == 0xC615) {
        if (op[0] != 255) return op[0] + 3;
        ChgTabsView view;
        if (!sprm->GetChgTabsView(&view)) return -1;
        // Two bytes of code and three count bytes make the 5; the tabs add four bytes each when
        // deleted and three when added.
        return 5 + 4 * view.itbdDelMax + 3 * view.itbdAddMax;
    }
    if (code == 0xD608 || code == 0xD606) return sprm->OperandLength() >= 2 ? LoadU16(op) + 3 : -1;
    switch (code >> 13) {
    case 0: case 1: return 3;
    case 2: case 4: case 5: return 4;
    case 3: return 6;
    case 7: return 5;
    default: return op[0] != 255 ? op[0] + 3 : 3;
    }
}

WordGrpprl::~WordGrpprl() { Clear(); }

void WordGrpprl::Clear() {
    // This loop has to run before the block is released, because Parsed compares against the
    // block's address and count.
    for (WordSprm* sprm : sprms)
        if (!Parsed(sprm)) DeleteSprmItem(sprm, 0);
    sprms.clear();
    parsed.reset();
    parsedCount = 0;
}

bool WordGrpprl::Parsed(const WordSprm* sprm) const {
    // std::less orders unrelated pointers consistently, which the plain < operator does not
    // promise for a modifier allocated outside the block.
    const std::less<const WordSprm*> before;
    return parsed && !before(sprm, parsed.get()) && before(sprm, parsed.get() + parsedCount);
}

int WordGrpprl::Load(CompoundStream* newStream, uint32_t newLength, uint32_t newOffset, int newVersion, int newWriteMode) {
    if (newStream) stream = newStream;
    length = newLength;
    offset = newOffset;
    version = newVersion;
    writeMode = newWriteMode != 0;
    // In write mode the position and version are just noted for Write; the stream is not read and
    // the list keeps its modifiers.
    if (writeMode) return 1;
    if (!stream) return 0;
    Clear();
    if (length == 0) return 1;
    std::vector<uint8_t> bytes;
    if (!ReadStreamRange(stream, offset, length, &bytes)) return 0;
    return ParseBytes(bytes.data(), length, version);
}

namespace {

// Calls each(at, size) for every modifier of the stored list that parses,
// in order: a zero byte before a small value is padding, a modifier of
// unknown size or without an operand is stepped over by its code.
template <typename Each>
void ForEachStoredSprm(const uint8_t* bytes, uint32_t length, int version, Each each) {
    const uint32_t codeLength = version >= 8 ? 2 : 1;
    uint32_t p = 0;
    while (p < length) {
        uint32_t left = length - p;
        // The bytes 00 08 read as 0x0800, a real code, and are kept; 00 00 is padding, and the
        // walk moves on by one byte rather than two, so it can regain an odd alignment.
        if (bytes[p] == 0 && (left < 2 || LoadU16(bytes + p) < 0x0800)) {
            ++p;
            continue;
        }
        uint32_t size;
        SizeResult sized = SizeSprm(bytes + p, left, version, &size);
        // A modifier cut off by the end of the list is dropped with whatever follows it, while
        // those already passed to each stay.
        if (sized == kPastEnd) break;
        if (sized == kUnknown || size <= codeLength) {
            p += codeLength;
            continue;
        }
        each(p, size);
        p += size;
        // What is left could hold a code at most, without an operand, so it is taken as trailing
        // bytes.
        if (length - p <= codeLength) break;
    }
}

}  // namespace

int WordGrpprl::ParseBytes(const uint8_t* bytes, uint32_t newLength, int newVersion) {
    Clear();
    version = newVersion;
    length = newLength;
    if (!bytes) return newLength == 0;
    // Counted first, the modifiers of a list stand in one block: a document
    // holds a list for each run record of every page.
    uint32_t count = 0;
    ForEachStoredSprm(bytes, newLength, version, [&](uint32_t, uint32_t) { ++count; });
    if (count == 0) return 1;
    parsed.reset(new (std::nothrow) WordSprm[count]);
    if (!parsed) return 0;
    // Parsed finds the end of the block by this count, so the two must change together.
    parsedCount = count;
    sprms.reserve(count);
    uint32_t k = 0;
    // Sized once: the walk's size is the one Parse would find again.
    const uint32_t codeLength = version >= 8 ? 2 : 1;
    ForEachStoredSprm(bytes, newLength, version, [&](uint32_t at, uint32_t size) {
        const uint16_t code = version >= 8 ? LoadU16(bytes + at) : MapWord6SprmCode(bytes[at]);
        // A slot is used up when Set succeeds and is otherwise tried again for the next modifier.
        // Both walks follow the same rules over the same bytes, so k cannot pass the count.
        if (parsed[k].Set(code, size - codeLength, bytes + at + codeLength, version)) sprms.push_back(&parsed[k++]);
    });
    return 1;
}

// Expects an index already checked. An added modifier is returned as it is, with no reference
// taken, so the callers settle who owns it.
WordSprm* WordGrpprl::CopyOut(uint32_t i) const {
    WordSprm* sprm = sprms[i];
    if (!Parsed(sprm)) return sprm;
    // A modifier of the list's own block lives as long as the list: the
    // caller gets one of its own.
    auto* copy = new (std::nothrow) WordSprm;
    if (copy && !copy->Set(sprm->GetCode(), sprm->OperandLength(), sprm->Operand(), sprm->Version())) {
        ReleaseSprm(copy);
        return nullptr;
    }
    return copy;
}

// Gives the caller something to release either way: a copy of a loaded modifier, or a further
// reference to an added one. Changes to such a copy do not reach the list. The index is cut to 16
// bits, so 65536 means 0.
WordSprm* WordGrpprl::GetSprm(uint32_t i) const {
    i &= 0xFFFF;
    if (i >= sprms.size() || !sprms[i]) return nullptr;
    if (Parsed(sprms[i])) return CopyOut(i);
    return sprms[i]->AddRef();
}

// The list keeps the pointer without calling AddRef, so the caller's reference passes to it and is
// given up in Clear.
int WordGrpprl::Add(WordSprm* sprm) {
    if (!sprm) return 0;
    sprms.push_back(sprm);
    return 1;
}

int WordGrpprl::InsertAt(WordSprm* sprm, uint32_t i) {
    i &= 0xFFFF;
    // An index equal to the size is allowed and appends.
    if (!sprm || i > sprms.size()) return 0;
    sprms.insert(sprms.begin() + i, sprm);
    return 1;
}

WordSprm* WordGrpprl::Remove(uint32_t i) {
    i &= 0xFFFF;
    if (i >= sprms.size()) return nullptr;
    // For an added modifier the list's own reference passes to the caller. A loaded one is copied,
    // and its slot in the block stays until Clear.
    WordSprm* sprm = CopyOut(i);
    sprms.erase(sprms.begin() + i);
    return sprm;
}

int32_t WordGrpprl::GetByteSize() {
    int64_t total = 0;
    for (WordSprm* sprm : sprms) {
        if (!sprm) return -1;
        // Modifiers without a one-byte number cannot be written in the older form and add nothing
        // to the size; Pack leaves out the same ones.
        if (version < 8 && !FindWord6SprmCode(sprm->GetCode())) continue;
        if (sprm->GetCode() == 0 || sprm->GetCode() == 0xFFFF) continue;
        // Measured in the list's own form.
        if (sprm->Operand()) total += sprm->OperandLength() + (version >= 8 ? 2 : 1);
    }
    // Besides answering the size, this refreshes length, which Pack uses as its bound. Operands of
    // 1 and 2 bytes give 3 + 4 = 7 from version 8 on and 2 + 3 = 5 before.
    length = uint32_t(total);
    return int32_t(total);
}

int WordGrpprl::Pack(uint8_t* out, uint32_t capacity, uint32_t* outSize) {
    int32_t size = GetByteSize();
    // A null entry makes the size -1, so the loop below can use each pointer without checking it.
    if (size < 0) return 0;
    std::vector<uint8_t> buffer(size_t(size) + 5);
    uint32_t at = 0;
    for (WordSprm* sprm : sprms) {
        uint16_t code = sprm->GetCode();
        if (code == 0 || code == 0xFFFF || !sprm->Operand()) continue;
        uint32_t stored = sprm->OperandLength() + (version >= 8 ? 2 : 1);
        if (at + stored > length) continue;
        if (version >= 8) {
            StoreU16(buffer.data() + at, code);
            at += 2;
        } else {
            uint8_t number = FindWord6SprmCode(code);
            if (!number) continue;
            buffer[at++] = number;
        }
        std::memcpy(buffer.data() + at, sprm->Operand(), sprm->OperandLength());
        at += sprm->OperandLength();
    }
    // The size is reported before the capacity check, so a caller can pass no buffer, or one too
    // small, and learn what is needed.
    if (outSize) *outSize = length;
    if (out) {
        if (capacity < length) return 0;
        std::memcpy(out, buffer.data(), length);
    }
    return 1;
}

int WordGrpprl::Write() {
    int32_t size = GetByteSize();
    if (size < 0) return 0;
    // The extra byte keeps the buffer pointer non-null for an empty list, so Pack does not take
    // the call for a size query.
    std::vector<uint8_t> block(size_t(size) + 1);
    if (!Pack(block.data(), uint32_t(size), nullptr)) return 0;
    return WriteStreamRange(stream, offset, block.data(), uint32_t(size));
}
