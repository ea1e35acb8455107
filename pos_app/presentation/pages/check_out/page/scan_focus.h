#pragma once

class QWidget;

namespace pos {

// Gives the keyboard focus back to the scan area that holds `inside`, so the
// next scan lands there; nothing when `inside` is gone or in no scan area.
void focusScanAreaAround(QWidget* inside);

}  // namespace pos
