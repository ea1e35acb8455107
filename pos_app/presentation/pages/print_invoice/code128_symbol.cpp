#include "presentation/pages/print_invoice/code128_symbol.h"

#include <zint.h>

#include <memory>

namespace pos {
namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

Code128Symbol Code128Symbol::encode(const std::string& text) {
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) throw BarcodeError("cannot set up a barcode");
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 0;  // the text under the bars is drawn with the receipt's own font
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    if (text.empty() || ZBarcode_Encode(symbol.get(), data, static_cast<int>(text.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || symbol->vector == nullptr) {
        throw BarcodeError("Code 128 cannot carry the text \"" + text + "\": " + symbol->errtxt);
    }
    double left = 0;
    double right = 0;
    bool first = true;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r != nullptr; r = r->next) {
        if (first || r->x < left) left = r->x;
        if (first || r->x + r->width > right) right = r->x + r->width;
        first = false;
    }
    Code128Symbol result;
    const double span = right - left;
    if (span <= 0) throw BarcodeError("Code 128 gave no bars for \"" + text + "\"");
    for (const zint_vector_rect* r = symbol->vector->rectangles; r != nullptr; r = r->next) {
        result.bars.push_back(Bar{(r->x - left) / span, r->width / span});
    }
    return result;
}

}  // namespace pos
