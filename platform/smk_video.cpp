// Smacker videos through FFmpeg's demuxer and decoder. The bytes reach the
// library only through our own I/O context with the Smacker demuxer forced,
// so no other demuxer or decoder ever sees them.
#include "platform/smk_video.h"

#include <cstring>
#include <vector>

#include "platform/byte_order.h"
#include "platform/files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

// Checks a Smacker header against the length of the data, then decodes one frame at a time into a
// flipped picture and a 6-bit palette held here. Opening copies the bytes and runs start_over,
// which builds the decoder afresh and decodes frame 0; smk_next_frame either decodes onward or
// starts over the same way. The decoder pulls its input from bytes through read_at, so both must
// stay in place while it is open. Picture and palette are written only once a frame has passed its
// checks, so a refused frame leaves the last good one readable.
struct SmkVideo {
    std::vector<uint8_t> bytes;
    size_t read_at = 0;
    int width = 0;
    int height = 0;
    int frame_count = 0;
    int frame_index = 0;
    bool palette_changed = false;
    bool restart = false;  // the next step starts from frame 0
    uint8_t palette[768] = {};
    std::vector<uint8_t> picture;  // bottom row first
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
};

namespace {

constexpr int IO_BUFFER_BYTES = 4096;

// Hands over what is left when less than size remains, so a short count is normal. The end is
// reported as AVERROR_EOF, not as 0 bytes.
int read_bytes(void* opaque, uint8_t* buffer, int size) {
    SmkVideo* v = static_cast<SmkVideo*>(opaque);
    const size_t left = v->bytes.size() - v->read_at;
    if (left == 0) return AVERROR_EOF;
    const size_t n = size_t(size) < left ? size_t(size) : left;
    std::memcpy(buffer, v->bytes.data() + v->read_at, n);
    v->read_at += n;
    return int(n);
}

int64_t seek_bytes(void* opaque, int64_t offset, int whence) {
    SmkVideo* v = static_cast<SmkVideo*>(opaque);
    const int64_t size = int64_t(v->bytes.size());
    // A size query: it answers with the length and must not move read_at.
    if (whence == AVSEEK_SIZE) return size;
    int64_t at = offset;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            at = int64_t(v->read_at) + offset;
            break;
        case SEEK_END:
            at = size + offset;
            break;
        default:
            return -1;
    }
    // Landing exactly on size is allowed; the next read then reports the end. A refused seek
    // leaves read_at where it was, so the subtraction in read_bytes cannot wrap.
    if (at < 0 || at > size) return -1;
    v->read_at = size_t(at);
    return at;
}

// Copes with a half-built decoder, since null members are skipped or accepted, and leaves each
// pointer null so a second call does nothing. The format goes before the I/O context it reads
// through.
void close_decoder(SmkVideo* v) {
    av_frame_free(&v->frame);
    av_packet_free(&v->packet);
    avcodec_free_context(&v->codec);
    if (v->format) avformat_close_input(&v->format);
    if (v->io) {
        // The library may have replaced the buffer it was given, so the one to free is the
        // context's current one.
        av_freep(&v->io->buffer);
        avio_context_free(&v->io);
    }
}

// Opens demuxer and decoder over the bytes, at frame 0.
bool open_decoder(SmkVideo* v) {
    // Also releases whatever an earlier failed open left behind; the failure returns below rely on
    // this or on smk_close for their cleanup.
    close_decoder(v);
    v->read_at = 0;
    // decode_next adds one on success, so the first decoded frame becomes index 0.
    v->frame_index = -1;
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_BYTES));
    if (!buffer) return false;
    v->io = avio_alloc_context(buffer, IO_BUFFER_BYTES, 0, v, read_bytes, nullptr, seek_bytes);
    if (!v->io) {
        av_free(buffer);
        return false;
    }
    v->format = avformat_alloc_context();
    if (!v->format) return false;
    v->format->pb = v->io;
    // Marks pb as ours, so closing the format leaves it for close_decoder to free.
    v->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    const AVInputFormat* smk = av_find_input_format("smk");
    if (!smk || avformat_open_input(&v->format, nullptr, smk, nullptr) < 0) {
        v->format = nullptr;  // freed by the failed open
        return false;
    }
    if (v->format->nb_streams < 1) return false;
    const AVCodecParameters* par = v->format->streams[0]->codecpar;
    if (par->codec_type != AVMEDIA_TYPE_VIDEO || par->codec_id != AV_CODEC_ID_SMACKVIDEO)
        return false;
    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_SMACKVIDEO);
    if (!decoder) return false;
    v->codec = avcodec_alloc_context3(decoder);
    if (!v->codec || avcodec_parameters_to_context(v->codec, par) < 0) return false;
    v->codec->thread_count = 1;  // the game has no threads
    if (avcodec_open2(v->codec, decoder, nullptr) < 0) return false;
    v->packet = av_packet_alloc();
    v->frame = av_frame_alloc();
    return v->packet && v->frame;
}

// Decodes the next frame of the stream into the picture and palette.
bool decode_next(SmkVideo* v) {
    for (;;) {
        const int got = av_read_frame(v->format, v->packet);
        if (got < 0) return false;
        // Packets of other streams, such as sound tracks, are dropped until one for stream 0 turns
        // up.
        if (v->packet->stream_index == 0) break;
        av_packet_unref(v->packet);
    }
    const int sent = avcodec_send_packet(v->codec, v->packet);
    // The decoder holds its own reference to what it needs, so the packet can be released whether
    // or not it was accepted.
    av_packet_unref(v->packet);
    if (sent < 0) return false;
    if (avcodec_receive_frame(v->codec, v->frame) < 0) return false;
    const AVFrame* f = v->frame;
    // The picture was sized from the file header, so a frame of other dimensions would not fit the
    // copy below. In PAL8, data[0] holds the indices and data[1] the palette.
    if (f->format != AV_PIX_FMT_PAL8 || f->width != v->width || f->height != v->height ||
        !f->data[0] || !f->data[1]) {
        av_frame_unref(v->frame);
        return false;
    }
    // Copied row by row because linesize may exceed the width. With height 200, decoded row 0
    // lands in picture row 199 and row 199 in row 0.
    for (int row = 0; row < v->height; ++row)
        std::memcpy(v->picture.data() + size_t(v->height - 1 - row) * v->width,
                    f->data[0] + size_t(row) * f->linesize[0], v->width);
    // Smacker's 8-bit palette values are its 6-bit ones widened, so the
    // shift gives them back exactly.
    const uint8_t* pal = f->data[1];
    for (int i = 0; i < 256; ++i) {
        uint32_t argb;  // one native word per entry
        // Read as a whole word, so the shifts find red, green and blue in the same place on either
        // byte order. A red of 0xFF is stored as 63.
        std::memcpy(&argb, pal + i * 4, 4);
        v->palette[i * 3] = uint8_t((argb >> 16) & 0xFF) >> 2;
        v->palette[i * 3 + 1] = uint8_t((argb >> 8) & 0xFF) >> 2;
        v->palette[i * 3 + 2] = uint8_t(argb & 0xFF) >> 2;
    }
    v->palette_changed = f->palette_has_changed != 0;
    av_frame_unref(v->frame);
    ++v->frame_index;
    return true;
}

bool start_over(SmkVideo* v) {
    return open_decoder(v) && decode_next(v);
}

}  // namespace

SmkVideo* smk_open_memory(const uint8_t* data, size_t length, const char** why) {
    const char* unused;
    // Gives the refusals below somewhere to write when the caller wants no reason.
    if (!why) why = &unused;
    av_log_set_level(AV_LOG_QUIET);
    // The length test comes first: it covers the signature and the fixed header fields read below.
    if (length < 104 || std::memcmp(data, "SMK2", 4) != 0) {
        *why = "not a Smacker video";
        return nullptr;
    }
    const uint32_t width = le_u32(data + 4), height = le_u32(data + 8), frames = le_u32(data + 12);
    if (width == 0 || height == 0 || width > SMK_MAX_WIDTH || height > SMK_MAX_HEIGHT) {
        *why = "frame size out of range";
        return nullptr;
    }
    if (frames == 0 || frames > 0xFFFFFF) {
        *why = "frame count out of range";
        return nullptr;
    }
    // The frame-size and frame-type tables (one entry more with the ring
    // frame), the trees and every frame must lie within the file: the
    // decoder would otherwise spend its time on frames that are not there.
    const uint64_t entries = uint64_t(frames) + (le_u32(data + 20) & 1);
    // Each entry takes 5 bytes, a 4-byte size and a 1-byte type. Ten frames plus a ring frame make
    // 11 entries, so the tables end at 104 + 55 = 159.
    const uint64_t tables_end = 104 + entries * 5;
    if (tables_end > length) {
        *why = "frame count beyond the file";
        return nullptr;
    }
    // The sum is 64-bit, so large sizes cannot wrap it, and the loop stops once it passes the
    // length. The low two bits of a size entry are not part of the size: 0x1003 counts as 0x1000.
    uint64_t needed = tables_end + le_u32(data + 52);
    for (uint64_t f = 0; f < entries && needed <= length; ++f)
        needed += le_u32(data + 104 + 4 * f) & ~3u;
    if (needed > length) {
        *why = "frame sizes beyond the file";
        return nullptr;
    }
    SmkVideo* v = new SmkVideo;
    v->bytes.assign(data, data + length);
    v->width = int(width);
    v->height = int(height);
    v->frame_count = int(frames);
    v->picture.assign(size_t(width) * height, 0);
    // Decoding frame 0 here means a non-null result has a current picture. On failure smk_close
    // also frees the partly opened decoder.
    if (!start_over(v)) {
        *why = "refused by the decoder";
        smk_close(v);
        return nullptr;
    }
    return v;
}

SmkVideo* smk_open(const char* dos_path, const char** why) {
    std::vector<uint8_t> bytes;
    if (!dos_path || !plat_file_read_all(dos_path, &bytes)) {
        if (why) *why = "cannot be read";
        return nullptr;
    }
    // The local bytes can go on return, as smk_open_memory keeps its own copy.
    return smk_open_memory(bytes.data(), bytes.size(), why);
}

void smk_close(SmkVideo* video) {
    if (!video) return;
    close_decoder(video);
    delete video;
}

int smk_width(const SmkVideo* video) {
    return video->width;
}
int smk_height(const SmkVideo* video) {
    return video->height;
}
int smk_frame_count(const SmkVideo* video) {
    return video->frame_count;
}
int smk_frame_index(const SmkVideo* video) {
    return video->frame_index;
}
bool smk_palette_changed(const SmkVideo* video) {
    return video->palette_changed;
}
// Points into the video itself: later frames overwrite the contents, and smk_close ends its life.
const uint8_t* smk_palette(const SmkVideo* video) {
    return video->palette;
}

void smk_decode_frame(const SmkVideo* video, uint8_t* out) {
    std::memcpy(out, video->picture.data(), video->picture.size());
}

bool smk_next_frame(SmkVideo* video) {
    // One attempt per call, so a damaged file can never make this spin.
    if (video->restart || video->frame_index + 1 >= video->frame_count || !video->format) {
        video->restart = false;
        // open_decoder sets the index to -1, so it is put back on failure to keep matching the
        // picture still held.
        const int kept = video->frame_index;
        if (start_over(video)) return true;
        video->frame_index = kept;
    } else if (decode_next(video)) {
        return true;
    }
    // Reached by both kinds of failure. The decoder's state no longer matches the kept picture, so
    // the next call rebuilds it.
    video->restart = true;
    return false;
}
