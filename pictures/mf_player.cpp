/*
 * Builds and destroys the metafile player and supplies what both passes rest on: stream reading,
 * header parsing, size calculation, tracked memory and checked access to record parameters.
 * Opening creates the allocation list first, then the device table, state and font layer as blocks
 * in that list, and finally attaches the stream callbacks. Failures are stored as the player's
 * first error and readers return 0, so a run of reads can be checked once at its end.
 * ReadMetafileHeader leaves the position of the first record for the passes, and the size
 * functions need a completed scan. Destroying the player closes the device before the list
 * releases the remaining blocks.
 */
#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/memory_stream.h"
#include "pictures/mf_player.h"
#include "pictures/mf_raster_device.h"

PlayerDC* currentPlayerDC = nullptr;

namespace {

// Frees the blocks still listed, then the table and the list, which were allocated directly and
// are not entries themselves. Pointers to listed blocks, such as the player's state and device,
// are dead afterwards.
void DestroyList(PlayerAllocationList* list) {
    if (!list) return;
    // Last entry first.
    for (uint32_t i = list->count; i > 0; --i) std::free(list->blocks[i - 1]);
    std::free(list->blocks);
    std::free(list);
}

}  // namespace

// The list has to come first because PlayerAlloc records each block in it. On failure the output
// stays null and nothing is left for the caller to destroy.
int32_t CreateMetafilePlayer(MetafilePlayer** out, uint32_t options) {
    *out = nullptr;
    auto* list = static_cast<PlayerAllocationList*>(std::calloc(1, sizeof(PlayerAllocationList)));
    if (!list) return kPlayerOutOfMemory;
    list->blocks = static_cast<void**>(std::calloc(32, sizeof(void*)));
    if (!list->blocks) {
        std::free(list);
        return kPlayerOutOfMemory;
    }
    list->capacity = 32;
    auto* player = static_cast<MetafilePlayer*>(std::calloc(1, sizeof(MetafilePlayer)));
    if (!player) {
        // The player does not exist yet, so DestroyMetafilePlayer cannot do this and the list is
        // released by hand.
        DestroyList(list);
        return kPlayerOutOfMemory;
    }
    player->list = list;
    // These two bits record the player's own progress. If a caller could pass kPlayerDeviceOpened
    // in, PlayMetafile would skip OpenDevice and destruction would close a device that was never
    // opened.
    player->options = options & ~(kPlayerDeviceOpened | kPlayerHasFontLayer);
    player->device = static_cast<MetafileDeviceTable*>(PlayerAlloc(player, sizeof(MetafileDeviceTable)));
    // PlayerAlloc does not clear its blocks. Slots the device leaves unset must be null, since
    // they are tested before being called.
    if (player->device) *player->device = MetafileDeviceTable{};
    if (!player->error) InitRasterDevice(player);
    if (!player->error) {
        player->state = static_cast<PlayerState*>(PlayerAlloc(player, sizeof(PlayerState)));
        if (player->state) *player->state = PlayerState{};
    }
    if (player->error) {
        // Kept in a local because the player is freed on the next line.
        int32_t error = player->error;
        DestroyMetafilePlayer(player);
        return error;
    }
    *out = player;
    return kPlayerOk;
}

int32_t OpenMetafileStream(MetafilePlayer** out, uint32_t options, PlayerReadFunction read, PlayerSeekFunction seek,
                           PlayerTellFunction tell, void* context) {
    *out = nullptr;
    MetafilePlayer* player;
    if (int32_t error = CreateMetafilePlayer(&player, options)) return error;
    InitPlayerFonts(player);
    if (player->error) {
        int32_t error = player->error;
        DestroyMetafilePlayer(player);
        return error;
    }
    if (read && seek && tell) {
        player->read = read;
        player->seek = seek;
        player->tell = tell;
        player->streamContext = context;
    } else {
        // With a callback missing the caller still receives a player, and kPlayerOk, but the
        // stored error makes ScanMetafile and PlayMetafile refuse it. The caller must destroy it
        // as usual.
        SetPlayerError(player, kPlayerGlitch);
    }
    *out = player;
    return kPlayerOk;
}

// The stream callbacks over a reader that starts where the metafile starts,
// so that its positions count from the metafile's start. No byte left reads
// as -1: the player then ends with its end-of-stream error rather than
// reading zeros as records.
int ReadMetafileByte(void* context) {
    uint8_t b;
    return static_cast<MemoryReader*>(context)->ReadU8(&b) ? b : -1;
}

int SeekMetafile(void* context, int32_t position) {
    auto* reader = static_cast<MemoryReader*>(context);
    // Position plus remaining bytes is the full length, so seeking exactly to the end is allowed:
    // at position 10 with 90 bytes left, 100 is accepted and 101 refused.
    if (position < 0 || position > reader->GetPosition() + reader->Remaining()) return -1;
    reader->Seek(position);
    return 0;
}

int32_t TellMetafile(void* context) { return static_cast<MemoryReader*>(context)->GetPosition(); }

// The reader becomes the stream context and is not freed with the player.
int32_t OpenMetafileReader(MetafilePlayer** out, uint32_t options, MemoryReader* reader) {
    return OpenMetafileStream(out, options, ReadMetafileByte, SeekMetafile, TellMetafile, reader);
}

// Returns an uncleared block that lives until PlayerFree or the player's end. Size 0 gives null
// without setting an error. The table is enlarged before the block is allocated, so no block can
// exist without a slot to record it.
void* PlayerAlloc(MetafilePlayer* player, uint32_t size) {
    if (size == 0) return nullptr;
    PlayerAllocationList* list = player->list;
    if (list->count == list->capacity) {
        auto* grown = static_cast<void**>(std::realloc(list->blocks, (size_t(list->capacity) + 32) * sizeof(void*)));
        if (!grown) {
            SetPlayerError(player, kPlayerOutOfMemory);
            return nullptr;
        }
        list->blocks = grown;
        list->capacity += 32;
    }
    void* block = std::malloc(size);
    if (!block) {
        SetPlayerError(player, kPlayerOutOfMemory);
        return nullptr;
    }
    list->blocks[list->count++] = block;
    // _msize reports what the heap handed out, which can exceed the request. PlayerFree subtracts
    // the same measure, so the total balances.
    list->bytes += _msize(block);
    if (list->bytes > list->peakBytes) list->peakBytes = list->bytes;
    return block;
}

namespace {

// Recent blocks are freed most often, so the table is searched from its end.
int64_t FindBlock(const PlayerAllocationList* list, const void* block) {
    // Counts from count down to 1 and looks at i - 1, because an unsigned index could not fall
    // below 0 to end the loop.
    for (uint32_t i = list->count; i > 0; --i)
        if (list->blocks[i - 1] == block) return int64_t(i - 1);
    return -1;
}

}  // namespace

// A null block is allocated afresh and size 0 frees the block. A block not in the list gives null
// without an error and is left alone. If the heap fails, the old block stays valid and listed, so
// the caller must keep its old pointer until the result is known.
void* PlayerRealloc(MetafilePlayer* player, void* block, uint32_t size) {
    if (!block) return PlayerAlloc(player, size);
    if (size == 0) {
        PlayerFree(player, block);
        return nullptr;
    }
    int64_t at = FindBlock(player->list, block);
    if (at < 0) return nullptr;
    // Must be measured now, since realloc may free the old block. With 1000 bytes held, growing a
    // block from 256 to 512 gives 1000 - 256 + 512 = 1256.
    const size_t before = _msize(block);
    void* grown = std::realloc(block, size);
    if (!grown) {
        SetPlayerError(player, kPlayerOutOfMemory);
        return nullptr;
    }
    PlayerAllocationList* list = player->list;
    list->blocks[at] = grown;
    list->bytes = list->bytes - before + _msize(grown);
    if (list->bytes > list->peakBytes) list->peakBytes = list->bytes;
    return grown;
}

void PlayerFree(MetafilePlayer* player, void* block) {
    if (!block) return;
    PlayerAllocationList* list = player->list;
    int64_t at = FindBlock(list, block);
    if (at < 0) return;
    list->bytes -= _msize(block);
    std::free(block);
    // The last entry fills the gap: removing entry 1 of 5 moves entry 4 there and leaves a count
    // of 4. List order is therefore not strictly allocation order, and indexes must not be kept
    // across a free.
    list->blocks[at] = list->blocks[--list->count];
}

char* PlayerStrdup(MetafilePlayer* player, const char* text) {
    if (!text) {
        SetPlayerError(player, kPlayerGlitch);
        return nullptr;
    }
    size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(PlayerAlloc(player, uint32_t(n + 1)));
    if (copy) std::memcpy(copy, text, n + 1);
    return copy;
}

uint16_t ReadStreamU16(MetafilePlayer* player) {
    if (!player->read) {
        SetPlayerError(player, kPlayerStreamFailure);
        return 0;
    }
    int a = player->read(player->streamContext);
    // The second byte is not requested once the first has failed. Bytes arrive low first, so 0x34
    // then 0x12 gives 0x1234.
    int b = a < 0 ? -1 : player->read(player->streamContext);
    if (a < 0 || b < 0) {
        SetPlayerError(player, kPlayerEndOfStream);
        return 0;
    }
    return uint16_t(a + 256 * b);
}

uint32_t ReadStreamU32(MetafilePlayer* player, uint16_t* low, uint16_t* high) {
    uint16_t lo = ReadStreamU16(player);
    if (low) *low = lo;
    uint16_t hi = ReadStreamU16(player);
    if (high) *high = hi;
    // The low word comes first. Any error, even one set before this call, makes the result 0; low
    // and high are stored regardless.
    return player->error ? 0 : uint32_t(hi) << 16 | lo;
}

int32_t ReadMetafileHeader(MetafilePlayer* player) {
    uint16_t first, second;
    // The first four bytes are either the placeable key or already the type and header size of a
    // plain metafile. Keeping both halves avoids seeking back when the key does not match.
    uint32_t key = ReadStreamU32(player, &first, &second);
    PlaceableHeader& p = player->placeable;
    MetafileHeader& h = player->header;
    if (!player->error && key == kPlaceableKey) {
        player->isPlaceable = 1;
        p.key = key;
        p.handle = ReadStreamU16(player);
        p.left = int16_t(ReadStreamU16(player));
        p.top = int16_t(ReadStreamU16(player));
        p.right = int16_t(ReadStreamU16(player));
        p.bottom = int16_t(ReadStreamU16(player));
        p.inch = ReadStreamU16(player);
        p.reserved = ReadStreamU32(player, nullptr, nullptr);
        p.checksum = ReadStreamU16(player);
        h.type = ReadStreamU16(player);
        h.headerSize = ReadStreamU16(player);
    } else {
        player->isPlaceable = 0;
        // Cleared so that GetMetafileExtent sees an empty box and uses the scanned bounds instead.
        p = PlaceableHeader{};
        h.type = first;
        h.headerSize = second;
    }
    if (player->error) return player->error;
    // The header size counts 16-bit words: type, size, version, objects and reserved take one
    // each, the file size and largest record two each, making 9.
    if (h.headerSize != 9) {
        SetPlayerError(player, kPlayerBadFormat);
        return player->error;
    }
    // A placeable file without units per inch has no size at all.
    if (player->isPlaceable && p.inch == 0) {
        SetPlayerError(player, kPlayerBadFormat);
        return player->error;
    }
    h.version = ReadStreamU16(player);
    h.mtSize = ReadStreamU32(player, nullptr, nullptr);
    h.objects = ReadStreamU16(player);
    h.maxRecord = ReadStreamU32(player, nullptr, nullptr);
    h.reserved = ReadStreamU16(player);
    if (player->error) return player->error;
    if (!player->tell) {
        SetPlayerError(player, kPlayerGlitch);
        return player->error;
    }
    // In a stream counted from the metafile's start this is 18 for a plain file and 40 behind the
    // 22-byte placeable header.
    player->firstRecord = player->tell(player->streamContext);
    if (player->firstRecord < 0) SetPlayerError(player, kPlayerStreamFailure);
    return player->error;
}

int32_t GetMetafileExtent(MetafilePlayer* player, float* width, float* height) {
    if (player->error) return player->error;
    if (!(player->state->flags & kPlayerScanned)) {
        SetPlayerError(player, kPlayerGlitch);
        return player->error;
    }
    const PlaceableHeader& p = player->placeable;
    int w = std::abs(int(int16_t(p.right - p.left)));
    int h = std::abs(int(int16_t(p.top - p.bottom)));
    // The placeable box wins only if neither side is zero; otherwise both sides come from the
    // scanned bounds, which is why a scan is required even for placeable files.
    if (w && h) {
        *width = float(w);
        *height = float(h);
    } else {
        *width = player->state->bounds[2] - player->state->bounds[0];
        *height = player->state->bounds[3] - player->state->bounds[1];
    }
    return kPlayerOk;
}

int32_t GetMetafileSize(MetafilePlayer* player, int32_t* width, int32_t* height, double xResolution,
                        double yResolution) {
    if (player->error) return player->error;
    float w, h;
    if (GetMetafileExtent(player, &w, &h)) return player->error;
    double units;
    if (player->isPlaceable) {
        units = player->placeable.inch;
    } else {
        // A plain metafile names no unit, so one is chosen by area: 2880 by 1440 reaches 1048576
        // and counts as 1440 units per inch, giving a width of 192 at resolution 96. An extent of
        // 1000 by 1000 falls short and counts as 72.
        units = double(w) * double(h) >= 1048576.0 ? 1440.0 : 72.0;
    }
    if (units <= 0) {
        SetPlayerError(player, kPlayerBadFormat);
        return player->error;
    }
    // Converting a double outside the int32_t range is undefined in C++, so large results are held
    // at the ends first.
    auto clampInt = [](double v) { return v > 2147483647.0 ? INT32_MAX : v < -2147483648.0 ? INT32_MIN : int32_t(v); };
    if (width) *width = clampInt(std::trunc(double(w) * xResolution / units));
    if (height) *height = clampInt(std::trunc(double(h) * yResolution / units));
    return kPlayerOk;
}

// Accepts null and partly built players, and returns the error the player held. The device is
// closed first, while its table, the state and the list still exist.
int32_t DestroyMetafilePlayer(MetafilePlayer* player) {
    if (!player) return kPlayerOk;
    if (player->device && (player->options & kPlayerDeviceOpened) && player->device->CloseDevice)
        player->device->CloseDevice(player);
    int32_t error = player->error;
    // Has to precede DestroyList, which frees the state being read. The global is left alone if it
    // belongs to another player.
    if (currentPlayerDC && player->state && currentPlayerDC == player->state->dc) currentPlayerDC = nullptr;
    DestroyList(player->list);
    std::free(player);
    return error;
}

// RunMetafileRecords refuses to start without a font layer that has mapFont set, so this belongs
// to opening a player.
void InitPlayerFonts(MetafilePlayer* player) {
    player->fonts = static_cast<PlayerFontLayer*>(PlayerAlloc(player, sizeof(PlayerFontLayer)));
    if (!player->fonts) return;
    player->fonts->mapFont = MapPlayerFont;
    player->options |= kPlayerHasFontLayer;
}

// Gives the font one 32-bit device value, allocated on first use and reset to 0 on each call.
void MapPlayerFont(MetafilePlayer* player, PlayerFont* font) {
    if (!font) return;
    if (!font->deviceData) {
        font->deviceData = static_cast<uint32_t*>(PlayerAlloc(player, 4));
        if (!font->deviceData) return;
    }
    *font->deviceData = 0;
}

uint16_t GetParamU16(MetafilePlayer* player, const MetafileRecord& record, uint32_t index) {
    // The index counts words, so index 2 reads bytes 4 and 5, low byte first. Beyond the record
    // the result is 0 with an error set; the handler may carry on with it, and the record loop
    // stops once the handler returns.
    if (index >= record.words) {
        SetPlayerError(player, kPlayerBadFormat);
        return 0;
    }
    return uint16_t(record.params[2 * index] | record.params[2 * index + 1] << 8);
}

int16_t GetParamS16(MetafilePlayer* player, const MetafileRecord& record, uint32_t index) {
    // Reinterprets the same 16 bits as signed: 0xFFFE becomes -2.
    return int16_t(GetParamU16(player, record, index));
}

uint16_t GetParamWord(MetafilePlayer* player, const MetafileRecord& record, uint32_t index) {
    return GetParamU16(player, record, index);
}

// A view of the record without its first n words, sharing the same buffer. Slicing 3 from 12 words
// leaves 9 and moves the position on by 6 bytes.
MetafileRecord SliceRecord(MetafilePlayer* player, const MetafileRecord& record, uint32_t n) {
    if (record.words < n) {
        SetPlayerError(player, kPlayerBadFormat);
        // With zero words GetParamU16 refuses any index before it would touch the null pointer.
        return MetafileRecord{0, record.function, nullptr, 0};
    }
    return MetafileRecord{record.words - n, record.function, record.params + 2 * n, record.position + int32_t(2 * n)};
}

LogicalPoint MakeLogicalPoint(int16_t x, int16_t y) { return LogicalPoint{x, y}; }
