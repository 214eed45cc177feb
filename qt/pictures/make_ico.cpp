// Packs square PNG pictures into one Windows .ico file (the Windows
// program's icons, kept in packaging/pictures by scripts/draw-pictures.sh):
//
//   make_ico OUTPUT.ico INPUT.png...
//
// A picture of 256 pixels or more goes in as the PNG file itself (Vista's
// compressed entry); the others as 32-bit BGRA device-independent bitmaps
// with their AND mask, which every Windows version reads.
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void Put16(QByteArray& out, std::uint16_t v) {
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}
void Put32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

QByteArray Bitmap(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);  // B, G, R, A in memory on little-endian
    const int w = image.width(), h = image.height();
    QByteArray out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(2 * h));  // colour and mask together
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);  // BI_RGB
    const int maskStride = ((w + 31) / 32) * 4;
    Put32(out, static_cast<std::uint32_t>(w * h * 4 + maskStride * h));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = h - 1; y >= 0; --y)  // bottom-up
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), w * 4);
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if ((pixels[x] >> 24) == 0) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_ico OUTPUT.ico INPUT.png...\n");
        return 2;
    }
    std::vector<QByteArray> entries;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "make_ico: cannot read %s\n", argv[i]);
            return 1;
        }
        const QByteArray png = file.readAll();
        QImage image;
        if (!image.loadFromData(png, "PNG") || image.width() != image.height()) {
            std::fprintf(stderr, "make_ico: %s is no square PNG picture\n", argv[i]);
            return 1;
        }
        sizes.push_back(image.width());
        entries.push_back(image.width() >= 256 ? png : Bitmap(image));
    }
    QByteArray out;
    Put16(out, 0);
    Put16(out, 1);  // icon
    Put16(out, static_cast<std::uint16_t>(entries.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int s = sizes[i] >= 256 ? 0 : sizes[i];  // 0 stands for 256
        out.append(static_cast<char>(s));
        out.append(static_cast<char>(s));
        out.append('\0');  // no palette
        out.append('\0');
        Put16(out, 1);   // planes
        Put16(out, 32);  // bits per pixel
        Put32(out, static_cast<std::uint32_t>(entries[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const QByteArray& e : entries) out.append(e);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "make_ico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
