/*
 * Answers questions about a loaded flyer state and writes any state as text. Output goes through
 * one visitor with an overload for each alternative, and flyers appear by their code.
 */
#include "application/catalog/flyer_state.h"

#include <algorithm>

namespace pos {
namespace flyer_state {

Flyer Loaded::flyerOf(FlyerTemplate which) const {
    const auto found = flyers.find(which);
    // A template without an entry and one whose entry is null both give null.
    return found == flyers.end() ? nullptr : found->second;
}

bool Loaded::isChosen(const Flyer& flyer) const {
    // Compares pointers, so a flyer with the same code from another read is not chosen. Null is
    // never chosen, even if the list holds one.
    return flyer && std::find(chosenFlyers.begin(), chosenFlyers.end(), flyer) != chosenFlyers.end();
}

}  // namespace flyer_state

namespace {

std::string codeOf(const Flyer& flyer) { return flyer ? flyer->codeRM : std::string("null"); }

void writeList(std::ostream& out, const std::vector<Flyer>& flyers) {
    out << '[';
    // The separator goes before every element but the first: two flyers give [A, B], none gives
    // [].
    for (std::size_t i = 0; i < flyers.size(); ++i) out << (i ? ", " : "") << codeOf(flyers[i]);
    out << ']';
}

struct Writer {
    std::ostream& out;
    void operator()(const flyer_state::Initial&) const { out << "FlyerState.initial()"; }
    void operator()(const flyer_state::Loading&) const { out << "FlyerState.loading()"; }
    void operator()(const flyer_state::Failure& failure) const {
        out << "FlyerState.failure(outcome: " << failure.outcome.serial << " " << failure.outcome.failure << ")";
    }
    void operator()(const flyer_state::Loaded& loaded) const {
        out << "FlyerState.loaded(flyers: {";
        bool first = true;
        // The map iterates in key order, so the text does not depend on the order of insertion.
        for (const auto& [which, flyer] : loaded.flyers) {
            out << (first ? "" : ", ") << enumText(which) << ": " << codeOf(flyer);
            first = false;
        }
        out << "}, chosenFlyers: ";
        writeList(out, loaded.chosenFlyers);
        out << ')';
    }
    void operator()(const flyer_state::Finished& finished) const {
        out << "FlyerState.finished(chosenFlyers: ";
        writeList(out, finished.chosenFlyers);
        out << ')';
    }
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const FlyerState& state) {
    std::visit(Writer{out}, state);
    return out;
}

}  // namespace pos
