#include "utils/theme/font_warm_up.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

namespace pos {

FontWarmUp::FontWarmUp(const QFont& font)
    : thread_([font] {
          // Every family, then the face and fallbacks that this font resolves to.
          QFontDatabase::families();
          QFontInfo(font).family();
          // The fallbacks for each of the Japanese scripts, which the whole
          // program shares: hiragana, katakana and kanji.
          QFontMetrics(font).horizontalAdvance(QStringLiteral("あア漢"));
      }) {}

FontWarmUp::~FontWarmUp() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace pos
