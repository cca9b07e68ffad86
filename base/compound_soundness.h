// Whether a compound file from outside may be handed to the system's
// structured storage. Our own reader opens it first and walks, without
// trusting any of it, every structure the system follows on its way to the
// content stream: the header, the FAT and DIFAT sectors, the directory
// chain and tree, the mini FAT, the mini stream and the content stream's
// own chain. Each must lie inside the file and be free of loops; the
// system's storage is known to loop for good or to grow without bound on
// files that break these rules.
#pragma once
#include <cstdint>

enum CompoundSoundness : int32_t {
    kCompoundSound = 0,         // sound, with a "CONTENTS" or "OcDocument" stream
    kCompoundSoundNoContent,    // sound, but neither content stream is there
    kCompoundNotCompoundFile,   // no compound file at all (or none that opens)
    kCompoundDamaged,           // a compound file whose structures are broken
};

CompoundSoundness CheckCompoundFileForSystem(const wchar_t* path);
CompoundSoundness CheckCompoundBytesForSystem(const uint8_t* bytes, uint32_t size);
