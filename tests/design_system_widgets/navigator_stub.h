#pragma once

#include <QVBoxLayout>
#include <QWidget>

#include "utils/poppable_navigator.h"

namespace pos::test {

// A navigator that counts the pages it was asked to take away.
class NavigatorStub : public QWidget, public PoppableNavigator {
public:
    explicit NavigatorStub(QWidget* page = nullptr, QWidget* parent = nullptr) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (page) layout->addWidget(page);
    }
    bool maybePop() override {
        ++pops;
        return true;
    }
    int pops = 0;
};

}  // namespace pos::test
