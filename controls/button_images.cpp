/*
 * Loads the button picture file into GDI bitmaps and draws single images from them, and separately
 * keeps a list that lets an icon handle travel as a small number. LoadButtonImages reads the file
 * into memory, and ReadImageFile checks it, decodes the sheets into gImages and stores the offsets
 * of further images in the application record. FindButtonImageNumber then turns an image id into a
 * number starting at 100, which DrawButtonImage maps back to a cell of a sheet. Image number 0
 * means no image throughout. The icon list in gIcons has its own lifetime and is untouched by
 * loading or freeing the images.
 */
#include "controls/button_images.h"

#include <cstring>
#include <initializer_list>

#include "base/memory.h"
#include "base/memory_stream.h"
#include "dialogs/message_box.h"
#include "graphics/device_context.h"
#include "pictures/image_codec.h"
#include "services/application_record.h"
#include "services/program_folders.h"

namespace {

// The cap also keeps file offsets and sizes within int32_t, which the reader calls cast to.
constexpr uint32_t kMaxFileBytes = 64u << 20;
constexpr uint32_t kMaxExtraIndex = 4096;

struct ImageSet {
    HBITMAP colour = nullptr;  // black where not opaque (premultiplied with alpha drawing)
    HBITMAP mask = nullptr;    // monochrome: 0 opaque, 1 transparent
    HBITMAP dark = nullptr;    // monochrome: 0 opaque and dark, 1 otherwise
    bool alpha = false;
};

struct ButtonImages {
    ImageSet sets[2];
    // One entry per image, standard ones first: the low 16 bits hold the image id, and a value of
    // 0x10000 or more selects the 40-pixel sheet.
    uint32_t* table = nullptr;
    uint32_t standardCount = 0, fortyCount = 0;
    bool largeButtons = false;
    using AlphaBlendProc = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    AlphaBlendProc alphaBlend = nullptr;
};
ButtonImages gImages;

struct IconNode {
    HICON icon;
    uintptr_t pseudo;
    bool inUse;
    IconNode* next;
};
IconNode* gIcons = nullptr;
// Numbers grow in steps of 4 from 0x10000, so the first two nodes get 0x10000 and 0x10004.
uintptr_t gNextPseudo = 0x10000;

HBITMAP MonoFromFlags(int32_t width, int32_t height, const uint8_t* white) {
    // CreateBitmap expects rows padded to 16 bits: a width of 18 gives (18 + 15) / 16 * 2 = 4
    // bytes.
    const int32_t stride = (width + 15) / 16 * 2;
    uint8_t* bits = static_cast<uint8_t*>(AllocMem(uint32_t(stride * height)));
    if (!bits) return nullptr;
    // Only white pixels are written, so this relies on the buffer starting zeroed. The leftmost
    // pixel is the highest bit: x = 10 sets 0x20 in byte 1 of its row.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (white[size_t(y) * width + x]) bits[y * stride + x / 8] |= uint8_t(0x80 >> (x % 8));
    HBITMAP b = CreateBitmap(width, height, 1, 1, bits);
    FreeMem(bits);
    return b;
}

// Turns a decoded sheet into its colour image and its two masks.
bool MakeImageSet(PngCodec* sheet, bool alpha, ImageSet* out) {
    const int32_t w = sheet->picture.header.biWidth, h = sheet->picture.header.biHeight;
    const int step = sheet->picture.header.biBitCount / 8;
    uint8_t* transparent = static_cast<uint8_t*>(AllocMem(uint32_t(w * h)));
    uint8_t* notDark = static_cast<uint8_t*>(AllocMem(uint32_t(w * h)));
    if (!transparent || !notDark) {
        FreeMem(transparent);
        FreeMem(notDark);
        return false;
    }
    // DIB rows are padded to 4 bytes: 18 pixels at 24 bits take 54 bytes and get a stride of 56.
    const int32_t outStride = alpha ? w * 4 : (w * 24 + 31) / 32 * 4;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(alpha ? 32 : 24);
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour || !bits) {
        if (colour) DeleteObject(colour);
        FreeMem(transparent);
        FreeMem(notDark);
        return false;
    }
    uint8_t* target = static_cast<uint8_t*>(bits);
    for (int32_t row = 0; row < h; ++row) {  // bottom-up rows
        const uint8_t* in = sheet->picture.bits + size_t(row) * sheet->picture.stride;
        uint8_t* o = target + size_t(row) * outStride;
        // The sheet and the DIB section run bottom-up, but CreateBitmap takes rows top-down, so
        // the mask flags use the flipped row.
        const int32_t y = h - 1 - row;
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p = in + size_t(x) * step;
            // Without a fourth byte per pixel there is no alpha, and the whole sheet counts as
            // opaque.
            const uint8_t a = step == 4 ? p[3] : 255;
            uint8_t b = p[0], g = p[1], r = p[2];
            const bool opaque = a != 0;
            // The limit equals 3 * 160 * 160, so a grey of 160 still counts as dark and 161 as
            // light.
            const bool light = int(r) * r + int(g) * g + int(b) * b > 76800;
            transparent[size_t(y) * w + x] = !opaque;
            notDark[size_t(y) * w + x] = !opaque || light;
            if (!opaque) {
                // Transparent pixels must be black, because DrawButtonImage ORs the colour image
                // onto the target and any other value would show.
                r = g = b = 0;
            } else if (alpha) {
                // AlphaBlend with AC_SRC_ALPHA expects premultiplied colours: 200 at alpha 128
                // becomes 200 * 128 / 255 = 100.
                r = uint8_t(r * a / 255);
                g = uint8_t(g * a / 255);
                b = uint8_t(b * a / 255);
            }
            if (alpha) {
                o[4 * x] = b;
                o[4 * x + 1] = g;
                o[4 * x + 2] = r;
                o[4 * x + 3] = opaque ? a : 0;
            } else {
                o[3 * x] = b;
                o[3 * x + 1] = g;
                o[3 * x + 2] = r;
            }
        }
    }
    GdiFlush();
    // From here the set owns the bitmaps, even when a mask fails; LoadButtonImages then releases
    // them through FreeButtonImages.
    out->colour = colour;
    out->mask = MonoFromFlags(w, h, transparent);
    out->dark = MonoFromFlags(w, h, notDark);
    out->alpha = alpha;
    FreeMem(transparent);
    FreeMem(notDark);
    return out->mask && out->dark;
}

void FreeSet(ImageSet* set) {
    for (HBITMAP b : {set->colour, set->mask, set->dark})
        if (b) DeleteObject(b);
    *set = ImageSet{};
}

bool DecodeSet(const uint8_t* data, uint64_t offset, uint32_t length, bool alpha, ImageSet* out) {
    PngCodec codec;
    bool ok = codec.Read(data + offset, 0, length, kCodecMemory) && MakeImageSet(&codec, alpha, out);
    // The decoded picture is released on success and failure alike, since MakeImageSet has copied
    // its pixels.
    ReleaseCodecPicture(&codec.picture);
    return ok;
}

// Reads and checks the whole file; false for anything short or invalid.
bool ReadImageFile(const uint8_t* data, uint32_t size) {
    MemoryReader reader(data, int32_t(size));
    uint32_t head[8];
    for (uint32_t& v : head)
        if (!reader.ReadU32(&v)) return false;
    const uint32_t S = head[2], L = head[3], A = head[4], B = head[5], C = head[6], D = head[7];
    // The file holds a 32-byte header, four sheets of A, B, C and D bytes, the table of S + L
    // entries, then the extra images. The sums are 64-bit so that large header values cannot wrap
    // past the size check, which also bounds the table allocation below.
    const uint64_t sheetsEnd = 32ull + A + B + C + D;
    if (sheetsEnd > size || uint64_t(S) + L > (size - sheetsEnd) / 4) return false;
    const bool alpha = gImages.alphaBlend != nullptr;
    gImages.largeButtons = (App().displayFlags & 1) != 0;
    // Sheet B follows sheet A, so the large buttons skip A bytes; only one of the two is decoded.
    const uint64_t standardAt = gImages.largeButtons ? 32ull + A : 32ull;
    const uint32_t standardLength = gImages.largeButtons ? B : A;
    if (!DecodeSet(data, standardAt, standardLength, alpha, &gImages.sets[0])) return false;
    // The sheet of 40-pixel images is decoded only when the table names
    // any: the start draws its strips from the standard sheet alone.
    if (L && !DecodeSet(data, 32ull + A + B + C, D, false, &gImages.sets[1])) return false;
    reader.Seek(int32_t(sheetsEnd));
    gImages.table = static_cast<uint32_t*>(AllocMem((S + L + 1) * 4));
    if (!gImages.table) return false;
    for (uint32_t i = 0; i < S + L; ++i)
        if (!reader.ReadU32(&gImages.table[i])) return false;
    gImages.standardCount = S;
    gImages.fortyCount = L;
    uint32_t count = 0;
    // Each extra image needs at least 8 bytes for its index and length, which bounds the count
    // before the loop.
    if (!reader.ReadU32(&count) || count > uint32_t(reader.Remaining()) / 8) return false;
    ApplicationRecord& app = App();
    uint32_t positions[kMaxExtraIndex];
    uint32_t known = 0;
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t index = 0, length = 0;
        if (!reader.ReadU32(&index) || !reader.ReadU32(&length) || length > uint32_t(reader.Remaining())) return false;
        if (index < kMaxExtraIndex) {
            // Indexes may come in any order and leave gaps, which are zeroed here. With 0 and then
            // 3, entries 1 and 2 become 0 and known becomes 4. Zero can mark a gap because real
            // data lies behind the 32-byte header. A repeated index keeps its last position.
            for (uint32_t k = known; k < index; ++k) positions[k] = 0;
            if (index >= known) known = index + 1;
            positions[index] = uint32_t(reader.GetPosition());
        }
        // The data is stepped over even when the index is too large to record, so the next entry
        // is read from the right place.
        reader.Seek(reader.GetPosition() + int32_t(length));
    }
    // Extra images 0 to 5 are mandatory; a file lacking one of them is rejected.
    for (uint32_t k = 0; k < 6; ++k)
        if (k >= known || positions[k] == 0) return false;
    FreeMem(app.extraImagePositions);
    // Only offsets into the file are kept, because LoadButtonImages frees the file buffer after
    // this returns.
    app.extraImagePositions = static_cast<uint32_t*>(AllocMem(known * 4));
    if (!app.extraImagePositions) return false;
    memcpy(app.extraImagePositions, positions, known * 4);
    app.extraImageCount = known;
    return true;
}

}  // namespace

int LoadButtonImages() {
    FreeButtonImages();
    HMODULE library = LoadLibraryW(L"msimg32.dll");
    // This must be settled before ReadImageFile, which prepares premultiplied 32-bit colours only
    // if the function was found. Otherwise drawing uses the masks.
    gImages.alphaBlend =
        library ? reinterpret_cast<ButtonImages::AlphaBlendProc>(reinterpret_cast<void*>(GetProcAddress(library, "AlphaBlend"))) : nullptr;
    wchar_t path[261] = {};
    GetProgramFileName(kFileButtonImages, path);
    bool ok = false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        LARGE_INTEGER size = {};
        if (GetFileSizeEx(file, &size) && size.QuadPart >= 32 && size.QuadPart <= kMaxFileBytes) {
            uint8_t* data = static_cast<uint8_t*>(AllocMem(uint32_t(size.QuadPart), kMemNoZero));
            DWORD got = 0;
            if (data && ReadFile(file, data, DWORD(size.QuadPart), &got, nullptr) && got == size.QuadPart)
                ok = ReadImageFile(data, uint32_t(size.QuadPart));
            FreeMem(data);
        }
        CloseHandle(file);
    }
    if (!ok) {
        // A failure part way through can leave bitmaps or a table behind, so everything is dropped
        // and the image count returns to 0.
        FreeButtonImages();
        ShowFileNotFoundMessage(path);
        return 0;
    }
    return 1;
}

// Also works on an empty state, as LoadButtonImages calls it first. The counts are cleared with
// the table, so lookups and drawing find no images afterwards.
void FreeButtonImages() {
    FreeSet(&gImages.sets[0]);
    FreeSet(&gImages.sets[1]);
    FreeMem(gImages.table);
    gImages.table = nullptr;
    gImages.standardCount = gImages.fortyCount = 0;
    ApplicationRecord& app = App();
    FreeMem(app.extraImagePositions);
    app.extraImagePositions = nullptr;
    app.extraImageCount = 0;
}

uint32_t GetButtonImageCount() { return gImages.standardCount + gImages.fortyCount; }

// Covers the standard images only; the 40-pixel ones are not reported here.
SIZE GetButtonImageSize() { return gImages.largeButtons ? SIZE{30, 30} : SIZE{18, 19}; }

// The first match wins. The third table entry yields 102, and 0 means the id is unknown.
uint32_t FindButtonImageNumber(int imageId) {
    for (uint32_t i = 0; i < GetButtonImageCount(); ++i)
        if ((gImages.table[i] & 0xFFFF) == uint32_t(imageId)) return 100 + i;
    return 0;
}

int DrawButtonImage(DeviceContext* dc, int32_t x, int32_t y, uint32_t imageNumber, uint32_t flags) {
    if (imageNumber == 0) return 0;
    if (!dc || imageNumber < 100 || imageNumber - 100 >= GetButtonImageCount()) return 0;
    const uint32_t i = imageNumber - 100;
    const bool forty = gImages.table[i] >= 0x10000;
    const ImageSet& set = gImages.sets[forty ? 1 : 0];
    // The 40-pixel sheet stays undecoded when its count in the header is 0, so an entry can name a
    // sheet that has no bitmaps.
    if (!set.colour) return 0;
    int32_t sx, sy, w, h;
    if (forty) {
        // Images past the standard ones count from the start of their own sheet: with 50 standard
        // images, index 52 is cell 2, at x = 80.
        const uint32_t k = i >= gImages.standardCount ? i - gImages.standardCount : i;
        w = h = 40;
        sx = int32_t(k % 32) * 40;
        sy = int32_t(k / 32) * 40;
    } else if (gImages.largeButtons) {
        w = h = 30;
        sx = int32_t(i % 32) * 30;
        sy = int32_t(i / 32) * 30;
    } else {
        w = 18;
        h = 19;
        // Cells are 20 pixels apart, though only 18 by 19 are drawn: index 37 lies at column 5,
        // row 1, so at 100, 20.
        sx = int32_t(i % 32) * 20;
        sy = int32_t(i / 32) * 20;
    }
    HDC hdc = dc->hdc;
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem) return 0;
    // Blitting a monochrome bitmap to a colour target turns 0 bits into the text colour and 1 bits
    // into the background colour. The raster operations below need exact black and white.
    const COLORREF oldText = SetTextColor(hdc, 0), oldBack = SetBkColor(hdc, 0xFFFFFF);
    HGDIOBJ old = SelectObject(mem, set.mask);
    if (flags & 1) {
        if (set.alpha && gImages.alphaBlend) {
            SelectObject(mem, set.colour);
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            gImages.alphaBlend(hdc, x, y, w, h, mem, sx, sy, w, h, blend);
        } else {
            // The AND blackens the opaque pixels and keeps the rest; the OR then fills the black
            // shape with the colours. The order matters, as the OR alone would mix with the
            // background.
            BitBlt(hdc, x, y, w, h, mem, sx, sy, SRCAND);
            SelectObject(mem, set.colour);
            BitBlt(hdc, x, y, w, h, mem, sx, sy, SRCPAINT);
        }
    } else {
        // Without flag 1 the image is drawn as a flat silhouette of its dark pixels. Flag 2 first
        // turns the opaque area white, which replaces the highlight edge.
        if (flags & 2) BitBlt(hdc, x, y, w, h, mem, sx, sy, MERGEPAINT);
        SelectObject(mem, set.dark);
        // Where the dark mask is black the brush colour goes in (PSDPxax).
        const DWORD kBrushWhereBlack = 0x00B8074A;
        if (!(flags & 2)) {
            HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
            HGDIOBJ oldBrush = SelectObject(hdc, highlight);
            // The highlight goes one pixel right and down and is drawn first, so that the shadow
            // covers all but its edge and gives an embossed look.
            BitBlt(hdc, x + 1, y + 1, w, h, mem, sx, sy, kBrushWhereBlack);
            SelectObject(hdc, oldBrush);
            DeleteObject(highlight);
        }
        HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ oldBrush = SelectObject(hdc, shadow);
        BitBlt(hdc, x, y, w, h, mem, sx, sy, kBrushWhereBlack);
        SelectObject(hdc, oldBrush);
        DeleteObject(shadow);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBack);
    return 1;
}

// An icon already in use gets its existing number back, without a count of registrations. A
// released node is reused with its old number, so a number is valid only until it is released.
// Returns 0 when no node can be allocated.
uintptr_t RegisterCachedIcon(HICON icon) {
    IconNode* free = nullptr;
    for (IconNode* n = gIcons; n; n = n->next) {
        if (n->inUse && n->icon == icon) return n->pseudo;
        if (!n->inUse && !free) free = n;
    }
    if (!free) {
        free = static_cast<IconNode*>(AllocMem(sizeof(IconNode)));
        if (!free) return 0;
        free->pseudo = gNextPseudo;
        gNextPseudo += 4;
        free->next = gIcons;
        gIcons = free;
    }
    free->icon = icon;
    free->inUse = true;
    return free->pseudo;
}

HICON LookUpCachedIcon(uintptr_t pseudo, bool freeNode) {
    for (IconNode* n = gIcons; n; n = n->next) {
        if (n->inUse && n->pseudo == pseudo) {
            HICON icon = n->icon;
            // Releasing only marks the node for reuse; the icon itself is not destroyed and goes
            // back to the caller.
            if (freeNode) n->inUse = false;
            return icon;
        }
    }
    return nullptr;
}

// Frees the nodes but not the icons. Numbering restarts, so numbers handed out earlier must no
// longer be used.
void FreeIconCache() {
    while (gIcons) {
        IconNode* next = gIcons->next;
        FreeMem(gIcons);
        gIcons = next;
    }
    gNextPseudo = 0x10000;
}
