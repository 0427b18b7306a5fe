/*
 * Fills one table of mixer functions on the first successful load and hands out the same pointer
 * from then on. Loading is serialised by a mutex, while lookups take no lock and read an atomic
 * pointer that is set only once the table is complete. A desktop load that fails is remembered and
 * not tried again.
 */
#include "engine/audio/Mixer.h"

#include <SDL_mixer.h>

#include <atomic>
#include <mutex>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {
namespace {
std::atomic<const Mixer*> gLoaded{nullptr};

#ifndef __EMSCRIPTEN__
// Each function by its name in the library; false when one is missing.
template <class Fn>
bool Find(void* library, const char* name, Fn& fn, std::string& why) {
    // The member's own type gives the cast its signature, so a declaration in the table must match
    // the library's function exactly.
    fn = reinterpret_cast<Fn>(dlsym(library, name));
    if (!fn) why = std::string(NV_MIXER_LIBRARY " has no ") + name;
    return fn != nullptr;
}
#endif
}  // namespace

const Mixer* Mixer::Loaded() {
    return gLoaded.load(std::memory_order_acquire);
}

const Mixer* Mixer::Load(std::string& why) {
    static std::mutex mutex;
    static Mixer table;
    static std::string failure;
    std::lock_guard<std::mutex> lock(mutex);
    // A thread that waited on the lock while another loaded finds the table ready here.
    if (const Mixer* loaded = Loaded()) return loaded;
    // Later calls get the first reason again, without another search for the library.
    if (!failure.empty()) {
        why = failure;
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // Filled by position: this order must match the members' order in the struct.
    table = {Mix_OpenAudio, Mix_CloseAudio,  Mix_AllocateChannels, Mix_GroupAvailable,
             Mix_Volume,    Mix_PlayChannel, Mix_HaltChannel,      Mix_LoadWAV,
             Mix_FreeChunk, Mix_LoadMUS,     Mix_FreeMusic,        Mix_PlayMusic,
             Mix_HaltMusic, Mix_VolumeMusic};
#else
    // Kept loaded for the rest of the run.
    void* library = dlopen(NV_MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // Read once into a variable, because dlerror clears its message when called.
        const char* error = dlerror();
        failure = error ? error : "cannot load " NV_MIXER_LIBRARY;
        why = failure;
        return nullptr;
    }
    // The chain stops at the first missing function, whose name becomes the reason.
    if (!(Find(library, "Mix_OpenAudio", table.OpenAudio, failure) &&
          Find(library, "Mix_CloseAudio", table.CloseAudio, failure) &&
          Find(library, "Mix_AllocateChannels", table.AllocateChannels, failure) &&
          Find(library, "Mix_GroupAvailable", table.GroupAvailable, failure) &&
          Find(library, "Mix_Volume", table.Volume, failure) &&
          Find(library, "Mix_PlayChannel", table.PlayChannel, failure) &&
          Find(library, "Mix_HaltChannel", table.HaltChannel, failure) &&
          Find(library, "Mix_LoadWAV", table.LoadWAV, failure) &&
          Find(library, "Mix_FreeChunk", table.FreeChunk, failure) &&
          Find(library, "Mix_LoadMUS", table.LoadMUS, failure) &&
          Find(library, "Mix_FreeMusic", table.FreeMusic, failure) &&
          Find(library, "Mix_PlayMusic", table.PlayMusic, failure) &&
          Find(library, "Mix_HaltMusic", table.HaltMusic, failure) &&
          Find(library, "Mix_VolumeMusic", table.VolumeMusic, failure))) {
        why = failure;
        return nullptr;
    }
#endif
    // Published last: the release store pairs with the acquire in Loaded, so another thread that
    // sees the pointer also sees every entry.
    gLoaded.store(&table, std::memory_order_release);
    return &table;
}

}  // namespace engine
