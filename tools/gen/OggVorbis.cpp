/*
 * Turns 16-bit PCM WAVE bytes into an Ogg Vorbis stream held in memory. WavToOggVorbis has ReadWav
 * unpack the samples to interleaved floats, then hands them to EncodeOggVorbis, which feeds
 * libvorbis in chunks and collects the Ogg pages as they fill. Failures come back as an empty or
 * false result with a message in error, which is left alone on success. The stream serial is
 * constant, so equal input does not get a random one.
 */
#include "OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace gen {

namespace {

constexpr int kSerial = 0x4f6d6272;  // fixed: the output must not change from run to run

// Copies at once, because libogg's page points into the stream's own memory and is only good until
// the next call on it.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Reads up to four bytes, lowest first: 0x44 0xAC gives 0xAC44, or 44100. The caller checks the
// range.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int rate, int channels,
                                     float quality, std::string& error) {
  std::vector<uint8_t> out;
  if (channels < 1 || channels > 2 || rate <= 0) {
    error = "unsupported channel count or rate";
    return out;
  }
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    error = "libvorbisenc refuses " + std::to_string(rate) + " Hz, " + std::to_string(channels) +
            " channel(s) at quality " + std::to_string(quality);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "ombrelune-gen");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kSerial);

  ogg_packet header, headerComment, headerCode;
  // Vorbis requires these three headers first and in this order: identification, comment,
  // codebooks.
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  // The headers end a page of their own, so the audio starts on a fresh one.
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  // Samples are interleaved; a last incomplete frame is dropped.
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  constexpr size_t kChunk = 4096;
  bool ended = false;
  for (size_t at = 0; !ended;) {
    // With 10000 frames the rounds take 4096, 4096 and 1808, then 0. That empty round is what
    // closes the stream, and empty input starts with it.
    size_t n = std::min(kChunk, frames - at);
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    } else {
      // The library wants one array per channel and a fresh buffer for each chunk, so the samples
      // are separated here.
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = std::clamp(samples[(at + i) * channels + c], -1.f, 1.f);
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is taken here because the bitrate manager hands them out below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          Append(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    if (n == 0) {
      while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
      ended = true;
    }
  }

  // Torn down in reverse: the block and the encoder state refer to what was set up before them, so
  // info goes last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

bool ReadWav(const std::vector<uint8_t>& wav, Pcm& pcm, std::string& error) {
  // Walks the RIFF chunks for "fmt " and "data"; only 16-bit PCM is expected here.
  if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 ||
      std::memcmp(wav.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAVE file";
    return false;
  }
  int channels = 0, rate = 0, bits = 0, format = 0;
  size_t dataAt = 0, dataSize = 0;
  for (size_t at = 12; at + 8 <= wav.size();) {
    uint32_t size = Le(wav, at + 4, 4);
    size_t body = at + 8;
    // A chunk that claims more than the file holds is cut to what is there, which keeps later
    // reads inside the buffer.
    if (body + size > wav.size()) size = static_cast<uint32_t>(wav.size() - body);
    // The fields read below reach byte 15 of the chunk, hence the minimum of 16.
    if (std::memcmp(wav.data() + at, "fmt ", 4) == 0 && size >= 16) {
      format = static_cast<int>(Le(wav, body, 2));
      channels = static_cast<int>(Le(wav, body + 2, 2));
      rate = static_cast<int>(Le(wav, body + 4, 4));
      bits = static_cast<int>(Le(wav, body + 14, 2));
    } else if (std::memcmp(wav.data() + at, "data", 4) == 0) {
      dataAt = body;
      dataSize = size;
    }
    // RIFF pads chunks of odd size with one byte that the size does not count.
    at = body + size + (size & 1);
  }
  // Format 1 is plain PCM. A real data chunk never starts at 0, so 0 means none was found. pcm is
  // written only after this check.
  if (format != 1 || bits != 16 || channels < 1 || rate <= 0 || dataAt == 0) {
    error = "only 16-bit PCM WAVE is supported";
    return false;
  }
  pcm.rate = rate;
  pcm.channels = channels;
  pcm.samples.resize(dataSize / 2);
  for (size_t i = 0; i < pcm.samples.size(); ++i) {
    // The cast restores the sign: 0x8000 becomes -32768 and so -1.0, while 32767 ends just below
    // 1.
    auto v = static_cast<int16_t>(Le(wav, dataAt + 2 * i, 2));
    pcm.samples[i] = static_cast<float>(v) / 32768.f;
  }
  return true;
}

std::vector<uint8_t> WavToOggVorbis(const std::vector<uint8_t>& wav, float quality,
                                    std::string& error) {
  Pcm pcm;
  if (!ReadWav(wav, pcm, error)) return {};
  return EncodeOggVorbis(pcm.samples, pcm.rate, pcm.channels, quality, error);
}

}  // namespace gen
