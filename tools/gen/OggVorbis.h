#pragma once
// Ogg Vorbis encoding (libvorbisenc) for the generated music: the game asks its sound bundle for
// "Sound/BGM/<key>.ogg". The stream serial number is fixed, so the same samples give the same
// bytes on every run.
#include <cstdint>
#include <string>
#include <vector>

namespace gen {

// Interleaved samples in [-1, 1] at `rate` with `channels` channels, at the variable-bitrate
// `quality` of libvorbisenc (-0.1 … 1; 0.4 is about 128 kbit/s for stereo at 44.1 kHz). Empty,
// with `error`, when the encoder refuses the parameters.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int rate, int channels,
                                     float quality, std::string& error);

// Samples of 16-bit PCM WAVE bytes (the synthesiser's output), interleaved, in [-1, 1].
struct Pcm {
  std::vector<float> samples;
  int rate = 0;
  int channels = 0;
};
bool ReadWav(const std::vector<uint8_t>& wav, Pcm& pcm, std::string& error);

// EncodeOggVorbis of WAVE bytes.
std::vector<uint8_t> WavToOggVorbis(const std::vector<uint8_t>& wav, float quality,
                                    std::string& error);

}  // namespace gen
