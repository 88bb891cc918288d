/*
 * Encodes a list of RGBA frames and optional sound into a Matroska file held wholly in memory,
 * with MPEG-4 video and Vorbis audio. EncodeClip checks the input, opens the encoders, writes the
 * header, pushes first the pictures and then the sound through Session::Encode, and finishes with
 * the trailer. The muxer's output goes through FFmpeg's I/O callbacks into MemoryFile, whose bytes
 * become the result. Session owns the FFmpeg objects shared by these steps, so an early return
 * releases whatever exists by then.
 */
#include "ClipEncoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace gen {

namespace {

// A seekable in-memory file for the muxer: Matroska goes back to write the duration and cues.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  int64_t at = 0;

  static int Write(void* self, uint8_t* data, int size) {  // FFmpeg 5 drops the const
    auto& f = *static_cast<MemoryFile*>(self);
    // Overwrites in place and grows only past the end: with 100 bytes and at = 40, writing 20
    // keeps the size at 100, while writing 80 makes it 120.
    size_t end = static_cast<size_t>(f.at) + static_cast<size_t>(size);
    if (end > f.bytes.size()) f.bytes.resize(end);
    std::memcpy(f.bytes.data() + f.at, data, static_cast<size_t>(size));
    f.at = static_cast<int64_t>(end);
    return size;
  }
  static int64_t Seek(void* self, int64_t offset, int whence) {
    auto& f = *static_cast<MemoryFile*>(self);
    // AVSEEK_FORCE is only a hint that may be mixed into whence; left in, it would defeat the
    // comparisons below.
    whence &= ~AVSEEK_FORCE;
    // A size query must not move the write position.
    if (whence == AVSEEK_SIZE) return static_cast<int64_t>(f.bytes.size());
    int64_t to = whence == SEEK_SET   ? offset
                 : whence == SEEK_CUR ? f.at + offset
                 : whence == SEEK_END ? static_cast<int64_t>(f.bytes.size()) + offset
                                      : -1;
    if (to < 0) return -1;
    f.at = to;
    return to;
  }
};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Everything one encoding owns, released in one place.
struct Session {
  MemoryFile file;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  SwsContext* sws = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;

  // The I/O context does not free its buffer, and avformat_free_context leaves a custom pb alone,
  // so both are released by hand. The buffer is reached through io because FFmpeg may have
  // replaced the one first allocated.
  ~Session() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(sws);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format) avformat_free_context(format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  // Sends `input` (null: end of stream) and writes every packet the encoder gives back.
  bool Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* input, std::string& error) {
    int code = avcodec_send_frame(codec, input);
    if (code < 0) {
      error = std::string("encoding failed: ") + AvError(code);
      return false;
    }
    while ((code = avcodec_receive_packet(codec, packet)) == 0) {
      // The encoder counts in its own time base and the muxer may have chosen another for the
      // stream. At 25 fps, frame 5 becomes 200 in a stream that counts milliseconds.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // This call takes over the packet's reference and leaves the packet blank, so the same one
      // can be used for the next receive.
      if ((code = av_interleaved_write_frame(format, packet)) < 0) {
        error = std::string("muxing failed: ") + AvError(code);
        return false;
      }
    }
    // EAGAIN means the encoder wants more input, EOF that it is drained after a null input; both
    // are normal ends of the loop.
    return code == AVERROR(EAGAIN) || code == AVERROR_EOF;
  }
};

const AVCodec* VorbisEncoder() {
  if (const AVCodec* c = avcodec_find_encoder_by_name("libvorbis")) return c;
  return avcodec_find_encoder(AV_CODEC_ID_VORBIS);
}

}  // namespace

// Returns the finished file, or an empty vector with the reason in `error`. Width and height must
// be even because YUV 4:2:0 keeps one colour sample for each 2 x 2 block of pixels.
std::vector<uint8_t> EncodeClip(const ClipInput& clip, std::string& error) {
  if (clip.width <= 0 || clip.height <= 0 || clip.width % 2 || clip.height % 2 || clip.fps <= 0 ||
      clip.frames.empty()) {
    error = "a clip needs frames of an even size and a frame rate";
    return {};
  }
  const size_t frameBytes = static_cast<size_t>(clip.width) * clip.height * 4;
  for (const auto& f : clip.frames) {
    if (f.size() != frameBytes) {
      error = "a frame does not have width * height RGBA pixels";
      return {};
    }
  }
  Session s;
  if (avformat_alloc_output_context2(&s.format, nullptr, "matroska", nullptr) < 0 || !s.format) {
    error = "FFmpeg has no Matroska muxer";
    return {};
  }
  // Keeps library version strings and random ids out of the file, so that equal input can give
  // equal bytes.
  s.format->flags |= AVFMT_FLAG_BITEXACT;
  constexpr int kIoBuffer = 1 << 16;
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBuffer));
  s.io = avio_alloc_context(buffer, kIoBuffer, 1, &s.file, nullptr, &MemoryFile::Write,
                            &MemoryFile::Seek);
  // The buffer belongs to the I/O context only once that exists, so on failure it is freed here.
  if (!s.io) {
    av_free(buffer);
    error = "out of memory";
    return {};
  }
  s.io->seekable = AVIO_SEEKABLE_NORMAL;
  s.format->pb = s.io;
  s.packet = av_packet_alloc();
  s.frame = av_frame_alloc();

  // Pictures: MPEG-4 Part 2, quantiser 3 (sharp enough for soft painted frames).
  const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!videoCodec) {
    error = "FFmpeg has no MPEG-4 encoder";
    return {};
  }
  s.video = avcodec_alloc_context3(videoCodec);
  s.video->width = clip.width;
  s.video->height = clip.height;
  s.video->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one frame, so a frame's index serves as its timestamp.
  s.video->time_base = AVRational{1, clip.fps};
  s.video->framerate = AVRational{clip.fps, 1};
  s.video->gop_size = clip.fps * 2;
  s.video->max_b_frames = 0;
  s.video->thread_count = 1;
  // These must be set before the encoder opens. The global header flag puts the codec headers into
  // extradata, where Matroska expects them, instead of into the packets.
  s.video->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_GLOBAL_HEADER;
  s.video->global_quality = FF_QP2LAMBDA * 3;
  int code = avcodec_open2(s.video, videoCodec, nullptr);
  if (code < 0) {
    error = "the MPEG-4 encoder does not open: " + AvError(code);
    return {};
  }
  s.videoStream = avformat_new_stream(s.format, nullptr);
  // Copied only after opening, since that is when the encoder fills in its extradata.
  avcodec_parameters_from_context(s.videoStream->codecpar, s.video);
  s.videoStream->time_base = s.video->time_base;

  // Sound: Vorbis at its quality 4 (about 100 kbit/s for mono 22 kHz, plenty).
  if (!clip.sound.samples.empty()) {
    const AVCodec* audioCodec = VorbisEncoder();
    if (!audioCodec) {
      error = "FFmpeg has no Vorbis encoder";
      return {};
    }
    s.audio = avcodec_alloc_context3(audioCodec);
    s.audio->sample_rate = clip.sound.rate;
    av_channel_layout_default(&s.audio->ch_layout, clip.sound.channels);
    s.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    s.audio->time_base = AVRational{1, clip.sound.rate};
    s.audio->thread_count = 1;
    s.audio->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_GLOBAL_HEADER;
    s.audio->global_quality = FF_QP2LAMBDA * 4;
    s.audio->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;  // the native fallback
    if ((code = avcodec_open2(s.audio, audioCodec, nullptr)) < 0) {
      error = "the Vorbis encoder does not open: " + AvError(code);
      return {};
    }
    s.audioStream = avformat_new_stream(s.format, nullptr);
    avcodec_parameters_from_context(s.audioStream->codecpar, s.audio);
    s.audioStream->time_base = s.audio->time_base;
  }

  if ((code = avformat_write_header(s.format, nullptr)) < 0) {
    error = "the Matroska header cannot be written: " + AvError(code);
    return {};
  }

  // Source and target sizes are equal, so this converts colours without resizing.
  s.sws = sws_getContext(clip.width, clip.height, AV_PIX_FMT_RGBA, clip.width, clip.height,
                         AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND,
                         nullptr, nullptr, nullptr);
  if (!s.sws) {
    error = "no colour conversion from RGBA to YUV 4:2:0";
    return {};
  }
  s.frame->format = AV_PIX_FMT_YUV420P;
  s.frame->width = clip.width;
  s.frame->height = clip.height;
  if (av_frame_get_buffer(s.frame, 0) < 0) {
    error = "out of memory";
    return {};
  }
  for (size_t i = 0; i < clip.frames.size(); ++i) {
    // The encoder may still hold a reference to the last picture; this gives the frame a buffer of
    // its own before it is overwritten.
    if (av_frame_make_writable(s.frame) < 0) {
      error = "out of memory";
      return {};
    }
    const uint8_t* planes[1] = {clip.frames[i].data()};
    const int pitches[1] = {clip.width * 4};
    sws_scale(s.sws, planes, pitches, 0, clip.height, s.frame->data, s.frame->linesize);
    s.frame->pts = static_cast<int64_t>(i);
    if (!s.Encode(s.video, s.videoStream, s.frame, error)) return {};
  }
  // A null frame drains the packets the encoder still holds.
  if (!s.Encode(s.video, s.videoStream, nullptr, error)) return {};

  if (s.audio) {
    AVFrame* sound = av_frame_alloc();
    const int channels = clip.sound.channels;
    // A frame_size of 0 means the encoder sets no fixed size, so 1024 is used.
    const int perFrame = s.audio->frame_size > 0 ? s.audio->frame_size : 1024;
    // Samples per channel: 44100 interleaved stereo values make 22050.
    const int64_t total = static_cast<int64_t>(clip.sound.samples.size()) / channels;
    bool ok = true;
    // The last block may be shorter: 2500 samples in blocks of 1024 give 1024, 1024 and 452.
    for (int64_t at = 0; at < total && ok; at += perFrame) {
      // The format fields are set again for each block because av_frame_unref resets them.
      sound->format = s.audio->sample_fmt;
      sound->sample_rate = s.audio->sample_rate;
      av_channel_layout_copy(&sound->ch_layout, &s.audio->ch_layout);
      sound->nb_samples = static_cast<int>(std::min<int64_t>(perFrame, total - at));
      if (av_frame_get_buffer(sound, 0) < 0) {
        error = "out of memory";
        ok = false;
        break;
      }
      // Splits interleaved samples into one plane per channel, as FLTP requires. In stereo, at =
      // 1024, k = 0, c = 1 reads value 2049.
      for (int c = 0; c < channels; ++c) {
        auto* plane = reinterpret_cast<float*>(sound->data[c]);
        for (int k = 0; k < sound->nb_samples; ++k)
          plane[k] = clip.sound.samples[static_cast<size_t>((at + k) * channels + c)];
      }
      sound->pts = at;
      ok = s.Encode(s.audio, s.audioStream, sound, error);
      av_frame_unref(sound);
    }
    av_frame_free(&sound);
    if (!ok || !s.Encode(s.audio, s.audioStream, nullptr, error)) return {};
  }

  // Writes out packets still queued for interleaving, then seeks back to complete the header
  // fields.
  if ((code = av_write_trailer(s.format)) < 0) {
    error = "the Matroska trailer cannot be written: " + AvError(code);
    return {};
  }
  // Pushes what is left in the I/O buffer into MemoryFile; the bytes may only be moved out after
  // this.
  avio_flush(s.io);
  return std::move(s.file.bytes);
}

}  // namespace gen
