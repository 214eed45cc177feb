// Draws the program's pictures into PNG files; run once per build.
//
//   draw_pictures OUTPUT_DIR
//
// writes mainicon_{512,256,128,64,48,32,16}.png (a parabola with one of its
// tangents), the same on a full square for launchers that cut their own
// shape (mainicon_maskable_512.png) and for touch screens' home screens
// (mainicon_touch_180.png), and btn_close_{16,24,32}.png (an open door with a
// red arrow pointing into it).
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>

namespace {

// Both pictures are drawn on a 0..1 square and scaled to the image.
QImage Blank(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Begin(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size, size);
}

// Pen width in pixels, never thinner than minimum.
QPen Pen(const QColor& colour, int size, double share, double minimumPixels) {
    QPen pen(colour, std::max(share * size, minimumPixels) / size);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The quadratic drawn in the icon, in picture coordinates (y grows downwards).
constexpr double kVertexX = 0.45, kVertexY = 0.80, kBend = 5.0;
double ParabolaY(double x) { return kVertexY - kBend * (x - kVertexX) * (x - kVertexX); }
double ParabolaSlope(double x) { return -2.0 * kBend * (x - kVertexX); }

QImage MainIcon(int size) {
    QImage image = Blank(size);
    QPainter p(&image);
    Begin(p, size);

    const QRectF plate(0.03, 0.03, 0.94, 0.94);
    QLinearGradient paper(0, 0, 0, 1);
    paper.setColorAt(0, QColor(0xfd, 0xfe, 0xff));
    paper.setColorAt(1, QColor(0xd8, 0xe6, 0xf5));
    p.setPen(Pen(QColor(0x3a, 0x4f, 0x6b), size, 0.025, 1.0));
    p.setBrush(paper);
    p.drawRoundedRect(plate, 0.16, 0.16);

    QPainterPath clip;
    clip.addRoundedRect(plate.adjusted(0.02, 0.02, -0.02, -0.02), 0.14, 0.14);
    p.setClipPath(clip);

    if (size >= 32) {
        p.setPen(Pen(QColor(0x8a, 0x96, 0xa6), size, 0.012, 1.0));
        p.drawLine(QPointF(0.08, 0.86), QPointF(0.92, 0.86));
        p.drawLine(QPointF(0.16, 0.92), QPointF(0.16, 0.10));
    }

    QPainterPath curve;
    curve.moveTo(0.08, ParabolaY(0.08));
    for (int i = 1; i <= 64; ++i) {
        const double x = 0.08 + 0.76 * i / 64.0;
        curve.lineTo(x, ParabolaY(x));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(QColor(0x1f, 0x5f, 0xbf), size, 0.06, 1.6));
    p.drawPath(curve);

    const double touchX = 0.62, touchY = ParabolaY(touchX), slope = ParabolaSlope(touchX);
    const double fromX = 0.42, toX = 0.90;
    p.setPen(Pen(QColor(0xe0, 0x3a, 0x1e), size, 0.045, 1.3));
    p.drawLine(QPointF(fromX, touchY + slope * (fromX - touchX)), QPointF(toX, touchY + slope * (toX - touchX)));

    const double dot = std::max(0.055, 2.2 / size);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9c, 0x1c, 0x0c));
    p.drawEllipse(QPointF(touchX, touchY), dot, dot);
    return image;
}

// The icon on a full, opaque square of its paper: a launcher may cut any
// shape from it, down to the circle of 80 % of its width, which holds the
// whole icon.
QImage FullSquareIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient paper(0, 0, 0, size);
    paper.setColorAt(0, QColor(0xfd, 0xfe, 0xff));
    paper.setColorAt(1, QColor(0xd8, 0xe6, 0xf5));
    p.fillRect(image.rect(), paper);
    const int inner = size * 6 / 10, offset = (size - inner) / 2;
    p.drawImage(QPoint(offset, offset), MainIcon(inner));
    return image;
}

QImage CloseGlyph(int size) {
    QImage image = Blank(size);
    QPainter p(&image);
    Begin(p, size);

    const QColor frame(0x5a, 0x3a, 0x1c), dark(0x2b, 0x22, 0x1c), wood(0xc0, 0x7a, 0x3a), red(0xd8, 0x1e, 0x1e);

    // The doorway, dark inside its frame.
    p.setPen(Pen(frame, size, 0.07, 1.0));
    p.setBrush(dark);
    p.drawRect(QRectF(0.10, 0.06, 0.46, 0.88));

    // The open leaf, swung out on its left hinge.
    QPolygonF leaf;
    leaf << QPointF(0.10, 0.06) << QPointF(0.34, 0.16) << QPointF(0.34, 1.00) << QPointF(0.10, 0.94);
    p.setPen(Pen(frame, size, 0.05, 0.8));
    p.setBrush(wood);
    p.drawPolygon(leaf);
    p.setPen(Qt::NoPen);
    p.setBrush(frame);
    const double knob = std::max(0.04, 0.8 / size);
    p.drawEllipse(QPointF(0.29, 0.56), knob, knob);

    // The red arrow pointing into the doorway from the right.
    QPolygonF arrow;
    arrow << QPointF(0.40, 0.52) << QPointF(0.64, 0.30) << QPointF(0.64, 0.43) << QPointF(0.96, 0.43)
          << QPointF(0.96, 0.61) << QPointF(0.64, 0.61) << QPointF(0.64, 0.74);
    p.setPen(Pen(QColor(0x7a, 0x08, 0x08), size, 0.03, 0.6));
    p.setBrush(red);
    p.drawPolygon(arrow);
    return image;
}

bool Save(const QImage& image, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_pictures OUTPUT_DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "draw_pictures: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (int size : {512, 256, 128, 64, 48, 32, 16}) ok = Save(MainIcon(size), dir, QStringLiteral("mainicon_%1.png").arg(size)) && ok;
    ok = Save(FullSquareIcon(512), dir, QStringLiteral("mainicon_maskable_512.png")) && ok;
    ok = Save(FullSquareIcon(180), dir, QStringLiteral("mainicon_touch_180.png")) && ok;
    for (int size : {16, 24, 32}) ok = Save(CloseGlyph(size), dir, QStringLiteral("btn_close_%1.png").arg(size)) && ok;
    return ok ? 0 : 1;
}
