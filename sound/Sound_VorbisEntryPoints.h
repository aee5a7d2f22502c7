#pragma once

// The vorbisfile calls the sound engine decodes Ogg Vorbis with, in one
// process-wide table, over callbacks on a C stdio stream.
//
// The table is bound while at least one sound engine lives (each engine binds
// on construction and unbinds on destruction); every Ogg Vorbis operation of
// a SoundBuffer asks for the table first and refuses with -16 while it is
// unbound. Binding is counted, so destroying one of two engines leaves the
// other able to decode. Any thread may ask; the table itself never changes.

#include <vorbis/vorbisfile.h>

struct VorbisEntryPoints {
    int (*open)(void* source, OggVorbis_File* stream, const char* initial, long initialBytes,
                ov_callbacks callbacks);
    vorbis_info* (*info)(OggVorbis_File* stream, int link);
    double (*timeTotal)(OggVorbis_File* stream, int link);
    ogg_int64_t (*pcmTotal)(OggVorbis_File* stream, int link);
    long (*read)(OggVorbis_File* stream, char* buffer, int length, int bigEndian, int wordSize,
                 int isSigned, int* link);
    int (*pcmSeek)(OggVorbis_File* stream, ogg_int64_t frame);
    int (*clear)(OggVorbis_File* stream);
    // read, seek, close and tell on the FILE* handed to open.
    ov_callbacks stdioCallbacks;
};

// Counted: the first bind makes the table available, the matching last
// unbind takes it away again. An unbind without a bind does nothing.
void BindVorbisEntryPoints();
void UnbindVorbisEntryPoints();
// The table while bound, else null.
const VorbisEntryPoints* GetVorbisEntryPoints();
