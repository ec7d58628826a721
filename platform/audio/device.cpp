#include "platform/audio/device.h"

#include <SDL.h>
#include <dlfcn.h>

#include <mutex>

namespace platform::audio {

namespace {

// SDL's audio is one per process: the first device starts it, the last
// stops it.
std::mutex g_sdl_lock;
int g_sdl_users = 0;

class SdlDevice : public Device {
 public:
  ~SdlDevice() override {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    if (counted_) {
      std::lock_guard<std::mutex> hold(g_sdl_lock);
      if (--g_sdl_users == 0) SDL_AudioQuit();
    }
  }
  std::string DriverName() const override { return driver_; }

  static void Callback(void* self, Uint8* stream, int len) {
    static_cast<SdlDevice*>(self)->GetMixer().Pull(reinterpret_cast<int16_t*>(stream),
                                                   static_cast<uint32_t>(len) / 4);
  }

  // Opens the default output of the driver in use; SDL converts to
  // whatever the hardware takes.
  bool OpenOutput(std::string* why) {
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &SdlDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id_ == 0) {
      *why = SDL_GetError();
      return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    SDL_PauseAudioDevice(id_, 0);
    return true;
  }

  bool counted_ = false;

 private:
  SDL_AudioDeviceID id_ = 0;
  std::string driver_;
};

// ALSA writes its failures to stderr: on a machine without a sound card
// opening "default" costs eight lines on every start, though playing
// silently is what the program then means to do. Its error handler is set
// to one that says nothing, in the library SDL itself loads (the same
// soname is the same library), which therefore stays loaded. Without ALSA
// there is nothing to quiet.
void SayNothing(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&SayNothing);
  });
}

bool StartAudio(const char* driver, std::string* why) {
  QuietAlsa();
  if (SDL_AudioInit(driver) == 0) return true;
  *why = SDL_GetError();
  SDL_AudioQuit();
  return false;
}

std::mutex g_factory_lock;
DeviceFactory& Factory() {
  static auto* factory = new DeviceFactory;
  return *factory;
}

}  // namespace

std::unique_ptr<Device> OpenSdlDevice(std::string* error) {
  std::lock_guard<std::mutex> hold(g_sdl_lock);
  auto device = std::make_unique<SdlDevice>();
  std::string why;
  bool open = false;
  if (g_sdl_users > 0) {
    // Audio runs already: one more output on the same driver.
    open = device->OpenOutput(&why);
  } else {
    // SDL's choice of driver (or $SDL_AUDIODRIVER), else its dummy output.
    open = StartAudio(nullptr, &why) && device->OpenOutput(&why);
    if (!open) {
      SDL_AudioQuit();
      open = StartAudio("dummy", &why) && device->OpenOutput(&why);
      if (!open) SDL_AudioQuit();
    }
  }
  if (!open) {
    if (error) *error = why;
    return nullptr;
  }
  ++g_sdl_users;
  device->counted_ = true;
  return device;
}

DeviceFactory SetDeviceFactory(DeviceFactory factory) {
  std::lock_guard<std::mutex> hold(g_factory_lock);
  std::swap(Factory(), factory);
  return factory;
}

std::unique_ptr<Device> CreateDevice(std::string* error) {
  DeviceFactory factory;
  {
    std::lock_guard<std::mutex> hold(g_factory_lock);
    factory = Factory();
  }
  if (factory) return factory(error);
  return OpenSdlDevice(error);
}

}  // namespace platform::audio
