#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "application/background_calls.h"
#include "application/printing/device_list_cubit.h"
#include "application/printing/peripheral_service.h"
#include "domain/dtos/peripheral_dto.h"
#include "platform/subscription.h"
#include "utils/theme/text_style.h"

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace pos {

// One detected device with its tick box: 56 pixels high, a divider under
// it; a tap toggles the tick.
class DeviceRow : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kTickColor = 0xFFDC333C;

    DeviceRow(PeripheralDto device, int index, const TextStyle& titleStyle, std::function<void(bool)> toggled,
              QWidget* parent = nullptr);

    const PeripheralDto& device() const { return device_; }
    bool ticked() const { return ticked_; }
    QString title() const;
    // As a tap does.
    void toggle();

    // The device's name when it has one, else its maker, else nothing.
    static QString titleOf(const PeripheralDto& device);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PeripheralDto device_;
    int index_;
    bool ticked_ = false;
    QLabel* title_;
    std::function<void(bool)> toggled_;
};

// The devices attached to the register, each with a tick box; every tick is
// reported to the page. The list's holder detects them (on the device
// worker, with a time limit); a new detection drops the list and its ticks,
// and a failed one shows its message until the next.
class ListDevices : public QWidget {
    Q_OBJECT
public:
    enum class Display { detecting, failed, list };
    struct Reports {
        std::function<void(const PeripheralDto&)> selectDevice;
        std::function<void(const PeripheralDto&)> unSelectDevice;
    };
    Display display() const { return display_; }
    // The message shown in place of the list after a failed detection.
    QString failureText() const;
    QList<DeviceRow*> rows() const;
    DeviceListCubit& cubit() const { return *cubit_; }
    // Lists the attached devices again, all unticked.
    void rescan();

protected:
    ListDevices(std::shared_ptr<PeripheralService> peripherals, BackgroundCalls deviceCalls, Reports reports,
                QWidget* parent);
    ~ListDevices() override;

    // The form's look of a row's title.
    virtual TextStyle titleStyle() const;
    // Builds the section; a form calls it from its own constructor.
    void bodyWidget();

private:
    void render(const DeviceListState& state);
    void showRows(const std::vector<PeripheralDto>& devices);
    void showFailure(const std::string& message);
    void showDisplay(Display display);

    std::unique_ptr<DeviceListCubit> cubit_;
    Subscription listening_;
    Reports reports_;
    QStackedWidget* area_ = nullptr;
    QWidget* rowsHost_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QString failure_;
    Display display_ = Display::detecting;
    // The detection whose rows are shown.
    int shownDetection_ = 0;
};

// The setup form: titles at font size 22, one line.
class SetupListDevices : public ListDevices {
    Q_OBJECT
public:
    SetupListDevices(std::shared_ptr<PeripheralService> peripherals, BackgroundCalls deviceCalls, Reports reports,
                     QWidget* parent = nullptr);

protected:
    TextStyle titleStyle() const override;
};

}  // namespace pos
