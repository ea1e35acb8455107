#pragma once

#include <string>

class QWidget;

namespace pos {

// The grey box that names a value in front of it: a bold label of
// `textSize`, centred and wrapped, in a box `width` wide.
QWidget* labelBox(const std::string& label, int width, int textSize);

}  // namespace pos
