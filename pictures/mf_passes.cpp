// The two passes over a metafile's records (scan, then play), the record
// loop with its checks, and the dispatch of record functions.
#include <cstring>

#include "pictures/mf_player.h"

namespace {

using RecordHandler = void (*)(MetafilePlayer*, const MetafileRecord&);

// The record's parameters have been read by the time a handler runs, so doing nothing here leaves
// the stream at the next record. It also spares the record loop a null test.
void IgnoreRecord(MetafilePlayer*, const MetafileRecord&) {}

// Matches the whole function number, not just its low byte. The number of parameter words matters
// for just four records, the bitmap transfers whose bitmap is optional.
RecordHandler HandlerFor(uint32_t function, uint32_t words) {
    switch (function) {
    case 0x001E: return PlaySaveDC;
    case 0x00F7: return PlayCreatePalette;
    case 0x0102:
    case 0x0104:
    case 0x0106:
    case 0x0108:
    case 0x012E:
    case 0x020A: return PlaySetDCValue;
    case 0x0103: return PlaySetMapMode;
    case 0x0127: return PlayRestoreDC;
    case 0x012A:
    case 0x012B: return PlayPaintInvertRegion;
    case 0x012C: return PlaySelectClipRegion;
    case 0x012D: return PlaySelectObject;
    case 0x0142: return PlayDibCreatePatternBrush;
    case 0x01F0: return PlayDeleteObject;
    case 0x0201:
    case 0x0209: return PlaySetColour;
    case 0x020B:
    case 0x020C:
    case 0x020D:
    case 0x020E:
    case 0x020F:
    case 0x0211: return PlayWindowViewport;
    case 0x0213: return PlayLineTo;
    case 0x0214: return PlayMoveTo;
    case 0x0220: return PlayOffsetClipRegion;
    case 0x0228:
    case 0x0429: return PlayFillFrameRegion;
    case 0x02FA: return PlayCreatePenIndirect;
    case 0x02FB: return PlayCreateFontIndirect;
    case 0x02FC: return PlayCreateBrushIndirect;
    case 0x0324: return PlayPolygon;
    case 0x0325: return PlayPolyline;
    case 0x0410:
    case 0x0412: return PlayScaleExtent;
    case 0x0415:
    case 0x0416: return PlayExcludeIntersectClipRect;
    case 0x0418: return PlayEllipse;
    case 0x0419:
    case 0x0548: return PlayFloodFill;
    case 0x041B: return PlayRectangle;
    case 0x041F: return PlaySetPixel;
    case 0x0521:
    case 0x0A32: return PlayText;
    case 0x0538: return PlayPolyPolygon;
    case 0x061C: return PlayRoundRect;
    case 0x061D: return PlayPatBlt;
    case 0x06FF: return PlayCreateRegion;
    case 0x0817:
    case 0x081A:
    case 0x0830: return PlayArc;
    case 0x0922:
    // Nine parameter words hold the raster operation and coordinates and leave no room for a
    // bitmap, so a record of size 12 (12 - 3 = 9) goes to PlayPatBlt and a longer one to
    // PlayDibBlit. The two functions below do the same with eleven words.
    case 0x0940: return words == 9 ? PlayPatBlt : PlayDibBlit;
    case 0x0B23:
    case 0x0B41: return words == 11 ? PlayPatBlt : PlayDibBlit;
    case 0x0D33:
    case 0x0F43: return PlayDibBlit;
    // Escapes (0x0626) and every record not named above are read and skipped.
    default: return IgnoreRecord;
    }
}

// Sets both pointers together. DestroyMetafilePlayer compares them to learn whether the global DC
// belongs to the player it is freeing, so they must not drift apart.
void PublishDC(PlayerState* s, PlayerDC* dc) {
    s->dc = dc;
    currentPlayerDC = dc;
}

// Reads the parameter bytes of one record into the buffer, which grows with
// the bytes actually read, never ahead of them.
bool ReadParameters(MetafilePlayer* player, uint32_t bytes) {
    PlayerState* s = player->state;
    // With no parameter bytes the loop does nothing, and the buffer may be null or still hold an
    // earlier record. The record's word count of 0 keeps GetParamU16 from reading it.
    for (uint32_t i = 0; i < bytes; ++i) {
        if (i >= s->paramsCapacity) {
            // Doubling is done in 64 bits so that it cannot wrap, then capped at the record's
            // length. A 600-byte record starting with no buffer grows it to 256, 512 and 600
            // bytes. A false length therefore costs memory only in step with bytes the stream
            // delivers.
            uint64_t grown = s->paramsCapacity ? uint64_t(s->paramsCapacity) * 2 : 256;
            if (grown > bytes) grown = bytes;
            auto* buffer = static_cast<uint8_t*>(PlayerRealloc(player, s->params, uint32_t(grown)));
            if (!buffer) {
                SetPlayerError(player, kPlayerOutOfMemory);
                return false;
            }
            // The buffer is kept in the player state and reused by later records and by the second
            // pass.
            s->params = buffer;
            s->paramsCapacity = uint32_t(grown);
        }
        int b = player->read(player->streamContext);
        if (b < 0) {
            SetPlayerError(player, kPlayerEndOfStream);
            return false;
        }
        s->params[i] = uint8_t(b);
    }
    return true;
}

// Releases what an object holds beyond its table entry. A pattern bitmap goes back through the
// device, which decoded it. The kind is left as it is; the next pass marks the entries free before
// its first record.
void FreeObjectData(MetafilePlayer* player, PlayerObject& object) {
    if (object.kind == kObjectBrush && object.brush.style == 5 && object.brush.pattern.data) {
        if (player->device->FreeBitmap) player->device->FreeBitmap(player, &object.brush.pattern);
    } else if (object.kind == kObjectRegion) {
        FreePlayerRegion(player, &object.region);
    } else if (object.kind == kObjectFont) {
        PlayerFree(player, object.font.faceName);
        object.font.faceName = nullptr;
    }
}

}  // namespace

// Both passes run through here, so the position, viewport, saved DCs and visible region are reset
// first; otherwise playing would begin where the scan ended. An early return leaves the DC
// published, and DestroyMetafilePlayer then clears the global pointer.
void RunMetafileRecords(MetafilePlayer* player) {
    PlayerState* s = player->state;
    s->savedCount = 0;
    s->visible.count = 0;
    s->visible.type = kRegionEmpty;
    s->visible.extents = RegionRect{};
    s->curX = s->curY = 0;
    s->viewportOrgX = s->viewportOrgY = 0;
    s->viewportExtX = s->viewportExtY = 1024;
    if (!player->fonts || !player->fonts->mapFont || !player->read || !player->seek || !player->tell) {
        SetPlayerError(player, kPlayerGlitch);
        return;
    }
    PlayerDC* dc = CreatePlayerDC(player, nullptr);
    if (!dc) {
        SetPlayerError(player, kPlayerOutOfMemory);
        return;
    }
    PublishDC(s, dc);
    if (player->error) return;
    SetPlayerMapMode(player, player->isPlaceable ? 9 : 1);
    // The image is begun in the playing pass alone; the scan runs the same handlers without it.
    if (PlayerIsPlaying(player) && player->device->BeginImage) player->device->BeginImage(player);
    if (player->error) return;
    // The table allocated by ScanMetafile serves both passes, so entries left from the scan must
    // be marked free or the second pass would find them occupied.
    for (uint32_t i = 0; s->objects && i < player->header.objects; ++i) s->objects[i].kind = kObjectFree;
    // After the scan the stream stands behind the last record read, so playing has to return to
    // the first one.
    player->seek(player->streamContext, player->firstRecord);
    if (player->error) return;
    for (;;) {
        uint32_t size = ReadStreamU32(player, nullptr, nullptr);
        uint16_t function = ReadStreamU16(player);
        // A size of 3 with function 0 is the end record. Size 0 also ends the loop, and it is what
        // ReadStreamU32 returns after a failed read, in which case the player's error is already
        // set.
        if (size == 0 || (size == 3 && function == 0)) break;
        // Sizes count 16-bit words, including three for the size and function themselves. Testing
        // for less than 3 first keeps the subtraction from wrapping. The limit applies to the
        // parameters: with maxRecord 20, size 23 passes and 24 is refused.
        if (size < 3 || size - 3 > player->header.maxRecord) {
            SetPlayerError(player, kPlayerBadFormat);
            break;
        }
        // Taken before the parameters are read, so the record carries the stream position of its
        // first parameter byte.
        int32_t position = player->tell(player->streamContext);
        if (position < 0) {
            SetPlayerError(player, kPlayerStreamFailure);
            break;
        }
        const uint32_t words = size - 3;
        // The product is checked in 64 bits because 0x80000000 words would double to 0 in 32 bits.
        if (uint64_t(words) * 2 > UINT32_MAX || !ReadParameters(player, words * 2)) break;
        // The view points into the shared buffer, which the next record overwrites or moves, so a
        // handler must copy whatever it wants to keep.
        const MetafileRecord record{words, function, s->params, position};
        HandlerFor(function, words)(player, record);
        if (player->error) break;
    }
    if (player->error) return;
    // Unwinds saves that the records never restored: the current DC is freed before the saved one
    // takes its place.
    while (s->savedCount > 0) {
        FreePlayerDC(player, s->dc);
        PublishDC(s, PopPlayerDC(player));
    }
    FreePlayerDC(player, s->dc);
    PublishDC(s, nullptr);
    FreePlayerDCStack(player);
    for (uint32_t i = 0; s->objects && i < player->header.objects; ++i) FreeObjectData(player, s->objects[i]);
    if (PlayerIsPlaying(player) && player->device->EndImage) player->device->EndImage(player);
}

// The first pass, run with the playing flag clear. The scanned flag is set only on success, and
// PlayMetafile requires it. A repeated call returns at once and leaves the bounds argument
// untouched.
int32_t ScanMetafile(MetafilePlayer* player, uint32_t, float* bounds) {
    if (player->error) return player->error;
    PlayerState* s = player->state;
    if (s->flags & kPlayerScanned) return kPlayerOk;
    s->savedCount = s->savedCapacity = 0;
    s->saved = nullptr;
    s->objects = nullptr;
    std::memset(s->bounds, 0, sizeof s->bounds);
    if (bounds) std::memset(bounds, 0, 4 * sizeof(float));
    s->flags &= ~kPlayerPlaying;
    if (ReadMetafileHeader(player)) return player->error;
    if (player->header.objects) {
        s->objects = static_cast<PlayerObject*>(PlayerAlloc(player, uint32_t(player->header.objects) * sizeof(PlayerObject)));
        if (!s->objects) return player->error;
        // Zero is kObjectFree and clears the pointers too, so FreeObjectData finds nothing to
        // release in entries that were never used.
        std::memset(s->objects, 0, size_t(player->header.objects) * sizeof(PlayerObject));
    }
    RunMetafileRecords(player);
    if (player->error) return player->error;
    if (bounds) std::memcpy(bounds, s->bounds, sizeof s->bounds);
    s->flags |= kPlayerScanned;
    return kPlayerOk;
}

// The second pass, over the object table and header the scan left behind. The device is opened on
// the first call and stays open for later ones.
int32_t PlayMetafile(MetafilePlayer* player, uint32_t, float* bounds) {
    if (player->error) return player->error;
    PlayerState* s = player->state;
    if (!(s->flags & kPlayerScanned)) {
        SetPlayerError(player, kPlayerGlitch);
        return player->error;
    }
    if (!(player->options & kPlayerDeviceOpened)) {
        if (player->device->OpenDevice) player->device->OpenDevice(player);
        if (player->error) return player->error;
        // Set only after opening succeeded, even if the slot is empty. DestroyMetafilePlayer calls
        // CloseDevice on the strength of this flag.
        player->options |= kPlayerDeviceOpened;
    }
    // Gives the caller the bounds as they stand before playing; they are copied again after a
    // successful pass.
    if (bounds) std::memcpy(bounds, s->bounds, sizeof s->bounds);
    s->flags |= kPlayerPlaying;
    RunMetafileRecords(player);
    // Cleared before the error test so that a failed pass does not leave the player marked as
    // playing.
    s->flags &= ~kPlayerPlaying;
    if (player->error) return player->error;
    if (bounds) std::memcpy(bounds, s->bounds, sizeof s->bounds);
    return kPlayerOk;
}
