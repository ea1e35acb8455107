/*
 * Lays widgets over the navigator being shown and keeps a registry of them in the wrapper around
 * the application's content. showOverlay finds the wrapper above the context, registers a handle,
 * and inserts the widget if a navigator exists. Copies of a handle share one state, whose guarded
 * pointers turn null when a widget is destroyed.
 */
#include "utils/notification/overlay_support.h"

#include <QEvent>
#include <QVBoxLayout>

#include "utils/poppable_navigator.h"

namespace pos {
namespace {

// Keys start at 1 and are not reused. The counter has no lock, so it belongs to the UI thread,
// like the widgets.
uint64_t nextKey() {
    static uint64_t key = 0;
    return ++key;
}

QWidget* firstNavigator(QWidget* widget) {
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Dialogs are windows even when they have a parent, so a navigator inside one is not taken
        // for the section's.
        if (!child || child->isWindow()) continue;
        if (dynamic_cast<PoppableNavigator*>(child)) return child;
        if (QWidget* found = firstNavigator(child)) return found;
    }
    return nullptr;
}

}  // namespace

std::optional<OverlaySupport> OverlaySupport::of(QWidget* context) {
    OverlaySupportWrapper* wrapper = OverlaySupportWrapper::of(context);
    if (!wrapper) return std::nullopt;
    return wrapper->last();
}

QWidget* OverlaySupport::entry() const { return state_->entry; }

bool OverlaySupport::isShown() const { return state_->inserted && state_->entry; }

void OverlaySupport::dismiss() const {
    // Safe to repeat: the entry pointer is cleared below, and removing an unknown key changes
    // nothing.
    if (state_->wrapper) state_->wrapper->removeEntry(state_->key);
    if (QWidget* entry = state_->entry) {
        state_->entry = nullptr;
        state_->inserted = false;
        entry->hide();
        // Deletion waits for the event loop, so a button on the overlay can dismiss it from its
        // own click handler.
        entry->deleteLater();
    }
}

OverlaySupport showOverlay(const std::function<QWidget*()>& builder, QWidget* context) {
    auto state = std::make_shared<OverlaySupport::State>();
    state->key = nextKey();
    OverlaySupportWrapper* wrapper = OverlaySupportWrapper::of(context);
    // The builder has not run here, so no widget is made that nobody would own.
    if (!wrapper) return OverlaySupport(state);  // nowhere to show it
    state->wrapper = wrapper;
    QWidget* entry = builder ? builder() : nullptr;
    state->entry = entry;
    const OverlaySupport handle(state);
    wrapper->addEntry(handle, state->key);
    // A builder that gives no widget still leaves a registered handle, which last() can return
    // until it is dismissed.
    if (!entry) return handle;
    if (QWidget* host = wrapper->overlayHost()) {
        wrapper->insert(state, host);
    } else {
        // Made but not shown: kept with the wrapper until it is dismissed.
        entry->setParent(wrapper);
        entry->hide();
    }
    return handle;
}

OverlaySupportWrapper::OverlaySupportWrapper(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_) layout->addWidget(child_);
}

OverlaySupportWrapper* OverlaySupportWrapper::of(QWidget* context) {
    for (QWidget* widget = context; widget; widget = widget->parentWidget()) {
        if (auto* wrapper = qobject_cast<OverlaySupportWrapper*>(widget)) return wrapper;
    }
    return nullptr;
}

QWidget* OverlaySupportWrapper::overlayHost() const { return firstNavigator(const_cast<OverlaySupportWrapper*>(this)); }

void OverlaySupportWrapper::insert(const std::shared_ptr<OverlaySupport::State>& state, QWidget* host) {
    QWidget* entry = state->entry;
    state->host = host;
    state->inserted = true;
    // setParent hides a widget, so show() has to come after it.
    entry->setParent(host);
    entry->setGeometry(host->rect());
    entry->raise();
    entry->show();
    host->installEventFilter(this);
    // An overlay goes with its navigator: the entry is the navigator's child, and the registry forgets it.
    const uint64_t key = state->key;
    connect(entry, &QObject::destroyed, this, [this, key] { removeEntry(key); });
}

void OverlaySupportWrapper::addEntry(const OverlaySupport& handle, uint64_t key) {
    // Adding a known key again moves it to the end, which makes it the one last() returns.
    removeEntry(key);
    entries_.emplace_back(key, handle);
}

void OverlaySupportWrapper::removeEntry(uint64_t key) {
    std::erase_if(entries_, [key](const auto& entry) { return entry.first == key; });
}

std::optional<OverlaySupport> OverlaySupportWrapper::getEntry(uint64_t key) const {
    for (const auto& [entryKey, handle] : entries_) {
        if (entryKey == key) return handle;
    }
    return std::nullopt;
}

std::optional<OverlaySupport> OverlaySupportWrapper::last() const {
    if (entries_.empty()) return std::nullopt;
    return entries_.back().second;
}

bool OverlaySupportWrapper::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // Overlays cover the whole navigator, whatever its size.
        for (const auto& [key, handle] : entries_) {
            // Overlays may stand over different navigators; only those of the resized one are
            // fitted.
            if (handle.state_->host == watched && handle.state_->entry) {
                handle.state_->entry->setGeometry(static_cast<QWidget*>(watched)->rect());
            }
        }
    }
    // The event is passed on, so the navigator still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

}  // namespace pos
