// FFmpeg's muxers and encoders behind one small class: libavformat writes the container,
// libavcodec encodes (libx264, libvpx-vp9, gif, ffv1), libswscale converts the packed colours
// for the 8-bit formats; the lossless one gets its 16-bit planes filled directly.
#include "platform/AnimationWriter.h"

#include <cstddef>
#include <cstdint>
#include <system_error>
#include <type_traits>

#include "Unit2/AnyDepth.h"
#include "Unit2/DeepColour.h"
#include "Unit2/Failure.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace varno {
namespace {

// Turns a negative FFmpeg code into FFmpeg's message, in a zeroed buffer of the largest size
// FFmpeg gives for one.
std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The output file is closed before the context is freed. After finish has closed it, pb is null
// and only the context is freed.
struct FormatContextFree {
    void operator()(AVFormatContext* context) const {
        if (context != nullptr && context->pb != nullptr) {
            avio_closep(&context->pb);
        }
        avformat_free_context(context);
    }
};
// The free functions take the pointer's address so that they can null it. Here that address is
// only the deleter's own copy.
struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

}  // namespace

// The ending is compared exactly as written, so ".MP4", ".Gif" or a name without an ending gives
// nothing.
std::optional<AnimationFormat> AnimationFormatOf(const std::filesystem::path& path) {
    const std::string ending = path.extension().string();
    if (ending == ".mp4") {
        return AnimationFormat::Mp4;
    }
    if (ending == ".webm") {
        return AnimationFormat::WebM;
    }
    if (ending == ".gif") {
        return AnimationFormat::Gif;
    }
    if (ending == ".mkv") {
        return AnimationFormat::Mkv;
    }
    return std::nullopt;
}

// The constructor sets every member up, addFrame sends frames through encode, and finish drains,
// closes and renames. finished tells the destructor whether the temporary file must be removed.
struct AnimationWriter::Encoder {
    std::filesystem::path path;
    std::filesystem::path temporary;
    int width = 0;  // of the frames given
    int height = 0;
    // The count of frames sent also serves as the next frame's timestamp.
    int frames = 0;
    bool finished = false;
    std::unique_ptr<AVFormatContext, FormatContextFree> format;
    std::unique_ptr<AVCodecContext, CodecContextFree> codec;
    AVStream* stream = nullptr;  // owned by the format context
    std::unique_ptr<AVFrame, FrameFree> frame;
    std::unique_ptr<AVPacket, PacketFree> packet;
    std::unique_ptr<SwsContext, ScalerFree> scaler;
    Image padded;  // a frame with its odd side made even
    bool lossless = false;  // FFV1 in Matroska: planes of 16 bits, G, B and R

    // The code 0 means the message carries no FFmpeg text.
    void checkSize(int frameWidth, int frameHeight) const {
        if (frameWidth != width || frameHeight != height) {
            fail("a frame of " + std::to_string(frameWidth) + " x " + std::to_string(frameHeight) +
                     " pixels among frames of " + std::to_string(width) + " x " +
                     std::to_string(height),
                 0);
        }
    }

    // The encoder may still hold the buffer it was given with the previous frame. In that case
    // av_frame_make_writable gives the frame a fresh buffer, so the earlier picture is not
    // overwritten while it is still being encoded.
    void makeWritable() {
        if (const int writable = av_frame_make_writable(frame.get()); writable < 0) {
            fail("no frame buffer", writable);
        }
    }

    // The lossless frame's planes from a picture of either depth.
    template <typename Pixel>
    void fillPlanes(const BasicImage<Pixel>& picture) {
        // Planes 0, 1 and 2 are G, B and R, in the order of AV_PIX_FMT_GBRP16LE. The lossless
        // format never pads, so a row of the picture is a row of the frame.
        makeWritable();
        for (int y = 0; y < picture.height(); ++y) {
            const auto plane = [&](int i) {
                // linesize counts bytes, so the row's offset is added to the byte pointer before
                // that pointer is read as 16-bit values.
                const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(y) * frame->linesize[i];
                return reinterpret_cast<std::uint16_t*>(frame->data[i] + offset);
            };
            std::uint16_t* g = plane(0);
            std::uint16_t* b = plane(1);
            std::uint16_t* r = plane(2);
            const auto row = picture.row(y);
            for (std::size_t x = 0; x < row.size(); ++x) {
                const DeepColour c = [&] {
                    if constexpr (std::is_same_v<Pixel, DeepColour>) {
                        return row[x];
                    } else {
                        return DeepFromPacked(row[x]);
                    }
                }();
                g[x] = static_cast<std::uint16_t>(DeepGreenOf(c));
                b[x] = static_cast<std::uint16_t>(DeepBlueOf(c));
                r[x] = static_cast<std::uint16_t>(DeepRedOf(c));
            }
        }
        send();
    }

    // The timestamp is in the codec's time base of 1 / fps: the frame numbered n shows at n / fps
    // seconds.
    void send() {
        frame->pts = frames;
        encode(frame.get());
        ++frames;
    }

    [[noreturn]] void fail(const std::string& what, int code) const {
        throw Failure("Cannot write the animation " + path.string() + ": " + what +
                      (code < 0 ? " (" + ErrorText(code) + ")" : std::string()));
    }

    // Sends one frame, or the end when frame is null, and writes the packets that come out.
    void encode(const AVFrame* input) {
        // A null input puts the encoder into draining, and the loop then collects every packet
        // still held.
        if (const int sent = avcodec_send_frame(codec.get(), input); sent < 0) {
            fail("the encoder refused a frame", sent);
        }
        for (;;) {
            const int received = avcodec_receive_packet(codec.get(), packet.get());
            // EAGAIN means the encoder wants more input. EOF means a drain is complete. Neither is
            // a failure.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
                return;
            }
            if (received < 0) {
                fail("the encoder failed", received);
            }
            // The muxer may change the stream's time base when the header is written, so each
            // packet is rescaled from the codec's 1 / fps.
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (const int written = av_interleaved_write_frame(format.get(), packet.get());
                written < 0) {
                fail("writing failed", written);
            }
        }
    }
};

// The steps go in this order: check the name and sizes, choose the muxer and codec, allocate, set
// the codec up and open it, copy its parameters to the stream, allocate the frame and scaler, then
// open the temporary file and write the header.
AnimationWriter::AnimationWriter(std::filesystem::path path, int width, int height, int fps)
    : encoder_(std::make_unique<Encoder>()) {
    // The encoders' own chatter stays off the tool's standard error; failures are reported.
    av_log_set_level(AV_LOG_ERROR);
    Encoder& e = *encoder_;
    e.path = std::move(path);
    e.width = width;
    e.height = height;
    const std::optional<AnimationFormat> format = AnimationFormatOf(e.path);
    if (!format) {
        e.fail("the name must end in .mp4, .webm, .gif or .mkv", 0);
    }
    if (width <= 0 || height <= 0 || fps <= 0) {
        e.fail("the frames have no size or rate", 0);
    }
    const bool gif = *format == AnimationFormat::Gif;
    e.lossless = *format == AnimationFormat::Mkv;
    const char* muxer = gif ? "gif" : *format == AnimationFormat::Mp4 ? "mp4" : "webm";
    // libx264 and libvpx-vp9 are looked up by name, and an FFmpeg build may lack either. Matroska
    // overrides the choice just below.
    const AVCodec* codec = gif                               ? avcodec_find_encoder(AV_CODEC_ID_GIF)
                           : *format == AnimationFormat::Mp4 ? avcodec_find_encoder_by_name("libx264")
                                                             : avcodec_find_encoder_by_name("libvpx-vp9");
    if (e.lossless) {
        muxer = "matroska";
        codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    }
    if (codec == nullptr) {
        e.fail(std::string("this FFmpeg has no encoder for ") + muxer, 0);
    }
    // The temporary name keeps the directory, so the last step is a rename.
    e.temporary = e.path;
    // For "out/sun.mp4" the temporary file is "out/.sun.mp4.part".
    std::string hidden(".");
    hidden += e.path.filename().string();
    hidden += ".part";
    e.temporary.replace_filename(hidden);

    AVFormatContext* formatContext = nullptr;
    // The muxer is named outright because the ".part" ending would tell FFmpeg nothing about the
    // format.
    if (const int made = avformat_alloc_output_context2(&formatContext, nullptr, muxer,
                                                        e.temporary.string().c_str());
        made < 0) {
        e.fail("no container", made);
    }
    e.format.reset(formatContext);
    e.codec.reset(avcodec_alloc_context3(codec));
    e.stream = avformat_new_stream(e.format.get(), nullptr);
    e.frame.reset(av_frame_alloc());
    e.packet.reset(av_packet_alloc());
    if (!e.codec || e.stream == nullptr || !e.frame || !e.packet) {
        e.fail("out of memory", 0);
    }
    // Matroska takes 16-bit G, B and R planes. GIF takes a palette of 8 bits. H.264 and VP9 take
    // 4:2:0 YUV.
    const AVPixelFormat pixels = e.lossless ? AV_PIX_FMT_GBRP16LE
                                 : gif      ? AV_PIX_FMT_RGB8
                                            : AV_PIX_FMT_YUV420P;
    // Only the 4:2:0 formats need even sides.
    const bool anySide = gif || e.lossless;
    // Odd sides round up to even: a width of 641 is coded as 642, while 640 stays 640.
    const int codedWidth = anySide ? width : (width + 1) / 2 * 2;
    const int codedHeight = anySide ? height : (height + 1) / 2 * 2;
    AVCodecContext& c = *e.codec;
    c.width = codedWidth;
    c.height = codedHeight;
    c.pix_fmt = pixels;
    c.time_base = AVRational{1, fps};
    c.framerate = AVRational{fps, 1};
    c.thread_count = 1;  // the tool spreads pictures, not rows, over the cores
    if (*format == AnimationFormat::Mp4) {
        av_opt_set(c.priv_data, "preset", "veryfast", 0);
        av_opt_set(c.priv_data, "crf", "20", 0);
    } else if (e.lossless) {
        c.level = 3;  // the version of FFV1 that holds 16-bit colour planes with slices and CRCs
    } else if (*format == AnimationFormat::WebM) {
        // A bit rate of 0 leaves the quality to crf alone.
        c.bit_rate = 0;
        av_opt_set(c.priv_data, "crf", "32", 0);
        av_opt_set(c.priv_data, "deadline", "realtime", 0);
        av_opt_set(c.priv_data, "cpu-used", "8", 0);
    }
    // Containers such as MP4 want the codec's set-up data in their header rather than in the
    // stream.
    if ((e.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (const int opened = avcodec_open2(&c, codec, nullptr); opened < 0) {
        e.fail("the encoder would not start", opened);
    }
    // This runs after avcodec_open2, so that the stream also gets the set-up data the opened
    // encoder made.
    if (const int copied = avcodec_parameters_from_context(e.stream->codecpar, &c); copied < 0) {
        e.fail("the stream took no parameters", copied);
    }
    e.stream->time_base = c.time_base;
    e.stream->avg_frame_rate = c.framerate;

    e.frame->format = pixels;
    e.frame->width = codedWidth;
    e.frame->height = codedHeight;
    // An alignment of 0 lets FFmpeg choose one suited to the processor.
    if (const int got = av_frame_get_buffer(e.frame.get(), 0); got < 0) {
        e.fail("no frame buffer", got);
    }
    // Packed colours 0x00BBGGRR lie in memory as R, G, B, 0.
    if (!e.lossless) {
        // Both sides have the coded size, so the scaler only converts colours and does not resize.
        e.scaler.reset(sws_getContext(codedWidth, codedHeight, AV_PIX_FMT_RGB0, codedWidth,
                                      codedHeight, pixels, SWS_BILINEAR, nullptr, nullptr,
                                      nullptr));
        if (!e.scaler) {
            e.fail("no colour conversion", 0);
        }
    }
    if (codedWidth != width || codedHeight != height) {
        // The extra column or row is black from here on. addFrame copies each frame only over the
        // picture's own area, so the padding stays black in every frame.
        e.padded = Image(codedWidth, codedHeight, kBlack);
    }
    if (const int opened = avio_open(&e.format->pb, e.temporary.string().c_str(), AVIO_FLAG_WRITE);
        opened < 0) {
        e.fail("cannot create " + e.temporary.string(), opened);
    }
    if (const int header = avformat_write_header(e.format.get(), nullptr); header < 0) {
        e.fail("the header was refused", header);
    }
}

// A writer that was never finished frees its encoder and drops the partial file. Any failure to
// remove that file is ignored.
AnimationWriter::~AnimationWriter() {
    if (encoder_ && !encoder_->finished) {
        encoder_->format.reset();  // closes the file before it is removed
        std::error_code ignored;
        std::filesystem::remove(encoder_->temporary, ignored);
    }
}

int AnimationWriter::frames() const noexcept {
    return encoder_->frames;
}

// For the 8-bit formats, a padded frame is first copied into the top-left of the black padded
// image.
void AnimationWriter::addFrame(const Image& picture) {
    Encoder& e = *encoder_;
    e.checkSize(picture.width(), picture.height());
    if (e.lossless) {
        e.fillPlanes(picture);
        return;
    }
    const Image* source = &picture;
    if (!e.padded.empty()) {
        for (int y = 0; y < picture.height(); ++y) {
            std::ranges::copy(picture.row(y), e.padded.mutableRow(y).begin());
        }
        source = &e.padded;
    }
    e.makeWritable();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(source->pixels().data());
    const std::uint8_t* const planes[1] = {bytes};
    // Rows are taken as lying back to back, at 4 bytes per packed pixel.
    const int strides[1] = {source->width() * 4};
    sws_scale(e.scaler.get(), planes, strides, 0, source->height(), e.frame->data,
              e.frame->linesize);
    e.send();
}

void AnimationWriter::addFrame(const DeepImage& picture) {
    Encoder& e = *encoder_;
    e.checkSize(picture.width(), picture.height());
    if (e.lossless) {
        e.fillPlanes(picture);
        return;
    }
    // Here the deep frame is brought to 8 bits. The inner addFrame checks the size once more, with
    // the same result.
    addFrame(ScreenPicture(PicturePixels(picture)));
}

// The order is needed: drain the encoder, write the trailer, close the file, then rename it. If
// any step throws, finished stays false and the destructor removes the temporary file.
void AnimationWriter::finish() {
    Encoder& e = *encoder_;
    e.encode(nullptr);
    if (const int trailer = av_write_trailer(e.format.get()); trailer < 0) {
        e.fail("the end was refused", trailer);
    }
    if (const int closed = avio_closep(&e.format->pb); closed < 0) {
        e.fail("closing failed", closed);
    }
    std::error_code error;
    // The rename replaces a file already under the final name. Because it stays in one directory,
    // no copy is needed.
    std::filesystem::rename(e.temporary, e.path, error);
    if (error) {
        e.fail("cannot rename " + e.temporary.string() + ": " + error.message(), 0);
    }
    e.finished = true;
}

}  // namespace varno
