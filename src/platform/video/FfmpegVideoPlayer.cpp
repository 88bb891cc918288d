/*
 * Plays a video clip by decoding its pictures with FFmpeg as time passes and its sound in one go
 * through SDL_mixer. Open prepares both and shows the first picture; Play starts the sound and
 * lets the clock run; Advance then moves the clock by the caller's seconds and converts the newest
 * picture that has fallen due. Picture and sound share no clock: they start together in Play and
 * are halted together at the end. Decoder, frames, sound and flags live in one Impl, which Open
 * resets so that a player can be used again. A separate function encodes small synthetic clips for
 * tests.
 */
#include "platform/video/FfmpegVideoPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/Log.h"
#include "platform/ui/Renderer.h"

namespace platform {

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Decodes the whole first audio stream of `path` into interleaved signed 16-bit samples at the
// mixer's rate and channel count. Empty when there is none or it cannot be decoded.
std::vector<uint8_t> DecodeAudio(const std::string& path, int rate, int channels) {
  std::vector<uint8_t> pcm;
  AVFormatContext* format = nullptr;
  // On failure avformat_open_input frees the context itself, so nothing is left to release here.
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return pcm;
  AVCodecContext* codec = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int stream = -1;
  // The loop runs once; each break leads to the shared cleanup below, whose free functions accept
  // pointers that are still null.
  do {
    if (avformat_find_stream_info(format, nullptr) < 0) break;
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) break;
    codec = avcodec_alloc_context3(decoder);
    if (!codec) break;
    avcodec_parameters_to_context(codec, format->streams[stream]->codecpar);
    if (avcodec_open2(codec, decoder, nullptr) < 0) break;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &codec->ch_layout,
                            codec->sample_fmt, codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
      break;
    }
    // Moves whatever the decoder has ready through the resampler into `pcm`. With `flush` it asks
    // the decoder for nothing and passes null input, which makes the resampler give up the samples
    // it still holds.
    auto drain = [&](bool flush) {
      while (true) {
        int got = flush ? AVERROR(EAGAIN) : avcodec_receive_frame(codec, frame);
        const uint8_t** input = nullptr;
        int inSamples = 0;
        if (got == 0) {
          input = const_cast<const uint8_t**>(frame->extended_data);
          inSamples = frame->nb_samples;
        } else if (!flush) {
          return;
        }
        // This is an upper bound, so `pcm` grows by it and is cut back to the converted count
        // afterwards. For 1000 stereo samples that is 1000 * 2 * 2 = 4000 bytes.
        int outSamples = swr_get_out_samples(swr, inSamples);
        if (outSamples <= 0) {
          if (got == 0) av_frame_unref(frame);
          if (flush) return;
          continue;
        }
        size_t offset = pcm.size();
        pcm.resize(offset + static_cast<size_t>(outSamples) * channels * 2);
        // Taken after the resize, which may have moved the buffer.
        uint8_t* out = pcm.data() + offset;
        int converted = swr_convert(swr, &out, outSamples, input, inSamples);
        // A failed conversion returns a negative count, treated as 0, so the bytes added for it
        // are removed again.
        pcm.resize(offset + static_cast<size_t>(std::max(converted, 0)) * channels * 2);
        if (got == 0) av_frame_unref(frame);
        if (flush) return;
      }
    };
    while (av_read_frame(format, packet) >= 0) {
      // Draining after each packet empties the decoder before the next one is sent; otherwise it
      // could refuse input.
      if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0) drain(false);
      av_packet_unref(packet);
    }
    // A null packet tells the decoder that input has ended. Its delayed frames have to come out
    // before the resampler is flushed, or the tail would be lost or out of order.
    avcodec_send_packet(codec, nullptr);
    drain(false);
    drain(true);
  } while (false);
  av_frame_free(&frame);
  av_packet_free(&packet);
  swr_free(&swr);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return pcm;
}

}  // namespace

// State of one clip. A decoded frame waits in `pending` until the clock reaches its time, then
// moves to `due`. Close releases the media but keeps `image`, `clock` and the counters, which Open
// resets.
struct FfmpegVideoPlayer::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* pending = nullptr;  // decoded, not yet due
  AVFrame* due = nullptr;      // the latest due frame, to be shown
  int stream = -1;
  double timeBase = 0;
  bool havePending = false;
  bool flushed = false;
  bool endOfClip = false;

  bool opened = false;
  bool failed = false;
  bool playing = false;
  bool stopped = false;
  double clock = 0;
  double duration = 0;
  int framesShown = 0;
  std::shared_ptr<ui::Image> image;
  std::vector<uint8_t> converted;  // the last frame as RGBA rows, before the copy into `image`

  // The sound's bytes. The chunk points into this buffer without copying it, so it must stay
  // unchanged while `chunk` exists.
  std::vector<uint8_t> pcm;
  Mix_Chunk* chunk = nullptr;
  int channel = -1;

  ~Impl() { Close(); }

  void Close() {
    // Sound goes first: the channel plays the chunk and the chunk points into `pcm`, so they are
    // released in that order.
    if (channel >= 0) Mix_HaltChannel(channel);
    channel = -1;
    if (chunk) Mix_FreeChunk(chunk);
    chunk = nullptr;
    pcm.clear();
    sws_freeContext(sws);
    sws = nullptr;
    av_frame_free(&pending);
    av_frame_free(&due);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format) avformat_close_input(&format);
    format = nullptr;
    havePending = flushed = endOfClip = false;
    opened = false;
  }

  bool Fail(const std::string& path, const std::string& why) {
    // Close does not touch `failed`, so the flag set after it lasts until the next Open.
    LogError("video: \"" + path + "\" cannot be played: " + why);
    Close();
    failed = true;
    return false;
  }

  // The next decoded frame into `pending`; false at the end of the clip.
  bool DecodeNext() {
    // Asks the decoder first and feeds it a packet only when it wants more input, since one packet
    // may yield no frame or several.
    while (true) {
      int got = avcodec_receive_frame(codec, pending);
      if (got == 0) return true;
      if (got == AVERROR_EOF) return false;
      if (got != AVERROR(EAGAIN)) return false;
      if (flushed) return false;
      int read = av_read_frame(format, packet);
      if (read < 0) {
        // Reading has ended, but the decoder may still hold reordered frames. The null packet
        // releases them, and `flushed` keeps it from being sent twice.
        avcodec_send_packet(codec, nullptr);
        flushed = true;
        continue;
      }
      // The result is ignored, so a packet the decoder rejects is skipped and reading goes on.
      // Packets of other streams are dropped here.
      if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
    }
  }

  double PtsOf(const AVFrame* frame) const {
    int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = frame->pts;
    // A frame with no timestamp counts as time 0, which makes it due at once.
    if (pts == AV_NOPTS_VALUE) return 0;
    int64_t start = format->streams[stream]->start_time;
    // Times count from the stream's own start: with a time base of 1/1000, pts 1540 and start 500
    // give 1.04 seconds.
    if (start != AV_NOPTS_VALUE) pts -= start;
    return static_cast<double>(pts) * timeBase;
  }

  // If the converter or the surface cannot be made, the previous picture and framesShown stay as
  // they were.
  void Show(const AVFrame* frame) {
    int w = frame->width, h = frame->height;
    // The context is reused while size and pixel format stay the same, and replaced if they change
    // during the clip.
    sws = sws_getCachedContext(sws, w, h, static_cast<AVPixelFormat>(frame->format), w, h,
                               AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    // swscale's vector code writes whole blocks past a row's end, so it fills an aligned, padded
    // buffer; the rows are copied into the surface.
    const int stride = (w * 4 + 63) & ~63;
    converted.resize(static_cast<size_t>(stride) * h + 64);
    uint8_t* planes[4] = {converted.data(), nullptr, nullptr, nullptr};
    int pitches[4] = {stride, 0, 0, 0};
    sws_scale(sws, frame->data, frame->linesize, 0, h, planes, pitches);
    for (int y = 0; y < h; ++y) {
      // Copied row by row because the surface's pitch may differ from the padded stride; only the
      // w * 4 picture bytes are taken.
      std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                  converted.data() + static_cast<size_t>(y) * stride, static_cast<size_t>(w) * 4);
    }
    // A new picture per shown frame: the renderer uploads each picture once.
    image = ui::Image::FromSurface(surface);
    ++framesShown;
  }
};

FfmpegVideoPlayer::FfmpegVideoPlayer() : m_Impl(std::make_unique<Impl>()) {}
FfmpegVideoPlayer::~FfmpegVideoPlayer() = default;

// May be called again on the same player: the old clip is closed first. A failure is logged,
// returns false and makes Finished true.
bool FfmpegVideoPlayer::Open(const std::string& path) {
  Impl& d = *m_Impl;
  d.Close();
  d.failed = d.playing = d.stopped = false;
  d.clock = 0;
  d.duration = 0;
  d.framesShown = 0;
  d.image.reset();
  int code = avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
  if (code < 0) {
    d.format = nullptr;
    return d.Fail(path, AvError(code));
  }
  if ((code = avformat_find_stream_info(d.format, nullptr)) < 0) return d.Fail(path, AvError(code));
  const AVCodec* decoder = nullptr;
  d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (d.stream < 0 || !decoder) return d.Fail(path, "no video stream it can decode");
  d.codec = avcodec_alloc_context3(decoder);
  if (!d.codec) return d.Fail(path, "out of memory");
  avcodec_parameters_to_context(d.codec, d.format->streams[d.stream]->codecpar);
  if ((code = avcodec_open2(d.codec, decoder, nullptr)) < 0) return d.Fail(path, AvError(code));
  d.timeBase = av_q2d(d.format->streams[d.stream]->time_base);
  if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0) {
    // AV_TIME_BASE is a million units per second, so 12500000 becomes 12.5. A container that
    // states no duration leaves 0.
    d.duration = static_cast<double>(d.format->duration) / AV_TIME_BASE;
  }
  d.packet = av_packet_alloc();
  d.pending = av_frame_alloc();
  d.due = av_frame_alloc();
  // Must be set before the Advance call below, which returns at once on a player that is not open.
  d.opened = true;

  int rate = 0, channels = 0;
  Uint16 formatCode = 0;
  // Mix_QuerySpec returns 0 while the mixer is not open; the clip then plays silently. Missing or
  // undecodable sound does not make Open fail either.
  if (Mix_QuerySpec(&rate, &formatCode, &channels) != 0 && rate > 0 && channels > 0) {
    d.pcm = DecodeAudio(path, rate, channels);
    if (!d.pcm.empty()) {
      d.chunk = Mix_QuickLoad_RAW(d.pcm.data(), static_cast<Uint32>(d.pcm.size()));
      if (formatCode != AUDIO_S16SYS && d.chunk) {
        // The mixer wants another sample format; better silent than noise.
        Mix_FreeChunk(d.chunk);
        d.chunk = nullptr;
      }
    }
  }
  // The first picture shows at once.
  Advance(0);
  // Also true when not one picture could be decoded; Advance has then marked the end of the clip
  // and Finished reports it.
  return true;
}

void FfmpegVideoPlayer::Play() {
  Impl& d = *m_Impl;
  // The check on `playing` keeps a repeated call from starting the sound a second time.
  if (!d.opened || d.playing) return;
  d.playing = true;
  // With no free mixer channel this yields -1, and the pictures run without sound.
  if (d.chunk) d.channel = Mix_PlayChannel(-1, d.chunk, 0);
}

// Final for this clip: Advance ignores a stopped player, and only Open clears the flag. The last
// picture remains available from Frame.
void FfmpegVideoPlayer::Stop() {
  Impl& d = *m_Impl;
  d.playing = false;
  d.stopped = true;
  if (d.channel >= 0) Mix_HaltChannel(d.channel);
  d.channel = -1;
}

void FfmpegVideoPlayer::Advance(double seconds) {
  Impl& d = *m_Impl;
  if (!d.opened || d.stopped || d.endOfClip) return;
  // Time counts only while playing, so calls before Play leave the clock at 0.
  if (d.playing && seconds > 0) d.clock += seconds;
  bool haveDue = false;
  while (true) {
    if (!d.havePending) {
      if (!d.DecodeNext()) {
        d.endOfClip = true;
        break;
      }
      d.havePending = true;
    }
    // The first picture is taken even if its time lies ahead, so there is something to show from
    // the start. The small tolerance absorbs rounding in the summed seconds.
    if (d.PtsOf(d.pending) > d.clock + 1e-6 && (d.framesShown > 0 || haveDue)) break;
    // av_frame_move_ref overwrites its target without releasing it, so a skipped frame has to be
    // let go first.
    av_frame_unref(d.due);
    av_frame_move_ref(d.due, d.pending);
    d.havePending = false;
    haveDue = true;
  }
  // Outside the loop, so skipped pictures cost decoding but no colour conversion.
  if (haveDue) d.Show(d.due);
  // Reached in the same call that takes the last picture, because the loop asks for the next one
  // right away.
  if (d.endOfClip) {
    d.playing = false;
    if (d.channel >= 0) Mix_HaltChannel(d.channel);
    d.channel = -1;
  }
}

std::shared_ptr<ui::Image> FfmpegVideoPlayer::Frame() const {
  return m_Impl->image;
}

bool FfmpegVideoPlayer::Finished() const {
  const Impl& d = *m_Impl;
  // A player that was never opened or failed to open counts as finished, so a caller waiting for
  // the end does not wait forever.
  return d.failed || d.stopped || d.endOfClip || !d.opened;
}

// The sum of the seconds passed to Advance while playing; it is not limited to Duration.
double FfmpegVideoPlayer::Position() const {
  return m_Impl->clock;
}
double FfmpegVideoPlayer::Duration() const {
  return m_Impl->duration;
}
int FfmpegVideoPlayer::FramesShown() const {
  return m_Impl->framesShown;
}
bool FfmpegVideoPlayer::HasAudio() const {
  // Tells whether sound was loaded, not whether it is being heard: false with the mixer closed or
  // in another sample format.
  return m_Impl->chunk != nullptr;
}

std::unique_ptr<VideoPlayer> CreateVideoPlayer() {
  return std::make_unique<FfmpegVideoPlayer>();
}

// --- test clips

bool WriteTestClip(const std::string& path, int width, int height, int frames, int fps,
                   bool withAudio, std::string& error) {
  // Writes a Matroska file with MPEG-4 pictures and, if asked, a 440 Hz stereo tone as 16-bit PCM.
  // On failure it returns false with the reason in `error`.
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "matroska", path.c_str()) < 0 || !out) {
    error = "no Matroska muxer";
    return false;
  }
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  bool ok = false;
  do {
    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!videoCodec) {
      error = "no MPEG-4 encoder";
      break;
    }
    AVStream* videoStream = avformat_new_stream(out, nullptr);
    video = avcodec_alloc_context3(videoCodec);
    video->width = width;
    video->height = height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick per picture, so the frame index serves directly as its timestamp.
    video->time_base = AVRational{1, fps};
    video->framerate = AVRational{fps, 1};
    video->gop_size = 12;
    video->bit_rate = 400000;
    // Must be set before the encoder opens, since that is when it decides where its headers go.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(video, videoCodec, nullptr) < 0) {
      error = "the MPEG-4 encoder does not open";
      break;
    }
    // Copied after opening, when the encoder's header data exists.
    avcodec_parameters_from_context(videoStream->codecpar, video);
    videoStream->time_base = video->time_base;

    AVStream* audioStream = nullptr;
    const int rate = 44100;
    const int samplesPerFrame = 1024;
    if (withAudio) {
      const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
      if (!audioCodec) {
        error = "no PCM encoder";
        break;
      }
      audioStream = avformat_new_stream(out, nullptr);
      audio = avcodec_alloc_context3(audioCodec);
      audio->sample_fmt = AV_SAMPLE_FMT_S16;
      audio->sample_rate = rate;
      av_channel_layout_default(&audio->ch_layout, 2);
      audio->time_base = AVRational{1, rate};
      if (avcodec_open2(audio, audioCodec, nullptr) < 0) {
        error = "the PCM encoder does not open";
        break;
      }
      avcodec_parameters_from_context(audioStream->codecpar, audio);
      audioStream->time_base = audio->time_base;
    }
    if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
      error = "cannot write " + path;
      break;
    }
    if (avformat_write_header(out, nullptr) < 0) {
      error = "cannot write the header";
      break;
    }
    auto writeAll = [&](AVCodecContext* codec, AVStream* stream) {
      while (avcodec_receive_packet(codec, packet) == 0) {
        // The muxer may choose its own time base when the header is written. With 1/1000, picture
        // 5 at 25 fps moves from 5 to 200.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves it blank, so no unref is needed before
        // the next receive.
        av_interleaved_write_frame(out, packet);
      }
    };
    frame->format = video->pix_fmt;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    for (int i = 0; i < frames; ++i) {
      // The encoder may still hold the previous picture's buffer; this gives the frame its own
      // copy before it is drawn over.
      av_frame_make_writable(frame);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // A grey ramp from left to right that shifts by 8 per picture and wraps at 256, so
          // neighbouring pictures differ. The max avoids dividing by zero at width 1.
          frame->data[0][y * frame->linesize[0] + x] =
              static_cast<uint8_t>((x * 255 / std::max(1, width - 1) + i * 8) & 0xff);
        }
      }
      // In YUV420P the two colour planes have half the width and height.
      for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width / 2; ++x) {
          frame->data[1][y * frame->linesize[1] + x] = static_cast<uint8_t>(128 + (i * 5) % 64);
          frame->data[2][y * frame->linesize[2] + x] = static_cast<uint8_t>(96 + y % 64);
        }
      }
      frame->pts = i;
      avcodec_send_frame(video, frame);
      writeAll(video, videoStream);
    }
    // A null frame makes the encoder hand over the packets it has held back.
    avcodec_send_frame(video, nullptr);
    writeAll(video, videoStream);
    if (audio) {
      AVFrame* sound = av_frame_alloc();
      sound->format = audio->sample_fmt;
      sound->sample_rate = rate;
      av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
      sound->nb_samples = samplesPerFrame;
      av_frame_get_buffer(sound, 0);
      // Sound as long as the pictures: 50 at 25 fps give 88200 samples. The cast comes first so
      // that the product is computed in 64 bits. Whole blocks are written, here 87 of 1024, so the
      // sound may run slightly over.
      int64_t total = static_cast<int64_t>(frames) * rate / fps;
      for (int64_t at = 0; at < total; at += samplesPerFrame) {
        av_frame_make_writable(sound);
        auto* samples = reinterpret_cast<int16_t*>(sound->data[0]);
        for (int s = 0; s < samplesPerFrame; ++s) {
          // The phase comes from the absolute sample position, so the tone continues without a
          // jump between blocks.
          auto value = static_cast<int16_t>(
              3000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(at + s) / rate));
          samples[2 * s] = samples[2 * s + 1] = value;
        }
        sound->pts = at;
        avcodec_send_frame(audio, sound);
        writeAll(audio, audioStream);
      }
      avcodec_send_frame(audio, nullptr);
      writeAll(audio, audioStream);
      av_frame_free(&sound);
    }
    av_write_trailer(out);
    ok = true;
  } while (false);
  // Success and failure both end here. `pb` is null if the file was never opened, and it has to be
  // closed before its context is freed.
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&video);
  avcodec_free_context(&audio);
  if (out->pb) avio_closep(&out->pb);
  avformat_free_context(out);
  return ok;
}

}  // namespace platform
