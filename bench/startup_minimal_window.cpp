// The yardstick of bench_startup: a minimal Qt Widgets window, built like ixa-usb (same
// compiler flags, same Qt), that shows one label, saves itself as a PNG once painted and exits.
// It waits for its first paint as ixa-usb does (an event, no timer) and takes the picture the
// same way.
// Usage: startup_minimal_window --screenshot FILE
#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>

namespace {

// Saves the window once its first paint pass is over, then ends the loop.
class FirstPaint final : public QObject {
 public:
  FirstPaint(QMainWindow& window, QString path) : window_(window), path_(std::move(path)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QMetaObject::invokeMethod(
          this, [this] { QApplication::exit(picture().save(path_, "PNG") ? 0 : 1); },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

  // What the window shows, as ixa-usb takes it: the backing store's image.
  QImage picture() {
    QBackingStore* store = window_.backingStore();
    const QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
    if (device != nullptr && device->devType() == QInternal::Image)
      return static_cast<const QImage*>(device)->copy();
    return window_.grab().toImage();
  }

 private:
  QMainWindow& window_;
  QString path_;
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  const int at = static_cast<int>(args.indexOf(QStringLiteral("--screenshot")));
  if (at < 0 || at + 1 >= args.size()) return 2;
  QMainWindow window;
  window.setCentralWidget(new QLabel(QStringLiteral("Home"), &window));
  window.resize(1024, 768);
  FirstPaint paint(window, args.at(at + 1));
  window.show();
  return QApplication::exec();
}
