#pragma once

namespace pos {

// A widget that shows a stack of pages and can take the top one away: the
// section navigators implement it. The overlays and the controls' "back" look
// for it, so it sits below both.
class PoppableNavigator {
public:
    virtual ~PoppableNavigator() = default;
    // Takes the top page away; false when there is nothing to take.
    virtual bool maybePop() = 0;
};

}  // namespace pos
