#pragma once

#include <functional>
#include <stdexcept>
#include <vector>

class QPainter;

namespace pos {

class ReceiptLayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The receipt as a list of elements laid out top to bottom in one long strip,
// then cut into pages. A element is never cut: a page ends before a element that
// would cross its end. Coordinates are device pixels, y from the strip's top.
class ReceiptLayout {
public:
    using Draw = std::function<void(QPainter&)>;

    struct Element {
        double top = 0;
        double bottom = 0;
        int block = 0;
        Draw draw;
    };

    struct Page {
        double top = 0;     // where the page starts in the strip
        double height = 0;  // as tall as the elements on it
        std::vector<const Element*> elements;
    };

    // The elements added from now on belong to a new block.
    void beginBlock() { ++block_; }
    void add(double top, double bottom, Draw draw);
    // Space down to `y` belongs to the receipt though nothing is drawn there.
    void reach(double y) { bottom_ = y > bottom_ ? y : bottom_; }

    // Pages of at most `maxPageHeight`; throws ReceiptLayoutError when one
    // element is taller than a page or a block would run over more than
    // `maxPagesPerBlock` pages.
    std::vector<Page> paginate(double maxPageHeight, int maxPagesPerBlock) const;

    double bottom() const { return bottom_; }

private:
    std::vector<Element> elements_;
    int block_ = 0;
    double bottom_ = 0;
};

}  // namespace pos
