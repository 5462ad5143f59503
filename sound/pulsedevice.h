// The speaker's output straight to a PulseAudio server (or PipeWire's
// stand-in for one), where there is one: the device thread's work in
// pulsedevice.cpp. Where there is none, SDL's outputs serve instead.
#pragma once

namespace quadrelle {

struct SpeakerDevice;

// Serves `device` through the sound server until it is told to quit, then
// calls Finish, and returns true. Returns false at once, having done
// nothing, where no server answers and the player named none (PULSE_SERVER):
// then another output must serve.
bool ServeThroughSoundServer(SpeakerDevice& device);

}  // namespace quadrelle
