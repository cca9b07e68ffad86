#include "wordformat/word_table_cells.h"

#include "base/byte_order.h"
#include "wordformat/word_codec_support.h"

void ResetTc(Tc* tc) { *tc = Tc{}; }
void CopyTc(Tc* to, const Tc* from) { *to = *from; }

uint32_t TcSize(int version, int word2Borders) {
    uint32_t head = version >= 8 ? 4 : 2;
    uint32_t border = word2Borders ? 2 : Border80Size(version);
    return head + 4 * border;
}

uint32_t UnpackTc(Tc* tc, const uint8_t* b, uint32_t available, int version, int word2Borders) {
    ResetTc(tc);
    uint32_t size = TcSize(version, word2Borders);
    if (!b || available < size) return 0;
    uint16_t flags = LoadU16(b);
    uint32_t at = 2;
    if (version >= 8) {
        tc->flags = flags;
        tc->wUnused = LoadU16(b + 2);
        at = 4;
    } else {
        tc->flags = flags & 3;
    }
    Brc80* borders[4] = {&tc->brcTop, &tc->brcLeft, &tc->brcBottom, &tc->brcRight};
    for (Brc80* brc : borders) {
        if (word2Borders) {
            Brc10 old;
            UnpackBrc10(&old, b + at, 2);
            Brc10ToBorder80(brc, &old);
            at += 2;
        } else {
            at += UnpackBorder80(brc, b + at, available - at, version);
        }
    }
    return at;
}

int PackTc(const Tc* tc, uint8_t* out, uint32_t capacity, uint32_t* length, int version) {
    if (!tc) return 0;
    uint8_t b[20] = {};
    uint32_t at;
    if (version >= 8) {
        StoreU16(b, tc->flags);
        StoreU16(b + 2, tc->wUnused);
        at = 4;
    } else {
        StoreU16(b, tc->flags & 3);
        at = 2;
    }
    const Brc80* borders[4] = {&tc->brcTop, &tc->brcLeft, &tc->brcBottom, &tc->brcRight};
    for (const Brc80* brc : borders) {
        uint32_t n = 0;
        if (!PackBorder80(brc, b + at, 20 - at, &n, version)) return 0;
        at += n;
    }
    return FinishPack(b, at, out, capacity, length);
}

void ResetTlp(Tlp* tlp) { *tlp = Tlp{}; }

uint32_t UnpackTlp(Tlp* tlp, const uint8_t* b, uint32_t available) {
    ResetTlp(tlp);
    if (!b || available < 4) return 0;
    tlp->itl = LoadU16(b);
    tlp->flags = LoadU16(b + 2);
    return 4;
}

void CopyTlp(Tlp* to, const Tlp* from) { *to = *from; }

int PackTlp(const Tlp* tlp, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (!tlp) return 0;
    uint8_t b[4];
    StoreU16(b, tlp->itl);
    StoreU16(b + 2, tlp->flags);
    return FinishPack(b, 4, out, capacity, length);
}
