/*
 * Turns a text into Code 128 bars with the zint library, which is bound at run time. encode has
 * zint lay out the symbol as rectangles, finds their outer edges and scales them to a width of 1.
 * Trouble with the library or the text is reported as BarcodeError.
 */
#include "presentation/pages/print_invoice/code128_symbol.h"

#include <zint.h>

#include <memory>

#include "platform/shared_library.h"

namespace pos {
namespace {

// The barcode library is opened with the first receipt, not at start
// (platform/shared_library.h).
struct ZintFunctions {
    // decltype takes the signatures from zint.h, so each pointer matches its function's
    // declaration.
    decltype(&::ZBarcode_Create) create = nullptr;
    decltype(&::ZBarcode_Encode) encode = nullptr;
    decltype(&::ZBarcode_Buffer_Vector) bufferVector = nullptr;
    decltype(&::ZBarcode_Delete) destroy = nullptr;
};

const ZintFunctions& zint() {
    return boundOnce<ZintFunctions>(
        POS_ZINT_SONAME,
        [](const SharedLibrary& library, ZintFunctions& bound) {
            library.bind(bound.create, "ZBarcode_Create");
            library.bind(bound.encode, "ZBarcode_Encode");
            library.bind(bound.bufferVector, "ZBarcode_Buffer_Vector");
            library.bind(bound.destroy, "ZBarcode_Delete");
        },
        [](const SharedLibraryError& e) { return BarcodeError(e.what()); });
}

struct SymbolDeleter {
    // The symbol has to go back to the library that made it; as a deleter this also happens when
    // encode throws.
    void operator()(zint_symbol* symbol) const { zint().destroy(symbol); }
};

}  // namespace

Code128Symbol Code128Symbol::encode(const std::string& text) {
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(zint().create());
    if (!symbol) throw BarcodeError("cannot set up a barcode");
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 0;  // the text under the bars is drawn with the receipt's own font
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    // The order matters: the vector can be built only after a successful encoding. Results below
    // ZINT_ERROR are warnings and pass.
    if (text.empty() || zint().encode(symbol.get(), data, static_cast<int>(text.size())) >= ZINT_ERROR ||
        zint().bufferVector(symbol.get(), 0) >= ZINT_ERROR || symbol->vector == nullptr) {
        throw BarcodeError("Code 128 cannot carry the text \"" + text + "\": " + symbol->errtxt);
    }
    double left = 0;
    double right = 0;
    bool first = true;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r != nullptr; r = r->next) {
        // The first rectangle sets both edges, so the starting zeros never count as an edge.
        if (first || r->x < left) left = r->x;
        if (first || r->x + r->width > right) right = r->x + r->width;
        first = false;
    }
    Code128Symbol result;
    const double span = right - left;
    // Also catches an empty list, where both edges are still 0, before the division below.
    if (span <= 0) throw BarcodeError("Code 128 gave no bars for \"" + text + "\"");
    for (const zint_vector_rect* r = symbol->vector->rectangles; r != nullptr; r = r->next) {
        // With edges at 10 and 110, a bar at 35 that is 5 wide becomes x 0.25 and width 0.05.
        result.bars.push_back(Bar{(r->x - left) / span, r->width / span});
    }
    return result;
}

}  // namespace pos
