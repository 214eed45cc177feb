#include "qt/pictures.h"

#include <QString>

// At global scope: the registration function is declared where this runs.
static void LoadPictureResource() {
    // The resource lives in a static library: register it before first use.
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    Q_INIT_RESOURCE(pictures);
}

namespace {

QIcon FromSizes(const char* stem, std::initializer_list<int> sizes) {
    LoadPictureResource();
    QIcon icon;
    for (int size : sizes) icon.addFile(QStringLiteral(":/pictures/%1_%2.png").arg(QLatin1String(stem)).arg(size), QSize(size, size));
    return icon;
}

}  // namespace

namespace pictures {

QIcon MainIcon() { return FromSizes("mainicon", {256, 128, 64, 48, 32, 16}); }

QIcon CloseGlyph() { return FromSizes("btn_close", {16, 24, 32}); }

}  // namespace pictures
