/*
 * Climbs from the given widget, itself included, to the nearest scan area and focuses it; null or
 * no match changes nothing.
 */
#include "presentation/pages/check_out/page/scan_focus.h"

#include "design_system_widgets/scan_area/scan_area_widget.h"

namespace pos {

void focusScanAreaAround(QWidget* inside) {
    for (QWidget* widget = inside; widget; widget = widget->parentWidget()) {
        if (auto* area = qobject_cast<ScanAreaWidget*>(widget)) {
            area->requestFocus();
            return;
        }
    }
}

}  // namespace pos
