#pragma once

#include <QString>
#include <string>

namespace pos {

// Our texts are UTF-8 in std::string; Qt's widgets take QString.
inline QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace pos
