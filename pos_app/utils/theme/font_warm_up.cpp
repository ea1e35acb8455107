#include "utils/theme/font_warm_up.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace pos {

FontWarmUp::FontWarmUp(const QFont& font)
    : thread_([font] {
          // Every family, then the face and fallbacks that this font resolves to.
          QFontDatabase::families();
          QFontInfo(font).family();
      }) {}

FontWarmUp::~FontWarmUp() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace pos
