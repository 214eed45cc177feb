/*
 * Packs the pixels into 24-bit rows, runs them through the imaging component into a memory stream
 * and copies the result into a string. The calls depend on their order: encoder on stream, frame
 * from encoder, size and format before pixels, then the commits. A failing step throws, so a
 * string is returned only for a finished picture.
 */
#include "win32/png_encoder.h"

#include <wincodec.h>

#include <stdexcept>
#include <vector>

#include "win32/com.h"

namespace win32 {

namespace {

// Success codes other than S_OK pass too; what ends up in the message to tell which step failed.
void Check(HRESULT result, const char* what) {
    if (FAILED(result)) throw std::runtime_error(std::string("Cannot make the PNG picture (") + what + ")");
}

}  // namespace

std::string EncodePng(int width, int height, std::span<const std::uint32_t> pixels) {
    // The signs are tested before the casts, since a negative int would become a huge size_t.
    // Multiplying as size_t keeps the product from overflowing int.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::runtime_error("Cannot make the PNG picture (no pixels)");
    const Ole32* ole = ComReady();
    if (ole == nullptr) throw std::runtime_error("Cannot make the PNG picture (no COM)");

    // The rows as blue, green, red bytes, the encoder's 24-bit format.
    const UINT stride = static_cast<UINT>(width) * 3;
    std::vector<BYTE> rows(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    BYTE* out = rows.data();
    // Lowest byte first: 0x00112233 becomes 33 22 11. Rows follow each other without padding, so a
    // width of 5 gives a stride of 15.
    for (const std::uint32_t p : pixels) {
        *out++ = static_cast<BYTE>(p);
        *out++ = static_cast<BYTE>(p >> 8);
        *out++ = static_cast<BYTE>(p >> 16);
    }

    Com<IWICImagingFactory> factory;
    Check(ole->coCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.Out()),
          "the imaging component");
    Com<IStream> stream;  // in memory, freed with the stream
    Check(ole->createStreamOnHGlobal(nullptr, TRUE, &stream.p), "memory");
    Com<IWICBitmapEncoder> encoder;
    Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder.p), "the PNG encoder");
    Check(encoder->Initialize(stream.p, WICBitmapEncoderNoCache), "the PNG encoder");
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    Check(encoder->CreateNewFrame(&frame.p, &options.p), "the picture's frame");
    Check(frame->Initialize(options.p), "the picture's frame");
    Check(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), "the picture's size");
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    Check(frame->SetPixelFormat(&format), "the pixel format");
    // The encoder answers with the format it writes, which must be the one given.
    if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) throw std::runtime_error("Cannot make the PNG picture (the pixel format)");
    Check(frame->WritePixels(static_cast<UINT>(height), stride, static_cast<UINT>(rows.size()), rows.data()), "the pixels");
    // The frame is committed before the encoder, whose own commit completes the file in the
    // stream.
    Check(frame->Commit(), "the picture's frame");
    Check(encoder->Commit(), "the PNG encoder");

    // The stream's bytes: its memory may be larger than what was written.
    STATSTG stat{};
    Check(stream->Stat(&stat, STATFLAG_NONAME), "the encoded size");
    // The handle still belongs to the stream, so it is not freed here, and the stream must live
    // until the bytes are copied.
    HGLOBAL memory = nullptr;
    Check(ole->getHGlobalFromStream(stream.p, &memory), "the encoded bytes");
    const auto size = static_cast<std::size_t>(stat.cbSize.QuadPart);
    if (size == 0 || size > GlobalSize(memory)) throw std::runtime_error("Cannot make the PNG picture (the encoded bytes)");
    const auto* bytes = static_cast<const char*>(GlobalLock(memory));
    if (bytes == nullptr) throw std::runtime_error("Cannot make the PNG picture (the encoded bytes)");
    std::string png(bytes, size);
    GlobalUnlock(memory);
    return png;
}

}  // namespace win32
