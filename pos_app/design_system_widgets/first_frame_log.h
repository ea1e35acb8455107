#pragma once

#include <string>

class QWidget;

namespace pos {

// Logs `line` when `widget` is next painted, once: the end-to-end scripts
// wait for it before they tap what the widget shows.
void logFirstFrame(QWidget* widget, std::string line);

// The class name of `widget` without its namespaces: a screen's name in the log.
std::string screenName(const QWidget* widget);

}  // namespace pos
