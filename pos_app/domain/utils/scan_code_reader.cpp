/*
 * Builds a scanned code from single key presses. Each press adds the label of its key to the
 * pending text, and an ending key hands that text out and starts the next code. Keys without a
 * label leave the pending text unchanged. As the text lives on between calls, keys must arrive in
 * the order they were pressed, and two scanners feeding one reader would mix their codes.
 */
#include "domain/utils/scan_code_reader.h"

#include <string_view>

#include "domain/utils/japan_text/code_points.h"

namespace pos {
namespace {

// A code point past the last plane types nothing.
std::string utf8(char32_t c) {
    std::string out;
    // CodePoints::append has no upper limit of its own, so the value is tested here.
    if (c < 0x110000) CodePoints::append(out, c);
    return out;
}

std::string_view namedLabel(ScanKey::Kind kind) {
    using K = ScanKey::Kind;
    switch (kind) {
        case K::enter:
            return "Enter";
        case K::numpadEnter:
            return "Numpad Enter";
        case K::backspace:
            return "Backspace";
        case K::tab:
            return "Tab";
        case K::escape:
            return "Escape";
        case K::deleteKey:
            return "Delete";
        case K::insert:
            return "Insert";
        case K::home:
            return "Home";
        case K::end:
            return "End";
        case K::pageUp:
            return "Page Up";
        case K::pageDown:
            return "Page Down";
        case K::arrowUp:
            return "Arrow Up";
        case K::arrowDown:
            return "Arrow Down";
        case K::arrowLeft:
            return "Arrow Left";
        case K::arrowRight:
            return "Arrow Right";
        case K::numpadDecimal:
            return "Numpad Decimal";
        case K::numpadAdd:
            return "Numpad Add";
        case K::numpadSubtract:
            return "Numpad Subtract";
        case K::numpadMultiply:
            return "Numpad Multiply";
        case K::numpadDivide:
            return "Numpad Divide";
        case K::numpadEqual:
            return "Numpad Equal";
        case K::scrollLock:
            return "Scroll Lock";
        case K::printScreen:
            return "Print Screen";
        case K::pause:
            return "Pause";
        case K::contextMenu:
            return "Context Menu";
        // Reached only by the kinds that scanKeyLabel handles before it asks for a fixed name.
        default:
            return {};
    }
}

std::string numbered(std::string_view name, int number) {
    std::string label(name);
    label += std::to_string(number);
    return label;
}

void removeAll(std::string& text, std::string_view what) {
    // The search goes on at the cut, where the following text has moved, so labels standing side
    // by side are all found. `what` must not be empty: an empty match would repeat at the same
    // place forever.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

std::string scanKeyLabel(const ScanKey& key) {
    using K = ScanKey::Kind;
    switch (key.kind) {
        case K::character: {
            char32_t c = key.character;
            // Only ASCII letters are raised, so "ab1" and "AB1" give the same code with or without
            // Shift.
            if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
            if (c < 0x20 || c == 0x7F) return {};  // control characters type nothing
            return utf8(c);
        }
        // Appended, not `"F" + std::to_string(...)`: GCC 12 at -O3 warns falsely
        // (-Wrestrict) about the string insert that operator+ inlines.
        case K::function:
            return numbered("F", key.number);
        case K::numpadDigit:
            return std::to_string(key.number);
        // Left Alt does not come here through onKey, where it ends the code first.
        case K::altLeft:
        case K::altRight:
        case K::shift:
        case K::control:
        case K::meta:
        case K::capsLock:
        // A scanner that types the keypad's digits presses Num Lock around them.
        case K::numLock:
        case K::unknown:
            return {};
        default:
            return std::string(namedLabel(key.kind));
    }
}

std::optional<std::string> ScanCodeReader::onKey(Phase phase, const ScanKey& key) {
    // Counting the release as well would enter each label twice.
    if (phase != Phase::down) return std::nullopt;
    // Tested before the label is added, because both Enter keys have labels that would otherwise
    // become part of the code.
    if (endsCode(key)) {
        std::string code = std::move(pending_);
        // A moved-from string has no guaranteed content, so it is cleared to let the next code
        // start empty.
        pending_.clear();
        // Only the label goes, not the character before it: A, B, Backspace, C, Enter gives "ABC".
        // Typed letters cannot be mistaken for the label, since they are stored as capitals.
        removeAll(code, "Backspace");
        return code;
    }
    pending_ += scanKeyLabel(key);
    return std::nullopt;
}

}  // namespace pos
