// Watches an X display the way a store's screen sees the register: every key
// the server takes (from any client, xdotool's too) and every area drawn on
// the screen, each with the moment this watcher heard of it. The scan-to-paint
// benchmark pairs a scan's last key with the first drawing of the cart's rows
// after it.
//
//   paint_watch X Y WIDTH HEIGHT     (DISPLAY names the display)
//
// Prints, one line each, flushed at once:
//   ready
//   key CODE MICROSECONDS LOAD       a key pressed (XInput 2 raw event), with
//                                    the machine's one-minute load then
//   paint MICROSECONDS X Y W H       drawing that touches the given area and
//                                    changes its pixels
// The microseconds are of CLOCK_MONOTONIC. A drawing that leaves the area's
// pixels as they were (a repaint of the same row) is no paint: the area is
// read back after each drawing that touches it and compared with what it
// held. It runs until it is stopped or the display goes away.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

long long nowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

bool overlaps(const xcb_rectangle_t& a, int x, int y, int width, int height) {
    return a.x < x + width && x < a.x + a.width && a.y < y + height && y < a.y + a.height;
}

double loadAverage() {
    double load = -1;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1) load = -1;
        std::fclose(file);
    }
    return load;
}

// The area's pixels as the screen holds them now; empty when they cannot be read.
std::vector<uint8_t> pixels(xcb_connection_t* connection, xcb_window_t root, int x, int y, int width, int height) {
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
            nullptr),
        &std::free);
    if (!image) return {};
    const uint8_t* data = xcb_get_image_data(image.get());
    return std::vector<uint8_t>(data, data + xcb_get_image_data_length(image.get()));
}

int fail(const char* what) {
    std::fprintf(stderr, "paint_watch: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return fail("usage: paint_watch X Y WIDTH HEIGHT");
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) return fail("no display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) return fail("the display has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection, &xcb_input_id);
    if (!input || !input->present) return fail("the display has no XInputExtension");
    std::free(xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));

    // Raw rectangles: one event per drawing, nothing to acknowledge. The
    // root's damage covers what is drawn in every window on it.
    const xcb_damage_damage_t watch = xcb_generate_id(connection);
    xcb_damage_create(connection, watch, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);

    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } keys{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
    xcb_input_xi_select_events(connection, root, 1, &keys.head);
    xcb_flush(connection);
    std::vector<uint8_t> shown = pixels(connection, root, x, y, width, height);
    if (shown.empty()) return fail("the area's pixels cannot be read");
    std::printf("ready\n");
    std::fflush(stdout);

    const uint8_t damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
    while (xcb_generic_event_t* raw = xcb_wait_for_event(connection)) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
        const long long at = nowMicroseconds();
        const uint8_t type = event->response_type & 0x7f;
        if (type == damageNotify) {
            const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
            if (!overlaps(notify->area, x, y, width, height)) continue;
            // Read after the drawing: the server answers requests in order.
            auto now = pixels(connection, root, x, y, width, height);
            if (now.empty() || now == shown) continue;
            shown = std::move(now);
            std::printf("paint %lld %d %d %d %d\n", at, notify->area.x, notify->area.y, notify->area.width,
                        notify->area.height);
        } else if (type == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
            if (generic->extension != input->major_opcode || generic->event_type != XCB_INPUT_RAW_KEY_PRESS) continue;
            const auto* key = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event.get());
            std::printf("key %u %lld %.2f\n", key->detail, at, loadAverage());
        } else {
            continue;
        }
        std::fflush(stdout);
    }
    return 0;
}
