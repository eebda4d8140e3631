#pragma once
// AudioSystem: the process-wide audio runtime. It picks the output once (OpenAL Soft when a device
// opens, else the null backend with its virtual clock), hands voices to playing sources and takes
// them back when their sounds end, and starts delayed sounds on time (OpenAL Soft 1.19 has no
// scheduled start, so delays run on the frame clock here).
//
// Wiring, done by the app's frame helper:
//   - AudioSystem::Init(headless) once at start-up; it writes exactly one log line naming the
//     backend and why it was chosen. Using audio before Init picks the null backend.
//   - AudioSystem::Update() once per frame after LateUpdate (before drawing): delayed starts
//     begin, finished sounds give their voices back, unused clip buffers are freed.
// Engine::Reset shuts the system down (every source stops, the device closes); the next use or
// Init starts it again.

#include <memory>

namespace engine {

class AudioBackend;
class AudioListener;
class AudioSource;

class AudioSystem {
 public:
  /// Chooses the backend: null when `headless`, else OpenAL Soft, falling back to null when no
  /// device opens. A second Init replaces the backend (playing sources stop).
  static void Init(bool headless);
  /// Stops every source and closes the backend.
  static void Shutdown();
  /// Once per frame after LateUpdate; does nothing before Init.
  static void Update();

  static bool initialized();
  /// The backend, starting the null one if Init was not called.
  static AudioBackend& backend();
  /// "OpenAL Soft", "null", or "" before Init.
  static const char* backendName();
  /// Sources holding a voice now (playing, paused or waiting for a delayed start).
  static int activeVoiceCount();

  /// A paused game (a minimised or unfocused window): every playing voice is paused and the
  /// output muted, and the same voices play on from where they were when the suspension ends.
  /// Sources keep their state; the voices are still theirs, and Update does nothing meanwhile.
  static void SetSuspended(bool suspended);
  static bool suspended();

  /// Master volume of every sound, in [0, 1] (AudioListener::volume).
  static float listenerVolume();
  static void SetListenerVolume(float volume);

  // Engine side, for AudioSource and AudioListener.
  /// A voice for `owner`, or -1 (with one warning) when every voice is busy.
  static int AcquireVoice(AudioSource* owner);
  static void ReleaseVoice(AudioSource* owner, int voice);
  static void AddListener(AudioListener* listener);
  static void RemoveListener(AudioListener* listener);
  /// Shutdown, and the listener volume back to 1 (registered on Engine::Reset).
  static void Reset();
};

}  // namespace engine
