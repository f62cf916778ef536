#include "ui/qt_main_thread.h"

#include <QCoreApplication>

namespace plumeroc::ui {

QtMainThread::QtMainThread() : owner_(QThread::currentThread()), context_(std::make_unique<QObject>()) {}

QtMainThread::~QtMainThread() { shutDown(); }

void QtMainThread::post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  if (closed_) return;  // fn is dropped unrun: a waiting sync() returns false
  queue_.push_back(std::move(fn));
  // One queued call drains everything posted until it runs; posting under the lock keeps the
  // context alive while shutDown() waits for the lock.
  if (!drainQueued_) {
    drainQueued_ = true;
    QMetaObject::invokeMethod(context_.get(), [this] { drain(); }, Qt::QueuedConnection);
  }
}

bool QtMainThread::isMainThread() const { return QThread::currentThread() == owner_; }

void QtMainThread::drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
    drainQueued_ = false;
  }
  for (auto& fn : batch) fn();
}

void QtMainThread::shutDown() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    dropped.swap(queue_);
  }
  dropped.clear();  // breaks the promises of the waiting workers
  context_.reset();  // and with it the queued drain call
}

}  // namespace plumeroc::ui
