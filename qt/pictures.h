// The program's own pictures, from the compiled-in resource.
#pragma once

#include <QIcon>

namespace pictures {

// The application icon MAINICON: 256, 128, 64, 48, 32 and 16 pixels.
QIcon MainIcon();
// The close glyph btn_close: 16, 24 and 32 pixels (100, 150 and 200 %).
QIcon CloseGlyph();

}  // namespace pictures
