/*
 * Moves one block of bytes between a stream and memory, all or nothing: a short read empties the
 * result, and a short write counts as failure although some bytes may already be in the stream.
 */
#include "wordformat/word_stream_bytes.h"

#include "base/compound_stream.h"

int ReadStreamRange(CompoundStream* stream, uint32_t offset, uint32_t length, std::vector<uint8_t>* bytes) {
    bytes->clear();
    if (!stream) return 0;
    uint32_t size = stream->GetSize();
    // Subtracting after the first test avoids offset + length, which could wrap.
    if (offset > size || length > size - offset) return 0;
    if (length == 0) return 1;
    if (stream->Seek(int32_t(offset), 0) < 0) return 0;
    bytes->resize(length);
    if (stream->Read(bytes->data(), length) != length) {
        bytes->clear();
        return 0;
    }
    return 1;
}

int WriteStreamRange(CompoundStream* stream, uint32_t offset, const uint8_t* bytes, uint32_t length) {
    if (!stream || (!bytes && length)) return 0;
    if (stream->Seek(int32_t(offset), 0) < 0) return 0;
    return stream->Write(bytes, length) == length;
}
