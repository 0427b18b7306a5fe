#pragma once
#include <string>

#include <SDL.h>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// The SDL_mixer calls the engine makes, through a table. On the desktop the library is loaded
// only when the audio device opens: it brings some twenty codec and sound-server libraries
// with it, whose loading was a tenth of the time to the first frame. In the browser it is
// linked in, and the table holds its functions.
struct Mixer {
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    void (*CloseAudio)();
    int (*AllocateChannels)(int count);
    int (*GroupAvailable)(int tag);
    int (*Volume)(int channel, int volume);
    int (*PlayChannel)(int channel, Mix_Chunk* chunk, int loops);
    int (*HaltChannel)(int channel);
    Mix_Chunk* (*LoadWAV)(const char* file);
    void (*FreeChunk)(Mix_Chunk* chunk);
    _Mix_Music* (*LoadMUS)(const char* file);
    void (*FreeMusic)(_Mix_Music* music);
    int (*PlayMusic)(_Mix_Music* music, int loops);
    int (*HaltMusic)();
    int (*VolumeMusic)(int volume);

    // The table, the library loaded on the first call (from any thread); nullptr when it
    // cannot be, with the reason in `why`.
    static const Mixer* Load(std::string& why);
    // The table once loaded, else nullptr; never loads.
    static const Mixer* Loaded();
};

}  // namespace engine
