#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

namespace pos {

class OverlaySupportWrapper;

// The handle of one overlay laid over the current section of the application:
// above every page of the section's navigator, under the dialogs.
class OverlaySupport {
public:
    // The most recently shown overlay still registered under the wrapper above
    // `context`; none when there is none (or no wrapper).
    static std::optional<OverlaySupport> of(QWidget* context);

    // Unregisters the overlay and takes it off the screen. A second dismiss does nothing.
    void dismiss() const;

    uint64_t key() const { return state_->key; }
    // The control on the screen; null when it was never shown or is gone.
    QWidget* entry() const;
    bool isShown() const;

    bool operator==(const OverlaySupport& other) const { return state_ == other.state_; }

private:
    friend class OverlaySupportWrapper;
    friend OverlaySupport showOverlay(const std::function<QWidget*()>& builder, QWidget* context);

    struct State {
        uint64_t key = 0;
        QPointer<QWidget> entry;
        QPointer<OverlaySupportWrapper> wrapper;
        QPointer<QWidget> host;  // the navigator it stands over; null when none
        bool inserted = false;
    };
    explicit OverlaySupport(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

// Lays the control that `builder` makes over the section navigator below the
// wrapper above `context`. While no navigator is shown (the splash page) the
// overlay is registered but not shown; without a wrapper nothing is shown.
OverlaySupport showOverlay(const std::function<QWidget*()>& builder, QWidget* context);

// Placed once around the application's content; keeps the registry of shown
// overlays. Overlays of a navigator that is discarded go with it.
class OverlaySupportWrapper : public QWidget {
    Q_OBJECT
public:
    explicit OverlaySupportWrapper(QWidget* child, QWidget* parent = nullptr);

    // The nearest wrapper above `context` (or `context` itself); null when none.
    static OverlaySupportWrapper* of(QWidget* context);

    void addEntry(const OverlaySupport& handle, uint64_t key);
    void removeEntry(uint64_t key);
    std::optional<OverlaySupport> getEntry(uint64_t key) const;
    // The most recently registered handle; none when the registry is empty.
    std::optional<OverlaySupport> last() const;
    int entryCount() const { return static_cast<int>(entries_.size()); }

    // The first navigator below the wrapper, depth-first: the section being shown.
    QWidget* overlayHost() const;

    QWidget* child() const { return child_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend OverlaySupport showOverlay(const std::function<QWidget*()>& builder, QWidget* context);
    void insert(const std::shared_ptr<OverlaySupport::State>& state, QWidget* host);

    QWidget* child_;
    std::vector<std::pair<uint64_t, OverlaySupport>> entries_;  // in the order shown
};

}  // namespace pos
