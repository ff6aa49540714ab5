// The yardstick of bench_startup: a minimal Qt Widgets window, built like ixa-usb (same
// compiler flags, same Qt), that shows one label, saves itself as a PNG once drawn and exits.
// Usage: startup_minimal_window --screenshot FILE
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  const int at = static_cast<int>(args.indexOf(QStringLiteral("--screenshot")));
  if (at < 0 || at + 1 >= args.size()) return 2;
  const QString path = args.at(at + 1);
  QMainWindow window;
  window.setCentralWidget(new QLabel(QStringLiteral("Home"), &window));
  window.resize(1024, 768);
  window.show();
  int code = 0;
  // Two loop turns after show, as ixa-usb waits for its page to settle before grabbing.
  QTimer::singleShot(50, &window, [&] {
    code = window.grab().save(path, "PNG") ? 0 : 1;
    QApplication::exit(code);
  });
  return QApplication::exec();
}
