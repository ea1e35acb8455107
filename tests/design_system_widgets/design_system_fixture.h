#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "generated/locale.h"
#include "generated/s.h"
#include "ime_mode_switch/ime_mode_switch_platform.h"
#include "utils/theme/app_theme.h"

namespace pos::test {

// Records the input modes asked for; answers each later, on the loop, with
// success or (when told) with the plug-in's failure, and counts the answers
// given and those still on their way.
class RecordingImeSwitch final : public ImeModeSwitchPlatform {
public:
    std::vector<LanguageIme> modes;
    bool fail = false;

    std::size_t answered() const { return *answered_; }
    std::size_t pending() const { return asked_ - *answered_; }

    void setLanguageIme(LanguageIme mode, ImeSwitchCallback done) override {
        modes.push_back(mode);
        ++asked_;
        ImeSwitchResult result;
        if (fail) {
            result.failure = ImeSwitchFailure{ImeSwitchFailure::Kind::pluginError, "IME Setup Failure",
                                              "Failed to setup language IME"};
        }
        QMetaObject::invokeMethod(
            qApp,
            [answered = answered_, done = std::move(done), result] {
                ++*answered;
                if (done) done(result);
            },
            Qt::QueuedConnection);
    }

private:
    std::size_t asked_ = 0;
    // Shared with the answers on their way, which may outlive this switch.
    std::shared_ptr<std::size_t> answered_ = std::make_shared<std::size_t>(0);
};

// The register's theme and Japanese texts, and a recorded input-method channel.
class DesignSystemTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingImeSwitch> ime = std::make_shared<RecordingImeSwitch>();

    void SetUp() override {
        AppTheme::apply(*qApp);
        S::load(Locale{"ja", std::nullopt, std::nullopt});
        ImeModeSwitchPlatform::setInstance(ime);
    }
    void TearDown() override {
        ImeModeSwitchPlatform::setInstance(nullptr);
        QCoreApplication::processEvents();
    }
};

// A parameter record with some members set: make<Params>([](Params& p) { p.maxLines = 1; }).
template <typename Params, typename Fill>
Params make(Fill fill) {
    Params params;
    fill(params);
    return params;
}

// Where the rendered controls go for a reviewer to look at: build/tests/png/.
inline QString pngFolder() {
    QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/png");
    QDir().mkpath(folder);
    return folder;
}

// Where the pictures of whole screens go for a reviewer to look at: build/rendered/TOPIC/.
inline QString renderedFolder(const QString& topic) {
    QString folder = QStringLiteral(POS_BINARY_DIR "/rendered/") + topic;
    QDir().mkpath(folder);
    return folder;
}

// Renders `widget` (laid out at its current size) to png/NAME.png; returns the picture.
inline QPixmap savePng(QWidget* widget, const QString& name) {
    QCoreApplication::processEvents();
    QPixmap picture = widget->grab();
    EXPECT_TRUE(picture.save(pngFolder() + QStringLiteral("/") + name + QStringLiteral(".png"))) << name.toStdString();
    return picture;
}

// Renders a dialog as the cashier sees it: the window below, the barrier, the panel.
inline QPixmap saveOverPng(QWidget* window, QWidget* dialog, const QString& name) {
    QCoreApplication::processEvents();
    QPixmap picture = window->grab();
    if (dialog->isWindow()) {
        // A dialog of its own window is not in the picture of the window below.
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, dialog->grab());
    }
    EXPECT_TRUE(picture.save(pngFolder() + QStringLiteral("/") + name + QStringLiteral(".png"))) << name.toStdString();
    return picture;
}

// A widget on a plain background of `size`, shown (offscreen), for rendering and typing.
class Stage {
public:
    explicit Stage(QSize size = QSize(800, 600)) : window_(std::make_unique<QWidget>()) {
        window_->resize(size);
        window_->setAutoFillBackground(true);
    }
    QWidget* window() const { return window_.get(); }
    void show() {
        window_->show();
        window_->activateWindow();
        QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<QWidget> window_;
};

}  // namespace pos::test
