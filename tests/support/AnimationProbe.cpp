// Demuxing and decoding every frame, then a grey conversion for its mean level.
#include "AnimationProbe.h"

#include <cstddef>
#include <memory>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace varno::testing {
namespace {

// Every failed step of the probe ends here, so a caller sees one std::runtime_error whose message
// names the step that failed.
void Check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error("ProbeAnimation: " + what);
    }
}

// Converts the decoded frame, whatever its pixel format, to 8-bit grey at the same size with point
// sampling, then averages every pixel to give a level from 0 to 255.
double MeanLevel(const AVFrame& frame) {
    SwsContext* scaler =
        sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                       frame.width, frame.height, AV_PIX_FMT_GRAY8, SWS_POINT, nullptr, nullptr,
                       nullptr);
    Check(scaler != nullptr, "no grey conversion");
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(frame.width) * frame.height);
    std::uint8_t* planes[1] = {grey.data()};
    // The grey buffer is packed tightly at one byte per pixel, so its stride is the width and the
    // mean below covers no row padding.
    const int strides[1] = {frame.width};
    sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
    sws_freeContext(scaler);
    double sum = 0.0;
    for (const std::uint8_t level : grey) {
        sum += level;
    }
    return sum / static_cast<double>(grey.size());
}

// The planes of a GBRP16 frame as R, G, B per pixel.
std::vector<std::uint16_t> Rgb16(const AVFrame& frame) {
    std::vector<std::uint16_t> rgb;
    rgb.reserve(static_cast<std::size_t>(frame.width) * frame.height * 3);
    for (int y = 0; y < frame.height; ++y) {
        // GBRP16 keeps G, B and R in planes 0, 1 and 2. Each row starts linesize bytes after the
        // previous one, so the offset is taken in bytes before the cast to 16-bit samples.
        const auto plane = [&](int i) {
            const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(y) * frame.linesize[i];
            return reinterpret_cast<const std::uint16_t*>(frame.data[i] + offset);
        };
        const std::uint16_t* g = plane(0);
        const std::uint16_t* b = plane(1);
        const std::uint16_t* r = plane(2);
        for (int x = 0; x < frame.width; ++x) {
            rgb.insert(rgb.end(), {r[x], g[x], b[x]});
        }
    }
    return rgb;
}

}  // namespace

// Opens the container, picks the best video stream and its decoder, then sends every packet of
// that stream through the decoder and records each frame it yields. The unique_ptr deleters free
// the contexts even when a Check throws.
AnimationFacts ProbeAnimation(const std::string& path) {
    AVFormatContext* opened = nullptr;
    Check(avformat_open_input(&opened, path.c_str(), nullptr, nullptr) == 0, "cannot open " + path);
    // avformat_close_input takes a pointer to the pointer, hence the lambda deleter.
    const std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> format(
        opened, [](AVFormatContext* f) { avformat_close_input(&f); });
    Check(avformat_find_stream_info(format.get(), nullptr) >= 0, "no stream info");
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    Check(index >= 0 && decoder != nullptr, "no video stream");
    const AVStream* stream = format->streams[index];
    const std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> codec(
        avcodec_alloc_context3(decoder), [](AVCodecContext* c) { avcodec_free_context(&c); });
    Check(avcodec_parameters_to_context(codec.get(), stream->codecpar) >= 0, "no parameters");
    Check(avcodec_open2(codec.get(), decoder, nullptr) == 0, "no decoder");

    AnimationFacts facts;
    facts.codec = avcodec_get_name(stream->codecpar->codec_id);
    facts.width = stream->codecpar->width;
    facts.height = stream->codecpar->height;
    // The container's duration is in AV_TIME_BASE units; an unknown or zero duration gives 0
    // seconds.
    facts.seconds = format->duration > 0 ? double(format->duration) / AV_TIME_BASE : 0.0;

    const std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(
        av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
    const std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(),
                                                             [](AVFrame* f) { av_frame_free(&f); });
    // Takes every frame the decoder has ready. One packet can yield none or several frames, so it
    // loops until receive stops returning success.
    const auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            facts.levels.push_back(MeanLevel(*frame));
            // Only GBRP16LE frames add to rgb16, so its entries line up with levels only when
            // every frame has that format.
            if (frame->format == AV_PIX_FMT_GBRP16LE) {
                facts.rgb16.push_back(Rgb16(*frame));
            }
            ++facts.frames;
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == index) {
            Check(avcodec_send_packet(codec.get(), packet.get()) >= 0, "a packet was refused");
            drain();
        }
        // Every packet is unreferenced, other streams' included, so the next read starts from an
        // empty packet.
        av_packet_unref(packet.get());
    }
    // A null packet puts the decoder into draining mode, so the frames it still holds come out in
    // the last drain.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    return facts;
}

}  // namespace varno::testing
