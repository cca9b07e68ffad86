// Reading and writing stream elements of compound files.
#include "base/compound_stream.h"

#include <cstring>

#include "base/memory.h"

CompoundStream::CompoundStream() {
    chain = new SharedChain{1, {}};
}

CompoundStream::~CompoundStream() {
    Close();
    if (chain && --chain->holders == 0) {
        TableFree(&chain->table);
        delete chain;
    }
}

void CompoundStream::SetFile(CompoundFile* f) {
    if (file == f) return;
    if (file) CompoundFile::Release(file);
    file = f;
    if (file) file->AddRef();
}

void CompoundStream::Close() {
    if (writable && entry) entry->size = size;
    if (file) CompoundFile::Release(file);
    file = nullptr;
}

int CompoundStream::Reset() {
    Close();
    entry = nullptr;
    size = position = 0;
    regular = writable = false;
    if (chain->holders > 1) {
        chain->holders--;
        chain = new SharedChain{1, {}};
    } else {
        chain->table.count = 0;
    }
    return 0;
}

uint32_t CompoundStream::Release(CompoundStream* stream) {
    if (!stream) return 0;
    uint32_t others = stream->chain->holders - 1;
    delete stream;
    return others;
}

int CompoundStream::OpenByPath(const wchar_t* path, const wchar_t* name, int write) {
    if (!path || !name || !file) return kStreamMissingArgument;
    if (write && !file->writable) return kStreamReadOnlyFile;
    CompoundDirEntry* found;
    if (write) {
        // Missing storages on the path and the stream itself are made here
        // without marking the file modified: only a write does that.
        int wasModified = file->modified;
        found = file->FindEntry(name, path);
        if (!found) {
            found = file->CreateEntryByPath(name, path, kEntryStream);
            if (!wasModified) file->modified = 0;
        }
    } else {
        found = file->FindEntry(name, path);
    }
    if (!found || (!*name && found == file->GetRootEntry())) return kStreamNotFound;
    if (found->type != kEntryStream) return kStreamNotAStream;
    entry = found;
    writable = write != 0;
    size = entry->size;
    position = 0;
    regular = size >= file->miniStreamCutoff;
    chain->table.count = 0;
    // Walk as many units as the size needs; a chain that ends early, leaves
    // the file or loops ends the list there and reading stops at its end.
    const uint32_t unit = Unit();
    const uint32_t needed = size / unit + (size % unit != 0);
    const uint32_t limit = regular ? file->SectorCount() : file->MiniSectorCount();
    uint32_t* seen = static_cast<uint32_t*>(AllocMem(limit / 32 * 4 + 4));
    if (!seen) return kStreamNoMemory;
    uint32_t s = entry->firstSector;
    while (chain->table.count < needed && s < limit && !(seen[s / 32] & (1u << (s % 32)))) {
        seen[s / 32] |= 1u << (s % 32);
        if (!TableAppend(&chain->table, s)) {
            FreeMem(seen);
            return kStreamNoMemory;
        }
        s = regular ? file->GetFat(s) : file->GetMiniFat(s);
    }
    // A declared size beyond what the chain holds is damage: the stream is
    // as long as its chain, so that no caller sizes a buffer from a figure
    // that the file cannot hold.
    if (chain->table.count < needed) {
        const uint64_t held = uint64_t(chain->table.count) * unit;
        if (held < size) size = uint32_t(held);
    }
    // A chain longer than the size: each further element becomes a chain
    // of its own, so that growing the stream never runs into them.
    if (writable && chain->table.count == needed && needed > 0) {
        while (s < limit && !(seen[s / 32] & (1u << (s % 32)))) {
            seen[s / 32] |= 1u << (s % 32);
            uint32_t next = regular ? file->GetFat(s) : file->GetMiniFat(s);
            if (regular) file->SetFat(s, kSectorEndOfChain);
            else file->SetMiniFat(s, kSectorEndOfChain);
            s = next;
        }
    }
    FreeMem(seen);
    return kStreamOpened;
}

uint8_t* CompoundStream::GetUnitPointer(uint32_t at, int forWriting) {
    const uint32_t unit = Unit();
    const uint32_t k = at / unit, o = at % unit;
    if (k >= chain->table.count) return nullptr;
    uint32_t s = chain->table.values[k];
    uint8_t* bytes = regular ? file->GetSectorBuffer(s, forWriting) : file->GetMiniSectorBuffer(s, forWriting);
    return bytes ? bytes + o : nullptr;
}

uint32_t CompoundStream::Read(void* buffer, uint32_t count) {
    if (!buffer || !file || chain->table.count == 0) return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const uint32_t unit = Unit();
    uint32_t done = 0;
    // The last piece is delivered too when it ends inside a unit.
    while (done < count && position < size) {
        uint32_t piece = unit - position % unit;
        if (piece > count - done) piece = count - done;
        if (piece > size - position) piece = size - position;
        uint8_t* p = GetUnitPointer(position, 0);
        if (!p) break;
        std::memcpy(out + done, p, piece);
        done += piece;
        position += piece;
    }
    return done;
}

const uint8_t* CompoundStream::ReadInPlace(uint32_t count) {
    if (!file) return nullptr;
    const uint32_t unit = Unit();
    if (position / unit >= chain->table.count || count > unit - position % unit || count > size - position) return nullptr;
    uint8_t* p = GetUnitPointer(position, 0);
    if (p) position += count;
    return p;
}

int32_t CompoundStream::Seek(int32_t offset, int origin) {
    int64_t target = origin == 0 ? int64_t(offset) : origin == 1 ? int64_t(position) + offset : int64_t(size) - offset;
    if (target < 0 || target > 0x7FFFFFFF) return -1;
    if (uint64_t(target) > size && !writable) return -1;
    position = uint32_t(target);
    return int32_t(target);
}

bool CompoundStream::AppendUnit() {
    CompoundTable& t = chain->table;
    uint32_t unitNumber = regular ? file->AllocSector() : file->AllocMiniSector();
    if (unitNumber == kSectorFree) return false;
    if (regular) file->SetFat(unitNumber, kSectorEndOfChain);
    else file->SetMiniFat(unitNumber, kSectorEndOfChain);
    if (!TableAppend(&t, unitNumber)) {
        if (regular) file->FreeSector(unitNumber);
        else file->FreeMiniChain(unitNumber);
        return false;
    }
    if (t.count == 1) entry->firstSector = unitNumber;
    else if (regular) file->SetFat(t.values[t.count - 2], unitNumber);
    else file->SetMiniFat(t.values[t.count - 2], unitNumber);
    return true;
}

bool CompoundStream::MoveToRegular() {
    const uint32_t keep = position, bytes = size;
    uint8_t* copy = static_cast<uint8_t*>(AllocMem(bytes ? bytes : 1, kMemNoZero));
    if (!copy) return false;
    position = 0;
    if (Read(copy, bytes) != bytes) {
        FreeMem(copy);
        position = keep;
        return false;
    }
    for (uint32_t i = 0; i < chain->table.count; ++i) {
        if (uint8_t* p = file->GetMiniSectorBuffer(chain->table.values[i], 1)) std::memset(p, 0, file->miniSectorSize);
    }
    file->FreeMiniChain(entry->firstSector);
    entry->firstSector = kSectorEndOfChain;
    size = position = 0;
    entry->size = 0;
    chain->table.count = 0;
    regular = true;
    uint32_t written = Write(copy, bytes);
    FreeMem(copy);
    position = keep;
    return written == bytes;
}

uint32_t CompoundStream::Write(const void* buffer, uint32_t count) {
    if (!file || !entry) return 0;
    file->MarkDirty();
    if (!buffer) return 0;
    if (count > 0xFFFFFFFFu - position) count = 0xFFFFFFFFu - position;
    if (position > size && !SetSize(position + count)) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const uint32_t unit = Unit();
        uint32_t piece = unit - position % unit;
        if (piece > count - done) piece = count - done;
        if (position / unit >= chain->table.count && !AppendUnit()) break;
        uint8_t* p = GetUnitPointer(position, 1);
        if (!p) break;
        std::memcpy(p, in + done, piece);
        done += piece;
        position += piece;
        if (position > size) {
            size = position;
            entry->size = size;
        }
        if (!regular && size >= file->miniStreamCutoff && !MoveToRegular()) break;
    }
    return done;
}

int CompoundStream::SetSize(uint32_t newSize) {
    if (!writable || !file || !entry) return 0;
    if (newSize == size) return 1;
    file->MarkDirty();
    if (newSize == 0) {
        if (regular) file->FreeChain(entry->firstSector);
        else if (chain->table.count) file->FreeMiniChain(entry->firstSector);
        entry->firstSector = kSectorEndOfChain;
        entry->size = size = position = 0;
        chain->table.count = 0;
        regular = false;
        return 1;
    }
    if (newSize > size) {
        const uint32_t keep = position;
        uint8_t zeros[4096] = {};
        position = size;
        while (size < newSize) {
            uint32_t piece = newSize - size < sizeof(zeros) ? newSize - size : uint32_t(sizeof(zeros));
            if (Write(zeros, piece) != piece) {
                position = keep;
                return 0;
            }
        }
        position = keep;
        return 1;
    }
    if (newSize < file->shrinkCutoff) {
        uint8_t* copy = static_cast<uint8_t*>(AllocMem(newSize, kMemNoZero));
        if (!copy) return 0;
        position = 0;
        bool ok = Read(copy, newSize) == newSize && SetSize(0) && Write(copy, newSize) == newSize;
        FreeMem(copy);
        position = newSize;
        return ok ? 1 : 0;
    }
    const uint32_t unit = Unit();
    const uint32_t keepUnits = newSize / unit + (newSize % unit != 0);
    CompoundTable& t = chain->table;
    if (t.count > keepUnits) {
        uint32_t rest = t.values[keepUnits];
        if (regular) {
            file->SetFat(t.values[keepUnits - 1], kSectorEndOfChain);
            file->FreeChain(rest);
        } else {
            file->SetMiniFat(t.values[keepUnits - 1], kSectorEndOfChain);
            file->FreeMiniChain(rest);
        }
        t.count = keepUnits;
    }
    if (position > newSize) position = newSize;
    size = newSize;
    entry->size = newSize;
    return 1;
}

CompoundStream* CompoundStream::Clone() {
    if (!file || !entry) return nullptr;
    wchar_t path[kMaxCompoundPath];
    if (!entry->GetPath(path, kMaxCompoundPath)) return nullptr;
    CompoundStream* other = new CompoundStream;
    other->SetFile(file);
    if (other->OpenByPath(path, entry->name ? entry->name : L"", writable) != kStreamOpened) {
        delete other;
        return nullptr;
    }
    TableFree(&other->chain->table);
    delete other->chain;
    other->chain = chain;
    chain->holders++;
    other->position = position;
    other->size = size;
    other->regular = regular;
    return other;
}

int CompoundFile::OpenStream(const wchar_t* storagePath, const wchar_t* name, int write, CompoundStream** stream) {
    if (!stream) return kStreamMissingArgument;
    if (write && !writable) return kStreamReadOnlyFile;
    bool made = *stream == nullptr;
    CompoundStream* s = made ? new CompoundStream : *stream;
    if (!made) s->Reset();
    s->SetFile(this);
    int result = s->OpenByPath(storagePath, name, write);
    if (result != kStreamOpened) {
        if (made) delete s;
        else s->Reset();
        return result;
    }
    *stream = s;
    return kStreamOpened;
}

int CompoundFile::CreateStream(const wchar_t* storagePath, const wchar_t* name, CompoundStream** stream) {
    if (!stream) return kStreamMissingArgument;
    if (!writable) return kStreamReadOnlyFile;
    return OpenStream(storagePath, name, 1, stream);
}
